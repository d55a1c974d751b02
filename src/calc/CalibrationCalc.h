#pragma once
// The calculators of PCA, PCR, PLS1 and PLS2: the calibration results with their progress dialog
// (the calibration status dialog) and the message of each calibration status. The calibration
// itself is the result's RunAnalysis.

#include "calc/CalcFrame.h"
#include "results/ResPxxData.h"

template <class TResult, uint32_t nCaptionId, bool bYVariance>
class TCalibrationCalc : public TResult {
public:
    std::unique_ptr<CProgressDlgModel> CreateAnalysisProgressDialog(const std::string& sDataName,
                                                                    int32_t* pnAbortButtonID) override
    {
        return MakeCalStatusDialog(nCaptionId, sDataName, this->GetModel(), bYVariance, pnAbortButtonID);
    }
    std::string GetStatusMessage(int32_t nStatus) override { return CalibrationStatusMessage(nStatus); }
};

using CResPCACalc = TCalibrationCalc<CResPCAData, IDS_CAPTION_PCA, false>;
using CResPCRCalc = TCalibrationCalc<CResPCRData, IDS_CAPTION_PCR, true>;
using CResPLS1Calc = TCalibrationCalc<CResPLS1Data, IDS_CAPTION_PLS1, true>;
using CResPLS2Calc = TCalibrationCalc<CResPLS2Data, IDS_CAPTION_PLS2, true>;
