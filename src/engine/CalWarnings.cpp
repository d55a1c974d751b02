/*
 * Compares leverages, residuals and variances after a components with a table of limits and
 * reports what exceeds them. CALWARN goes through the samples, then single elements, then
 * variables and finally the totals, so warnings are issued in that order. Ratio and RootRatio turn
 * missing values and failed divisions into a skipped check. Warnings go out through CWarner, which
 * shares the caller's counter and status, and the first failure ends the whole run.
 */
#include "engine/CalWarnings.h"

#include "engine/Callbacks.h"
#include "kernels/ColumnStats.h"
#include "kernels/EngineSupport.h"
#include "kernels/GuardedMath.h"

#include <cmath>
#include <vector>

namespace {

// r counts from 0 because row 0 belongs to zero components, while c counts from 1. With A = 3, row
// 2 of column 2 is at 2 + 1 * 4 = 6.
inline size_t R0(int32_t r, int32_t c, int32_t A)
{
    return static_cast<size_t>(r) + static_cast<size_t>(c - 1) * static_cast<size_t>(A + 1);
}

/// q = x / y, false when either is missing or the division fails.
bool Ratio(float x, float y, float& q)
{
    if (ISMISS(x) || ISMISS(y))
        return false;
    int32_t ok = 0;
    q = SAFEDIVIDE(x, y, ok);
    return (ok & 1) != 0;
}

/// sqrt(x / y), false as Ratio or when the ratio is negative.
bool RootRatio(float x, float y, float& s)
{
    // The arguments are variances, so the root makes the result a ratio of standard deviations,
    // which is what the limits are compared with.
    float q = 0.0f;
    if (!Ratio(x, y, q) || q < 0.0f)
        return false;
    s = std::sqrt(q);
    return true;
}

// Holds references to counter and status, so both must outlive it and the caller sees each change
// at once. The component number is the same for all warnings of a run.
class CWarner {
public:
    CWarner(int32_t a, int32_t& counter, int32_t& status) : m_a(a), m_counter(counter), m_status(status) {}
    /// Issues one warning; false when issueow failed (the checks then stop).
    bool Issue(int32_t number, float value, float limit, int32_t sample, int32_t xVar, int32_t yVar)
    {
        issueow(&number, &value, &limit, &sample, &xVar, &yVar, &m_a, &m_counter, &m_status);
        // Warnings issued before a failure stay counted; callers must return at once on false.
        return m_status == 0;
    }

private:
    int32_t m_a;
    int32_t& m_counter;
    int32_t& m_status;
};

} // namespace

void CALWARN(int32_t selector, const float* limits, const float* L, const float* meanL, const float* E,
             const float* sampCal, const float* sampVal, const float* totCal, const float* totVal,
             const float* varCal, const float* varVal, int32_t A, int32_t a, int32_t n, int32_t nvar,
             int32_t& counter, int32_t& status, int32_t yPresent, int32_t method, const int32_t* codes)
{
    counter = 0;
    status = 0;
    CWarner w(a, counter, status);
    const bool isX = selector == 1;
    const int32_t none = -1;
    // A variable number goes into the X or the Y slot depending on the selector, and the other
    // slot gets -1.
    auto var = [&](int32_t j) { return isX ? j : none; };
    auto yvar = [&](int32_t j) { return isX ? none : j; };

    // samples, first pass
    for (int32_t i = 1; i <= n; ++i) {
        float h = 0.0f, s = 0.0f;
        bool levFlag = false, resFlag = false;
        // L has one row per component and one column per sample. Without components there is no
        // leverage, and levFlag stays false.
        if (a > 0 && Ratio(L[static_cast<size_t>(a - 1) + static_cast<size_t>(i - 1) * A], meanL[a - 1], h))
            levFlag = h > limits[0];
        // Test samples have no calibration residual to judge; the second pass checks them against
        // the validation variances.
        if (codes[i - 1] == -1)
            continue;
        if (RootRatio(sampCal[R0(a, i, A)], totCal[a], s))
            resFlag = s > limits[7];
        if (isX) {
            // With Y present the X check keeps quiet about leverage, while the Y check raises 100,
            // or 102 together with a large residual.
            if (levFlag && !yPresent && !w.Issue(100, h, -1.0f, i, none, none))
                return;
            if (resFlag && !w.Issue(121, s, -1.0f, i, none, none))
                return;
        } else if (levFlag && resFlag) {
            // Warning 102 carries two values: the residual ratio s takes the limit slot, which is
            // -1 in the other warnings.
            if (!w.Issue(102, h, s, i, none, none))
                return;
        } else {
            if (levFlag && !w.Issue(100, h, -1.0f, i, none, none))
                return;
            if (resFlag && !w.Issue(123, s, -1.0f, i, none, none))
                return;
        }
    }

    // samples, second pass
    for (int32_t i = 1; i <= n; ++i) {
        const bool test = codes[i - 1] == -1;
        float s = 0.0f;
        if (test && RootRatio(sampVal[R0(a, i, A)], totVal[a], s) && s > limits[8])
            if (!w.Issue(isX ? 122 : 124, s, -1.0f, i, none, none))
                return;
        // The element checks compare a residual with the spread of its own variable and are left
        // out when there is just one.
        if (nvar <= 1)
            continue;
        for (int32_t j = 1; j <= nvar; ++j) {
            float e = E[static_cast<size_t>(i - 1) + static_cast<size_t>(j - 1) * n];
            const float v = test ? varVal[R0(a, j, A)] : varCal[R0(a, j, A)];
            // Negative variances are dropped here, before the square root is taken.
            if (ISMISS(e) || ISMISS(v) || v < 0.0f)
                continue;
            float r = 0.0f;
            // A residual of -0.6 with variance 0.04 gives 0.6 / 0.2 = 3. Test samples use the
            // validation variance and a limit of their own.
            if (!Ratio(std::fabs(e), std::sqrt(v), r))
                continue;
            const float limit = test ? limits[13] : limits[12];
            if (r > limit) {
                int32_t number = test ? (isX ? 131 : 141) : (isX ? 130 : 140);
                if (!w.Issue(number, r, -1.0f, i, var(j), yvar(j)))
                    return;
            }
        }
    }

    // variables
    for (int32_t j = 1; j <= nvar; ++j) {
        float s = 0.0f;
        // Compares the residual spread of a variable with that of the total, first for calibration
        // and then for validation.
        if (RootRatio(varCal[R0(a, j, A)], totCal[a], s) && s > limits[9])
            if (!w.Issue(isX ? 150 : 160, s, -1.0f, none, var(j), yvar(j)))
                return;
        if (RootRatio(varVal[R0(a, j, A)], totVal[a], s) && s > limits[10])
            if (!w.Issue(isX ? 151 : 161, s, -1.0f, none, var(j), yvar(j)))
                return;
    }

    // The checks below need at least one component, and the last one also reads entry a - 1 of the
    // totals.
    if (a <= 0)
        return;

    // totals
    std::vector<float> explCal(static_cast<size_t>(a + 1)), explVal(static_cast<size_t>(a + 1));
    CALCEXPLVAR(totCal, explCal.data(), a, 1);
    CALCEXPLVAR(totVal, explVal.data(), a, 1);
    const int32_t checkComp = (!isX && method == 2) ? 6 : 3;
    // Explained variance is tested at exactly one component count, 3 or, for Y with method 2, 6,
    // so the warning does not come back at later components.
    if (a == checkComp) {
        float ec = explCal[static_cast<size_t>(a)], ev = explVal[static_cast<size_t>(a)];
        if (!ISMISS(ec) && ec < limits[5] && !w.Issue(isX ? 152 : 162, ec, -1.0f, none, none, none))
            return;
        if (!ISMISS(ev) && ev < limits[5] && !w.Issue(isX ? 153 : 163, ev, -1.0f, none, none, none))
            return;
    }
    float r = 0.0f;
    // The two totals are compared in both directions, each with its own limit, so either one being
    // much smaller than the other is reported.
    if (Ratio(totCal[a], totVal[a], r) && r < limits[4] &&
        !w.Issue(isX ? 170 : 171, r, -1.0f, none, none, none))
        return;
    if (Ratio(totVal[a], totCal[a], r) && r < limits[11] &&
        !w.Issue(isX ? 172 : 173, r, -1.0f, none, none, none))
        return;
    if (a <= 3 && !ISMISS(totVal[a]) && !ISMISS(totVal[a - 1])) {
        float q = 0.0f;
        bool issue = false;
        if (Ratio(totVal[a], totVal[a - 1], q)) {
            // Increase of the validation total in percent: going from 0.50 to 0.55 gives q = 1.1
            // and r = 10.
            r = (q - 1.0f) * 100.0f;
            issue = r > limits[1];
        } else {
            // Missing totals were excluded above, so the division itself has failed. The increase
            // is then reported as 100 whatever the limit is.
            r = 100.0f;
            issue = true;
        }
        if (issue && !w.Issue(isX ? 180 : 181, r, -1.0f, none, none, none))
            return;
    }
}
