#pragma once
// The engine's one random-number generator: a uniform generator seeded from the clock on first use,
// normal deviates from twelve uniforms, and Gaussian noise added to a block of a matrix. The state
// lives for the whole process and every user draws from the same sequence (not thread-safe; the
// engine runs on one thread).

#include <cstdint>

/// The next uniform number in [0, 1): state = frac(state * 9821 + 0.211327), returned in single
/// precision. A state of 0 is first seeded from the clock.
float UNIFRAND();
/// The sum of twelve UNIFRAND values minus 6, times sd, plus mean.
float GAUSSRAND(float mean, float sd);
/// Adds noise to columns j1..j2 of x (nr rows, column-major): every present element becomes
/// (g1 relpct / 100 + 1) x + g2 with g1 ~ GAUSSRAND(0, 1) and g2 ~ GAUSSRAND(0, abssd), both drawn
/// for every element (rows outer, columns inner), missing ones included. Returns 0.
int32_t RANDFILL(float* x, int32_t nr, int32_t j1, int32_t j2, float abssd, float relpct);

/// The generator's state (for tests and for reproducing a sequence).
double GetUniRandState();
/// Sets the generator's state; 0 makes the next call seed from the clock.
void SetUniRandState(double state);
