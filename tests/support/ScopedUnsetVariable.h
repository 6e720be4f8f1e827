#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace testsupport {

// Removes an environment variable for one test and puts back what it held, so that the tests after it in the same
// process still see the environment they were started with.
class ScopedUnsetVariable {
public:
    explicit ScopedUnsetVariable(std::string name) : name_(std::move(name)) {
        if (const char* value = std::getenv(name_.c_str())) {
            previous_ = value;
        }
        unsetenv(name_.c_str());
    }
    ~ScopedUnsetVariable() {
        if (previous_) {
            setenv(name_.c_str(), previous_->c_str(), 1);
        }
    }
    ScopedUnsetVariable(const ScopedUnsetVariable&) = delete;
    ScopedUnsetVariable& operator=(const ScopedUnsetVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

} // namespace testsupport
