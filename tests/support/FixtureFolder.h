#pragma once

#include <string>
#include <string_view>

namespace testsupport {

// A fresh temporary folder for one test, removed with everything in it when the fixture goes.
class FixtureFolder {
public:
    FixtureFolder();
    ~FixtureFolder();
    FixtureFolder(const FixtureFolder&) = delete;
    FixtureFolder& operator=(const FixtureFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string PathOf(std::string_view relative) const;

    // Fills the folder with the default data set, as the data kit's own writers wrote it for the build.
    void WriteDefaultDataSet() const;
    // Writes the files only the tests read (the test card, the sample textures), which the game's set leaves out.
    void WriteFixtureFiles() const;
    // Writes one file (a relative POSIX name), making its folders.
    void WriteFile(std::string_view relative, std::string_view bytes) const;

private:
    std::string path_;
};

} // namespace testsupport
