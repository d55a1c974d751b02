#pragma once
// Conversions of cell texts shared by the text formats.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// What a text item is as a single-precision cell.
enum class ENumberItem { NUMBER, OUT_OF_RANGE, NOT_NUMBER };

/// Whether a short number text (as ReadShortDecimal reads it whole) has the shape of a grouped
/// integer with a point: an optional '-', 1 to 3 digits, the first not 0, a point, 3 digits.
inline bool IsGroupedPointShape(std::string_view s)
{
    // The point first: rarely there, so the test is well predicted whatever the lengths are.
    const size_t n = s.size();
    if (n == 0 || s[n > 4 ? n - 4 : 0] != '.' || n < 5)
        return false;
    const size_t nLead = s[0] == '-' ? 1 : 0;
    const size_t nInt = n - 4 - nLead;
    if (nInt < 1 || nInt > 3 || s[nLead] == '0')
        return false;
    for (size_t i = nLead; i < n; ++i)
        if (i != n - 4 && static_cast<unsigned>(s[i] - '0') >= 10u)
            return false;
    return true;
}

/// The decimal sign a text's numbers are read by: bits of the signs seen (MIXED is both).
enum class EDecimalSign : uint8_t { UNSETTLED = 0, POINT = 1, COMMA = 2, MIXED = 3 };

/// What the shape of a number item tells of the decimal sign, and how it is written.
struct SNumberForm {
    /// POINT or COMMA when only that decimal sign reads the item as the number it is («0.25»,
    /// «1.5e3», «1,234.5», «1,234,567», «12,34,567» settle the point; «0,25», «1.234,5», «1 234,5»
    /// the comma); UNSETTLED for items that tell nothing (integers, «1.234», «12,345», texts).
    EDecimalSign settles = EDecimalSign::UNSETTLED;
    /// A whole number with one point or one comma before each group of three digits («1.234»,
    /// «-12,345»): a decimal under its own sign, a grouped integer under the other.
    bool bGrouped = false;
    /// The sign that bGrouped item was read by (its own mark as the decimal sign, or the other).
    EDecimalSign readBy = EDecimalSign::UNSETTLED;
    /// It settles the sign by marks between groups alone («1.234.567», «12,34,567»), not by a
    /// decimal sign of its own.
    bool bByGroups = false;
    /// Its groups are separated by a blank, U+00A0, U+202F, an apostrophe or U+2019, which only
    /// group («7 364», «1'234.5»).
    bool bBlankGroups = false;
    bool bNegative = false;
    bool bExponent = false;
    /// Digits alone (and a sign): no mark, no exponent.
    bool bWhole = false;
    /// The digits before the decimal sign as read (those of groups too) and after it (-1 without
    /// one); under UNSETTLED a «1.234» reads by its own mark (1 and 3).
    int16_t nIntDigits = 0;
    int16_t nFracDigits = -1;
    /// The whole part is 0 or empty («0,5», «-0.25», «.5»).
    bool bZeroWhole = false;
};

/// What an item written as a number shows of its shape, read as far as it goes: for a number cut
/// short by a write that did not finish («12.», «1.5e», «-»), as for a whole one.
struct SNumberText {
    /// Digits with an optional leading sign, marks between them and an optional exponent (E or D,
    /// a sign, digits), the item's end allowed after a mark, the exponent's letter or its sign.
    bool bNumberLike = false;
    /// The digits after the last point or comma before the exponent (-1 without one).
    int nMarkDigits = -1;
    /// The digits of the exponent (-1 without one).
    int nExpDigits = -1;
    /// It ends in a character no whole number ends in: a sign, a mark, an exponent's letter.
    bool bOpenEnd = false;
};
/// The shape of an item (white space around it allowed), through the reading ReadNumberItem uses.
SNumberText DescribeNumberText(std::string_view item);

/// The whole item (white space around it allowed, a leading '+', '-' or U+2212 MINUS SIGN too) read
/// as the float nearest to it (rounded once, from the text): NUMBER with the value in *pValue; a
/// number too small for single precision reads as 0. OUT_OF_RANGE for a number beyond the
/// single-precision range and for infinities («Inf», «-inf», «Infinity»), NOT_NUMBER for anything
/// else (also «nan»). The exponent may be written with D («0.15D+01», Fortran's double precision).
///
/// The decimal sign: an item with both a point and a comma reads by the last of them, the other
/// separating groups of three digits («1.234,5», «1,234.5»); one with a single kind of mark reads
/// it as the decimal sign («0,25», «2.5»), unless it has the shape of a grouped integer
/// («1.234», «12,345», «1.234.567») and `sign` is the other mark (or it has the mark more than
/// once): then the mark separates thousands (1234). Under `sign` POINT or COMMA the other mark
/// only groups: an item that settles the other sign («0,25», «1.5e3», «1.234.567» under the point)
/// is no number (its form still tells what it settles); UNSETTLED and MIXED read each item by its
/// own marks. A blank (inside the item), U+00A0, U+202F, an
/// apostrophe or U+2019 between groups of three digits only groups, whatever the sign: «7 364» is
/// 7364 and settles nothing, «1'234.5» settles the point, «1 234,5» the comma, «1'234'567» is
/// 1234567; a shape that only looks like groups («1 2», «12 34») is no number. Commas between
/// groups of two before a last group of three (Indian lakh grouping, «12,34,567», «1,23,456.5»)
/// only group, and settle the point.
/// *pForm (when given) receives what the item's shape tells.
ENumberItem ReadNumberItem(std::string_view item, EDecimalSign sign, float* pValue,
                           SNumberForm* pForm = nullptr);
/// ReadNumberItem with the sign unsettled; without bDecimalComma an item holding a comma is no
/// number.
ENumberItem ReadFloatItem(std::string_view item, float* pValue, bool bDecimalComma,
                          SNumberForm* pForm = nullptr);
/// ReadFloatItem(item, pValue, false) == NUMBER.
bool ReadFloatItem(std::string_view item, float* pValue);

/// The value of a number text (an optional sign, digits with an optional point, an optional
/// exponent) that from_chars found beyond the range of its type, which leaves its value as it
/// was: a signed 0 when the number's magnitude lies below 1, else a signed HUGE_VAL.
double OutOfRangeValue(std::string_view number);

/// True when d lies exactly halfway between two neighbouring floats, or where the range of floats
/// ends (half a unit above the largest): there narrowing d may give another float than the
/// nearest to the text d was read from, since d is the text rounded once already.
bool IsFloatTie(double d);
/// d, the double nearest the number text [b, e) (as from_chars reads it), moved by one unit of
/// the double toward the float nearest the text when d is at a tie: narrowing the result gives
/// that float, as reading the text straight to a float does.
double OffFloatTie(double d, const char* b, const char* e);

/// The common short decimal as std::from_chars (general format) reads a double, without its cost:
/// an optional '-', digits with an optional point and an optional exponent, of at most 19
/// significant digits below 2^53 scaled by at most 22 powers of ten, whose double is no tie
/// between floats (IsFloatTie). The end of the number and its value, or null when the text does
/// not start with such a number (from_chars reads it then).
const char* ReadShortDecimal(const char* p, const char* e, double* pValue);
/// The same, telling the shape of the number read: whether it has a point, and whether it is a
/// whole number written as a grouped integer with a point (1 to 3 digits, the first not 0, a point,
/// 3 digits, no exponent: «1.234»).
struct SShortShape {
    bool bPoint = false;
    bool bGrouped = false;
    bool bNegative = false;
    bool bExponent = false;
    /// The digits before the point and after it (-1 without a point).
    int16_t nIntDigits = 0;
    int16_t nFracDigits = -1;
    /// The whole part is 0 or empty («0.5», «.5»).
    bool bZeroWhole = false;
};
const char* ReadShortDecimal(const char* p, const char* e, double* pValue, SShortShape* pShape);

/// The value of the decimal digits m (nDigits of them) times ten to the nExp, when it is exact in
/// one rounding: 1 to 19 digits, m at most 2^53 and, unless m is 0, nExp within 22 of 0 (the digits
/// and the power of ten are exact doubles, so one multiplication or division rounds the value once,
/// as from_chars does), and when that double is no tie between floats (so that narrowing it gives
/// the float nearest the digits). False otherwise.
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
    const double d = nExp < 0 ? dm / kExactPow10[-nExp] : nExp > 0 ? dm * kExactPow10[nExp] : dm;
    // A float's 24 bits leave the double's 29 lowest bits of the fraction: a tie has exactly the
    // highest of them set (floats below the normal range are left to the slow reading).
    const uint64_t bits = std::bit_cast<uint64_t>(d);
    if ((bits & 0x1FFFFFFFull) == 0x10000000ull || d < 1.1754943508222875e-38 || d > 3.4028234663852886e38)
        return false;
    *pValue = d;
    return true;
}

/// What the digits of items that are each two whole numbers around one comma («12,5», «3,10») tell
/// of that comma, item after item in the order of the lines. A writer of whole numbers pads none of
/// them and writes counts of any length; a writer of decimal commas drops the zeros at a number's
/// end, but for the one of a whole value (Python, pandas and Java write 18.0 as «18,0»), or gives
/// every number the same places.
class CCommaPairDigits {
public:
    /// An item of the digits `whole` before its comma and `after` it (digits alone, neither empty).
    void Add(std::string_view whole, std::string_view after);
    /// The whole part alone of an item whose part after the comma is no digits alone (the «1» of a
    /// grouped «1,293.15»): it counts toward the row index only (CountsFromStart).
    void AddWhole(std::string_view whole);
    /// Decimals: a part after the comma that begins with 0 and has more digits («1,05»), or whole
    /// parts all 0 over three items or more whose parts after the comma differ in length («0,125»
    /// «0,25» «0,5»).
    bool ShowsDecimals() const
    {
        return m_bPadded || (m_bZeroWholes && m_nItems >= 3 && m_nMinAfter != m_nMaxAfter);
    }
    /// Two columns: parts after the comma of differing lengths, one of them of two digits or more
    /// that ends in 0 («3,10» beside «2,5», «1000,2000» beside «5,6»). A lone «,0» tells nothing.
    bool ShowsColumns() const { return m_bTensEnd && m_nMinAfter != m_nMaxAfter; }
    /// The whole parts count the items from 0 or from 1, over four items or more, beside parts after
    /// the comma that are not all one: a row index beside its values (pandas'
    /// Series.to_csv(header=False), numpy's np.c_[np.arange(n), counts]), not even steps of one
    /// column («1,0» «2,0» «3,0», «0,5» «1,5» «2,5»).
    bool CountsItems() const { return m_bIndex && m_nItems >= 4 && m_bAfterVaries; }
    /// The whole parts of every item (of Add and AddWhole) count them from 0 or from 1, however many.
    bool CountsFromStart() const { return m_bIndex && m_nWholes > 0; }

private:
    uint32_t m_nItems = 0;  // of Add, saturated
    uint32_t m_nWholes = 0; // of Add and AddWhole, saturated
    uint32_t m_nNextWhole = 0;
    uint8_t m_nMinAfter = UINT8_MAX, m_nMaxAfter = 0; // the lengths of the parts after the comma, saturated
    bool m_bPadded = false, m_bZeroWholes = true, m_bTensEnd = false, m_bIndex = true;
    bool m_bAfterVaries = false;
    std::string m_sFirstAfter; // the first part after the comma
};

/// The text as UTF-8: valid UTF-8 as it is, anything else read as Windows-1252.
std::string TextToUtf8(std::string_view text);

/// True when the bytes are valid UTF-8.
bool IsValidUtf8(std::string_view text);
