/*
 * Computes tail probabilities, mostly by reducing a statistic to a pair x, y = 1 - x for the
 * incomplete beta function, and adds small numeric helpers. FisherF() and FisherFTest() share
 * FisherTail(), and COSCINDPsiP() chooses between or blends the results of the table and Cochran
 * functions. Failures come back as the missing marker rather than as exceptions raised here.
 * Status conventions differ: the COSCIND functions report 0 for success, while SafeExp() and
 * NormalDensity() report 1.
 */
#include "numeric/MathUtils.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "kernels/Distributions.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Mean squares of smaller magnitude than this count as zero in FisherFTest().
constexpr double kEps = 1.1920928955078125e-07;
constexpr double kMissing = fMissing;

// Critical psi values: 13 rows (probability L(row - 1)) for 11 numbers of effects.
constexpr int kPsiRows = 13;
constexpr int kPsiCols = 11;
// Must stay ascending, since the column search looks for neighbours that enclose n. Within a
// column of the table the values must fall from row to row, or the row search fails.
constexpr int kPsiN[kPsiCols] = {3, 4, 5, 7, 10, 15, 22, 31, 42, 53, 64};
constexpr float kPsiTable[kPsiRows][kPsiCols] = {
    {3.11086f, 2.81077f, 2.7043f, 2.64137f, 2.64001f, 2.67581f, 2.732f, 2.79254f, 2.85406f, 2.90436f,
     2.94609f},
    {2.13137f, 2.11283f, 2.13128f, 2.18285f, 2.24711f, 2.33025f, 2.41602f, 2.49712f, 2.57264f, 2.63173f,
     2.68043f},
    {1.63525f, 1.7262f, 1.78645f, 1.87171f, 1.96287f, 2.06846f, 2.17002f, 2.26247f, 2.34666f, 2.4115f,
     2.4642f},
    {1.41123f, 1.50056f, 1.56668f, 1.66611f, 1.76717f, 1.88225f, 1.99116f, 2.08962f, 2.17775f, 2.2457f,
     2.30028f},
    {1.26205f, 1.35414f, 1.42577f, 1.52729f, 1.632f, 1.75024f, 1.86197f, 1.96332f, 2.0532f, 2.12275f,
     2.17828f},
    {1.15984f, 1.26026f, 1.32823f, 1.42997f, 1.53432f, 1.65318f, 1.76574f, 1.86817f, 1.95881f, 2.02896f,
     2.08503f},
    {1.09645f, 1.19192f, 1.25719f, 1.35687f, 1.46076f, 1.57832f, 1.69076f, 1.79373f, 1.88537f, 1.95568f,
     2.01155f},
    {1.05882f, 1.13832f, 1.20429f, 1.30032f, 1.40246f, 1.51895f, 1.63031f, 1.73303f, 1.82517f, 1.89507f,
     1.95161f},
    {1.03551f, 1.09932f, 1.16277f, 1.25549f, 1.35455f, 1.47046f, 1.58077f, 1.68249f, 1.77403f, 1.84345f,
     1.90119f},
    {1.02096f, 1.0718f, 1.12847f, 1.21694f, 1.31582f, 1.42963f, 1.53865f, 1.64013f, 1.72923f, 1.80013f,
     1.86024f},
    {1.01287f, 1.0519f, 1.10087f, 1.18417f, 1.28252f, 1.39494f, 1.50076f, 1.60217f, 1.69174f, 1.76227f,
     1.82199f},
    {1.00781f, 1.0371f, 1.08006f, 1.15924f, 1.25316f, 1.36314f, 1.46667f, 1.57025f, 1.65789f, 1.72962f,
     1.79098f},
    {1.00478f, 1.02625f, 1.06126f, 1.13659f, 1.22762f, 1.34012f, 1.43716f, 1.54181f, 1.62789f, 1.69718f,
     1.75872f},
};

// Probability of psi-table row r + 1: e^k / (e^k + 1).
double Logistic(int k)
{
    // Table row 0 has probability L(-1) = 0.269, row 1 has L(0) = 0.5 and row 2 has L(1) = 0.731.
    const double e = std::exp(static_cast<double>(k));
    return e / (e + 1.0);
}

} // namespace

double StudentT(double fT, int32_t nDF)
{
    VCHECK(fT >= 0, "StudentT(),1");
    VCHECK(nDF >= 1, "StudentT(),2");
    // P(|T| <= t) = 1 - I_x(df / 2, 1 / 2) with x = df / (df + t^2), in double precision.
    const double df = nDF, t2 = fT * fT;
    const double x = df / (df + t2);
    // An infinite t^2 would make the quotient infinity / infinity, which is NaN, so its limit 1 is
    // put in directly. For t = 1 and df = 1, x and y are both 0.5 and the probability is 0.5.
    const double y = std::isinf(t2) ? 1.0 : t2 / (df + t2);
    int32_t status = 0;
    const double p = IncBetaAccurate(df / 2.0, 0.5, x, y, true, status);
    return status == 0 ? p : kMissing;
}

namespace {

// P(F <= f) (upper false) or P(F > f) (upper true) with (d1, d2) degrees of freedom, each tail
// formed directly; the marker when the incomplete beta fails.
double FisherTail(double fF, int32_t nDF1, int32_t nDF2, bool upper)
{
    const double d1 = nDF1, d2 = nDF2, r = d1 * fF;
    // As above, an infinite r needs its limit 1 put in, while y then becomes 0 by itself. Forming
    // y as its own quotient instead of 1 - x keeps its digits when x is close to 1.
    const double x = std::isinf(r) ? 1.0 : r / (r + d2);
    const double y = d2 / (r + d2);
    int32_t status = 0;
    const double p = IncBetaAccurate(d1 / 2.0, d2 / 2.0, x, y, upper, status);
    return status == 0 ? p : kMissing;
}

} // namespace

double FisherF(double fF, int32_t nDF1, int32_t nDF2)
{
    VCHECK(fF >= 0, "FisherF(),1");
    VCHECK(nDF1 >= 1, "FisherF(),2");
    VCHECK(nDF2 >= 1, "FisherF(),3");
    return FisherTail(fF, nDF1, nDF2, false);
}

// Works through the cases in order: missing input, invalid input, a zero denominator, then the
// real quotient. The return value is true only when both F and P were computed, so a caller that
// ignores it can still read a P of 0 or 1 beside a missing F.
bool FisherFTest(float ms1, int32_t df1, float ms2, int32_t df2, float* pF, float* pP)
{
    if (IsMiss(ms1) || IsMiss(ms2)) {
        *pF = *pP = fMissing;
        return false;
    }
    const double a1 = std::fabs(ms1), a2 = std::fabs(ms2);
    // A negative mean square is tolerated up to kEps, as rounding can produce one: -1e-8 goes on,
    // -0.01 gives two missing values.
    if ((ms1 < 0 && a1 >= kEps) || (ms2 < 0 && a2 >= kEps) || df1 <= 0 || df2 <= 0) {
        *pF = *pP = fMissing;
        return false;
    }
    // With no error variance F is undefined, but P still gets its limit: ms1 = 4 and ms2 = 0 give
    // P = 0, while two zeros give P = 1.
    if (a2 < kEps) {
        *pF = fMissing;
        *pP = a1 < kEps ? 1.0f : 0.0f;
        return false;
    }
    int32_t ok = 0;
    *pF = SAFEDIVIDE(ms1, ms2, ok);
    if (*pF == fMissing) {
        *pP = fMissing;
        return false;
    }
    // A mean square negative only by rounding gives a quotient just below 0: its probability is
    // that of 0, not a failed check.
    const double q = FisherTail(*pF < 0.0f ? 0.0 : *pF, df1, df2, true);
    if (q == kMissing) {
        *pP = fMissing;
        return false;
    }
    *pP = static_cast<float>(q);
    return true;
}

float SafeExp(float x, int* pStatus)
{
    int32_t ok = 0;
    // The base is e rounded to float. The status is 1 on success, and the marker is returned only
    // together with status 0.
    const float e = SAFEPOWER(2.7182817f, x, ok);
    *pStatus = ok ? 1 : 0;
    return ok ? e : fMissing;
}

float NormalDensity(float x, float mean, float variance, int* pStatus)
{
    // Written as a negation so that a NaN variance is refused as well.
    if (!(variance > 0.0f)) {
        *pStatus = 0;
        return 0.0f;
    }
    const float d = x - mean;
    // SafeExp() sets *pStatus for the caller too, so there is no separate success assignment. At x
    // = mean with variance 1 the exponent is 0 and the density is 1 / sqrt(2 pi) = 0.399.
    const float e = SafeExp(-(d * d) / (2.0f * variance), pStatus);
    if (!*pStatus)
        return fMissing;
    return static_cast<float>(e / std::sqrt(2.0 * 3.14159265358979323846 * variance));
}

// Interpolates twice: first between two columns to get the critical values for this n, then
// between two rows to turn x into a probability. x outside the range gives status 1, n outside it
// status 2.
double COSCINDTablePsiP(double x, int32_t n, int* pnStatus)
{
    if (!VCHECK(pnStatus != nullptr, "COSCINDTablePsiP(),1"))
        return kMissing;
    if (!(x >= 1.0)) { // NaN included
        *pnStatus = 1;
        return kMissing;
    }
    if (n < 3 || n > 64) {
        *pnStatus = 2;
        return kMissing;
    }
    *pnStatus = 0;
    double crit[kPsiRows];
    // The last column has no right-hand neighbour, so it is copied; the search below needs kPsiN[i
    // + 1] to exist.
    if (n == kPsiN[kPsiCols - 1]) {
        for (int r = 0; r < kPsiRows; ++r)
            crit[r] = kPsiTable[r][kPsiCols - 1];
    } else {
        int i = 0;
        // Ends without a bounds test because n is from 3 to 63 here, and some pair of neighbours
        // encloses it.
        while (!(kPsiN[i] <= n && n < kPsiN[i + 1]))
            ++i;
        // The weight of the left column. For n = 12, between 10 and 15, w = 3 / 5 = 0.6, so row 1
        // becomes 0.6 x 2.24711 + 0.4 x 2.33025 = 2.28037.
        const double w = static_cast<double>(kPsiN[i + 1] - n) / (kPsiN[i + 1] - kPsiN[i]);
        for (int r = 0; r < kPsiRows; ++r)
            crit[r] = w * kPsiTable[r][i] + (1.0 - w) * kPsiTable[r][i + 1];
    }
    // Beyond the first row the probability would be below 0.269, which the table does not cover.
    // COSCINDPsiP() then turns to the Cochran value.
    if (x > crit[0]) {
        *pnStatus = 1;
        return kMissing;
    }
    if (x < crit[kPsiRows - 1])
        return 1.0;
    for (int m = 0; m < kPsiRows - 1; ++m) {
        if (crit[m] >= x && x >= crit[m + 1]) {
            // f is how far x has moved from row m towards row m + 1. For n = 3 and x = 2, between
            // 2.13137 and 1.63525, f = 0.265 and the result is 0.735 x 0.5 + 0.265 x 0.731 =
            // 0.561.
            const double f = (crit[m] - x) / (crit[m] - crit[m + 1]);
            return (1.0 - f) * Logistic(m - 1) + f * Logistic(m);
        }
    }
    return 1.0; // not reached: the rows are decreasing and x lies within them
}

double COSCINDCochPsiP(double x, int32_t n, int* pnStatus)
{
    if (!VCHECK(pnStatus != nullptr, "COSCINDCochPsiP(),1"))
        return kMissing;
    if (!(x > 0)) { // NaN included
        *pnStatus = 1;
        return kMissing;
    }
    if (n < 2) {
        *pnStatus = 2;
        return kMissing;
    }
    *pnStatus = 0;
    // g = x^2 / (x^2 + n - 1), the incomplete beta argument for a squared t with n - 1 degrees of
    // freedom. The division by x^2 is why x = 0 is refused above.
    const double g = 1.0 / ((n - 1) / (x * x) + 1.0);
    VCHECK(g >= 0, "COSCINDCochPsiP(),3");
    VCHECK(g <= 1, "COSCINDCochPsiP(),4");
    // The upper tail directly, so that a small probability keeps its digits.
    const double x2 = x * x, df = n - 1;
    int32_t status = 0;
    const double q = IncBetaAccurate(0.5, df * 0.5, g, df / (df + x2), true, status);
    *pnStatus = status;
    // The factor n makes this a bound for the largest of n effects, not a probability: for n = 2
    // and x = 1 the tail is 0.5 and the result 1. It is not capped at 1.
    return status == 0 ? n * q : kMissing;
}

// The table decides for probabilities from 0.5 up, Cochran's value for those up to 0.3, and a
// weighted mean in between. Where the table does not apply, Cochran's value is accepted only if it
// is small or n is 2.
double COSCINDPsiP(double x, int32_t n, int* pnStatus)
{
    if (!VCHECK(pnStatus != nullptr, "COSCINDPsiP(),1"))
        return kMissing;
    *pnStatus = 0;
    if (!(x >= 0)) { // NaN included
        *pnStatus = 1;
        return kMissing;
    }
    if (n < 2) {
        *pnStatus = 2;
        return kMissing;
    }
    const double lo = 0.3f, hi = 0.5;
    // Kept apart from *pnStatus because a table failure is not yet a failure of this function.
    int tableStatus = 0;
    const double p1 = COSCINDTablePsiP(x, n, &tableStatus);
    if (tableStatus == 0) {
        if (p1 >= hi)
            return p1;
        const double p2 = COSCINDCochPsiP(x, n, pnStatus);
        if (*pnStatus != 0)
            return kMissing;
        if (p1 > lo) {
            // The weight falls from 1 at lo to 0 at hi, so the result has no jump at either end.
            // For p1 = 0.4 both values count about half.
            const double w = (hi - p1) / (hi - lo);
            return (1.0 - w) * p1 + w * p2;
        }
        return p2;
    }
    const double p2 = COSCINDCochPsiP(x, n, pnStatus);
    if (*pnStatus != 0)
        return kMissing;
    // The table does not cover n = 2, so Cochran's value is returned there whatever its size. For
    // larger n, a value above lo is not trusted and ends in status 10.
    if (n < 3 || p2 <= lo)
        return p2;
    *pnStatus = 10;
    return kMissing;
}

int32_t nint(float fNum)
{
    // 2^31 is exact as a float whereas the largest int32_t is not, so the bounds are tested in
    // float before converting.
    const float fMin = -2147483648.0f, fMax = 2147483648.0f;
    if (!VCHECK(fNum > fMin && fNum < fMax, "nint()"))
        return std::isnan(fNum)
                   ? 0
                   : (fNum > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min());
    float v = fNum;
    // The cast truncates towards zero, so adding 0.5 away from zero rounds: 2.5 becomes 3.0 and
    // gives 3, -2.5 gives -3. Values near zero are left alone and truncate to 0.
    if (fNum > 0.1f)
        v = fNum + 0.5f;
    else if (fNum < -0.1f)
        v = fNum - 0.5f;
    if (v >= fMax) // 0.5 added to the largest float below 2^31 stays below it; kept for safety
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

void GetRomanNumber(int nNumber, std::string& s, bool bClear)
{
    VCHECK(nNumber >= 0, "GetRomanNumber() 1");
    VCHECK(nNumber < 400, "GetRomanNumber() 2");
    if (bClear)
        s.clear();
    int n = nNumber;
    // Takes off the largest part that fits, so the order of the tests matters: 90 must come before
    // 50 and 40 before 10. 399 gives C three times, then XC, then IX. There is no case for CD,
    // hence the limit of 400.
    while (n > 0) {
        if (n >= 100) {
            s += "C";
            n -= 100;
        } else if (n >= 90) {
            s += "XC";
            n -= 90;
        } else if (n >= 50) {
            s += "L";
            n -= 50;
        } else if (n >= 40) {
            s += "XL";
            n -= 40;
        } else if (n >= 10) {
            s += "X";
            n -= 10;
        } else if (n == 9) {
            s += "IX";
            break;
        } else if (n >= 5) {
            s += "V";
            n -= 5;
        } else if (n == 4) {
            s += "IV";
            break;
        } else {
            s += n == 3 ? "III" : n == 2 ? "II" : "I";
            break;
        }
    }
}

std::string GetRomanNumber(int nNumber)
{
    std::string s;
    GetRomanNumber(nNumber, s, true);
    return s;
}

bool SameSign(float a, float b)
{
    if (IsMiss(a) || IsMiss(b))
        return false;
    // Zero sides with the negatives: 0 and -1 agree, 0 and 1 do not.
    return (a > 0 && b > 0) || (a <= 0 && b <= 0);
}

bool IsBetween(float a, float b, float c)
{
    return a <= b ? (a <= c && c <= b) : (b <= c && c <= a);
}

bool IsBetween(int32_t a, int32_t b, int32_t c)
{
    return a <= b ? (a <= c && c <= b) : (b <= c && c <= a);
}

namespace {

// The control word in the run-time library's abstract layout: exception masks 0x10 invalid,
// 0x80000 denormal, 0x08 zero divide, 0x04 overflow, 0x02 underflow, 0x01 inexact; rounding in
// 0x300; precision 53 bits (0x10000).
constexpr unsigned kMaskBits[6][2] = {{1, 0x10u}, {2, 0x80000u}, {4, 0x08u},
                                      {8, 0x04u}, {16, 0x02u},   {32, 0x01u}}; // {x87, word}

// Rebuilds the word from the current exception masks and rounding mode. Rounding to nearest adds
// no bits. The precision bit is set at the start, so the result is not 0.
unsigned CurrentControlWord()
{
    unsigned word = 0x10000u;
    const int32_t masks = FpuExceptionMasks();
    for (const auto& b : kMaskBits)
        if (masks & static_cast<int32_t>(b[0]))
            word |= b[1];
    switch (std::fegetround()) {
    case FE_DOWNWARD:
        word |= 0x100u;
        break;
    case FE_UPWARD:
        word |= 0x200u;
        break;
    case FE_TOWARDZERO:
        word |= 0x300u;
        break;
    default:
        break;
    }
    return word;
}

// Masks what `word` masks; nothing is unmasked and rounding and precision stay as they are.
void LoadMasks(unsigned word)
{
    int32_t x87 = 0;
    for (const auto& b : kMaskBits)
        if (word & b[1])
            x87 |= static_cast<int32_t>(b[0]);
    ExceptionRestore(x87);
}

} // namespace

void SetFPUControlWord(unsigned* pWord)
{
    // Read before any mask changes, because this is the word handed back. As it is not 0, passing
    // it in again takes the loading branch, not the default one.
    const unsigned old = CurrentControlWord();
    std::printf("Previous FPU control word: 0x%.8x\n", old);
    if (*pWord == 0) {
        const unsigned word = (old | 0x4u | 0x2u) & 0xFFFFFu;
        LoadMasks(word);
        std::printf("New FPU control word: 0x%.8x\n", word);
    } else {
        LoadMasks(*pWord & 0xFFFFFu);
    }
    // *pWord is overwritten only after both branches have finished reading the request from it.
    std::fflush(stdout);
    *pWord = old;
}
