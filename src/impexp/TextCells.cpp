#include "impexp/TextCells.h"

#include "platform/Text.h"

#include <algorithm>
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

bool ReadFloatItem(std::string_view item, float* pValue)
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
            return false;
    }
    if (item.empty())
        return false;
    double d = 0;
    const char* e = item.data() + item.size();
    if (const char* q = ReadShortDecimal(item.data(), e, &d)) {
        if (q != e)
            return false;
    } else {
        auto r = std::from_chars(item.data(), e, d, std::chars_format::general);
        if (r.ec != std::errc() || r.ptr != e)
            return false;
    }
    // Up to half a unit above the largest float the text still rounds to it.
    constexpr double kFloatLimit = 3.4028235677973366e38;
    if (!std::isfinite(d) || std::fabs(d) >= kFloatLimit)
        return false;
    *pValue = std::fabs(d) > double(FLT_MAX) ? std::copysign(FLT_MAX, float(d > 0 ? 1 : -1))
                                             : static_cast<float>(d);
    return true;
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
