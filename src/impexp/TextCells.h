#pragma once
// Conversions of cell texts shared by the text formats.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// True when the whole item (white space around it allowed, a leading '+' too) reads as a
/// number in the C locale that is finite and within single-precision range; the value, narrowed
/// to single precision, goes to *pValue.
bool ReadFloatItem(std::string_view item, float* pValue);

/// The common short decimal as std::from_chars (general format) reads a double, without its cost:
/// an optional '-', digits with an optional point and an optional exponent, of at most 19
/// significant digits below 2^53 scaled by at most 22 powers of ten. The end of the number and
/// its value, or null when the text does not start with such a number (from_chars reads it then).
const char* ReadShortDecimal(const char* p, const char* e, double* pValue);

/// The value of the decimal digits m (nDigits of them) times ten to the nExp, when it is exact in
/// one rounding: 1 to 19 digits, m at most 2^53 and, unless m is 0, nExp within 22 of 0 (the digits
/// and the power of ten are exact doubles, so one multiplication or division rounds the value once,
/// as from_chars does). False otherwise.
inline bool ShortDecimalValue(uint64_t m, size_t nDigits, int nExp, double* pValue)
{
    constexpr double kExactPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (nDigits == 0 || nDigits > 19 || m > (uint64_t(1) << 53))
        return false;
    if (m == 0) {
        *pValue = 0.0;
        return true;
    }
    if (nExp < -22 || nExp > 22)
        return false;
    const double dm = double(m);
    *pValue = nExp < 0 ? dm / kExactPow10[-nExp] : nExp > 0 ? dm * kExactPow10[nExp] : dm;
    return true;
}

/// The text as UTF-8: valid UTF-8 as it is, anything else read as Windows-1252.
std::string TextToUtf8(std::string_view text);

/// True when the bytes are valid UTF-8.
bool IsValidUtf8(std::string_view text);
