/*
 * Builds small data tables, sets weights and takes a calculator through a complete analysis for
 * the tests. Drive creates the progress dialog, calls InitAnalysis with the selected sets, calls
 * RunAnalysis while a CEngineRun is in place, and passes the outcome to ExitAnalysis. The CSV
 * loader and the cell reader give the tests values to compare.
 */
#include "CalcFixture.h"

#include "engine/Csv.h"
#include "engine/EngineHost.h"
#include "matrix/Matrix.h"
#include "support/ContinuousTable.h"

#include <gtest/gtest.h>

namespace calc_test {

std::unique_ptr<CRawData> MakeTable(int nSams, int nVars, const std::vector<float>& values,
                                    const std::vector<std::string>& samNames)
{
    auto t = test::ContinuousTable(test::Numbered("V", nVars), nSams, values, samNames);
    t->SetupVarDataBufs();
    return t;
}

void SetWeight(CRawData& table, int v, int32_t nCode, float fA, float fB)
{
    CWeight& w = table.GetVarPropsList()[size_t(v - 1)]->GetWeight();
    w.SetCode(nCode);
    w.SetA(fA);
    w.SetB(fB);
}

bool Drive(CResData& calc, CRawData& table, const SSel& s, std::unique_ptr<CProgressDlgModel>* pDlg)
{
    int32_t nAbort = 0;
    std::unique_ptr<CProgressDlgModel> dlg = calc.CreateAnalysisProgressDialog(table.GetFileTitle(), &nAbort);
    EXPECT_EQ(nAbort, 1011);
    calc.InitAnalysis(&table, s.sams, s.xvars, s.yvars, s.keptSams, s.keptX, s.keptY, s.keptRef);
    bool ok = false;
    {
        // The block ends the CEngineRun before ExitAnalysis; dlg outlives it and can still be
        // handed to the caller.
        CEngineRun run(&calc, dlg.get());
        ok = calc.RunAnalysis();
    }
    calc.ExitAnalysis(ok);
    if (pDlg)
        *pDlg = std::move(dlg);
    return ok;
}

std::vector<float> LoadEngineCsv(const std::string& name, int& rows, int& cols)
{
    test::SCsv c;
    std::string error;
    EXPECT_TRUE(
        test::ReadCsv(std::string(VELTRANE_SOURCE_DIR) + "/tests/engine/reference/data/" + name, c, error))
        << error;
    rows = c.rows;
    cols = c.cols;
    return std::vector<float>(c.v.begin(), c.v.end());
}

float Cell(const CMatrix& m, int32_t c, int32_t r, int32_t p)
{
    // Counting starts at 1, so c = 1 is the start column itself.
    return m.GetValue(m.GetStartCol() + c - 1, m.GetStartRow() + r - 1, m.GetStartPln() + p - 1);
}

} // namespace calc_test
