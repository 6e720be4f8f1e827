// Parses arbitrary bytes as an object stream. Whatever parses must write out exactly the size it announces,
// and what it writes must parse again into the same bytes.
#include "tests/util/SampleObjects.h"
#include "util/ObjectStream.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    testsupport::RegisterSampleClasses();
    return 0;
}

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
