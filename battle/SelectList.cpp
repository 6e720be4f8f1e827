#include "battle/SelectList.h"

namespace QN_AI {

const QN_Util::ClassInfo* SelectList::GetClassInfo() const {
    return &classInfo;
}

} // namespace QN_AI
