#pragma once

#include "platform/crt/CrtRandom.h"
#include "tests/world/support/SlopedLandTest.h"
#include "util/RandomDraws.h"

#include <gtest/gtest.h>

namespace worldtest {

// The sloped land under a started engine, the shared generator seeded.
class EffectTest : public SlopedLandTest {
protected:
    void SetUp() override {
        SlopedLandTest::SetUp();
        platform::crt::srand(42);
        QN_Util::CRandDrawCount = 0;
    }
};

} // namespace worldtest
