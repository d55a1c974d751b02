#pragma once
// Object warnings of the calculators that fit their own models: checks that compare ratios of
// result matrices with one of the result's warning limits and issue one warning per offending
// element into the result, and the look-ups of a warning's text and of the limit it is judged by.
//
// All comparisons are strict (a value equal to its limit never warns); every division is guarded,
// and an element whose division fails or whose inputs are missing is passed over. Numbers written
// into a warning count from 1; the component is the matrix row plus the caller's offset.

#include "datatable/ObjectWarnings.h"
#include "numeric/FloatArray.h"

#include "platform/Object.h"

#include <cstdint>
#include <string>
#include <vector>

class CResData;
class CObjectWarnLimits;
class CSamProps;

/// One object warning: identifier, value, second value, sample, X variable, Y variable (in
/// nVarNo2) and component (in nExtra).
using tOBJWARNING = OBJWARNING;

/// Which number field of a warning receives the column number of an offending element.
enum class EOWNumberField { Sample, XVar, YVar };

class CObjectWarner : public plat::CObject {
public:
    /// Binds the warner to a result and sets the result's renumbering (used positions to item
    /// numbers) and duplicate-suppression switches.
    CObjectWarner(CResData* pResData, bool bConvertNumbers, bool bUnique);
    ~CObjectWarner() override;
    CObjectWarner(const CObjectWarner&) = delete;
    CObjectWarner& operator=(const CObjectWarner&) = delete;

    /// Hands the warning to the result; false when the result refused it (full or duplicate).
    bool IssueObjectWarning(const tOBJWARNING* pWarning);

    /// The limit an identifier is judged by; the missing value for identifiers without one (an
    /// unknown identifier is reported too).
    static float OWID2OWLimit(int32_t nId, const CObjectWarnLimits& limits);
    /// The index of that limit, or -1.
    static int32_t OWID2OWLimitIndex(int32_t nId);
    /// The warning's text, formatted with its numbers.
    static std::string OWID2Str(const tOBJWARNING& w);

    /// Leverage ratio and Y residual per sample and component: 102 when both exceed their limits
    /// (value the leverage ratio, second value the residual ratio), else nLeverageId or 123.
    void CalcOW10x_102_123(int32_t nLeverageId, const CFloatArray& H, float fLevLimit,
                           const CFloatArray& AResYCalSamp, const CFloatArray& AResYCalTot,
                           int32_t nCompOffset, float fResLimit);
    /// sqrt(P(a, j) / AResTot(a)) above the limit.
    void CalcOWSqrtRatio(tOBJWARNING w, EOWNumberField eField, const CFloatArray& P,
                         const CFloatArray& AResTot, int32_t nCompOffset, float fLimit);
    /// |E(i, v)| / sqrt(AResVar(p, v)) above the limit, for the samples of the required run code
    /// (1 calibration, -1 validation). samples: the properties of the rows of E, in row order; read
    /// only for test-set validation (method 2).
    void CalcOWAbsSqrtRatio(tOBJWARNING w, EOWNumberField eField, const CFloatArray& E,
                            const CFloatArray& AResVar, int32_t nCompOffset, float fLimit,
                            int32_t nValidationMethod, const std::vector<const CSamProps*>& samples,
                            int32_t nRunCode);
    /// dividend(a, 0) / divisor(a, 0) below the limit.
    void CalcOWRatioLT(tOBJWARNING w, const CFloatArray& dividend, const CFloatArray& divisor,
                       int32_t nCompOffset, float fLimit);
    /// dividend(a, j) / divisor(a, j) above the limit.
    void CalcOWRatioGT(tOBJWARNING w, const CFloatArray& dividend, const CFloatArray& divisor,
                       int32_t nCompOffset, float fLimit);

private:
    CResData* m_pResData;
};
