#pragma once
// What many plot pages write back into the options the same way: the sample kinds that the pages
// of a sheet share, and a page's Y variables with its components.

#include "plotdlgs/PlotPage.h"
#include "plotdlgs/PlotUtil.h"
#include "plotting/ResDepOpt.h"

#include <string>

/// Calibration and validation as the pages of the sheet share them.
inline void SetSubOptSharedCalVal(CSubOpt& opt, const SPageShared& shared)
{
    CPlotUtil::SetSubOptCalVal(opt, shared.bCalibration, shared.bValidation);
}

/// The page's Y-variable text and its components text.
inline void SetResDepYAndComponents(CResDepOpt& dep, const std::string& sYVariables,
                                    const std::string& sComponents)
{
    CPlotUtil::SetResDepYVariables(dep, sYVariables);
    dep.m_sComponents = sComponents;
}
