#pragma once

namespace QN_Util {

// The transcendental functions of everything that decides the battle. Both machines of a network game must
// compute them bit for bit alike, so the simulation calls them only through here: this is the one place that
// chooses their implementation (today the C library's single-precision forms, which one build of the game
// shares on every machine).
float SimAtan(float x);
float SimSin(float x);
float SimCos(float x);
float SimExp(float x);
float SimPow(float base, float exponent);

} // namespace QN_Util
