/*
 * Converts text between UTF-8, UTF-16 and Windows-1252 through single code points: a decoder takes
 * one character and moves a position on, an appender writes it in the target form. Both sides turn
 * bad input into U+FFFD, so the string conversions need no error path; only the Windows-1252 ones
 * report a loss. Case mapping and comparison run on the same UTF-8 decoder, while number parsing
 * at the end stands apart. Apart from constant tables nothing is shared, so calls don't depend on
 * each other.
 */
#include "platform/Text.h"

#include <charconv>

namespace plat {

namespace {

// Characters of the bytes 0x80 to 0x9F; the unassigned ones map to the C1 control of the same
// value.
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// Needs pos below s.size(). A pair takes two units: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
// = U+1F600.
char32_t DecodeUtf16(std::u16string_view s, size_t& pos)
{
    char32_t u = s[pos++];
    if (u >= 0xD800 && u <= 0xDBFF) {
        if (pos < s.size() && s[pos] >= 0xDC00 && s[pos] <= 0xDFFF) {
            char32_t lo = s[pos++];
            return 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
        }
        // Only the high half has been consumed, so the unit after it is decoded in its own right
        // and not lost.
        return kReplacementChar;
    }
    if (u >= 0xDC00 && u <= 0xDFFF)
        return kReplacementChar;
    return u;
}

void AppendUtf16(std::u16string& out, char32_t c)
{
    if (IsSurrogate(c) || c > 0x10FFFF)
        c = kReplacementChar;
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        // The 20 bits left after the subtraction are split in halves of ten: U+1F600 leaves
        // 0xF600, giving D83D and DE00.
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

// Assembling the unit from bytes makes the result independent of the host's byte order and of the
// alignment of p.
uint16_t GetUnitLE(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void PutUnitLE(uint8_t* p, char16_t u)
{
    p[0] = static_cast<uint8_t>(u & 0xFF);
    p[1] = static_cast<uint8_t>(u >> 8);
}

} // namespace

char32_t DecodeUtf8(std::string_view s, size_t& pos)
{
    const auto b0 = static_cast<uint8_t>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int len = 0;
    char32_t c = 0;
    char32_t min = 0;
    // C0 and C1 are left out because they could only start overlong forms of ASCII; 80 to BF are
    // continuation bytes and cannot start a character.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        c = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        c = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        c = b0 & 0x07;
        min = 0x10000;
    } else {
        ++pos;
        return kReplacementChar;
    }
    // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
    // is never read past it.
    if (pos + static_cast<size_t>(len) > s.size()) {
        ++pos;
        return kReplacementChar;
    }
    for (int i = 1; i < len; ++i) {
        const auto b = static_cast<uint8_t>(s[pos + static_cast<size_t>(i)]);
        if ((b & 0xC0) != 0x80) {
            // Stepping over the lead byte alone lets decoding resume at the next byte: E2 41 gives
            // U+FFFD and then 'A'.
            ++pos;
            return kReplacementChar;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        c = (c << 6) | (b & 0x3F);
    }
    // The lead byte alone cannot rule these out: E0 80 AF has the right shape but yields 0x2F,
    // below the minimum 0x800, and F4 90 80 80 yields 0x110000.
    if (c < min || c > 0x10FFFF || IsSurrogate(c)) {
        ++pos;
        return kReplacementChar;
    }
    pos += static_cast<size_t>(len);
    return c;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (IsSurrogate(c) || c > 0x10FFFF)
        c = kReplacementChar;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    // Enough for any input, since no character takes more UTF-16 units than UTF-8 bytes.
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();)
        AppendUtf16(out, DecodeUtf8(utf8, pos));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    // Only a starting size: a single unit can need three bytes, and the string then grows.
    out.reserve(utf16.size());
    for (size_t pos = 0; pos < utf16.size();)
        AppendUtf8(out, DecodeUtf16(utf16, pos));
    return out;
}

std::string Utf8ToUtf16LeBytes(std::string_view utf8)
{
    const std::u16string u = Utf8ToUtf16(utf8);
    std::string out(u.size() * 2, '\0');
    for (size_t i = 0; i < u.size(); ++i)
        PutUnitLE(reinterpret_cast<uint8_t*>(out.data()) + 2 * i, u[i]);
    return out;
}

std::string Utf16LeBytesToUtf8(const uint8_t* bytes, size_t nUnits)
{
    std::u16string u(nUnits, u'\0');
    for (size_t i = 0; i < nUnits; ++i)
        u[i] = static_cast<char16_t>(GetUnitLE(bytes + 2 * i));
    return Utf16ToUtf8(u);
}

size_t WriteUtf16Field(uint8_t* dest, size_t nUnits, std::string_view utf8)
{
    if (nUnits == 0)
        return 0;
    const std::u16string u = Utf8ToUtf16(utf8);
    // One unit is held back for the terminator. With nUnits 4 and "ab" followed by U+1F600, n
    // starts at 3, the last kept unit is D83D, and the check below lowers n to 2.
    size_t n = u.size() < nUnits - 1 ? u.size() : nUnits - 1;
    // Never keep the high half of a pair whose low half does not fit.
    if (n > 0 && n < u.size() && u[n - 1] >= 0xD800 && u[n - 1] <= 0xDBFF)
        --n;
    // Runs over the whole field, so old contents behind the text are overwritten with zeros.
    for (size_t i = 0; i < nUnits; ++i)
        PutUnitLE(dest + 2 * i, i < n ? u[i] : u'\0');
    return n;
}

std::string ReadUtf16Field(const uint8_t* src, size_t nUnits)
{
    size_t n = 0;
    // The bound is tested first, so a field without a zero unit is not overrun.
    while (n < nUnits && GetUnitLE(src + 2 * n) != 0)
        ++n;
    return Utf16LeBytesToUtf8(src, n);
}

char32_t Cp1252ToChar(uint8_t b)
{
    if (b >= 0x80 && b <= 0x9F)
        return kHigh1252[b - 0x80];
    return b;
}

int CharToCp1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    // Searches the table backwards: U+20AC is at index 0 and gives 0x80. U+0080 is in no slot and
    // gives -1, whereas U+0081 maps to itself.
    for (int i = 0; i < 32; ++i) {
        if (kHigh1252[i] == c)
            return 0x80 + i;
    }
    return -1;
}

bool FitsCp1252(std::string_view utf8)
{
    // A broken sequence decodes as U+FFFD, which has no byte either.
    for (size_t pos = 0; pos < utf8.size();) {
        if (CharToCp1252(DecodeUtf8(utf8, pos)) < 0)
            return false;
    }
    return true;
}

bool Utf8ToCp1252(std::string_view utf8, std::string& out)
{
    out.clear();
    out.reserve(utf8.size());
    bool exact = true;
    for (size_t pos = 0; pos < utf8.size();) {
        const char32_t c = DecodeUtf8(utf8, pos);
        const int b = CharToCp1252(c);
        if (b < 0) {
            out.push_back('?');
            exact = false;
        } else {
            out.push_back(static_cast<char>(b));
        }
    }
    return exact;
}

std::string Cp1252ToUtf8(std::string_view cp1252)
{
    std::string out;
    out.reserve(cp1252.size());
    for (char ch : cp1252)
        AppendUtf8(out, Cp1252ToChar(static_cast<uint8_t>(ch)));
    return out;
}

char32_t ToUpperChar(char32_t c)
{
    if (c >= U'a' && c <= U'z')
        return c - 0x20;
    // 0xF7 is the division sign, which would otherwise become the multiplication sign 0xD7. 0xFF
    // stays out of the range because its capital is U+0178, handled below.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    switch (c) {
    case 0x0161:
        return 0x0160;
    case 0x0153:
        return 0x0152;
    case 0x017E:
        return 0x017D;
    case 0x00FF:
        return 0x0178;
    default:
        return c;
    }
}

char32_t ToLowerChar(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c + 0x20;
    // Stops at 0xDE, as 0xDF (sharp s) has no capital in this code page and must stay as it is.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    switch (c) {
    case 0x0160:
        return 0x0161;
    case 0x0152:
        return 0x0153;
    case 0x017D:
        return 0x017E;
    case 0x0178:
        return 0x00FF;
    default:
        return c;
    }
}

namespace {
template <class F>
std::string MapChars(std::string_view utf8, F f)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        const size_t start = pos;
        const char32_t c = DecodeUtf8(utf8, pos);
        const char32_t m = f(c);
        // A broken byte decodes to U+FFFD, which neither case function changes, so it takes this
        // branch and its source bytes are copied.
        if (m == c)
            out.append(utf8.substr(start, pos - start)); // keeps broken bytes as they were
        else
            AppendUtf8(out, m);
    }
    return out;
}
} // namespace

std::string ToUpper(std::string_view utf8)
{
    return MapChars(utf8, ToUpperChar);
}

std::string ToLower(std::string_view utf8)
{
    return MapChars(utf8, ToLowerChar);
}

// Order follows the lower-case code points, so "_" (0x5F) sorts before "A" (compared as 0x61).
// When one text is a prefix of the other, the shorter comes first.
int CompareNoCase(std::string_view a, std::string_view b)
{
    size_t i = 0;
    size_t j = 0;
    // ASCII characters one byte at a time, the others decoded.
    while (i < a.size() && j < b.size() && static_cast<unsigned char>(a[i]) < 0x80 &&
           static_cast<unsigned char>(b[j]) < 0x80) {
        const char32_t ca = char32_t(a[i++]), cb = char32_t(b[j++]);
        if (ca == cb)
            continue;
        const char32_t la = ca >= U'A' && ca <= U'Z' ? ca + 0x20 : ca;
        const char32_t lb = cb >= U'A' && cb <= U'Z' ? cb + 0x20 : cb;
        if (la != lb)
            return la < lb ? -1 : 1;
    }
    // Takes over at the first non-ASCII byte on either side and finishes the rest. The first loop
    // consumed whole ASCII characters only, so i and j both stand at the start of a character.
    while (i < a.size() && j < b.size()) {
        const char32_t ca = ToLowerChar(DecodeUtf8(a, i));
        const char32_t cb = ToLowerChar(DecodeUtf8(b, j));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

namespace {

template <class T>
bool ParseTrimmed(std::string_view text, T& value)
{
    const size_t b = text.find_first_not_of(" \t");
    if (b == std::string_view::npos)
        return false;
    const size_t e = text.find_last_not_of(" \t");
    const char* first = text.data() + b;
    const char* last = text.data() + e + 1;
    // std::from_chars accepts a minus sign but no plus sign, so the plus is skipped here. A lone
    // "+" leaves an empty range, which fails.
    if (*first == '+')
        ++first;
    // Parsed into a local so that a failure leaves the caller's value alone. An out-of-range
    // number sets ec; "2.5" read as int32_t stops at the point, so ptr differs from last.
    T v{};
    const auto r = std::from_chars(first, last, v);
    if (r.ec != std::errc() || r.ptr != last)
        return false;
    value = v;
    return true;
}

} // namespace

bool ParseNumber(std::string_view text, double& value)
{
    return ParseTrimmed(text, value);
}

bool ParseNumber(std::string_view text, float& value)
{
    return ParseTrimmed(text, value);
}

bool ParseNumber(std::string_view text, int32_t& value)
{
    return ParseTrimmed(text, value);
}

} // namespace plat
