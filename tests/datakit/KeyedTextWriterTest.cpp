/*
 * Pins the keyed text format byte for byte: each test chains calls on one writer and compares what
 * Bytes() returns, with the default line ending and then with CRLF.
 */
#include "tools/datakit/formats/KeyedTextWriter.h"

#include <gtest/gtest.h>

namespace datakit {
namespace {

TEST(KeyedTextWriterTest, WritesTheLinesTheEditorWrites) {
    const std::string text = KeyedTextWriter()
                                 .Comment("Scenario file hill.btl")
                                 .Section("Environment")
                                 .Int("SIZE_X", -360)
                                 .Float("RATE", 0.5)
                                 .Float("RANGE", 1200.0)
                                 .Vector("POS", 1.5, 0, -2.25)
                                 .Text("NAME", "Hill 112")
                                 .Text("EMPTY", "")
                                 .EmptyLine()
                                 .Bytes();
    // The whole number 1200.0 is written without a decimal point, an empty text keeps its quotes,
    // and the final \n\n is the EMPTY line's end plus the empty line.
    EXPECT_EQ(text, "# Scenario file hill.btl\n[Environment]\nSIZE_X = -360\nRATE = 0.5\nRANGE = 1200\n"
                    "POS = <1.5 0 -2.25>\nNAME = \"Hill 112\"\nEMPTY = \"\"\n\n");
}

TEST(KeyedTextWriterTest, WindowsLineEndings) {
    // The ending chosen at construction closes raw lines as well as section headers.
    EXPECT_EQ(KeyedTextWriter(KeyedTextWriter::LineEnding::CrLf).Section("A").Line("raw").Bytes(), "[A]\r\nraw\r\n");
}

} // namespace
} // namespace datakit
