/*
 * Computes the results the table plot tests read by running the real calculations. For a
 * prediction, a PLS1 model is calibrated, saved to the caller's directory and handed to a second
 * calculation that drives it over new samples. For the statistics, a CSV file is read row by row,
 * turned into column order and analysed in an engine run. The document data merely points at such
 * a result, so the result has to outlive it.
 */
#include "TableFixture.h"

#include "../plotselect/SelFixture.cpp"

#include "calc/ResStatsCalc.h"
#include "tableplots/PlotChoices.h"

#include <fstream>
#include <sstream>

namespace table_test {

std::unique_ptr<CResData> MakePrediction(test::TempDir& dir, int32_t nPCs, bool bReference)
{
    auto cal = psel_test::Calibrate<CResPLS1Calc>(CM_PLS1, 1, false, nPCs);
    auto* pxx = dynamic_cast<CResPxxData*>(cal.get());
    // The number of components is part of the name, so models of different sizes can share one
    // directory.
    const std::string path = dir.File("pls" + std::to_string(nPCs) + ".41D");
    cal->SaveToFile(path);
    auto pred = std::make_unique<CResPredictionCalc>();
    pred->Initialize();
    pred->GetModelUsed().SetFromResult(*cal, pxx->GetModel());
    pred->GetModelUsed().SetNumPCsUsed(nPCs);
    pred->SetSkipPretreatment(true);
    pred->SetWarningsInMemory(true);
    pred->SetIncludeYRef(bReference);
    auto table = psel_test::RegressionTable();
    calc_test::SSel s;
    s.sams = CSet("16-20");
    s.xvars = CSet("1-6");
    // Variable 7 is the response. It is passed only when reference values are wanted; otherwise
    // the Y set stays empty.
    s.yvars = CSet(bReference ? "7" : "");
    EXPECT_TRUE(calc_test::Drive(*pred, *table, s));
    return pred;
}

std::vector<std::vector<double>> ReadCsv(const std::string& sPath)
{
    std::vector<std::vector<double>> rows;
    std::ifstream in(sPath);
    EXPECT_TRUE(in.good()) << sPath;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<double> r;
        std::stringstream ss(line);
        std::string cell;
        // std::stod throws on text that is no number, so a file with a header line cannot be read
        // here.
        while (std::getline(ss, cell, ','))
            r.push_back(std::stod(cell));
        if (!r.empty())
            rows.push_back(r);
    }
    return rows;
}

std::unique_ptr<CResData> MakeUsArrestsStats()
{
    viewer_test::RegisterClasses();
    const auto rows =
        ReadCsv(std::string(VELTRANE_SOURCE_DIR) + "/tests/appcore/reference/data/usarrests.csv");
    EXPECT_EQ(rows.size(), 50u);
    std::vector<float> values;
    // The table wants one variable after another: row r of column c lands at index 50 * c + r.
    for (size_t c = 0; c < 4; ++c)
        for (const auto& r : rows)
            values.push_back(static_cast<float>(r[c]));
    auto table = calc_test::MakeTable(50, {"Murder", "Assault", "UrbanPop", "Rape"}, values);
    auto calc = std::make_unique<CResStatsCalc>();
    CEngineRun host(calc.get());
    calc->Initialize();
    calc->SetNumGroups(calc_test::CountGroups(*table, false));
    calc->InitAnalysis(table.get(), CSet("1-50"), CSet("1-4"), CSet(), CSet(), CSet(), CSet(), CSet());
    EXPECT_TRUE(calc->RunAnalysis());
    calc->ExitAnalysis(true);
    return calc;
}

SDoc::SDoc(CResData* pResult, int32_t nYVar, int32_t nPC, int32_t nSigLevel)
{
    doc.m_pResData = pResult;
    doc.m_nDocumentType = PM_PREDEFINED;
    doc.m_sFileName = "result.41P";
    tableplots::SetSelYVar(doc, nYVar);
    tableplots::SetSelPC(doc, nPC);
    doc.m_nSignificanceLevel = nSigLevel;
}

} // namespace table_test
