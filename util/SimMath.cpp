/*
 * Passes each call to the standard library's float overload, so no argument or result is widened
 * to double.
 */
#include "util/SimMath.h"

#include <cmath>

namespace QN_Util {

float SimAtan(float x) {
    return std::atan(x);
}

float SimSin(float x) {
    return std::sin(x);
}

float SimCos(float x) {
    return std::cos(x);
}

float SimExp(float x) {
    return std::exp(x);
}

float SimPow(float base, float exponent) {
    return std::pow(base, exponent);
}

} // namespace QN_Util
