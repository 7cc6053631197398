// Exact sums and products of doubles, values carried as two doubles (hi + lo) and the IEEE bits
// under them: the extra precision the maths functions work in. Only + - * / on doubles and
// integer operations on their bits; depends on nothing.
#pragma once

#include <bit>
#include <cstdint>

namespace maths {

// A value as the unevaluated sum hi + lo, |lo| no more than about half an ulp of hi.
struct DD {
  double hi, lo;
};

// a + b exactly, when a is 0 or its exponent is at least b's.
constexpr DD fastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a + b exactly, whatever their sizes.
constexpr DD twoSum(double a, double b) {
  const double s = a + b, bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// a * b exactly (Dekker's product, each factor cut into halves of 26 bits), for |a|, |b| < 2^995
// and a product whose low part is not below the normal range.
constexpr DD twoProd(double a, double b) {
  constexpr double kSplit = 134217729.0; // 2^27 + 1
  const double ca = kSplit * a, cb = kSplit * b;
  const double ah = ca - (ca - a), al = a - ah;
  const double bh = cb - (cb - b), bl = b - bh;
  const double p = a * b;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

constexpr DD neg(DD a) { return {-a.hi, -a.lo}; }

// a + b to about 2^-104 of the larger, cancellation included.
constexpr DD add(DD a, DD b) {
  const DD s = twoSum(a.hi, b.hi), t = twoSum(a.lo, b.lo);
  const DD u = fastTwoSum(s.hi, s.lo + t.hi);
  return fastTwoSum(u.hi, u.lo + t.lo);
}

constexpr DD sub(DD a, DD b) { return add(a, neg(b)); }

// a * b to about 2^-104 relative.
constexpr DD mul(DD a, DD b) {
  const DD p = twoProd(a.hi, b.hi);
  return fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

// a / b to about 2^-104 relative: the quotient of the heads, corrected by what it leaves over.
constexpr DD div(DD a, DD b) {
  const double q = a.hi / b.hi;
  const DD qb = mul({q, 0}, b);
  const DD rest = sub(a, qb);
  return fastTwoSum(q, rest.hi / b.hi);
}

// The bits of a double and back.
constexpr uint64_t bitsOf(double x) { return std::bit_cast<uint64_t>(x); }
constexpr double fromBits(uint64_t b) { return std::bit_cast<double>(b); }

constexpr uint64_t kSignBit = 0x8000000000000000ull;
constexpr uint64_t kMantissaBits = 0x000fffffffffffffull;

constexpr double kInf = std::bit_cast<double>(0x7ff0000000000000ull);
// The one NaN an invalid operation gives here (the processor's own differs in sign between
// platforms); a NaN argument is passed on instead.
constexpr double kNaN = std::bit_cast<double>(0x7ff8000000000000ull);

constexpr bool isNaN(double x) { return (bitsOf(x) & ~kSignBit) > 0x7ff0000000000000ull; }
constexpr bool isInf(double x) { return (bitsOf(x) & ~kSignBit) == 0x7ff0000000000000ull; }
constexpr bool signBit(double x) { return (bitsOf(x) & kSignBit) != 0; }
constexpr double absOf(double x) { return fromBits(bitsOf(x) & ~kSignBit); }

// 2^k for k in [-1022, 1023].
constexpr double pow2(int k) { return fromBits(static_cast<uint64_t>(k + 1023) << 52); }

// e with 2^e <= |x| < 2^(e+1), for x finite and not zero (subnormals too).
constexpr int exponentOf(double x) {
  const uint64_t b = bitsOf(x) & ~kSignBit;
  const int biased = static_cast<int>(b >> 52);
  if (biased != 0) return biased - 1023;
  return -1074 + (63 - std::countl_zero(b));
}

// x * 2^k for |k| <= 2000: exact where the result is normal, rounded once where it is not.
constexpr double scale(double x, int k) {
  if (k > 1023) return x * pow2(1023) * pow2(k - 1023);
  // x * 2^(k + 1022) is still normal wherever the result is not 0: only the second step rounds.
  if (k < -1022) return x * pow2(k + 1022) * pow2(-1022);
  return x * pow2(k);
}

// v 2^k for v > 0 (v.hi normal, |k| <= 2000), rounded once from the whole pair, subnormal
// results included.
constexpr double scaleRounded(DD v, int k) {
  if (exponentOf(v.hi) + k >= -1022) return scale(v.hi + v.lo, k);
  // v 2^k = y 2^-1022 with y < 1; 1 + y rounds y to a multiple of 2^-52 as the result is rounded
  // to a multiple of 2^-1074, and taking 1 away again is exact.
  const DD y = {scale(v.hi, k + 1022), scale(v.lo, k + 1022)};
  const DD s = fastTwoSum(1, y.hi);
  return ((s.hi + (s.lo + y.lo)) - 1) * pow2(-1022);
}

// The integer nearest v (halves to even), for |v| < 2^51, in the current rounding (to nearest).
constexpr double nearestInteger(double v) {
  constexpr double kShift = 6755399441055744.0; // 1.5 * 2^52: the sum keeps no fraction
  return (v + kShift) - kShift;
}

} // namespace maths
