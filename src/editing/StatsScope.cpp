#include "editing/StatsScope.h"

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "editing/EditorDoc.h"
#include "editing/EditorDocLinkHandler.h"
#include "editing/QuickStatsEditorDoc.h"
#include "platform/UserHooks.h"
#include "sets/Set.h"

namespace {

ScopeChooser& Chooser()
{
    static ScopeChooser chooser;
    return chooser;
}

std::vector<std::string> VisibleNames(const CSetList& list)
{
    std::vector<std::string> names;
    for (const auto& s : list)
        if (!s->IsHidden() && !s->GetSetName().empty())
            names.push_back(s->GetSetName());
    return names;
}

std::string DefaultName(const CSetList& list, int32_t nAllType)
{
    for (const auto& s : list)
        if (s->GetSetType() == nAllType && !s->GetSetName().empty())
            return s->GetSetName();
    const std::vector<std::string> names = VisibleNames(list);
    return names.empty() ? std::string() : names.front();
}

} // namespace

CSet* KeepStatsScope(CEditorDoc& rMother, bool bVarStats, const CSet& rChosen)
{
    // The chosen set may be refreshed away while the list is: its members are taken first.
    const std::string members = rChosen.GetIntervalString();
    const char* name = bVarStats ? STATS_SAM_SCOPE : STATS_VAR_SCOPE;
    CSet* p = bVarStats ? rMother.GetSamSet(name) : rMother.GetVarSet(name);
    if (!p) {
        auto s = std::make_unique<CSet>();
        s->SetSetName(name);
        s->SetSetType(bVarStats ? SET_ANYSAMS : SET_ANYVARS);
        CSetList& list = bVarStats ? rMother.GetSamSets() : rMother.GetVarSets();
        list.push_back(std::move(s));
        p = list.back().get();
    }
    p->SetInterval(members);
    return p;
}

// ---- the scope object -------------------------------------------------------------------------------

CEditorScopeInfo::CEditorScopeInfo(CEditorDoc* pDoc) : m_pDoc(pDoc)
{
    VCHECK(pDoc != nullptr, "CEditorScopeInfo::CEditorScopeInfo-1");
}

std::vector<std::string> CEditorScopeInfo::GetSamSetNames() const
{
    return m_pDoc ? VisibleNames(m_pDoc->GetSamSets()) : std::vector<std::string>{};
}

std::vector<std::string> CEditorScopeInfo::GetVarSetNames() const
{
    return m_pDoc ? VisibleNames(m_pDoc->GetVarSets()) : std::vector<std::string>{};
}

std::string CEditorScopeInfo::GetDefSamSetName() const
{
    return m_pDoc ? DefaultName(m_pDoc->GetSamSets(), SET_ALLSAMS) : std::string();
}

std::string CEditorScopeInfo::GetDefVarSetName() const
{
    return m_pDoc ? DefaultName(m_pDoc->GetVarSets(), SET_ALLVARS) : std::string();
}

// ---- the dialogs ------------------------------------------------------------------------------------

void SetScopeChooser(ScopeChooser chooser)
{
    Chooser() = std::move(chooser);
}

CGetScopeDlgBase::CGetScopeDlgBase(CEditorScopeInfo* pScope, int32_t nDialogId, std::string sCaption,
                                   bool bSamples)
{
    m_Request.nDialogId = nDialogId;
    m_Request.sCaption = std::move(sCaption);
    m_Request.sLabel = bSamples ? "&Sample set:" : "&Variable set:";
    if (pScope) {
        m_Request.names = bSamples ? pScope->GetSamSetNames() : pScope->GetVarSetNames();
        m_Request.sProposed = bSamples ? pScope->GetDefSamSetName() : pScope->GetDefVarSetName();
    }
}

int CGetScopeDlgBase::DoModal()
{
    std::string chosen = m_Request.sProposed;
    if (!Chooser() || m_Request.names.empty() || !Chooser()(m_Request, chosen) || chosen.empty())
        return plat::IDCANCEL;
    m_sSetName = chosen;
    return plat::IDOK;
}

CGetSamScopeDlg::CGetSamScopeDlg(CEditorScopeInfo* pScope, std::string sCaption, void* /*pParent*/)
    : CGetScopeDlgBase(pScope, 9014, std::move(sCaption), true)
{}

CGetVarScopeDlg::CGetVarScopeDlg(CEditorScopeInfo* pScope, std::string sCaption, void* /*pParent*/)
    : CGetScopeDlgBase(pScope, 9015, std::move(sCaption), false)
{}

// ---- the editor document's statistics commands ------------------------------------------------------

namespace {

void ViewStatistics(CEditorDoc& doc, bool bVarStats)
{
    const int32_t nKind = bVarStats ? DOCID_VAR_STATS : DOCID_SAM_STATS;
    const char* sPhrase =
        bVarStats ? "Unable to view variable statistics" : "Unable to view sample statistics";
    auto closeDependent = [&] {
        if (CDocLinkHandler* h = doc.GetDocLinkHandler())
            if (CDocLinkHandler* dep = h->FindDependency(nKind))
                dep->CloseDocument();
    };
    try {
        // The command toggles: an open statistics document of the kind closes.
        if (CDocLinkHandler* h = doc.GetDocLinkHandler())
            if (CDocLinkHandler* dep = h->FindDependency(nKind)) {
                dep->CloseDocument();
                return;
            }
        CEditorScopeInfo scope(&doc);
        std::string name;
        if (bVarStats) {
            CGetSamScopeDlg dlg(&scope, "Variable Statistics");
            if (dlg.DoModal() != plat::IDOK)
                return;
            name = dlg.GetSetName();
        } else {
            CGetVarScopeDlg dlg(&scope, "Sample Statistics");
            if (dlg.DoModal() != plat::IDOK)
                return;
            name = dlg.GetSetName();
        }
        const CSet* chosen = bVarStats ? doc.GetSamSet(name) : doc.GetVarSet(name);
        if (!VCHECK(chosen != nullptr, bVarStats ? "CEditorDoc::DoViewVariableStatistics-1"
                                                 : "CEditorDoc::DoViewSampleStatistics-1"))
            return;
        const CSet* pScope = KeepStatsScope(doc, bVarStats, *chosen);
        if (pAppCore)
            pAppCore->NewQuickStatsEditorDocument(&doc, bVarStats, *pScope);
    } catch (const CStructuredException& e) {
        plat::Hooks().MessageBox(CaughtExceptionText(sPhrase, e), plat::MB_OK, 0);
        closeDependent();
    } catch (...) {
        ReportCaughtException(sPhrase, std::current_exception());
    }
}

} // namespace

void CEditorDoc::DoViewVariableStatistics()
{
    ViewStatistics(*this, true);
}

void CEditorDoc::DoViewSampleStatistics()
{
    ViewStatistics(*this, false);
}

bool CEditorDoc::HasStatisticsDocument(bool bVarStats) const
{
    const CDocLinkHandler* h = GetDocLinkHandler();
    return h && h->HasDependency(bVarStats ? DOCID_VAR_STATS : DOCID_SAM_STATS);
}
