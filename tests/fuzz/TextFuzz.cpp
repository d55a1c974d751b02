// Text conversions of outside bytes: UTF-8, UTF-16LE fields and Windows-1252 strings as files
// carry them, letter case, and numbers as text. Each conversion keeps the promises of its header.

#include "FuzzSupport.h"

#include "numeric/Text.h"
#include "platform/Text.h"

#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartOnce();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        // Decoding never fails and always moves on.
        std::string again;
        for (size_t pos = 0; pos < bytes.size();) {
            const size_t before = pos;
            plat::AppendUtf8(again, plat::DecodeUtf8(bytes, pos));
            fuzz::Check(pos > before && pos <= bytes.size(), "decoding does not advance within the text");
        }
        // What decoding gives is valid UTF-8: it survives every round trip unchanged.
        fuzz::Check(plat::Utf16ToUtf8(plat::Utf8ToUtf16(again)) == again,
                    "UTF-16 round trip changes valid UTF-8");
        const std::string le = plat::Utf8ToUtf16LeBytes(again);
        fuzz::Check(le.size() % 2 == 0, "odd number of UTF-16LE bytes");
        fuzz::Check(plat::Utf16LeBytesToUtf8(reinterpret_cast<const uint8_t*>(le.data()), le.size() / 2) ==
                        again,
                    "UTF-16LE round trip changes valid UTF-8");
        (void)plat::Utf16LeBytesToUtf8(data, size / 2);
        (void)plat::ReadUtf16Field(data, size / 2);

        // A fixed field keeps its terminator and never splits a pair.
        std::vector<uint8_t> field(2 * 8 + 2, 0xAB);
        const size_t units = plat::WriteUtf16Field(field.data(), 8, again);
        fuzz::Check(units <= 7, "a field overfilled");
        fuzz::Check(field[14] == 0 && field[15] == 0 && field[16] == 0xAB && field[17] == 0xAB,
                    "a field not terminated or overrun");
        (void)plat::ReadUtf16Field(field.data(), 8);

        // Every byte string comes back unchanged through the code page.
        std::string cp;
        const std::string u = plat::Cp1252ToUtf8(bytes);
        fuzz::Check(plat::Utf8ToCp1252(u, cp) && cp == bytes, "Windows-1252 round trip changes the bytes");
        fuzz::Check(plat::FitsCp1252(u), "converted Windows-1252 text does not fit Windows-1252");
        (void)plat::Utf8ToCp1252(bytes, cp);

        fuzz::Check(plat::EqualsNoCase(plat::ToUpper(again), plat::ToLower(again)),
                    "case changes differ ignoring case");
        (void)plat::CompareNoCase(bytes, again);

        // Numbers as text: the C string ends at the first NUL.
        const std::string text(bytes.substr(0, bytes.find('\0')));
        float v = 0.0f;
        int pos = 0;
        (void)String2Float(text.c_str(), &v, &pos);
        (void)String2FloatM(text.c_str(), &v, &pos);
        (void)FormatFloat(v, 12, 4);
    } catch (const plat::CException&) {
    }
    return 0;
}
