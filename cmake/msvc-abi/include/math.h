// Test-only: wine's math.h as the UCRT's is in C++: the classification functions as overloads
// instead of macros, and the long double (the same as double here) and missing float forms.
#pragma once
#include_next <math.h>

#ifdef __cplusplus
#undef fpclassify
#undef signbit
#undef isinf
#undef isnan
#undef isnormal
#undef isfinite

// Float and double expressions are evaluated in their own width here, so neither type is widened.
typedef float float_t;
typedef double double_t;

extern "C" {
_ACRTIMP double __cdecl nan(const char*);
_ACRTIMP float __cdecl nanf(const char*);
// The macro list below builds erfl and erfc's long double form on these two double functions, so
// both must be declared before it; fma and nan serve fmal and nanl in the same way.
_ACRTIMP double __cdecl erf(double);
_ACRTIMP double __cdecl erfc(double);
_ACRTIMP double __cdecl fma(double, double, double);
_ACRTIMP float __cdecl erff(float);
_ACRTIMP float __cdecl erfcf(float);
_ACRTIMP float __cdecl fmaf(float, float, float);
_ACRTIMP double __cdecl nexttoward(double, long double);
_ACRTIMP float __cdecl nexttowardf(float, long double);
}

extern "C++" {
// The float overload must not widen first: a subnormal float such as 1e-40F becomes a normal
// double, and _dclass would report FP_NORMAL instead of FP_SUBNORMAL.
inline int fpclassify(float _X) noexcept { return _fdclass(_X); }
inline int fpclassify(double _X) noexcept { return _dclass(_X); }
inline int fpclassify(long double _X) noexcept { return _dclass(static_cast<double>(_X)); }
// Takes the integer types. For an int this template is an exact match, where the three overloads
// above alone would be ambiguous; for float, double and long double the plain overloads win.
template <class _Ty>
inline int fpclassify(_Ty _X) noexcept {
  return _dclass(static_cast<double>(_X));
}
// Reads the sign itself instead of comparing with zero, so -0.0 gives true, as does a NaN whose
// sign bit is set.
template <class _Ty>
inline bool signbit(_Ty _X) noexcept {
  return __builtin_signbit(_X);
}
// This and the next three tests pass the argument on in its own type, so a float is still
// classified as a float.
template <class _Ty>
inline bool isinf(_Ty _X) noexcept {
  return fpclassify(_X) == FP_INFINITE;
}
template <class _Ty>
inline bool isnan(_Ty _X) noexcept {
  return fpclassify(_X) == FP_NAN;
}
template <class _Ty>
inline bool isnormal(_Ty _X) noexcept {
  return fpclassify(_X) == FP_NORMAL;
}
// Relies on the numbering of the UCRT's classes: FP_NORMAL (-1), FP_SUBNORMAL (-2) and FP_ZERO (0)
// are finite, FP_INFINITE (1) and FP_NAN (2) are not.
template <class _Ty>
inline bool isfinite(_Ty _X) noexcept {
  return fpclassify(_X) <= 0;
}
// The comparison builtins return false for a quiet NaN without raising the invalid flag, which the
// plain operators would raise. Two type parameters let the operands differ, as in a float against
// a double.
template <class _Ty1, class _Ty2>
inline bool isgreater(_Ty1 _X, _Ty2 _Y) noexcept {
  return __builtin_isgreater(_X, _Y);
}
template <class _Ty1, class _Ty2>
inline bool isgreaterequal(_Ty1 _X, _Ty2 _Y) noexcept {
  return __builtin_isgreaterequal(_X, _Y);
}
template <class _Ty1, class _Ty2>
inline bool isless(_Ty1 _X, _Ty2 _Y) noexcept {
  return __builtin_isless(_X, _Y);
}
template <class _Ty1, class _Ty2>
inline bool islessequal(_Ty1 _X, _Ty2 _Y) noexcept {
  return __builtin_islessequal(_X, _Y);
}
// Differs from != on NaN: islessgreater(NAN, 1.0) is false, while NAN != 1.0 is true.
template <class _Ty1, class _Ty2>
inline bool islessgreater(_Ty1 _X, _Ty2 _Y) noexcept {
  return __builtin_islessgreater(_X, _Y);
}
// True when at least one operand is a NaN, the case in which the five comparisons above all give
// false.
template <class _Ty1, class _Ty2>
inline bool isunordered(_Ty1 _X, _Ty2 _Y) noexcept {
  return __builtin_isunordered(_X, _Y);
}

// Pastes an l onto the name, so acos yields acosl(long double) calling acos. The cast selects the
// double function and loses nothing, as both types have the same format.
#define CRADLEBOND_UCRT_LONG_DOUBLE_1(name) \
  inline long double name##l(long double _X) noexcept { return name(static_cast<double>(_X)); }
#define CRADLEBOND_UCRT_LONG_DOUBLE_2(name)                          \
  inline long double name##l(long double _X, long double _Y) noexcept { \
    return name(static_cast<double>(_X), static_cast<double>(_Y));      \
  }
// Each name needs its double function declared by this point, since the generated body calls it at
// once.
CRADLEBOND_UCRT_LONG_DOUBLE_1(acos)
CRADLEBOND_UCRT_LONG_DOUBLE_1(acosh)
CRADLEBOND_UCRT_LONG_DOUBLE_1(asin)
CRADLEBOND_UCRT_LONG_DOUBLE_1(asinh)
CRADLEBOND_UCRT_LONG_DOUBLE_1(atan)
CRADLEBOND_UCRT_LONG_DOUBLE_1(atanh)
CRADLEBOND_UCRT_LONG_DOUBLE_1(cbrt)
CRADLEBOND_UCRT_LONG_DOUBLE_1(ceil)
CRADLEBOND_UCRT_LONG_DOUBLE_1(cos)
CRADLEBOND_UCRT_LONG_DOUBLE_1(cosh)
CRADLEBOND_UCRT_LONG_DOUBLE_1(erf)
CRADLEBOND_UCRT_LONG_DOUBLE_1(erfc)
CRADLEBOND_UCRT_LONG_DOUBLE_1(exp)
CRADLEBOND_UCRT_LONG_DOUBLE_1(exp2)
CRADLEBOND_UCRT_LONG_DOUBLE_1(expm1)
CRADLEBOND_UCRT_LONG_DOUBLE_1(fabs)
CRADLEBOND_UCRT_LONG_DOUBLE_1(floor)
CRADLEBOND_UCRT_LONG_DOUBLE_1(lgamma)
CRADLEBOND_UCRT_LONG_DOUBLE_1(log)
CRADLEBOND_UCRT_LONG_DOUBLE_1(log10)
CRADLEBOND_UCRT_LONG_DOUBLE_1(log1p)
CRADLEBOND_UCRT_LONG_DOUBLE_1(log2)
CRADLEBOND_UCRT_LONG_DOUBLE_1(logb)
CRADLEBOND_UCRT_LONG_DOUBLE_1(nearbyint)
CRADLEBOND_UCRT_LONG_DOUBLE_1(rint)
CRADLEBOND_UCRT_LONG_DOUBLE_1(round)
CRADLEBOND_UCRT_LONG_DOUBLE_1(sin)
CRADLEBOND_UCRT_LONG_DOUBLE_1(sinh)
CRADLEBOND_UCRT_LONG_DOUBLE_1(sqrt)
CRADLEBOND_UCRT_LONG_DOUBLE_1(tan)
CRADLEBOND_UCRT_LONG_DOUBLE_1(tanh)
CRADLEBOND_UCRT_LONG_DOUBLE_1(tgamma)
CRADLEBOND_UCRT_LONG_DOUBLE_1(trunc)
CRADLEBOND_UCRT_LONG_DOUBLE_2(atan2)
CRADLEBOND_UCRT_LONG_DOUBLE_2(copysign)
CRADLEBOND_UCRT_LONG_DOUBLE_2(fdim)
CRADLEBOND_UCRT_LONG_DOUBLE_2(fmax)
CRADLEBOND_UCRT_LONG_DOUBLE_2(fmin)
CRADLEBOND_UCRT_LONG_DOUBLE_2(fmod)
CRADLEBOND_UCRT_LONG_DOUBLE_2(hypot)
CRADLEBOND_UCRT_LONG_DOUBLE_2(nextafter)
CRADLEBOND_UCRT_LONG_DOUBLE_2(pow)
CRADLEBOND_UCRT_LONG_DOUBLE_2(remainder)
#undef CRADLEBOND_UCRT_LONG_DOUBLE_1
#undef CRADLEBOND_UCRT_LONG_DOUBLE_2
inline long double fmal(long double _X, long double _Y, long double _Z) noexcept {
  return fma(static_cast<double>(_X), static_cast<double>(_Y), static_cast<double>(_Z));
}
inline long double frexpl(long double _X, int* _Y) noexcept {
  return frexp(static_cast<double>(_X), _Y);
}
inline long double ldexpl(long double _X, int _Y) noexcept {
  return ldexp(static_cast<double>(_X), _Y);
}
// double* and long double* are distinct types even at equal size, so the whole part goes through a
// local double. For -3.75 it stores -3.0 and returns -0.75.
inline long double modfl(long double _X, long double* _Y) noexcept {
  double _Int;
  const double _Frac = modf(static_cast<double>(_X), &_Int);
  *_Y = _Int;
  return _Frac;
}
// The quotient is rounded to nearest, ties to even: 7 and 2 give 3.5, hence 4, and a remainder of
// -1.
inline long double remquol(long double _X, long double _Y, int* _Z) noexcept {
  return remquo(static_cast<double>(_X), static_cast<double>(_Y), _Z);
}
inline long double scalbnl(long double _X, int _Y) noexcept {
  return scalbn(static_cast<double>(_X), _Y);
}
inline long double scalblnl(long double _X, long _Y) noexcept {
  return scalbln(static_cast<double>(_X), _Y);
}
// With both arguments the same width, nextafter takes exactly the same step.
inline long double nexttowardl(long double _X, long double _Y) noexcept {
  return nextafter(static_cast<double>(_X), static_cast<double>(_Y));
}
inline long double nanl(const char* _X) noexcept { return nan(_X); }
inline int ilogbl(long double _X) noexcept { return ilogb(static_cast<double>(_X)); }
// lrint follows the current rounding mode, so 2.5 gives 2 by default; lroundl below rounds halves
// away from zero and gives 3.
inline long lrintl(long double _X) noexcept { return lrint(static_cast<double>(_X)); }
inline long long llrintl(long double _X) noexcept { return llrint(static_cast<double>(_X)); }
inline long lroundl(long double _X) noexcept { return lround(static_cast<double>(_X)); }
inline long long llroundl(long double _X) noexcept { return llround(static_cast<double>(_X)); }
}
#endif
