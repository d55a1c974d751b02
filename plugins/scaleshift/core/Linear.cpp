/*
 * Applies value * gain + offset to the cells of a data array, and turns the two parameters into
 * text and into stored bytes. ApplyOn reaches the array only through the operation table it is
 * given and hands back the first non-zero status it meets. ParamString writes the parameters
 * through NumberText with seven significant digits, while Store and Restore move the exact bits
 * through PutFloat and GetFloat, so the text may be rounded but the stored form is not.
 */
#include "plugins/scaleshift/core/Linear.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace scaleshift {

// Positive numbers get a blank where negative ones have the minus, and a zero before the point is
// dropped: 0.5 gives " .5", -0.25 gives "-.25" and 1e-5 gives " 1E-05".
std::string NumberText(float v)
{
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v > 0 ? " Inf" : "-Inf";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
    std::string s(buf, res.ptr);
    // Exponent form as "E+nn"/"E-nn".
    if (auto e = s.find('e'); e != std::string::npos) {
        std::string mant = s.substr(0, e), exp = s.substr(e + 1);
        char sign = exp[0] == '-' ? '-' : '+';
        if (exp[0] == '+' || exp[0] == '-')
            exp.erase(0, 1);
        while (exp.size() > 2 && exp[0] == '0')
            exp.erase(0, 1);
        if (exp.size() < 2)
            exp = "0" + exp;
        s = mant + "E" + sign + exp;
    }
    bool negative = !s.empty() && s[0] == '-';
    if (negative)
        s.erase(0, 1);
    if (s.size() > 1 && s[0] == '0' && s[1] == '.')
        s.erase(0, 1);
    return (negative ? "-" : " ") + s;
}

// Reads the number at the start of the text and ignores what follows it, so "12abc" gives 12.
// Without a digit, as in an empty text or "Inf", the result is 0.
float TextNumber(const std::string& text)
{
    const char* b = text.c_str();
    const char* e = b + text.size();
    while (b < e && (*b == ' ' || *b == '\t'))
        ++b;
    // The sign is taken off by hand because std::from_chars does not accept a leading plus.
    bool negative = false;
    if (b < e && (*b == '+' || *b == '-')) {
        negative = *b == '-';
        ++b;
    }
    // Digits with one point, then an optional exponent with at least one digit.
    const char* p = b;
    bool digits = false;
    while (p < e && std::isdigit(static_cast<unsigned char>(*p))) {
        ++p;
        digits = true;
    }
    if (p < e && *p == '.') {
        ++p;
        while (p < e && std::isdigit(static_cast<unsigned char>(*p))) {
            ++p;
            digits = true;
        }
    }
    if (!digits)
        return 0.0f;
    if (p < e && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < e && (*q == '+' || *q == '-'))
            ++q;
        // The end of the number moves past the exponent only when a digit follows, so "2e+" is
        // read as 2.
        if (q < e && std::isdigit(static_cast<unsigned char>(*q))) {
            while (q < e && std::isdigit(static_cast<unsigned char>(*q)))
                ++q;
            p = q;
        }
    }
    double d = 0.0;
    auto res = std::from_chars(b, p, d);
    if (res.ec == std::errc::result_out_of_range)
        d = std::numeric_limits<double>::max();
    // Outside the float range the value is held at the largest float.
    if (std::fabs(d) > double(std::numeric_limits<float>::max()))
        d = d > 0 ? double(std::numeric_limits<float>::max()) : -double(std::numeric_limits<float>::max());
    const float f = static_cast<float>(d);
    return negative ? -f : f;
}

std::string ParamString(const Linear& l)
{
    return "Gain=" + NumberText(l.gain) + ", Offset=" + NumberText(l.offset);
}

namespace {

// The shifts put the lowest byte first on any machine: 1.0f has the bits 3F800000 and becomes 00
// 00 80 3F.
void PutFloat(uint8_t* p, float f)
{
    uint32_t u = 0;
    std::memcpy(&u, &f, 4);
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(u >> (8 * i));
}

float GetFloat(const uint8_t* p)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= uint32_t(p[i]) << (8 * i);
    float f = 0;
    std::memcpy(&f, &u, 4);
    return f;
}

} // namespace

int32_t Store(const Linear& l, size_t nBytes, uint8_t* pBuffer)
{
    if (nBytes != kStorageSize || !pBuffer)
        return VELT_E_INVALIDARG;
    PutFloat(pBuffer, l.gain);
    PutFloat(pBuffer + 4, l.offset);
    return 0;
}

// The check comes before the first assignment, so a refused buffer leaves both parameters as they
// were.
int32_t Restore(Linear& l, size_t nBytes, const uint8_t* pBuffer)
{
    if (nBytes != kStorageSize || !pBuffer)
        return VELT_E_INVALIDARG;
    l.gain = GetFloat(pBuffer);
    l.offset = GetFloat(pBuffer + 4);
    return 0;
}

int32_t ApplyOn(const Linear& l, VeltDataArray* pData, const VeltDataArrayOps* pOps)
{
    if (!pData || !pOps)
        return VELT_E_POINTER;
    int32_t nc = 0, nr = 0;
    if (int32_t sc = pOps->GetDimensions(pData, &nc, &nr); sc != 0)
        return sc;
    double dMissing = 0;
    if (int32_t sc = pOps->GetMissing(pData, &dMissing); sc != 0)
        return sc;
    // The marker is narrowed to float like the values below, so both sides of the comparison carry
    // the same rounding.
    const float m = static_cast<float>(dMissing);
    for (int32_t j = 0; j < nr; ++j)
        for (int32_t i = 0; i < nc; ++i) {
            double dv = 0;
            if (int32_t sc = pOps->GetValue(pData, i, j, &dv); sc != 0)
                return sc;
            const float v = static_cast<float>(dv);
            if (std::fabs(v - m) > 0.0001f) {
                // The product of two floats is exact in double, so rounding to float waits until
                // the offset is added. With gain 2 and offset 1, a 3 becomes 7.
                const float w = static_cast<float>(double(v) * double(l.gain) + double(l.offset));
                if (int32_t sc = pOps->SetValue(pData, i, j, double(w)); sc != 0)
                    return sc;
            }
        }
    return 0;
}

} // namespace scaleshift
