/*
 * Maps data-set names to paths below the root and creates folders and files there. Both public
 * methods check that a name is confined before anything on disk is touched, and report failure as
 * false.
 */
#include "tools/datakit/formats/DataSetWriter.h"

#include "platform/fs/FileSystem.h"
#include "platform/fs/PathResolver.h"

namespace datakit {

std::string DataSetWriter::PathOf(std::string_view name) const {
    return root_ + "/" + platform::fs::ToPosixName(name);
}

bool DataSetWriter::CreateFolder(std::string_view name) const {
    using platform::fs::Origin;
    return platform::fs::IsConfinedName(name) && platform::fs::CreateFolders(PathOf(name), Origin::Program);
}

bool DataSetWriter::WriteFile(std::string_view name, std::string_view bytes) const {
    using platform::fs::Origin;
    if (!platform::fs::IsConfinedName(name)) {
        return false;
    }
    const std::string path = PathOf(name);
    if (!platform::fs::CreateFolders(platform::fs::ParentOfResolved(path), Origin::Program)) {
        return false;
    }
    // Opening with "wb" empties an existing file, so its earlier content is replaced.
    platform::fs::FilePtr file = platform::fs::OpenFile(path, "wb", Origin::Program);
    if (!file) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // The file is released first so that FilePtr does not close it again. Closing comes before the
    // test of `written`, so it happens after a short write too, and a failed final flush counts as
    // failure.
    return std::fclose(file.release()) == 0 && written;
}

} // namespace datakit
