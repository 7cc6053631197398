#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "maths/maths.h"
#include "maths/reduce.h"
#include "tests/system.h"

// The game's own maths against the C library's long double functions (11 bits finer than a
// double, so their own error is a few thousandths of a double's ulp, where the library is good),
// the special values of C99's Annex F bit for bit, and the same bits on every system.

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();

// How far got is from want, in ulps of the double nearest want (a subnormal's ulp below the
// normal range; a result past the largest double must be infinite).
long double ulpsOff(double got, long double want) {
  if (std::isnan(want)) return std::isnan(got) ? 0 : INFINITY;
  const double nearest = static_cast<double>(want);
  if (std::isinf(nearest) || std::isinf(got)) return got == nearest ? 0 : INFINITY;
  if (want == 0) return got == 0 ? 0 : INFINITY;
  const int e = std::max(std::ilogb(std::fabs(want)), -1022);
  return std::fabs(static_cast<long double>(got) - want) / std::ldexp(1.0L, e - 52);
}

std::string show(double x) {
  char s[64];
  std::snprintf(s, sizeof s, "%a", x);
  return s;
}

// --- inputs ---------------------------------------------------------------------------------

using Rng = std::mt19937_64;
using Input = std::function<double(Rng&)>;

Input uniform(double lo, double hi) {
  return [=](Rng& r) { return std::uniform_real_distribution<double>(lo, hi)(r); };
}

// Random bits of mantissa with a binary exponent drawn in [lo, hi], either sign or positive only.
Input magnitudes(int lo, int hi, bool bothSigns = true) {
  return [=](Rng& r) {
    const int e = std::uniform_int_distribution<int>(lo, hi)(r);
    const double m = 1 + std::ldexp(static_cast<double>(r() >> 12), -52);
    const double x = std::ldexp(m, e);
    return bothSigns && (r() & 1) ? -x : x;
  };
}

// Any positive double but infinity, subnormals included, by its bits.
Input positiveBits() {
  return [](Rng& r) {
    uint64_t b;
    do b = r() >> 1;
    while ((b >> 52) == 0x7ff || b == 0);
    return std::bit_cast<double>(b);
  };
}

// Positive subnormals by their bits.
Input subnormals() {
  return [](Rng& r) { return std::bit_cast<double>((r() >> 12) | 1); };
}

struct Worst {
  long double ulps = 0;
  std::string at;
};

// The promise is 1 ulp. The functions do better, half an ulp for the last rounding and a hundredth
// for all before it, so a fault that costs a hundredth of an ulp or more shows long before the
// promise breaks.
constexpr long double kBound = 0.51L;

void report(const std::string& what, int count, const Worst& w) {
  std::printf("[ measured ] %-40s %.4Lf ulp at most over %d (at %s)\n", what.c_str(), w.ulps, count, w.at.c_str());
  EXPECT_LE(w.ulps, kBound) << what << " at " << w.at;
}

template <typename Fn, typename In> struct Range {
  Fn fn;
  const char* range;
  In input;
};

constexpr int kCount = 100000; // random inputs a range

// Each range's worst case over kCount inputs, reported and held to kBound; `off` draws an input
// of the range, names it and gives the error there.
template <typename Fn, typename In, size_t N, typename Off>
void measure(const Range<Fn, In> (&ranges)[N], uint64_t seed, Off off) {
  for (const Range<Fn, In>& c : ranges) {
    Rng rng(seed++);
    if (c.fn.needs && !tests::runsHere(*c.fn.needs, std::string(c.fn.name) + " " + c.range)) continue;
    Worst w;
    for (int i = 0; i < kCount; ++i) {
      std::string args;
      const long double e = off(c, rng, args);
      if (!(e <= w.ulps)) w = {e, args};
    }
    report(std::string(c.fn.name) + " " + c.range, kCount, w);
  }
}

// --- one argument -----------------------------------------------------------------------------

// What a function's long double reference needs of the system to judge it, where it may lack it.
const tests::Feature* const kFineTrigAndPow = &tests::system().fineLongDoubleTrigAndPow;

struct Unary {
  const char* name;
  double (*f)(double);
  long double (*want)(long double);
  const tests::Feature* needs = nullptr;
};

const Unary SIN{"sin", maths::sin, [](long double x) { return std::sin(x); }, kFineTrigAndPow};
const Unary COS{"cos", maths::cos, [](long double x) { return std::cos(x); }, kFineTrigAndPow};
const Unary TAN{"tan", maths::tan, [](long double x) { return std::tan(x); }, kFineTrigAndPow};
const Unary ATAN{"atan", maths::atan, [](long double x) { return std::atan(x); }};
const Unary EXP{"exp", maths::exp, [](long double x) { return std::exp(x); }};
const Unary LOG{"log", maths::log, [](long double x) { return std::log(x); }};
const Unary LOG2{"log2", maths::log2, [](long double x) { return std::log2(x); }};

TEST(Maths, OneArgumentFunctionsRoundAlmostCorrectlyOverTheirRanges) {
  // clang-format off
  const Range<Unary, Input> CASES[] = {
      {SIN,  "in [-10, 10]",            uniform(-10, 10)},
      {SIN,  "in [-1e6, 1e6]",          uniform(-1e6, 1e6)},     // both reductions
      {SIN,  "of 2^-30 to 2^1023",      magnitudes(-30, 1023)},
      {COS,  "in [-10, 10]",            uniform(-10, 10)},
      {COS,  "in [-1e6, 1e6]",          uniform(-1e6, 1e6)},
      {COS,  "of 2^-30 to 2^1023",      magnitudes(-30, 1023)},
      {TAN,  "in [-10, 10]",            uniform(-10, 10)},
      {TAN,  "in [-1e6, 1e6]",          uniform(-1e6, 1e6)},
      {TAN,  "of 2^-30 to 2^1023",      magnitudes(-30, 1023)},
      {ATAN, "in [-4, 4]",              uniform(-4, 4)},
      {ATAN, "of 2^-30 to 2^1023",      magnitudes(-30, 1023)},
      {EXP,  "in [-745, 709.78]",       uniform(-745.13, 709.78)},
      {EXP,  "in [-1, 1]",              uniform(-1, 1)},
      {EXP,  "to subnormal results",    uniform(-745.13, -708.4)},
      {EXP,  "of 2^-60 to 2^-1",        magnitudes(-60, -1)},
      {LOG,  "of any positive double",  positiveBits()},
      {LOG,  "in [0.5, 2]",             uniform(0.5, 2)},
      {LOG,  "near 1",                  uniform(1 - 0x1p-20, 1 + 0x1p-20)},
      {LOG,  "of subnormals",           subnormals()},
      {LOG2, "of any positive double",  positiveBits()},
      {LOG2, "in [0.5, 2]",             uniform(0.5, 2)},
      {LOG2, "near 1",                  uniform(1 - 0x1p-20, 1 + 0x1p-20)},
      {LOG2, "of subnormals",           subnormals()},
  };
  // clang-format on
  measure(CASES, 1, [](const Range<Unary, Input>& c, Rng& rng, std::string& args) {
    const double x = c.input(rng);
    args = show(x);
    return ulpsOff(c.fn.f(x), c.fn.want(x));
  });
}

// Arguments where the reduction by pi/2 is hardest: near multiples of pi/2, the double nearest a
// multiple of pi/2 of all (6381956970095103 2^797), either side of the switch between the two
// reductions, and the largest.
TEST(Maths, TrigonometryRoundsAlmostCorrectlyWhereTheReductionIsHardest) {
  if (!*kFineTrigAndPow) GTEST_SKIP() << kFineTrigAndPow->whyNot;
  std::vector<double> xs = {0x1.921fb54442d18p+0,
                            0x1.921fb54442d18p+1,
                            0x1.2d97c7f3321d2p+2,
                            0x1.921fb54442d18p+2,
                            0x1.921fb54442d18p+19,
                            0x1.921fb54442d18p+20,
                            std::ldexp(6381956970095103.0, 797),
                            1e22,
                            1e300,
                            kMax,
                            std::ldexp(1.0, 1023),
                            0x1.921fb54442d18p+1023};
  for (int k = 1; k < 2000; ++k) {
    // the doubles either side of k pi/2
    const double x = static_cast<double>(k * 1.5707963267948966192313216916397514L);
    xs.push_back(x);
    xs.push_back(std::nextafter(x, 0));
    xs.push_back(std::nextafter(x, kInf));
  }
  for (const double limit : {0x1.921fb54442d18p+19}) {
    double x = limit;
    for (int i = 0; i < 50; ++i) x = std::nextafter(x, 0);
    for (int i = 0; i < 100; ++i, x = std::nextafter(x, kInf)) xs.push_back(x);
  }
  for (const Unary& fn : {SIN, COS, TAN}) {
    Worst w;
    for (const double s : {1.0, -1.0})
      for (const double x : xs) {
        const long double e = ulpsOff(fn.f(s * x), fn.want(s * x));
        if (!(e <= w.ulps)) w = {e, show(s * x)};
      }
    report(std::string(fn.name) + " where the reduction is hardest", static_cast<int>(2 * xs.size()), w);
  }
}

// The reduction on its own, against remainders worked out to 3000 bits: the doubles nearest a
// multiple of pi/2 below 2^20 (29 pi/2 within 2^-60.5, 409102 pi/2) and of all, the switch between
// the two reductions, the largest double. It must keep 70 bits and more of the remainder.
TEST(Maths, TheReductionByHalfPiKeepsTheRemainderWhereItCancels) {
  struct Case {
    double x;
    int quadrant;
    double hi, lo; // x - n pi/2
  };
  // clang-format off
  const Case CASES[] = {
      {0x1.6c6cbc45dc8dep+5,   1, 0x1.6d61b58c99c43p-61,  -0x1.d8d2a16b7bd6ep-118},
      {-0x1.6c6cbc45dc8dep+5,  3, -0x1.6d61b58c99c43p-61, 0x1.d8d2a16b7bd6ep-118},
      {0x1.6c6cbc45dc8dep+10,  0, 0x1.6d61b58c99c43p-56,  -0x1.d8d2a16b7bd6ep-113},
      {0x1.39c6fd67805a7p+18,  3, -0x1.988efe18ff83fp-55, -0x1.662d9427328d7p-109},
      {0x1.39c6fd67805a7p+19,  2, -0x1.988efe18ff83fp-54, -0x1.662d9427328d7p-108},
      {0x1.921fb54442d18p+0,   1, -0x1.1a62633145c07p-54, 0x1.f1976b7ed8fbcp-110},
      {0x1.921fb54442d18p+20,  0, -0x1.1a62633145c07p-34, 0x1.f1976b7ed8fbcp-90},
      {0x1.6ac5b262ca1ffp+849, 1, 0x1.14ae72e6ba22fp-61,  -0x1.73eef1477d90ep-118}, // 6381956970095103 2^797
      {-0x1.6ac5b262ca1ffp+849, 3, -0x1.14ae72e6ba22fp-61, 0x1.73eef1477d90ep-118},
      {0x1.0f0cf064dd592p+73,  3, 0x1.19eab99633cd8p-1,   -0x1.269e0fc062c98p-57},  // 1e22
      {0x1p+1023,              2, -0x1.3242cd2724ccep-1,  0x1.02166f75542a7p-59},
      {0x1.fffffffffffffp+1023, 2, -0x1.453020ff06b39p-8, -0x1.afad1027849e8p-62},
      {5.0,                    3, 0x1.268380ccde2ddp-2,   -0x1.3c9ca64f45053p-56},
  };
  // clang-format on
  for (const Case& c : CASES) {
    const maths::Reduced red = maths::reduceHalfPi(c.x);
    EXPECT_EQ(red.quadrant, c.quadrant) << show(c.x);
    // the heads match and the tails hold the rest: what is left is far under 2^-70 of the remainder
    const long double off = (static_cast<long double>(red.r.hi) - c.hi) + (static_cast<long double>(red.r.lo) - c.lo);
    EXPECT_LE(std::fabs(off), std::ldexp(std::fabs(c.hi), -70))
        << show(c.x) << " left " << show(red.r.hi) << " + " << show(red.r.lo);
  }
}

// --- two arguments ----------------------------------------------------------------------------

struct Binary {
  const char* name;
  double (*f)(double, double);
  long double (*want)(long double, long double);
  const tests::Feature* needs = nullptr;
};

const Binary ATAN2{"atan2", maths::atan2, [](long double y, long double x) { return std::atan2(y, x); }};
const Binary HYPOT{"hypot", maths::hypot, [](long double x, long double y) { return std::hypot(x, y); }};
const Binary POW{"pow", maths::pow, [](long double x, long double y) { return std::pow(x, y); }, kFineTrigAndPow};

struct Pair {
  double a, b;
};
using PairInput = std::function<Pair(Rng&)>;

PairInput both(Input a, Input b) {
  return [=](Rng& r) {
    const double x = a(r);
    return Pair{x, b(r)};
  };
}

// x and a y for which x^y falls where t (ln of the result) is drawn: 0^-inf to overflow.
PairInput powerToward(Input x, Input t) {
  return [=](Rng& r) {
    const double b = x(r);
    return Pair{b, static_cast<double>(t(r) / std::log(static_cast<long double>(b)))};
  };
}

// A negative x with an integer y.
PairInput negativeToInteger() {
  return [](Rng& r) {
    const double x = -std::uniform_real_distribution<double>(0.01, 20)(r);
    return Pair{x, static_cast<double>(std::uniform_int_distribution<int>(-150, 150)(r))};
  };
}

TEST(Maths, TwoArgumentFunctionsRoundAlmostCorrectlyOverTheirRanges) {
  // clang-format off
  const Range<Binary, PairInput> CASES[] = {
      {ATAN2, "of both in [-10, 10]",          both(uniform(-10, 10), uniform(-10, 10))},
      {ATAN2, "of 2^-1074 to 2^1023",          both(magnitudes(-1074, 1023), magnitudes(-1074, 1023))},
      {ATAN2, "of sizes within 2^64",          both(magnitudes(-40, 24), magnitudes(-40, 24))},
      {HYPOT, "of both in [-10, 10]",          both(uniform(-10, 10), uniform(-10, 10))},
      {HYPOT, "of 2^-1074 to 2^1023",          both(magnitudes(-1074, 1023), magnitudes(-1074, 1023))},
      {HYPOT, "of sizes within 2^30",          both(magnitudes(-10, 20), magnitudes(-10, 20))},
      {HYPOT, "of huge ones",                  both(magnitudes(1000, 1023), magnitudes(990, 1023))},
      {HYPOT, "of subnormals",                 both(subnormals(), subnormals())},
      {POW,   "of x in (0, 10], y in [-50, 50]", both(uniform(0x1p-20, 10), uniform(-50, 50))},
      {POW,   "of x near 1, y up to 1e12",     both(uniform(1 - 0x1p-30, 1 + 0x1p-30), uniform(-1e12, 1e12))},
      {POW,   "to results near overflow",      powerToward(uniform(0.01, 100), uniform(690, 709.78))},
      {POW,   "to subnormal results",          powerToward(uniform(0.01, 100), uniform(-745.13, -708.4))},
      {POW,   "of any x, |y| in 2^-40 to 4",   both(positiveBits(), magnitudes(-40, 1))},
      {POW,   "of negative x to integers",     negativeToInteger()},
  };
  // clang-format on
  measure(CASES, 100, [](const Range<Binary, PairInput>& c, Rng& rng, std::string& args) {
    const Pair p = c.input(rng);
    args = show(p.a) + ", " + show(p.b);
    return ulpsOff(c.fn.f(p.a, p.b), c.fn.want(p.a, p.b));
  });
}

// --- the same bits everywhere -----------------------------------------------------------------

// Inputs made from the generator's words by exact operations alone (the engine's words are the
// standard's own; a library's distributions may differ), so that every system feeds the same.
struct Bits {
  Rng rng{2024};
  // Either sign, a binary exponent in [lo, hi], any mantissa.
  double magnitude(int lo, int hi) {
    const uint64_t w = rng();
    const double x = std::ldexp(1 + std::ldexp(static_cast<double>(w >> 12), -52),
                                lo + static_cast<int>(w % static_cast<uint64_t>(hi - lo + 1)));
    return (w >> 11) & 1 ? -x : x;
  }
  // In [lo, hi).
  double within(double lo, double hi) { return lo + std::ldexp(static_cast<double>(rng() >> 11), -53) * (hi - lo); }
};

// What a function gives over many inputs, as one number: FNV-1a over the results' bits.
struct Digest {
  uint64_t h = 0xcbf29ce484222325;
  void add(double x) {
    const uint64_t b = std::bit_cast<uint64_t>(x);
    for (int i = 0; i < 64; i += 8) h = (h ^ ((b >> i) & 0xff)) * 0x100000001b3;
  }
};

// The rules draw on these functions, so every system must give their very bits: each function's
// results over the inputs it meets in play and far beyond, against their digest on Linux. Where
// one moves on purpose, its digest is said here and taken over.
TEST(Maths, GiveTheSameBitsOnEverySystem) {
  constexpr int kInputs = 20000;
  struct Case {
    const char* what;
    std::function<double(Bits&)> result;
    uint64_t digest;
  };
  // clang-format off
  const Case CASES[] = {
      {"sin",   [](Bits& b) { return maths::sin(b.magnitude(-30, 1023)); },                     0xbc95b8d884ba026e},
      {"cos",   [](Bits& b) { return maths::cos(b.magnitude(-30, 30)); },                       0x1f5211d06050f902},
      {"tan",   [](Bits& b) { return maths::tan(b.within(-10, 10)); },                          0x4cde1eb5679e0653},
      {"atan",  [](Bits& b) { return maths::atan(b.magnitude(-30, 60)); },                      0xcd68ecbd4dc79435},
      {"exp",   [](Bits& b) { return maths::exp(b.within(-745.2, 709.8)); },                    0x8b4486812f549aec},
      {"log",   [](Bits& b) { return maths::log(std::fabs(b.magnitude(-1074, 1023))); },        0x05883321cfd20247},
      {"log2",  [](Bits& b) { return maths::log2(std::fabs(b.magnitude(-40, 40))); },           0x5aa36c4b6da767ba},
      {"atan2", [](Bits& b) { const double y = b.magnitude(-40, 40); return maths::atan2(y, b.magnitude(-40, 40)); }, 0x63711cc57e3d1c99},
      {"hypot", [](Bits& b) { const double x = b.magnitude(-600, 600); return maths::hypot(x, b.magnitude(-600, 600)); }, 0x8295af4b76771613},
      {"pow",   [](Bits& b) { const double x = std::fabs(b.magnitude(-20, 4)); return maths::pow(x, b.within(-50, 50)); }, 0x8136919727824eaf},
  };
  // clang-format on
  for (const Case& c : CASES) {
    Bits bits;
    Digest d;
    for (int i = 0; i < kInputs; ++i) d.add(c.result(bits));
    EXPECT_EQ(d.h, c.digest) << c.what << " over " << kInputs << " inputs: 0x" << std::hex << d.h;
  }
}

// --- special values ---------------------------------------------------------------------------

struct Exact {
  const char* call;
  double got, want;
};

// Bit for bit (the sign of a zero counts), any NaN for a NaN.
void expectExact(const Exact& e) {
  if (std::isnan(e.want))
    EXPECT_TRUE(std::isnan(e.got)) << e.call << " gave " << show(e.got);
  else
    EXPECT_EQ(std::bit_cast<uint64_t>(e.got), std::bit_cast<uint64_t>(e.want))
        << e.call << " gave " << show(e.got) << ", not " << show(e.want);
}

#define CALL(expr, want)                                                                                               \
  Exact { #expr, expr, want }

TEST(Maths, TrigonometryKeepsTheSpecialValues) {
  // clang-format off
  const Exact CASES[] = {
      CALL(maths::sin(0.0), 0.0),       CALL(maths::sin(-0.0), -0.0),
      CALL(maths::sin(kTiny), kTiny),   CALL(maths::sin(-1e-300), -1e-300),
      CALL(maths::sin(kInf), kNaN),     CALL(maths::sin(-kInf), kNaN),      CALL(maths::sin(kNaN), kNaN),
      CALL(maths::cos(0.0), 1.0),       CALL(maths::cos(-0.0), 1.0),        CALL(maths::cos(kTiny), 1.0),
      CALL(maths::cos(kInf), kNaN),     CALL(maths::cos(-kInf), kNaN),      CALL(maths::cos(kNaN), kNaN),
      CALL(maths::tan(0.0), 0.0),       CALL(maths::tan(-0.0), -0.0),       CALL(maths::tan(-kTiny), -kTiny),
      CALL(maths::tan(kInf), kNaN),     CALL(maths::tan(kNaN), kNaN),
      // sin(pi) is the error of pi's double; pi/4's double is just under, its tan under 1
      CALL(maths::sin(0x1.921fb54442d18p+1), 0x1.1a62633145c07p-53),
      CALL(maths::tan(0x1.921fb54442d18p-1), 0x1.fffffffffffffp-1),
      CALL(maths::sin(1e22), -0x1.b453ab76bf397p-1),
      CALL(maths::atan(0.0), 0.0),      CALL(maths::atan(-0.0), -0.0),      CALL(maths::atan(kTiny), kTiny),
      CALL(maths::atan(kInf), 0x1.921fb54442d18p+0), CALL(maths::atan(-kInf), -0x1.921fb54442d18p+0),
      CALL(maths::atan(1.0), 0x1.921fb54442d18p-1),  CALL(maths::atan(kNaN), kNaN),
      CALL(maths::atan(kMax), 0x1.921fb54442d18p+0),
  };
  // clang-format on
  for (const Exact& e : CASES) expectExact(e);
}

TEST(Maths, Atan2KeepsTheSpecialValues) {
  constexpr double kPi = 0x1.921fb54442d18p+1, kHalf = 0x1.921fb54442d18p+0;
  constexpr double kQuarter = 0x1.921fb54442d18p-1, kThreeQuarters = 0x1.2d97c7f3321d2p+1;
  // clang-format off
  const Exact CASES[] = {
      CALL(maths::atan2(0.0, -0.0), kPi),        CALL(maths::atan2(-0.0, -0.0), -kPi),
      CALL(maths::atan2(0.0, 0.0), 0.0),         CALL(maths::atan2(-0.0, 0.0), -0.0),
      CALL(maths::atan2(0.0, -3.0), kPi),        CALL(maths::atan2(-0.0, -3.0), -kPi),
      CALL(maths::atan2(0.0, 3.0), 0.0),         CALL(maths::atan2(-0.0, 3.0), -0.0),
      CALL(maths::atan2(-2.0, 0.0), -kHalf),     CALL(maths::atan2(-2.0, -0.0), -kHalf),
      CALL(maths::atan2(2.0, 0.0), kHalf),       CALL(maths::atan2(2.0, -0.0), kHalf),
      CALL(maths::atan2(2.0, -kInf), kPi),       CALL(maths::atan2(-2.0, -kInf), -kPi),
      CALL(maths::atan2(2.0, kInf), 0.0),        CALL(maths::atan2(-2.0, kInf), -0.0),
      CALL(maths::atan2(kInf, 5.0), kHalf),      CALL(maths::atan2(-kInf, -5.0), -kHalf),
      CALL(maths::atan2(kInf, -kInf), kThreeQuarters), CALL(maths::atan2(-kInf, -kInf), -kThreeQuarters),
      CALL(maths::atan2(kInf, kInf), kQuarter),  CALL(maths::atan2(-kInf, kInf), -kQuarter),
      CALL(maths::atan2(kNaN, 1.0), kNaN),       CALL(maths::atan2(1.0, kNaN), kNaN),
      CALL(maths::atan2(1.0, 1.0), kQuarter),    CALL(maths::atan2(1.0, -1.0), kThreeQuarters),
      CALL(maths::atan2(-kMax, -kMax), -kThreeQuarters),
      // a quotient far under the smallest double is 0, or pi with x negative
      CALL(maths::atan2(kTiny, kMax), 0.0),      CALL(maths::atan2(-kTiny, -kMax), -kPi),
      CALL(maths::atan2(kMax, kTiny), kHalf),
  };
  // clang-format on
  for (const Exact& e : CASES) expectExact(e);
}

TEST(Maths, ExpAndTheLogarithmsKeepTheSpecialValues) {
  // clang-format off
  const Exact CASES[] = {
      CALL(maths::exp(0.0), 1.0),          CALL(maths::exp(-0.0), 1.0),
      CALL(maths::exp(-kInf), 0.0),        CALL(maths::exp(kInf), kInf),         CALL(maths::exp(kNaN), kNaN),
      CALL(maths::exp(1.0), 0x1.5bf0a8b145769p+1),
      CALL(maths::exp(709.79), kInf),      CALL(maths::exp(710.0), kInf),        CALL(maths::exp(1e300), kInf),
      CALL(maths::exp(-745.2), 0.0),       CALL(maths::exp(-1e300), 0.0),
      CALL(maths::exp(-745.1332191019411), kTiny), // just over half the smallest subnormal
      CALL(maths::exp(0x1.62e42fefa39efp+9), 0x1.fffffffffff2ap+1023), // ln of the largest double
      CALL(maths::log(0.0), -kInf),        CALL(maths::log(-0.0), -kInf),        CALL(maths::log(1.0), 0.0),
      CALL(maths::log(-1.0), kNaN),        CALL(maths::log(-kInf), kNaN),        CALL(maths::log(kInf), kInf),
      CALL(maths::log(kNaN), kNaN),        CALL(maths::log(kTiny), -0x1.74385446d71c3p+9),
      CALL(maths::log2(0.0), -kInf),       CALL(maths::log2(-0.0), -kInf),       CALL(maths::log2(1.0), 0.0),
      CALL(maths::log2(-2.0), kNaN),       CALL(maths::log2(kInf), kInf),        CALL(maths::log2(kNaN), kNaN),
      // a power of two's logarithm is its exponent
      CALL(maths::log2(kTiny), -1074.0),   CALL(maths::log2(0x1p-1022), -1022.0), CALL(maths::log2(0.5), -1.0),
      CALL(maths::log2(2.0), 1.0),         CALL(maths::log2(1024.0), 10.0),      CALL(maths::log2(0x1p1023), 1023.0),
      CALL(maths::log2(kMax), 1024.0),
  };
  // clang-format on
  for (const Exact& e : CASES) expectExact(e);
}

TEST(Maths, PowKeepsTheSpecialValuesAndExactPowers) {
  // clang-format off
  const Exact CASES[] = {
      // zeros
      CALL(maths::pow(0.0, -3.0), kInf),    CALL(maths::pow(-0.0, -3.0), -kInf),
      CALL(maths::pow(-0.0, -2.0), kInf),   CALL(maths::pow(-0.0, -0.5), kInf),    CALL(maths::pow(0.0, -kInf), kInf),
      CALL(maths::pow(-0.0, 3.0), -0.0),    CALL(maths::pow(0.0, 3.0), 0.0),
      CALL(maths::pow(-0.0, 2.0), 0.0),     CALL(maths::pow(-0.0, 0.5), 0.0),      CALL(maths::pow(-0.0, kInf), 0.0),
      // ones and zero powers, NaN or not
      CALL(maths::pow(-1.0, kInf), 1.0),    CALL(maths::pow(-1.0, -kInf), 1.0),
      CALL(maths::pow(1.0, kNaN), 1.0),     CALL(maths::pow(1.0, -kInf), 1.0),
      CALL(maths::pow(kNaN, 0.0), 1.0),     CALL(maths::pow(kNaN, -0.0), 1.0),     CALL(maths::pow(-kInf, 0.0), 1.0),
      // negative bases
      CALL(maths::pow(-2.0, 0.5), kNaN),    CALL(maths::pow(-kMax, 1.5), kNaN),
      CALL(maths::pow(-1.0, 0x1p53 - 1), -1.0), CALL(maths::pow(-1.0, 0x1p53), 1.0), CALL(maths::pow(-1.0, 1e300), 1.0),
      // infinite powers
      CALL(maths::pow(0.5, -kInf), kInf),   CALL(maths::pow(-0.5, -kInf), kInf),   CALL(maths::pow(2.0, -kInf), 0.0),
      CALL(maths::pow(0.5, kInf), 0.0),     CALL(maths::pow(-2.0, kInf), kInf),    CALL(maths::pow(-0.5, kInf), 0.0),
      // infinite bases
      CALL(maths::pow(-kInf, -3.0), -0.0),  CALL(maths::pow(-kInf, -2.0), 0.0),    CALL(maths::pow(-kInf, -0.5), 0.0),
      CALL(maths::pow(-kInf, 3.0), -kInf),  CALL(maths::pow(-kInf, 2.0), kInf),    CALL(maths::pow(-kInf, 0.5), kInf),
      CALL(maths::pow(kInf, -1.0), 0.0),    CALL(maths::pow(kInf, 0.1), kInf),
      CALL(maths::pow(kNaN, 1.0), kNaN),    CALL(maths::pow(2.0, kNaN), kNaN),
      // exact powers
      CALL(maths::pow(2.0, 10.0), 1024.0),  CALL(maths::pow(-2.0, 3.0), -8.0),     CALL(maths::pow(-3.0, 5.0), -243.0),
      CALL(maths::pow(9.0, 0.5), 3.0),      CALL(maths::pow(1.5, 2.0), 2.25),      CALL(maths::pow(10.0, 22.0), 1e22),
      CALL(maths::pow(0.1, 1.0), 0.1),      CALL(maths::pow(2.0, -1074.0), kTiny), CALL(maths::pow(0x1p-537, 2.0), kTiny),
      CALL(maths::pow(2.0, 1023.0), 0x1p1023), CALL(maths::pow(4.0, 0.25), 0x1.6a09e667f3bcdp+0),
      // overflow and underflow, with the sign of an odd power
      CALL(maths::pow(2.0, 1024.0), kInf),  CALL(maths::pow(-2.0, 1025.0), -kInf), CALL(maths::pow(10.0, 400.0), kInf),
      CALL(maths::pow(2.0, -1075.0), 0.0),  CALL(maths::pow(-2.0, -1075.0), -0.0), CALL(maths::pow(kMax, -2.0), 0.0),
      CALL(maths::pow(1e300, 1e300), kInf), CALL(maths::pow(1e-300, 1e300), 0.0),
  };
  // clang-format on
  for (const Exact& e : CASES) expectExact(e);
}

TEST(Maths, HypotKeepsTheSpecialValues) {
  // clang-format off
  const Exact CASES[] = {
      CALL(maths::hypot(3.0, 4.0), 5.0),         CALL(maths::hypot(-3.0, -4.0), 5.0),
      CALL(maths::hypot(-7.0, 0.0), 7.0),        CALL(maths::hypot(-0.0, 7.0), 7.0),     CALL(maths::hypot(0.0, -0.0), 0.0),
      CALL(maths::hypot(kInf, kNaN), kInf),      CALL(maths::hypot(kNaN, -kInf), kInf),  CALL(maths::hypot(kNaN, 1.0), kNaN),
      CALL(maths::hypot(3 * 0x1p1000, 4 * 0x1p1000), 5 * 0x1p1000),
      CALL(maths::hypot(3 * kTiny, 4 * kTiny), 5 * kTiny),
      CALL(maths::hypot(kTiny, kTiny), kTiny),   // sqrt 2 of the smallest rounds to it
      CALL(maths::hypot(kMax, kMax), kInf),      CALL(maths::hypot(kMax, 1.0), kMax),
      CALL(maths::hypot(1.0, 0x1p-60), 1.0),
  };
  // clang-format on
  for (const Exact& e : CASES) expectExact(e);
}

} // namespace
