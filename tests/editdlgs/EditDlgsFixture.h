#pragma once
// A small table behind a data-table scope for the dialog models: named variables, a scripted grid
// selection, locked variables, the dialogs run through scripted runners.

#include "base/MissingValue.h"
#include "editdlgs/EditScopeDlg.h"
#include "matrix/Matrix.h"
#include "scopes/RawDataScopeInfo.h"
#include "sets/SetTypes.h"
#include "support/ContinuousTable.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace editdlgs_test {

/// The data-table scope with a grid selection and locked variables of the test's choosing.
class TestScope : public CRawDataScopeInfo {
public:
    explicit TestScope(CRawData* t) : CRawDataScopeInfo(t) {}
    CSet selection; ///< variables (type SET_ANYVARS) or samples (SET_ANYSAMS)
    CSet lockedVars;
    std::vector<CSet> picks; ///< the grid selector's answers, in turn
    /// A designed table with this many design variables (-1: the table's own answer).
    int32_t nDesignVars = -1;
    bool IsDesignDataSet() const override { return nDesignVars >= 0 || CRawDataScopeInfo::IsDesignDataSet(); }
    int32_t GetNumDesignVars() const override
    {
        return nDesignVars >= 0 ? nDesignVars : CRawDataScopeInfo::GetNumDesignVars();
    }
    bool IsValidScope(const CSet& vars, const CSet& sams, bool bMissing, bool bLevelled, bool bMixture,
                      bool bLocked) override
    {
        if (!bLocked)
            for (const CSetItem& it : vars.GetItems())
                for (int32_t n = it.nStartVectorNo; n <= it.nEndVectorNo; ++n)
                    if (lockedVars.HasMember(n))
                        return false;
        return CRawDataScopeInfo::IsValidScope(vars, sams, bMissing, bLevelled, bMixture, bLocked);
    }
    std::unique_ptr<CSet> CreateSelectionSet() override
    {
        auto p = std::make_unique<CSet>(selection);
        p->SetSetType(selection.GetSetType() == SET_ANYSAMS ? SET_ANYSAMS : SET_ANYVARS);
        return p;
    }
    bool SelectFromEditorDlg(int32_t, bool, const CSet&, CSet& sel, const CSet*, bool, int32_t) override
    {
        if (picks.empty())
            return false;
        sel = picks.front();
        picks.erase(picks.begin());
        return true;
    }
};

class EditDlgs : public ::testing::Test {
protected:
    explicit EditDlgs(int nSams = 6, int nVars = 10) { MakeTable(nSams, nVars); }
    ~EditDlgs() override { SetSetEditorRunner({}); }

    void MakeTable(int nSams, int nVars, std::vector<std::string> names = {})
    {
        if (names.empty())
            names = test::Numbered("V", nVars);
        std::vector<float> cells;
        for (int v = 1; v <= nVars; ++v)
            for (int s = 1; s <= nSams; ++s)
                cells.push_back(float(10 * v + s));
        scope.reset();
        table = test::ContinuousTable(names, nSams, cells);
        table->SetupVarDataBufs();
        table->UpdatePredefinedSets();
        scope = std::make_unique<TestScope>(table.get());
    }
    /// Appends a variable set; its number.
    int32_t AddVarSet(const std::string& sName, const std::string& sMembers)
    {
        auto p = std::make_unique<CSet>(sMembers);
        p->SetSetType(SET_ANYVARS);
        p->SetSetName(sName);
        table->GetVarSets().push_back(std::move(p));
        return int32_t(table->GetVarSets().size());
    }
    int32_t AddSamSet(const std::string& sName, const std::string& sMembers)
    {
        auto p = std::make_unique<CSet>(sMembers);
        p->SetSetType(SET_ANYSAMS);
        p->SetSetName(sName);
        table->GetSamSets().push_back(std::move(p));
        return int32_t(table->GetSamSets().size());
    }
    void SetMissing(int32_t nVar, int32_t nSam)
    {
        CMatrix* m = table->GetRawDataMatrix();
        m->SetValue(fMissing, nVar, nSam, m->GetStartPln());
        table->SetupVarDataBufs();
    }
    /// Opens a dialog over the scope choosing the variable set by name ("" keeps the default).
    void Open(CEditScopeDlg& d, const std::string& sVarSet = "")
    {
        d.pScopeInfo = scope.get();
        ASSERT_TRUE(d.OnInitDialog());
        if (!sVarSet.empty()) {
            const int n = d.VarCombo().SelectString(-1, sVarSet + "|");
            ASSERT_GE(n, 0) << sVarSet;
            d.OnSetComboChange(IDC_EDLG_VARSET_COMBO, n);
        }
    }
    std::string LastBox() const { return hooks.boxes.empty() ? std::string() : hooks.boxes.back().text; }
    size_t Boxes() const { return hooks.boxes.size(); }

    test::ScriptedHooks hooks;
    std::unique_ptr<CRawData> table;
    std::unique_ptr<TestScope> scope;
};

} // namespace editdlgs_test
