#include "maths/reduce.h"

#include "maths/tables.h"

#include <algorithm>

namespace maths {

namespace {

// Below this, n = x 2/pi stays under 2^20 and n times a 33-bit part of pi/2 is exact.
constexpr double kCodyWaiteLimit = 0x1.921fb54442d18p+19; // 2^19 pi/2

// Bits lost to cancellation when `from` became `to`.
int bitsLost(double from, double to) { return to == 0 ? 1024 : exponentOf(from) - exponentOf(to); }

// x - n pi/2 with pi/2 in three parts: a part's product with n is exact, so the remainder is only
// as wrong as the rest taken after it. A second and third part are taken only where the
// remainder cancelled far enough for the rest's own rounding to show.
Reduced codyWaite(double x) {
  const double fn = nearestInteger(x * kTwoOverPi);
  double r = x - fn * kHalfPi1; // exact (Sterbenz)
  double w = fn * kHalfPi1Tail;
  double y0 = r - w;
  if (bitsLost(x, y0) > 16) {
    double t = r;
    w = fn * kHalfPi2;
    r = t - w;
    w = fn * kHalfPi2Tail - ((t - r) - w);
    y0 = r - w;
    if (bitsLost(x, y0) > 49) {
      t = r;
      w = fn * kHalfPi3;
      r = t - w;
      w = fn * kHalfPi3Tail - ((t - r) - w);
      y0 = r - w;
    }
  }
  const double y1 = (r - y0) - w;
  return {static_cast<int>(fn) & 3, {y0, y1}};
}

// A number of 288 bits in limbs of 32, the least significant first.
constexpr int kLimbs = 9;
using Wide = uint32_t[kLimbs];

// Adds v * 2^(32 at) to a.
void addAt(Wide& a, int at, uint64_t v) {
  for (int i = at; v != 0 && i < kLimbs; ++i) {
    const uint64_t s = static_cast<uint64_t>(a[i]) + (v & 0xffffffff);
    a[i] = static_cast<uint32_t>(s);
    v = (v >> 32) + (s >> 32);
  }
}

// Bits pos .. pos + 63 of a (pos may be negative: the bits below 0 are 0).
uint64_t bitsFrom(const Wide& a, int pos) {
  const auto limb = [&](int i) -> uint64_t { return i >= 0 && i < kLimbs ? a[i] : 0; };
  const int q = pos >> 5, r = pos & 31; // floor division, negative positions included
  const uint64_t w0 = limb(q), w1 = limb(q + 1), w2 = limb(q + 2);
  if (r == 0) return w0 | (w1 << 32);
  return (w0 >> r) | (w1 << (32 - r)) | (w2 << (64 - r));
}

// Keeps the bits of a below bit `s`.
void keepBelow(Wide& a, int s) {
  for (int i = 0; i < kLimbs; ++i) {
    const int from = 32 * i;
    if (from >= s)
      a[i] = 0;
    else if (s - from < 32)
      a[i] &= (1u << (s - from)) - 1;
  }
}

// -a mod 2^288.
void negate(Wide& a) {
  uint64_t carry = 1;
  for (uint32_t& limb : a) {
    const uint64_t v = static_cast<uint64_t>(static_cast<uint32_t>(~limb)) + carry;
    limb = static_cast<uint32_t>(v);
    carry = v >> 32;
  }
}

// The highest bit set in a, or -1.
int topBit(const Wide& a) {
  for (int i = kLimbs - 1; i >= 0; --i)
    if (a[i] != 0) return 32 * i + 31 - std::countl_zero(a[i]);
  return -1;
}

// Payne and Hanek's reduction: x = m 2^e with m an integer of 53 bits, and x 2/pi mod 4 is m
// times the window of 2/pi's bits that matters at that exponent, in integers. Bits of 2/pi far
// enough before the window weigh multiples of 8; those after it, under 2^-136: the remainder of a
// double is never under 2^-62 of pi/2, so it keeps 74 bits and more.
Reduced payneHanek(double x) {
  const uint64_t b = bitsOf(x) & ~kSignBit;
  const uint64_t m = (b & kMantissaBits) | (1ull << 52);
  const int e = static_cast<int>(b >> 52) - 1075;
  const int first = std::max(1, e - 2); // bit j of 2/pi (1 the first after the point) weighs m 2^(e-j)
  const int k0 = (first - 1) / 32;
  // the largest double's exponent, 971, takes words 30 to 36
  static_assert(std::size(kTwoOverPiBits) >= (971 - 2 - 1) / 32 + 7);
  // p = m * (words k0 .. k0 + 6 of 2/pi) = x 2/pi 2^s, give or take multiples of 8 2^s.
  Wide p = {};
  const uint64_t m0 = m & 0xffffffff, m1 = m >> 32;
  for (int i = 0; i < 7; ++i) {
    const uint64_t w = kTwoOverPiBits[k0 + 6 - i];
    addAt(p, i, m0 * w);
    addAt(p, i + 1, m1 * w);
  }
  const int s = 224 + 32 * k0 - e;
  int n = static_cast<int>(bitsFrom(p, s) & 7);
  // The fraction, taken to (-1/2, 1/2]: past one half it is the next multiple less what is left.
  keepBelow(p, s);
  const bool past = (bitsFrom(p, s - 1) & 1) != 0;
  if (past) {
    ++n;
    negate(p);
    keepBelow(p, s);
  }
  DD r{0, 0};
  if (const int lead = topBit(p); lead >= 0) {
    // The fraction's first 116 significant bits as a head of 53 and a tail of 63.
    const uint64_t hi = bitsFrom(p, lead - 63), lo = bitsFrom(p, lead - 127);
    const double head = static_cast<double>(static_cast<int64_t>(hi >> 11)) * pow2(lead - 52 - s);
    const double tail =
        static_cast<double>(static_cast<int64_t>(((hi & 0x7ff) << 52) | (lo >> 12))) * pow2(lead - 115 - s);
    r = mul(fastTwoSum(head, tail), kHalfPi);
    if (past) r = neg(r);
  }
  if (signBit(x)) {
    r = neg(r);
    n = -n;
  }
  return {n & 3, r};
}

} // namespace

Reduced reduceHalfPi(double x) {
  if (absOf(x) <= kQuarterPi) return {0, {x, 0}};
  if (absOf(x) < kCodyWaiteLimit) return codyWaite(x);
  return payneHanek(x);
}

} // namespace maths
