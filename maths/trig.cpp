#include "maths/maths.h"

#include "maths/reduce.h"
#include "maths/tables.h"

namespace maths {

namespace {

// sin(r) and cos(r) of a reduced argument, |r| < 0.8, as pairs: r = k/64 + d with |d| <= 1/128,
// the table's sin and cos at k/64 turned by d (sin(c + d) = sin c cos d + cos c sin d), the
// leading products exact. Short Taylor series of d suffice: their first neglected terms are
// below 2^-70.
struct Turn {
  SinCos at; // sin and cos at k/64
  double dh, dl;
  double cosm1; // cos d - 1
  double sinmd; // sin d - d
};

Turn turnOf(DD r) {
  const double a = absOf(r.hi);
  const int k = static_cast<int>(a * 64 + 0.5);
  SinCos at = kSinCos[k];
  const double sign = signBit(r.hi) ? -1 : 1;
  at.sin = {sign * at.sin.hi, sign * at.sin.lo};       // sin is odd, cos even
  const DD d = twoSum(r.hi - sign * k * 0x1p-6, r.lo); // the difference is exact (Sterbenz)
  const double d2 = d.hi * d.hi;
  const double cosm1 = d2 * (-0.5 + d2 * (1.0 / 24 + d2 * (-1.0 / 720)));
  const double sinmd = d2 * d.hi * (-1.0 / 6 + d2 * (1.0 / 120 + d2 * (-1.0 / 5040)));
  return {at, d.hi, d.lo, cosm1, sinmd};
}

DD sinOf(DD r) {
  const Turn t = turnOf(r);
  const DD& s = t.at.sin;
  const DD& c = t.at.cos;
  const DD cd = twoProd(c.hi, t.dh);
  const DD h = twoSum(s.hi, cd.hi);
  const double lo = h.lo + cd.lo + s.lo + (c.hi * t.dl + c.lo * t.dh) + (s.hi * t.cosm1 + c.hi * t.sinmd);
  return fastTwoSum(h.hi, lo);
}

DD cosOf(DD r) {
  const Turn t = turnOf(r);
  const DD& s = t.at.sin;
  const DD& c = t.at.cos;
  const DD sd = twoProd(s.hi, t.dh);
  const DD h = twoSum(c.hi, -sd.hi);
  const double lo = h.lo - sd.lo + c.lo - (s.hi * t.dl + s.lo * t.dh) + (c.hi * t.cosm1 - s.hi * t.sinmd);
  return fastTwoSum(h.hi, lo);
}

double rounded(DD a) { return a.hi + a.lo; }

} // namespace

double sin(double x) {
  if (absOf(x) < 0x1p-26) return x; // x^3/6 is under half an ulp; zeros keep their sign
  if (isNaN(x)) return x + x;
  if (isInf(x)) return kNaN;
  const Reduced red = reduceHalfPi(x);
  switch (red.quadrant) {
  case 0: return rounded(sinOf(red.r));
  case 1: return rounded(cosOf(red.r));
  case 2: return -rounded(sinOf(red.r));
  default: return -rounded(cosOf(red.r));
  }
}

double cos(double x) {
  if (absOf(x) < 0x1p-27) return 1; // x^2/2 is under half an ulp of 1
  if (isNaN(x)) return x + x;
  if (isInf(x)) return kNaN;
  const Reduced red = reduceHalfPi(x);
  switch (red.quadrant) {
  case 0: return rounded(cosOf(red.r));
  case 1: return -rounded(sinOf(red.r));
  case 2: return -rounded(cosOf(red.r));
  default: return rounded(sinOf(red.r));
  }
}

double tan(double x) {
  if (absOf(x) < 0x1p-27) return x; // x^3/3 is under half an ulp
  if (isNaN(x)) return x + x;
  if (isInf(x)) return kNaN;
  const Reduced red = reduceHalfPi(x);
  const DD s = sinOf(red.r), c = cosOf(red.r);
  // tan(r + pi/2) = -cos r / sin r
  return rounded(red.quadrant % 2 == 0 ? div(s, c) : neg(div(c, s)));
}

} // namespace maths
