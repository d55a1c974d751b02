#pragma once
// Model files written by the calibrations, and a table with named sets, for the tests of the
// sheets that use stored models.

#include "datatable/RawData.h"
#include "results/Model.h"
#include "sets/Set.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CResData;

namespace pred_test {

/// What a model file is calibrated from.
struct SModelSpec {
    int32_t nMethod = CM_PLS1;
    std::string sSams = "1-8";
    std::string sXVars = "1-4";
    std::string sYVars = "5";
    std::string sKeptX; ///< positions within the X set
    int32_t nNumPCs = 2;
    int32_t nModelSize = MS_FULL;
    std::string sSelTrans; ///< the selected transformations (events of the table's log)
};

/// Calibrates as the application core does (the table's log goes with the result) and saves the
/// result to `sPath`; false when the calibration failed.
bool SaveModel(CRawData& table, const std::string& sPath, const SModelSpec& spec);

/// Runs a calculator over the table's sets as the application core does; what RunAnalysis gave.
bool Drive(CResData& calc, CRawData& table, const CSet& sams, const CSet& xvars, const CSet& yvars,
           const CSet& keptSams, const CSet& keptX, const CSet& keptY);

/// 10 samples by 5 variables (V5 depends on V1..V4) with the variable sets "X" (1-4), "X3" (1-3),
/// "Y" (5) and "V4" (4); the default X set is "X" and the default Y set "Y".
std::unique_ptr<CRawData> MakeModelTable();

/// The position of a named set in the table's variable list (0 when absent).
int32_t VarSetPos(CRawData& t, const std::string& sName);

/// A numeric column written by a reference script.
std::vector<double> ReadColumn(const std::string& sPath);

} // namespace pred_test
