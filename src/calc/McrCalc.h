#pragma once
// The curve-resolution calculator: the curve-resolution result run through the application
// core's protocol, with a percent dialog that shows only its caption and the data-table line.

#include "results/ResMCRData.h"

#include <cstdint>
#include <memory>
#include <string>

class CResMCRCalc : public CResMCRData {
public:
    CResMCRCalc() = default;
    ~CResMCRCalc() override;

    /// The "MCR Progress" percent dialog (caption and data-table line only).
    std::unique_ptr<CProgressDlgModel> CreateAnalysisProgressDialog(const std::string& sDataName,
                                                                    int32_t* pnAbortButtonID) override;
};
