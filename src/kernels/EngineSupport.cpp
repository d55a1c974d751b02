/*
 * Provides small helpers on raw arrays (counting missing values, copying, filling, searching),
 * conversions between text and numbers, and a clock reading. Text is turned into numbers in two
 * stages: TEXTTOINT and TEXTTOREAL widen the characters into integer codes, which CODESTOINT and
 * CODESTOREAL then parse. Nothing is kept between calls; the caller owns the buffers, and the
 * parsers report through a status in which 0 means success.
 */
#include "kernels/EngineSupport.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

void COUNTMISS(const float* a, int32_t n1, int32_t n2, int32_t& count)
{
    count = 0;
    if (n1 <= 0 || n2 <= 0)
        return;
    // The product is formed in 64 bits because two valid 32-bit sizes can exceed that range: 50000
    // x 50000 is 2.5e9.
    const int64_t n = static_cast<int64_t>(n1) * n2;
    for (int64_t i = 0; i < n; ++i)
        if (ISMISS(a[i]))
            ++count;
}

void COUNTMISSDBL(const double* a, int32_t n1, int32_t n2, int32_t& count)
{
    count = 0;
    if (n1 <= 0 || n2 <= 0)
        return;
    const int64_t n = static_cast<int64_t>(n1) * n2;
    for (int64_t i = 0; i < n; ++i)
        if (ISMISSDBL(a[i]))
            ++count;
}

void COPYVEC(const void* src, void* dst, int32_t n)
{
    // memmove allows the two ranges to overlap. Elements are 4 bytes wide, and the test on n
    // matters because a negative count would turn into a huge size_t.
    if (n > 0)
        std::memmove(dst, src, static_cast<size_t>(n) * 4);
}

void COPYDBL(const void* src, void* dst, int32_t n)
{
    // The counterpart of COPYVEC for 8-byte elements; n counts elements, not bytes.
    if (n > 0)
        std::memmove(dst, src, static_cast<size_t>(n) * 8);
}

void FILLVEC(float value, float* dst, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        dst[i] = value;
}

void FILLVEC(int32_t value, int32_t* dst, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        dst[i] = value;
}

void FILLDBL(double value, double* dst, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        dst[i] = value;
}

void DBLTOREAL(const double* d, float* r, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        r[i] = static_cast<float>(d[i]);
}

int32_t INTPOS(int32_t v, const int32_t* list, int32_t n)
{
    // The first match wins, and positions start at 1 so that 0 can mean not found: 7 in {4, 7, 7}
    // gives 2.
    for (int32_t i = 0; i < n; ++i)
        if (list[i] == v)
            return i + 1;
    return 0;
}

int32_t COUNTCOMMON(const int32_t* a, int32_t na, const int32_t* b, int32_t nb)
{
    int32_t count = 0;
    // Repeats in b are counted each time, repeats in a are not: a = {1, 2, 2} and b = {2, 2, 3}
    // give 2.
    for (int32_t j = 0; j < nb; ++j)
        if (INTPOS(b[j], a, na) != 0)
            ++count;
    return count;
}

void UPPERCH(char& out, char in)
{
    const auto c = static_cast<unsigned char>(in);
    // Only the ASCII letters a to z are shifted; other bytes, including those above 127, pass
    // unchanged whatever the locale.
    out = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : in;
}

int32_t LENTEXT(const char* text, int32_t len)
{
    int32_t n = 0;
    // Trailing blanks and control codes are dropped first. The unsigned cast keeps characters
    // above 127 from looking negative and being dropped too.
    for (int32_t i = len; i >= 1; --i) {
        if (static_cast<unsigned char>(text[i - 1]) > 32) {
            n = i;
            break;
        }
    }
    if (n == 0)
        return 0;
    // A NUL inside the remaining text ends it early: the five characters A, B, NUL, C, D give 2.
    // Blanks just before the NUL still count.
    for (int32_t p = 1; p < n; ++p)
        if (text[p - 1] == '\0')
            return p - 1;
    return n;
}

void TEXTTOINT(const char* text, int32_t n, int32_t& value, int32_t& status)
{
    // The limit matches the buffer below and counts blanks as well, since nothing is trimmed here.
    // Both length errors leave value untouched.
    if (n > 20) {
        status = 10;
        return;
    }
    if (n <= 0) {
        status = -10;
        return;
    }
    int32_t codes[20];
    for (int32_t i = 0; i < n; ++i)
        codes[i] = static_cast<unsigned char>(text[i]);
    status = CODESTOINT(value, codes, n);
}

int32_t CODESTOINT(int32_t& value, const int32_t* codes, int32_t n)
{
    int32_t last = n;
    while (last >= 1 && codes[last - 1] <= 32)
        --last;
    if (last < 1) {
        value = 0;
        return 1;
    }
    // 32-bit accumulator without overflow check: wrap like the original integer arithmetic.
    uint32_t acc = 0;
    uint32_t place = 1;
    bool digitsAllowed = true;
    bool error = true;
    // Digits are read from the right with a growing place value: "-42" adds 2, then 40, and the
    // minus negates the sum. Blanks between digits are skipped, so "1 2" reads as 12.
    for (int32_t i = last; i >= 1; --i) {
        const int32_t c = codes[i - 1];
        if (c <= 32)
            continue;
        if (digitsAllowed && c >= '0' && c <= '9') {
            acc += static_cast<uint32_t>(c - '0') * place;
            place *= 10u;
            error = false;
        } else if (digitsAllowed && c == '-') {
            acc = 0u - acc;
            digitsAllowed = false;
        } else if (digitsAllowed && c == '+') {
            digitsAllowed = false;
        } else {
            error = true;
            // Blocking further digits also makes the error stick, because only an accepted digit
            // clears it. A sign does the same, so "5-3" fails and a lone "-" never clears the
            // initial error.
            digitsAllowed = false;
        }
    }
    if (error) {
        value = 0;
        return 1;
    }
    value = static_cast<int32_t>(acc);
    return 0;
}

void TEXTTOREAL(const char* text, int32_t len, float& value, int32_t& status)
{
    const int32_t n = LENTEXT(text, len);
    if (n > 30) {
        status = 1;
        value = 0.0f;
        return;
    }
    int32_t codes[30];
    for (int32_t i = 0; i < n; ++i)
        codes[i] = static_cast<unsigned char>(text[i]);
    status = CODESTOREAL(value, codes, n);
    // A number too small for the range counts as a valid 0, while one too large keeps status 2.
    if (status == 3) {
        status = 0;
        value = 0.0f;
    }
}

namespace {
bool IsDigitCode(int32_t c)
{
    return c >= '0' && c <= '9';
}

/// The float nearest to the decimal number the classified codes spell (mantissa digits, then the
/// exponent digits when there are any), rounded once rather than digit by digit.
float NearestFloat(const int32_t* codes, int32_t intFirst, int32_t intLast, int32_t fracFirst,
                   int32_t fracLast, int32_t expFirst, int32_t expLast, bool negative, bool negativeExp)
{
    // The text is rebuilt without a plus sign, which from_chars does not accept. An empty digit
    // range has its last index below its first and adds nothing.
    std::string text;
    text.reserve(40);
    if (negative)
        text += '-';
    for (int32_t i = intFirst; i <= intLast; ++i)
        text += static_cast<char>(codes[i]);
    text += '.';
    for (int32_t i = fracFirst; i <= fracLast; ++i)
        text += static_cast<char>(codes[i]);
    if (text.size() == (negative ? 2u : 1u))
        text += '0';
    if (expLast >= expFirst) {
        text += negativeExp ? "e-" : "e";
        for (int32_t i = expFirst; i <= expLast; ++i)
            text += static_cast<char>(codes[i]);
    }
    float f = 0.0f;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), f);
    if (r.ec == std::errc())
        return f;
    // Below the normal range: the double's value, rounded to the nearest denormal.
    double d = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return static_cast<float>(d);
}
} // namespace

int32_t CODESTOREAL(float& value, const int32_t* codes, int32_t n)
{
    value = 0.0f;
    if (n <= 0)
        return 1;

    // The codes are classified in one pass that only records index ranges. In "-12.5E-3" the
    // integer digits are codes 1 to 2, the fraction is code 4 and the exponent is code 7, all
    // counted from 0.
    enum Phase { Leading, Integer, Fraction, ExpSign, Exponent, Trailing };
    Phase phase = Leading;
    int32_t intFirst = 0, intLast = -1;   // integer digits, 0-based inclusive range
    int32_t fracFirst = 0, fracLast = -1; // fraction digits
    int32_t expFirst = 0, expLast = -1;   // exponent digits
    float mantSign = 1.0f, expSign = 1.0f;
    bool pointSeen = false, expSeen = false;

    for (int32_t i = 0; i < n; ++i) {
        const int32_t c = codes[i];
        const bool digit = IsDigitCode(c);
        switch (phase) {
        case Leading:
            if (c <= 32)
                continue;
            if (c == '+' || c == '-') {
                if (c == '-')
                    mantSign = -1.0f;
                continue;
            }
            intFirst = i;
            // The range starts out empty, so ".5" is accepted with no integer digits.
            intLast = i - 1;
            phase = Integer;
            break; // classify this code as part of the mantissa below
        case Trailing:
            // Once a blank has ended the number, only blanks may follow: "1 2" is refused here,
            // unlike in CODESTOINT.
            if (c > 32)
                return 1;
            continue;
        default:
            break;
        }

        if (c <= 32) {
            phase = Trailing;
            continue;
        }
        if (digit) {
            if (phase == Integer)
                intLast = i;
            else if (phase == Fraction)
                fracLast = i;
            else { // ExpSign or Exponent
                if (phase == ExpSign)
                    expFirst = i;
                expLast = i;
                phase = Exponent;
            }
            continue;
        }
        if (c == '+' || c == '-') {
            // Past the leading signs, a sign is legal only between the E and the exponent digits.
            if (phase != ExpSign)
                return 1;
            if (c == '-')
                expSign = -1.0f;
            continue;
        }
        if (c == '.') {
            if (pointSeen || expSeen)
                return 1;
            pointSeen = true;
            fracFirst = i + 1;
            fracLast = i;
            phase = Fraction;
            continue;
        }
        if (c == 'E' || c == 'e') {
            if (expSeen || i == n - 1)
                return 1;
            expSeen = true;
            phase = ExpSign;
            continue;
        }
        return 1;
    }

    // These float sums serve only the zero and range tests; the value returned comes from
    // NearestFloat, which rounds once.
    float ipart = 0.0f;
    for (int32_t i = intFirst; i <= intLast; ++i)
        ipart = ipart * 10.0f + static_cast<float>(codes[i] - '0');
    float fpart = 0.0f;
    for (int32_t i = fracLast; i >= fracFirst; --i)
        fpart = fpart * 0.1f + static_cast<float>(codes[i] - '0') * 0.1f;

    // Zero is settled before the range test, so "0E99" is 0 and not an overflow.
    if (ipart + fpart == 0.0f) {
        value = 0.0f;
        return 0;
    }
    if (expLast < expFirst) {
        value = NearestFloat(codes, intFirst, intLast, fracFirst, fracLast, 0, -1, mantSign < 0.0f, false);
        return 0;
    }

    float e = 0.0f;
    for (int32_t i = expFirst; i <= expLast; ++i)
        e = e * 10.0f + static_cast<float>(codes[i] - '0');
    float e10 = expSign * e;
    // The integer digits add to the magnitude: "1234E33" gives 33 + 3.09 = 36.09 and is refused
    // with status 2, whereas "1E35" just passes.
    if (ipart >= 10.0f)
        e10 += std::log10(ipart);
    if (e10 > 35.0f) {
        value = 0.0f;
        return 2;
    }
    if (e10 < -35.0f) {
        value = 0.0f;
        return 3;
    }
    value = NearestFloat(codes, intFirst, intLast, fracFirst, fracLast, expFirst, expLast, mantSign < 0.0f,
                         expSign < 0.0f);
    return 0;
}

void INTTOTEXT(char* text, int32_t len, int32_t value)
{
    if (len <= 0)
        return;
    std::memset(text, ' ', static_cast<size_t>(len));
    const int32_t w = len < 20 ? len : 20;
    char digits[16];
    int k = 0;
    // The 64-bit copy lets the smallest 32-bit integer be negated without overflow.
    int64_t v = value;
    const bool negative = v < 0;
    if (negative)
        v = -v;
    do {
        digits[k++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    const int32_t need = k + (negative ? 1 : 0);
    // A number that does not fit is shown as asterisks instead of being cut: -125 needs 4 places
    // and gives "***" in a field of 3. No terminating NUL is written in either case.
    if (need > w) {
        std::memset(text, '*', static_cast<size_t>(w));
        return;
    }
    int32_t pos = 0;
    if (negative)
        text[pos++] = '-';
    while (k > 0)
        text[pos++] = digits[--k];
}

void DATETIME7(int32_t stamp[7])
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    time_t secs = ts.tv_sec;
    localtime_r(&secs, &local);
    // Nanoseconds become hundredths of a second, 0 to 99. The fields run from finest to coarsest
    // and come from a single clock reading, so they belong to the same instant.
    stamp[0] = static_cast<int32_t>(ts.tv_nsec / 10000000);
    // tm_sec can be 60 in a leap second; it is held at 59.
    stamp[1] = local.tm_sec > 59 ? 59 : local.tm_sec;
    stamp[2] = local.tm_min;
    stamp[3] = local.tm_hour;
    stamp[4] = local.tm_mday;
    // The C library counts months from 0 and years from 1900, hence the two offsets.
    stamp[5] = local.tm_mon + 1;
    stamp[6] = local.tm_year + 1900;
}

void DATETIME7S(int16_t stamp[7])
{
    int32_t s[7];
    DATETIME7(s);
    for (int i = 0; i < 7; ++i)
        stamp[i] = static_cast<int16_t>(s[i]);
}
