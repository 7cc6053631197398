// The constants and tables of the game's own maths functions (tools/maths/make_tables.py prints
// this file). Plain numbers: depends on nothing.
#pragma once

#include "maths/double_double.h"

#include <cstdint>
#include <iterator>

namespace maths {

// clang-format off
inline constexpr DD kHalfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
// Each part is exactly twice kHalfPi's, since doubling a double only moves its exponent. The head
// is pi rounded to a double and the tail carries the rest, so pi as a pair is as accurate,
// relative to its size, as pi/2 as a pair. The head on its own is within half an ulp of pi, and an
// ulp at this size, between 2 and 4, is 2^-51.
inline constexpr DD kPi = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
// A single rounded double, not a pair. Its error is at most half an ulp, which is 2^-52 for a
// value between 2 and 4, so it is accurate enough to compare an argument against but carries none
// of the extra bits that the pairs above do.
inline constexpr double kThreeQuarterPi = 0x1.2d97c7f3321d2p+1; // 3 pi / 4, rounded
// It has the same bits as kHalfPi.hi with the exponent one lower, so it is exactly half of that
// head. reduceHalfPi tests |x| <= kQuarterPi and then returns x itself as r, with a zero tail and
// quadrant 0, so no reduction error is possible there. An argument equal to this value counts as
// quadrant 0.
inline constexpr double kQuarterPi = 0x1.921fb54442d18p-1;      // pi / 4, rounded
// codyWaite rounds x times this value to the nearest integer to get n. Example: x = 1 gives
// 0.6366..., so n = 1 and r = 1 - pi/2, about -0.5708. The rounding of the product only matters
// near odd multiples of pi/4, where either choice of n leaves |r| just past pi/4, within the "a
// little" that reduce.h allows.
inline constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;

// pi / 2 in three parts of 33 bits, each with the rounded rest after it: n times a part is
// exact for n < 2^20.
inline constexpr double kHalfPi1 = 0x1.921fb54400000p+0, kHalfPi1Tail = 0x1.0b4611a626331p-34;
// kHalfPi2 is kHalfPi1Tail cut to its leading 33 bits: its low 20 mantissa bits are zero. Because
// n stays under 2^20, n times it fits in 53 bits. codyWaite takes this second part only after more
// than 16 bits have cancelled in x - n kHalfPi1. kHalfPi2Tail is the rounded rest that follows
// kHalfPi2.
inline constexpr double kHalfPi2 = 0x1.0b4611a600000p-34, kHalfPi2Tail = 0x1.3198a2e037073p-69;
// kHalfPi3 is kHalfPi2Tail cut to 33 bits in the same way, and kHalfPi3Tail carries on from
// 2^-104. The three heads and the last tail together hold pi/2 to roughly 2^-150 below its own
// size. codyWaite reaches this third part only when more than 49 bits have been lost.
inline constexpr double kHalfPi3 = 0x1.3198a2e000000p-69, kHalfPi3Tail = 0x1.b839a252049c1p-104;

// ln 2 as a 32-bit head (k times it is exact for |k| < 2^21) and the rounded rest.
inline constexpr double kLn2Head = 0x1.62e42fee00000p-1, kLn2Tail = 0x1.a39ef35793c76p-33;
// log2 multiplies ln m by this pair with mul and then adds k through twoSum, so the integer part
// never passes through a product. Example: x = 8 gives k = 3 and m = 1. The table index is
// int(0.25 * 128 + 0.5) = 32, where c = 1, so t and ln m are both 0, and the result is exactly 3.
inline constexpr DD kInvLn2 = {0x1.71547652b82fep+0, 0x1.777d0ffda0d24p-56}; // 1 / ln 2
// This is kInvLn2.hi times 64 exactly, since the value has the same mantissa and its exponent is 6
// higher. It only chooses kf. The remainder r is then formed from kLn2Head and kLn2Tail, so any
// rounding in this product shifts which kf is chosen, not the accuracy of r. Example: z = 1 gives
// 92.33..., so kf = 92, j = 28 and q = 1.
inline constexpr double kInvLn2Times64 = 0x1.71547652b82fep+6;

// The bits of 2 / pi after the point, 32 a word, the first word first.
inline constexpr uint32_t kTwoOverPiBits[] = {
  0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0, 0xdb629599, 0x3c439041, 0xfe5163ab, 0xdebbc561,
  0xb7246e3a, 0x424dd2e0, 0x06492eea, 0x09d1921c, 0xfe1deb1c, 0xb129a73e, 0xe88235f5, 0x2ebb4484,
  0xe99c7026, 0xb45f7e41, 0x3991d639, 0x835339f4, 0x9c845f8b, 0xbdf9283b, 0x1ff897ff, 0xde05980f,
  0xef2f118b, 0x5a0a6d1f, 0x6d367ecf, 0x27cb09b7, 0x4f463f66, 0x9e5fea2d, 0x7527bac7, 0xebe5f17b,
  0x3d0739f7, 0x8a5292ea, 0x6bfb5fb1, 0x1f8d5d08, 0x56033046,
};
// payneHanek reads words k0 to k0 + 6. For the largest finite exponent, 971, k0 = (971 - 2 - 1) /
// 32 = 30, so the read ends at word 36, which needs 37 words. The assertion makes the build fail
// if a regenerated table comes out with a different length.
static_assert(std::size(kTwoOverPiBits) == 37);

// sin(k / 64) and cos(k / 64), k = 0..51 (past pi / 4).
struct SinCos { DD sin, cos; };
// The grid reaches 51/64 = 0.796875, which is above pi/4 (about 0.785398). A remainder that
// reduce.h allows to run slightly past pi/4 therefore still lies inside the span the table covers.
// Entry 0 is exactly {0, 1}, with zero tails, so that point adds no error.
inline constexpr SinCos kSinCos[] = {
  {{0x0.0p+0, 0x0.0p+0}, {0x1.0000000000000p+0, 0x0.0p+0}},
  {{0x1.fffaaaaeeeed5p-7, -0x1.2ab639a9f0776p-63}, {0x1.fff000155549fp-1, 0x1.28a28a03a5ef3p-55}},
  {{0x1.ffeaaaeeee86fp-6, -0x1.cd406fb224ae2p-60}, {0x1.ffc00155527d3p-1, -0x1.3b54492d89b5bp-55}},
  {{0x1.7fdc01032fba9p-5, -0x1.599bdf46e997ap-59}, {0x1.ff7006bfdf99fp-1, -0x1.8b3b560648d5fp-56}},
  {{0x1.ffaaaeeed4edbp-5, -0x1.2d16d32684b69p-59}, {0x1.ff0015549f4d3p-1, 0x1.328387b99426fp-55}},
  {{0x1.3facb12d1755bp-4, -0x1.921915299468bp-58}, {0x1.fe7034129ef6fp-1, -0x1.cbf4337c96f97p-57}},
  {{0x1.7f701032550e4p-4, 0x1.afc2d1800501ap-60}, {0x1.fdc06bf7e6b9bp-1, 0x1.31902b535f8dbp-55}},
  {{0x1.bf1b78568391dp-4, 0x1.e91841dea4cc8p-58}, {0x1.fcf0c800e99b1p-1, 0x1.ea3d786d186acp-57}},
  {{0x1.feaaeee86ee36p-4, -0x1.afcb2bcc6f03bp-59}, {0x1.fc015527d5bd3p-1, 0x1.b68f35094efb8p-55}},
  {{0x1.1f0d3d7afceafp-3, -0x1.6ef95099769a5p-57}, {0x1.faf22263c4bd3p-1, -0x1.52ace133a2769p-58}},
  {{0x1.3eb312c5d66cbp-3, 0x1.47d666b66cb91p-57}, {0x1.f9c340a7cc428p-1, 0x1.c5b6b063b7462p-55}},
  {{0x1.5e44fcfa126f3p-3, -0x1.6f443063f89b6p-57}, {0x1.f874c2e1eecf6p-1, -0x1.c6514e1332b16p-55}},
  {{0x1.7dc102fbaf2b5p-3, 0x1.5ab50e23c97c3p-59}, {0x1.f706bdf9ece1cp-1, -0x1.698c80c36dcb4p-55}},
  {{0x1.9d252d0cec312p-3, 0x1.9c43d80b1137dp-58}, {0x1.f57948cff6797p-1, 0x1.e3a0d3e03b1d4p-57}},
  {{0x1.bc6f84edc6199p-3, 0x1.9c1a56a7b0cabp-57}, {0x1.f3cc7c3b3d16ep-1, -0x1.21a3ad28a3494p-57}},
  {{0x1.db9e15fb5a5d0p-3, -0x1.32e20d6cc6fc2p-57}, {0x1.f20073086649fp-1, 0x1.b940416c1984bp-56}},
  {{0x1.faaeed4f31577p-3, -0x1.15d88508e32b8p-57}, {0x1.f01549f7deea1p-1, 0x1.d3c1e99e5cafdp-55}},
  {{0x1.0cd00cef36436p-2, -0x1.9fb0a0c93e2b4p-56}, {0x1.ee0b1fbc0f11cp-1, -0x1.bfd2380bbc3b1p-59}},
  {{0x1.1c37d64c6b876p-2, 0x1.46076fe0dcff4p-56}, {0x1.ebe214f76efa8p-1, -0x1.02f9f12ba543ep-55}},
  {{0x1.2b8ddc43eb49fp-2, 0x1.1553899f2d807p-57}, {0x1.e99a4c3a7cd83p-1, -0x1.2264b1bc53ce8p-55}},
  {{0x1.3ad129769d3d8p-2, 0x1.03d550487839ap-63}, {0x1.e733ea0193d40p-1, -0x1.6428b3546ce13p-55}},
  {{0x1.4a00c9b0f3d20p-2, 0x1.823ba6bb08eadp-56}, {0x1.e4af14b2a449cp-1, -0x1.68ca02e8a6833p-55}},
  {{0x1.591bc9fa2f597p-2, 0x1.7c74bac3fe0cbp-57}, {0x1.e20bf49acd6c1p-1, -0x1.660aec7ef636bp-58}},
  {{0x1.682138a38d7f7p-2, -0x1.d889202444aadp-56}, {0x1.df4ab3ebd875ep-1, -0x1.e2d8a7e6736c4p-55}},
  {{0x1.7710255764214p-2, -0x1.6ead7314bb6cep-57}, {0x1.dc6b7eb995912p-1, 0x1.4b364776dcd35p-58}},
  {{0x1.85e7a12826949p-2, 0x1.8a40e9b5face0p-56}, {0x1.d96e82f71a9dcp-1, 0x1.ff61bd5d2039dp-55}},
  {{0x1.94a6be9f546c5p-2, -0x1.69ce13e683f58p-56}, {0x1.d653f073e4040p-1, -0x1.76236434bec37p-55}},
  {{0x1.a34c91cc50ccap-2, -0x1.a310e3b50cecdp-58}, {0x1.d31bf8d8d7c06p-1, 0x1.e60dd3089cbddp-56}},
  {{0x1.b1d8305321617p-2, -0x1.ae242cb99f519p-56}, {0x1.cfc6cfa52ad9fp-1, 0x1.8b5b5508f2a0dp-55}},
  {{0x1.c048b17b140a3p-2, 0x1.19fe6757e9fa7p-57}, {0x1.cc54aa2b2972ep-1, 0x1.4ee162ba83a98p-57}},
  {{0x1.ce9d2e3d4a51fp-2, -0x1.2fc8a12dae298p-57}, {0x1.c8c5bf8ce1a84p-1, 0x1.ab3d1a1590123p-56}},
  {{0x1.dcd4c15329c9ap-2, 0x1.0d4c6e171fd9ap-56}, {0x1.c51a48b8b175ep-1, -0x1.1bbb43b9aa880p-57}},
  {{0x1.eaee8744b05f0p-2, -0x1.789b43c9b027dp-58}, {0x1.c1528065b7d50p-1, -0x1.892111312e828p-55}},
  {{0x1.f8e99e76abc97p-2, 0x1.9d950af2d00a3p-58}, {0x1.bd6ea310294f5p-1, 0x1.31bbcc88c109dp-56}},
  {{0x1.0362939c69955p-1, -0x1.2d8cd78397b01p-55}, {0x1.b96eeef58840ep-1, 0x1.45a3cc78fade0p-58}},
  {{0x1.0a4021e9e1001p-1, -0x1.6f643a13914f6p-55}, {0x1.b553a410c104ep-1, 0x1.8ff7947027a15p-58}},
  {{0x1.110d0c4b69c3bp-1, 0x1.d918998809981p-55}, {0x1.b11d04162a4c6p-1, 0x1.1dd561efbc0c2p-56}},
  {{0x1.17c8e5f2eedb0p-1, 0x1.35e57102e2488p-57}, {0x1.accb526f69de5p-1, 0x1.8fb6a8dd6b6ccp-55}},
  {{0x1.1e7343236574cp-1, 0x1.22a3fa4f41d5ap-56}, {0x1.a85ed4373e02dp-1, 0x1.9be06385ec792p-57}},
  {{0x1.250bb93788bbbp-1, 0x1.ea3d02457bccep-56}, {0x1.a3d7d0352bdcfp-1, -0x1.68dbaeca19669p-55}},
  {{0x1.2b91dea88421ep-1, -0x1.fa371db216ab0p-55}, {0x1.9f368ed912f85p-1, -0x1.1d200c5791606p-55}},
  {{0x1.32054b148bc4fp-1, 0x1.f6b42095a135bp-55}, {0x1.9a7b5a36a6514p-1, 0x1.722cfcc9fa7a9p-55}},
  {{0x1.386597456282bp-1, -0x1.10fada93b07a8p-56}, {0x1.95a67e00cb1fdp-1, -0x1.0befda21f862dp-55}},
  {{0x1.3eb25d36cd53ap-1, -0x1.be570e1570fc0p-58}, {0x1.90b84784ddaf7p-1, -0x1.0feb10ab93b87p-56}},
  {{0x1.44eb381cf386bp-1, -0x1.3ed6c1e6a5505p-55}, {0x1.8bb105a5dc900p-1, 0x1.863e03e9474c1p-55}},
  {{0x1.4b0fc46aab761p-1, 0x1.0da05738cc59cp-61}, {0x1.869108d77a6c6p-1, 0x1.338ffe2bfe9ddp-56}},
  {{0x1.511f9fd7b351cp-1, -0x1.5c0e861c48831p-55}, {0x1.8158a31916d5dp-1, -0x1.de8b90b8228dep-57}},
  {{0x1.571a6966d59b3p-1, 0x1.c843b4d0fb197p-58}, {0x1.7c0827f09e54fp-1, -0x1.c73d6d72aee68p-57}},
  {{0x1.5cffc16bf8f0dp-1, 0x1.96cb370eb578ap-55}, {0x1.769fec655211fp-1, -0x1.827d5cf8c68c5p-57}},
  {{0x1.62cf49921ac79p-1, -0x1.edd9855b6241ap-55}, {0x1.712046fa77678p-1, 0x1.425b0a5029c81p-55}},
  {{0x1.6888a4e134b2fp-1, -0x1.6b7d37644d5e6p-55}, {0x1.6b898fa9efb5dp-1, 0x1.15ac786ccf4b2p-56}},
  {{0x1.6e2b77c40bde1p-1, -0x1.0e729857fad53p-56}, {0x1.65dc1fdeb8cbap-1, -0x1.97c1b47337c77p-58}},
};
// Entries k = 0 to 51, one for each multiple of 1/64 up to the first one past pi/4.
static_assert(std::size(kSinCos) == 52);

// atan(j / 16), j = 0..16.
inline constexpr DD kAtan[] = {
  {0x0.0p+0, 0x0.0p+0},
  {0x1.ff55bb72cfdeap-5, -0x1.c934d86d23f1dp-60},
  {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
  {0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58},
  {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
  {0x1.362773707ebccp-2, -0x1.963a544b672d8p-57},
  {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
  {0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56},
  {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
  {0x1.0657e94db30d0p-1, -0x1.d5b495f6349e6p-56},
  {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
  {0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55},
  {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
  {0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57},
  {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
  {0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56},
  {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};
// The last entry, atan(16/16) = pi/4, has kQuarterPi as its head and half of kHalfPi.lo as its
// tail: it is the kHalfPi pair halved exactly. Entry 0 is exactly zero. Seventeen entries cover j
// = 0 to 16 in steps of 1/16.
static_assert(std::size(kAtan) == 17);

// 2^(j / 64), j = 0..63.
inline constexpr DD kExp2[] = {
  {0x1.0000000000000p+0, 0x0.0p+0},
  {0x1.02c9a3e778061p+0, -0x1.19083535b085dp-56},
  {0x1.059b0d3158574p+0, 0x1.d73e2a475b465p-55},
  {0x1.0874518759bc8p+0, 0x1.186be4bb284ffp-57},
  {0x1.0b5586cf9890fp+0, 0x1.8a62e4adc610bp-54},
  {0x1.0e3ec32d3d1a2p+0, 0x1.03a1727c57b53p-59},
  {0x1.11301d0125b51p+0, -0x1.6c51039449b3ap-54},
  {0x1.1429aaea92de0p+0, -0x1.32fbf9af1369ep-54},
  {0x1.172b83c7d517bp+0, -0x1.19041b9d78a76p-55},
  {0x1.1a35beb6fcb75p+0, 0x1.e5b4c7b4968e4p-55},
  {0x1.1d4873168b9aap+0, 0x1.e016e00a2643cp-54},
  {0x1.2063b88628cd6p+0, 0x1.dc775814a8495p-55},
  {0x1.2387a6e756238p+0, 0x1.9b07eb6c70573p-54},
  {0x1.26b4565e27cddp+0, 0x1.2bd339940e9d9p-55},
  {0x1.29e9df51fdee1p+0, 0x1.612e8afad1255p-55},
  {0x1.2d285a6e4030bp+0, 0x1.0024754db41d5p-54},
  {0x1.306fe0a31b715p+0, 0x1.6f46ad23182e4p-55},
  {0x1.33c08b26416ffp+0, 0x1.32721843659a6p-54},
  {0x1.371a7373aa9cbp+0, -0x1.63aeabf42eae2p-54},
  {0x1.3a7db34e59ff7p+0, -0x1.5e436d661f5e3p-56},
  {0x1.3dea64c123422p+0, 0x1.ada0911f09ebcp-55},
  {0x1.4160a21f72e2ap+0, -0x1.ef3691c309278p-58},
  {0x1.44e086061892dp+0, 0x1.89b7a04ef80d0p-59},
  {0x1.486a2b5c13cd0p+0, 0x1.3c1a3b69062f0p-56},
  {0x1.4bfdad5362a27p+0, 0x1.d4397afec42e2p-56},
  {0x1.4f9b2769d2ca7p+0, -0x1.4b309d25957e3p-54},
  {0x1.5342b569d4f82p+0, -0x1.07abe1db13cadp-55},
  {0x1.56f4736b527dap+0, 0x1.9bb2c011d93adp-54},
  {0x1.5ab07dd485429p+0, 0x1.6324c054647adp-54},
  {0x1.5e76f15ad2148p+0, 0x1.ba6f93080e65ep-54},
  {0x1.6247eb03a5585p+0, -0x1.383c17e40b497p-54},
  {0x1.6623882552225p+0, -0x1.bb60987591c34p-54},
  {0x1.6a09e667f3bcdp+0, -0x1.bdd3413b26456p-54},
  {0x1.6dfb23c651a2fp+0, -0x1.bbe3a683c88abp-57},
  {0x1.71f75e8ec5f74p+0, -0x1.16e4786887a99p-55},
  {0x1.75feb564267c9p+0, -0x1.0245957316dd3p-54},
  {0x1.7a11473eb0187p+0, -0x1.41577ee04992fp-55},
  {0x1.7e2f336cf4e62p+0, 0x1.05d02ba15797ep-56},
  {0x1.82589994cce13p+0, -0x1.d4c1dd41532d8p-54},
  {0x1.868d99b4492edp+0, -0x1.fc6f89bd4f6bap-54},
  {0x1.8ace5422aa0dbp+0, 0x1.6e9f156864b27p-54},
  {0x1.8f1ae99157736p+0, 0x1.5cc13a2e3976cp-55},
  {0x1.93737b0cdc5e5p+0, -0x1.75fc781b57ebcp-57},
  {0x1.97d829fde4e50p+0, -0x1.d185b7c1b85d1p-54},
  {0x1.9c49182a3f090p+0, 0x1.c7c46b071f2bep-56},
  {0x1.a0c667b5de565p+0, -0x1.359495d1cd533p-54},
  {0x1.a5503b23e255dp+0, -0x1.d2f6edb8d41e1p-54},
  {0x1.a9e6b5579fdbfp+0, 0x1.0fac90ef7fd31p-54},
  {0x1.ae89f995ad3adp+0, 0x1.7a1cd345dcc81p-54},
  {0x1.b33a2b84f15fbp+0, -0x1.2805e3084d708p-57},
  {0x1.b7f76f2fb5e47p+0, -0x1.5584f7e54ac3bp-56},
  {0x1.bcc1e904bc1d2p+0, 0x1.23dd07a2d9e84p-55},
  {0x1.c199bdd85529cp+0, 0x1.11065895048ddp-55},
  {0x1.c67f12e57d14bp+0, 0x1.2884dff483cadp-54},
  {0x1.cb720dcef9069p+0, 0x1.503cbd1e949dbp-56},
  {0x1.d072d4a07897cp+0, -0x1.cbc3743797a9cp-54},
  {0x1.d5818dcfba487p+0, 0x1.2ed02d75b3707p-55},
  {0x1.da9e603db3285p+0, 0x1.c2300696db532p-54},
  {0x1.dfc97337b9b5fp+0, -0x1.1a5cd4f184b5cp-54},
  {0x1.e502ee78b3ff6p+0, 0x1.39e8980a9cc8fp-55},
  {0x1.ea4afa2a490dap+0, -0x1.e9c23179c2893p-54},
  {0x1.efa1bee615a27p+0, 0x1.dc7f486a4b6b0p-54},
  {0x1.f50765b6e4540p+0, 0x1.9d3e12dd8a18bp-54},
  {0x1.fa7c1819e90d8p+0, 0x1.74853f3a5931ep-55},
};
// expParts indexes this table with ki & 63 and gets q from ki >> 6, so negative ki still gives j
// in 0 to 63 with 64 q + j = ki. Example: ki = -92 gives j = 36 and q = -2, since -128 + 36 = -92.
// Every head lies in [1, 2), and entry 0 is exactly 1 with a zero tail.
static_assert(std::size(kExp2) == 64);

// For the logarithm of m in [0.75, 1.5): around g = 0.75 + j / 128, c the double nearest 1 / g
// and -ln c exactly as two doubles (c = 1 at j = 32, so that m near 1 loses nothing).
struct LogPoint { double c; DD minusLogC; };
// logParts picks index j = int((m - 0.75) * 128 + 0.5), which puts m within 1/256 of g. That
// bounds |t| near (1/256) / 0.75, about 2^-7.58. Example: m = 1.2 gives 57.6 + 0.5 = 58.1, so j =
// 58, g = 1.203125 and c is about 0.8312, which leaves t = 1.2 c - 1, about -0.0026. For m within
// 1/256 of 1, j = 32.
inline constexpr LogPoint kLog[] = {
  {0x1.5555555555555p+0, {-0x1.269621134db91p-2, -0x1.e0efadd9db02ap-56}},
  {0x1.51d07eae2f815p+0, {-0x1.1bf99635a6b95p-2, 0x1.e9575c2124912p-56}},
  {0x1.4e5e0a72f0539p+0, {-0x1.1178e8227e47ap-2, -0x1.b8ce2d07f1cb7p-56}},
  {0x1.4afd6a052bf5bp+0, {-0x1.07138604d5864p-2, 0x1.24e912b16ec8bp-60}},
  {0x1.47ae147ae147bp+0, {-0x1.f991c6cb3b37ap-3, -0x1.ecca0cdf30143p-58}},
  {0x1.446f86562d9fbp+0, {-0x1.e530effe71013p-3, 0x1.f7627ef82f3f0p-57}},
  {0x1.4141414141414p+0, {-0x1.d1037f2655e7bp-3, 0x1.3f3adb7b71cbcp-58}},
  {0x1.3e22cbce4a902p+0, {-0x1.bd087383bd8aap-3, 0x1.1165504ad749ep-59}},
  {0x1.3b13b13b13b14p+0, {-0x1.a93ed3c8ad9e5p-3, -0x1.bcafa9de97202p-57}},
  {0x1.3813813813814p+0, {-0x1.95a5adcf70182p-3, -0x1.8a16283fdbd1cp-57}},
  {0x1.3521cfb2b78c1p+0, {-0x1.823c16551a3c0p-3, -0x1.6dcd318f4187ep-57}},
  {0x1.323e34a2b10bfp+0, {-0x1.6f0128b756ab9p-3, 0x1.37967087859b9p-59}},
  {0x1.2f684bda12f68p+0, {-0x1.5bf406b543db0p-3, 0x1.1f5b44c0df7f7p-61}},
  {0x1.2c9fb4d812ca0p+0, {-0x1.4913d8333b563p-3, 0x1.0d5604930f137p-58}},
  {0x1.29e4129e4129ep+0, {-0x1.365fcb0159014p-3, -0x1.bea08d2dca256p-57}},
  {0x1.27350b8812735p+0, {-0x1.23d712a49c201p-3, -0x1.51c7e9efae297p-57}},
  {0x1.2492492492492p+0, {-0x1.1178e8227e47ap-3, 0x1.0e63a5f01c693p-58}},
  {0x1.21fb78121fb78p+0, {-0x1.fe89139dbd565p-4, 0x1.ac9f4215f9394p-58}},
  {0x1.1f7047dc11f70p+0, {-0x1.da7276384469ep-4, -0x1.401fa71733017p-58}},
  {0x1.1cf06ada2811dp+0, {-0x1.b6ac88dad5b1dp-4, 0x1.002bf768e52d0p-58}},
  {0x1.1a7b9611a7b96p+0, {-0x1.9335e5d594988p-4, 0x1.478a85704ccb7p-58}},
  {0x1.1811811811812p+0, {-0x1.700d30aeac0e8p-4, -0x1.a36a677b4c8b2p-59}},
  {0x1.15b1e5f75270dp+0, {-0x1.4d3115d207eacp-4, -0x1.da7d0b1e10b2fp-60}},
  {0x1.135c81135c811p+0, {-0x1.2aa04a44717a1p-4, -0x1.aea2c72d05c08p-58}},
  {0x1.1111111111111p+0, {-0x1.08598b59e3a06p-4, 0x1.dd7009902bf32p-58}},
  {0x1.0ecf56be69c90p+0, {-0x1.ccb73cdddb2d0p-5, 0x1.e48fb0500efd5p-59}},
  {0x1.0c9714fbcda3bp+0, {-0x1.894aa149fb34bp-5, 0x1.2ba0b44cfaee5p-59}},
  {0x1.0a6810a6810a7p+0, {-0x1.466aed42de3f9p-5, 0x1.9badefe942718p-60}},
  {0x1.0842108421084p+0, {-0x1.0415d89e74440p-5, -0x1.c05cf1d753621p-59}},
  {0x1.0624dd2f1a9fcp+0, {-0x1.8492528c8cac5p-6, 0x1.d192d0619fa68p-60}},
  {0x1.0410410410410p+0, {-0x1.0205658935837p-6, -0x1.27c8e8416e717p-60}},
  {0x1.0204081020408p+0, {-0x1.010157588de69p-7, -0x1.46662d417cecep-62}},
  {0x1.0000000000000p+0, {0x0.0p+0, 0x0.0p+0}},
  {0x1.fc07f01fc07f0p-1, {0x1.fe02a6b106799p-8, -0x1.e44b7e3711e7fp-67}},
  {0x1.f81f81f81f820p-1, {0x1.fc0a8b0fc03c4p-7, -0x1.83092c5964281p-62}},
  {0x1.f44659e4a4271p-1, {0x1.7b91b07d5b126p-6, -0x1.6d80ab38e9430p-62}},
  {0x1.f07c1f07c1f08p-1, {0x1.f829b0e7832f8p-6, 0x1.33e3f04f1ef25p-60}},
  {0x1.ecc07b301ecc0p-1, {0x1.39e87b9febd68p-5, -0x1.5bfa937f551b7p-59}},
  {0x1.e9131abf0b767p-1, {0x1.77458f632dcffp-5, 0x1.8d3ca87b92968p-63}},
  {0x1.e573ac901e574p-1, {0x1.b42dd711971b9p-5, 0x1.0a34531f67db5p-59}},
  {0x1.e1e1e1e1e1e1ep-1, {0x1.f0a30c01162a8p-5, 0x1.85f325c5bbacdp-59}},
  {0x1.de5d6e3f8868ap-1, {0x1.16536eea37ae3p-4, 0x1.2189705cf74cap-58}},
  {0x1.dae6076b981dbp-1, {0x1.341d7961bd1d0p-4, -0x1.3599f227becbbp-58}},
  {0x1.d77b654b82c34p-1, {0x1.51b073f06183cp-4, -0x1.5b61c65e5741ap-58}},
  {0x1.d41d41d41d41dp-1, {0x1.6f0d28ae56b4ep-4, -0x1.20db323097324p-59}},
  {0x1.d0cb58f6ec074p-1, {0x1.8c345d6319b23p-4, -0x1.294d2f5668495p-58}},
  {0x1.cd85689039b0bp-1, {0x1.a926d3a4ad562p-4, -0x1.d7a16eab1e2adp-59}},
  {0x1.ca4b3055ee191p-1, {0x1.c5e548f5bc743p-4, 0x1.2eb0bf7c0b0d9p-59}},
  {0x1.c71c71c71c71cp-1, {0x1.e27076e2af2eap-4, -0x1.61578001e015ap-60}},
  {0x1.c3f8f01c3f8f0p-1, {0x1.fec9131dbeabcp-4, -0x1.5746b9981b36cp-58}},
  {0x1.c0e070381c0e0p-1, {0x1.0d77e7cd08e5bp-3, 0x1.9a5dc5e9030adp-57}},
  {0x1.bdd2b899406f7p-1, {0x1.1b72ad52f67a2p-3, -0x1.fbe7ee5c69946p-57}},
  {0x1.bacf914c1bad0p-1, {0x1.29552f81ff521p-3, 0x1.301771c407dc0p-57}},
  {0x1.b7d6c3dda338bp-1, {0x1.371fc201e8f75p-3, 0x1.e6cb62af18a02p-62}},
  {0x1.b4e81b4e81b4fp-1, {0x1.44d2b6ccb7d1cp-3, 0x1.7d3d950f87e23p-59}},
  {0x1.b2036406c80d9p-1, {0x1.526e5e3a1b438p-3, -0x1.546ff8a470d3ap-57}},
  {0x1.af286bca1af28p-1, {0x1.5ff3070a793d6p-3, -0x1.bc60efafc6f6cp-58}},
  {0x1.ac5701ac5701bp-1, {0x1.6d60fe719d21bp-3, 0x1.d551d97132e87p-57}},
  {0x1.a98ef606a63bep-1, {0x1.7ab890210d907p-3, -0x1.1072534a57e7dp-57}},
  {0x1.a6d01a6d01a6dp-1, {0x1.87fa06520c911p-3, -0x1.9f7fdbfa08d9ap-57}},
  {0x1.a41a41a41a41ap-1, {0x1.9525a9cf456b6p-3, -0x1.26fb3e2b1d1dap-57}},
  {0x1.a16d3f97a4b02p-1, {0x1.a23bc1fe2b561p-3, 0x1.24dc46c1ea664p-57}},
  {0x1.9ec8e951033d9p-1, {0x1.af3c94e80bff3p-3, 0x1.a3398064df33ep-57}},
  {0x1.9c2d14ee4a102p-1, {0x1.bc286742d8cd4p-3, 0x1.cfce744870f57p-58}},
  {0x1.999999999999ap-1, {0x1.c8ff7c79a9a20p-3, -0x1.4f689f8434011p-57}},
  {0x1.970e4f80cb872p-1, {0x1.d5c216b4fbb94p-3, -0x1.a37794d03657dp-58}},
  {0x1.948b0fcd6e9e0p-1, {0x1.e27076e2af2e8p-3, -0x1.61578001e015ep-59}},
  {0x1.920fb49d0e229p-1, {0x1.ef0adcbdc5935p-3, 0x1.e8637950dc20dp-57}},
  {0x1.8f9c18f9c18fap-1, {0x1.fb9186d5e3e29p-3, 0x1.355519b0de535p-57}},
  {0x1.8d3018d3018d3p-1, {0x1.0402594b4d041p-2, -0x1.08ec217a5022dp-57}},
  {0x1.8acb90f6bf3aap-1, {0x1.0a324e27390e2p-2, 0x1.bdcfde8061c03p-56}},
  {0x1.886e5f0abb04ap-1, {0x1.1058bf9ae4ad4p-2, 0x1.3f415699663ecp-63}},
  {0x1.8618618618618p-1, {0x1.1675cababa60fp-2, 0x1.ce63eab883727p-61}},
  {0x1.83c977ab2beddp-1, {0x1.1c898c16999fbp-2, 0x1.9f1a39d500e3cp-56}},
  {0x1.8181818181818p-1, {0x1.22941fbcf7966p-2, -0x1.dbd7ac258a2bdp-58}},
  {0x1.7f405fd017f40p-1, {0x1.2895a13de86a4p-2, 0x1.7ad24c13f040fp-56}},
  {0x1.7d05f417d05f4p-1, {0x1.2e8e2bae11d31p-2, -0x1.1e99b72bd7bf2p-57}},
  {0x1.7ad2208e0ecc3p-1, {0x1.347dd9a987d56p-2, -0x1.16ea62c048cfbp-56}},
  {0x1.78a4c8178a4c8p-1, {0x1.3a64c556945eap-2, 0x1.cbcd735d03424p-60}},
  {0x1.767dce434a9b1p-1, {0x1.404308686a7e4p-2, -0x1.f79f6c1059cdbp-57}},
  {0x1.745d1745d1746p-1, {0x1.4618bc21c5ec2p-2, -0x1.7a42642661c62p-61}},
  {0x1.724287f46debcp-1, {0x1.4be5f957778a1p-2, -0x1.4b366b609027ap-58}},
  {0x1.702e05c0b8170p-1, {0x1.51aad872df82ep-2, -0x1.d8db0a7cc1543p-56}},
  {0x1.6e1f76b4337c7p-1, {0x1.5767717455a6cp-2, -0x1.fb2a49af933e8p-57}},
  {0x1.6c16c16c16c17p-1, {0x1.5d1bdbf5809cap-2, -0x1.7dc9c7c23801fp-56}},
  {0x1.6a13cd1537290p-1, {0x1.62c82f2b9c796p-2, -0x1.090a0dd59fe35p-58}},
  {0x1.6816816816817p-1, {0x1.686c81e9b14adp-2, 0x1.710af840538e3p-56}},
  {0x1.661ec6a5122f9p-1, {0x1.6e08eaa2ba1e4p-2, -0x1.bfb1b39ca3a0fp-56}},
  {0x1.642c8590b2164p-1, {0x1.739d7f6bbd007p-2, 0x1.ce24c53fad3f0p-58}},
  {0x1.623fa77016240p-1, {0x1.792a55fdd47a1p-2, 0x1.f057691fe9ed7p-56}},
  {0x1.6058160581606p-1, {0x1.7eaf83b82afc2p-2, -0x1.698b43096b576p-59}},
  {0x1.5e75bb8d015e7p-1, {0x1.842d1da1e8b18p-2, 0x1.54ec519784677p-56}},
  {0x1.5c9882b931057p-1, {0x1.89a3386c1425bp-2, 0x1.2d38c40881e0bp-57}},
  {0x1.5ac056b015ac0p-1, {0x1.8f11e873662c8p-2, 0x1.f85da755a61a3p-56}},
  {0x1.58ed2308158edp-1, {0x1.947941c2116fbp-2, 0x1.1266e8a3e8838p-57}},
  {0x1.571ed3c506b3ap-1, {0x1.99d958117e08ap-2, -0x1.315b444ee1f38p-56}},
  {0x1.5555555555555p-1, {0x1.9f323ecbf984dp-2, -0x1.a92e513217f58p-59}},
};
// Index j covers 0 to 96: m in [0.75, 1.5) makes (m - 0.75) * 128 + 0.5 fall in [0.5, 96.5), and
// truncation gives 0 to 96. The top index is reached for m just under 1.5, so 97 entries are
// needed and none are read past the end.
static_assert(std::size(kLog) == 97);
// clang-format on

} // namespace maths
