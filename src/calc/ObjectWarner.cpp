/*
 * Compares regression results with limits and issues numbered object warnings to a result. One
 * table ties each warning number to its text, the numbers the text takes and the index of its
 * limit, and the OWID2 methods answer from it. The CalcOW methods walk through arrays with one row
 * per component or sample, form a guarded quotient and compare it with a limit the caller passes
 * in. A hit is completed with its sample, variable, component and value and goes through
 * IssueObjectWarning to the result given to the constructor. A quotient that the guarded division
 * refuses counts as no finding.
 */
#include "calc/ObjectWarner.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "base/StringTable.h"
#include "calc/RawStatsArray.h"
#include "kernels/GuardedMath.h"
#include "matrix/ObjectWarnLimits.h"
#include "matrix/SamProps.h"
#include "results/ResData.h"

#include <cmath>
#include <cstdio>
#include <mutex>

namespace {

// One row of the warning table. nFields tells OWID2Str which members of a warning fill the
// placeholders, so it must agree with the number and order of the "%ld" in sText. nLimit is an
// index into CObjectWarnLimits, where 0 is a real limit, which is why -1 marks a warning without
// one.
struct SOWInfo {
    int32_t nId;
    uint32_t nStringId;
    const char* sText;
    int32_t nFields; // 0 none, 1 sample, 2 sample + X, 3 sample + Y, 4 X, 5 Y, 6 component
    int32_t nLimit;  // -1 none
};

// The individual-value warnings 130, 131, 140 and 141 are judged by the individual-value limits
// 12 and 13, which is what the calculators compare them with.
constexpr SOWInfo kWarnings[] = {
    {100, 11800, "Sample %ld is far from the centre of the X-model and may have high influence", 1, 0},
    {101, 11801, "Sample %ld is far from the centre in the X-model", 1, 0},
    {102, 11802, "Sample %ld has high influence on the relation between X and Y", 1, 0},
    {121, 11821, "X: Calibration sample %ld is badly described by the model", 1, 7},
    {122, 11822, "X: Validation sample %ld is badly described by the model", 1, 8},
    {123, 11823, "Y: Calibration sample %ld is badly described by the model", 1, 7},
    {124, 11824, "Y: Validation sample %ld is badly described by the model", 1, 8},
    {130, 11825, "X: Calibration sample %ld is badly described for X-variable %ld", 2, 12},
    {131, 11826, "X: Validation sample %ld is badly described for X-variable %ld", 2, 13},
    {140, 11827, "Y: Calibration sample %ld is badly described for Y-variable %ld", 3, 12},
    {141, 11828, "Y: Validation sample %ld is badly described for Y-variable %ld", 3, 13},
    {150, 11829, "X-Variable %ld is badly described by the model for the Calibration data", 4, 9},
    {151, 11830, "X-Variable %ld is badly described by the model for the Validation data", 4, 10},
    {152, 11831, "X: Total Explained Calibration variance is small", 0, 5},
    {153, 11832, "X: Total Explained Validation variance is small", 0, 5},
    {160, 11833, "Y-Variable %ld is badly described by the model for the Calibration data", 5, 9},
    {161, 11834, "Y-Variable %ld is badly described by the model for the Validation data", 5, 10},
    {162, 11835, "Y: Total Explained Calibration variance is small", 0, 5},
    {163, 11836, "Y: Total Explained Validation variance is small", 0, 5},
    {170, 11837,
     "X: Total Residual Calibration variance is much smaller than Total Residual Validation variance", 0, 4},
    {171, 11838,
     "Y: Total Residual Calibration variance is much smaller than Total Residual Validation variance", 0, 4},
    {172, 11839,
     "X: Total Residual Validation variance is much smaller than Total Residual Calibration variance", 0, 11},
    {173, 11840,
     "Y: Total Residual Validation variance is much smaller than Total Residual Calibration variance", 0, 11},
    {180, 11841, "X: Total Residual Validation variance increases during the first 3 components", 0, 1},
    {181, 11842, "Y: Total Residual Validation variance increases during the first 3 components", 0, 1},
    {190, 11843,
     "Calibration Multiple Correlation for Y-variable %ld is much larger than Validation Multiple "
     "Correlation",
     5, 2},
    {191, 11844,
     "Validation Multiple Correlation for Y-variable %ld is much larger than Calibration Multiple "
     "Correlation",
     5, 6},
    {200, 11845, "Some eigenvalues for the Linear model are very small", 0, 3},
    {201, 11846, "Some eigenvalues for the Quadratic model are very small", 0, 3},
    {202, 11847, "Some eigenvalues for the square coefficient matrix for Y-variable %ld are very small", 5,
     3},
    {205, 11848, "Some eigenvalues for the MLR model are very small", 0, 3},
    {210, 11849, "There are only %ld linearly independent X-variables", 6, -1},
    {220, 11850, "The MLR model has no residuals", 0, -1},
    {230, 11851, "The rank of the X-matrix changes between cross validation segments", 0, -1},
    {300, 11852, "A model is applied using more PCs than suggested", 0, -1},
    {350, 11853, "Cube sample %ld was replaced by average of other replicates in the same point", 1, -1},
    {351, 11854, "Center sample %ld was replaced by average of other replicates in the same point", 1, -1},
    {352, 11855, "Star sample %ld was replaced by average of other replicates in the same point", 1, -1},
};
constexpr uint32_t kUnknownStringId = 11856;
constexpr const char* kUnknownText = "Unknown Object Warning.";

// Gives null for an unknown number and leaves the reaction to the caller: OWID2OWLimitIndex
// answers -1 silently, while OWID2OWLimit and OWID2Str report it.
const SOWInfo* FindWarning(int32_t nId)
{
    for (const SOWInfo& w : kWarnings)
        if (w.nId == nId)
            return &w;
    return nullptr;
}

void RegisterWarningStrings()
{
    static std::once_flag once;
    // Runs once per process even when several threads ask for a text at the same time. The list
    // handed over is static, so it outlives this call.
    std::call_once(once, [] {
        std::vector<SStringEntry> entries;
        for (const SOWInfo& w : kWarnings)
            entries.push_back({w.nStringId, w.sText});
        entries.push_back({kUnknownStringId, kUnknownText});
        static const std::vector<SStringEntry> kept = entries;
        RegisterStrings(kept);
    });
}

/// Replaces each "%ld" of the pattern by the next number.
std::string FormatNumbers(const std::string& sPattern, std::initializer_list<int32_t> numbers)
{
    std::string out;
    auto it = numbers.begin();
    for (size_t i = 0; i < sPattern.size(); ++i) {
        if (sPattern.compare(i, 3, "%ld") == 0) {
            // A placeholder beyond the given numbers becomes 0, and surplus numbers are ignored.
            // "sample %ld is badly described for X-variable %ld" with {4, 7} names sample 4 and
            // X-variable 7.
            out += std::to_string(it != numbers.end() ? *it++ : 0);
            // Together with the loop's own step this passes the three characters of the
            // placeholder.
            i += 2;
        } else {
            out += sPattern[i];
        }
    }
    return out;
}

/// The guarded quotient; false when it fails.
bool Divide(float a, float b, float& q)
{
    int32_t ok = 0;
    q = SAFEDIVIDE(a, b, ok);
    return ok != 0;
}

// X and Y numbers live in separate members, and OWID2Str reads them back by the same split: nVarNo
// for field kinds 2 and 4, nVarNo2 for kinds 3 and 5. A wrong eField would leave the number out of
// the text.
void SetField(tOBJWARNING& w, EOWNumberField eField, int32_t n)
{
    switch (eField) {
    case EOWNumberField::Sample:
        w.nSamNo = n;
        break;
    case EOWNumberField::XVar:
        w.nVarNo = n;
        break;
    case EOWNumberField::YVar:
        w.nVarNo2 = n;
        break;
    }
}

} // namespace

// Both modes are stored in the result and not in the warner, so they stay set after the warner is
// gone, and a second warner on the same result replaces them. With a null result the object can
// still be used, but IssueObjectWarning then reports and returns false each time.
CObjectWarner::CObjectWarner(CResData* pResData, bool bConvertNumbers, bool bUnique) : m_pResData(pResData)
{
    if (!VCHECK_EXPR(pResData != nullptr, "ApResData != NULL", "CObjectWarner::CObjectWarner,1"))
        return;
    pResData->SetObjWarnUsedNos(bConvertNumbers);
    pResData->SetObjWarnUnique(bUnique);
}

CObjectWarner::~CObjectWarner()
{
    // The result belongs to the caller; only the pointer is dropped.
    m_pResData = nullptr;
}

bool CObjectWarner::IssueObjectWarning(const tOBJWARNING* pWarning)
{
    if (!VCHECK_EXPR(m_pResData != nullptr && pWarning != nullptr, "m_pResData != NULL",
                     "CObjectWarner::IssueObjectWarning,1"))
        return false;
    return m_pResData->IssueObjectWarning(*pWarning);
}

int32_t CObjectWarner::OWID2OWLimitIndex(int32_t nId)
{
    const SOWInfo* p = FindWarning(nId);
    // -1 stands both for an unknown warning and for one without a limit: 123 gives 7, 210 gives
    // -1.
    return p ? p->nLimit : -1;
}

float CObjectWarner::OWID2OWLimit(int32_t nId, const CObjectWarnLimits& limits)
{
    const SOWInfo* p = FindWarning(nId);
    if (!p) {
        VCHECK_EXPR(false, "known object warning", "CObjectWarner::OWID2OWLimit,1");
        return fMissing;
    }
    // A known warning without a limit gives the missing value without a report, unlike an unknown
    // number above.
    return p->nLimit < 0 ? fMissing : limits.GetObjectWarnLimit(p->nLimit);
}

std::string CObjectWarner::OWID2Str(const tOBJWARNING& w)
{
    // Done here, on first need, so that a text can be asked for without any set-up call before it.
    RegisterWarningStrings();
    const SOWInfo* p = FindWarning(w.nWarning);
    std::string pattern;
    if (!p) {
        VCHECK_EXPR(false, "known object warning", "CObjectWarner::OWID2Str,1");
        if (!LoadResString(kUnknownStringId, pattern))
            pattern = kUnknownText;
        return pattern;
    }
    if (!LoadResString(p->nStringId, pattern))
        VCHECK_EXPR(false, "string loaded", "CObjectWarner::OWID2Str,2");
    switch (p->nFields) {
    case 1:
        return FormatNumbers(pattern, {w.nSamNo});
    case 2:
        return FormatNumbers(pattern, {w.nSamNo, w.nVarNo});
    case 3:
        return FormatNumbers(pattern, {w.nSamNo, w.nVarNo2});
    case 4:
        return FormatNumbers(pattern, {w.nVarNo});
    case 5:
        return FormatNumbers(pattern, {w.nVarNo2});
    case 6:
        // Used by warning 210 alone. Here nExtra holds the number of independent X-variables,
        // whereas the CalcOW methods store the component number in it.
        return FormatNumbers(pattern, {w.nExtra});
    default:
        return pattern;
    }
}

void CObjectWarner::CalcOW10x_102_123(int32_t nLeverageId, const CFloatArray& H, float fLevLimit,
                                      const CFloatArray& AResYCalSamp, const CFloatArray& AResYCalTot,
                                      int32_t nCompOffset, float fResLimit)
{
    const int32_t nA = H.Rows(), nI = H.Cols();
    if (!VCHECK_EXPR(AResYCalSamp.Rows() == nA && AResYCalSamp.Cols() == nI,
                     "AResYCalSamp has the shape of the leverages", "CObjectWarner::CalcOW10x_102_123,1") ||
        !VCHECK_EXPR(AResYCalTot.Rows() == nA && AResYCalTot.Cols() == 1, "AResYCalTot is nA x 1",
                     "CObjectWarner::CalcOW10x_102_123,2"))
        return;
    CRawStatsArray stats;
    stats.Share(H);
    CFloatArray mean, sdev;
    // The means are taken along the rows, one for each component, and are read below as mean(a,
    // 0).
    stats.CalcMeanSDev(0, &mean, &sdev);
    for (int32_t a = 0; a < nA; ++a) {
        for (int32_t i = 0; i < nI; ++i) {
            float r = 0.0f, q = 0.0f, s = 0.0f;
            const bool far = Divide(H(a, i), mean(a, 0), r) && r > fLevLimit;
            bool bad = false;
            // A refused quotient leaves only this criterion unmet; the sample can still be
            // reported for its leverage.
            if (Divide(AResYCalSamp(a, i), AResYCalTot(a, 0), q)) {
                // Checked before the root, which would be NaN for a negative quotient.
                if (VCHECK_EXPR(q >= 0.0f, "q >= 0", "CObjectWarner::CalcOW10x_102_123,3")) {
                    s = std::sqrt(q);
                    bad = s > fResLimit;
                }
            }
            if (!far && !bad)
                continue;
            tOBJWARNING w;
            w.nSamNo = i + 1;
            // The offset turns the row index into a component number: with offset 1, row 0 is
            // component 1.
            w.nExtra = a + nCompOffset;
            if (far && bad) {
                w.nWarning = 102;
                w.fValue = r;
                w.fValue2 = s;
            } else if (far) {
                w.nWarning = nLeverageId;
                w.fValue = r;
            } else {
                w.nWarning = 123;
                w.fValue = s;
            }
            IssueObjectWarning(&w);
        }
    }
}

// Compares the square root of P over the component's total with the limit, for each column of P.
// The warning is taken by value as a template: the caller sets its number, and the loop overwrites
// component, item number and value for each hit. P = 8 against a total of 2 gives a root of 2,
// which is issued under a limit of 1.5 but not under a limit of 2, since the comparison is strict.
void CObjectWarner::CalcOWSqrtRatio(tOBJWARNING w, EOWNumberField eField, const CFloatArray& P,
                                    const CFloatArray& AResTot, int32_t nCompOffset, float fLimit)
{
    const int32_t nA = P.Rows(), nJ = P.Cols();
    if (!VCHECK_EXPR(AResTot.Rows() == nA && AResTot.Cols() == 1, "AResTot is nA x 1",
                     "CObjectWarner::CalcOWSqrtRatio,1"))
        return;
    for (int32_t a = 0; a < nA; ++a) {
        // A missing total rules out the whole component, so its columns need not be tried.
        if (IsMiss(AResTot(a, 0)))
            continue;
        for (int32_t j = 0; j < nJ; ++j) {
            float q = 0.0f;
            if (!Divide(P(a, j), AResTot(a, 0), q))
                continue;
            if (!VCHECK_EXPR(q >= 0.0f, "q >= 0", "CObjectWarner::CalcOWSqrtRatio,2"))
                continue;
            const float s = std::sqrt(q);
            if (s > fLimit) {
                w.nExtra = a + nCompOffset;
                SetField(w, eField, j + 1);
                w.fValue = s;
                IssueObjectWarning(&w);
            }
        }
    }
}

// Judges single residuals: the absolute residual over the square root of its variable's residual
// variance. A residual of -6 with variance 4 gives 6 / 2 = 3. Only rows whose run code equals
// nRunCode are judged, and the samples list is read for test set validation alone, where it must
// run parallel to the rows of E.
void CObjectWarner::CalcOWAbsSqrtRatio(tOBJWARNING w, EOWNumberField eField, const CFloatArray& E,
                                       const CFloatArray& AResVar, int32_t nCompOffset, float fLimit,
                                       int32_t nValidationMethod,
                                       const std::vector<const CSamProps*>& samples, int32_t nRunCode)
{
    const int32_t nI = E.Rows(), nV = E.Cols();
    if (!VCHECK_EXPR(AResVar.Cols() == nV, "AResVar has one column per variable",
                     "CObjectWarner::CalcOWAbsSqrtRatio,1"))
        return;
    // The template's nExtra picks the variance row: -1 means row 0, otherwise the component number
    // less the offset, so component 3 with offset 1 reads row 2. It is not changed afterwards and
    // goes out with each warning.
    const int32_t p = w.nExtra == -1 ? 0 : w.nExtra - nCompOffset;
    if (!VCHECK_EXPR(p >= 0 && p < AResVar.Rows(), "0 <= p < AResVar.Rows()",
                     "CObjectWarner::CalcOWAbsSqrtRatio,2"))
        return;
    const bool testSet = nValidationMethod == VM_TESTSET;
    if (testSet && !VCHECK_EXPR(static_cast<int32_t>(samples.size()) >= nI, "one sample property per row",
                                "CObjectWarner::CalcOWAbsSqrtRatio,3"))
        return;
    for (int32_t v = 0; v < nV; ++v) {
        const float x = AResVar(p, v);
        if (IsMiss(x))
            continue;
        if (!VCHECK_EXPR(x >= 0.0f, "x >= 0", "CObjectWarner::CalcOWAbsSqrtRatio,4"))
            continue;
        // The root is taken once per variable; a zero variance is let through to here and left to
        // the guarded division.
        const float s = std::sqrt(x);
        for (int32_t i = 0; i < nI; ++i) {
            // Outside test set validation every row has code 1, so a call with nRunCode -1 issues
            // nothing there.
            int32_t code = 1;
            if (testSet) {
                const CSamProps* pProps = samples[size_t(i)];
                if (!VCHECK_EXPR(pProps != nullptr, "sample properties",
                                 "CObjectWarner::CalcOWAbsSqrtRatio,5"))
                    continue;
                // Any run code other than -1 is folded into 1, which splits the samples into
                // exactly two groups.
                code = pProps->GetSampleRunCode(VM_TESTSET) == -1 ? -1 : 1;
            }
            if (code != nRunCode || IsMiss(E(i, v)))
                continue;
            float r = 0.0f;
            if (Divide(std::fabs(E(i, v)), s, r) && r > fLimit) {
                SetField(w, eField, v + 1);
                // This is the row's position in E counted from 1, not a number taken from the
                // sample's properties.
                w.nSamNo = i + 1;
                w.fValue = r;
                IssueObjectWarning(&w);
            }
        }
    }
}

// Issues a warning for each component whose quotient falls below the limit, at most one per row: 1
// over 4 gives 0.25, which is a hit under a limit of 0.5.
void CObjectWarner::CalcOWRatioLT(tOBJWARNING w, const CFloatArray& dividend, const CFloatArray& divisor,
                                  int32_t nCompOffset, float fLimit)
{
    // The dividend may have more columns, but only its first is read; the divisor must have
    // exactly one.
    if (!VCHECK_EXPR(divisor.Rows() == dividend.Rows(), "divisor.Rows() == dividend.Rows()",
                     "CObjectWarner::CalcOWRatioLT,1") ||
        !VCHECK_EXPR(dividend.Cols() >= 1 && divisor.Cols() == 1, "one column each",
                     "CObjectWarner::CalcOWRatioLT,2"))
        return;
    for (int32_t a = 0; a < dividend.Rows(); ++a) {
        float r = 0.0f;
        if (Divide(dividend(a, 0), divisor(a, 0), r) && r < fLimit) {
            w.nExtra = a + nCompOffset;
            w.fValue = r;
            IssueObjectWarning(&w);
        }
    }
}

// The counterpart for quotients above the limit, taken element by element without a root, so one
// component can give a warning for each column.
void CObjectWarner::CalcOWRatioGT(tOBJWARNING w, const CFloatArray& dividend, const CFloatArray& divisor,
                                  int32_t nCompOffset, float fLimit)
{
    const int32_t nA = dividend.Rows(), nJ = dividend.Cols();
    if (!VCHECK_EXPR(divisor.Rows() == nA && divisor.Cols() == nJ, "divisor has the shape of the dividend",
                     "CObjectWarner::CalcOWRatioGT,1"))
        return;
    for (int32_t a = 0; a < nA; ++a) {
        for (int32_t j = 0; j < nJ; ++j) {
            float r = 0.0f;
            if (Divide(dividend(a, j), divisor(a, j), r) && r > fLimit) {
                w.nExtra = a + nCompOffset;
                // The column number always goes to nVarNo2, so the template must be a warning
                // whose text names a Y-variable, such as 190 or 191; the text of an X-variable
                // warning would not show it.
                w.nVarNo2 = j + 1;
                w.fValue = r;
                IssueObjectWarning(&w);
            }
        }
    }
}
