/*
 * Picks round steps and tick positions for a plot axis, writes the tick labels, and looks up
 * normal quantiles in a table. Mantissa splits a number into rounded decimal digits and an
 * exponent, and EXP10, MANT2 and ROUNDSIG are built on it. AXSCALE widens the range, compares
 * several interval counts and settles the first tick and step, from which AFORM labels tick i. The
 * digitFlag set by AXSCALE belongs with its step and goes on to AFORM, because both pass it to
 * AXROUNDFIRST. The one thing kept between calls is the table in NORMPROBTAB, built on first use.
 */
#include "engine/AxisScale.h"

#include "base/Assert.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

/// |x| as 0.d1..dw x 10^e with the mantissa rounded to w digits: the digits as an integer and e.
void Mantissa(double x, int32_t w, int64_t& digits, int32_t& e)
{
    const double ax = std::fabs(x);
    // Zero has no logarithm. Zero digits also stand for infinity and NaN, so ROUNDSIG turns all
    // three into 0.
    if (ax == 0.0 || !std::isfinite(ax)) {
        digits = 0;
        e = 0;
        return;
    }
    // For 123 and w = 2, log10 is about 2.09, so e = 3, mant = 0.123 and digits = 12. The sign is
    // dropped here, and callers that need it take it from x.
    e = static_cast<int32_t>(std::floor(std::log10(ax))) + 1;
    double scale = std::pow(10.0, w);
    double mant = ax / std::pow(10.0, e);
    // log10 may land a hair off at powers of ten
    if (mant >= 1.0) {
        mant /= 10.0;
        ++e;
    } else if (mant < 0.1) {
        mant *= 10.0;
        --e;
    }
    digits = static_cast<int64_t>(std::floor(mant * scale + 0.5));
    // Rounding can carry into an extra digit: 99.7 with w = 2 gives 100, which becomes 10 while e
    // goes from 2 to 3.
    if (digits >= static_cast<int64_t>(scale)) {
        digits /= 10;
        ++e;
    }
}

/// Writes `digits` with leading zeros to `width` characters at `out`; returns the end.
char* PutDigits(char* out, char* end, int64_t digits, int32_t width)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, digits);
    const int32_t len = static_cast<int32_t>(r.ptr - buf);
    // The padding matters for the two-digit exponent in AFORM, where 7 is written as 07.
    for (int32_t k = len; k < width && out < end; ++k)
        *out++ = '0';
    for (const char* c = buf; c < r.ptr && out < end; ++c)
        *out++ = *c;
    return out;
}

/// "0.<digits>e<e>" read back with from_chars.
template <class T>
T FromDigits(bool negative, int64_t digits, int32_t w, int32_t e)
{
    char text[64];
    char* p = text;
    char* const end = text + sizeof text;
    if (negative)
        *p++ = '-';
    *p++ = '0';
    *p++ = '.';
    // Eight characters are held back for the 'e' and the exponent.
    p = PutDigits(p, end - 8, digits, w);
    *p++ = 'e';
    p = std::to_chars(p, end, e).ptr;
    T v{};
    // Parsing the decimal text gives the value of T nearest to it, so the double result is more
    // accurate than a widened float would be.
    std::from_chars(text, p, v);
    return v;
}

bool IsPlain(float x)
{
    const float a = std::fabs(x);
    // Below a million there are at most six integer digits, which with a sign fit the seven
    // columns AFORM keeps before the point.
    return a >= 1e-6f && a < 1e6f;
}

} // namespace

// The exponent is taken after rounding to two digits, so 99.7 gives 3, in step with the mantissa
// MANT2 returns for the same x.
int32_t EXP10(float x)
{
    int64_t d = 0;
    int32_t e = 0;
    Mantissa(x, 2, d, e);
    return e;
}

int32_t MANT2(float x)
{
    int64_t d = 0;
    int32_t e = 0;
    Mantissa(x, 2, d, e);
    return static_cast<int32_t>(d);
}

void ROUNDSIG(float x, int32_t w, float& single, double& dbl)
{
    w = std::clamp(w, 1, 7);
    int64_t d = 0;
    int32_t e = 0;
    Mantissa(x, w, d, e);
    if (d == 0) {
        single = 0.0f;
        dbl = 0.0;
        return;
    }
    single = FromDigits<float>(x < 0, d, w, e);
    dbl = FromDigits<double>(x < 0, d, w, e);
}

void AXWIDEN(float& low, float& high)
{
    const float c = (low + high) / 2.0f;
    float lo = -5e-5f, hi = 5e-5f;
    if (c != 0.0f) {
        const float twice = 2.0f * std::fabs(c);
        // For a centre of 100 this gives hi = 100.0025 and lo = 99.9975. Taking lo as twice - hi
        // keeps the pair symmetric about the centre.
        hi = twice * 1.00005f / 2.00005f;
        lo = twice - hi;
        // The limits were built from |c|, so a negative centre needs them mirrored and exchanged
        // to keep lo below hi.
        if (c < 0.0f) {
            const float l = lo;
            lo = -hi;
            hi = -l;
        }
    }
    if (low <= high && (lo < low || hi > high)) {
        low = lo;
        high = hi;
    }
}

namespace {

/// The nearest integer, halves away from zero, kept one inside the int32_t range (0 for NaN).
int32_t NearestInt(float v)
{
    if (std::isnan(v))
        return 0;
    // Stopping one short of the int32_t limits leaves room for AXINTRANGE to move an end outwards
    // by one without overflow.
    return static_cast<int32_t>(std::clamp(std::round(static_cast<double>(v)), -2147483646.0, 2147483646.0));
}

} // namespace

void AXINTRANGE(float low, float high, int32_t& first, int32_t& last)
{
    first = NearestInt(low);
    last = NearestInt(high);
    if (first == last) {
        // A range such as 2.1 to 2.4 rounds to 2 and 2; it becomes 1 to 3, so the axis is never
        // empty.
        --first;
        ++last;
    }
}

void AXROUNDFIRST(float& firstSingle, double& firstDouble, float first, float step, int32_t digitFlag)
{
    // Compares the decades of the tick and the step. With first = 0.05 and step = 1 the exponents
    // are -1 and 1, so q = 2 and the tick counts as zero.
    int32_t q = EXP10(first) - EXP10(step) + 4;
    if (q < 3) {
        firstSingle = 0.0f;
        firstDouble = 0.0;
        return;
    }
    // With bit 0 set the digits end at the leading digit of the step: first = 125 and step = 5
    // give q = 6, then 5, hence 3 digits. Without it one more digit is kept, and two at least.
    const bool g = (digitFlag & 1) != 0;
    if (g)
        --q;
    q = std::min(q, 9);
    if (q <= 3 && !g)
        q = 4;
    // q - 2 can be 0 here when the flag is set; ROUNDSIG raises that to one digit.
    ROUNDSIG(first, q - 2, firstSingle, firstDouble);
}

void AXSCALE(float min, float max, float& first, float& last, float& step, int32_t& nIntervals, float& minor,
             int32_t wanted, int32_t flags, int32_t& digitFlag, float margin)
{
    float a = min, b = max;
    // Must come before the swap: AXWIDEN ignores descending ranges, while equal ends are spread
    // apart here and stay ascending.
    AXWIDEN(a, b);
    bool down = false;
    if (a > b) {
        std::swap(a, b);
        down = true;
    }
    // no scale yet: any finite waste is better, however wide the range
    float bestWaste = std::numeric_limits<float>::infinity(), bestStep = 1.0f, bestFirst = a;
    int32_t bestK = 1, bestDiv = 10;
    digitFlag = 0;
    const int32_t n = std::max(wanted, 3);
    // For 3 to 97 with wanted = 5 and no margin, k0 = 5 gives step 20 and ticks 0 to 100, a waste
    // of 6. k0 = 3 gives step 50 over the same ends, which is no improvement, so step 20 with 5
    // intervals stays.
    for (int32_t k0 = n; k0 >= 3; --k0) {
        int32_t k = k0;
        const float r = (b - a) / static_cast<float>(k);
        int32_t m = MANT2(r), e = EXP10(r), div = 10;
        // Rounds the raw step up to 1, 2, 5 or 10 times a power of ten, and to 3 when few
        // intervals are wanted. div splits the step into round minor parts, such as 20 into four
        // fives.
        if (m == 10) {
            div = 10;
        } else if (m <= 20) {
            m = 20;
            div = 4;
        } else if (m <= 30 && n <= 4) {
            m = 30;
            div = 3;
        } else if (m <= 50) {
            m = 50;
            div = 5;
        } else {
            m = 10;
            div = 10;
            ++e;
        }
        const float s = static_cast<float>(m * std::pow(10.0, e - 2));
        // first tick: coarse, then fine search for the smallest fraction of first / step
        float smallest = 1e30f, f = a;
        auto tryT = [&](float t) {
            const float qv = t / s;
            const float frac = std::fabs(qv - std::trunc(qv));
            if (frac <= smallest) {
                smallest = frac;
                f = t;
            }
        };
        // The coarse pass covers one step, from 0.985 s below a to 0.015 s above it, so a tick
        // just inside the range still counts as its start.
        float d = s / 200.0f, t = a - 197.0f * d;
        for (int32_t j = 0; j < 201; ++j, t += d)
            tryT(t);
        // The fine pass spans half a coarse increment on either side of the best t. smallest
        // carries over, so f moves only to a t that is at least as good.
        d = s / 40000.0f;
        t = f - 100.0f * d;
        for (int32_t j = 0; j < 200; ++j, t += d)
            tryT(t);
        float l = f + static_cast<float>(k) * s;
        float p = (l - f) * margin / 2.0f;
        // p is the margin at one end. If the first tick leaves a uncovered even with it, one
        // interval is added below; the next test does the same above b.
        if (f - p > a) {
            f -= s;
            ++k;
            p = (l - f) * margin / 2.0f;
        }
        if (l + p < b) {
            ++k;
            l = f + static_cast<float>(k) * s;
            p = (l - f) * margin / 2.0f;
        }
        // p2 is the margin of an axis one interval shorter. An end interval is dropped when the
        // data would still be covered without it.
        const float p2 = (l - f - s) * margin / 2.0f;
        if (f + s - p2 < a) {
            f += s;
            --k;
        }
        if (l - s + p2 > b)
            --k;
        l = f + static_cast<float>(k) * s;
        p = (l - f) * margin / 2.0f;
        const float waste = (a - (f - p)) + ((l + p) - b);
        // A later, smaller count must cut the waste by more than one percent, so near ties keep
        // more intervals. If no waste is finite, the defaults remain: first a, step 1, one
        // interval and digitFlag 0.
        if (0.99f * bestWaste > waste) {
            bestWaste = waste;
            bestK = k;
            bestStep = s;
            bestFirst = f;
            bestDiv = div;
            digitFlag = -1;
        }
    }
    step = bestStep;
    nIntervals = bestK;
    first = bestFirst;
    minor = step / static_cast<float>(bestDiv);
    if (flags & 1) {
        // A whole step stays however long the axis is (a step of 1 would give one interval per
        // unit); otherwise the integer ends, when they can be counted in 32 bits.
        const bool whole = std::fabs(step - std::round(step)) < 1e-6f;
        const float kIntEnd = 1073741824.0f; // 2^30: the ends and their difference fit in int32_t
        const bool countable = std::fabs(a) < kIntEnd && std::fabs(b) < kIntEnd;
        if (!(whole && step > 0.5f) && countable) {
            int32_t i1 = 0, i2 = 0;
            AXINTRANGE(a, b, i1, i2);
            first = static_cast<float>(i1);
            step = 1.0f;
            minor = 0.5f;
            nIntervals = i2 - i1;
        }
    } else {
        double dbl = 0.0;
        // The search leaves a small residue on the tick, which rounding to the precision of the
        // step removes. first is also passed by value, so writing the output does not disturb the
        // input.
        AXROUNDFIRST(first, dbl, first, step, digitFlag);
    }
    // A descending axis starts at the upper tick with a negative step; nIntervals and minor stay
    // positive.
    if (down) {
        first = first + static_cast<float>(nIntervals) * step;
        step = -step;
    }
    last = first + static_cast<float>(nIntervals) * step;
}

void AFORM(float step, float first, int32_t i, int32_t& len, int32_t digitFlag, char* label)
{
    float x = 0.0f;
    double y = 0.0;
    // Rounds first as AXSCALE does, so label i is built on the same start value. The single v
    // decides the format, and the double y goes into the printed digits.
    AXROUNDFIRST(x, y, first, step, digitFlag);
    const float v = static_cast<float>(i) * step + x;
    char text[64];
    int32_t n = 0;
    int32_t q = EXP10(v) - EXP10(step) + 4;
    // A tick far smaller than the step is rounding residue around zero and is labelled 0.
    if (q < 3 || v == 0.0f) {
        text[n++] = '0';
    } else {
        const bool g = (digitFlag & 1) != 0;
        if (g)
            --q;
        q = std::min(q, 9);
        if (q <= 3 && !g)
            q = 4;
        const int32_t nSig = q - 2;
        if (IsPlain(v)) {
            const int32_t e = EXP10(v);
            // Small values get extra decimals to keep six significant digits: 0.02 has exponent -1
            // and is printed as 0.0200000.
            const int32_t d = e > 0 ? 6 : 6 + std::abs(e);
            const int32_t width = d + 8;
            const double value = static_cast<double>(i) * static_cast<double>(step) + y;
            // the value right-aligned in `width` columns: units digit in column 7, point in column 8
            char num[48];
            const int32_t numLen = static_cast<int32_t>(
                std::to_chars(num, num + sizeof num, value, std::chars_format::fixed, d).ptr - num);
            char field[64];
            const int32_t fieldLen = std::max(width, numLen);
            std::memset(field, ' ', sizeof field);
            std::memcpy(field + (fieldLen - numLen), num, static_cast<size_t>(numLen));
            if (fieldLen >= 7) {
                if (field[6] == ' ') {
                    field[6] = '0';
                } else if (field[6] == '-') {
                    field[5] = '-';
                    field[6] = '0';
                }
            }
            int32_t p = 0;
            while (p < fieldLen && field[p] == ' ')
                ++p;
            int32_t end = p, dot = -1;
            bool point = false;
            int32_t sig = 0;
            for (int32_t c = 0; c < fieldLen; ++c)
                if (field[c] == '.')
                    dot = c;
            // Digits are cut here, not rounded; the conversion above has already rounded. A
            // single-precision 0.02 lies slightly below 0.02 and would otherwise be cut to 0.01.
            // The sign and leading zeros are copied but not counted.
            for (int32_t c = p; c < fieldLen; ++c) {
                const char ch = field[c];
                end = c;
                if (ch == '.') {
                    point = true;
                    continue;
                }
                if ((ch == '0' && sig == 0) || ch == '-')
                    continue;
                ++sig;
                if (sig >= std::max(nSig, 1))
                    break;
            }
            for (int32_t c = p; c <= end; ++c)
                text[n++] = field[c];
            // without a point the integer part keeps its magnitude
            if (!point && dot > end + 1)
                for (int32_t c = end + 1; c < dot; ++c)
                    text[n++] = '0';
        } else {
            // Gives forms such as 0.15E+07. A minus sign takes the place of the leading zero, so
            // -.15E+07 has the same length.
            const int32_t w = nSig >= 2 ? nSig : 1;
            int64_t digits = 0;
            int32_t e = 0;
            Mantissa(v, w, digits, e);
            char* p = text;
            char* const end = text + sizeof text;
            *p++ = v < 0.0f ? '-' : '0';
            *p++ = '.';
            p = PutDigits(p, end - 8, digits, w);
            *p++ = 'E';
            *p++ = e < 0 ? '-' : '+';
            p = PutDigits(p, end, std::abs(e), 2);
            n = static_cast<int32_t>(p - text);
        }
    }
    len = n;
    // Blanks fill the buffer first, so whatever follows the terminator is blank.
    std::memset(label, ' ', 16);
    if (len > 15) {
        ReportInternalError("AFORM");
        std::memcpy(label, text, 16);
        return;
    }
    std::memcpy(label, text, static_cast<size_t>(len));
    label[len] = '\0';
}

void NORMPROBTAB(float p, float& quantile)
{
    // Entry k holds the upper-tail probability at z = (k - 1) / 100, rounded to four decimals, so
    // the entries never increase.
    static const std::array<float, 360> table = [] {
        std::array<float, 360> t{};
        for (int k = 1; k <= 360; ++k) {
            const double z = (k - 1) / 100.0;
            const double qv = 0.5 * std::erfc(z / std::sqrt(2.0));
            t[static_cast<size_t>(k - 1)] = static_cast<float>(std::floor(qv * 1e4 + 0.5) / 1e4);
        }
        return t;
    }();
    // If no entry is below p, as for p = 0, k stays at the last entry and the result is 3.59.
    int32_t k = 360;
    for (int32_t j = 2; j <= 360; ++j)
        if (table[static_cast<size_t>(j - 1)] < p) {
            k = j;
            break;
        }
    // Picks the nearer of the two neighbours: p = 0.025 stops at z = 1.97 (0.0244) and steps back
    // to 1.96 (0.0250). The search starts at j = 2, so k - 2 is a valid index.
    if (std::fabs(p - table[static_cast<size_t>(k - 2)]) < std::fabs(p - table[static_cast<size_t>(k - 1)]))
        --k;
    quantile = static_cast<float>(k - 1) / 100.0f;
}
