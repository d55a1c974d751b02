#include "impexp/JcampAsdf.h"

#include "impexp/TextCells.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace jcamp {

namespace {

enum class EItem { ABS, DIF, DUP, MISSING, BAD };

struct SItem {
    EItem kind = EItem::ABS;
    EAsdfBad eBad = EAsdfBad::NONE; ///< of a BAD item
    double d = 0;
    int64_t nCount = 0;
    size_t nPos = 0;  ///< where the item starts in the line
    double dUnit = 0; ///< of the first item, when a number: one unit of its last digit
};

constexpr size_t kMaxNumberChars = 64; // a float in fixed notation has fewer

/// A region is narrowed only while it keeps so few vertices.
constexpr size_t kMaxVertices = 48;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// The value of a number's characters [b, e) (fewer than kMaxNumberChars); false when they are
/// not a number.
bool NumberValue(const char* b, const char* e, bool bDigit, bool bNegative, double* pValue)
{
    double d = 0;
    bool bOk = true;
    if (const char* q = ReadShortDecimal(b, e, &d)) {
        bOk = q == e;
    } else {
        auto r = std::from_chars(b, e, d, std::chars_format::general);
        if (r.ec == std::errc::result_out_of_range && r.ptr == e && bDigit)
            d = BeyondDouble(std::string_view(b, size_t(e - b)));
        else if (r.ec != std::errc() || r.ptr != e || !bDigit)
            bOk = false;
        else
            d = OffFloatTie(d, b, e); // kept in single precision: the float nearest the text
    }
    *pValue = bNegative ? -d : d;
    return bOk;
}

/// One unit of the last digit of a number's characters [b, e) (digits, a point, an exponent).
double DigitUnit(const char* b, const char* e)
{
    int nFrac = 0;
    bool bPoint = false;
    const char* p = b;
    for (; p != e && *p != 'E' && *p != 'e'; ++p) {
        if (*p == '.')
            bPoint = true;
        else if (bPoint && IsDigit(*p))
            ++nFrac;
    }
    long nExp = 0;
    if (p != e) {
        ++p;
        const bool bNeg = p != e && *p == '-';
        if (p != e && (*p == '+' || *p == '-'))
            ++p;
        for (; p != e && IsDigit(*p) && nExp < 100000; ++p)
            nExp = nExp * 10 + (*p - '0');
        if (bNeg)
            nExp = -nExp;
    }
    return std::pow(10.0, double(nExp - nFrac));
}

bool IsPlainBlank(char c)
{
    return c == ' ' || c == '\t';
}

/// Whether a line holds only plain numbers between blanks: digits and points, a sign only where a
/// number starts.
bool IsPlainLine(std::string_view line)
{
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (IsDigit(c) || c == '.' || IsPlainBlank(c))
            continue;
        if ((c == '+' || c == '-') && (i == 0 || IsPlainBlank(line[i - 1])))
            continue;
        return false;
    }
    return true;
}

bool IsSeparator(char c, bool bDecimalComma)
{
    return c == ' ' || c == '\t' || c == ';' || c == '\r' || c == '\n' || (c == ',' && !bDecimalComma);
}

/// The text between separators around position i.
std::string WordAt(std::string_view line, size_t i, bool bDecimalComma)
{
    size_t a = std::min(i, line.size()), b = a;
    while (a > 0 && !IsSeparator(line[a - 1], bDecimalComma))
        --a;
    while (b < line.size() && !IsSeparator(line[b], bDecimalComma) &&
           !(line[b] == '$' && b + 1 < line.size() && line[b + 1] == '$'))
        ++b;
    return std::string(line.substr(a, b - a));
}

/// Where the text from i on to the next separator ends when it is a number cut off after its
/// exponent's letter or sign ("1e", "-2.5E+"); 0 when it is not.
size_t CutOffEnd(std::string_view line, size_t i, bool bDecimalComma)
{
    const size_t n = line.size();
    if (i < n && (line[i] == '+' || line[i] == '-'))
        ++i;
    bool bDigit = false, bPoint = false;
    for (; i < n; ++i) {
        const char c = line[i];
        if (IsDigit(c))
            bDigit = true;
        else if ((c == '.' || (c == ',' && bDecimalComma)) && !bPoint)
            bPoint = true;
        else
            break;
    }
    if (!bDigit || i >= n || (line[i] != 'E' && line[i] != 'e'))
        return 0;
    ++i;
    if (i < n && (line[i] == '+' || line[i] == '-'))
        ++i;
    if (i < n && !IsSeparator(line[i], bDecimalComma) && !(line[i] == '$' && i + 1 < n && line[i + 1] == '$'))
        return 0;
    return i;
}

/// The next number of a plain line from position i on: its characters [b, i) after the sign, the
/// sign, and whether it holds a digit. False at the end of the line.
struct SPlainToken {
    size_t b = 0;
    bool bNegative = false, bDigit = false;
};
bool NextPlainToken(std::string_view line, size_t& i, SPlainToken& tok)
{
    while (i < line.size() && IsPlainBlank(line[i]))
        ++i;
    if (i >= line.size())
        return false;
    tok.bNegative = line[i] == '-';
    if (line[i] == '+' || line[i] == '-')
        ++i;
    tok.b = i;
    tok.bDigit = false;
    for (; i < line.size() && !IsPlainBlank(line[i]); ++i)
        tok.bDigit = tok.bDigit || IsDigit(line[i]);
    return true;
}

/// Whether a line holds numbers in free format only (a sign, digits, a point, an exponent "E" or
/// "e" with or without its sign, "?" and separators): then an "E" or "e" after a number's digits
/// can be its exponent, not a squeezed digit of the next value. A line with any other letter of
/// the compressed forms, or an "E" or "e" where no exponent can stand, is read by the forms.
bool IsFreeFormatLine(std::string_view line, bool bDecimalComma)
{
    bool bDigit = false, bExp = false; // of the number being read
    const size_t n = line.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = line[i];
        const char next = i + 1 < n ? line[i + 1] : 0;
        if (IsDigit(c)) {
            bDigit = true;
        } else if (c == '.' || (c == ',' && bDecimalComma)) {
            if (bExp)
                return false;
        } else if (c == ' ' || c == '\t' || c == ';' || c == '\r' || c == '\n' || c == ',' || c == '?') {
            bDigit = bExp = false;
        } else if (c == '+' || c == '-') {
            if (i == 0 || (line[i - 1] != 'E' && line[i - 1] != 'e'))
                bDigit = bExp = false; // a new number
        } else if (c == 'E' || c == 'e') {
            const char after = next == '+' || next == '-' ? (i + 2 < n ? line[i + 2] : 0) : next;
            if (!bDigit || bExp || !IsDigit(after))
                return false;
            bExp = true;
        } else if (c == '$' && next == '$') {
            return true;
        } else {
            return false;
        }
    }
    return true;
}

/// The items of a line, each number's characters kept in a small buffer as they are read. With
/// bFree, an "E" or "e" between digits is an exponent (a free format line); without, only one
/// followed by a sign and a digit is.
class CLineItems {
public:
    CLineItems(std::string_view line, bool bDecimalComma, bool bFree, std::vector<SItem>& items)
        : m_line(line), m_bComma(bDecimalComma), m_bFree(bFree), m_items(items)
    {
        m_items.clear();
    }

    void Read(bool* pbLong)
    {
        if (ReadPlain()) {
            *pbLong = m_bLong;
            return;
        }
        const size_t n = m_line.size();
        const char* t = m_line.data();
        bool bWordStart = true; // at the first character after separators
        for (size_t i = 0; i < n; ++i) {
            const char c = t[i];
            // Digits of a number already started: the most frequent case first.
            if (IsDigit(c) && m_kind != NONE && !m_bSkipping) {
                Append(c);
                continue;
            }
            const char next = i + 1 < n ? t[i + 1] : 0;
            if (c == '$' && next == '$') {
                Flush();
                break;
            }
            if (c == ' ' || c == '\t' || c == ';' || c == '\r' || c == '\n' || (c == ',' && !m_bComma)) {
                Flush();
                m_bSkipping = false;
                bWordStart = true;
                continue;
            }
            if (m_bSkipping)
                continue;
            if (bWordStart) {
                bWordStart = false;
                // A word that is a number cut off after its exponent's letter or sign is refused,
                // not read as a number and a squeezed digit.
                if (const size_t e = CutOffEnd(m_line, i, m_bComma)) {
                    Flush();
                    m_items.push_back({EItem::BAD, EAsdfBad::CUT_OFF, 0, 0, i});
                    i = e - 1;
                    continue;
                }
            }
            m_nAt = i;
            if (IsDigit(c)) {
                Start(AFFN, false, 0);
                Append(c);
            } else if (c == '.' || (c == ',' && m_bComma)) {
                if (m_kind == NONE)
                    Start(AFFN, false, 0);
                Append('.');
            } else if (c == '+' || c == '-') {
                if (m_kind == AFFN && m_nLen > 0 && m_cLast == 'E') {
                    Append(c);
                } else {
                    Flush();
                    m_nAt = i;
                    Start(AFFN, c == '-', 0);
                }
            } else if ((c == 'E' || c == 'e') && m_kind == AFFN && m_bDigit && !m_bExp &&
                       (((next == '+' || next == '-') && i + 2 < n && IsDigit(t[i + 2])) ||
                        (m_bFree && IsDigit(next)))) {
                m_bExp = true;
                Append('E');
            } else if (c == '@' || (c >= 'A' && c <= 'I') || (c >= 'a' && c <= 'i')) {
                Flush();
                m_nAt = i;
                Squeezed(SQZ, c, '@', 'A', 'a');
            } else if (c == '%' || (c >= 'J' && c <= 'R') || (c >= 'j' && c <= 'r')) {
                Flush();
                m_nAt = i;
                Squeezed(DIF, c, '%', 'J', 'j');
            } else if (c >= 'S' && c <= 'Z') {
                Flush();
                m_nAt = i;
                Start(DUP, false, char('1' + (c - 'S')));
            } else if (c == 's') {
                Flush();
                m_nAt = i;
                Start(DUP, false, '9');
            } else if (c == '?') {
                Flush();
                m_items.push_back({EItem::MISSING, EAsdfBad::NONE, 0, 0, i});
            } else {
                // Not a character of any form: the item it is in counts as one bad value.
                m_kind = NONE;
                m_items.push_back({EItem::BAD, EAsdfBad::NOT_A_NUMBER, 0, 0, i});
                m_bSkipping = true;
            }
        }
        Flush();
        *pbLong = m_bLong;
    }

private:
    enum EKind { NONE, AFFN, SQZ, DIF, DUP };

    /// A new number, with its first digit when a letter gave one.
    void Start(EKind kind, bool bNegative, char cFirst)
    {
        m_kind = kind;
        m_bNegative = bNegative;
        m_nStart = m_nAt;
        m_nLen = 0;
        m_bDigit = m_bExp = false;
        m_cLast = 0;
        if (cFirst)
            Append(cFirst);
    }
    void Append(char c)
    {
        if (m_nLen < kMaxNumberChars)
            m_acNum[m_nLen] = c;
        ++m_nLen;
        m_cLast = c;
        m_bDigit = m_bDigit || IsDigit(c);
    }
    void Squeezed(EKind kind, char c, char zero, char plus, char minus)
    {
        if (c == zero)
            Start(kind, false, '0');
        else if (c >= plus && c < plus + 9)
            Start(kind, false, char('1' + (c - plus)));
        else
            Start(kind, true, char('1' + (c - minus)));
    }
    /// A line of plain numbers between blanks (digits and points, a sign only where a number
    /// starts), read as the loop below reads it but a number at a time. False, with nothing read,
    /// for any other line.
    bool ReadPlain()
    {
        const char* t = m_line.data();
        if (!IsPlainLine(m_line))
            return false;
        SPlainToken tok;
        for (size_t i = 0; NextPlainToken(m_line, i, tok);)
            PushNumber(AFFN, t + tok.b, t + i, tok.bDigit, tok.bNegative, tok.b);
        return true;
    }
    void Flush()
    {
        if (m_kind == NONE)
            return;
        const EKind kind = m_kind;
        m_kind = NONE;
        if (m_nLen >= kMaxNumberChars) {
            m_bLong = true;
            m_items.push_back({EItem::BAD, EAsdfBad::TOO_LONG, 0, 0, m_nStart});
            return;
        }
        PushNumber(kind, m_acNum, m_acNum + m_nLen, m_bDigit, m_bNegative, m_nStart);
    }
    /// The item of a number's characters [b, e), which start at nPos of the line.
    void PushNumber(EKind kind, const char* b, const char* e, bool bDigit, bool bNegative, size_t nPos)
    {
        SItem item;
        item.kind = kind == DIF ? EItem::DIF : kind == DUP ? EItem::DUP : EItem::ABS;
        item.nPos = nPos;
        if (size_t(e - b) >= kMaxNumberChars) {
            m_bLong = true;
            m_items.push_back({EItem::BAD, EAsdfBad::TOO_LONG, 0, 0, nPos});
            return;
        }
        if (kind == DUP) {
            auto r = std::from_chars(b, e, item.nCount);
            if (r.ec != std::errc() || r.ptr != e || item.nCount < 1) {
                item.kind = EItem::BAD;
                item.eBad = EAsdfBad::NOT_A_NUMBER;
            }
        } else if (!NumberValue(b, e, bDigit, bNegative, &item.d)) {
            item.kind = EItem::BAD;
            item.eBad = EAsdfBad::NOT_A_NUMBER;
        } else if (m_items.empty() && item.kind == EItem::ABS) {
            item.dUnit = DigitUnit(b, e);
        }
        m_items.push_back(item);
    }

    std::string_view m_line;
    bool m_bComma;
    bool m_bFree; // numbers in free format only: "E" and "e" after digits are exponents
    std::vector<SItem>& m_items;
    EKind m_kind = NONE;
    bool m_bNegative = false;
    bool m_bSkipping = false;
    bool m_bLong = false;
    size_t m_nAt = 0;    // where the character that starts an item stands
    size_t m_nStart = 0; // where the number being read starts
    // The number's characters (the first kMaxNumberChars of them) and what they hold.
    char m_acNum[kMaxNumberChars] = {};
    size_t m_nLen = 0;
    char m_cLast = 0;
    bool m_bDigit = false;
    bool m_bExp = false;
};

constexpr uint64_t kIntPow10[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
constexpr uint64_t kBytes01 = 0x0101010101010101, kBytes80 = 0x8080808080808080;

/// Eight characters as one little-endian word (whole words only where the machine is one).
constexpr bool kWords = std::endian::native == std::endian::little;
uint64_t Word(const char* p)
{
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

/// The high bit of each byte that is no digit; exact up to the first such byte (later bytes may
/// carry from it).
uint64_t NonDigitBytes(uint64_t w)
{
    return ((w + 0x4646464646464646) | (w - 0x3030303030303030)) & kBytes80;
}

/// The high bit of each byte below 14 (CR, LF, tab and other controls); none when there is none.
uint64_t ControlBytes(uint64_t w)
{
    return (w - kBytes01 * 14) & ~w & kBytes80;
}

/// The value of the first n (1 to 8) characters of a word, all digits, the first the highest.
uint64_t DigitsValue(uint64_t w, unsigned n)
{
    uint64_t v = (w - 0x3030303030303030) << (8 * (8 - n)); // the digits, after 8 - n zero digits
    v = v * 10 + (v >> 8);
    return (((v & 0x000000FF000000FF) * 0x000F424000000064) +
            (((v >> 16) & 0x000000FF000000FF) * 0x0000271000000001)) >>
           32;
}

/// The first CR or LF from p on, or e.
const char* LineEnd(const char* p, const char* const e)
{
    if constexpr (kWords) {
        for (; e - p >= 8; p += 8) {
            if (ControlBytes(Word(p)) == 0)
                continue;
            for (const char* q = p; q != p + 8; ++q)
                if (*q == '\r' || *q == '\n')
                    return q;
        }
    }
    while (p != e && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

/// The digits from p on in whole words of [p, e) (none when fewer than eight characters are
/// left) into m (which wraps beyond 19 digits, when it is not read) and nDigits.
void DigitWords(const char*& p, const char* const e, uint64_t& m, size_t& nDigits)
{
    if constexpr (kWords) {
        while (e - p >= 8) {
            const uint64_t w = Word(p);
            const uint64_t nd = NonDigitBytes(w);
            const unsigned n = nd ? unsigned(std::countr_zero(nd)) / 8 : 8;
            if (n == 0)
                return;
            m = m * kIntPow10[n] + DigitsValue(w, n);
            nDigits += n;
            p += n;
            if (n < 8)
                return;
        }
    }
}

/// The line [p, e) of plain numbers between blanks (digits and points, a sign only where a number
/// starts): each number's digits are gathered as they are met (whole words at once where they
/// are), and a short decimal gets its value as ReadShortDecimal gives it (others go to
/// NumberValue). Each ordinate is its value or BAD, with nothing to check or repeat. False at the
/// first character of another kind, with the state untouched and the values read so far to be
/// dropped. Nothing outside [p, e) is read.
bool DecodePlain(const char* p, const char* const e, size_t nMaxValues, SAsdfState& state, SAsdfLine& out)
{
    bool bAny = false;
    bool bLastValue = false; // the last ordinate is a value, and the last value
    double dLastValue = 0;
    for (;;) {
        while (p != e && IsPlainBlank(*p))
            ++p;
        if (p == e)
            break;
        const char* const pWord = p;
        const bool bNegative = *p == '-';
        if (*p == '+' || *p == '-')
            ++p;
        const char* const b = p;
        uint64_t m = 0;
        size_t nDigits = 0;
        const char* pPoint = nullptr;
        bool bPoints = false; // more than one point
        bool bWhole = false;  // the token read from one word: up to 7 digits and a blank
        if constexpr (kWords) {
            if (e - p >= 8) {
                const uint64_t w = Word(p);
                const unsigned n = unsigned(std::countr_zero(NonDigitBytes(w) | (uint64_t(1) << 63))) / 8;
                if (n > 0 && IsPlainBlank(p[n])) {
                    m = DigitsValue(w, n);
                    nDigits = n;
                    p += n;
                    bWhole = true;
                }
            }
        }
        for (; !bWhole;) {
            DigitWords(p, e, m, nDigits);
            if (p == e)
                break;
            const unsigned d = unsigned(static_cast<unsigned char>(*p)) - unsigned('0');
            if (d <= 9) {
                m = m * 10 + d;
                ++nDigits;
            } else if (*p == '.') {
                bPoints = bPoints || pPoint;
                pPoint = p;
            } else if (IsPlainBlank(*p)) {
                break;
            } else {
                return false;
            }
            ++p;
        }
        const bool bAbscissa = !bAny;
        bAny = true;
        const bool bRoom = out.values.size() < nMaxValues;
        SAsdfValue v{SAsdfValue::BAD, 0};
        EAsdfBad eBad = EAsdfBad::NOT_A_NUMBER;
        const size_t nFrac = pPoint ? size_t(p - pPoint - 1) : 0;
        if (size_t(p - b) >= kMaxNumberChars) {
            out.bLongNumber = true;
            eBad = EAsdfBad::TOO_LONG;
        } else {
            double d = 0;
            bool bOk = true;
            if (bPoints || !ShortDecimalValue(m, nDigits, -int(std::min<size_t>(nFrac, 1000)), &d)) {
                double x = 0; // its own variable, so that d can stay in a register
                bOk = NumberValue(b, p, nDigits > 0, false, &x);
                d = x;
            }
            if (bOk)
                v = {SAsdfValue::VALUE, bNegative ? -d : d};
        }
        if (bAbscissa) {
            if (v.nKind == SAsdfValue::VALUE) {
                out.bAbscissa = true;
                out.dAbscissa = v.d;
                out.dUnit = std::pow(10.0, -double(nFrac));
            }
            continue;
        }
        if (v.nKind == SAsdfValue::VALUE) {
            bLastValue = true;
            dLastValue = v.d;
        } else {
            bLastValue = false;
        }
        if (!bRoom) {
            ++out.nBeyond;
            continue;
        }
        if (v.nKind == SAsdfValue::BAD && out.eBad == EAsdfBad::NONE) {
            out.eBad = eBad;
            out.sBad.assign(pWord, p);
        }
        out.values.push_back(v);
    }
    if (bAny) {
        // The line leaves its last value, which stands for the last ordinate unless that is bad.
        state.bCheckPending = false;
        state.bHaveLast = bLastValue;
        state.dLast = dLastValue;
    }
    return true;
}

bool SameValue(double a, double b)
{
    return std::fabs(a - b) <= 1e-7 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

int64_t SaturatingAdd(int64_t a, int64_t b)
{
    return a > INT64_MAX - b ? INT64_MAX : a + b;
}

void ClearLine(SAsdfLine& out)
{
    out.values.clear();
    out.nBeyond = 0;
    out.bCheckRead = out.bCheckNumber = out.bCheckFailed = out.bLongNumber = false;
    out.dCheck = 0;
    out.bAbscissa = out.bAbscissaChecked = out.bAbscissaOff = false;
    out.dAbscissa = out.dUnit = out.dDue = 0;
    out.eBad = EAsdfBad::NONE;
    out.sBad.clear();
}

/// The ordinates of a line's items (item 0 is its abscissa) and the state it leaves.
void Interpret(const std::vector<SItem>& items, std::string_view line, bool bComma, size_t nMaxValues,
               SAsdfState& state, SAsdfLine& out)
{
    if (items.empty())
        return;
    if (items[0].kind == EItem::ABS) {
        out.bAbscissa = true;
        out.dAbscissa = items[0].d;
        out.dUnit = items[0].dUnit;
    }
    bool bHaveLast = false, bLastMissing = false, bLastDif = false, bCheck = state.bCheckPending;
    double dLast = 0, dLastDif = 0;
    auto put = [&](int8_t kind, double d, const SItem& it) {
        if (bCheck) { // the Y check value repeats the last value of the line before
            bCheck = false;
            out.bCheckRead = true;
            out.bCheckNumber = kind == SAsdfValue::VALUE;
            out.dCheck = d;
            if (kind != SAsdfValue::VALUE || !state.bHaveLast || !SameValue(d, state.dLast))
                out.bCheckFailed = true;
            return;
        }
        if (out.values.size() >= nMaxValues) {
            out.nBeyond = SaturatingAdd(out.nBeyond, 1);
            return;
        }
        if (kind == SAsdfValue::BAD && out.eBad == EAsdfBad::NONE) {
            out.eBad = it.kind == EItem::BAD ? it.eBad : EAsdfBad::NO_VALUE_BEFORE;
            out.sBad = WordAt(line, it.nPos, bComma);
        }
        out.values.push_back({kind, d});
    };
    for (size_t k = 1; k < items.size(); ++k) {
        const SItem& it = items[k];
        switch (it.kind) {
        case EItem::ABS:
            dLast = it.d;
            bHaveLast = true;
            bLastMissing = bLastDif = false;
            put(SAsdfValue::VALUE, dLast, it);
            break;
        case EItem::DIF:
            if (!bHaveLast && k == 1 && bCheck && state.bHaveLast) {
                // A line that goes on in difference form from the line before has no check value.
                bCheck = false;
                bHaveLast = true;
                dLast = state.dLast;
            }
            if (!bHaveLast) {
                bLastMissing = bLastDif = false;
                put(SAsdfValue::BAD, 0, it);
                break;
            }
            dLast += it.d;
            dLastDif = it.d;
            bLastDif = true;
            put(SAsdfValue::VALUE, dLast, it);
            break;
        case EItem::DUP: {
            if (!bHaveLast && !bLastMissing) {
                put(SAsdfValue::BAD, 0, it);
                break;
            }
            // The repeats that fit are made one by one; those past the room only counted.
            int64_t nRest = it.nCount - 1;
            for (; nRest > 0 && out.values.size() < nMaxValues; --nRest) {
                if (bLastMissing) {
                    put(SAsdfValue::MISSING, 0, it);
                    continue;
                }
                if (bLastDif)
                    dLast += dLastDif;
                put(SAsdfValue::VALUE, dLast, it);
            }
            if (nRest > 0) {
                out.nBeyond = SaturatingAdd(out.nBeyond, nRest);
                if (!bLastMissing && bLastDif)
                    dLast += dLastDif * double(nRest);
            }
            break;
        }
        case EItem::MISSING:
            bHaveLast = bLastDif = false;
            bLastMissing = true;
            put(SAsdfValue::MISSING, 0, it);
            break;
        case EItem::BAD:
            bHaveLast = bLastDif = bLastMissing = false;
            put(SAsdfValue::BAD, 0, it);
            break;
        }
    }
    state.bCheckPending = bLastDif;
    state.bHaveLast = bHaveLast;
    state.dLast = dLast;
}

using SUV = std::pair<double, double>; // (f - dFirst, d - dStep) of an axis

/// What a value's writer may have lost to its own arithmetic: two units of single precision, but
/// at most a quarter of a step.
double Slack(double x, double step)
{
    return std::min(std::ldexp(std::fabs(x), -22), 0.25 * std::fabs(step)) + 1e-12 * (1 + std::fabs(x));
}

/// The part of a region where a * u + b * v <= c (a convex polygon clipped by a half plane).
void ClipRegion(const std::vector<SUV>& in, double a, double b, double c, std::vector<SUV>& out)
{
    out.clear();
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const SUV& p = in[i];
        const SUV& q = in[(i + 1) % n];
        const double sp = a * p.first + b * p.second - c, sq = a * q.first + b * q.second - c;
        if (sp <= 0)
            out.push_back(p);
        if ((sp < 0 && sq > 0) || (sp > 0 && sq < 0)) {
            const double t = sp / (sp - sq);
            out.emplace_back(p.first + t * (q.first - p.first), p.second + t * (q.second - p.second));
        }
    }
}

/// The part of a region where lo <= u + k * v <= hi.
void ClipStrip(const std::vector<SUV>& region, double k, double lo, double hi, std::vector<SUV>& out)
{
    thread_local std::vector<SUV> tmp;
    ClipRegion(region, -1, -k, -lo, tmp);
    ClipRegion(tmp, 1, k, hi, out);
}

void ClipStrip(std::vector<SUV>& region, double k, double lo, double hi)
{
    thread_local std::vector<SUV> out;
    ClipStrip(region, k, lo, hi, out);
    region.swap(out);
}

/// The lowest and highest u + k * v of a region.
std::pair<double, double> RegionRange(const std::vector<SUV>& region, double k)
{
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const SUV& p : region) {
        const double x = p.first + k * p.second;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    return {lo, hi};
}

std::vector<SUV> Box(double u0, double u1, double v0, double v1)
{
    return {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
}

/// How far a writer that adds its step in single precision may have drifted from a straight axis
/// over the points from the last line that fitted (or the first X) to point k: half a unit of
/// single precision per point (each sum's rounding), at most a quarter step; none where single
/// precision does not hold the step to a sixteenth (no such writer makes a usable axis there).
double Drift(const SAsdfAxis& a, int64_t k, double x)
{
    int e = 0;
    std::frexp(x, &e);
    const double unit = std::ldexp(1.0, e - 24), step = std::fabs(a.dStep); // the unit of a float
    if (!(unit <= step / 16))
        return 0;
    const double n = double(k > a.nFittedPoint ? k - a.nFittedPoint : a.nFittedPoint - k);
    return std::min(n * 0.5 * unit, 0.25 * step);
}

/// A region widened by w along u (the Minkowski sum with a segment): its left chain, from its
/// top to its bottom vertex, moves by -w and its right chain by +w.
void Widen(std::vector<SUV>& region, double w)
{
    const size_t n = region.size();
    if (n < 3 || !(w > 0))
        return;
    size_t top = 0, bottom = 0;
    for (size_t i = 1; i < n; ++i) {
        const SUV& p = region[i];
        if (p.second > region[top].second || (p.second == region[top].second && p.first < region[top].first))
            top = i;
        if (p.second < region[bottom].second ||
            (p.second == region[bottom].second && p.first < region[bottom].first))
            bottom = i;
    }
    thread_local std::vector<SUV> out;
    out.clear();
    for (size_t i = top;; i = (i + 1) % n) {
        out.emplace_back(region[i].first - w, region[i].second);
        if (i == bottom)
            break;
    }
    for (size_t i = bottom;; i = (i + 1) % n) {
        out.emplace_back(region[i].first + w, region[i].second);
        if (i == top)
            break;
    }
    region.swap(out);
}

/// Drops the vertices of a region that lie on the line through their neighbours.
void DropCollinear(std::vector<SUV>& r)
{
    const size_t n = r.size();
    if (n <= 3)
        return;
    size_t m = 0; // vertices kept, moved to the front; each is judged by its last kept neighbour
    for (size_t i = 0; i < n; ++i) {
        const SUV& a = m > 0 ? r[m - 1] : r[n - 1];
        const SUV& b = r[i];
        const SUV& c = r[(i + 1) % n];
        const double bu = b.first - a.first, bv = b.second - a.second;
        const double cu = c.first - a.first, cv = c.second - a.second;
        const double cross = bu * cv - bv * cu;
        if (cross * cross > 1e-24 * (bu * bu + bv * bv) * (cu * cu + cv * cv) || n - (i - m) <= 3)
            r[m++] = b;
    }
    r.resize(m);
}

/// The regions the header alone allows (see SAsdfAxis).
void HeaderRegions(const SAsdfAxis& a, std::vector<SAsdfAxisRegion>& out)
{
    out.clear();
    const double eF = a.dFirstErr + Slack(a.dFirst, a.dStep);
    const double nLast = double(a.nLastPoint);
    const bool bLast = a.bLast && a.nLastPoint > 0 && std::isfinite(a.dLast);
    // LASTX: u + nLast * v within eL of c.
    const double c = bLast ? a.dLast - (a.dFirst + nLast * a.dStep) : 0;
    const double eL = bLast ? a.dLastErr + Slack(a.dLast, a.dStep) : 0;
    SAsdfAxisRegion delta, last;
    if (a.bDelta) {
        const double eD = a.dStepErr + Slack(a.dStep, a.dStep);
        delta.vertices = Box(-eF, eF, -eD, eD);
        if (bLast) {
            std::vector<SUV> both = delta.vertices;
            ClipStrip(both, nLast, c - eL, c + eL);
            if (both.size() >= 3) {
                out.push_back({std::move(both)});
                return;
            }
        }
        out.push_back(std::move(delta));
    }
    if (bLast) {
        last.vertices = Box(-eF, eF, (c - eL - eF) / nLast, (c + eL + eF) / nLast);
        ClipStrip(last.vertices, nLast, c - eL, c + eL);
        if (last.vertices.size() >= 3)
            out.push_back(std::move(last));
    }
    if (out.empty()) // one point, or nothing to place the step by: the first X alone
        out.push_back({Box(-eF, eF, -eF, eF)});
}

/// The number of fewest digits between a and b (either way round).
double ShortestIn(double a, double b)
{
    const double lo = std::min(a, b), hi = std::max(a, b), mid = 0.5 * (lo + hi);
    if (!(hi > lo) || !std::isfinite(hi - lo))
        return mid;
    const int p0 = int(std::floor(std::log10(hi - lo))) + 1;
    for (int p = p0; p > p0 - 20; --p) {
        const double scale = std::pow(10.0, double(std::abs(p)));
        const double q = p >= 0 ? std::nearbyint(mid / scale) * scale : std::nearbyint(mid * scale) / scale;
        if (q >= lo && q <= hi)
            return q;
    }
    return mid;
}

/// A line's abscissa as the strip of the axes that put its point k there: lo <= u + k * v < hi.
struct SLineStrip {
    int64_t k = 0;
    double base = 0; ///< dFirst + k * dStep
    double lo = 0, hi = 0;
};

SLineStrip LineStrip(const SAsdfAxis& a, const SAsdfLine& line)
{
    SLineStrip s;
    s.k = a.nPoint - (line.bCheckRead ? 1 : 0);
    s.base = a.dFirst + double(s.k) * a.dStep;
    // Rounded (half a unit either way) or cut toward zero (up to a unit of a positive value
    // below it, of a negative one above it).
    const double t = line.dAbscissa, u = line.dUnit;
    double lo = t > 0 ? t - 0.5 * u : t - u, hi = t < 0 ? t + 0.5 * u : t + u;
    lo *= a.dFactor;
    hi *= a.dFactor;
    if (a.dFactor < 0)
        std::swap(lo, hi);
    const double slack = Slack(t * a.dFactor, a.dStep);
    s.lo = lo - slack - s.base;
    s.hi = hi + slack - s.base;
    return s;
}

/// Checks a line's abscissa against the axes that the header and the lines before allow (a line
/// without ordinates places nothing and is not checked).
void CheckAbscissa(SAsdfLine& out, const SAsdfAxis* pAxis)
{
    if (!pAxis || !pAxis->bCheck || (out.values.empty() && out.nBeyond == 0 && !out.bCheckRead))
        return;
    out.bAbscissaChecked = true;
    const int64_t k = pAxis->nPoint - (out.bCheckRead ? 1 : 0);
    out.dDue = (pAxis->dFirst + double(k) * pAxis->dStep) / pAxis->dFactor;
    if (!out.bAbscissa) {
        out.bAbscissaOff = true;
        return;
    }
    thread_local std::vector<SAsdfAxisRegion> header;
    const std::vector<SAsdfAxisRegion>* pRegions = &pAxis->regions;
    if (pRegions->empty()) {
        HeaderRegions(*pAxis, header);
        pRegions = &header;
    }
    const SLineStrip s = LineStrip(*pAxis, out);
    const double drift = Drift(*pAxis, s.k, s.base);
    double dGap = HUGE_VAL, dDue = 0;
    out.bAbscissaOff = true;
    for (const SAsdfAxisRegion& r : *pRegions) {
        auto [lo, hi] = RegionRange(r.vertices, double(s.k));
        lo -= r.dWiden + drift;
        hi += r.dWiden + drift;
        if (s.lo < hi && s.hi > lo) {
            out.bAbscissaOff = false;
            return;
        }
        const double gap = s.lo >= hi ? s.lo - hi : lo - s.hi;
        if (gap < dGap) {
            // The header's own X where the range holds it, else the fewest digits in the range.
            dGap = gap;
            dDue = lo <= 0 && hi >= 0
                       ? s.base / pAxis->dFactor
                       : ShortestIn((s.base + lo) / pAxis->dFactor, (s.base + hi) / pAxis->dFactor);
        }
    }
    out.dDue = dDue;
}

/// What a number's text shows of its digits.
struct SNumberDigits {
    bool bPoint = false, bExp = false;
    int nShown = 1; ///< its digits from the first that is not 0 (at least 1)
    long nLead = 0; ///< the power of ten of its first digit that is not 0 (0 for a zero)
};

SNumberDigits NumberDigits(std::string_view s)
{
    SNumberDigits d;
    const size_t n = s.size();
    size_t i = 0;
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    long nInt = 0, nAll = 0, nFirst = -1; // digits before the point, all digits, the first not 0
    for (; i < n && s[i] != 'e' && s[i] != 'E'; ++i) {
        if (s[i] == '.') {
            d.bPoint = true;
            continue;
        }
        if (!IsDigit(s[i]))
            break;
        if (!d.bPoint)
            ++nInt;
        if (nFirst < 0 && s[i] != '0')
            nFirst = nAll;
        ++nAll;
    }
    long nExp = 0;
    if (i < n) {
        d.bExp = true;
        ++i;
        const bool bNeg = i < n && s[i] == '-';
        if (i < n && (s[i] == '+' || s[i] == '-'))
            ++i;
        for (; i < n && IsDigit(s[i]) && nExp < 100000; ++i)
            nExp = nExp * 10 + (s[i] - '0');
        if (bNeg)
            nExp = -nExp;
    }
    if (nFirst >= 0) {
        d.nShown = int(std::min(nAll - nFirst, 1000L));
        d.nLead = nInt - 1 - nFirst + nExp;
    }
    return d;
}

} // namespace

double BeyondDouble(std::string_view number)
{
    const double d = OutOfRangeValue(number);
    return d == 0 ? std::copysign(std::numeric_limits<double>::denorm_min(), d) : d;
}

double WrittenUnit(std::string_view number)
{
    return DigitUnit(number.data(), number.data() + number.size());
}

double HeaderValueError(std::string_view text, std::string_view alike,
                        std::initializer_list<std::string_view> others)
{
    const SNumberDigits t = NumberDigits(text);
    const double own = WrittenUnit(text);
    if (text.empty() || (t.bPoint && !t.bExp))
        return 0.5 * own;
    double fine = HUGE_VAL; // the finest last digit of the other values with decimals or an exponent
    for (std::string_view p : others)
        if (!p.empty() && p.find_first_of(".eE") != std::string_view::npos)
            fine = std::min(fine, WrittenUnit(p));
    if (!t.bExp && fine == HUGE_VAL)
        return 0.5 * own; // a header of whole numbers
    const int nDigits = std::max(t.nShown, alike.empty() ? 0 : NumberDigits(alike).nShown);
    const double unit = std::pow(10.0, double(t.nLead - nDigits + 1));
    if (!t.bExp)
        return 0.5 * std::max(fine, unit); // unit <= 1: a whole number's digits are all written
    return 0.5 * std::min(own, fine == HUGE_VAL ? own : std::max(fine, unit));
}

void TakeFittedLine(SAsdfAxis& axis, const SAsdfLine& line)
{
    if (!line.bAbscissaChecked || !line.bAbscissa || line.bAbscissaOff)
        return;
    if (axis.regions.empty())
        HeaderRegions(axis, axis.regions);
    const SLineStrip s = LineStrip(axis, line);
    const double drift = Drift(axis, s.k, s.base);
    // The regions the line fits are narrowed to it (where it cuts them); those it does not fit
    // are dropped.
    thread_local std::vector<SUV> clipped;
    for (size_t i = axis.regions.size(); i-- > 0;) {
        SAsdfAxisRegion& r = axis.regions[i];
        const double w = r.dWiden + drift;
        auto [lo, hi] = RegionRange(r.vertices, double(s.k));
        lo -= w;
        hi += w;
        if (!(s.lo < hi && s.hi > lo)) {
            axis.regions.erase(axis.regions.begin() + ptrdiff_t(i));
            continue;
        }
        r.dWiden = w;
        // A line that cuts little of the region there leaves it as it is (a region may always
        // hold more axes than the lines allow).
        if (std::max(s.lo - lo, 0.0) + std::max(hi - s.hi, 0.0) <= 0.125 * (hi - lo))
            continue;
        Widen(r.vertices, w);
        r.dWiden = 0;
        ClipStrip(r.vertices, double(s.k), s.lo, s.hi, clipped);
        DropCollinear(clipped);
        if (clipped.size() < 3)
            axis.regions.erase(axis.regions.begin() + ptrdiff_t(i));
        else if (clipped.size() <= kMaxVertices)
            r.vertices.swap(clipped);
    }
    axis.nFittedPoint = s.k;
}

bool DecodePlainAsdfLine(const char* p, const char* e, size_t nMaxValues, SAsdfState& state, SAsdfLine& out,
                         const char** pLineEnd, const SAsdfAxis* pAxis)
{
    ClearLine(out);
    if (state.bCheckPending)
        return false;
    const char* const pEnd = LineEnd(p, e);
    if (DecodePlain(p, pEnd, nMaxValues, state, out)) {
        CheckAbscissa(out, pAxis);
        *pLineEnd = pEnd;
        return true;
    }
    ClearLine(out);
    return false;
}

SAsdfLine DecodeAsdfLine(std::string_view line, bool bDecimalComma, size_t nMaxValues, SAsdfState& state,
                         const SAsdfAxis* pAxis)
{
    SAsdfLine out;
    DecodeAsdfLine(line, bDecimalComma, nMaxValues, state, out, pAxis);
    return out;
}

void DecodeAsdfLine(std::string_view line, bool bDecimalComma, size_t nMaxValues, SAsdfState& state,
                    SAsdfLine& out, const SAsdfAxis* pAxis)
{
    ClearLine(out);
    if (!state.bCheckPending && DecodePlain(line.data(), line.data() + line.size(), nMaxValues, state, out)) {
        CheckAbscissa(out, pAxis);
        return;
    }
    thread_local std::vector<SItem> items;
    // The free format reading, where it gives an abscissa and an ordinate and its abscissa fits.
    bool bFree = IsFreeFormatLine(line, bDecimalComma);
    SAsdfState freeState = state;
    if (bFree) {
        ClearLine(out);
        CLineItems(line, bDecimalComma, true, items).Read(&out.bLongNumber);
        bFree = items.size() >= 2 && items[0].kind == EItem::ABS;
        if (bFree) {
            Interpret(items, line, bDecimalComma, nMaxValues, freeState, out);
            CheckAbscissa(out, pAxis);
            if (!out.bAbscissaOff) {
                state = freeState;
                return;
            }
        }
    }
    // The compressed reading; the free one after all when neither abscissa fits.
    thread_local SAsdfLine freeLine;
    if (bFree)
        std::swap(freeLine, out);
    ClearLine(out);
    SAsdfState packedState = state;
    CLineItems(line, bDecimalComma, false, items).Read(&out.bLongNumber);
    Interpret(items, line, bDecimalComma, nMaxValues, packedState, out);
    CheckAbscissa(out, pAxis);
    if (bFree && out.bAbscissaOff) {
        std::swap(freeLine, out);
        state = freeState;
        return;
    }
    state = packedState;
}

} // namespace jcamp
