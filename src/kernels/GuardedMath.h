#pragma once
// Guarded arithmetic: division and real power that never raise a floating-point exception and
// never return an infinity or a NaN. An impossible operation gives the missing marker and a false
// flag. Also the operand tests, the exception-mask helpers and the single-precision epsilon.
//
// No floating-point trap is ever enabled in this program. The mask helpers read the masks and
// flags of the floating-point environment in the x87 bit layout (1 invalid, 2 denormal, 4 zero
// divide, 8 overflow, 16 underflow, 32 precision) and may mask exceptions, but never unmask one.

#include <cstdint>

/// The value is infinite or NaN (1), else 0.
int IsNotFinite(const float* p);
int IsNotFinite(const double* p);
/// The value is a (positive or negative) denormal of its own precision (1), else 0. The float
/// form classifies in single precision, so a denormal float result is reported.
int IsDenormal(const float* p);
int IsDenormal(const double* p);

/// Engine logical true (-1) when v is not finite or is missing (single band).
int32_t ISBADVAL(float v);
/// Engine logical true when v is not finite, a denormal double, or missing (double band).
int32_t ISBADVALDBL(double v);

/// x / y in single precision; the missing marker with ok = false (0) when an operand is bad, y is
/// zero or the quotient is not finite; ok = true (-1) otherwise.
float SAFEDIVIDE(float x, float y, int32_t& ok);
/// The double twin: also a denormal quotient fails. Failure returns the single marker widened.
double SAFEDIVIDEDBL(double x, double y, int32_t& ok);
/// base raised to expo in single precision. Fails for a bad operand, a negative base, zero to a
/// negative power, expo * ln(base) above 80.5904769897461 (results from about 1e35) and a
/// non-finite result. Zero to a non-negative power is 0.0 (also 0^0).
float SAFEPOWER(float base, float expo, int32_t& ok);

/// Saves the six exception-mask bits of the control word into `saved`; an unmasked exception that
/// is already pending is reported as "ExceptionDivideON" and then thrown as CStructuredException.
/// Masks overflow for the operation that follows.
void ExceptionDivideON(int32_t& saved);
/// The same with the report text "ExceptionPowerON".
void ExceptionPowerON(int32_t& saved);
/// Puts the saved mask bits back, except that an exception masked now is never unmasked.
void ExceptionRestore(int32_t saved);

/// The x87-layout exception masks of the current environment (a set bit masks).
int32_t FpuExceptionMasks();
/// The x87-layout exception flags currently raised.
int32_t FpuExceptionFlags();

/// Single-precision machine epsilon, 2^-23, recomputed at every call.
float MACHEPS();

/// Structured-exception code used when a pending unmasked floating-point exception is found.
inline constexpr uint32_t kFloatMultipleTrapsCode = 0xC00002B5u;
