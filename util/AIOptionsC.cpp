#include "util/AIOptionsC.h"

#include "util/ClassRegistry.h"

namespace QN_AI {
namespace {

[[maybe_unused]] const int registered = RegisterClass_AIOptionsC();

} // namespace

RefPtr<AIOptionsC> TheOptions;

int RegisterClass_AIOptionsC() {
    ClassRegistry::Register(AIOptionsC::classInfo.name, CreateObject<AIOptionsC>);
    return 0;
}

} // namespace QN_AI
