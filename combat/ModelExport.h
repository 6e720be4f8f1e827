#pragma once

class ClumpWrapperClass;

namespace combat {

// A developer's export of a placed model's clump to a file; it reports only through warning boxes.
void ExportModel(const ClumpWrapperClass* model, const char* fileName);

} // namespace combat
