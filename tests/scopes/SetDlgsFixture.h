#pragma once
// Fixtures of the set dialog tests: a designed table, a scope with a grid selection, the sets of a
// list as "name=members", and scripted "Modify Set" and "Set Editor" dialogs.

#include "ScopesFixture.h"

#include "datatable/RawDesignData.h"
#include "platform/UserHooks.h"
#include "scopes/ModifySet.h"
#include "scopes/RawDataScopeInfo.h"
#include "scopes/SetEditor.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace setdlgs_test {

class CDesignTable : public CRawDesignData {
public:
    using CRawDesignData::SetFileTypeCode;
};

/// A designed table (full factorial) of nSams samples and nVars continuous variables, the first
/// nDesign of them design variables; predefined sets made.
inline std::unique_ptr<CRawData> Designed(int nSams, int nVars, int nDesign)
{
    RegisterDataTableClasses();
    auto t = std::make_unique<CDesignTable>();
    t->Initialize();
    t->SetFileTypeCode(FTC_DATA_DES_FULLFACTORIAL);
    std::vector<float> cells(size_t(nSams) * size_t(nVars), 1.0f);
    test::FillContinuousTable(*t, test::Numbered("D", nVars), nSams, cells);
    for (int v = 0; v < nDesign; ++v) {
        t->GetVarPropsList()[size_t(v)]->SetVarType(VAR_DESIGNED);
        t->GetVarPropsList()[size_t(v)]->SetDesignVarKind(1);
    }
    t->SetupVarDataBufs();
    t->RecountVectors();
    t->UpdatePredefinedSets();
    return t;
}

/// A data-table scope whose grid has a selection (a copy is handed out each time).
class SelectionScope : public CRawDataScopeInfo {
public:
    SelectionScope(CRawData* t, const CSet& sel) : CRawDataScopeInfo(t), m_sel(sel) {}
    std::unique_ptr<CSet> CreateSelectionSet() override { return std::make_unique<CSet>(m_sel); }

private:
    CSet m_sel;
};

/// "name=members" of the sets of a list from position `from` (0-based).
inline std::vector<std::string> Sets(const CSetList& list, size_t from = 0)
{
    std::vector<std::string> out;
    for (size_t i = from; i < list.size(); ++i)
        out.push_back(list[i]->GetSetName() + "=" + list[i]->GetIntervalString());
    return out;
}

/// What a scripted "Modify Set" saw when it opened.
struct SModifySeen {
    std::string sCaption;
    std::string sName;
    std::string sInterval;
    std::string sGroup;
    bool bReadOnly = false;
    bool bVarSet = false;
    int32_t nMax = 0;
};

/// Installs a "Modify Set" that opens (OnInitDialog), records what it saw and runs the script,
/// which answers IDOK or IDCANCEL (default: Cancel). Uninstalled at the end.
class ScriptedModifySet {
public:
    using Script = std::function<int(CModifySetDlg&)>;
    explicit ScriptedModifySet(Script s = {}) : m_script(std::move(s))
    {
        CModifySetDlg::SetRunner([this](CModifySetDlg& d) {
            d.OnInitDialog();
            seen.push_back({d.GetCaption(), d.m_sSetName, d.m_sInterval,
                            d.CtrlText(CModifySetDlg::IDC_INTERVAL_GROUP), d.IsReadOnly(), d.IsVarSet(),
                            d.GetMaxVecNo()});
            return m_script ? m_script(d) : plat::IDCANCEL;
        });
    }
    ~ScriptedModifySet() { CModifySetDlg::SetRunner({}); }
    void SetScript(Script s) { m_script = std::move(s); }
    /// A script that types the name and interval and presses OK (IDOK when it closed).
    static Script Type(std::string sName, std::string sInterval)
    {
        return [sName, sInterval](CModifySetDlg& d) {
            if (!sName.empty())
                d.m_sSetName = sName;
            d.m_sInterval = sInterval;
            d.OnKillFocusInterval();
            return d.OnOK() ? plat::IDOK : plat::IDCANCEL;
        };
    }
    std::vector<SModifySeen> seen;

private:
    Script m_script;
};

/// Installs a "Set Editor" that opens (OnInitDialog) and runs the script, which answers IDOK or
/// IDCANCEL through the model's own OnOK and OnCancel.
class ScriptedSetEditorDlg {
public:
    using Script = std::function<int(CSetEditorDlg&)>;
    explicit ScriptedSetEditorDlg(Script s) : m_script(std::move(s))
    {
        CSetEditorDlg::SetRunner([this](CSetEditorDlg& d) {
            d.OnInitDialog();
            return m_script(d);
        });
        SetSetEditorRunner(&RunSetEditorModel);
    }
    ~ScriptedSetEditorDlg()
    {
        CSetEditorDlg::SetRunner({});
        SetSetEditorRunner({});
    }

private:
    Script m_script;
};

} // namespace setdlgs_test
