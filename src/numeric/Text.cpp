#include "numeric/Text.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "platform/DesktopLocale.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <langinfo.h>
#include <limits>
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
    // A zero is written without a sign (a negative zero left by a subtraction included).
    double v = value == 0.0f ? 0.0 : value;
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
    // The text reads back bit for bit: a negative zero keeps its sign.
    if (value == 0.0f && std::signbit(value))
        return PadLeft("-" + FormatFloat(0.0f, 1, RoundTripPrecision(value)), nWidth);
    return FormatFloat(value, nWidth, RoundTripPrecision(value));
}

namespace {

using U128 = unsigned __int128;

constexpr uint64_t kPow10[] = {1ull,
                               10ull,
                               100ull,
                               1000ull,
                               10000ull,
                               100000ull,
                               1000000ull,
                               10000000ull,
                               100000000ull,
                               1000000000ull,
                               10000000000ull,
                               100000000000ull,
                               1000000000000ull,
                               10000000000000ull,
                               100000000000000ull,
                               1000000000000000ull,
                               10000000000000000ull,
                               100000000000000000ull,
                               1000000000000000000ull,
                               10000000000000000000ull};

U128 Pow10(int n)
{
    return n < 20 ? U128(kPow10[n]) : U128(kPow10[n - 19]) * kPow10[19];
}

/// n / 2^k rounded to the nearest, ties to even (k from 1 to 127).
U128 ShiftRounded(U128 n, int k)
{
    const U128 q = n >> k, r = n & ((U128(1) << k) - 1), half = U128(1) << (k - 1);
    return q + ((r > half || (r == half && (q & 1))) ? 1 : 0);
}

/// n / d rounded to the nearest, ties to even.
U128 DivRounded(U128 n, U128 d)
{
    const U128 q = n / d, r = n % d;
    return q + ((r > d - r || (r == d - r && (q & 1))) ? 1 : 0);
}

/// Exactly nDigits decimal digits of v (leading zeros included) at p.
char* PutDigits(char* p, uint64_t v, int nDigits)
{
    for (int i = nDigits - 1; i >= 0; --i) {
        p[i] = char('0' + v % 10);
        v /= 10;
    }
    return p + nDigits;
}

int DigitCount(uint64_t v)
{
    int n = 1;
    while (n < 20 && v >= kPow10[n])
        ++n;
    return n;
}

/// The float's exact value m * 2^e2 (m below 2^24): to_chars' fixed form with nPrecision
/// decimals, for 0.1 <= |value| <= 1000 (e2 from -27 to -14).
size_t FixedDigits(bool bNegative, uint64_t m, int e2, int nPrecision, char* buf)
{
    // m * 10^9 stays below 2^54
    const uint64_t n = m * kPow10[nPrecision], k = uint64_t(-e2), r = n & ((uint64_t(1) << k) - 1),
                   half = uint64_t(1) << (k - 1);
    const uint64_t q = (n >> k) + ((r > half || (r == half && ((n >> k) & 1))) ? 1 : 0);
    const uint64_t whole = q / kPow10[nPrecision], frac = q % kPow10[nPrecision];
    char* p = buf;
    if (bNegative)
        *p++ = '-';
    p = PutDigits(p, whole, DigitCount(whole));
    *p++ = '.';
    p = PutDigits(p, frac, nPrecision);
    return size_t(p - buf);
}

/// The exponent form with 8 decimals of m * 2^e2 when its decimal exponent lies in -22..38
/// (every product and quotient fits 128 bits); 0 otherwise.
size_t ScientificDigits(bool bNegative, uint64_t m, int e2, char* buf)
{
    // floor(log10(2) * the binary exponent): the decimal exponent or one below it
    int e10 = ((e2 + 23) * 78913) >> 18;
    if (e10 < -22 || e10 > 38)
        return 0;
    // Nine significant digits: m * 2^e2 * 10^(8 - e10), rounded; the estimate of e10 may be one off.
    auto scaled = [&](int e) -> U128 {
        const int t = 8 - e;
        if (t >= 0) {
            if (t > 30)
                return 0;
            const U128 n = U128(m) * Pow10(t);
            return e2 >= 0 ? n << e2 : ShiftRounded(n, -e2);
        }
        if (e2 < 0)
            return 0; // cannot happen above 10^9
        return DivRounded(U128(m) << e2, Pow10(-t));
    };
    U128 s = scaled(e10);
    if (s < kPow10[8]) {
        --e10;
        s = scaled(e10);
    } else if (s >= kPow10[9]) {
        ++e10;
        s = scaled(e10);
    }
    if (s == kPow10[9]) { // rounded up to the next power of ten
        ++e10;
        s = kPow10[8];
    }
    if (s < kPow10[8] || s >= kPow10[9] || e10 < -22 || e10 > 38)
        return 0;
    const uint64_t d = uint64_t(s);
    char* p = buf;
    if (bNegative)
        *p++ = '-';
    *p++ = char('0' + d / kPow10[8]);
    *p++ = '.';
    p = PutDigits(p, d % kPow10[8], 8);
    *p++ = 'e';
    *p++ = e10 < 0 ? '-' : '+';
    p = PutDigits(p, uint64_t(e10 < 0 ? -e10 : e10), 2);
    return size_t(p - buf);
}

} // namespace

size_t FormatFloatRoundTripTo(float value, char* buf, size_t nSize)
{
    if (!buf || IsMiss(value) || !std::isfinite(value))
        return 0;
    // FormatFloat's two forms, both at least one character wide.
    const float a = std::fabs(value);
    const bool bFixed = (a >= 0.1f && a <= 1000.0f) || value == 0.0f;
    const int nPrecision = RoundTripPrecision(value);
    // The digits of the exact value, as to_chars gives them, where integers of 128 bits hold it.
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const int nExp = int((bits >> 23) & 0xFF);
    if (nSize >= 64 && value != 0.0f && nExp != 0) {
        const uint64_t m = (bits & 0x7FFFFF) | 0x800000;
        const int e2 = nExp - 150;
        const size_t n = bFixed ? FixedDigits(bits >> 31, m, e2, nPrecision, buf)
                                : ScientificDigits(bits >> 31, m, e2, buf);
        if (n > 0)
            return n;
    }
    auto res = std::to_chars(buf, buf + nSize, double(value),
                             bFixed ? std::chars_format::fixed : std::chars_format::scientific, nPrecision);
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
    // Straight to the float nearest the text: a double rounded again could land one unit off.
    float f = 0.0f;
    const char* stop = sString; // nothing converted: the conversion stops at the very start
    bool bOutsideFloats = false;
    if (p < end && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.')) {
        auto res = std::from_chars(p, end, f, std::chars_format::general);
        if (res.ec == std::errc::result_out_of_range) {
            double d = 0.0; // within the double range: a number outside the normal floats
            if (std::from_chars(p, end, d, std::chars_format::general).ec != std::errc())
                return fail(static_cast<size_t>(res.ptr - sString));
            bOutsideFloats = true;
        }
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
        f = -f;
    const float a = std::fabs(f);
    if (!bOutsideFloats && (f == 0.0f || (a >= FLT_MIN && a <= FLT_MAX))) {
        if (pValue)
            *pValue = f;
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

namespace {

/// The text with its one comma as the decimal point and the points before it taken out where they
/// stand between groups of three digits ("-1.234,5" gives "-1234.5"); "" for any other text.
std::string AsMeantWithComma(const std::string& s)
{
    const size_t comma = s.find(',');
    if (comma == std::string::npos || s.find(',', comma + 1) != std::string::npos)
        return {};
    const size_t digits = s[0] == '-' || s[0] == '+' ? 1 : 0;
    std::string whole;
    size_t nGroup = 0, nGroups = 0;
    for (size_t i = digits; i < comma; ++i) {
        if (s[i] == '.') {
            if (nGroup == 0 || (nGroups > 0 && nGroup != 3) || nGroup > 3)
                return {};
            ++nGroups;
            nGroup = 0;
            continue;
        }
        whole += s[i];
        ++nGroup;
    }
    if (nGroups > 0 && nGroup != 3)
        return {};
    return s.substr(0, digits) + whole + "." + s.substr(comma + 1);
}

} // namespace

namespace {

/// The text as typed (blanks around dropped) and as meant with its comma the decimal sign, on a
/// desktop of the decimal comma; false where DecimalCommaNote gives no note.
bool ReadWithDecimalComma(const std::string& sText, std::string& sTyped, std::string& sMeant)
{
    if (plat::DesktopDecimalSign() != ',' || sText.find(',') == std::string::npos)
        return false;
    const size_t first = sText.find_first_not_of(" \t");
    const size_t last = sText.find_last_not_of(" \t");
    sTyped = sText.substr(first, last - first + 1);
    sMeant = AsMeantWithComma(sTyped);
    float f = 0;
    int nPos = 0;
    return !sMeant.empty() && String2Float(sMeant.c_str(), &f, &nPos);
}

} // namespace

std::string DecimalCommaNote(const std::string& sText)
{
    std::string typed, meant;
    if (!ReadWithDecimalComma(sText, typed, meant))
        return {};
    const std::string head = "The decimal sign of numbers here is the point, not the comma of your "
                             "desktop's language settings: type ";
    return head + meant + " for " + typed + ".";
}

std::string WholeNumberCommaNote(const std::string& sText)
{
    std::string typed, meant;
    if (!ReadWithDecimalComma(sText, typed, meant))
        return {};
    const std::string head = "Only whole numbers are taken here";
    const size_t point = meant.find('.');
    const std::string whole = meant.substr(0, point);
    const bool bDigitsBefore = whole.find_first_of("0123456789") != std::string::npos;
    if (bDigitsBefore && meant.find_first_not_of('0', point + 1) == std::string::npos)
        return head + ", without a decimal sign: type " + whole + " for " + typed + ".";
    return head + ": " + typed + " is " + meant +
           " with the decimal comma of your desktop's language settings.";
}

std::string WithDecimalCommaNote(const std::string& sRefusal, const std::string& sText)
{
    const std::string note = DecimalCommaNote(sText);
    return note.empty() ? sRefusal : sRefusal + "\n\n" + note;
}

std::string WithWholeNumberCommaNote(const std::string& sRefusal, const std::string& sText)
{
    const std::string note = WholeNumberCommaNote(sText);
    return note.empty() ? sRefusal : sRefusal + "\n\n" + note;
}

// ---------------------------------------------------------------- whole numbers

namespace {

/// The length of the blank at the start of t (0 where none): a space, a tab, U+00A0 and U+202F in
/// UTF-8, the single byte 0xA0 of the old code page.
size_t BlankAt(std::string_view t)
{
    if (t.empty())
        return 0;
    const auto b = [&](size_t i) { return static_cast<unsigned char>(t[i]); };
    if (t[0] == ' ' || t[0] == '\t' || b(0) == 0xA0)
        return 1;
    if (t.size() >= 2 && b(0) == 0xC2 && b(1) == 0xA0)
        return 2;
    if (t.size() >= 3 && b(0) == 0xE2 && b(1) == 0x80 && b(2) == 0xAF)
        return 3;
    return 0;
}

/// The text without the blanks of BlankAt.
std::string WithoutBlanks(std::string_view t)
{
    std::string s;
    s.reserve(t.size());
    while (!t.empty()) {
        const size_t n = BlankAt(t);
        if (n == 0)
            s += t.front();
        t.remove_prefix(n == 0 ? 1 : n);
    }
    return s;
}

/// Reads an optional sign and the digits after it from the start of s: their value (saturated),
/// and where they end; end == 0 where no digit follows.
int64_t ReadSignedDigits(const std::string& s, size_t& end)
{
    size_t i = 0;
    const bool bNeg = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '+' || s[0] == '-'))
        i = 1;
    const size_t first = i;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        const int d = s[i] - '0';
        v = v > (kMax - d) / 10 ? kMax : v * 10 + d;
    }
    end = i > first ? i : 0;
    return bNeg ? -v : v;
}

} // namespace

bool ReadWholeNumber(std::string_view sText, int64_t& n)
{
    const std::string s = WithoutBlanks(sText);
    size_t end = 0;
    const int64_t v = ReadSignedDigits(s, end);
    if (end == 0 || end != s.size())
        return false;
    n = v;
    return true;
}

bool ReadWholeNumber32(std::string_view sText, int32_t& n)
{
    int64_t v = 0;
    if (!ReadWholeNumber(sText, v) || v < std::numeric_limits<int32_t>::min() ||
        v > std::numeric_limits<int32_t>::max())
        return false;
    n = static_cast<int32_t>(v);
    return true;
}

bool IsBlankNumberText(std::string_view sText)
{
    return WithoutBlanks(sText).empty();
}

int64_t LeadingWholeNumber(std::string_view sText)
{
    size_t end = 0;
    const int64_t v = ReadSignedDigits(WithoutBlanks(sText), end);
    return end == 0 ? 0 : v;
}

std::string WholeNumberRefusal(const std::string& sText)
{
    int64_t n = 0;
    if (ReadWholeNumber(sText, n))
        return {};
    if (IsBlankNumberText(sText))
        return kNoNumberSpecified;
    return WithWholeNumberCommaNote(kIllegalNumberSpecified, sText);
}
