// The rules' transcendental functions, giving the same bits on every platform and compiler (a C
// library's own differ in their last bits). Built on + - * /, sqrt and integer operations on the
// bits alone; depends on nothing, never on the C library's maths.
#pragma once

namespace maths {

// Each is within 1 ulp of the true value for every double (in fact within half an ulp and a
// hundredth: nearly correctly rounded), with the special values of C99's Annex F. Trigonometric
// arguments of any size are reduced exactly.
double sin(double x);
double cos(double x);
double tan(double x);
double atan(double x);
double atan2(double y, double x);
double exp(double x);
double log(double x);
double log2(double x);
double pow(double x, double y);
// sqrt(x^2 + y^2) without overflow or underflow on the way.
double hypot(double x, double y);

} // namespace maths
