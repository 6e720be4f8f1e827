#include "tests/support/FixtureFolder.h"

#include "platform/fs/PathResolver.h"
#include "tools/datakit/fixtures/FixtureFiles.h"
#include "tools/datakit/formats/DataSetWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace testsupport {

FixtureFolder::FixtureFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tavo-fixture-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
    }
    path_ = pattern;
}

FixtureFolder::~FixtureFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

std::string FixtureFolder::PathOf(std::string_view relative) const {
    return path_ + "/" + std::string(relative);
}

void FixtureFolder::WriteDefaultDataSet() const {
    // The build wrote the set once with the data kit (TAVO_KIT_DATA_DIR): writing it takes seconds under the
    // sanitizers, copying it a fraction of one, and the test programs hold hundreds of cases that each want a copy.
    std::error_code copyError;
    std::filesystem::copy(TAVO_KIT_DATA_DIR, path_,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          copyError);
    ASSERT_FALSE(copyError) << "cannot copy the default data set from " << TAVO_KIT_DATA_DIR << " to " << path_ << ": "
                            << copyError.message();
    // The copy went round the game's file layer, whose folder listings may predate it.
    platform::fs::ForgetAllFolders();
}

void FixtureFolder::WriteFixtureFiles() const {
    for (const datakit::TextureFile& file : datakit::FixtureFiles()) {
        WriteFile(file.name, file.bytes);
    }
}

void FixtureFolder::WriteFile(std::string_view relative, std::string_view bytes) const {
    ASSERT_TRUE(datakit::DataSetWriter(path_).WriteFile(relative, bytes)) << relative;
}

} // namespace testsupport
