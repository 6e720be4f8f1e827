#pragma once

#include <string>

namespace e2e {

// The flows' captures are compared with pictures a person looked at before committing them (tests/e2e/references/).
// A capture may differ from its reference only in a few scattered pixels (the software rasteriser's rounding on
// another processor); anything a person would see fails, and the capture is kept under "differences/" in the test's
// working folder. With TAVO_RECORD_REFERENCES=1 the captures replace the references instead, to be looked at first.
void ExpectLikeTheReference(const std::string& capturedPath, const std::string& referenceName);

} // namespace e2e
