/*
 * Opens and closes the statistics documents of an editor document. The two commands share one
 * function that differs by kind: an open statistics document is closed, otherwise a dialog asks
 * for a scope set. The members of that set are copied into a hidden set of the mother, and the new
 * document is created over this copy. The mother's link handler is what tells whether a document
 * of a kind is already open.
 */
#include "editing/StatsScope.h"

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "editing/EditorDoc.h"
#include "editing/EditorDocLinkHandler.h"
#include "editing/EditorScopeInfo.h"
#include "editing/QuickStatsEditorDoc.h"
#include "platform/UserHooks.h"
#include "scopes/ScopeDlgs.h"
#include "sets/Set.h"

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
        // The raw pointer is fetched from the list after the move, since the local owner is empty
        // by then.
        list.push_back(std::move(s));
        p = list.back().get();
    }
    // The members are replaced on each call, so a later choice reuses the same hidden set instead
    // of adding another.
    p->SetInterval(members);
    return p;
}

// ---- the editor document's statistics commands ------------------------------------------------------

namespace {

void ViewStatistics(CEditorDoc& doc, bool bVarStats)
{
    const int32_t nKind = bVarStats ? DOCID_VAR_STATS : DOCID_SAM_STATS;
    const char* sPhrase =
        bVarStats ? "Unable to view variable statistics" : "Unable to view sample statistics";
    // Used after a structured exception: a statistics document that had already linked itself to
    // the mother is closed rather than left half built.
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
            name = dlg.m_sScopeSetName;
        } else {
            CGetVarScopeDlg dlg(&scope, "Sample Statistics");
            if (dlg.DoModal() != plat::IDOK)
                return;
            name = dlg.m_sScopeSetName;
        }
        // The dialog hands back only a name, so the set is looked up again, among the samples for
        // variable statistics and among the variables for sample statistics. A name that finds
        // nothing ends the command with the failed check.
        const CSet* chosen = bVarStats ? doc.GetSamSet(name) : doc.GetVarSet(name);
        if (!VCHECK(chosen != nullptr, bVarStats ? "CEditorDoc::DoViewVariableStatistics-1"
                                                 : "CEditorDoc::DoViewSampleStatistics-1"))
            return;
        // From here on the scope is the hidden copy, so later edits of the set the user chose do
        // not alter it.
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
    // A document without a link handler has no dependents and answers false.
    const CDocLinkHandler* h = GetDocLinkHandler();
    return h && h->HasDependency(bVarStats ? DOCID_VAR_STATS : DOCID_SAM_STATS);
}
