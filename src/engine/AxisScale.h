#pragma once
// Axis scaling, tick labels and the normal-probability table of the plots.

#include <cstdint>

/// Decimal exponent e of x written as 0.dd x 10^e (mantissa rounded to two digits); 0 for 0.
int32_t EXP10(float x);
/// The two mantissa digits dd (10..99) of that form; 0 for 0.
int32_t MANT2(float x);
/// x rounded to w significant digits (w limited to 1..7), in single and in double precision.
void ROUNDSIG(float x, int32_t w, float& single, double& dbl);

/// Widens [low, high] to at least 0.000025 of its centre on either side (5e-5 around 0); a range
/// given with low > high is left alone.
void AXWIDEN(float& low, float& high);
/// Nearest integers of the range ends (halves away from zero, kept within +-2147483646, NaN as 0),
/// one apart at least.
void AXINTRANGE(float low, float high, int32_t& first, int32_t& last);
/// The first tick rounded to the precision of the step (0 when it is negligible against it).
void AXROUNDFIRST(float& firstSingle, double& firstDouble, float first, float step, int32_t digitFlag);
/// Chooses the first tick, the step, the number of intervals and the minor step for the range
/// min..max (downwards when min > max) with about `wanted` intervals; flags bit 0: integer axis
/// (a whole step above 0.5 stays, otherwise step 1 between the nearest integers of the ends while
/// they lie within +-2^30); `margin`: the fraction of the axis length added half at each end.
void AXSCALE(float min, float max, float& first, float& last, float& step, int32_t& nIntervals, float& minor,
             int32_t wanted, int32_t flags, int32_t& digitFlag, float margin);
/// The label of tick first + i step with as many significant digits as the step needs, fixed or
/// exponent form, into `label` (at least 16 characters; NUL-terminated when shorter than 16).
/// A label longer than 15 characters reports "AFORM" and is cut to the 16 characters of the buffer.
void AFORM(float step, float first, int32_t i, int32_t& len, int32_t digitFlag, char* label);
/// The non-negative standard normal quantile (0 to 3.59) for the upper-tail probability p.
void NORMPROBTAB(float p, float& quantile);
