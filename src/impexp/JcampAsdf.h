#pragma once
// The lines of an equidistant JCAMP-DX table in the ASCII squeezed difference forms: free format
// numbers (with an exponent "E" followed by a sign; on a line of free format numbers only, also "E"
// or "e" without a sign), packed ("+" and "-" start a number), squeezed
// (a sign and first digit as one letter, "@" and A-I, a-i), difference (% and J-R, j-r: the change
// from the value before) and duplicate counts (S-Z, s: the value or difference before, repeated
// to make that many). Each line starts with its abscissa, which is skipped. When a line ends in
// difference form, the next line starts with the last value again (the Y check value), which is
// compared and dropped. "?" is a missing value; "$$" starts a comment to the line end; with a
// decimal comma "," is a decimal point, else a separator like blanks and ";".

#include <cstdint>
#include <string_view>
#include <vector>

namespace jcamp {

struct SAsdfValue {
    enum : int8_t { VALUE, MISSING, BAD };
    int8_t nKind = VALUE;
    double d = 0;
};

/// What the previous line of a table leaves to the next.
struct SAsdfState {
    bool bCheckPending = false; ///< the last line ended in difference form
    bool bHaveLast = false;
    double dLast = 0;
};

struct SAsdfLine {
    std::vector<SAsdfValue> values; ///< the ordinates of the line
    bool bCheckFailed = false;      ///< the Y check value differed from the last value
    bool bLongNumber = false;       ///< a number of 64 characters or more (taken as BAD)
};

/// Decodes one line (without its line end) into at most nMaxValues ordinates. A character that
/// fits no form makes the item it is in one BAD value; a difference or duplicate count without a
/// value before it is BAD too.
SAsdfLine DecodeAsdfLine(std::string_view line, bool bDecimalComma, size_t nMaxValues, SAsdfState& state);
/// The same into a line record whose room is used again.
void DecodeAsdfLine(std::string_view line, bool bDecimalComma, size_t nMaxValues, SAsdfState& state,
                    SAsdfLine& out);

/// The line from p up to its first '\r' or '\n' (or e), decoded as DecodeAsdfLine decodes it,
/// when it holds only plain numbers between blanks (digits and points, a sign only where a number
/// starts) and no Y check value is pending; *pLineEnd is then its end. False otherwise, with
/// nothing decoded and the state as it was.
bool DecodePlainAsdfLine(const char* p, const char* e, size_t nMaxValues, SAsdfState& state, SAsdfLine& out,
                         const char** pLineEnd);

} // namespace jcamp
