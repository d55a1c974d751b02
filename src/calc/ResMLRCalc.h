#pragma once
// The multiple linear regression analysis: fits the used Y on the used main X variables (with the
// model's cross and square terms) through the regression array, validated as the model says,
// issues the model-level object warnings, stores every result matrix, the extra validation
// statistics and, when asked, the object warnings of the samples and variables.

#include "calc/BasicMLRArray.h"
#include "calc/RegressionCalc.h"
#include "results/ResMLRData.h"

#include <cstdint>
#include <string>

class CResMLRCalc : public CRegressionCalc<CResMLRData> {
public:
    /// Status codes beside those of the frame: missing values in the analysed data.
    static constexpr int32_t STATUS_MISSING_DATA = CBasicMLRArray::RC_MISSING_DATA;
    static constexpr int32_t STATUS_CONDITION = 8;

    /// The percent dialog "MLR Regression Progress".
    CResMLRCalc();
    ~CResMLRCalc() override;

    /// The object-warning step (limits from the result's warning limits).
    bool GenerateObjectWarnings() override;

    /// 0 success, 1 stopped, 6 or 7 failed decomposition, 8 condition number too high, 10 missing
    /// values in X or Y (nothing stored).
    int32_t Calculate() override;
    void SaveResultMatrices(CBasicMLRArray& mlr);
    void CalcExtraVal(CBasicMLRArray& mlr);
    /// The status of the last run.
    int32_t GetLastStatus() const { return GetStatus(); }

protected:
    /// The condition-number text names the interaction and square effects when the model has
    /// terms; missing values have their own text.
    std::string GetFrameStatusMessage(int32_t nStatus) override;
    int32_t GetLastStatusCode() const override { return RS_CONDITION; }
};

/// The message of the missing-value status of the regression calculators.
std::string MissingDataStatusMessage();
