/*
 * Writes a model's clump to a named stream and reports every outcome, success included, through a
 * warning box.
 */
#include "combat/ModelExport.h"

#include "engine/core/stream/Stream.h"
#include "engine/world/atomic/ClumpStream.h"
#include "shell/MessageBoxes.h"
#include "world/models/ClumpWrapper.h"

namespace combat {

void ExportModel(const ClumpWrapperClass* model, const char* fileName) {
    if (model == nullptr) {
        shell::ShowWarning("No atomic to export!");
        return;
    }
    engine::Stream* stream = engine::StreamOpen(engine::StreamTypeFileName, engine::StreamAccessWrite, fileName);
    // Both failures share one message. A stream that did open for a model without a clump is
    // closed here, since the return skips the close at the end.
    if (stream == nullptr || model->GetClump() == nullptr) {
        if (stream != nullptr) {
            engine::StreamClose(stream, nullptr);
        }
        shell::ShowWarning("Couldn't open stream!");
        return;
    }
    engine::ClumpStreamWrite(model->GetClump(), stream);
    shell::ShowWarning("Wrote model!");
    engine::StreamClose(stream, nullptr);
}

} // namespace combat
