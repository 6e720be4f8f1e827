#pragma once

#include "util/String.h"

#include <vector>

namespace screens {

// The names of the files the mask ("game\battles\*.btl") matches, each without the part from its last '.', in the
// platform's listing order (sorted without regard to case); none when the folder is missing.
std::vector<QN_Util::String> FillFileList(const QN_Util::String& mask);

} // namespace screens
