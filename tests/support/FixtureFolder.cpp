#include "tests/support/FixtureFolder.h"

#include "tools/datakit/DataSetWriter.h"
#include "tools/datakit/DefaultDataSet.h"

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
    std::string error;
    ASSERT_TRUE(datakit::WriteDefaultDataSet(path_, error)) << error;
}

void FixtureFolder::WriteFile(std::string_view relative, std::string_view bytes) const {
    ASSERT_TRUE(datakit::DataSetWriter(path_).WriteFile(relative, bytes)) << relative;
}

} // namespace testsupport
