/*
 * Takes a string from the stream and shortens an overlong one to its first kMaxNameLength
 * characters instead of failing the stream.
 */
#include "gamedata/OptionsText.h"

#include "gamedata/AIOptionsC.h"

namespace QN_AI {

void ReadName(QN_Util::ObjectStream& stream, QN_Util::String& name) {
    stream.ReadString(name);
    if (name.Length() > AIOptionsC::kMaxNameLength) {
        name = name.Mid(0, AIOptionsC::kMaxNameLength);
    }
}

} // namespace QN_AI
