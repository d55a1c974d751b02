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

const char* ReadShortDecimal(const char* p, const char* e, double* pValue)
{
    const bool bNeg = p != e && *p == '-';
    if (bNeg)
        ++p;
    // At most 19 digits in all (leading zeros included) fit the 64 bits; more go to from_chars.
    const char* const pInt = p;
    uint64_t m = 0;
    for (; p != e && IsDigit(*p); ++p)
        m = m * 10 + uint64_t(*p - '0');
    size_t nDigits = size_t(p - pInt);
    int nExp = 0;
    if (p != e && *p == '.') {
        const char* const pFrac = ++p;
        for (; p != e && IsDigit(*p); ++p)
            m = m * 10 + uint64_t(*p - '0');
        nExp = -int(std::min<size_t>(size_t(p - pFrac), 1000));
        nDigits += size_t(p - pFrac);
    }
    if (nDigits == 0 || nDigits > 19)
        return nullptr; // before the exponent: from_chars takes the digits on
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
    }
    double d = 0.0;
    if (!ShortDecimalValue(m, nDigits, nExp, &d))
        return nullptr;
    *pValue = bNeg ? -d : d;
    return p;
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

ENumberItem ReadFloatItem(std::string_view item, float* pValue, bool bDecimalComma)
{
    auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    while (!item.empty() && isSpace(item.front()))
        item.remove_prefix(1);
    while (!item.empty() && isSpace(item.back()))
        item.remove_suffix(1);
    if (!item.empty() && item.front() == '+') {
        item.remove_prefix(1);
        if (!item.empty() && (item.front() == '-' || item.front() == '+'))
            return ENumberItem::NOT_NUMBER;
    }
    if (item.empty())
        return ENumberItem::NOT_NUMBER;
    // A decimal comma as a point, in a copy of the item (a number is short; a longer item is none).
    char acPoint[128];
    if (bDecimalComma) {
        const size_t c = item.find(',');
        if (c != std::string_view::npos) {
            if (item.size() > sizeof acPoint || item.find(',', c + 1) != std::string_view::npos ||
                item.find('.') != std::string_view::npos)
                return ENumberItem::NOT_NUMBER;
            std::copy(item.begin(), item.end(), acPoint);
            acPoint[c] = '.';
            item = std::string_view(acPoint, item.size());
        }
    }
    const char* const b = item.data();
    const char* const e = b + item.size();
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
        const double v = OutOfRangeValue(item);
        if (v != 0)
            return ENumberItem::OUT_OF_RANGE;
        *pValue = static_cast<float>(v); // below the smallest float
        return ENumberItem::NUMBER;
    }
    if (!std::isfinite(f)) // "inf", "nan"
        return ENumberItem::NOT_NUMBER;
    *pValue = f;
    return ENumberItem::NUMBER;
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
