#pragma once
// The lines of an equidistant JCAMP-DX table in the ASCII squeezed difference forms: free format
// numbers (with an exponent "E" followed by a sign; on a line of free format numbers only, also "E"
// or "e" without a sign), packed ("+" and "-" start a number), squeezed
// (a sign and first digit as one letter, "@" and A-I, a-i), difference (% and J-R, j-r: the change
// from the value before) and duplicate counts (S-Z, s: the value or difference before, repeated
// to make that many). Each line starts with its abscissa. When a line ends in difference form,
// the next line starts with the last value again (the Y check value), which is compared and
// dropped. "?" is a missing value; "$$" starts a comment to the line end; with a decimal comma ","
// is a decimal point, else a separator like blanks and ";".
//
// A line is read in free format (its "E" and "e" after digits as exponents) only where that
// reading gives an abscissa and at least one ordinate, and, where the abscissas are checked, only
// where its abscissa fits or the compressed reading's does not either; otherwise it is read in the
// compressed forms.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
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

/// The true X axis of a block, X(k) = f + k * d, as far as the header and the lines that fitted
/// so far place it: a convex region of (f - dFirst, d - dStep), or two when the header's LASTX and
/// DELTAX place none together (a line then fits either).
struct SAsdfAxisRegion {
    std::vector<std::pair<double, double>> vertices;
    double dWiden = 0; ///< how far along f the region reaches past its vertices (drift not yet laid on them)
};

/// Where a line's abscissa is due: point k of the block lies at dFirst + k * dStep (in actual
/// units, as "##FIRSTX=" and "##DELTAX=" give them, else the step from "##LASTX="), and an
/// abscissa times dFactor ("##XFACTOR=") is its actual X. Each written value stands for the
/// values it can be written for: a header value lies within its error of the true one (as far as
/// its writer rounds it, BlockAxis), a line's abscissa within half a unit of its last written digit
/// below and one unit above it (rounded, or cut toward zero), and each value a little for its
/// writer's arithmetic (a writer that adds its step in single precision drifts by half a unit of
/// single precision per point). An abscissa fits where some axis that the header and every line
/// that fitted before allow puts its point there (a line narrows them only where it cuts more
/// than an eighth of their range at its point); so a shift by one point is named wherever the
/// written digits can show it, and a file whose values were written so is never questioned.
struct SAsdfAxis {
    bool bCheck = false;
    double dFirst = 0, dStep = 0, dFactor = 1;
    int64_t nPoint = 0; ///< points of the block read before the line
    /// How far the header's values may lie from the true ones (0: as written; a small part of
    /// the value is always allowed for the arithmetic of its writer).
    double dFirstErr = 0;
    bool bDelta = true;  ///< dStep is "##DELTAX=" (else the step from "##LASTX=")
    double dStepErr = 0; ///< of "##DELTAX="
    bool bLast = false;  ///< "##LASTX=" is given
    double dLast = 0, dLastErr = 0;
    int64_t nLastPoint = 0; ///< the point of "##LASTX=" (NPOINTS - 1)
    /// Made from the above at the first line that fits, then narrowed by each such line.
    std::vector<SAsdfAxisRegion> regions = {};
    int64_t nFittedPoint = 0; ///< the point of the last line that fitted (0 before)
};

/// The value of a number text beyond the range of doubles: a signed HUGE_VAL, or below it the signed
/// smallest double, so that a number that is not 0 does not read as 0.
double BeyondDouble(std::string_view number);

/// One unit of the last written digit of a number's text ("399.193": 0.001, "1.5E3": 100).
double WrittenUnit(std::string_view number);

/// How far a header's axis value may lie from the true one, by its text, the text of the other end
/// of the axis (alike: empty for "##DELTAX=") and the texts of the header's other axis values
/// (empty when absent). A decimal stands for half a unit of its last written digit. A whole number
/// or an exponent form may have lost trailing zeros to its writer ("%g" drops them): where another
/// value shows decimals or an exponent, it is taken to the significant digits that it or the other
/// end of the axis shows (the more of the two: "4000" beside "3982.06" to 0.005, beside "3982" to
/// 0.5; "1.2e+04" beside "1.142e+04" to 5), a whole number no coarser than its units, and no finer
/// than the others' finest decimals; otherwise a whole number counts as half a unit, an exponent
/// form as half a unit of its last written digit.
double HeaderValueError(std::string_view text, std::string_view alike,
                        std::initializer_list<std::string_view> others);

/// Why an ordinate is no value.
enum class EAsdfBad : int8_t {
    NONE,
    NOT_A_NUMBER,    ///< a character or number text of no form
    CUT_OFF,         ///< a number cut off after its exponent's letter or sign ("1e", "1e+")
    NO_VALUE_BEFORE, ///< a difference or duplicate count with no value to go on from
    TOO_LONG,        ///< a number of 64 characters or more
};

struct SAsdfLine {
    std::vector<SAsdfValue> values; ///< the ordinates of the line, at most the room asked for
    int64_t nBeyond = 0;            ///< ordinates past that room: counted, not stored
    bool bCheckRead = false;        ///< the line's first ordinate was the Y check value
    bool bCheckFailed = false;      ///< the Y check value differed from the last value
    bool bCheckNumber = false;      ///< the Y check value was a number
    double dCheck = 0;              ///< the Y check value (when a number)
    bool bLongNumber = false;       ///< a number of 64 characters or more (taken as BAD)
    bool bAbscissa = false;         ///< the line starts with a number
    double dAbscissa = 0;
    double dUnit = 0;               ///< one unit of the abscissa's last written digit
    bool bAbscissaChecked = false;  ///< the line's abscissa was checked against an axis
    bool bAbscissaOff = false;      ///< checked: no abscissa, or not the one due
    double dDue = 0;                ///< the abscissa due, in the file's units
    EAsdfBad eBad = EAsdfBad::NONE; ///< why the first BAD ordinate among values is bad
    std::string sBad;               ///< the text (between separators) it stands in
};

/// Narrows the axis to a decoded line whose abscissa was checked and fitted (call it with the axis
/// the line was decoded with, before the next line's point is set).
void TakeFittedLine(SAsdfAxis& axis, const SAsdfLine& line);

/// Decodes one line (without its line end) into at most nMaxValues ordinates; those past them are
/// counted (a duplicate count by arithmetic, without a loop). A character that fits no form makes
/// the item it is in one BAD value; a difference or duplicate count without a value before it is
/// BAD too. With an axis that checks, the line's abscissa is checked against the one due for its
/// first ordinate (the point before the block's next one when that ordinate is the Y check value).
SAsdfLine DecodeAsdfLine(std::string_view line, bool bDecimalComma, size_t nMaxValues, SAsdfState& state,
                         const SAsdfAxis* pAxis = nullptr);
/// The same into a line record whose room is used again.
void DecodeAsdfLine(std::string_view line, bool bDecimalComma, size_t nMaxValues, SAsdfState& state,
                    SAsdfLine& out, const SAsdfAxis* pAxis = nullptr);

/// The line from p up to its first '\r' or '\n' (or e), decoded as DecodeAsdfLine decodes it,
/// when it holds only plain numbers between blanks (digits and points, a sign only where a number
/// starts) and no Y check value is pending; *pLineEnd is then its end. False otherwise, with
/// nothing decoded and the state as it was.
bool DecodePlainAsdfLine(const char* p, const char* e, size_t nMaxValues, SAsdfState& state, SAsdfLine& out,
                         const char** pLineEnd, const SAsdfAxis* pAxis = nullptr);

} // namespace jcamp
