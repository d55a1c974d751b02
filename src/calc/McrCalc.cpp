/*
 * Gives the curve-resolution run a percent dialog under its own caption; the calculation itself is
 * inherited from CResMCRData.
 */
#include "calc/McrCalc.h"

#include "calc/CalcFrame.h"

CResMCRCalc::~CResMCRCalc() = default;

std::unique_ptr<CProgressDlgModel> CResMCRCalc::CreateAnalysisProgressDialog(const std::string& sDataName,
                                                                             int32_t* pnAbortButtonID)
{
    return MakePercentDialog(IDS_CAPTION_MCR, sDataName, pnAbortButtonID, true);
}
