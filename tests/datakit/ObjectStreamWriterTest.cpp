/*
 * Compares one chained record's bytes, header to empty text, with a hand-written layout.
 */
#include "tools/datakit/formats/ObjectStreamWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace datakit {
namespace {

TEST(ObjectStreamWriterTest, FieldsAreLittleEndianAndTextsCounted) {
    const std::string bytes =
        ObjectStreamWriter().Header().Record("Random", "Tank").Int(-2).Float(1.0f).Byte(7).Text("").Bytes();
    // The explicit length 39 keeps the embedded zeros; without it the string would end after its
    // first byte.
    const std::string expected("\x01\0\0\0\x50\0\0\0"
                               "\x06\0\0\0Random\x04\0\0\0Tank"
                               "\xFE\xFF\xFF\xFF\0\0\x80\x3F\x07\0\0\0\0",
                               39);
    EXPECT_EQ(bytes, expected);
}

} // namespace
} // namespace datakit
