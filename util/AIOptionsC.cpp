/*
 * Registers the record's creator during static initialisation, so that streams can make the object
 * from its class name.
 */
#include "util/AIOptionsC.h"

#include "util/ClassRegistry.h"

namespace QN_AI {
namespace {

[[maybe_unused]] const int registered = RegisterClass_AIOptionsC();

} // namespace

int RegisterClass_AIOptionsC() {
    QN_Util::ClassRegistry::Register(AIOptionsC::classInfo.name, QN_Util::CreateObject<AIOptionsC>);
    return 0;
}

} // namespace QN_AI
