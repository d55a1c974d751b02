#pragma once
// The multiple linear regression analysis: fits the used Y on the used main X variables (with the
// model's cross and square terms) through the regression array, validated as the model says,
// issues the model-level object warnings, stores every result matrix, the extra validation
// statistics and, when asked, the object warnings of the samples and variables.

#include "calc/BasicMLRArray.h"
#include "results/ResMLRData.h"

#include <cstdint>
#include <string>

class CResMLRCalc : public CResMLRData {
public:
    /// Status codes beside those of the frame: missing values in the analysed data.
    static constexpr int32_t STATUS_MISSING_DATA = CBasicMLRArray::RC_MISSING_DATA;
    static constexpr int32_t STATUS_CONDITION = 8;

    CResMLRCalc();
    ~CResMLRCalc() override;

    /// The result's matrix-catalogue check, then Calculate; true when it returned 0.
    bool RunAnalysis() override;
    /// The object-warning step (limits from the result's warning limits).
    bool GenerateObjectWarnings() override;

    /// 0 success, 1 stopped, 6 or 7 failed decomposition, 8 condition number too high, 10 missing
    /// values in X or Y (nothing stored).
    int32_t Calculate();
    void SaveResultMatrices(CBasicMLRArray& mlr);
    void CalcExtraVal(CBasicMLRArray& mlr);
    /// The status of the last Calculate.
    int32_t GetLastStatus() const { return m_nLastStatus; }

protected:
    virtual void CalcProgress(const std::string& sText, double dFraction);
    virtual bool CalcCheckAbort();
    virtual void CalcPushProgress(float /*fRange*/) {}
    virtual void CalcPopProgress() {}

    int32_t m_nLastStatus = 0;
};
