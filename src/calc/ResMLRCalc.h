#pragma once
// The multiple linear regression analysis: fits the used Y on the used main X variables (with the
// model's cross and square terms) through the regression array, validated as the model says,
// issues the model-level object warnings, stores every result matrix, the extra validation
// statistics and, when asked, the object warnings of the samples and variables.

#include "calc/BasicMLRArray.h"
#include "calc/CalcFrame.h"
#include "results/ResMLRData.h"

#include <cstdint>
#include <string>

class CResMLRCalc : public CResMLRData, public CCalcFrame {
public:
    /// Status codes beside those of the frame: missing values in the analysed data.
    static constexpr int32_t STATUS_MISSING_DATA = CBasicMLRArray::RC_MISSING_DATA;
    static constexpr int32_t STATUS_CONDITION = 8;

    CResMLRCalc();
    ~CResMLRCalc() override;

    /// The percent dialog "MLR Regression Progress".
    std::unique_ptr<CProgressDlgModel> CreateAnalysisProgressDialog(const std::string& sDataName,
                                                                    int32_t* pnAbortButtonID) override;
    /// The frame's run: the result's matrix-catalogue check, then Calculate; true for status 0.
    bool RunAnalysis() override;
    /// The object-warning step (limits from the result's warning limits).
    bool GenerateObjectWarnings() override;

    /// 0 success, 1 stopped, 6 or 7 failed decomposition, 8 condition number too high, 10 missing
    /// values in X or Y (nothing stored).
    int32_t Calculate();
    void SaveResultMatrices(CBasicMLRArray& mlr);
    void CalcExtraVal(CBasicMLRArray& mlr);
    /// The status of the last run.
    int32_t GetLastStatus() const { return GetStatus(); }

protected:
    int32_t Calculate(int32_t& nErrCode) override;
    /// The condition-number text names the interaction and square effects when the model has
    /// terms; missing values have their own text.
    std::string GetFrameStatusMessage(int32_t nStatus) override;
    int32_t GetLastStatusCode() const override { return RS_CONDITION; }
    /// The frame's progress and abort polling (tests replace them).
    virtual void CalcProgress(const std::string& sText, double dFraction);
    virtual bool CalcCheckAbort();
};

/// The message of the missing-value status of the regression calculators.
std::string MissingDataStatusMessage();
