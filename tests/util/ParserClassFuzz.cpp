// Parses arbitrary bytes as a keyed text file and looks up the names the game's files use.
#include "platform/fs/FileSystem.h"
#include "util/ParserClass.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kFileName = "fuzz.btl";

// The folder the inputs are written to; relative names cannot leave it.
std::string& Folder() {
    static std::string folder = "/tmp/tavo-parser-fuzz-XXXXXX";
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (mkdtemp(Folder().data()) == nullptr || !platform::fs::SetCurrentFolder(Folder())) {
        std::abort();
    }
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(Folder(), error);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        platform::fs::FilePtr file = platform::fs::OpenFile(kFileName, "wb");
        if (!file || std::fwrite(data, 1, size, file.get()) != size) {
            std::abort();
        }
    }
    QN_Util::ParserClass parser;
    if (!parser.ParseFile(kFileName)) {
        std::abort();
    }
    for (const char* key : {"Environment", "Briefing", "WEATHER", ""}) {
        if (parser.SetKey(key)) {
            for (const char* name : {"SIZE_X", "NAME", "POS", "TEXT", ""}) {
                parser.GetValue(name);
            }
        }
    }
    return 0;
}
