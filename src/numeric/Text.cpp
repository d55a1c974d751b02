#include "numeric/Text.h"

#include "base/Assert.h"
#include "base/MissingValue.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <system_error>

// ---------------------------------------------------------------- numbers

namespace {

std::string ToChars(double v, std::chars_format fmt, int precision)
{
    if (precision >= 0 && precision <= 100) { // the longest fixed form takes 311 + precision bytes
        char small[512];
        auto res = std::to_chars(small, small + sizeof small, v, fmt, precision);
        return res.ec == std::errc() ? std::string(small, res.ptr) : std::string();
    }
    std::string buf(static_cast<size_t>(precision) + 400, '\0');
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, fmt, precision);
    buf.resize(res.ec == std::errc() ? static_cast<size_t>(res.ptr - buf.data()) : 0);
    return buf;
}

std::string PadLeft(std::string s, int nWidth)
{
    if (nWidth > 0 && s.size() < static_cast<size_t>(nWidth))
        s.insert(0, static_cast<size_t>(nWidth) - s.size(), ' ');
    return s;
}

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

std::string FormatFloat(float value, int nWidth, int nPrecision)
{
    VCHECK(nWidth > 0, "FormatFloat(),1");
    VCHECK(nPrecision >= 0, "FormatFloat(),2");
    if (nPrecision < 0)
        nPrecision = 6; // as printf takes a negative precision
    if (IsMiss(value))
        return std::string(nWidth > 1 ? static_cast<size_t>(nWidth - 1) : 0, ' ') + "m";
    double v = value;
    if (!std::isfinite(value))
        return PadLeft(ToChars(v, std::chars_format::fixed, nPrecision), nWidth);
    float a = std::fabs(value);
    if ((a >= 0.1f && a <= 1000.0f) || value == 0.0f)
        return PadLeft(ToChars(v, std::chars_format::fixed, nPrecision), nWidth);
    // The exponent form has three exponent digits before the first is dropped: pad to the width
    // as three digits, then drop one.
    std::string s = ToChars(v, std::chars_format::scientific, nPrecision);
    return PadLeft(s, nWidth - 1);
}

namespace {

int RoundTripPrecision(float value)
{
    const float a = std::fabs(value);
    int nPrecision = 8; // the exponent form: 1 + 8 digits
    if (IsMiss(value) || !std::isfinite(value) || value == 0.0f)
        nPrecision = 7;
    else if (a >= 0.1f && a <= 1000.0f)
        nPrecision = a < 1.0f ? 9 : a < 10.0f ? 8 : 7;
    return nPrecision;
}

} // namespace

std::string FormatFloatRoundTrip(float value, int nWidth)
{
    return FormatFloat(value, nWidth, RoundTripPrecision(value));
}

size_t FormatFloatRoundTripTo(float value, char* buf, size_t nSize)
{
    if (!buf || IsMiss(value) || !std::isfinite(value))
        return 0;
    // FormatFloat's two forms, both at least one character wide.
    const float a = std::fabs(value);
    const bool bFixed = (a >= 0.1f && a <= 1000.0f) || value == 0.0f;
    auto res = std::to_chars(buf, buf + nSize, double(value),
                             bFixed ? std::chars_format::fixed : std::chars_format::scientific,
                             RoundTripPrecision(value));
    return res.ec == std::errc() ? size_t(res.ptr - buf) : 0;
}

bool String2Float(const char* sString, float* pValue, int* pErrorPos)
{
    if (!VCHECK(sString != nullptr, "String2Float-1"))
        return false;
    auto fail = [&](size_t pos) {
        if (pErrorPos)
            *pErrorPos = static_cast<int>(pos);
        return false;
    };
    const size_t len = std::strlen(sString);
    const char* end = sString + len;
    const char* p = sString;
    while (p < end && IsCSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    double d = 0.0;
    const char* stop = sString; // nothing converted: the conversion stops at the very start
    if (p < end && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.')) {
        auto res = std::from_chars(p, end, d, std::chars_format::general);
        if (res.ec == std::errc::result_out_of_range)
            return fail(static_cast<size_t>(res.ptr - sString));
        if (res.ec == std::errc())
            stop = res.ptr;
    }
    if (stop == sString) {
        if (len == 0) { // an empty text converts to 0 at once
            if (pValue)
                *pValue = 0.0f;
            return true;
        }
        return fail(0);
    }
    if (stop != end)
        return fail(static_cast<size_t>(stop - sString));
    if (negative)
        d = -d;
    double a = std::fabs(d);
    if (d == 0.0 || (a >= 1.1754943508222875e-38 && a <= 3.4028234663852886e38)) {
        if (pValue)
            *pValue = static_cast<float>(d);
        return true;
    }
    return fail(len - 1);
}

bool String2FloatM(const char* sString, float* pValue, int* pErrorPos)
{
    if (!VCHECK(sString != nullptr, "String2FloatM-1"))
        return false;
    std::string t(sString);
    size_t b = 0, e = t.size();
    while (b < e && IsCSpace(t[b]))
        ++b;
    while (e > b && IsCSpace(t[e - 1]))
        --e;
    t = t.substr(b, e - b);
    if (t.empty() || t == "m" || t == "M") {
        if (pValue)
            *pValue = fMissing;
        return true;
    }
    return String2Float(sString, pValue, pErrorPos);
}

// ---------------------------------------------------------------- dates

namespace {

// The user's time locale, from the environment; the C locale when that names none.
locale_t UserTimeLocale()
{
    static locale_t loc = [] {
        locale_t l = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
        if (!l)
            l = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
        return l;
    }();
    return loc;
}

std::string TimeWithoutSeconds(std::string fmt)
{
    auto replaceAll = [&](const std::string& from, const std::string& to) {
        for (size_t pos = 0; (pos = fmt.find(from, pos)) != std::string::npos; pos += to.size())
            fmt.replace(pos, from.size(), to);
    };
    replaceAll("%T", "%H:%M");
    replaceAll("%r", "%I:%M %p");
    replaceAll(":%S", "");
    replaceAll(".%S", "");
    replaceAll("%S", "");
    return fmt;
}

std::string StrFTime(const std::string& fmt, const std::tm& tm, locale_t loc)
{
    char buf[256];
    size_t n = strftime_l(buf, sizeof buf, fmt.c_str(), &tm, loc);
    return std::string(buf, n);
}

} // namespace

const char* FormatDateTime(std::string& sResult, std::time_t time, bool bShortDate)
{
    std::tm tm{};
    localtime_r(&time, &tm);
    locale_t loc = UserTimeLocale();
    std::string dateFmt = bShortDate ? nl_langinfo_l(D_FMT, loc) : "%A, %B %d, %Y";
    std::string timeFmt = TimeWithoutSeconds(nl_langinfo_l(T_FMT, loc));
    if (timeFmt.empty())
        timeFmt = "%H:%M";
    sResult = StrFTime(dateFmt, tm, loc) + " " + StrFTime(timeFmt, tm, loc);
    return sResult.c_str();
}

// ---------------------------------------------------------------- text

bool ReplaceFirst(std::string& s, const std::string& sOld, const std::string& sNew)
{
    size_t pos = s.find(sOld);
    if (pos == std::string::npos)
        return false;
    s.replace(pos, sOld.size(), sNew);
    return true;
}

namespace {

constexpr int kMaxGap = 32000;

void ToUpperAscii(char* s)
{
    for (; *s; ++s)
        if (*s >= 'a' && *s <= 'z')
            *s = static_cast<char>(*s - 'a' + 'A');
}

bool Match(const char* name, const char* pattern, bool bFirst)
{
    size_t len = std::strlen(name);
    size_t pos = 0;
    int gmin = 0, gmax = 0;
    for (const char* p = pattern; *p; ++p) {
        if (*p == '*') {
            gmax = kMaxGap;
        } else if (*p == '?') {
            if (bFirst) {
                ++gmin;
                gmax = std::max(gmax, gmin);
            } else {
                if (pos >= len)
                    return false;
                ++pos;
            }
        } else {
            for (int d = gmin; d <= gmax && pos + static_cast<size_t>(d) < len; ++d)
                if (name[pos + static_cast<size_t>(d)] == *p &&
                    Match(name + pos + static_cast<size_t>(d) + 1, p + 1, false))
                    return true;
            return false;
        }
    }
    size_t r = len - pos;
    return static_cast<size_t>(gmin) <= r && r <= static_cast<size_t>(gmax);
}

} // namespace

bool MatchWildcard(char* sName, char* sPattern, bool bFirst)
{
    if (!sName || !sPattern)
        return false;
    ToUpperAscii(sName);
    ToUpperAscii(sPattern);
    return Match(sName, sPattern, bFirst);
}

bool MatchWildcard(std::string sName, std::string sPattern)
{
    return MatchWildcard(sName.data(), sPattern.data(), true);
}

namespace {

// Byte offset of the n-th UTF-8 character (or the size when there are fewer).
size_t Utf8Offset(const std::string& s, size_t nChars)
{
    size_t i = 0;
    for (size_t k = 0; k < nChars && i < s.size(); ++k) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
    }
    return i;
}

size_t Utf8Length(const std::string& s)
{
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace

std::string ShortenWithEllipsis(const std::string& s, int nMax)
{
    if (nMax < 0)
        nMax = 0;
    if (Utf8Length(s) <= static_cast<size_t>(nMax))
        return s;
    std::string head = s.substr(0, Utf8Offset(s, nMax > 0 ? static_cast<size_t>(nMax - 1) : 0));
    while (!head.empty() && IsCSpace(head.back()))
        head.pop_back();
    return head + "\u2026";
}

void TrimBuffer(char* s)
{
    if (!s)
        return;
    size_t len = std::strlen(s);
    size_t b = 0;
    while (b < len && IsCSpace(s[b]))
        ++b;
    size_t e = len;
    while (e > b && IsCSpace(s[e - 1]))
        --e;
    std::memmove(s, s + b, e - b);
    s[e - b] = '\0';
}

char* SafeStrCopy(char* dst, const char* src, int n)
{
    if (!dst || n <= 0)
        return dst;
    size_t max = static_cast<size_t>(n - 1);
    size_t len = src ? std::strlen(src) : 0;
    if (len > max) {
        len = max;
        while (len > 0 && (static_cast<unsigned char>(src[len]) & 0xC0) == 0x80)
            --len; // do not split a character
    }
    if (len)
        std::memcpy(dst, src, len);
    dst[len] = '\0';
    return dst + len;
}
