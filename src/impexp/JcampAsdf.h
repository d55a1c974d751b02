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
#include <string>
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

/// Where a line's abscissa is due: point k of the block lies at dFirst + k * dStep (in actual
/// units, as "##FIRSTX=" and "##DELTAX=" give them), and an abscissa times dFactor ("##XFACTOR=")
/// is its actual X. An abscissa fits when it lies less than half a step from the one due, or less
/// than one unit of its own last digit (an abscissa rounded to fewer digits than the step has), or
/// within a relative 1e-7; or when it fits so at dFirst + k * dStepAlt (the step from "##LASTX=",
/// for a "##DELTAX=" written with fewer digits).
///
/// Where "##FIRSTX=" or "##LASTX=" is written with fewer digits than the line's abscissa, the due
/// value is off by up to half their last digits' units (from the first point's to the last
/// point's): an abscissa fits too when it lies within half a step of a value those units allow and
/// within half a step (or its and the last line's rounding) of where the lines that fitted before
/// place it, at the step they give one another once there are two of them.
struct SAsdfAxis {
    bool bCheck = false;
    double dFirst = 0, dStep = 0, dFactor = 1;
    int64_t nPoint = 0;                   ///< points of the block read before the line
    double dStepAlt = 0;                  ///< 0: none
    bool bStepFromLast = false;           ///< dStep is the step from "##LASTX=" (dStepAlt always is)
    double dFirstUnit = 0, dLastUnit = 0; ///< one unit of their last written digits (0: not given)
    int64_t nPoints = 0;                  ///< the block's points
    /// The first and the last line whose abscissa fitted: its point, actual X and X unit.
    int64_t nFitted = 0;
    int64_t nFirstFitPoint = 0, nLastFitPoint = 0;
    double dFirstFitX = 0, dLastFitX = 0, dFirstFitUnit = 0, dLastFitUnit = 0;
};

/// One unit of the last written digit of a number's text ("399.193": 0.001, "1.5E3": 100).
double WrittenUnit(std::string_view number);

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

/// Takes a decoded line whose abscissa was checked and fitted into the axis's fitted lines (call
/// it with the axis the line was decoded with, before the next line's point is set).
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
