#include "impexp/TextCells.h"

#include "platform/Text.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>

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
    auto r = std::from_chars(item.data(), item.data() + item.size(), d, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != item.data() + item.size())
        return false;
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
