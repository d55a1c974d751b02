/*
 * Converts text between UTF-8 strings and the fixed UTF-16LE fields of stored records, and hands
 * out zeroed record buffers. The functions that take UTF-8 step through it with DecodeUtf8, which
 * moves the index past each character, so lengths, cuts and writes agree on where characters
 * begin. Writing and reading both keep a field's last unit for the zero, so a field of n units
 * carries at most n - 1 units of text.
 */
#include "store/Record.h"

#include "base/Exceptions.h"
#include "platform/Text.h"

namespace rec {

namespace {

using plat::DecodeUtf8;

void EncodeUtf8(char32_t cp, std::string& out)
{
    plat::AppendUtf8(out, cp);
}

constexpr char32_t kReplacement = plat::kReplacementChar;

} // namespace

size_t Utf16Length(std::string_view text)
{
    size_t n = 0;
    for (size_t i = 0; i < text.size();)
        n += DecodeUtf8(text, i) >= 0x10000 ? 2 : 1;
    return n;
}

std::string CutToUnits(std::string_view text, size_t nUnits)
{
    size_t units = 0;
    size_t i = 0;
    while (i < text.size()) {
        size_t start = i;
        size_t w = DecodeUtf8(text, i) >= 0x10000 ? 2 : 1;
        // With nUnits 3 and two characters above U+FFFF, the second would bring the count to 4, so
        // i returns to its start and only the first is kept.
        if (units + w > nUnits) {
            i = start;
            break;
        }
        units += w;
    }
    return std::string(text.substr(0, i));
}

void PutText(uint8_t* p, size_t nUnits, std::string_view text)
{
    if (nUnits == 0)
        return;
    size_t pos = 0;
    auto put = [&](char16_t u) {
        p[2 * pos] = static_cast<uint8_t>(u & 0xFF);
        p[2 * pos + 1] = static_cast<uint8_t>(u >> 8);
        ++pos;
    };
    for (size_t i = 0; i < text.size();) {
        char32_t cp = DecodeUtf8(text, i);
        // A zero character ends the text here, because GetText would stop at it anyway.
        if (cp == 0)
            break;
        if (cp >= 0x10000) {
            // In a field of 4 units with 2 already written, a pair would need 4 of the 3 usable
            // units; it is dropped whole and writing stops.
            if (pos + 2 > nUnits - 1)
                break;
            // U+1F600 leaves 0xF600 here, which gives the units 0xD83D and 0xDE00.
            cp -= 0x10000;
            put(static_cast<char16_t>(0xD800 + (cp >> 10)));
            put(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            if (pos + 1 > nUnits - 1)
                break;
            put(static_cast<char16_t>(cp));
        }
    }
    put(0);
}

std::string GetText(const uint8_t* p, size_t nUnits)
{
    std::string out;
    if (nUnits == 0)
        return out;
    size_t limit = nUnits - 1;
    auto unit = [&](size_t k) { return static_cast<char16_t>(p[2 * k] | (p[2 * k + 1] << 8)); };
    size_t n = 0;
    bool bAscii = true;
    while (n < limit && unit(n) != 0) {
        bAscii = bAscii && unit(n) < 0x80;
        ++n;
    }
    // Plain ASCII, the common text, a byte per unit.
    if (bAscii) {
        out.resize(n);
        for (size_t k = 0; k < n; ++k)
            out[k] = static_cast<char>(p[2 * k]);
        return out;
    }
    for (size_t k = 0; k < n; ++k) {
        char16_t u = unit(k);
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < n && unit(k + 1) >= 0xDC00 && unit(k + 1) <= 0xDFFF) {
            char32_t cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(unit(k + 1)) - 0xDC00);
            EncodeUtf8(cp, out);
            ++k;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            EncodeUtf8(kReplacement, out);
        } else if (u >= 0x80 && u <= 0x9F) {
            EncodeUtf8(plat::Cp1252ToChar(static_cast<uint8_t>(u)), out);
        } else {
            EncodeUtf8(u, out);
        }
    }
    return out;
}

uint8_t* AllocZeroed(size_t size)
{
    // calloc may return null for size 0, which would look like exhausted memory, so one byte is
    // requested instead.
    void* p = std::calloc(size ? size : 1, 1);
    if (!p)
        throw CMemoryException();
    return static_cast<uint8_t*>(p);
}

} // namespace rec
