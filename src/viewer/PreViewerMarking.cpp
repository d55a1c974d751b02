// The result viewer's services around its result: the file-properties record with the transfer of
// accepted changes, the outlier sets from the result's object warnings with Mark Outliers, and the
// marking that arrives from the data table's editor.

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "numeric/Msg.h"
#include "plotting/Plot.h"
#include "plotting/SubView.h"
#include "results/Model.h"
#include "results/ResData.h"
#include "results/ResPredData.h"
#include "results/ResPxxData.h"
#include "viewer/PreViewerDoc.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

std::string Line(const char* format, int32_t n)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, format, static_cast<int>(n));
    return buf;
}

// The editor is a function-local static, created at first use and empty until the program installs
// one, so callers must test it before calling.
CPreViewerDoc::FilePropsEditor& Editor()
{
    static CPreViewerDoc::FilePropsEditor f;
    return f;
}

/// The model whose settings a result's properties change (null for results without one).
CModel* ModelOf(CResData* pRes)
{
    // The pointer handed back points into the result, so it is good only as long as the result
    // lives.
    if (auto* p = dynamic_cast<CResPxxData*>(pRes))
        return &p->GetModel();
    if (auto* p = dynamic_cast<CResPredData*>(pRes))
        return &p->GetModelUsed();
    return nullptr;
}

} // namespace

CPreViewerDoc::FilePropsEditor CPreViewerDoc::SetFilePropsEditor(FilePropsEditor f)
{
    // The previous editor is moved out before the new one goes in, so a caller can put it back
    // later.
    FilePropsEditor old = std::move(Editor());
    Editor() = std::move(f);
    return old;
}

// The record is filled from the document and the result; edits in it reach the result only through
// UpdateFromFileProps. Its pResult is a plain pointer to the document's result, so the record must
// not outlive that. Without a result the path, notes and log stay empty, but the count lines are
// still written.
std::unique_ptr<SResultProps> CPreViewerDoc::CreateFileProps() const
{
    auto p = std::make_unique<SResultProps>();
    CResData* pRes = m_DocData.m_pResData;
    p->pResult = pRes;
    p->sName = GetTitle();
    p->sPathName = pRes ? pRes->GetFileName() : std::string();
    p->bReadOnly = m_bReadOnly;
    p->bEditNotes = p->bEditPretreatment = p->bEditModel = !m_bReadOnly;
    if (pRes) {
        p->notes = pRes->GetNotes();
        p->log = pRes->GetEventLog();
    }
    const CDocData& d = m_DocData;
    p->infoLines.push_back(Line("Number of Samples:\t\t\t%ld", d.m_nNumSam));
    // For a three-way result the main X count is the number of secondary variables, and the
    // primary ones have their own count.
    if (m_nFTC == FTC_RES_3DPLS) {
        p->infoLines.push_back(Line("Number of Primary-X variables:\t%ld", d.m_nNumPriXVar));
        p->infoLines.push_back(Line("Number of Secondary-X variables:\t%ld", d.m_nNumMainXVar));
    } else {
        p->infoLines.push_back(Line("Number of X-variables:\t\t%ld", d.m_nNumMainXVar));
    }
    if (m_nFTC != FTC_RES_MCR)
        p->infoLines.push_back(Line("Number of Y-variables:\t\t%ld", m_nNoOfY));
    return p;
}

// Each group of fields is taken only when its changed flag is set, so an accepted sheet without
// changes leaves the result and its modified state alone.
void CPreViewerDoc::UpdateFromFileProps(const SResultProps& props)
{
    CResData* pRes = m_DocData.m_pResData;
    if (!pRes || m_bReadOnly)
        return;
    if (props.bNotesChanged) {
        pRes->GetNotes() = props.notes;
        SetModifiedState(1, true);
    }
    CModel* pModel = ModelOf(pRes);
    // The transformations and the log are taken together, even for a result without a model; only
    // the input variable count needs one.
    if (props.bPretreatmentChanged) {
        pRes->GetSelTransSet() = props.autoPretreatment;
        pRes->GetEventLog() = props.log;
        if (pModel)
            pModel->SetNumInputVars(props.nNumInputVars);
        SetModifiedState(1, true);
    }
    if (props.bPCsChanged) {
        if (pModel) {
            pModel->SetNumPCsUsed(props.nNumPCsUsed);
            pModel->SetNumInputVars(props.nNumInputVars);
        }
        SetModifiedState(1, true);
    }
}

void CPreViewerDoc::OnFileNotes()
{
    try {
        std::unique_ptr<SResultProps> p = CreateFileProps();
        // A result not saved yet has no path: its title names it.
        const std::string sName = p->sPathName.empty() ? p->sName : p->sPathName;
        // With no editor installed the command does nothing, as calling an empty std::function
        // would throw.
        if (Editor() && Editor()(*p, 1, sName + " - Properties"))
            UpdateFromFileProps(*p);
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

void CPreViewerDoc::GetOutlierSets(CSet* pXSet, CSet* pYSet, CSet* pSamSet, CSet* pXIndSet, CSet* pYIndSet)
{
    // The requested sets are emptied and typed before anything can return early, so the caller
    // never sees old members.
    for (CSet* s : {pXSet, pYSet, pXIndSet, pYIndSet})
        if (s) {
            *s = CSet();
            s->SetSetType(SET_ANYVARS);
        }
    if (pSamSet) {
        *pSamSet = CSet();
        pSamSet->SetSetType(SET_ANYSAMS);
    }
    CResData* pRes = m_DocData.m_pResData;
    if (!pRes)
        return;
    // Warnings count from component 0 to one past the suggested number: with 3 suggested, 0 to 4
    // pass and 5 is skipped. A prediction narrows this to exactly the number of components its
    // model uses.
    int32_t lo = 0, hi = pRes->GetSuggestedNumPCs() + 1;
    if (m_nFTC == FTC_RES_PREDICTION)
        if (auto* pPred = dynamic_cast<CResPredData*>(pRes))
            lo = hi = pPred->GetModelUsed().GetNumPCsUsed();
    // Skips sets the caller did not ask for and numbers below 1, which name no item.
    auto add = [](CSet* s, int32_t n) {
        if (s && n >= 1)
            s->Add(n);
    };
    bool bOpen = false;
    try {
        if (!pRes->GetWarningsInMemory()) {
            const std::string sName = pRes->GetObjWarnFileName();
            // A missing or unopenable warnings file ends here with empty sets and no message.
            if (sName.empty() || !pRes->OpenObjWarningsFile(sName))
                return;
            bOpen = true;
        }
        const int32_t n = pRes->GetNumObjWarnings();
        for (int32_t k = 1; k <= n; ++k) {
            OBJWARNING w;
            // The loop counter picks the warning only when they are in memory; reading from the
            // file passes 0 each time.
            pRes->GetObjWarning(&w, pRes->GetWarningsInMemory() ? k : 0);
            if (w.nExtra < lo || w.nExtra > hi)
                continue;
            // nVarNo goes to the X sets and nVarNo2 to the Y sets. Codes 130 to 141 mark a sample
            // together with a variable, which goes to the individual sets, apart from the
            // variables of codes 150 to 161.
            switch (w.nWarning) {
            case 100:
            case 101:
            case 102:
            case 121:
            case 122:
            case 123:
            case 124:
                add(pSamSet, w.nSamNo);
                break;
            case 130:
            case 131:
                add(pSamSet, w.nSamNo);
                add(pXIndSet, w.nVarNo);
                break;
            case 140:
            case 141:
                add(pSamSet, w.nSamNo);
                add(pYIndSet, w.nVarNo2);
                break;
            case 150:
            case 151:
                add(pXSet, w.nVarNo);
                break;
            case 160:
            case 161:
                add(pYSet, w.nVarNo2);
                break;
            default:
                break;
            }
        }
    } catch (...) {
        ReportCaughtException("Could not read outliers from result", std::current_exception());
    }
    // Placed after the handler so that the file is closed after a failed read too, but only if it
    // was opened here. Outliers found before a failure stay in the sets.
    if (bOpen)
        pRes->CloseObjWarningsFile();
}

void CPreViewerDoc::MarkOutliers()
{
    CSet x, y, s;
    GetOutlierSets(&x, &y, &s, nullptr, nullptr);
    m_MarkedSams = s;
    m_MarkedXVars = x;
    // Y numbers start at 1 in the warnings but follow the X variables in the marking: with 10 X
    // variables, Y 2 becomes 12.
    y.ShiftRight(m_DocData.m_nNumXVar);
    m_MarkedYVars = y;
}

void CPreViewerDoc::UpdateMarkingFromLink(const CSet& marked, CSet& changed, int32_t nSkipPane)
{
    changed = CSet();
    bool bSamples = false, bVars = false;
    // A marking with members tells its own kind; for an empty one the plot of the active pane
    // decides whether samples or variables were cleared.
    if (!marked.IsEmpty()) {
        bSamples = marked.IsSampleSet();
        bVars = !bSamples && marked.IsVariableSet();
    } else if (IViewerPane* p = m_apSubView[static_cast<size_t>(m_nActiveSV)].get()) {
        const auto* pSV = dynamic_cast<const CSubView*>(p);
        const CPlot* pPlot = pSV && pSV->HasPlot() ? pSV->GetFirstPlot() : nullptr;
        if (pPlot) {
            bSamples = pPlot->IsSampleOriented();
            bVars = !bSamples && (pPlot->IsXVarOriented() || pPlot->IsYVarOriented());
        }
    }
    // When the kind stays undecided, no marking is touched and `changed` is left empty.
    if (!bSamples && !bVars)
        return;
    const int32_t nX = m_DocData.m_nNumXVar;
    CSet unmarked;
    if (bSamples) {
        unmarked = m_DocData.m_nNumSam > 0 ? CSet(1, m_DocData.m_nNumSam) - marked : CSet();
        m_MarkedSams = marked;
        m_MarkedSams.SetSetType(SET_ANYSAMS);
    } else {
        CSet x, y;
        // Splits the joint numbering at nX: with 10 X variables, the interval 8 to 12 gives X 8 to
        // 10 and Y 11 to 12. The Y part keeps its joint numbers, as in MarkOutliers.
        for (const CSetItem& it : marked.GetItems()) {
            // std::max keeps the interval valid when there are no X variables; the test of nX then
            // discards what it found.
            if (auto lower = it.GetSubSetItem(1, std::max(nX, 1)); lower && nX >= 1)
                x.AddInterval(lower->nStartVectorNo, lower->nEndVectorNo);
            if (auto upper = it.GetSubSetItem(nX + 1, INT32_MAX))
                y.AddInterval(upper->nStartVectorNo, upper->nEndVectorNo);
        }
        x.SetSetType(SET_ANYVARS);
        y.SetSetType(SET_ANYVARS);
        m_MarkedXVars = x;
        m_MarkedYVars = y;
        const int32_t nAll = nX + m_nNoOfY;
        unmarked = nAll > 0 ? CSet(1, nAll) - marked : CSet();
    }
    for (int32_t i = m_nFirstSV; i <= m_nLastSV; ++i) {
        if (i == nSkipPane)
            continue;
        auto* pSV = dynamic_cast<CSubView*>(m_apSubView[static_cast<size_t>(i)].get());
        // UpdateMarking comes last in the condition, so only panes with a plot are updated, and
        // its answer decides whether the pane is listed.
        if (pSV && pSV->HasPlot() && pSV->UpdateMarking(marked, unmarked, bSamples, bVars))
            changed.Add(i);
    }
}
