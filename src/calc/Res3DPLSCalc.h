#pragma once
// The calculator of the three-way PLS regression: the three-way PLS result with the calibration
// status dialog as its progress dialog (the run through the N-way PLS library reports its
// progress there).

#include "calc/CalcFrame.h"
#include "results/Res3DPLSData.h"

class CRes3DPLSCalc : public CRes3DPLSData {
public:
    std::unique_ptr<CProgressDlgModel> CreateAnalysisProgressDialog(const std::string& sDataName,
                                                                    int32_t* pnAbortButtonID) override
    {
        return MakeCalStatusDialog(IDS_CAPTION_3DPLS, sDataName, GetModel(), true, pnAbortButtonID);
    }
};
