#pragma once
// Tables, a small two-way sheet over the base and a core whose viewer and save dialog answer as
// the test says, for the set-up sheet tests.

#include "appcore/AppCore.h"
#include "calc/CalibrationCalc.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "matrix/NameList.h"
#include "setup/AnaDlgs.h"
#include "support/ContinuousTable.h"
#include "support/ScriptedHooks.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace setup_test {

/// n samples by m variables, value of variable v in sample s = 10 v + s (or the given
/// column-major values); continuous variables V1.., samples S1..
inline std::unique_ptr<CRawData> MakeTable(int nSams, int nVars, const std::vector<float>& values = {})
{
    std::vector<float> cells = values;
    if (cells.empty())
        for (int v = 1; v <= nVars; ++v)
            for (int s = 1; s <= nSams; ++s)
                cells.push_back(float(10 * v + s));
    auto t = test::ContinuousTable(test::Numbered("V", nVars), nSams, cells);
    t->SetupVarDataBufs();
    t->UpdatePredefinedSets();
    return t;
}

/// Appends a set to the table's variable (bVars) or sample list; its position.
inline int32_t AddSet(CRawData& t, bool bVars, const std::string& sName, const std::string& sMembers,
                      int32_t nType = -1)
{
    auto p = std::make_unique<CSet>(sMembers);
    if (nType < 0)
        nType = bVars ? SET_ANYVARS : SET_ANYSAMS;
    p->SetSetType(nType);
    if (IsUserSetType(nType))
        p->SetSetName(sName);
    CSetList& list = bVars ? t.GetVarSets() : t.GetSamSets();
    list.push_back(std::move(p));
    return static_cast<int32_t>(list.size());
}

/// A sheet with a Samples page and an X-variables page, PCA's preselections, terms used, and an
/// OK that makes a PCA calculator (or what `makeCalc` makes) and ends through FinishOk.
class TestSheet : public CAnaDlgs {
public:
    explicit TestSheet(CRawData& t, bool bUsesTerms = true)
        : CAnaDlgs(&t, "Test Sheet", false, false, 0), m_bUsesTerms(bUsesTerms)
    {
        SetMainTemplate(10001);
        AddPage(10112, PAGE_SAMPLES, "Samples");
        AddPage(10110, PAGE_XVARS, "Variables");
        SetMethod(1);
        SetWeightsMode(1);
    }
    bool OnInitDialog() override
    {
        CAnaDlgs::OnInitDialog();
        m_controls.Create(0, IDC_ISSUE_WARNINGS).nCheck = 1;
        m_controls.Create(0, IDC_WARNING_LIMITS);
        LoadPage(PAGE_XVARS);
        SetActivePage(PAGE_SAMPLES);
        return false;
    }
    void OnOK() override
    {
        GotoDlgItem(SHEET_IDOK);
        if (PerformAction() == 0)
            return;
        ++nOkRuns;
        if (!CheckSetSelection(PAGE_XVARS, m_XSet, m_KeptOutXSet) ||
            !CheckSetSelection(PAGE_SAMPLES, m_SamSet, m_KeptOutSamSet))
            return;
        std::unique_ptr<CResData> p = makeCalc ? makeCalc() : nullptr;
        if (!p) {
            auto pca = std::make_unique<CResPCACalc>();
            pca->Initialize();
            p = std::move(pca);
        }
        ApplyRawDataChoices();
        SetWarningLimit(*p);
        SetPropertyLists();
        SetCalculator(std::move(p));
        m_KeptOutSamSet = m_SamSet.MembersToIndices(m_KeptOutSamSet);
        m_KeptOutXSet = m_XSet.MembersToIndices(m_KeptOutXSet);
        RemoveTermMembers(m_XSet);
        FinishOk();
    }
    std::function<std::unique_ptr<CResData>()> makeCalc;
    int nOkRuns = 0;

protected:
    bool GetPredefinedSetName(int32_t nKey, std::string& s) override
    {
        if (nKey == PAGE_XVARS)
            s = "Cont Non-Design Vars";
        else if (nKey == PAGE_SAMPLES)
            s = IsDesign() ? "Design Samples" : "All Samples";
        else
            return false;
        return true;
    }
    bool UsesIntSquEffects() const override { return m_bUsesTerms; }

private:
    bool m_bUsesTerms;
};

/// Installs a runner for the lifetime of the object: it initialises the sheet, then runs `script`.
class ScriptedRunner {
public:
    explicit ScriptedRunner(std::function<void(CSheetModel&)> script)
    {
        CSheetModel::SetRunner([script](CSheetModel& s) {
            s.OnInitDialog();
            script(s);
            return s.IsEnded() ? s.GetResult() : 2;
        });
    }
    ~ScriptedRunner() { CSheetModel::SetRunner({}); }
};

} // namespace setup_test
