/*
 * Reads the text tags stored as user data on a frame and cuts such a text into words. An atomic
 * has no tags of its own here: the call goes to its frame, so atomics sharing a frame give the
 * same texts.
 */
#include "world/models/AtomicTags.h"

#include "engine/world/atomic/Atomic.h"
#include "engine/world/toolkits/userdata/UserData.h"

namespace {

constexpr std::size_t kTagTextLength = 255;
constexpr const char* kTokenSeparators = " \t\n\r";

} // namespace

std::vector<std::string> AtomicTagTexts(const engine::Atomic* atomic) {
    return FrameTagTexts(engine::AtomicGetFrame(atomic));
}

std::vector<std::string> FrameTagTexts(const engine::EngineFrame* frame) {
    std::vector<std::string> texts;
    const std::int32_t arrays = engine::FrameGetUserDataArrayCount(frame);
    for (std::int32_t n = 0; n < arrays; ++n) {
        const engine::UserDataArray* array = engine::FrameGetUserDataArray(frame, n);
        // The same n picks the array and the element: array 0 gives its string 0, array 1 its
        // string 1. A skipped array adds nothing, so a text's place in the result need not be its
        // array's number.
        if (engine::UserDataArrayGetFormat(array) != engine::UserDataString ||
            n >= engine::UserDataArrayGetNumElements(array)) {
            continue;
        }
        const char* text = engine::UserDataArrayGetString(array, n);
        texts.emplace_back(text != nullptr ? std::string(text).substr(0, kTagTextLength) : std::string());
    }
    return texts;
}

// Runs of separators count as one and never give an empty token: " 2000 tree\n" gives "2000" (from
// 1 to 5) and "tree" (from 6 to 10).
std::vector<std::string> TagTokens(const std::string& text) {
    std::vector<std::string> tokens;
    std::size_t start = text.find_first_not_of(kTokenSeparators);
    while (start != std::string::npos) {
        const std::size_t end = text.find_first_of(kTokenSeparators, start);
        tokens.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : text.find_first_not_of(kTokenSeparators, end);
    }
    return tokens;
}
