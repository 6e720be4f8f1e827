#include "util/KeyFileWriter.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/util/StringPrinter.h"
#include "util/ParserClass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace QN_Util {
namespace {

class KeyFileWriterTest : public testing::Test {
protected:
    KeyFileWriterTest() : inside_(fixture_.Path()) {
        std::filesystem::create_directories(fixture_.PathOf("game/battles"));
        writer_.file_name = "game\\battles\\edited.btl";
    }

    std::string Bytes() const {
        std::ifstream file(fixture_.PathOf("game/battles/edited.btl"), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    testsupport::FixtureFolder fixture_;
    testsupport::ScopedCurrentFolder inside_;
    KeyFileWriter writer_;
};

TEST_F(KeyFileWriterTest, EachLineIsInTheFileAsSoonAsItIsWritten) {
    fixture_.WriteFile("game/battles/edited.btl", "an older battle\n");
    ASSERT_TRUE(writer_.Open());
    const struct {
        std::function<bool(KeyFileWriter&)> write;
        std::string line;
    } cases[] = {
        {[](KeyFileWriter& w) { return w.WriteComment("Scenario file hill.btl"); }, "# Scenario file hill.btl\n"},
        {[](KeyFileWriter& w) { return w.WriteSection("Environment"); }, "[Environment]\n"},
        {[](KeyFileWriter& w) { return w.WriteInt("SIZE_X", -360); }, "SIZE_X = -360\n"},
        {[](KeyFileWriter& w) { return w.WriteFloat("RATE", 0.5); }, "RATE = 0.5\n"},
        {[](KeyFileWriter& w) { return w.WriteFloat("RANGE", 1200.0); }, "RANGE = 1200\n"},
        {[](KeyFileWriter& w) { return w.WritePair("CELL", 3, -4); }, "CELL = <3 -4>\n"},
        {[](KeyFileWriter& w) { return w.WriteVector("POS", 1.5f, 0.0f, -2.25f); }, "POS = <1.5 0 -2.25>\n"},
        {[](KeyFileWriter& w) { return w.WriteText("NAME", u"Caf\u00e9 \u20ac"); }, "NAME = \"Caf\xe9 \x80\"\n"},
        {[](KeyFileWriter& w) { return w.WriteText("EMPTY", ""); }, "EMPTY = \"\"\n"},
        {[](KeyFileWriter& w) { return w.EndLine(); }, "\n"},
    };
    std::string expected;
    for (const auto& c : cases) {
        EXPECT_TRUE(c.write(writer_)) << c.line;
        expected += c.line;
        EXPECT_EQ(Bytes(), expected);
    }
    EXPECT_TRUE(writer_.Close());
    EXPECT_EQ(Bytes(), expected);
}

// A value that would not read back as written is refused whole.
TEST_F(KeyFileWriterTest, RefusesLinesTheParserWouldReadOtherwise) {
    ASSERT_TRUE(writer_.Open());
    EXPECT_FALSE(writer_.WriteText("NAME", "Hill \"108\""));
    EXPECT_FALSE(writer_.WriteText("NAME", "two\nlines"));
    EXPECT_FALSE(writer_.WriteInt("KEY\r\n[Other]", 1));
    EXPECT_FALSE(writer_.WriteSection("A]\nB = 2"));
    EXPECT_FALSE(writer_.WriteComment("one\ntwo"));
    EXPECT_TRUE(writer_.WriteText("NAME", "Hill 108"));
    EXPECT_EQ(Bytes(), "NAME = \"Hill 108\"\n");
}

TEST_F(KeyFileWriterTest, WritesNothingUnlessOpen) {
    EXPECT_FALSE(writer_.WriteInt("SIZE_X", 1));
    ASSERT_TRUE(writer_.Open());
    writer_.Close();
    EXPECT_FALSE(writer_.EndLine());
    EXPECT_EQ(Bytes(), "");
    for (const char* name : {"", "..\\outside.btl", "/tmp/outside.btl", "missing\\folder\\file.btl"}) {
        writer_.file_name = name;
        EXPECT_FALSE(writer_.Open()) << name;
    }
}

TEST_F(KeyFileWriterTest, TheParserReadsBackWhatWasWritten) {
    ASSERT_TRUE(writer_.Open());
    writer_.WriteSection("MISCELLANEOUS");
    writer_.WriteInt("WEATHER", 3);
    writer_.WriteVector("POS", 1.5f, 0.0f, -2.25f);
    writer_.WriteText("NAME", u"Caf\u00e9");
    writer_.EndLine();
    writer_.Close();

    ParserClass parser;
    ASSERT_TRUE(parser.ParseFile(writer_.file_name));
    ASSERT_TRUE(parser.SetKey("MISCELLANEOUS"));
    EXPECT_EQ(parser.GetValue("WEATHER")->intValue, 3);
    const ParserValue::Vector position = parser.GetValue("POS")->vector;
    EXPECT_EQ(std::vector<float>({position.x, position.y, position.z}), std::vector<float>({1.5f, 0.0f, -2.25f}));
    EXPECT_EQ(parser.GetValue("NAME")->text, String(u"Caf\u00e9"));
}

} // namespace
} // namespace QN_Util
