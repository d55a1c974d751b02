#include "PredFixture.h"

#include "SetupFixture.h"

#include "calc/CalibrationCalc.h"
#include "calc/ModelCalc.h"
#include "engine/EngineHost.h"
#include "results/ResPredData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace pred_test {

bool Drive(CResData& calc, CRawData& table, const CSet& sams, const CSet& xvars, const CSet& yvars,
           const CSet& keptSams, const CSet& keptX, const CSet& keptY)
{
    int32_t nAbort = 0;
    std::unique_ptr<CProgressDlgModel> dlg = calc.CreateAnalysisProgressDialog(table.GetFileTitle(), &nAbort);
    calc.InitAnalysis(&table, sams, xvars, yvars, keptSams, keptX, keptY, CSet());
    bool ok = false;
    {
        CEngineRun run(&calc, dlg.get());
        ok = calc.RunAnalysis();
    }
    calc.ExitAnalysis(ok);
    return ok;
}

bool SaveModel(CRawData& table, const std::string& sPath, const SModelSpec& spec)
{
    RegisterResultClasses();
    RegisterCalibrationResultClasses();
    RegisterModelResultClasses();
    std::unique_ptr<CResPxxData> cal;
    switch (spec.nMethod) {
    case CM_PCA:
        cal = std::make_unique<CResPCACalc>();
        break;
    case CM_PCR:
        cal = std::make_unique<CResPCRCalc>();
        break;
    case CM_PLS2:
        cal = std::make_unique<CResPLS2Calc>();
        break;
    default:
        cal = std::make_unique<CResPLS1Calc>();
        break;
    }
    cal->Initialize();
    cal->GetModel().SetCalibrationMethod(spec.nMethod);
    cal->GetModel().SetNumPCs(spec.nNumPCs);
    cal->GetModel().SetCenteringMethod(MC_MEAN);
    cal->GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    cal->SetWarningsInMemory(true);
    const CSet x(spec.sXVars);
    const CSet kept = spec.sKeptX.empty() ? CSet() : CSet(spec.sKeptX);
    if (!Drive(*cal, table, CSet(spec.sSams), x, CSet(spec.nMethod == CM_PCA ? "" : spec.sYVars), CSet(),
               kept, CSet()))
        return false;
    for (const auto& e : table.GetEventLog().GetEvents())
        cal->GetEventLog().AddEvent(e->Duplicate());
    if (!spec.sSelTrans.empty())
        cal->GetSelTransSet() = CSet(spec.sSelTrans);
    cal->SetModelSize(spec.nModelSize);
    cal->SaveToFile(sPath);
    return true;
}

std::unique_ptr<CRawData> MakeModelTable()
{
    // V5 = 2 V1 + V2 - V4 / 2 + a little.
    const std::vector<float> v = {
        1.0f, 2.0f, 3.0f, 4.0f, 5.0f,  6.0f,  7.0f,  8.5f,  9.0f,  10.5f, // V1
        2.0f, 1.5f, 3.5f, 3.0f, 6.0f,  5.5f,  8.0f,  7.0f,  9.5f,  9.0f,  // V2
        0.5f, 0.1f, 0.9f, 0.3f, 0.8f,  0.2f,  0.7f,  0.4f,  0.6f,  0.5f,  // V3
        9.0f, 7.0f, 8.0f, 5.0f, 6.0f,  3.0f,  4.0f,  1.0f,  2.0f,  0.5f,  // V4
        3.1f, 3.9f, 6.2f, 7.1f, 10.9f, 11.8f, 15.2f, 16.1f, 18.0f, 20.2f, // V5
    };
    std::unique_ptr<CRawData> t = setup_test::MakeTable(10, 5, v);
    t->SetDefXVarSet(setup_test::AddSet(*t, true, "X", "1-4"));
    setup_test::AddSet(*t, true, "X3", "1-3");
    t->SetDefYVarSet(setup_test::AddSet(*t, true, "Y", "5"));
    setup_test::AddSet(*t, true, "V4", "4");
    return t;
}

int32_t VarSetPos(CRawData& t, const std::string& sName)
{
    const CSetList& l = t.GetVarSets();
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] && l[i]->GetSetName() == sName)
            return static_cast<int32_t>(i) + 1;
    return 0;
}

std::vector<double> ReadColumn(const std::string& sPath)
{
    std::vector<double> v;
    std::ifstream in(sPath);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ss(line);
        double d = 0;
        if (ss >> d)
            v.push_back(d);
    }
    return v;
}

} // namespace pred_test
