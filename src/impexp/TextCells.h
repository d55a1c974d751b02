#pragma once
// Conversions of cell texts shared by the text formats.

#include <string>
#include <string_view>

/// True when the whole item (white space around it allowed, a leading '+' too) reads as a
/// number in the C locale that is finite and within single-precision range; the value, narrowed
/// to single precision, goes to *pValue.
bool ReadFloatItem(std::string_view item, float* pValue);

/// The text as UTF-8: valid UTF-8 as it is, anything else read as Windows-1252.
std::string TextToUtf8(std::string_view text);

/// True when the bytes are valid UTF-8.
bool IsValidUtf8(std::string_view text);
