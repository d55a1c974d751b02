#pragma once
// Numbers and dates as text, and small text helpers. Numbers convert in the C locale whatever the
// process or user locale is; "m" stands for the missing value.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

/// Fixed notation ("%*.*f") when 0.1 <= |value| <= 1000 or value is 0, else exponent notation
/// with a two-digit exponent ("1.5e+05"), which ends one character short of nWidth when padded.
/// The missing value gives nWidth - 1 blanks and "m". Checks "FormatFloat(),1" (nWidth > 0) and
/// "FormatFloat(),2" (nPrecision >= 0).
std::string FormatFloat(float value, int nWidth, int nPrecision);
/// FormatFloat's forms with at least 9 significant digits, so that the text reads back as the same
/// float: 9 decimals below 1, 8 below 10, else 7 in the fixed form; 8 in the exponent form.
std::string FormatFloatRoundTrip(float value, int nWidth);
/// FormatFloatRoundTrip(value, 1) of a finite value that is not missing, written into buf (64
/// bytes at least): the number of characters; 0 for the values this form leaves to the other.
size_t FormatFloatRoundTripTo(float value, char* buf, size_t nSize);

/// Converts a whole text (leading white space allowed) to a normal single-precision value or 0.
/// False with *pErrorPos = the index of the first character not converted when the text does not
/// end there (or the double range is exceeded), or strlen - 1 when the value lies outside the
/// normal single-precision range. "String2Float-1" for a null text.
bool String2Float(const char* sString, float* pValue, int* pErrorPos);
/// As String2Float, but an empty text or "m" (either case, white space around) gives the missing
/// value. "String2FloatM-1" for a null text.
bool String2FloatM(const char* sString, float* pValue, int* pErrorPos);

/// Why a number typed with a comma is refused where numbers take the point, on a desktop whose
/// language settings write numbers with a decimal comma (plat::DesktopDecimalSign): "The decimal
/// sign of numbers here is the point, not the comma of your desktop's language settings: type 0.5
/// for 0,5." with the text as typed (blanks around dropped) and as it was meant, its one comma the
/// decimal sign and the points before it marks between thousands (1.234,5 is 1234.5). Empty on
/// any other desktop and for a text that this reading does not make a number.
std::string DecimalCommaNote(const std::string& sText);
/// A refusal of the number text sText, with DecimalCommaNote(sText) after it where there is one.
std::string WithDecimalCommaNote(const std::string& sRefusal, const std::string& sText);
/// Why a number typed with a comma is refused where whole numbers are asked for, on a desktop of
/// the decimal comma, read as DecimalCommaNote reads it: "Only whole numbers are taken here: 2,5 is
/// 2.5 with the decimal comma of your desktop's language settings.", or for a number without
/// decimals "Only whole numbers are taken here, without a decimal sign: type 5 for 5,0.". Empty
/// where DecimalCommaNote is.
std::string WholeNumberCommaNote(const std::string& sText);
/// A refusal of the whole-number text sText, with WholeNumberCommaNote(sText) after it where there
/// is one.
std::string WithWholeNumberCommaNote(const std::string& sRefusal, const std::string& sText);

/// The refusals of a whole-number field's text: a blank one, and one that is no whole number.
inline constexpr const char* kNoNumberSpecified = "No number specified.";
inline constexpr const char* kIllegalNumberSpecified = "Illegal number specified.";

/// A whole-number field's text read by the one rule of every such field: the blanks (spaces, tabs,
/// non-breaking spaces, also the narrow one and the old code page's single byte) are left out
/// wherever they stand, so that 1 000 is 1000; what is left is an optional sign and digits, nothing
/// else. False for a blank text and for any other (2,5, 2.5, 1e3, 12ab, a sign alone); a number
/// beyond 64 bits reads as the largest of its sign, which any range refuses.
bool ReadWholeNumber(std::string_view sText, int64_t& n);
/// ReadWholeNumber of a number that a 32-bit int holds; false for any other text.
bool ReadWholeNumber32(std::string_view sText, int32_t& n);
/// Whether the text holds nothing but the blanks ReadWholeNumber leaves out.
bool IsBlankNumberText(std::string_view sText);
/// The number the text begins with, blanks left out as ReadWholeNumber leaves them (12ab is 12);
/// 0 where it begins with none.
int64_t LeadingWholeNumber(std::string_view sText);
/// Why a whole-number field refuses its text; empty for a whole number. kNoNumberSpecified for a
/// blank text, else kIllegalNumberSpecified with WithWholeNumberCommaNote's note.
std::string WholeNumberRefusal(const std::string& sText);

/// Date and time of `time` in the user's locale (from the environment): the short or long date
/// form, a blank and the time without seconds. Returns sResult's characters.
const char* FormatDateTime(std::string& sResult, std::time_t time, bool bShortDate);

/// Replaces the first occurrence of sOld in s by sNew; false (s unchanged) when there is none.
bool ReplaceFirst(std::string& s, const std::string& sOld, const std::string& sNew);

/// Wildcard match: '*' any run of 0 to 32000 characters, '?' exactly one, other characters
/// themselves, without regard to case. Both buffers are turned into upper case (ASCII) in place.
/// Callers pass bFirst = true.
bool MatchWildcard(char* sName, char* sPattern, bool bFirst = true);
/// The same on copies.
bool MatchWildcard(std::string sName, std::string sPattern);

/// s when it has at most nMax characters; otherwise its first nMax - 1 characters without
/// trailing blanks, followed by an ellipsis ("\u2026").
std::string ShortenWithEllipsis(const std::string& s, int nMax);

/// Removes leading and trailing white space in place.
void TrimBuffer(char* s);

/// Copies at most n - 1 bytes of src (never splitting a UTF-8 character), always writes the
/// terminating zero, and returns a pointer to it. n <= 0 writes nothing and returns dst.
char* SafeStrCopy(char* dst, const char* src, int n);
