#include "impexp/JcampAsdf.h"

#include "impexp/TextCells.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace jcamp {

namespace {

enum class EItem { ABS, DIF, DUP, MISSING, BAD };

struct SItem {
    EItem kind = EItem::ABS;
    double d = 0;
    int64_t nCount = 0;
};

constexpr size_t kMaxNumberChars = 64; // a float in fixed notation has fewer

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
            d = OutOfRangeValue(std::string_view(b, size_t(e - b)));
        else if (r.ec != std::errc() || r.ptr != e || !bDigit)
            bOk = false;
        else
            d = OffFloatTie(d, b, e); // kept in single precision: the float nearest the text
    }
    *pValue = bNegative ? -d : d;
    return bOk;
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
/// is its exponent, not a squeezed digit of the next value. A line with any other letter of the
/// compressed forms, or an "E" or "e" where no exponent can stand, is read by the forms.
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

/// The items of a line, each number's characters kept in a small buffer as they are read.
class CLineItems {
public:
    CLineItems(std::string_view line, bool bDecimalComma, std::vector<SItem>& items)
        : m_line(line), m_bComma(bDecimalComma), m_bFree(IsFreeFormatLine(line, bDecimalComma)),
          m_items(items)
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
                continue;
            }
            if (m_bSkipping)
                continue;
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
                    Start(AFFN, c == '-', 0);
                }
            } else if ((c == 'E' || c == 'e') && m_kind == AFFN && m_bDigit && !m_bExp &&
                       (((next == '+' || next == '-') && i + 2 < n && IsDigit(t[i + 2])) ||
                        (m_bFree && IsDigit(next)))) {
                m_bExp = true;
                Append('E');
            } else if (c == '@' || (c >= 'A' && c <= 'I') || (c >= 'a' && c <= 'i')) {
                Flush();
                Squeezed(SQZ, c, '@', 'A', 'a');
            } else if (c == '%' || (c >= 'J' && c <= 'R') || (c >= 'j' && c <= 'r')) {
                Flush();
                Squeezed(DIF, c, '%', 'J', 'j');
            } else if (c >= 'S' && c <= 'Z') {
                Flush();
                Start(DUP, false, char('1' + (c - 'S')));
            } else if (c == 's') {
                Flush();
                Start(DUP, false, '9');
            } else if (c == '?') {
                Flush();
                m_items.push_back({EItem::MISSING});
            } else {
                // Not a character of any form: the item it is in counts as one bad value.
                m_kind = NONE;
                m_items.push_back({EItem::BAD});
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
            PushNumber(AFFN, t + tok.b, t + i, tok.bDigit, tok.bNegative);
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
            m_items.push_back({EItem::BAD});
            return;
        }
        PushNumber(kind, m_acNum, m_acNum + m_nLen, m_bDigit, m_bNegative);
    }
    /// The item of a number's characters [b, e).
    void PushNumber(EKind kind, const char* b, const char* e, bool bDigit, bool bNegative)
    {
        SItem item;
        item.kind = kind == DIF ? EItem::DIF : kind == DUP ? EItem::DUP : EItem::ABS;
        if (size_t(e - b) >= kMaxNumberChars) {
            m_bLong = true;
            m_items.push_back({EItem::BAD});
            return;
        }
        if (kind == DUP) {
            auto r = std::from_chars(b, e, item.nCount);
            if (r.ec != std::errc() || r.ptr != e || item.nCount < 1)
                item.kind = EItem::BAD;
        } else if (!NumberValue(b, e, bDigit, bNegative, &item.d)) {
            item.kind = EItem::BAD;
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
    for (;;) {
        while (p != e && IsPlainBlank(*p))
            ++p;
        if (p == e)
            break;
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
        if (size_t(p - b) >= kMaxNumberChars) {
            out.bLongNumber = true;
            if (!bAbscissa && out.values.size() < nMaxValues)
                out.values.push_back({SAsdfValue::BAD, 0});
            continue;
        }
        if (bAbscissa || out.values.size() >= nMaxValues)
            continue;
        const size_t nFrac = pPoint ? size_t(p - pPoint - 1) : 0;
        double d = 0;
        bool bOk = true;
        if (bPoints || !ShortDecimalValue(m, nDigits, -int(std::min<size_t>(nFrac, 1000)), &d)) {
            double v = 0; // its own variable, so that d can stay in a register
            bOk = NumberValue(b, p, nDigits > 0, false, &v);
            d = v;
        }
        if (bOk)
            out.values.push_back({SAsdfValue::VALUE, bNegative ? -d : d});
        else
            out.values.push_back({SAsdfValue::BAD, 0});
    }
    if (bAny) {
        // The line leaves its last value, which stands for the last ordinate unless that is bad.
        state.bCheckPending = false;
        state.bHaveLast = !out.values.empty() && out.values.back().nKind == SAsdfValue::VALUE;
        state.dLast = 0;
        for (size_t k = out.values.size(); k-- > 0;)
            if (out.values[k].nKind == SAsdfValue::VALUE) {
                state.dLast = out.values[k].d;
                break;
            }
    }
    return true;
}

bool SameValue(double a, double b)
{
    return std::fabs(a - b) <= 1e-7 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

} // namespace

bool DecodePlainAsdfLine(const char* p, const char* e, size_t nMaxValues, SAsdfState& state, SAsdfLine& out,
                         const char** pLineEnd)
{
    out.values.clear();
    out.bCheckFailed = out.bLongNumber = false;
    if (state.bCheckPending)
        return false;
    const char* const pEnd = LineEnd(p, e);
    if (DecodePlain(p, pEnd, nMaxValues, state, out)) {
        *pLineEnd = pEnd;
        return true;
    }
    out.values.clear();
    out.bLongNumber = false;
    return false;
}

SAsdfLine DecodeAsdfLine(std::string_view line, bool bDecimalComma, size_t nMaxValues, SAsdfState& state)
{
    SAsdfLine out;
    DecodeAsdfLine(line, bDecimalComma, nMaxValues, state, out);
    return out;
}

void DecodeAsdfLine(std::string_view line, bool bDecimalComma, size_t nMaxValues, SAsdfState& state,
                    SAsdfLine& out)
{
    out.values.clear();
    out.bCheckFailed = out.bLongNumber = false;
    if (!state.bCheckPending && DecodePlain(line.data(), line.data() + line.size(), nMaxValues, state, out))
        return;
    out.values.clear();
    out.bLongNumber = false;
    thread_local std::vector<SItem> items;
    CLineItems(line, bDecimalComma, items).Read(&out.bLongNumber);
    if (items.empty())
        return;
    // Item 0 is the abscissa.
    bool bHaveLast = false, bLastMissing = false, bLastDif = false, bCheck = state.bCheckPending;
    double dLast = 0, dLastDif = 0;
    auto put = [&](int8_t kind, double d) {
        if (bCheck) { // the Y check value repeats the last value of the line before
            bCheck = false;
            if (kind != SAsdfValue::VALUE || !state.bHaveLast || !SameValue(d, state.dLast))
                out.bCheckFailed = true;
            return;
        }
        out.values.push_back({kind, d});
    };
    for (size_t k = 1; k < items.size() && out.values.size() < nMaxValues; ++k) {
        const SItem& it = items[k];
        switch (it.kind) {
        case EItem::ABS:
            dLast = it.d;
            bHaveLast = true;
            bLastMissing = bLastDif = false;
            put(SAsdfValue::VALUE, dLast);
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
                put(SAsdfValue::BAD, 0);
                break;
            }
            dLast += it.d;
            dLastDif = it.d;
            bLastDif = true;
            put(SAsdfValue::VALUE, dLast);
            break;
        case EItem::DUP:
            if (!bHaveLast && !bLastMissing) {
                put(SAsdfValue::BAD, 0);
                break;
            }
            for (int64_t r = 1; r < it.nCount && out.values.size() < nMaxValues; ++r) {
                if (bLastMissing) {
                    put(SAsdfValue::MISSING, 0);
                    continue;
                }
                if (bLastDif)
                    dLast += dLastDif;
                put(SAsdfValue::VALUE, dLast);
            }
            break;
        case EItem::MISSING:
            bHaveLast = bLastDif = false;
            bLastMissing = true;
            put(SAsdfValue::MISSING, 0);
            break;
        case EItem::BAD:
            bHaveLast = bLastDif = bLastMissing = false;
            put(SAsdfValue::BAD, 0);
            break;
        }
    }
    state.bCheckPending = bLastDif;
    state.bHaveLast = bHaveLast;
    state.dLast = dLast;
}

} // namespace jcamp
