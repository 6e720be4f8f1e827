/*
 * Checks the rules that treat file names purely as text: which names stay inside their folder, and
 * how Windows separators become slashes.
 */
#include "platform/fs/FileName.h"

#include <gtest/gtest.h>

namespace platform::fs {
namespace {

struct NameCase {
    const char* name;
    bool confined;
};

TEST(FileNameTest, OutsideNamesMustStayInsideTheirFolder) {
    // What counts is the depth along the way: "a\..\b.txt" goes 1, 0, 1 and is confined, while
    // "a\..\..\x" reaches -1. A leading slash or a drive letter is refused, even in
    // "c:options.sav", which has no slash.
    const NameCase cases[] = {
        {"Data\\Base\\GE_Units.txt", true},
        {"data/base/ge_units.txt", true},
        {"a\\..\\b.txt", true},
        {".\\options.sav", true},
        {"", true},
        {"..\\x", false},
        {"../x", false},
        {"a\\..\\..\\x", false},
        {"game\\save\\..\\..\\..\\etc\\passwd", false},
        {"/etc/passwd", false},
        {"\\Windows\\win.ini", false},
        {"C:\\TAVO\\options.sav", false},
        {"c:options.sav", false},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(IsConfinedName(c.name), c.confined) << c.name;
        EXPECT_EQ(IsAcceptedName(c.name, Origin::Outside), c.confined) << c.name;
        EXPECT_TRUE(IsAcceptedName(c.name, Origin::Program)) << c.name;
    }
}

TEST(FileNameTest, BackslashesBecomeSlashes) {
    EXPECT_EQ(ToPosixName("Data\\Base\\GE_Units.txt"), "Data/Base/GE_Units.txt");
    EXPECT_EQ(ToPosixName("models/world\\a.wld"), "models/world/a.wld");
}

} // namespace
} // namespace platform::fs
