#include "maths/maths.h"

#include "maths/double_double.h"
#include "maths/tables.h"

namespace maths {

namespace {

constexpr double kExpOverflow = 710;   // e^710 is past the largest double
constexpr double kExpUnderflow = -746; // e^-746 is under half the smallest subnormal

// A logarithm as k ln 2 + ln m, ln m as a pair.
struct LogParts {
  int k;
  DD lnM;
};

// x = 2^k m with m in [0.75, 1.5), then m = (m c) / c with c from the table near 1/m: ln m is
// -ln c (the table's, exact to 2^-106) plus ln(1 + t) for t = m c - 1, exact as a pair and under
// 2^-7.5. Around 1, c is 1 and t is m - 1 itself, so a logarithm near 0 keeps all its bits.
LogParts logParts(double x) {
  int k = 0;
  if (exponentOf(x) < -1022) {
    x *= 0x1p54;
    k = -54;
  }
  const uint64_t b = bitsOf(x);
  k += static_cast<int>(b >> 52) - 1023;
  double m = fromBits((b & kMantissaBits) | 0x3ff0000000000000ull);
  if (m >= 1.5) {
    m *= 0.5;
    ++k;
  }
  const LogPoint& at = kLog[static_cast<int>((m - 0.75) * 128 + 0.5)];
  const DD mc = twoProd(m, at.c);
  const DD t = fastTwoSum(mc.hi - 1, mc.lo); // mc.hi - 1 is exact and at least mc.lo's size
  // ln(1 + t) = t - t^2/2 + t^3/3 - ..., the first two terms exact, the series to t^9 (the next
  // term is under 2^-70 of t).
  const DD t2 = twoProd(t.hi, t.hi);
  const DD head = twoSum(t.hi, -0.5 * t2.hi);
  const double th = t.hi;
  const double series =
      th * th * th *
      (1.0 / 3 +
       th * (-1.0 / 4 + th * (1.0 / 5 + th * (-1.0 / 6 + th * (1.0 / 7 + th * (-1.0 / 8 + th * (1.0 / 9)))))));
  const DD ln1p = fastTwoSum(head.hi, head.lo + t.lo - 0.5 * t2.lo - th * t.lo + series);
  return {k, add(at.minusLogC, ln1p)};
}

// k ln 2 + ln m as a pair: k times the head of ln 2 is exact, and no sum cancels much, ln m being
// under ln 1.5 when k is not 0.
DD lnOf(const LogParts& p) {
  const DD s = twoSum(p.k * kLn2Head, p.lnM.hi);
  return fastTwoSum(s.hi, s.lo + (p.lnM.lo + p.k * kLn2Tail));
}

// e^z for z.hi in [-746, 710]: z = (64 q + j) ln2/64 + r with |r| <= ln2/128, so e^z is 2^q times
// the table's 2^(j/64) times e^r, e^r - 1 a Taylor series to r^7 (the next term is under 2^-75).
// The product before the scaling is a pair good to about 2^-66.
DD expParts(DD z, int& q) {
  const double kf = nearestInteger(z.hi * kInvLn2Times64);
  const int ki = static_cast<int>(kf);
  // kf times the head is exact (|kf| < 2^17, the head 32 bits) and so is the difference.
  const double rh0 = z.hi - kf * (kLn2Head * 0x1p-6);
  const DD r = twoSum(rh0, z.lo - kf * (kLn2Tail * 0x1p-6));
  const double rh = r.hi;
  const double small =
      rh * rh * (0.5 + rh * (1.0 / 6 + rh * (1.0 / 24 + rh * (1.0 / 120 + rh * (1.0 / 720 + rh * (1.0 / 5040))))));
  const double pl = r.lo + small; // e^r - 1 = rh + pl (r.lo rh is under 2^-68)
  const DD& t = kExp2[ki & 63];
  q = ki >> 6; // floor division
  const DD a = twoProd(t.hi, rh);
  const DD h = twoSum(t.hi, a.hi);
  return fastTwoSum(h.hi, h.lo + a.lo + t.lo + t.hi * pl + t.lo * (rh + pl));
}

double expOf(DD z) {
  if (z.hi > kExpOverflow) return kInf;
  if (z.hi < kExpUnderflow) return 0;
  int q = 0;
  const DD v = expParts(z, q);
  return scaleRounded(v, q);
}

} // namespace

double exp(double x) {
  if (isNaN(x)) return x + x;
  return expOf({x, 0});
}

double log(double x) {
  if (isNaN(x) || x == kInf) return x + x;
  if (x == 0) return -kInf;
  if (x < 0) return kNaN;
  const DD l = lnOf(logParts(x));
  return l.hi + l.lo;
}

double log2(double x) {
  if (isNaN(x) || x == kInf) return x + x;
  if (x == 0) return -kInf;
  if (x < 0) return kNaN;
  const LogParts p = logParts(x);
  const DD l = mul(p.lnM, kInvLn2);
  const DD s = twoSum(p.k, l.hi); // k exactly: log2 of a power of two is exact
  return s.hi + (s.lo + l.lo);
}

namespace {

enum class Kind { fraction, odd, even };

// Whether y (finite, not 0) is an integer and which: by its bits below the units.
Kind kindOf(double y) {
  const int e = exponentOf(y);
  if (e < 0) return Kind::fraction;
  if (e > 52) return Kind::even;
  const uint64_t m = (bitsOf(y) & kMantissaBits) | (1ull << 52);
  const int units = 52 - e; // the bit worth 1
  if (units > 0 && (m & ((1ull << units) - 1)) != 0) return Kind::fraction;
  return (m >> units) & 1 ? Kind::odd : Kind::even;
}

} // namespace

double pow(double x, double y) {
  if (y == 0 || x == 1) return 1; // even for a NaN
  if (isNaN(x) || isNaN(y)) return x + y;
  const double ax = absOf(x);
  if (isInf(y)) {
    if (ax == 1) return 1;
    return (ax < 1) == (y < 0) ? kInf : 0;
  }
  const Kind kind = kindOf(y);
  const bool negative = signBit(x) && kind == Kind::odd;
  if (ax == 0 || isInf(ax)) {
    // 0^y and inf^y: 0 or inf by the signs, with x's sign for an odd integer y
    const double r = (ax == 0) == (y < 0) ? kInf : 0;
    return negative ? -r : r;
  }
  if (signBit(x) && kind == Kind::fraction) return kNaN; // no real power
  // y ln|x| as a pair, from a logarithm good to about 2^-90 of itself.
  const DD l = lnOf(logParts(ax));
  const double rough = y * l.hi;
  double r;
  if (rough > kExpOverflow) {
    r = kInf;
  } else if (rough < kExpUnderflow) {
    r = 0;
  } else {
    // |y| is now under 2^63 (|ln x| is at least 2^-53 for x not 1), so the product is exact.
    const DD p = twoProd(y, l.hi);
    r = expOf(fastTwoSum(p.hi, p.lo + y * l.lo));
  }
  return negative ? -r : r;
}

} // namespace maths
