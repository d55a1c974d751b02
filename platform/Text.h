#pragma once
// Text conversions: UTF-8 (in memory) to and from UTF-16 (native records, wide archive
// strings) and Windows-1252 (single-byte archive strings); case rules for ASCII and the letters
// of Windows-1252.
//
// Broken input never fails: an invalid UTF-8 sequence, an unpaired surrogate or an overlong
// form becomes U+FFFD, one per bad sequence.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

/// The replacement character for broken input.
inline constexpr char32_t kReplacementChar = 0xFFFD;

/// Decodes the UTF-8 character at `pos` and advances `pos` past it (one byte for a broken
/// sequence, which gives kReplacementChar). `pos` must be below `s.size()`.
char32_t DecodeUtf8(std::string_view s, size_t& pos);
/// Appends the UTF-8 form of `c` (kReplacementChar for a surrogate or a value past U+10FFFF).
void AppendUtf8(std::string& out, char32_t c);

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

/// UTF-16LE bytes of `utf8` (2 bytes per unit, no terminator).
std::string Utf8ToUtf16LeBytes(std::string_view utf8);
/// Decodes `nUnits` units of UTF-16LE at `bytes` (all of them, zero units included).
std::string Utf16LeBytesToUtf8(const uint8_t* bytes, size_t nUnits);

/// Fills a fixed field of `nUnits` UTF-16LE units at `dest` (2 × nUnits bytes) with `utf8`: at
/// most nUnits - 1 units of text, never half of a surrogate pair, then zero units to the end.
/// Returns the number of text units written. A field of 0 units is left alone.
size_t WriteUtf16Field(uint8_t* dest, size_t nUnits, std::string_view utf8);
/// Reads a fixed field of `nUnits` UTF-16LE units: the text up to the first zero unit (or the
/// whole field when it has none).
std::string ReadUtf16Field(const uint8_t* src, size_t nUnits);

/// True when every character of `utf8` has a Windows-1252 byte (and the UTF-8 is valid).
bool FitsCp1252(std::string_view utf8);
/// Converts to Windows-1252. A character without a byte becomes '?'; returns false when that
/// happened (or the UTF-8 was broken), true when the conversion is exact.
bool Utf8ToCp1252(std::string_view utf8, std::string& out);
/// Converts Windows-1252 bytes to UTF-8. Every byte has a character: the five bytes that the
/// code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) give the control characters of
/// the same value, so every byte string comes back unchanged through Utf8ToCp1252.
std::string Cp1252ToUtf8(std::string_view cp1252);
/// The Windows-1252 byte of `c`, or -1.
int CharToCp1252(char32_t c);
/// The character of a Windows-1252 byte.
char32_t Cp1252ToChar(uint8_t b);

/// Case of a single character: ASCII and the letters that Windows-1252 holds in both cases
/// (À-Þ / à-þ without × and ÷, Š/š, Œ/œ, Ž/ž, Ÿ/ÿ). Others are returned unchanged.
char32_t ToUpperChar(char32_t c);
char32_t ToLowerChar(char32_t c);
/// The string with each such letter changed.
std::string ToUpper(std::string_view utf8);
std::string ToLower(std::string_view utf8);
/// Compares character by character after ToLowerChar: < 0, 0 or > 0.
int CompareNoCase(std::string_view a, std::string_view b);
inline bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return CompareNoCase(a, b) == 0;
}

/// The number a whole text holds, locale-free: blanks and tabs around it and one leading '+' are
/// allowed, anything else after the number is not. False (and `value` unchanged) otherwise.
bool ParseNumber(std::string_view text, double& value);
bool ParseNumber(std::string_view text, float& value);
bool ParseNumber(std::string_view text, int32_t& value);

} // namespace plat
