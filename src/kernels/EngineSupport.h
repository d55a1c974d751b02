#pragma once
// The engine's support routines: the missing test and marker, smaller/larger, vector copies and
// fills, integer look-ups, characters and texts, text <-> number conversions with status codes,
// and date/time stamps. They hold no state.
//
// Conventions shared by every engine routine:
// - arrays are column-major, single precision unless named DBL; positions across an interface count
//   from 1 and 0 means "not found";
// - logicals are int32_t, true -1 and false 0 (test bit 0);
// - texts are fixed-length, blank-padded, with their length in characters; character codes are
//   unsigned 8-bit values.

#include "base/MissingValue.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

/// Engine logical values.
inline constexpr int32_t kEngineTrue = -1;
inline constexpr int32_t kEngineFalse = 0;

/// Converts a C++ bool into an engine logical.
constexpr int32_t EngineLogical(bool b)
{
    return b ? kEngineTrue : kEngineFalse;
}

// ---- missing values --------------------------------------------------------------------------

/// Bounds of the engine's missing band, as single-precision numbers.
inline constexpr float kMissBandLowF = -9.9735e23f;
inline constexpr float kMissBandHighF = -9.9725e23f;
/// Bounds of the band as double-precision numbers.
inline constexpr double kMissBandLow = -9.9735e23;
inline constexpr double kMissBandHigh = -9.9725e23;

/// True (-1) when v lies strictly inside the missing band (single bounds); a NaN is not missing.
inline int32_t ISMISS(float v)
{
    if (!(v < kMissBandHighF))
        return kEngineFalse;
    return v > kMissBandLowF ? kEngineTrue : kEngineFalse;
}

/// The double twin of ISMISS (double bounds, the band test of base/MissingValue.h).
inline int32_t ISMISSDBL(double v)
{
    return IsMissEngine(v) ? kEngineTrue : kEngineFalse;
}

/// ISMISS(a) or ISMISS(b).
inline int32_t ANYMISS2(float a, float b)
{
    return (ISMISS(a) || ISMISS(b)) ? kEngineTrue : kEngineFalse;
}

/// The single-precision missing marker.
inline float MISSVAL()
{
    return fMissing;
}

/// Takes every element of p[0 .. n - 1] that is not a finite number as missing.
inline void NonFiniteToMissing(float* p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(p[i]))
            p[i] = MISSVAL();
}

/// Counts the missing elements of the n1 x n2 array a (nothing when either count is <= 0).
void COUNTMISS(const float* a, int32_t n1, int32_t n2, int32_t& count);
/// The same for a double array, with ISMISSDBL.
void COUNTMISSDBL(const double* a, int32_t n1, int32_t n2, int32_t& count);

// ---- smaller and larger ----------------------------------------------------------------------

inline int32_t IMIN2(int32_t a, int32_t b)
{
    return a < b ? a : b;
}
inline int32_t IMAX2(int32_t a, int32_t b)
{
    return a > b ? a : b;
}
/// a when a < b, else b (b on ties); the marker is an ordinary, very negative number here.
inline float RMIN2(float a, float b)
{
    return a < b ? a : b;
}
/// a when a > b, else b (b on ties).
inline float RMAX2(float a, float b)
{
    return a > b ? a : b;
}

// ---- vectors and look-ups --------------------------------------------------------------------

/// dst(i) = src(i), i = 1..n, 4-byte elements copied bit for bit; nothing when n <= 0.
void COPYVEC(const void* src, void* dst, int32_t n);
/// The same for 8-byte elements.
void COPYDBL(const void* src, void* dst, int32_t n);
/// dst(i) = value, i = 1..n, 4-byte elements.
void FILLVEC(float value, float* dst, int32_t n);
void FILLVEC(int32_t value, int32_t* dst, int32_t n);
/// dst(i) = value, i = 1..n, 8-byte elements.
void FILLDBL(double value, double* dst, int32_t n);
/// r(i) = d(i) rounded to single precision. A value beyond the single range becomes infinite.
void DBLTOREAL(const double* d, float* r, int32_t n);
/// First position i (1..n) with list(i) = v; 0 when none.
int32_t INTPOS(int32_t v, const int32_t* list, int32_t n);
/// Number of elements of b(1..nb) that occur anywhere in a(1..na); duplicates in b count again.
int32_t COUNTCOMMON(const int32_t* a, int32_t na, const int32_t* b, int32_t nb);

// ---- characters and texts --------------------------------------------------------------------

/// out = in - 32 when in is 'a'..'z', else in (codes above 127 unchanged).
void UPPERCH(char& out, char in);
/// Significant length of a blank-padded text: the last position holding a code above blank, cut
/// at the first NUL before it; 0 when there is none.
int32_t LENTEXT(const char* text, int32_t len);
/// Reads a decimal integer from text(1..n). status: 0 done, 1 not an integer (value 0),
/// 10 more than 20 characters, -10 no characters (value unchanged in both).
void TEXTTOINT(const char* text, int32_t n, int32_t& value, int32_t& status);
/// Reads a decimal integer from character codes, scanning from the right; returns status 0
/// (value set) or 1 (value 0). Blanks may stand among the digits and before the sign.
int32_t CODESTOINT(int32_t& value, const int32_t* codes, int32_t n);
/// Reads a real from the significant part of text(1..len). status: 0 done (underflow reads 0.0),
/// 1 syntax or more than 30 significant characters, 2 decimal exponent above 35.
void TEXTTOREAL(const char* text, int32_t len, float& value, int32_t& status);
/// Reads a real from character codes; returns status 0, 1 (syntax), 2 (decimal exponent above
/// 35) or 3 (below -35); value is 0.0 unless status is 0.
int32_t CODESTOREAL(float& value, const int32_t* codes, int32_t n);
/// text(1..len) = value in decimal, left-justified and blank-padded; w = min(len, 20) asterisks
/// when it needs more than w characters. Not NUL-terminated.
void INTTOTEXT(char* text, int32_t len, int32_t value);

// ---- date and time ---------------------------------------------------------------------------

/// Current local time as hundredths (0-99), seconds, minutes, hours, day (1-31), month (1-12),
/// year with century.
void DATETIME7(int32_t stamp[7]);
/// The same as 16-bit integers.
void DATETIME7S(int16_t stamp[7]);
