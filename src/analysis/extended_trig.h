#pragma once
// Sine and cosine in extended precision, several times faster than the C library's long double
// functions for the arguments of the fits (a table of 256 angles and short series).
#include "base/real.h"

namespace zet::analysis {

// sin x and cos x within a few units of the last place of the extended format for |x| below
// 1e7; larger arguments go to the C library.
void SinCos(base::Real x, base::Real& sine, base::Real& cosine);

}  // namespace zet::analysis
