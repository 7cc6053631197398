#include "maths/maths.h"

#include "maths/double_double.h"

#include <cmath>

namespace maths {

double hypot(double x, double y) {
  if (isInf(x) || isInf(y)) return kInf; // even with a NaN
  if (isNaN(x) || isNaN(y)) return x + y;
  double a = absOf(x), b = absOf(y);
  if (a < b) {
    const double t = a;
    a = b;
    b = t;
  }
  if (b == 0) return a;
  const int ea = exponentOf(a), eb = exponentOf(b);
  if (ea - eb > 54) return a; // b^2 is under 2^-108 of a^2
  // Both scaled by the same power of two so that the squares are normal and finite, exactly.
  const int k = ea > 500 ? -600 : eb < -500 ? 600 : 0;
  a = scale(a, k);
  b = scale(b, k);
  // a^2 + b^2 exactly enough as a pair, then its square root corrected by one Newton step on the
  // pair: what is left is well under an ulp before the one rounding at the end.
  const DD a2 = twoProd(a, a), b2 = twoProd(b, b);
  const DD s0 = twoSum(a2.hi, b2.hi);
  const DD s = fastTwoSum(s0.hi, s0.lo + a2.lo + b2.lo);
  const double r = std::sqrt(s.hi);
  const DD r2 = twoProd(r, r);
  const double rest = ((s.hi - r2.hi) - r2.lo) + s.lo; // s.hi - r2.hi is exact (Sterbenz)
  return scaleRounded(fastTwoSum(r, rest / (2 * r)), -k);
}

} // namespace maths
