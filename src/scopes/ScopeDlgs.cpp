/*
 * Drives the scope dialogs as plain models that a window or a script can operate. DoModal hands
 * the model to the one installed runner, which calls back into OnInitDialog, OnDefine and OnOK and
 * whose result decides between OK and cancel. Data moves both ways through the scope: its set
 * lists and defaults fill the combos, and on OK TakeSam and TakeVar write the chosen sets back as
 * defaults and hand out their names. OnInitDialog has to run before OnOK, because the combos are
 * empty until then.
 */
#include "scopes/ScopeDlgs.h"

#include "base/Assert.h"
#include "platform/UserHooks.h"

#include <utility>

namespace {

ScopeDlgRunner& Runner()
{
    // Built on first call, so a runner installed during another source file's static
    // initialisation still finds a constructed object.
    static ScopeDlgRunner r;
    return r;
}

} // namespace

ScopeDlgRunner SetScopeDlgRunner(ScopeDlgRunner runner)
{
    return std::exchange(Runner(), std::move(runner));
}

const ScopeDlgRunner& GetScopeDlgRunner()
{
    return Runner();
}

CScopeDlgModel::CScopeDlgModel(CScopeInfo* ApScopeInfo, const char* AsCaption, void* pParent,
                               int32_t nDialogId, bool bSam, bool bVar, const char* sClass)
    : m_pScope(ApScopeInfo), m_sCaption(AsCaption ? AsCaption : ""), m_pParent(pParent),
      m_nDialogId(nDialogId), m_nHelpContext(HelpContextOfDialog(nDialogId)), m_bSamCombo(bSam),
      m_bVarCombo(bVar)
{
    // The class name appears twice in the tag, as in "CGetScopeDlg::CGetScopeDlg-1" for the
    // caption check.
    const std::string sTag = std::string(sClass) + "::" + sClass + "-";
    VCHECK_EXPR(AsCaption != nullptr, "AsCaption != NULL", (sTag + "1").c_str());
    VCHECK_EXPR(ApScopeInfo != nullptr, "ApScopeInfo != NULL", (sTag + "2").c_str());
}

bool CScopeDlgModel::OnInitDialog()
{
    if (!m_sCaption.empty())
        m_sWindowCaption = m_sCaption;
    if (!m_pScope)
        return true;
    if (m_bSamCombo) {
        m_pScope->FillSamSetCombo(&m_SamCombo);
        m_pScope->SelectDefaultSamSet(&m_SamCombo);
    }
    if (m_bVarCombo) {
        m_pScope->FillVarSetCombo(&m_VarCombo);
        m_pScope->SelectDefaultVarSet(&m_VarCombo);
    }
    return true;
}

void CScopeDlgModel::OnDefine(int32_t nId)
{
    if (!m_pScope)
        return;
    if (nId == IDC_SCOPE_DEFINE_SAMSET && m_bSamCombo) {
        // DefineSamSet has already refilled its own combo. The other one is refilled too, because
        // the editor works on the scope's lists in place and may have changed both kinds of set.
        if (m_pScope->DefineSamSet(&m_SamCombo) && m_bVarCombo)
            m_pScope->FillVarSetCombo(&m_VarCombo);
    } else if (nId == IDC_SCOPE_DEFINE_VARSET && m_bVarCombo) {
        if (m_pScope->DefineVarSet(&m_VarCombo) && m_bSamCombo)
            m_pScope->FillSamSetCombo(&m_SamCombo);
    }
}

bool CScopeDlgModel::TakeSam(std::string& sName)
{
    // A null scope ends in the same message as a combo without a usable set, so nothing below
    // dereferences it.
    const CSet* p = m_pScope ? m_pScope->GetSamSetFromCombo(&m_SamCombo) : nullptr;
    if (!p) {
        plat::Hooks().MessageBox("Please select or define a sample set",
                                 plat::MB_OK | plat::MB_ICONINFORMATION, 0);
        return false;
    }
    m_pScope->StoreDefSamSet(&m_SamCombo);
    sName = p->GetSetName();
    return true;
}

bool CScopeDlgModel::TakeVar(std::string& sName)
{
    const CSet* p = m_pScope ? m_pScope->GetVarSetFromCombo(&m_VarCombo) : nullptr;
    if (!p) {
        plat::Hooks().MessageBox("Please select or define a variable set",
                                 plat::MB_OK | plat::MB_ICONINFORMATION, 0);
        return false;
    }
    m_pScope->StoreDefXVarSet(&m_VarCombo);
    sName = p->GetSetName();
    return true;
}

bool CScopeDlgModel::OnOK(bool bFocusArrived)
{
    if (!bFocusArrived)
        return false;
    return Finish();
}

int CScopeDlgModel::DoModal()
{
    const ScopeDlgRunner& r = Runner();
    if (!r)
        return plat::IDCANCEL;
    // Whatever the runner returns other than IDOK counts as cancel, so callers have two results to
    // handle.
    return r(*this) == plat::IDOK ? plat::IDOK : plat::IDCANCEL;
}

CGetSamScopeDlg::CGetSamScopeDlg(CScopeInfo* ApScopeInfo, const char* AsCaption, void* pParent)
    : CScopeDlgModel(ApScopeInfo, AsCaption, pParent, 9014, true, false, "CGetSamScopeDlg")
{}

bool CGetSamScopeDlg::OnInitDialog()
{
    static const struct {
        const char* sCaption;
        int32_t nHelp;
    } plots[] = {{"Line Plot", 4114},
                 {"2D Scatter Plot", 4115},
                 {"3D Scatter Plot", 4116},
                 {"Histogram Plot", 4117},
                 {"Normal Probability Plot", 4118}};
    // With no match the context from the constructor stays: 0x20000 + 9014 = 140086.
    for (const auto& p : plots)
        if (GetCaption() == p.sCaption)
            SetHelpContext(p.nHelp);
    return CScopeDlgModel::OnInitDialog();
}

CGetVarScopeDlg::CGetVarScopeDlg(CScopeInfo* ApScopeInfo, const char* AsCaption, void* pParent)
    : CScopeDlgModel(ApScopeInfo, AsCaption, pParent, 9015, false, true, "CGetVarScopeDlg")
{}

CGetScopeDlg::CGetScopeDlg(CScopeInfo* ApScopeInfo, const char* AsCaption, void* pParent)
    : CScopeDlgModel(ApScopeInfo, AsCaption, pParent, 9016, true, true, "CGetScopeDlg")
{}
