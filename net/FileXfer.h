#pragma once

#include "net/PeerMessage.h"
#include "util/String.h"

#include <cstdint>
#include <vector>

namespace QN_Net {

// One file of the current mission, sent by the host to a client that asked for it.
class FileXfer : public PeerMessage<FileXfer> {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Event::classInfo, "FileXfer"};
    static constexpr int kMaxNameBytes = 255;
    // Mission files are far smaller; a larger count could only make the receiver allocate for nothing.
    static constexpr std::int32_t kMaxSize = 16 * 1024 * 1024;

    FileXfer() = default;
    // Any phase, unscheduled. Outside a network client the file is read whole; one that cannot be opened, or is
    // larger than a transfer carries, travels empty.
    explicit FileXfer(const QN_Util::String& fileName);

    template <class F, class Self>
    static void Fields(F& f, Self& self) {
        f.Text(self.file_name, kMaxNameBytes);
        f.Counted(self.size, self.data, 0, kMaxSize);
    }
    int GetMemorySize() const override;
    // On a network client: writes the file, when this machine asked for its mission's files and the name is a
    // mission file's. Any other transfer is one the host must not have sent, and ends the session.
    void Execute() override;

    QN_Util::String file_name;
    std::int32_t size = 0;
    std::vector<std::uint8_t> data;
};

int RegisterClass_FileXfer();

} // namespace QN_Net
