#pragma once
// Conversions of cell texts shared by the text formats.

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

/// The text as UTF-8: valid UTF-8 as it is, anything else read as Windows-1252.
std::string TextToUtf8(std::string_view text);

/// True when the bytes are valid UTF-8.
bool IsValidUtf8(std::string_view text);
