/*
 * Evaluates the regularised incomplete beta function at two levels of precision and inverts it to
 * get F quantiles and class limits. SIGLIMCLAS takes degrees of freedom from GETFREEDAB and passes
 * them to FINV, whose search, like the bisection in BETAROOT, rests on IncBetaTail. INCBETA takes
 * a separate, coarser path through BETACF and GAMMLN. Nothing is kept between calls, and each
 * function with a status sets it to 0 on entry, so a caller must test it before reusing the
 * variable.
 */
#include "kernels/Distributions.h"

#include "base/Assert.h"
#include "kernels/EngineSupport.h"

#include <cmath>

namespace {

// ---- accurate incomplete beta for the quantiles ----------------------------------------------
// The engine's INCBETA stops at a relative tolerance of 3e-7 with a single-precision log-gamma;
// the quantiles need more, so they use this double-precision evaluation.

constexpr double kTiny = 1e-300;

// Continued fraction of I_x(a, b) (modified Lentz), converged to double precision.
double ContinuedFraction(double a, double b, double x, bool& converged)
{
    const double qab = a + b, qap = a + 1.0, qam = a - 1.0;
    double c = 1.0;
    double d = 1.0 - qab * x / qap;
    // A zero here would make the reciprocal below infinite. The tiny value keeps the recurrence
    // finite, and the same guard follows each later update of c and d.
    if (std::fabs(d) < kTiny)
        d = kTiny;
    d = 1.0 / d;
    double h = d;
    converged = false;
    for (int m = 1; m <= 200000; ++m) {
        const double m2 = 2.0 * m;
        // Each pass applies two coefficients of the fraction, the even one here and the odd one
        // below; convergence is tested only after both.
        double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
        d = 1.0 + aa * d;
        if (std::fabs(d) < kTiny)
            d = kTiny;
        c = 1.0 + aa / c;
        if (std::fabs(c) < kTiny)
            c = kTiny;
        d = 1.0 / d;
        h *= d * c;
        aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
        d = 1.0 + aa * d;
        if (std::fabs(d) < kTiny)
            d = kTiny;
        c = 1.0 + aa / c;
        if (std::fabs(c) < kTiny)
            c = kTiny;
        d = 1.0 / d;
        const double del = d * c;
        h *= del;
        // A NaN never meets this test, so it uses up the passes and leaves converged false.
        if (std::fabs(del - 1.0) < 1e-15) {
            converged = true;
            break;
        }
    }
    return h;
}

// I_x(a, b) (upper == false) or 1 - I_x(a, b) = I_y(b, a) (upper == true), with y = 1 - x given
// separately so that neither tail loses digits. Returns false when the fraction did not converge.
bool IncBetaTail(double a, double b, double x, double y, bool upper, double& result)
{
    // The ends are answered before the logarithms below, which would be minus infinity at x = 0 or
    // y = 0.
    if (x <= 0.0) {
        result = upper ? 1.0 : 0.0;
        return true;
    }
    if (y <= 0.0) {
        result = upper ? 0.0 : 1.0;
        return true;
    }
    // The factor x^a * y^b / B(a, b) is built from logarithms, because the powers and gamma values
    // can overflow or underflow on their own even when the product is ordinary.
    const double lnFront =
        a * std::log(x) + b * std::log(y) - (std::lgamma(a) + std::lgamma(b) - std::lgamma(a + b));
    const double front = std::exp(lnFront);
    bool converged = false;
    // The fraction converges quickly on this side of the threshold; past it the mirrored form
    // I_y(b, a) is used. With a = 0.5 and b = 5 the switch lies at 1.5 / 7.5 = 0.2.
    if (x < (a + 1.0) / (a + b + 2.0)) {
        const double lower = front * ContinuedFraction(a, b, x, converged) / a;
        result = upper ? 1.0 - lower : lower;
    } else {
        // The mirrored form yields the upper tail itself, so a tiny upper tail comes back without
        // a subtraction from 1 that would wipe out its digits.
        const double up = front * ContinuedFraction(b, a, y, converged) / b;
        result = upper ? up : 1.0 - up;
    }
    return converged;
}

} // namespace

double IncBetaAccurate(double a, double b, double x, double y, bool upper, int32_t& status)
{
    status = 0;
    if (!(a > 0.0) || !(b > 0.0)) {
        status = 5;
        return 0.0;
    }
    // The negated form also turns away NaN. Only the ranges are tested; the caller must see to it
    // that y is 1 - x.
    if (!(x >= 0.0 && x <= 1.0) || !(y >= 0.0 && y <= 1.0)) {
        status = 3;
        return 0.0;
    }
    double result = 0.0;
    if (!IncBetaTail(a, b, x, y, upper, result)) {
        status = 4;
        return 0.0;
    }
    return result;
}

float GAMMLN(float xs)
{
    static const double c[6] = {76.18009172947146,  -86.50532032941678,   24.01409824083091,
                                -1.231739572450155, 0.001208650973866179, -5.395239384953e-06};
    const double x = xs;
    double y = x;
    const double tmp = (x + 0.5) * std::log(x + 5.5) - (x + 5.5);
    double ser = 1.000000000190015;
    for (int j = 0; j < 6; ++j) {
        y += 1.0;
        ser += c[j] / y;
    }
    // The sum approximates Gamma(x + 1); dividing by x steps down to Gamma(x).
    return static_cast<float>(tmp + std::log(2.5066282746310007 * ser / x));
}

double BETACF(double a, double b, double x, int32_t& status)
{
    status = 0;
    if (!(a > 0.0) || !(b > 0.0)) {
        status = 5;
        return 0.0;
    }
    const double eps = static_cast<double>(3e-7f);
    double am = 1.0, bm = 1.0, az = 1.0;
    const double qab = a + b, qap = a + 1.0, qam = a - 1.0;
    double bz = 1.0 - qab * x / qap;
    for (int m = 1; m <= 100; ++m) {
        const double em = m, tem = em + em;
        double d = em * (b - em) * x / ((qam + tem) * (a + tem));
        const double ap = az + d * am;
        const double bp = bz + d * bm;
        d = -(a + em) * (qab + em) * x / ((a + tem) * (qap + tem));
        const double app = ap + d * az;
        const double bpp = bp + d * bz;
        const double aold = az;
        // Dividing the terms by bpp leaves the ratio az / bz unchanged, makes bz equal to 1 and
        // keeps the recurrence from overflowing.
        am = ap / bpp;
        bm = bp / bpp;
        az = app / bpp;
        bz = 1.0;
        if (std::fabs(az - aold) < eps * std::fabs(az))
            return az;
    }
    status = 4;
    return az;
}

double INCBETA(double a, double b, double x, int32_t& status)
{
    status = 0;
    if (!(a > 0.0) || !(b > 0.0)) {
        status = 5;
        return 0.0;
    }
    if (x < 0.0 || x > 1.0) {
        status = 3;
        return 0.0;
    }
    double bt = 0.0;
    // At both ends bt stays 0, which avoids log(0): x = 0 takes the first branch below and gives
    // 0, x = 1 takes the second and gives 1 - 0.
    if (x != 0.0 && x != 1.0) {
        const double l = static_cast<double>(GAMMLN(static_cast<float>(a + b))) -
                         static_cast<double>(GAMMLN(static_cast<float>(a))) -
                         static_cast<double>(GAMMLN(static_cast<float>(b))) + a * std::log(x) +
                         b * std::log(1.0 - x);
        bt = std::fabs(l) < static_cast<double>(1e-36f) ? 1.0 : std::exp(l);
    }
    if (x < (a + 1.0) / (a + b + 2.0)) {
        const double cf = BETACF(a, b, x, status);
        if (status != 0)
            return 0.0;
        return bt * cf / a;
    }
    const double cf = BETACF(b, a, 1.0 - x, status);
    if (status != 0)
        return 0.0;
    return 1.0 - bt * cf / b;
}

double BETAROOT(double q, double a, double b, int32_t& status)
{
    status = 0;
    if (!(a > 0.0) || !(b > 0.0)) {
        status = 5;
        return 0.0;
    }
    double lo = 0.0, hi = 1.0;
    // I_x is 0 at x = 0 and 1 at x = 1, so equal signs mean that q lies outside [0, 1]. For q =
    // 1.2 the product is -1.2 * -0.2 = 0.24 and the search is refused.
    const double flo = -q, fhi = 1.0 - q;
    if (flo * fhi > 0.0 || std::isnan(q)) {
        status = 1;
        return 0.0;
    }
    double mid = 0.5;
    for (int it = 0; it < 200; ++it) {
        mid = 0.5 * (lo + hi);
        // No double lies between lo and hi any more, so the root cannot be narrowed further.
        if (mid <= lo || mid >= hi)
            return mid;
        double v = 0.0;
        if (!IncBetaTail(a, b, mid, 1.0 - mid, false, v)) {
            status = 4;
            return mid;
        }
        if (v - q < 0.0)
            lo = mid;
        else
            hi = mid;
    }
    status = 2;
    return mid;
}

float FINV(float p, float dfden, float dfnum, int32_t& status)
{
    status = 0;
    const double d1 = dfnum, d2 = dfden; // numerator, denominator
    if (!(d1 > 0.0) || !(d2 > 0.0)) {
        status = 5;
        return 0.0f;
    }
    const double pd = p;
    if (!(pd >= 0.0) || !(pd < 1.0)) {
        status = 1;
        return 0.0f;
    }
    // The quantile 0 has no finite logarithm, so the search over t = ln F could not reach it.
    if (pd == 0.0)
        return 0.0f;

    // g(t) increases with t = ln F; the tail nearer to the target is compared directly.
    const bool useUpper = pd > 0.5;
    // For p = 0.95 the search compares upper tails with 0.05; for p = 0.3 it compares lower tails
    // with 0.3.
    const double target = useUpper ? 1.0 - pd : pd;
    bool failed = false;
    auto g = [&](double t) {
        const double r = d1 * std::exp(t) / d2;
        // y is formed directly rather than as 1 - x, which would lose its digits when x is close
        // to 1.
        const double x = r / (1.0 + r), y = 1.0 / (1.0 + r);
        double v = 0.0;
        if (!IncBetaTail(d1 / 2.0, d2 / 2.0, x, y, useUpper, v))
            failed = true;
        return useUpper ? target - v : v - target;
    };

    // g(lo) < 0 <= g(hi), the values kept
    double lo = 0.0, hi = 0.0, glo = 0.0, ghi = g(0.0);
    // The root lies above F = 1, so hi moves up through 1, 3, 7 and so on with doubling steps. The
    // limit of 700 stops the search before exp(t) overflows.
    if (ghi < 0.0) {
        double step = 1.0;
        glo = ghi;
        hi = step;
        while ((ghi = g(hi)) < 0.0) {
            lo = hi;
            glo = ghi;
            step *= 2.0;
            hi = lo + step;
            if (hi > 700.0 || failed) {
                status = 1;
                return 0.0f;
            }
        }
    } else {
        // The mirror case for a root at or below F = 1: lo moves down through -1, -3, -7 until g
        // turns negative.
        double step = 1.0;
        lo = -step;
        while ((glo = g(lo)) >= 0.0) {
            hi = lo;
            ghi = glo;
            step *= 2.0;
            lo = hi - step;
            if (lo < -700.0 || failed) {
                status = 1;
                return 0.0f;
            }
        }
    }
    // The bracket narrowed to double resolution by false position, the value kept at an end that
    // stays twice in a row halved (Illinois), bisection where a step would leave the bracket: a
    // few evaluations where bisection takes some forty.
    int32_t kept = 0; // -1: lo moved last, 1: hi moved last
    // The width is measured in ln F, so 1e-13 is a relative error of F, far finer than the float
    // returned.
    for (int it = 0; it < 200 && hi - lo > 1e-13; ++it) {
        double t = glo != ghi ? (glo * hi - ghi * lo) / (glo - ghi) : 0.5 * (lo + hi);
        if (!(t > lo && t < hi))
            t = 0.5 * (lo + hi);
        const double gt = g(t);
        if (failed)
            break;
        if (gt < 0.0) {
            lo = t;
            glo = gt;
            if (kept == -1)
                ghi *= 0.5;
            kept = -1;
        } else {
            hi = t;
            ghi = gt;
            if (kept == 1)
                glo *= 0.5;
            kept = 1;
            // An exact hit closes the bracket, which ends the loop at once.
            if (gt == 0.0)
                lo = t;
        }
    }
    if (failed) {
        status = 4;
        return 0.0f;
    }
    return static_cast<float>(std::exp(0.5 * (lo + hi)));
}

void GETFREEDAB(float& df, float& dfnum, int32_t npc, int32_t /*nvar*/, int32_t nsam, int32_t ntest,
                int32_t cent, int32_t valid, int32_t& status)
{
    status = 0;
    switch (valid) {
    case 1: {
        // Each component costs a degree of freedom, and so does centring: 20 samples, 3 components
        // and cent = 1 leave 16. On failure df and dfnum are not written.
        const int32_t d = nsam - npc - cent;
        if (d <= 0) {
            status = 1;
            return;
        }
        df = static_cast<float>(d);
        break;
    }
    case 2:
        df = static_cast<float>(ntest);
        break;
    case 3:
        df = static_cast<float>(nsam);
        break;
    default:
        ReportInternalError("GETFREEDAB");
        status = 1;
        return;
    }
    dfnum = 1.0f;
}

void SIGLIMCLAS(float* limit, float* levlim, const int32_t* npc, int32_t nvar, const int32_t* nsam,
                const int32_t* ntest, int32_t nmod, float siglev, const float* s0, const int32_t* centmeth,
                const int32_t* valid)
{
    for (int32_t i = 0; i < nmod; ++i) {
        if (ntest[i] != 0 && valid[i] != 2)
            ReportInternalError("SIGLIMCLAS");
        const int32_t cent = centmeth[i] == 1 ? 1 : 0;
        const int32_t ncal = nsam[i] - ntest[i];
        // nsam includes the test samples, so they are taken off first. With npc = 2 and 30
        // calibration samples the limit is 3 * 3 / 30 = 0.3.
        levlim[i] = ncal > 0 ? 3.0f * static_cast<float>(npc[i] + 1) / static_cast<float>(ncal) : fMissing;

        float df = 0.0f, dfnum = 0.0f;
        int32_t status = 0;
        GETFREEDAB(df, dfnum, npc[i], nvar, nsam[i], ntest[i], cent, valid[i], status);
        if (status != 0) {
            limit[i] = fMissing;
            continue;
        }
        // siglev is the percentage left in the upper tail: 5 gives p = 0.95.
        const float p = (100.0f - siglev) / 100.0f;
        const float f = FINV(p, df, dfnum, status);
        // With one numerator degree of freedom, the root of F is the two-sided Student t limit.
        // For p = 0.95 and df = 10, F is about 4.96 and the factor on s0 about 2.23.
        limit[i] = status != 0 ? -1.0f : std::sqrt(f) * s0[i];
    }
}
