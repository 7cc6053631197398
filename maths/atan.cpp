#include "maths/maths.h"

#include "maths/double_double.h"
#include "maths/tables.h"

namespace maths {

namespace {

// atan(v) for v in [0, 1] as a pair: atan(v) = atan(c) + atan(u) with c = j/16 the nearest
// sixteenth and u = (v - c) / (1 + v c), |u| <= 1/32, so that a Taylor series to u^13 leaves
// less than 2^-63 of u; u is carried as a pair, its numerator and denominator exact.
DD atanUnit(DD v) {
  const int j = static_cast<int>(v.hi * 16 + 0.5);
  DD u = v;
  if (j != 0) {
    const double c = j * 0x1p-4;
    const DD num = twoSum(v.hi - c, v.lo); // v.hi - c is exact (Sterbenz)
    const DD vc = twoProd(v.hi, c);
    const DD one = twoSum(1, vc.hi);
    const DD den = fastTwoSum(one.hi, one.lo + vc.lo + v.lo * c);
    u = div(num, den);
  }
  const double u2 = u.hi * u.hi;
  const double series =
      u2 * u.hi * (-1.0 / 3 + u2 * (1.0 / 5 + u2 * (-1.0 / 7 + u2 * (1.0 / 9 + u2 * (-1.0 / 11 + u2 * (1.0 / 13))))));
  const DD& a = kAtan[j];
  const DD h = twoSum(a.hi, u.hi);
  return fastTwoSum(h.hi, h.lo + a.lo + u.lo + series);
}

double rounded(DD a) { return a.hi + a.lo; }

} // namespace

double atan(double x) {
  if (isNaN(x)) return x + x;
  const double a = absOf(x);
  if (a < 0x1p-27) return x; // x^3/3 is under half an ulp; zeros keep their sign
  double r;
  if (a <= 1) {
    r = rounded(atanUnit({a, 0}));
  } else if (a < 0x1p27) {
    // pi/2 - atan(1/a), 1/a exactly as a pair
    const double w = 1 / a;
    const DD wa = twoProd(w, a);
    r = rounded(sub(kHalfPi, atanUnit({w, ((1 - wa.hi) - wa.lo) / a})));
  } else {
    r = kHalfPi.hi + (kHalfPi.lo - 1 / a); // atan(1/a) is 1/a to far below an ulp; inf gives pi/2
  }
  return signBit(x) ? -r : r;
}

double atan2(double y, double x) {
  if (isNaN(x) || isNaN(y)) return x + y;
  const double ay = absOf(y), ax = absOf(x);
  const bool left = signBit(x);
  double r; // the angle for |y|, in [0, pi]
  if (ay == 0) {
    r = left ? kPi.hi : 0;
  } else if (isInf(ax)) {
    if (isInf(ay))
      r = left ? kThreeQuarterPi : kQuarterPi;
    else
      r = left ? kPi.hi : 0;
  } else if (ax == 0 || isInf(ay)) {
    r = kHalfPi.hi;
  } else {
    // atan of the smaller over the larger, in [0, 1]; a steep angle is pi/2 less that.
    const bool steep = ay > ax;
    const double num = steep ? ax : ay, den = steep ? ay : ax;
    const int shift = exponentOf(den);
    DD angle;
    if (shift - exponentOf(num) > 60) {
      // the quotient is under 2^-59: atan is the quotient itself to far below an ulp
      const double q = num / den;
      if (!steep && !left) return signBit(y) ? -q : q; // correctly rounded, subnormal or not
      angle = {q, 0};
    } else {
      // Both brought near 1 by the same power of two (exactly), then the quotient as a pair.
      const double n = scale(num, -shift), d = scale(den, -shift);
      const double q = n / d;
      const DD qd = twoProd(q, d);
      angle = atanUnit({q, ((n - qd.hi) - qd.lo) / d});
    }
    if (steep) angle = sub(kHalfPi, angle);
    if (left) angle = sub(kPi, angle);
    r = rounded(angle);
  }
  return signBit(y) ? -r : r;
}

} // namespace maths
