// The reduction of a trigonometric argument by multiples of pi/2, exact for every double: the
// shared first step of sin, cos and tan. Depends only on the maths module's own tables.
#pragma once

#include "maths/double_double.h"

namespace maths {

struct Reduced {
  int quadrant; // n mod 4
  DD r;         // x - n pi/2, |r| <= pi/4 and a little, to far better than an ulp of itself
};

// x finite.
Reduced reduceHalfPi(double x);

} // namespace maths
