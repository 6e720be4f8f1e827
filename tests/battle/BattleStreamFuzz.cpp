// Parses arbitrary bytes as an object stream with every class of the program registered, the battle's among them.
// Nothing may crash; whatever parses writes exactly the size it announces, and what it writes parses again into the
// same bytes. A battle state read this way is never the loaded one and must leave the battle's tables alone.
#include "util/ObjectStream.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QN_Util::ObjectStream stream;
    stream.Parse({data, size});
    std::vector<std::uint8_t> written;
    stream.Serialize(written);
    if (static_cast<int>(written.size()) != stream.GetSerializedSize()) {
        std::abort();
    }
    QN_Util::ObjectStream again;
    std::vector<std::uint8_t> rewritten;
    if (!again.Parse(written) || !again.Serialize(rewritten) || rewritten != written) {
        std::abort();
    }
    return 0;
}
