#!/usr/bin/env python3
"""Prints maths/tables.h, the constants and tables of the game's own maths functions, computed
with mpmath far beyond double precision. Run from the source folder when a table changes:
    tools/maths/make_tables.py > maths/tables.h && clang-format -i maths/tables.h
"""
from mpmath import mp, mpf, pi, log, sin, cos, atan, floor, ldexp

mp.prec = 1600


def hexf(v):
    return float(v).hex()


def split(v):
    """v as hi + lo: hi the nearest double, lo the nearest double to the rest."""
    hi = float(v)
    lo = float(v - mpf(hi))
    return hi, lo


def dd(v):
    hi, lo = split(v)
    return "{%s, %s}" % (hi.hex(), lo.hex())


def truncated(v, bits):
    """v cut to its first `bits` significant bits (v > 0)."""
    e = int(floor(log(v, 2)))
    scale = mpf(2) ** (bits - 1 - e)
    return floor(v * scale) / scale


out = []
w = out.append
w("// The constants and tables of the game's own maths functions (tools/maths/make_tables.py prints")
w("// this file). Plain numbers: depends on nothing.")
w("#pragma once")
w("")
w("#include \"maths/double_double.h\"")
w("")
w("#include <cstdint>")
w("#include <iterator>")
w("")
w("namespace maths {")
w("")
w("// clang-format off")

half_pi = pi / 2
w("inline constexpr DD kHalfPi = %s;" % dd(half_pi))
w("inline constexpr DD kPi = %s;" % dd(pi))
w("inline constexpr double kThreeQuarterPi = %s; // 3 pi / 4, rounded" % hexf(3 * pi / 4))
w("inline constexpr double kQuarterPi = %s;      // pi / 4, rounded" % hexf(pi / 4))
w("inline constexpr double kTwoOverPi = %s;" % hexf(2 / pi))
w("")
w("// pi / 2 in three parts of 33 bits, each with the rounded rest after it: n times a part is")
w("// exact for n < 2^20.")
rest = half_pi
for i in (1, 2, 3):
    part = truncated(rest, 33)
    tail = rest - part
    w("inline constexpr double kHalfPi%d = %s, kHalfPi%dTail = %s;" % (i, hexf(part), i, hexf(tail)))
    rest = tail
w("")
ln2 = log(2)
ln2_hi = truncated(ln2, 32)
w("// ln 2 as a 32-bit head (k times it is exact for |k| < 2^21) and the rounded rest.")
w("inline constexpr double kLn2Head = %s, kLn2Tail = %s;" % (hexf(ln2_hi), hexf(ln2 - ln2_hi)))
w("inline constexpr DD kInvLn2 = %s; // 1 / ln 2" % dd(1 / ln2))
w("inline constexpr double kInvLn2Times64 = %s;" % hexf(64 / ln2))
w("")

words = 37
bits = int(floor(2 / pi * mpf(2) ** (32 * words)))
w("// The bits of 2 / pi after the point, 32 a word, the first word first.")
w("inline constexpr uint32_t kTwoOverPiBits[] = {")
row = []
for k in range(words):
    row.append("0x%08x" % ((bits >> (32 * (words - 1 - k))) & 0xFFFFFFFF))
for i in range(0, words, 8):
    w("  " + ", ".join(row[i:i + 8]) + ",")
w("};")
w("static_assert(std::size(kTwoOverPiBits) == %d);" % words)
w("")

w("// sin(k / 64) and cos(k / 64), k = 0..51 (past pi / 4).")
w("struct SinCos { DD sin, cos; };")
w("inline constexpr SinCos kSinCos[] = {")
for k in range(52):
    a = mpf(k) / 64
    w("  {%s, %s}," % (dd(sin(a)), dd(cos(a))))
w("};")
w("static_assert(std::size(kSinCos) == 52);")
w("")

w("// atan(j / 16), j = 0..16.")
w("inline constexpr DD kAtan[] = {")
for j in range(17):
    w("  %s," % dd(atan(mpf(j) / 16)))
w("};")
w("static_assert(std::size(kAtan) == 17);")
w("")

w("// 2^(j / 64), j = 0..63.")
w("inline constexpr DD kExp2[] = {")
for j in range(64):
    w("  %s," % dd(mpf(2) ** (mpf(j) / 64)))
w("};")
w("static_assert(std::size(kExp2) == 64);")
w("")

w("// For the logarithm of m in [0.75, 1.5): around g = 0.75 + j / 128, c the double nearest 1 / g")
w("// and -ln c exactly as two doubles (c = 1 at j = 32, so that m near 1 loses nothing).")
w("struct LogPoint { double c; DD minusLogC; };")
w("inline constexpr LogPoint kLog[] = {")
for j in range(97):
    g = mpf(3) / 4 + mpf(j) / 128
    c = float(1 / g)
    w("  {%s, %s}," % (c.hex(), dd(-log(mpf(c)))))
w("};")
w("static_assert(std::size(kLog) == 97);")
w("// clang-format on")
w("")
w("} // namespace maths")
print("\n".join(out))
