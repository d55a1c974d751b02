#pragma once
// The checks of the option dialogs' number and interval fields, shared by the dialog models: an
// integer field with a range, a float field with decimals and a range, and an interval text of
// positions within a set. A refused text is reported through plat::Hooks() with the information
// icon; the caller keeps the focus in the field.

#include "sets/Set.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace opt {

/// Largest magnitude a float field accepts (2.0e38 in single precision).
inline constexpr float DES_FLT_MAX = 2.0e38f;

/// The text a float field shows: "%1.0f" with fewer than one decimal, else FormatFloat (width 1).
std::string FloatFieldText(float fValue, int nDecimals);

/// Reads a whole-number field's text (ReadWholeNumber of numeric/Text.h). False for anything else.
bool ParseLong(std::string_view sText, int64_t* pnValue);
/// Reads a whole number text (blanks around allowed; "," is not a decimal point).
bool ParseDouble(std::string_view sText, double* pfValue);

/// Integer field: the text must be a whole number (ReadWholeNumber) within [nMin, nMax].
/// Refusals: WholeNumberRefusal's ("No number specified." for a blank text, "Illegal number
/// specified." for any other that is no whole number, saying why for a number typed with the
/// desktop's decimal comma) and the range message.
bool CheckLongField(std::string_view sText, int64_t nMin, int64_t nMax, int64_t* pnValue);

/// Float field: "No number specified." for an empty text, "Illegal number specified." for a
/// text that is not a number or exceeds DES_FLT_MAX (with WithDecimalCommaNote's reason); a value typed as a
/// rounded limit counts as that limit; an accepted value is clamped into the range and *psShown gets its
/// field text.
bool CheckFloatField(std::string_view sText, int nDecimals, float fMin, float fMax, float* pfValue,
                     std::string* psShown);

/// The range refusal of a field: "The Input Value Is not Accepted:\n<text>\n\nThe value must lie
/// between <min> and <max>."
std::string RangeMessage(std::string_view sText, std::string_view sMin, std::string_view sMax);

/// Interval field over positions 1..nCount: the text must parse and every position lie in that
/// range (and in *pLegal when given). Refusals: "Syntax error:\n<text>" and "One or more of the
/// members are not found in the set.".
bool CheckPositionField(std::string_view sText, int32_t nCount, const CSet* pLegal, CSet* pOut);

/// Shows an information box with OK through the hooks.
void Inform(std::string_view sText);

} // namespace opt
