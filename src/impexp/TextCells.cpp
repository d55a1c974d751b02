#include "impexp/TextCells.h"

#include "platform/Text.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

inline bool IsDigit(char c)
{
    return static_cast<unsigned>(c - '0') < 10u;
}

} // namespace

namespace {

/// ReadShortDecimal, with the shape of the number into *pShape when kShape.
template <bool kShape>
const char* ShortDecimal(const char* p, const char* e, double* pValue, SShortShape* pShape)
{
    const bool bNeg = p != e && *p == '-';
    if (bNeg)
        ++p;
    // At most 19 digits in all (leading zeros included) fit the 64 bits; more go to from_chars.
    const char* const pInt = p;
    uint64_t m = 0;
    for (; p != e && IsDigit(*p); ++p)
        m = m * 10 + uint64_t(*p - '0');
    const size_t nInt = size_t(p - pInt);
    size_t nDigits = nInt;
    size_t nFrac = 0;
    bool bPoint = false;
    int nExp = 0;
    if (p != e && *p == '.') {
        bPoint = true;
        const char* const pFrac = ++p;
        for (; p != e && IsDigit(*p); ++p)
            m = m * 10 + uint64_t(*p - '0');
        nFrac = size_t(p - pFrac);
        nExp = -int(std::min<size_t>(nFrac, 1000));
        nDigits += nFrac;
    }
    if (nDigits == 0 || nDigits > 19)
        return nullptr; // before the exponent: from_chars takes the digits on
    bool bExp = false;
    if (p != e && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        const bool bExpNeg = q != e && *q == '-';
        if (q != e && (*q == '-' || *q == '+'))
            ++q;
        if (q == e || !IsDigit(*q))
            return nullptr; // «1e»: from_chars stops before the letter
        int x = 0;
        for (; q != e && IsDigit(*q); ++q)
            if (x < 100000)
                x = x * 10 + (*q - '0');
        nExp += bExpNeg ? -x : x;
        p = q;
        bExp = true;
    }
    double d = 0.0;
    if (!ShortDecimalValue(m, nDigits, nExp, &d))
        return nullptr;
    *pValue = bNeg ? -d : d;
    if constexpr (kShape) {
        pShape->bPoint = bPoint;
        pShape->bGrouped = bPoint && !bExp && nFrac == 3 && nInt >= 1 && nInt <= 3 && *pInt != '0';
        pShape->bNegative = bNeg;
        pShape->bExponent = bExp;
        pShape->nIntDigits = int16_t(nInt);
        pShape->nFracDigits = bPoint ? int16_t(nFrac) : int16_t(-1);
        pShape->bZeroWhole = nInt == 0 || (nInt == 1 && *pInt == '0');
    }
    return p;
}

} // namespace

const char* ReadShortDecimal(const char* p, const char* e, double* pValue)
{
    return ShortDecimal<false>(p, e, pValue, nullptr);
}

const char* ReadShortDecimal(const char* p, const char* e, double* pValue, SShortShape* pShape)
{
    return ShortDecimal<true>(p, e, pValue, pShape);
}

namespace {

/// Whether the magnitude of a decimal number text (digits with an optional point and an optional
/// exponent, read whole by from_chars) lies below 1: its first non-zero digit stands after the
/// point once the exponent has moved it, or it has none.
bool IsBelowOne(std::string_view t)
{
    size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        ++i;
    int64_t nPlace = 0; // the power of ten of the first non-zero digit, plus one
    bool bFound = false, bPoint = false;
    for (; i < t.size() && t[i] != 'e' && t[i] != 'E'; ++i) {
        const char c = t[i];
        if (c == '.') {
            bPoint = true;
        } else if (!bFound) {
            if (c != '0') {
                bFound = true;
                nPlace += bPoint ? 0 : 1;
            } else if (bPoint) {
                --nPlace;
            }
        } else if (!bPoint) {
            ++nPlace;
        }
    }
    if (!bFound)
        return true;
    int64_t nExp = 0;
    if (i < t.size()) {
        ++i;
        const bool bNeg = i < t.size() && t[i] == '-';
        if (i < t.size() && (t[i] == '-' || t[i] == '+'))
            ++i;
        for (; i < t.size(); ++i)
            if (nExp < 100000000)
                nExp = nExp * 10 + (t[i] - '0');
        if (bNeg)
            nExp = -nExp;
    }
    return nPlace + nExp <= 0;
}

} // namespace

double OutOfRangeValue(std::string_view number)
{
    const bool bNegative = !number.empty() && number.front() == '-';
    const double a = IsBelowOne(number) ? 0.0 : HUGE_VAL;
    return bNegative ? -a : a;
}

bool IsFloatTie(double d)
{
    constexpr double kFloatLimit = 3.4028235677973366e38; // half a unit above the largest float
    const double a = std::fabs(d);
    if (a >= double(FLT_MAX))
        return a == kFloatLimit;
    if (a >= double(FLT_MIN)) {
        // A float's 24 bits leave the double's 29 lowest bits of the fraction: a tie has exactly
        // the highest of them set.
        return (std::bit_cast<uint64_t>(a) & 0x1FFFFFFFull) == 0x10000000ull;
    }
    const float f = static_cast<float>(a);
    if (double(f) == a)
        return false;
    const float g = std::nextafter(f, double(f) < a ? FLT_MAX : 0.0f);
    return (double(f) + double(g)) * 0.5 == a;
}

double OffFloatTie(double d, const char* b, const char* e)
{
    if (!IsFloatTie(d))
        return d;
    float f = 0;
    const auto r = std::from_chars(b, e, f, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) // the text lies beyond the largest float
        return std::nextafter(d, std::copysign(HUGE_VAL, d));
    if (r.ec != std::errc() || double(f) == d)
        return d;
    return std::nextafter(d, double(f));
}

namespace {

bool IsSpaceByte(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

constexpr std::string_view kMinusSign = "\xE2\x88\x92"; // U+2212

/// The length of the minus sign at s[i] ('-' or U+2212), 0 for none.
size_t MinusAt(std::string_view s, size_t i)
{
    if (i < s.size() && s[i] == '-')
        return 1;
    return s.substr(i, 3) == kMinusSign ? 3 : 0;
}

/// The length of a mark between digits at s[i]: '.', ',', or a mark that only groups (a blank,
/// U+00A0, U+202F, an apostrophe or U+2019); 0 for none. *pKind: '.', ',' or ' ' for any mark that
/// only groups.
size_t MarkAt(std::string_view s, size_t i, char* pKind)
{
    const char c = s[i];
    if (c == '.' || c == ',') {
        *pKind = c;
        return 1;
    }
    *pKind = ' ';
    if (c == ' ' || c == '\'')
        return 1;
    if (s.substr(i, 2) == "\xC2\xA0")
        return 2;
    if (s.substr(i, 3) == "\xE2\x80\xAF" || s.substr(i, 3) == "\xE2\x80\x99")
        return 3;
    return 0;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != b[i])
            return false;
    return true;
}

EDecimalSign SignOfMark(char c)
{
    return c == '.' ? EDecimalSign::POINT : EDecimalSign::COMMA;
}

EDecimalSign OtherSign(EDecimalSign s)
{
    return s == EDecimalSign::POINT ? EDecimalSign::COMMA : EDecimalSign::POINT;
}

/// The number text [b, e) (an optional '-', digits with an optional point, an optional exponent,
/// nothing else) as a float.
ENumberItem ReadPlainNumber(const char* b, const char* e, float* pValue)
{
    // The common short decimal rounds once to a double that is no tie between floats: narrowing
    // it gives the nearest float.
    double d = 0;
    if (const char* q = ReadShortDecimal(b, e, &d)) {
        if (q != e)
            return ENumberItem::NOT_NUMBER;
        *pValue = static_cast<float>(d);
        return ENumberItem::NUMBER;
    }
    float f = 0;
    const auto r = std::from_chars(b, e, f, std::chars_format::general);
    if (r.ptr != e || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range))
        return ENumberItem::NOT_NUMBER;
    if (r.ec == std::errc::result_out_of_range) {
        const double v = OutOfRangeValue(std::string_view(b, size_t(e - b)));
        if (v != 0)
            return ENumberItem::OUT_OF_RANGE;
        *pValue = static_cast<float>(v); // below the smallest float
        return ENumberItem::NUMBER;
    }
    if (!std::isfinite(f))
        return ENumberItem::NOT_NUMBER;
    *pValue = f;
    return ENumberItem::NUMBER;
}

/// An item's characters as a number: an optional sign, runs of digits between marks, an optional
/// exponent (E or D, a sign, digits). Lexing stops at the first character that fits none of them.
struct SNumberLex {
    static constexpr size_t kMaxRuns = 24;
    bool bNeg = false;
    bool bBadSign = false; ///< a sign after the leading one («+-1»)
    size_t anRunStart[kMaxRuns] = {}, anRunLen[kMaxRuns] = {};
    char acMark[kMaxRuns] = {}; ///< acMark[k] follows run k: '.', ',' or ' ' for a mark that only groups
    size_t nRuns = 0, nDigits = 0;
    bool bExp = false, bExpNeg = false;
    size_t nExpStart = 0, nExpLen = 0;
    bool bOpenEnd = false; ///< the item ends after a sign, a mark, an exponent's letter or its sign
    size_t nEnd = 0;       ///< where lexing stopped in body
    std::string_view body; ///< the item after its sign
    size_t Marks() const { return nRuns > 0 ? nRuns - 1 : 0; }
};

SNumberLex LexNumber(std::string_view item)
{
    SNumberLex x;
    size_t i = 0;
    if (!item.empty() && item.front() == '+') {
        i = 1;
        x.bBadSign = i < item.size() && (item[i] == '+' || MinusAt(item, i));
    } else if (const size_t n = MinusAt(item, 0)) {
        x.bNeg = true;
        i = n;
    }
    x.body = item.substr(i);
    const std::string_view body = x.body;
    if (body.empty()) {
        x.bOpenEnd = i > 0;
        return x;
    }
    size_t p = 0;
    for (;;) {
        const size_t nStart = p;
        while (p < body.size() && IsDigit(body[p]))
            ++p;
        x.anRunStart[x.nRuns] = nStart;
        x.anRunLen[x.nRuns] = p - nStart;
        x.nDigits += p - nStart;
        ++x.nRuns;
        char kind = 0;
        const size_t nMark = p < body.size() ? MarkAt(body, p, &kind) : 0;
        if (nMark == 0 || x.nRuns == SNumberLex::kMaxRuns)
            break;
        x.acMark[x.nRuns - 1] = kind;
        p += nMark;
    }
    x.bOpenEnd = p == body.size() && x.nRuns > 1 && x.anRunLen[x.nRuns - 1] == 0;
    if (p < body.size() && (body[p] == 'e' || body[p] == 'E' || body[p] == 'd' || body[p] == 'D')) {
        size_t q = p + 1;
        if (q < body.size() && body[q] == '+')
            ++q;
        else if (const size_t n = MinusAt(body, q)) {
            x.bExpNeg = true;
            q += n;
        }
        x.nExpStart = q;
        while (q < body.size() && IsDigit(body[q]))
            ++q;
        x.nExpLen = q - x.nExpStart;
        x.bExp = true;
        x.bOpenEnd = q == body.size() && x.nExpLen == 0;
        p = q;
    }
    x.nEnd = p;
    return x;
}

/// Whether runs [0, nGroups) of the lex are groups of thousands: 1 to 3 digits, the first not 0,
/// then 3 each; with bLakh also Indian grouping: 1 or 2 digits, then pairs, then 3 (three runs at
/// least). 0 for neither, 1 for groups of thousands, 2 for lakh groups.
int GroupsOf(const SNumberLex& x, size_t nGroups, bool bLakh)
{
    const std::string_view body = x.body;
    if (nGroups < 2 || x.anRunLen[0] < 1 || x.anRunLen[0] > 3 || body[x.anRunStart[0]] == '0')
        return 0;
    bool bThousands = true;
    for (size_t k = 1; k < nGroups; ++k)
        bThousands = bThousands && x.anRunLen[k] == 3;
    if (bThousands)
        return 1;
    if (!bLakh || nGroups < 3 || x.anRunLen[0] > 2 || x.anRunLen[nGroups - 1] != 3)
        return 0;
    for (size_t k = 1; k + 1 < nGroups; ++k)
        if (x.anRunLen[k] != 2)
            return 0;
    return 2;
}

/// The form of a number that the common short reading took whole: digits, an optional point, an
/// optional exponent.
void PlainForm(const SShortShape& shape, SNumberForm* pForm)
{
    SNumberForm& f = *pForm;
    f.settles = shape.bPoint && !shape.bGrouped ? EDecimalSign::POINT : EDecimalSign::UNSETTLED;
    f.bGrouped = shape.bGrouped;
    f.readBy = shape.bGrouped ? EDecimalSign::POINT : EDecimalSign::UNSETTLED;
    f.bNegative = shape.bNegative;
    f.bExponent = shape.bExponent;
    f.nIntDigits = shape.nIntDigits;
    f.nFracDigits = shape.nFracDigits;
    f.bWhole = !shape.bPoint && !shape.bExponent;
    f.bZeroWhole = shape.bZeroWhole;
}

} // namespace

SNumberText DescribeNumberText(std::string_view item)
{
    SNumberText t;
    while (!item.empty() && IsSpaceByte(item.front()))
        item.remove_prefix(1);
    while (!item.empty() && IsSpaceByte(item.back()))
        item.remove_suffix(1);
    const SNumberLex x = LexNumber(item);
    t.bNumberLike = !x.bBadSign && x.nDigits > 0 && x.nEnd == x.body.size();
    t.bOpenEnd = x.bOpenEnd || (!item.empty() && x.body.empty());
    if (!t.bNumberLike)
        return t;
    for (size_t k = x.Marks(); k-- > 0;)
        if (x.acMark[k] != ' ') {
            t.nMarkDigits = int(x.anRunLen[k + 1]);
            break;
        }
    if (x.bExp)
        t.nExpDigits = int(x.nExpLen);
    return t;
}

ENumberItem ReadNumberItem(std::string_view item, EDecimalSign sign, float* pValue, SNumberForm* pForm)
{
    SNumberForm form;
    if (pForm)
        *pForm = form;
    while (!item.empty() && IsSpaceByte(item.front()))
        item.remove_prefix(1);
    while (!item.empty() && IsSpaceByte(item.back()))
        item.remove_suffix(1);
    if (item.empty())
        return ENumberItem::NOT_NUMBER;
    // The common number as it stands, unless its point is no decimal sign (a decimal comma).
    {
        const char* const b = item.data();
        const char* const e = b + item.size();
        SShortShape shape;
        double d = 0;
        if (ReadShortDecimal(b, e, &d, &shape) == e && !(shape.bPoint && sign == EDecimalSign::COMMA)) {
            if (pForm)
                PlainForm(shape, pForm);
            *pValue = static_cast<float>(d);
            return ENumberItem::NUMBER;
        }
    }
    const SNumberLex x = LexNumber(item);
    if (x.bBadSign || x.body.empty())
        return ENumberItem::NOT_NUMBER;
    const std::string_view body = x.body;
    if (EqualsNoCase(body, "inf") || EqualsNoCase(body, "infinity"))
        return ENumberItem::OUT_OF_RANGE;
    if (x.nEnd != body.size() || x.nDigits == 0 || (x.bExp && x.nExpLen == 0))
        return ENumberItem::NOT_NUMBER;
    const size_t nRuns = x.nRuns, nMarks = x.Marks();
    const bool bExp = x.bExp;
    form.bNegative = x.bNeg;
    form.bExponent = bExp;

    // What the marks are: nIntRuns runs of the whole part, then a fraction after them.
    size_t nIntRuns = nRuns;
    bool bFraction = false;
    if (nMarks > 0) {
        const char first = x.acMark[0], last = x.acMark[nMarks - 1];
        bool bOneKind = true;
        for (size_t k = 0; k < nMarks; ++k)
            bOneKind = bOneKind && x.acMark[k] == first;
        if (bOneKind && first == ' ') {
            // Marks that only group: a whole number whatever the decimal sign, settling nothing.
            if (bExp || GroupsOf(x, nRuns, false) == 0)
                return ENumberItem::NOT_NUMBER;
            form.bBlankGroups = true;
        } else if (bOneKind && nMarks == 1) {
            const EDecimalSign own = SignOfMark(first);
            if (!bExp && GroupsOf(x, nRuns, false) != 0) {
                form.bGrouped = true;
                form.readBy = sign == OtherSign(own) ? sign : own;
                if (form.readBy == own) {
                    nIntRuns = 1;
                    bFraction = true;
                }
            } else {
                form.settles = own;
                nIntRuns = 1;
                bFraction = true;
            }
        } else if (bOneKind) {
            // Marks of one kind more than once separate groups: the other mark is the decimal sign.
            if (bExp || GroupsOf(x, nRuns, first == ',') == 0)
                return ENumberItem::NOT_NUMBER;
            form.settles = OtherSign(SignOfMark(first));
            form.bByGroups = true;
        } else {
            // Groups, then the decimal sign once: the last mark, the only one of its kind.
            if (last == ' ' || bExp || x.anRunLen[nRuns - 1] == 0 ||
                GroupsOf(x, nRuns - 1, first == ',') == 0)
                return ENumberItem::NOT_NUMBER;
            for (size_t k = 0; k + 1 < nMarks; ++k)
                if (x.acMark[k] != first || x.acMark[k] == last)
                    return ENumberItem::NOT_NUMBER;
            form.settles = SignOfMark(last);
            form.bBlankGroups = first == ' ';
            nIntRuns = nRuns - 1;
            bFraction = true;
        }
    }
    size_t nIntDigits = 0;
    for (size_t k = 0; k < nIntRuns; ++k)
        nIntDigits += x.anRunLen[k];
    form.nIntDigits = int16_t(std::min<size_t>(nIntDigits, INT16_MAX));
    form.nFracDigits = bFraction ? int16_t(std::min<size_t>(x.anRunLen[nRuns - 1], INT16_MAX)) : int16_t(-1);
    form.bWhole = nMarks == 0 && !bExp;
    form.bZeroWhole = nIntDigits == 0 || (nIntDigits == 1 && body[x.anRunStart[0]] == '0');
    if (pForm)
        *pForm = form;
    // Under a known sign a mark of the other kind only groups: an item that needs it as the
    // decimal sign is no number.
    if ((sign == EDecimalSign::POINT || sign == EDecimalSign::COMMA) &&
        form.settles != EDecimalSign::UNSETTLED && form.settles != sign)
        return ENumberItem::NOT_NUMBER;

    // The number as plain text: '-', the digits of the whole part, '.', the fraction, 'e', the
    // exponent.
    char acText[128];
    size_t n = 0;
    auto put = [&](std::string_view part) {
        if (n + part.size() > sizeof acText)
            return false;
        std::copy(part.begin(), part.end(), acText + n);
        n += part.size();
        return true;
    };
    bool bFits = !x.bNeg || put("-");
    for (size_t k = 0; k < nIntRuns && bFits; ++k)
        bFits = put(body.substr(x.anRunStart[k], x.anRunLen[k]));
    if (bFraction && bFits)
        bFits = put(".") && put(body.substr(x.anRunStart[nRuns - 1], x.anRunLen[nRuns - 1]));
    if (bExp && bFits)
        bFits = put(x.bExpNeg ? "e-" : "e") && put(body.substr(x.nExpStart, x.nExpLen));
    if (!bFits)
        return ENumberItem::NOT_NUMBER; // a number is short
    return ReadPlainNumber(acText, acText + n, pValue);
}

ENumberItem ReadFloatItem(std::string_view item, float* pValue, bool bDecimalComma, SNumberForm* pForm)
{
    if (pForm)
        *pForm = SNumberForm();
    if (!bDecimalComma && item.find(',') != std::string_view::npos)
        return ENumberItem::NOT_NUMBER;
    return ReadNumberItem(item, EDecimalSign::UNSETTLED, pValue, pForm);
}

bool ReadFloatItem(std::string_view item, float* pValue)
{
    return ReadFloatItem(item, pValue, false) == ENumberItem::NUMBER;
}

bool IsValidUtf8(std::string_view s)
{
    size_t i = 0, n = s.size();
    while (i < n) {
        uint8_t b = static_cast<uint8_t>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        if (len == 0 || i + len > n || b == 0xC0 || b == 0xC1 || b > 0xF4)
            return false;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += len;
    }
    return true;
}

std::string TextToUtf8(std::string_view text)
{
    if (IsValidUtf8(text))
        return std::string(text);
    return plat::Cp1252ToUtf8(text);
}

void CCommaPairDigits::Add(std::string_view whole, std::string_view after)
{
    const uint8_t nAfter = uint8_t(std::min<size_t>(after.size(), UINT8_MAX));
    m_bPadded = m_bPadded || (after.size() > 1 && after[0] == '0');
    m_bZeroWholes = m_bZeroWholes && whole.find_first_not_of('0') == std::string_view::npos;
    m_bTensEnd = m_bTensEnd || (after.size() > 1 && after.back() == '0');
    m_nMinAfter = std::min(m_nMinAfter, nAfter);
    m_nMaxAfter = std::max(m_nMaxAfter, nAfter);
    if (m_nItems == 0)
        m_sFirstAfter = after;
    else
        m_bAfterVaries = m_bAfterVaries || after != m_sFirstAfter;
    AddWhole(whole);
    m_nItems += m_nItems < UINT32_MAX ? 1 : 0;
}

void CCommaPairDigits::AddWhole(std::string_view whole)
{
    if (m_bIndex) {
        // The first whole part 0 or 1, each next one more, written without leading zeros.
        char buf[16];
        const uint32_t nWant = m_nWholes == 0 ? (whole == "1" ? 1 : 0) : m_nNextWhole;
        const auto r = std::to_chars(buf, buf + sizeof buf, nWant);
        m_bIndex = std::string_view(buf, size_t(r.ptr - buf)) == whole && nWant < UINT32_MAX;
        m_nNextWhole = nWant + 1;
    }
    m_nWholes += m_nWholes < UINT32_MAX ? 1 : 0;
}
