/*
 * Carries out the edit commands that add, convert, split and correct category and mixture
 * variables in an editor document. OnCatMixCommand maps a command id to a handler, whose body runs
 * inside Guard so that exceptions are reported. The bodies share a pattern: fetch the table and
 * mostly the renderer, check the preconditions, ask the user where there is a choice, then hand
 * the work to the document as an insertion or a task. After a task they set the modified flags and
 * notify the link handler if there is one.
 */
#include "editing/CatMixCommands.h"

#include "appcore/AppCore.h"
#include "appcore/DocLinkHandler.h"
#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "base/Hourglass.h"
#include "base/MissingValue.h"
#include "datatable/Raw3DData.h"
#include "editdlgs/CatVarDlgs.h"
#include "editdlgs/EditValueDlgs.h"
#include "editdlgs/MixVarsDlg.h"
#include "editing/EditTasks.h"
#include "editing/EditorScopeInfo.h"
#include "editing/MixTasks.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridData.h"
#include "grid/GridRenderer.h"
#include "matrix/VarLevel.h"
#include "numeric/Msg.h"
#include "platform/UserHooks.h"
#include "sets/Set.h"
#include "store/UserDefs.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>

namespace {

int32_t MixCompUnit()
{
    // Without user defaults the unit is 0, for which OnEditConverttomixvars allows values up to
    // 100 times MixSum.
    const CUserDefs* d = pAppCore ? pAppCore->GetCurUserDefs() : nullptr;
    return d ? d->GetEdMixCompUnit() : 0;
}

/// Runs a command inside its catch ladder.
template <class F>
void Guard(const char* sAction, F body)
{
    // A return inside the body ends the command quietly, while an exception is reported under
    // sAction and goes no further.
    try {
        body();
    } catch (...) {
        ReportCaughtException(sAction, std::current_exception());
    }
}

int32_t EdFormat(int32_t& nDecimals)
{
    const CUserDefs* d = pAppCore ? pAppCore->GetCurUserDefs() : nullptr;
    nDecimals = d ? d->GetEdDecimals() : 3;
    return d ? d->GetEdFormat() : 0;
}

/// Runs the wizard over the document; the category record of its answer, null unless it ended
/// with Finish and levels.
std::unique_ptr<CVarProps> RunWizard(CStdEditorDoc& doc, const char* sCaption, std::string& sName,
                                     bool& bFromSets)
{
    // Declared first so that it outlives the wizard, which is given its address.
    CEditorScopeInfo scope(&doc);
    CCatVarWizard w(&scope, sCaption, scope.GetParentWindow());
    w.m_nEdFormat = EdFormat(w.m_nEdDecimals);
    if (!RunCatVarWizard(w))
        return nullptr;
    // p refers to a record inside the local wizard, so the caller gets a copy. A number of levels
    // outside 1 to kMaxCatVarLevels is treated like a cancelled wizard.
    const CVarProps& p = w.GetVarProps();
    if (p.GetNumLevels() < 1 || p.GetNumLevels() > kMaxCatVarLevels)
        return nullptr;
    sName = w.GetVarName().GetName();
    bFromSets = w.IsSetBased();
    return std::make_unique<CVarProps>(p);
}

CVarProps* CursorVarProps(CStdEditorDoc& doc, CGridRenderer& r)
{
    // The cursor gives a column as shown on screen, and RemapColNo turns it into the number under
    // which the grid data keep the properties.
    return doc.GetGridData() ? doc.GetGridData()->GetColProps(r.RemapColNo(r.GetCursorPos().x)) : nullptr;
}

void CopyFormat(CVarProps& to, const CVarProps* from)
{
    if (!from)
        return;
    // The format string is rebuilt after the three settings, so that it matches them.
    to.SetCellFormat(from->GetFormatType(), from->GetFormatWidth(), from->GetFormatPrecision());
    to.BuildFormatString();
}

void NotifyNewData(CStdEditorDoc& doc)
{
    if (CDocLinkHandler* h = doc.GetDocLinkHandler())
        h->NOTIFY_DataChanged(h);
}

bool AskAddVars(CStdEditorDoc& doc, CGridRenderer& r, const char* sCaption, int32_t& nNumber)
{
    const CRawData* t = doc.GetRawData();
    // The minimum makes the table end with at least three mixture variables: none present gives 3,
    // two present give 1, and five still give 1. The maximum is the number of columns left in the
    // editor. With room for 2 and a minimum of 3 the command ends with a message.
    const int32_t nMin = std::max(1, 3 - (t ? t->GetNumMixVars() : 0));
    const int32_t nMax = std::max(kMaxEditorCols - r.GetNumCols(), int32_t(0));
    if (nMax < nMin) {
        InformationMsg("Maximum number of variables is %ld", long(nMax));
        return false;
    }
    CAddVarsDlg dlg(sCaption, nMin, nMax);
    dlg.nNumVars = nMin;
    if (!RunEditDlg(dlg) || dlg.nNumVars <= 0)
        return false;
    nNumber = std::min(dlg.nNumVars, nMax);
    return nNumber > 0;
}

} // namespace

CVarProps NewMixtureVarProps(float fMixSum)
{
    CVarProps p;
    p.Initialize();
    p.SetVarType(VAR_RESPONSE);
    p.SetDataType(DT_MIXTURE);
    p.SetVarLevelType(VL_REAL_VALUE);
    // Clearing first leaves exactly two levels, whatever Initialize has put there: 0 and the
    // mixture sum, so 0 and 1 for a sum of 1.
    p.GetLevels().clear();
    p.GetLevels().push_back(std::make_unique<CVarLevelCont>(0.0f));
    p.GetLevels().push_back(std::make_unique<CVarLevelCont>(fMixSum));
    return p;
}

void OnEditInsertCatvar(CStdEditorDoc& doc)
{
    Guard("Unable to proceed", [&] {
        CGridRenderer* r = doc.GetCoreRenderer();
        if (!r || !doc.GetRawData())
            return;
        const int32_t nCol = r->GetCursorPos().x;
        // Tested before the wizard opens, so the user isn't led through it for a column that can't
        // take an insertion.
        if (!doc.CanInsertVariable(nCol))
            return;
        std::string sName;
        bool bFromSets = false;
        std::unique_ptr<CVarProps> p = RunWizard(doc, "Insert Category Variable", sName, bFromSets);
        if (!p)
            return;
        // The new variable takes the cell format of the variable at the cursor, which has to be
        // read before the insertion changes the columns.
        CopyFormat(*p, CursorVarProps(doc, *r));
        doc.InsertVariables(1, nCol, std::move(p), MakeName(sName), bFromSets);
    });
}

void OnEditAppendCatvar(CStdEditorDoc& doc)
{
    Guard("Unable to append category variable", [&] {
        if (!doc.GetRawData())
            return;
        std::string sName;
        bool bFromSets = false;
        const std::unique_ptr<CVarProps> p = RunWizard(doc, "Append Category Variable", sName, bFromSets);
        if (!p)
            return;
        // ExpandWidth gets plain pointers, so the record and the name stay owned here and live
        // until the call returns. InsertVariables, used for an insertion, takes the record over
        // instead.
        const std::unique_ptr<CName> pName = MakeName(sName);
        doc.ExpandWidth(1, p.get(), pName.get(), bFromSets);
    });
}

void OnEditInsertMixvar(CStdEditorDoc& doc)
{
    Guard("Unable to proceed", [&] {
        CGridRenderer* r = doc.GetCoreRenderer();
        CRawData* t = doc.GetRawData();
        if (!r || !t)
            return;
        int32_t n = 0;
        if (!AskAddVars(doc, *r, "Insert Mixture Variables", n))
            return;
        // One record serves for the n new variables, its upper level taken from the table's
        // present mixture sum.
        auto p = std::make_unique<CVarProps>(NewMixtureVarProps(t->GetMixSum()));
        CopyFormat(*p, CursorVarProps(doc, *r));
        doc.InsertVariables(n, r->GetCursorPos().x, std::move(p), MakeName("*"), false);
    });
}

void OnEditAppendMixvar(CStdEditorDoc& doc)
{
    Guard("Unable to proceed", [&] {
        CGridRenderer* r = doc.GetCoreRenderer();
        CRawData* t = doc.GetRawData();
        if (!r || !t)
            return;
        int32_t n = 0;
        if (!AskAddVars(doc, *r, "Append Mixture Variables", n))
            return;
        // Unlike an insertion, appending doesn't copy the cell format of the variable at the
        // cursor.
        const CVarProps p = NewMixtureVarProps(t->GetMixSum());
        const std::unique_ptr<CName> pName = MakeName("*");
        doc.ExpandWidth(n, &p, pName.get(), false);
    });
}

void OnEditConverttocatvar(CStdEditorDoc& doc)
{
    Guard("Unable to convert to category variable", [&] {
        CGridRenderer* r = doc.GetCoreRenderer();
        if (!r || !doc.GetRawData())
            return;
        const std::unique_ptr<CSet> pSel = r->GetScreenSelectionSet();
        if (!VCHECK(pSel && !pSel->IsEmpty() && r->GetNumSelectedCols() > 0,
                    "CStdEditorDoc::OnEditConverttocatvar-1"))
            return;
        // Lives on the stack beside the dialog that points to it, so it has to stay in scope until
        // RunEditDlg returns.
        CEditorScopeInfo scope(&doc);
        CContToCatVarDlg q;
        q.pScopeInfo = &scope;
        if (!RunEditDlg(q))
            return;
        doc.SubmitTask(
            std::make_unique<CTrans3DContToCatVarTask>(r->GetNumCols(), r->GetNumRows(), *pSel, q.m_nMethod),
            "Unable to convert to category variable");
        // A cancelled conversion leaves nothing to undo or redo.
        if (!doc.IsUndoAllowed()) {
            doc.DeleteUndoHistory();
            doc.SetUndoable(true);
        }
        doc.SetModified(MODIFY_VALUES | MODIFY_VARPROPS);
        NotifyNewData(doc);
    });
}

void OnEditSplitcatvar(CStdEditorDoc& doc)
{
    Guard("Unable to split category variable", [&] {
        CGridRenderer* r = doc.GetCoreRenderer();
        if (!r || !doc.GetRawData() || !doc.GetGridData())
            return;
        const std::unique_ptr<CSet> pSel = r->GetScreenSelectionSet();
        if (!VCHECK(pSel && !pSel->IsEmpty() && r->GetNumSelectedCols() > 0,
                    "CStdEditorDoc::OnEditSplitcatvar-1"))
            return;
        // A selection of several columns is cut down to its first: with 4 to 6 selected, column 4
        // is split.
        const int32_t nCol = pSel->GetMin();
        const CVarProps* p = doc.GetGridData()->GetColProps(r->RemapColNo(nCol));
        if (!VCHECK(p != nullptr && p->IsCategoryVar(), "CStdEditorDoc::OnEditSplitcatvar-2"))
            return;
        if (p->IsDesignedVar()) {
            InformationMsg("You can't split a designed category variable");
            return;
        }
        if (!doc.CanInsertVariable(nCol))
            return;
        CHourglass wait;
        // Saved before the task, because the split changes the columns that the selection refers
        // to.
        r->SaveSelection();
        doc.SubmitTask(
            std::make_unique<CTrans3DSplitCatVarTask>(r->GetNumCols(), r->GetNumRows(), nCol, *p, false),
            "Unable to split category variable");
        doc.SetModified(MODIFY_NAMES | MODIFY_STRUCTURE);
        // The renderer is fetched again after the task, so that the handler is told the size the
        // grid has after the split.
        if (CDocLinkHandler* h = doc.GetDocLinkHandler())
            if (CGridRenderer* now = doc.GetCoreRenderer())
                h->NOTIFY_NewSize(h, now->GetNumCols(), now->GetNumRows());
    });
}

void OnEditCorrectmixcomp(CStdEditorDoc& doc)
{
    Guard("Unable to correct mixture components", [&] {
        CGridRenderer* r = doc.GetCoreRenderer();
        CRawData* t = doc.GetRawData();
        if (!r || !t || !t->GetRawDataMatrix())
            return;
        const std::unique_ptr<CSet> pSel = r->GetScreenSelectionSet();
        if (!VCHECK(pSel && !pSel->IsEmpty(), "CStdEditorDoc::OnEditCorrectmixcomp-1"))
            return;
        // The mixture variables outside the selection are left alone, so the selected ones have to
        // make up the rest of MixSum. With a MixSum of 1 and unselected values of 0.7 and 0.5 the
        // rest would be negative, and the command refuses.
        const CSet unselected = t->GetMixVarSet() - *pSel;
        if (!unselected.IsEmpty()) {
            const CMatrix* m = t->GetRawDataMatrix();
            CSet over;
            for (int32_t i = 1; i <= t->GetNumSam(); ++i) {
                const CSet row(i, i);
                const float fSum = m->GetSum(&unselected, &row, m->GetStartPln());
                // A missing sum can't be judged and is passed over. A sum equal to MixSum is
                // accepted, which leaves 0 for the selected variables.
                if (!IsMiss(fSum) && fSum > t->GetMixSum())
                    over.Add(i);
            }
            if (!over.IsEmpty()) {
                InformationMsg("Can't correct mixture components, since the row sum of unselected mixture "
                               "variables already exceeds MixSum for sample(s) %s",
                               over.GetIntervalString().c_str());
                return;
            }
        }
        doc.SubmitTask(std::make_unique<CTransCorrectMixTask>(r->GetNumCols(), r->GetNumRows(), *pSel),
                       "Unable to correct mixture components");
        doc.SetModified(MODIFY_VALUES);
        NotifyNewData(doc);
    });
}

void OnEditConverttomixvars(CStdEditorDoc& doc)
{
    Guard("Unable to convert to mixture variables", [&] {
        CGridRenderer* r = doc.GetCoreRenderer();
        CRawData* t = doc.GetRawData();
        if (!r || !t || !t->GetRawDataMatrix())
            return;
        CEditorScopeInfo scope(&doc);
        CConvertToMixVarsDlg q(t->GetNumMixVars());
        q.pScopeInfo = &scope;
        q.m_fMixSum = t->GetMixSum();
        q.m_nMixCompUnit = MixCompUnit();
        // The dialog gets the screen numbers of the continuous variables, although their
        // properties are looked up by the remapped number.
        if (CGridData* g = doc.GetGridData())
            for (int32_t k = 1; k <= r->GetNumCols(); ++k)
                if (const CVarProps* p = g->GetColProps(r->RemapColNo(k)); p && p->IsContinuousVar())
                    q.m_ConvertibleVars.Add(k);
        if (!RunEditDlg(q))
            return;
        const CSet* pSet = doc.GetVarSet(q.sVarSetName);
        if (!VCHECK(pSet != nullptr, "CStdEditorDoc::OnEditConverttomixvars-1"))
            return;
        // Copied, so the checks and the task don't depend on the document's own set staying as it
        // is.
        const CSet vars(*pSet);
        const float fSum = q.m_fMixSum;
        // Under unit 0 the values to convert may run up to 100 times MixSum: with a MixSum of 1, a
        // value of 45 passes, while under another unit it's above the limit of 1 and brings up a
        // question. Existing mixture variables are compared with MixSum itself.
        const float fLimit = MixCompUnit() == 0 ? 100.0f * fSum : fSum;
        const CMatrix* m = t->GetRawDataMatrix();
        const int32_t nPln = m->GetStartPln();
        const CSet sams(1, t->GetNumSam());
        const CSet existing = t->GetMixVarSet();
        SMixReplacements replace;
        // Each check asks only about values that are there; Cancel ends with nothing changed.
        auto ask = [](bool bAsk, const char* sText, bool& bReplace) {
            // True means carry on, whether there was nothing to ask or the user answered Yes or
            // No, and bReplace keeps the answer. False comes from Cancel and, through the || chain
            // below, also skips the remaining questions.
            if (!bAsk)
                return true;
            const int n = ExclamationNoCancelMsg("%s", sText);
            if (n == plat::IDCANCEL)
                return false;
            bReplace = n == plat::IDYES;
            return true;
        };
        // fMissing takes the place of a maximum when there are no mixture variables yet, so the
        // first question is skipped.
        const float fExistingMax = existing.IsEmpty() ? fMissing : m->GetMaxValue(&existing, &sams, nPln);
        const float fMax = m->GetMaxValue(&vars, &sams, nPln);
        const float fMin = m->GetMinValue(&vars, &sams, nPln);
        if (!ask(!IsMiss(fExistingMax) && fExistingMax > fSum,
                 "One or more values in existing mixture variables are larger than the specified MixSum.\n\n"
                 "Do you want to set these values to missing?",
                 replace.bExistingAboveSum) ||
            !ask(!IsMiss(fMax) && fMax > fLimit,
                 "One or more values in the variables to be converted are larger than the specified "
                 "MixSum.\n\n"
                 "Do you want to set these values to missing?",
                 replace.bConvertedAboveLimit) ||
            !ask(!IsMiss(fMin) && fMin < 0.0f,
                 "One or more values in the variables to be converted are less than 0.0.\n\n"
                 "Do you want to set these values to missing?",
                 replace.bConvertedBelowZero))
            return;
        // Up to here the table has just been read; the answers travel in `replace`, so the
        // replacing is left to the task.
        doc.SubmitTask(
            std::make_unique<CTransToMixVarTask>(r->GetNumCols(), r->GetNumRows(), vars, fSum, replace),
            "Unable to convert to mixture variables");
        doc.SetModified(MODIFY_VALUES | MODIFY_VARPROPS);
        NotifyNewData(doc);
    });
}

// ---- availability --------------------------------------------------------------------------------

bool OnCatMixCommand(CStdEditorDoc& doc, int32_t nId)
{
    // True says that the id belongs to this group, even when the handler stopped early or the user
    // cancelled; false leaves the id to the caller.
    switch (nId) {
    case ID_EDIT_INSERT_CATVAR:
        OnEditInsertCatvar(doc);
        return true;
    case ID_EDIT_APPEND_CATVAR:
        OnEditAppendCatvar(doc);
        return true;
    case ID_EDIT_INSERT_MIXVAR:
        OnEditInsertMixvar(doc);
        return true;
    case ID_EDIT_APPEND_MIXVAR:
        OnEditAppendMixvar(doc);
        return true;
    case ID_EDIT_CONVERTTOCATVAR:
        OnEditConverttocatvar(doc);
        return true;
    case ID_EDIT_SPLITCATVAR:
        OnEditSplitcatvar(doc);
        return true;
    case ID_EDIT_CORRECTMIXCOMP:
        OnEditCorrectmixcomp(doc);
        return true;
    case ID_EDIT_CONVERTTOMIXVARS:
        OnEditConverttomixvars(doc);
        return true;
    default:
        return false;
    }
}
