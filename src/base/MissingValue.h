#pragma once
// The missing-value marker shared by the whole program, the engine and the plug-ins.

#include <bit>
#include <cmath>
#include <cstdint>

/// The single-precision float nearest to -9.973e23 (bit pattern 0xE7532FBE).
inline constexpr float fMissing = static_cast<float>(-9.973e23);
static_assert(std::bit_cast<uint32_t>(fMissing) == 0xE7532FBEu);

/// Tolerance of the missing test.
inline constexpr float fMissingTolerance = 5e19f;

/// True when x lies within 5e19 of the marker (difference formed in double). NaN is not missing.
inline bool IsMiss(double x)
{
    return std::fabs(x - static_cast<double>(fMissing)) < fMissingTolerance;
}

/// True when either value is missing.
inline bool IsMiss(double x, double y)
{
    return IsMiss(x) || IsMiss(y);
}

/// The engine's own window test: -9.9735e23 < x < -9.9725e23.
inline bool IsMissEngine(double x)
{
    return x > -9.9735e23 && x < -9.9725e23;
}
