/*
 * Writes small keyed text files into a temporary folder, parses them and checks the values, counts
 * and log messages that result. KeyedTextWriter builds the bytes, Parse stores and reads them, and
 * Value selects a key and then looks up a name under it. The parser keeps both its loaded keys and
 * the selected key between calls, so direct GetValue calls depend on the last successful
 * selection. Several tests also compare the complete list of messages in order.
 */
#include "util/ParserClass.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/util/StringPrinter.h"
#include "tools/datakit/formats/KeyedTextWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QN_Util {
namespace {

using datakit::KeyedTextWriter;

// Keeps the debugger lines instead of sending them.
class RecordingParser : public ParserClass {
public:
    void Log(const String& message) override { messages.push_back(message); }
    std::vector<String> messages;
};

// Runs each test inside its own folder, so the relative names given to the parser resolve there.
class ParserClassTest : public testing::Test {
protected:
    ParserClassTest() : inside_(fixture_.Path()) {}

    // Parses one file holding `bytes`.
    void Parse(const std::string& bytes, const char* name = "game\\battles\\test.btl") {
        // The file is written with forward slashes but opened under its backslash name, which is
        // also the spelling the messages quote.
        fixture_.WriteFile("game/battles/test.btl", bytes);
        ASSERT_TRUE(parser_.ParseFile(name));
    }

    // Selects the key as a side effect, and tests use that for the GetValue calls that follow. A
    // failed lookup is recorded and yields an empty static value, so the returned reference is
    // valid either way and the test carries on.
    const ParserValue& Value(const char* key, const char* name) {
        static const ParserValue missing;
        if (!parser_.SetKey(key)) {
            ADD_FAILURE() << "no key " << key;
            return missing;
        }
        const ParserValue* value = parser_.GetValue(name);
        if (value == nullptr) {
            ADD_FAILURE() << "no value " << name;
            return missing;
        }
        return *value;
    }

    // Must be declared before inside_, which is constructed from its path and is destroyed first.
    testsupport::FixtureFolder fixture_;
    testsupport::ScopedCurrentFolder inside_;
    RecordingParser parser_;
};

TEST_F(ParserClassTest, NumbersTextsAndVectors) {
    Parse(KeyedTextWriter()
              .Section("Environment")
              .Line("SIZE_X=360")
              .Int("SIZE_Z", 360)
              .Int("SPEED", 0)
              .Float("RATE", 0.5)
              .Text("NAME", "Hill 112")
              .Line("BARE = Hill 112")
              .Vector("POS", 10.5, 0, -3)
              .Line("SPACED = <1, 2, 3>")
              .Line("PACKED = <1,2,3>")
              .Line("SHORT = <4>")
              .Line("EMPTY =")
              .Line("OPEN = \"no closing quote")
              .Text("BLANK", "")
              .Bytes());
    EXPECT_EQ(Value("Environment", "SIZE_X").intValue, 360);
    EXPECT_TRUE(Value("Environment", "SIZE_X").hasNumber);
    EXPECT_EQ(Value("Environment", "SIZE_Z").intValue, 360);
    // An integer reading of 0 leaves hasNumber false, so the flag cannot tell a written 0 from a
    // value that is no number.
    EXPECT_FALSE(Value("Environment", "SPEED").hasNumber);

    // The integer part of 0.5 is 0, so hasNumber is false here too and only floatValue carries the
    // value.
    const ParserValue& rate = Value("Environment", "RATE");
    EXPECT_EQ(rate.intValue, 0);
    EXPECT_FALSE(rate.hasNumber);
    EXPECT_FLOAT_EQ(rate.floatValue, 0.5f);

    const ParserValue& name = Value("Environment", "NAME");
    EXPECT_EQ(name.text, "Hill 112");
    EXPECT_FALSE(name.hasNumber);
    // Text is only taken from quotes. Unquoted words give an empty text, and the integer is 0
    // because the value starts with a letter.
    EXPECT_EQ(Value("Environment", "BARE").text, "");
    EXPECT_EQ(Value("Environment", "BARE").intValue, 0);

    struct VectorCase {
        const char* name;
        float x, y, z;
    };
    // Components after the first need a space after the comma: <1, 2, 3> gives all three, while
    // <1,2,3> gives 1, 0, 0. Missing components are 0 as well.
    for (const VectorCase& c : {VectorCase{"POS", 10.5f, 0, -3}, VectorCase{"SPACED", 1, 2, 3},
                                VectorCase{"PACKED", 1, 0, 0}, VectorCase{"SHORT", 4, 0, 0}}) {
        const ParserValue& vector = Value("Environment", c.name);
        EXPECT_FLOAT_EQ(vector.vector.x, c.x) << c.name;
        EXPECT_FLOAT_EQ(vector.vector.y, c.y) << c.name;
        EXPECT_FLOAT_EQ(vector.vector.z, c.z) << c.name;
        EXPECT_EQ(vector.intValue, 0) << c.name;
    }

    const ParserValue& empty = Value("Environment", "EMPTY");
    EXPECT_FALSE(empty.hasNumber);
    EXPECT_EQ(empty.text, "");
    // Without a closing quote the text runs to the end of the line.
    EXPECT_EQ(Value("Environment", "OPEN").text, "no closing quote");
    EXPECT_EQ(Value("Environment", "BLANK").text, "");
    // None of the odd forms above counts as an error worth logging.
    EXPECT_TRUE(parser_.messages.empty());
}

// A repeated section makes a second key instead of merging, so two keys exist and lookups see only
// the later one. Repeated values within a section are likewise all stored and counted, and the
// last one is found: 100 then 200 reads as 200 with a count of 2.
TEST_F(ParserClassTest, TheKeyOrValueReadLastWins) {
    Parse(KeyedTextWriter()
              .Section("Environment")
              .Int("SIZE_X", 100)
              .Int("ONLY_FIRST", 1)
              .Int("SIZE_X", 200)
              .Section("Environment")
              .Int("SIZE_Z", 5)
              .Bytes());
    EXPECT_EQ(parser_.GetKeyCount(), 2);
    EXPECT_EQ(Value("Environment", "SIZE_Z").intValue, 5);
    // Looks in the key selected by the line above, the second Environment, which never received
    // this name.
    EXPECT_EQ(parser_.GetValue("ONLY_FIRST"), nullptr);
    EXPECT_EQ(parser_.FindKey("Environment")->valueCount, 1);
    EXPECT_EQ(parser_.messages.back(), "ParserClass::GetValue() - Could not find value ONLY_FIRST.\n");

    // Parsing adds to what is loaded, so the first file's keys have to go before the next case.
    parser_.Clear();
    Parse(KeyedTextWriter().Section("Environment").Int("SIZE_X", 100).Int("SIZE_X", 200).Bytes());
    EXPECT_EQ(Value("Environment", "SIZE_X").intValue, 200);
    EXPECT_EQ(parser_.FindKey("Environment")->valueCount, 2);
}

// Comments and blank lines pass silently, while values outside a section or without an equals sign
// are logged. In NOEQUALS 360 the 3 stands where the sign should be and is skipped, which leaves
// 60. Spaces inside section brackets belong to the key's name, but those around a value's name are
// dropped.
TEST_F(ParserClassTest, CommentsBlankLinesAndStrayLines) {
    Parse(KeyedTextWriter()
              .Int("EARLY", 1)
              .Comment("Scenario file test.btl")
              .EmptyLine()
              .Line("   \t  ")
              .Line("  # indented comment")
              .Section(" Key ")
              .Line("NOEQUALS 360")
              .Line("LONELY")
              .Line("  SPACED   =   7  ")
              .Bytes());
    EXPECT_FALSE(parser_.SetKey("Key"));
    ASSERT_TRUE(parser_.SetKey(" Key "));
    EXPECT_EQ(Value(" Key ", "SPACED").intValue, 7);
    // Without '=', the value starts after the character standing in its place.
    EXPECT_EQ(Value(" Key ", "NOEQUALS").intValue, 60);
    // A name with nothing after it is logged, yet still stored.
    EXPECT_NE(parser_.GetValue("LONELY"), nullptr);

    // The first message quotes the value of EARLY, not its name. The last comes from the failed
    // SetKey above, after parsing had finished.
    const std::vector<String> expected = {
        "ParserClass::ParseFile(game\\battles\\test.btl) - Value with no key:  1.\n",
        "ParserClass::ParseFile (game\\battles\\test.btl) - Value with no equals sign: NOEQUALS.\n",
        "ParserClass::ParseFile (game\\battles\\test.btl) - Value with no equals sign: LONELY.\n",
        "ParserClass::SetKey() - Could not find key Key.\n",
    };
    EXPECT_EQ(parser_.messages, expected);
}

// Each failure has its own message, and GetValue without a selected key reports that instead of a
// missing value.
TEST_F(ParserClassTest, LookupsWithoutAKeyOrAFile) {
    EXPECT_FALSE(parser_.ParseFile("game\\battles\\missing.btl"));
    EXPECT_FALSE(parser_.IsLoaded());
    EXPECT_EQ(parser_.GetValue("SIZE_X"), nullptr);
    EXPECT_FALSE(parser_.SetKey("Environment"));
    const std::vector<String> expected = {
        "ParserClass::ParseFile() - Could not open file game\\battles\\missing.btl.\n",
        "ParserClass::GetValue() - No key set on value: SIZE_X.\n",
        "ParserClass::SetKey() - Could not find key Environment.\n",
    };
    EXPECT_EQ(parser_.messages, expected);
}

// TOP comes before any section in the second file. It must be dropped and not added to First, the
// last key of the file before, whose value count therefore stays 1.
TEST_F(ParserClassTest, ASecondFileAddsKeysAndStartsWithoutAReceivingKey) {
    Parse(KeyedTextWriter().Section("First").Int("A", 1).Bytes());
    EXPECT_TRUE(parser_.IsLoaded());
    fixture_.WriteFile("second.txt", KeyedTextWriter().Int("TOP", 2).Section("Second").Int("B", 3).Bytes());
    ASSERT_TRUE(parser_.ParseFile("second.txt"));
    EXPECT_EQ(parser_.GetKeyCount(), 2);
    EXPECT_EQ(Value("First", "A").intValue, 1);
    EXPECT_EQ(parser_.GetValue("TOP"), nullptr);
    EXPECT_EQ(Value("Second", "B").intValue, 3);
    EXPECT_EQ(parser_.FindKey("First")->valueCount, 1);

    parser_.Clear();
    EXPECT_FALSE(parser_.IsLoaded());
    EXPECT_EQ(parser_.GetKeyCount(), 0);
    // Clear also drops the selected key, so this lookup finds nothing even though Second was
    // selected before.
    EXPECT_EQ(parser_.GetValue("A"), nullptr);
}

// If the line were cut at some buffer size, its tail would be parsed as a line of its own. The
// value after it and the count of 2 show that this does not happen.
TEST_F(ParserClassTest, LongLinesStayWhole) {
    const std::string briefing(2000, 'b');
    Parse(KeyedTextWriter().Section("Briefing").Text("TEXT", briefing).Int("AFTER", 4).Bytes());
    EXPECT_EQ(Value("Briefing", "TEXT").text, String(briefing.c_str()));
    EXPECT_EQ(Value("Briefing", "AFTER").intValue, 4);
    EXPECT_EQ(parser_.FindKey("Briefing")->valueCount, 2);
}

// Unclosed brackets and quotes run to the end of the line, where a carriage return could slip into
// the name or text. The lines with an extra one end in two carriage returns, and both must go.
TEST_F(ParserClassTest, LineEndingsNeverReachNamesOrTexts) {
    Parse(KeyedTextWriter(KeyedTextWriter::LineEnding::CrLf)
              .Line("[Unclosed")
              .Line("OPEN = \"to the end")
              .Line("NUMBER = 12")
              .Line("ALONE")
              .Line("[Doubled]\r")
              .Line("TEXT = \"x\r")
              .Bytes());
    EXPECT_EQ(Value("Unclosed", "OPEN").text, "to the end");
    EXPECT_EQ(Value("Unclosed", "NUMBER").intValue, 12);
    EXPECT_NE(parser_.GetValue("ALONE"), nullptr);
    EXPECT_EQ(Value("Doubled", "TEXT").text, "x");
}

// Bytes E8, 93 and 94 become U+00E8, U+201C and U+201D. The literal is split before Church because
// C is a hex digit and would otherwise extend the \x93 escape.
TEST_F(ParserClassTest, TextsAreCodePage1252) {
    Parse(KeyedTextWriter()
              .Section("Briefing")
              .Text("TEXT", "Sainte-M\xE8re \x93"
                            "Church\x94")
              .Bytes());
    EXPECT_EQ(Value("Briefing", "TEXT").text, String(u"Sainte-M\u00E8re \u201CChurch\u201D"));
}

} // namespace
} // namespace QN_Util
