#pragma once
// Small tables and a driver of the four frame operations for the calculator tests.

#include "datatable/RawData.h"
#include "results/ResData.h"
#include "support/ScriptedHooks.h"

#include <memory>
#include <string>
#include <vector>

namespace calc_test {

/// A table of n samples by m variables from column-major values, variables V1.. and samples
/// S1.. (or the given names).
std::unique_ptr<CRawData> MakeTable(int nSams, int nVars, const std::vector<float>& values,
                                    const std::vector<std::string>& samNames = {});
/// Sets the weight of table variable v (from 1).
void SetWeight(CRawData& table, int v, int32_t nCode, float fA = 1.0f, float fB = 0.0f);

/// The sets of one run.
struct SSel {
    CSet sams, xvars, yvars, keptSams, keptX, keptY, keptRef;
};

/// Drives a calculator as the application core does: progress dialog, InitAnalysis, RunAnalysis
/// with the calculator as the engine's running analysis and the dialog as its abort dialog,
/// ExitAnalysis. Returns what RunAnalysis returned.
bool Drive(CResData& calc, CRawData& table, const SSel& sel,
           std::unique_ptr<CProgressDlgModel>* pDlg = nullptr);

/// Loads a CSV of tests/engine/reference/data (rows x cols, column-major values).
std::vector<float> LoadEngineCsv(const std::string& name, int& rows, int& cols);

/// The cell (column c, row r, plane p from the start plane) of a matrix, counted from 1.
float Cell(const CMatrix& m, int32_t c, int32_t r, int32_t p = 1);

} // namespace calc_test
