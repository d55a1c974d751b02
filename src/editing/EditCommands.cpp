/*
 * Carries out the editor's Cut, Fill, Compute, Properties, Layout and edit-set commands and tells
 * when each is available. OnEditCommand dispatches an id; EditCmdState takes a snapshot of the
 * document, and IsEditCommandEnabled judges that snapshot alone. Fill and Compute change cells
 * through tasks submitted to the document, while Properties and Layout write to the grid's records
 * directly. The handlers deal with two numberings: screen vectors, and the data vectors that
 * RemapColNo and RemapRowNo give for them. Answers come from RunEditDlg or from the two installed
 * property runners, and exceptions are reported inside the handlers.
 */
#include "editing/EditCommands.h"

#include "appcore/AppCore.h"
#include "appcore/DocLinkHandler.h"
#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/ErrorMsg.h"
#include "base/MissingValue.h"
#include "datatable/Raw3DData.h"
#include "editdlgs/ComputeDlgs.h"
#include "editdlgs/EditValueDlgs.h"
#include "editdlgs/GridDlgs.h"
#include "editdlgs/SelectDlgs.h"
#include "editing/EditorScopeInfo.h"
#include "editing/EditorTask.h"
#include "editing/StdEditorDoc.h"
#include "editing/TransTasks.h"
#include "grid/GridRenderer.h"
#include "numeric/Text.h"
#include "platform/UserHooks.h"
#include "sets/Set.h"
#include "store/UserDefs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// Holds the runner for the whole process. It is empty until SetVarPropsDialog is called, and
// VarProperties then leaves the document unchanged.
VarPropsDialogRunner& VarPropsRunner()
{
    static VarPropsDialogRunner r;
    return r;
}
SamPropsDialogRunner& SamPropsRunner()
{
    static SamPropsDialogRunner r;
    return r;
}

// Gives null when the document has no current grid renderer, so callers test the result before
// use. A standard document supplies its core renderer itself; for other kinds it is taken from the
// current renderer.
CGridRenderer* CoreRenderer(CEditorDoc& doc)
{
    if (auto* s = dynamic_cast<CStdEditorDoc*>(&doc))
        return s->GetCurrentGridRenderer() ? s->GetCoreRenderer() : nullptr;
    IGridRenderer* r = doc.GetCurrentGridRenderer();
    return r ? r->GetCoreRenderer() : nullptr;
}

// The document's own handler is passed as the sender of the notice. A document without a handler
// has nobody to tell.
void NotifyNewData(CEditorDoc& doc)
{
    if (CDocLinkHandler* h = doc.GetDocLinkHandler())
        h->NOTIFY_DataChanged(h);
}

/// Calls f for every member of a set, ascending.
template <class F>
void ForEachMember(const CSet& s, F f)
{
    // Both ends of a range belong to it. The 64-bit counter can step past an end of 2147483647,
    // where a 32-bit one would overflow.
    for (const CSetItem& it : s.GetItems())
        for (int64_t n = it.nStartVectorNo; n <= it.nEndVectorNo; ++n)
            f(int32_t(n));
}

void InformationMsg(const char* sText)
{
    plat::Hooks().MessageBox(sText, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
}

/// A wait cursor while it lives.
struct SWaitCursor {
    // The destructor restores the cursor on an early return or an exception too. Copying is
    // disabled because a copy would end the same wait twice.
    SWaitCursor() { plat::Hooks().BeginWaitCursor(); }
    ~SWaitCursor() { plat::Hooks().EndWaitCursor(); }
    SWaitCursor(const SWaitCursor&) = delete;
    SWaitCursor& operator=(const SWaitCursor&) = delete;
};

// OnEditFill shows this text when levels were offered, since levelled variables are then no reason
// for refusal. The second text covers the case without levels.
constexpr const char* kLockedAfterLevels =
    "The selected vectors contain locked cells.\nFill can not be performed on such vectors";
constexpr const char* kLockedOrLevelled = "The selected vectors contain locked cells and/or levelled "
                                          "variables.\nFill can not be performed on such vectors";

} // namespace

void SetVarPropsDialog(VarPropsDialogRunner runner)
{
    VarPropsRunner() = std::move(runner);
}
void SetSamPropsDialog(SamPropsDialogRunner runner)
{
    SamPropsRunner() = std::move(runner);
}

// ---- Fill ----------------------------------------------------------------------------------------

void OnEditFill(CStdEditorDoc& doc)
{
    try {
        CGridRenderer* r = CoreRenderer(doc);
        CGridData* g = doc.GetGridData();
        if (!r || !g || !r->SelectionExists())
            return;
        // Selected columns take precedence over selected rows. The dimension that is not selected
        // is taken whole, so three selected columns of a 20-row grid give those columns and rows 1
        // to 20.
        const bool bCols = r->GetNumSelectedCols() > 0;
        CSet cols, rows;
        if (bCols) {
            cols = *r->GetSelectionSet();
            rows = CSet(1, r->GetNumRows());
            rows.SetSetType(SET_ANYSAMS);
        } else {
            rows = *r->GetSelectionSet();
            cols = CSet(1, r->GetNumCols());
            cols.SetSetType(SET_ANYVARS);
        }
        CFillDlg dlg;
        const int32_t nMix =
            pAppCore && pAppCore->GetCurUserDefs() ? pAppCore->GetCurUserDefs()->GetEdMixCompUnit() : 0;
        // One block of whole columns led by a levelled variable offers its levels.
        bool bLevelOffer = false;
        // The first selected column alone decides whether levels are offered: the break ends the
        // search there, with or without levels found.
        if (bCols && r->GetSelectionKind() == 2)
            for (int32_t c = 1; c <= r->GetNumCols(); ++c) {
                if (!r->IsColSelected(c))
                    continue;
                const CVarProps* v = g->GetColProps(r->RemapColNo(c));
                if (v && (v->IsCategoryVar() || v->GetVarLevelType() != VL_REAL_VALUE) &&
                    v->GetNumLevels() > 0) {
                    dlg.m_Levels = FillLevelEntries(*v, nMix);
                    bLevelOffer = !dlg.m_Levels.empty();
                }
                break;
            }
        // Collects the value limits of each column the fill will touch. When rows are selected
        // that is every column that has properties.
        for (int32_t c = 1; c <= r->GetNumCols(); ++c)
            if (!bCols || r->IsColSelected(c))
                if (const CVarProps* v = g->GetColProps(r->RemapColNo(c)))
                    dlg.m_Bounds.emplace_back(v->GetMinValue(), v->GetMaxValue());
        if (!RunEditDlg(dlg))
            return;
        const SWaitCursor wait;
        // Stays missing for any fill type other than 0 and 2, so those fill the cells with missing
        // values.
        float fValue = fMissing;
        if (dlg.m_nFillType == 0) {
            fValue = dlg.GetValue();
        } else if (dlg.m_nFillType == 2) {
            // A levelled cell holds the zero-based index of its level, not its text: picking the
            // third entry stores 2.0. An index outside the offered list ends the command without a
            // change.
            if (!bLevelOffer || dlg.m_nLevel < 0 || dlg.m_nLevel >= int32_t(dlg.m_Levels.size()))
                return;
            fValue = float(dlg.m_nLevel);
        }
        // The scope is tested before the task is built, so a refused fill changes no cell.
        // Levelled variables are let through by passing bLevelOffer.
        if (!g->IsValidScope(cols, rows, true, bLevelOffer, true, false)) {
            InformationMsg(bLevelOffer ? kLockedAfterLevels : kLockedOrLevelled);
            return;
        }
        // A task that is not accepted ends the command here, so the document is neither marked as
        // modified nor announced to linked documents.
        if (!doc.SubmitTask(std::make_unique<CTransFillTask>(cols, rows, fValue), "Unable to proceed"))
            return;
        doc.SetModified(MODIFY_VALUES);
        NotifyNewData(doc);
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

// ---- Cut -----------------------------------------------------------------------------------------

void OnEditCut(CStdEditorDoc& doc, const CopyCommand& copy)
{
    try {
        // Cut tests its own availability because OnEditCommand calls it without doing so.
        if (!IsEditCommandEnabled(kEditCutId, EditCmdState(doc)))
            return;
        // The vectors go only when they are safely on the clipboard.
        if (!copy || !copy(doc))
            return;
        doc.OnEditDelete();
    } catch (...) {
        ReportCaughtException("Unable to cut selected vectors", std::current_exception());
    }
}

// ---- Compute General -----------------------------------------------------------------------------

void OnModifyCompute(CStdEditorDoc& doc)
{
    try {
        CGridRenderer* r = CoreRenderer(doc);
        CGridData* g = doc.GetGridData();
        if (!r || !g)
            return;
        // The dialog keeps pointers to both scopes. They are declared before it and therefore
        // outlive it.
        CEditorScopeInfo scope(&doc), exprScope(&doc);
        CComputeDlg dlg;
        dlg.pScopeInfo = &scope;
        dlg.pExprScopeInfo = &exprScope;
        // A row without a name still adds an empty string, so entry i - 1 stays the name of row i.
        // The columns below follow the same rule.
        for (int32_t i = 1; i <= g->GetNumRows(); ++i)
            dlg.aSamNames.push_back(g->GetRowName(i) ? g->GetRowName(i)->GetName() : std::string());
        for (int32_t i = 1; i <= g->GetNumCols(); ++i)
            dlg.aVarNames.push_back(g->GetColName(i) ? g->GetColName(i)->GetName() : std::string());
        // The dialog receives the address of the user's stored context directory, not a copy of
        // it.
        if (pAppCore)
            if (CUserDefs* defs = pAppCore->GetCurUserDefs())
                dlg.pContextDir = &defs->GetContextDir();
        // This happens before the dialog opens, so the view has received the command even if the
        // user then cancels.
        if (r->GetSamSequence() == SEQ_EXPERIMENT)
            if (IEditorView* v = doc.GetCurrentView())
                v->OnViewCommand(39058);
        if (!RunEditDlg(dlg))
            return;
        const CSet* pSams = doc.GetSamSet(dlg.sSamSetName);
        const CSet* pVars = doc.GetVarSet(dlg.sVarSetName);
        if (!VCHECK(pSams != nullptr && pVars != nullptr, "CStdEditorDoc::OnModifyCompute-1"))
            return;
        // The chosen set is translated row by row into data numbers: if row 3 remaps to 7, the
        // task gets 7. Members beyond the grid's rows are dropped before remapping. The set type
        // is carried over because the new set is built from nothing.
        CSet sams;
        sams.SetSetType(pSams->GetSetType());
        ForEachMember(*pSams, [&](int32_t n) {
            if (n >= 1 && n <= r->GetNumRows())
                sams.Add(r->RemapRowNo(n));
        });
        if (!doc.SubmitTask(std::make_unique<CTransComputeTask>(*pVars, sams, dlg.sExpression.c_str()),
                            "Unable to proceed"))
            return;
        doc.SetModified(MODIFY_VALUES);
        NotifyNewData(doc);
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

// ---- Properties and Layout -----------------------------------------------------------------------

// ---- The variable properties form ---------------------------------------------------------------

CVarPropsForm::CVarPropsForm(SVarPropsRequest& q) : m_q(q)
{
    // The form works on the caller's request by reference, so the request must outlive it. Origins
    // whose count does not match the levels are reset to the identity, for example 0, 1, 2 for
    // three levels; a matching list is kept.
    const int32_t n = q.props.GetNumLevels();
    if (int32_t(q.levelOrigins.size()) != n) {
        q.levelOrigins.resize(size_t(n));
        for (int32_t i = 0; i < n; ++i)
            q.levelOrigins[size_t(i)] = i;
    }
}

std::string CVarPropsForm::DesignTypeText() const
{
    if (!m_q.bDesigned)
        return "Non-design";
    // The texts are in the order of the type codes, from VAR_DESIGNED onwards. A code outside that
    // range is shown as its number instead of indexing past the array.
    static const char* const kTexts[] = {"Designed", "Response", "Constant", "Non-controllable"};
    const int32_t t = m_q.props.GetVarType();
    return t >= VAR_DESIGNED && t <= VAR_NONCONTROLLABLE ? kTexts[t - 1] : std::to_string(t);
}

std::string CVarPropsForm::DataTypeText() const
{
    static const char* const kTexts[] = {"Category", "Continuous", "Mixture"};
    const int32_t t = m_q.props.GetDataType();
    return t >= DT_CATEGORY && t <= DT_MIXTURE ? kTexts[t - 1] : std::to_string(t);
}

bool CVarPropsForm::CanAdd() const
{
    // The upper limit applies to adding alone; CanDelete asks for a valid selected index instead.
    return m_q.bCheckLevels && LevelsAllowed() && m_q.props.GetNumLevels() < MAX_VAR_LEVELS;
}

bool CVarPropsForm::CanDelete(int32_t nSel) const
{
    return m_q.bCheckLevels && LevelsAllowed() && nSel >= 0 && nSel < m_q.props.GetNumLevels();
}

std::string CVarPropsForm::LevelString(int32_t nIdx, int32_t nDecimals) const
{
    if (!VCHECK(nIdx >= 0, "nLevelIdx >= 0") ||
        !VCHECK(nIdx < m_q.props.GetNumLevels(), "nLevelIdx < VarProps.GetLevels().GetCount()"))
        return {};
    const CVarLevel* l = m_q.props.GetLevel(nIdx);
    if (!VCHECK(l != nullptr, "Pos != NULL"))
        return {};
    // A continuous level is formatted from its number with the requested decimals; any other kind
    // supplies its own text, and nDecimals has no effect.
    if (const auto* c = dynamic_cast<const CVarLevelCont*>(l))
        return FormatFloat(c->GetValue(), 1, nDecimals);
    std::string s;
    l->GetStrValue(&s);
    return s;
}

std::vector<std::string> CVarPropsForm::LevelEntries() const
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < m_q.props.GetNumLevels(); ++i) {
        char head[24];
        // The number shown is one-based and right-aligned in eight places, so index 0 begins with
        // seven spaces, 1 and a bar. The buffer has room for the largest 32-bit number.
        std::snprintf(head, sizeof head, "%8ld|", long(i + 1));
        out.push_back(head + LevelString(i, 1));
    }
    return out;
}

int32_t CVarPropsForm::AddLevel()
{
    // Returns the index of the new level, or -1 when none may be added. With two levels present, a
    // category variable gains "<New Level 3>", another variable the value 3, and the result is 2.
    if (!CanAdd())
        return -1;
    const int32_t n = m_q.props.GetNumLevels();
    // The level's kind follows the data type, as the record's copy requires.
    if (m_q.props.IsCategoryVar())
        m_q.props.GetLevels().push_back(
            std::make_unique<CVarLevelCat>("<New Level " + std::to_string(n + 1) + ">"));
    else
        m_q.props.GetLevels().push_back(std::make_unique<CVarLevelCont>(float(n + 1)));
    // Origin -1 marks a level that no existing cell refers to. The list must grow together with
    // the levels, or LevelIndexMap falls back to matching by position.
    m_q.levelOrigins.push_back(-1);
    return n;
}

int32_t CVarPropsForm::DeleteLevel(int32_t nIdx)
{
    CVarLevelList& levels = m_q.props.GetLevels();
    // A refused deletion returns the index it was given, so the caller's selection stays put.
    if (!CanDelete(nIdx))
        return nIdx;
    levels.erase(levels.begin() + nIdx);
    // The origin goes with its level, which keeps the later origins beside the levels they
    // describe.
    if (size_t(nIdx) < m_q.levelOrigins.size())
        m_q.levelOrigins.erase(m_q.levelOrigins.begin() + nIdx);
    const int32_t n = int32_t(levels.size());
    // Gives the index to select next. With three levels, deleting index 0 selects 0 again and
    // deleting index 2 selects 1; deleting the last remaining level gives -1.
    return n == 0 ? -1 : std::min(nIdx, n - 1);
}

int32_t CVarPropsForm::SetLevelValue(int32_t nIdx, const std::string& sText)
{
    // The result is the position of a parse error in the text, or -1 when there is none to show.
    // An index out of range or an empty entry also gives -1, with nothing changed.
    if (nIdx < 0 || nIdx >= m_q.props.GetNumLevels() ||
        !VCHECK(m_q.props.GetLevels()[size_t(nIdx)], "Pos != NULL"))
        return -1;
    CVarLevel* l = m_q.props.GetLevels()[size_t(nIdx)].get();
    if (auto* c = dynamic_cast<CVarLevelCont*>(l)) {
        // Lower-casing makes the parse independent of case. It works character by character, so an
        // error position found in the copy also fits the text the user typed.
        std::string t = sText;
        std::transform(t.begin(), t.end(), t.begin(),
                       [](unsigned char ch) { return char(std::tolower(ch)); });
        float f = 0.0f;
        int nPos = 0;
        if (!String2FloatM(t.c_str(), &f, &nPos))
            return std::max(0, nPos);
        c->SetValue(f);
    } else if (auto* k = dynamic_cast<CVarLevelCat*>(l)) {
        // Longer text is cut to ValueLimit() without a message.
        k->SetTextValue(sText.substr(0, size_t(ValueLimit())));
    }
    return -1;
}

std::string CVarPropsForm::OkRefusal() const
{
    // An empty level list is refused just where levels are allowed; a variable that takes none
    // passes with zero.
    if (LevelsAllowed() && m_q.props.GetNumLevels() == 0)
        return "You must specify at least one level for this variable";
    return {};
}

std::string SamPropsTypeText(const SSamPropsRequest& q)
{
    std::string s;
    DesignPointType2Str(q.props.GetSampleType(), s);
    return s;
}

std::vector<int32_t> LevelIndexMap(const SVarPropsRequest& q, int32_t nOldLevels)
{
    const int32_t nNew = q.props.GetNumLevels();
    // The result is indexed by old level and holds the new index, or -1 for a deleted level. Three
    // levels with index 1 deleted and one added have the origins 0, 2, -1, which gives the map 0,
    // -1, 1.
    std::vector<int32_t> map(size_t(std::max(0, nOldLevels)), -1);
    if (int32_t(q.levelOrigins.size()) == nNew) {
        for (int32_t i = 0; i < nNew; ++i) {
            const int32_t o = q.levelOrigins[size_t(i)];
            // Added levels have the origin -1 and fail this test, so they claim no old index.
            if (o >= 0 && o < nOldLevels)
                map[size_t(o)] = i;
        }
    } else {
        // Levels changed without their origins: each index keeps its place while it exists.
        for (int32_t i = 0; i < std::min(nOldLevels, nNew); ++i)
            map[size_t(i)] = i;
    }
    return map;
}

namespace {

bool IsDesignedDoc(CEditorDoc& doc)
{
    const CRawData* t = doc.GetRawData();
    // A document without a table is treated like file type 1000, that is, as not designed.
    const int32_t code = t ? t->GetFileTypeCode() : 1000;
    return code != 1000 && code != 1070;
}

void VarProperties(CEditorDoc& doc, CGridRenderer& r)
{
    CGridData* g = doc.GetGridData();
    const std::unique_ptr<CSet> screen = r.GetScreenSelectionSet();
    if (!VCHECK(screen && screen->GetSize() > 0, "CEditorDoc::OnModifyProperties-1"))
        return;
    // The first selected column supplies the values shown. c is its screen number, used in the
    // caption, and d its data number, used to reach the grid.
    const int32_t c = screen->GetItems().front().nStartVectorNo;
    const int32_t d = r.RemapColNo(c);
    CVarProps* v = g->GetColProps(d);
    if (!VCHECK(v != nullptr, "CEditorDoc::OnModifyProperties-2"))
        return;
    const CName* pName = g->GetColName(d);
    SVarPropsRequest q;
    // The dialog edits a copy of the record, so a cancel leaves the column as it was.
    q.props = *v;
    q.sName = pName ? pName->GetName() : std::string();
    q.sCaption = "Variable " + std::to_string(c) + " - Properties";
    q.bNameEditable = g->CanModify(MODIFY_NAMES);
    // Editing levels needs exactly one selected column, because the answer is written back to the
    // first column's record alone.
    q.bLevelsEditable =
        v->GetVarLevelType() != 3 && g->CanModify(MODIFY_VARPROPS) && r.GetNumSelectedCols() == 1;
    q.bCheckLevels = q.bLevelsEditable && !v->IsDesignedVar();
    q.bDesigned = IsDesignedDoc(doc);
    // Taken before the record is overwritten; the cells still hold indices into this old list when
    // they are remapped.
    const int32_t nOldLevels = v->GetNumLevels();
    q.levelOrigins.resize(size_t(nOldLevels));
    for (int32_t i = 0; i < nOldLevels; ++i)
        q.levelOrigins[size_t(i)] = i;
    const std::string sOldName = q.sName;
    const auto& run = VarPropsRunner();
    if (!run || !run(q))
        return;
    *v = q.props;
    if (q.bCheckLevels) {
        // Cells hold level indices: a deleted level's cells become missing, later ones move down.
        const std::vector<int32_t> map = LevelIndexMap(q, nOldLevels);
        // With the map 0, -1, 1 a cell of 2.0 becomes 1.0 and a cell of 1.0 becomes missing. The
        // new record is already in place, so v->GetNumLevels() is the new count.
        if (float* p = v->GetColData())
            for (int32_t i = 0; i < g->GetNumRows(); ++i) {
                if (IsMiss(p[i]))
                    continue;
                const float f = p[i];
                // The range is tested before the cast because converting a float that does not fit
                // an int is undefined. The comparison after it lets whole numbers alone count as
                // indices: 1.5 gives k = 1, which differs from 1.5 and is not looked up.
                const int32_t k = f >= 0.0f && f < float(nOldLevels) ? int32_t(f) : -1;
                if (k >= 0 && float(k) == f)
                    p[i] = map[size_t(k)] >= 0 ? float(map[size_t(k)]) : fMissing;
                else if (f > float(v->GetNumLevels() - 1))
                    p[i] = fMissing;
            }
    }
    CDocLinkHandler* h = doc.GetDocLinkHandler();
    // A changed name goes to all selected columns, unlike the rest of the record. Linked documents
    // are told the data number of each.
    if (q.sName != sOldName) {
        plat::Hooks().ProgressBegin("Updating column properties in '" + doc.GetShownTitle() + "'");
        int32_t nDone = 0;
        const int32_t nAll = screen->GetSize();
        ForEachMember(*screen, [&](int32_t sc) {
            const int32_t dc = r.RemapColNo(sc);
            if (CName* n = g->GetColName(dc)) {
                n->SetName(q.sName);
                if (h)
                    h->NOTIFY_NewVarName(h, dc, n->GetName());
            }
            // Reports per cent: four columns give 25, 50, 75 and 100. The std::max avoids a
            // division by zero.
            plat::Hooks().ProgressSetPos(int(100 * ++nDone / std::max(1, nAll)));
        });
        plat::Hooks().ProgressEnd();
        doc.SetModified(MODIFY_NAMES);
    }
    doc.UpdateAllViews(nullptr, HINT_COLS_CHANGED, screen.get());
    doc.SetModified(MODIFY_VARPROPS);
    // The record and cells were changed in place and not through SubmitTask, and the undo history
    // is cleared after it. This happens after each accepted dialog, even if no value differs.
    doc.DeleteUndoHistory();
}

void SamProperties(CEditorDoc& doc, CGridRenderer& r)
{
    CGridData* g = doc.GetGridData();
    const std::unique_ptr<CSet> screen = r.GetScreenSelectionSet();
    if (!VCHECK(screen && screen->GetSize() > 0, "CEditorDoc::OnModifyProperties-4"))
        return;
    const int32_t first = screen->GetItems().front().nStartVectorNo;
    CSamProps* s = g->GetRowProps(r.RemapRowNo(first));
    if (!VCHECK(s != nullptr, "CEditorDoc::OnModifyProperties-5"))
        return;
    // In this mode the shown name is the one inside the sample's own properties, not the grid's
    // row name. nameOf hides the difference, so reading and renaming use the same source.
    const bool bPointNames = r.GetSamNameMode() == 1;
    auto nameOf = [&](int32_t dataRow) -> CName* {
        if (bPointNames) {
            CSamProps* p = g->GetRowProps(dataRow);
            return p ? &p->GetNameObj() : nullptr;
        }
        return g->GetRowName(dataRow);
    };
    const CName* pName = nameOf(r.RemapRowNo(first));
    SSamPropsRequest q;
    q.props = *s;
    q.sName = pName ? pName->GetName() : std::string();
    q.sCaption = "Sample " + std::to_string(first) + " - Properties";
    q.bNameEditable = g->CanModify(MODIFY_NAMES) && !bPointNames;
    q.bDesigned = IsDesignedDoc(doc);
    // Kept as a copy, because in point-name mode pName points into the record that is overwritten
    // below.
    const std::string sOldName = q.sName;
    const auto& run = SamPropsRunner();
    if (!run || !run(q))
        return;
    const std::string sNewName = q.sName;
    *s = q.props;
    if (sNewName != sOldName) {
        CDocLinkHandler* h = doc.GetDocLinkHandler();
        plat::Hooks().ProgressBegin("Updating row properties in '" + doc.GetShownTitle() + "'");
        int32_t nDone = 0, nLo = 0, nHi = 0;
        const int32_t nAll = screen->GetSize();
        ForEachMember(*screen, [&](int32_t sr) {
            const int32_t dr = r.RemapRowNo(sr);
            if (CName* n = nameOf(dr)) {
                n->SetName(sNewName);
                if (h)
                    h->NOTIFY_NewSamName(h, dr, n->GetName());
            }
            // nLo is 0 until the first row is seen, which works because row numbers start at 1.
            // Rows 3, 4 and 8 end as 3 to 8.
            nLo = nLo ? std::min(nLo, sr) : sr;
            nHi = std::max(nHi, sr);
            plat::Hooks().ProgressSetPos(int(100 * ++nDone / std::max(1, nAll)));
        });
        // One rectangle spans the first to the last renamed row, including any unselected rows
        // between them.
        const SGridRect rc{0, nLo, 0, nHi};
        doc.UpdateAllViews(nullptr, HINT_ROWNAMES_CHANGED, &rc);
        plat::Hooks().ProgressEnd();
        doc.SetModified(MODIFY_NAMES);
    }
    doc.SetModified(MODIFY_SAMPROPS);
    doc.DeleteUndoHistory();
}

} // namespace

void OnModifyProperties(CEditorDoc& doc)
{
    try {
        CGridRenderer* r = CoreRenderer(doc);
        if (!r || !doc.GetGridData() || !IsEditCommandEnabled(kModifyPropertiesId, EditCmdState(doc)))
            return;
        // The availability test above requires a selection, so without selected columns there are
        // selected rows for SamProperties.
        if (r->GetNumSelectedCols() > 0)
            VarProperties(doc, *r);
        else
            SamProperties(doc, *r);
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

void OnModifyLayout(CEditorDoc& doc)
{
    try {
        CGridRenderer* r = CoreRenderer(doc);
        CGridData* g = doc.GetGridData();
        if (!r || !g || !IsEditCommandEnabled(kModifyLayoutId, EditCmdState(doc)))
            return;
        const std::unique_ptr<CSet> screen = r->GetScreenSelectionSet();
        // front() needs at least one item; the availability test has already required a selected
        // column.
        const int32_t c = screen->GetItems().front().nStartVectorNo;
        const CVarProps* v = g->GetColProps(r->RemapColNo(c));
        if (!VCHECK(v != nullptr, "CEditorDoc::OnModifyLayout-1"))
            return;
        CLayoutDlg q;
        q.nDecimals = v->GetFormatPrecision();
        // Format type 3 appears in the dialog as 0 and is turned back into 3 when the answer is
        // stored. Other types pass through unchanged both ways.
        q.nFormat = v->GetFormatType() == 3 ? 0 : v->GetFormatType();
        if (!RunEditDlg(q))
            return;
        plat::Hooks().ProgressBegin("Updating column properties in '" + doc.GetShownTitle() + "'");
        int32_t nDone = 0;
        // The first column supplied the starting values, but the answer goes to all selected
        // columns. The format string is rebuilt after the format is set, since it has to reflect
        // the new settings.
        ForEachMember(*screen, [&](int32_t sc) {
            if (CVarProps* p = g->GetColProps(r->RemapColNo(sc))) {
                p->SetCellFormat(q.nFormat == 0 ? 3 : q.nFormat, 1, q.nDecimals);
                p->BuildFormatString();
            }
            plat::Hooks().ProgressSetPos(int(100 * ++nDone / std::max(1, screen->GetSize())));
        });
        plat::Hooks().ProgressEnd();
        doc.UpdateAllViews(nullptr, HINT_COLS_CHANGED, screen.get());
        doc.SetModified(MODIFY_LAYOUT);
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

void OnModifyEditset(CEditorDoc& doc)
{
    try {
        const SEditCmdState s = EditCmdState(doc);
        if (!IsEditCommandEnabled(kModifyEditSetId, s))
            return;
        // A three-way table takes precedence over the selection. Otherwise selected rows lead to
        // sample sets, and selected columns or no selection to variable sets.
        const int32_t nType = s.b3D ? SET_ANYPRIVARS : (s.nSelRows > 0 ? SET_ANYSAMS : SET_ANYVARS);
        std::string sName;
        doc.LaunchSetEditor(nType, sName);
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

// ---- Select Samples and Select Variables ---------------------------------------------------------

bool AskSelection(CEditorDoc& doc, CGridRenderer& r, bool bSamples, CSet& rSet, int32_t& nMethod)
{
    // Both dialogs hold a pointer to this scope, so it is declared first and outlives them. rSet
    // and nMethod are written after an accepted dialog alone; a cancel leaves the caller's values.
    CEditorScopeInfo scope(&doc);
    if (bSamples) {
        CSelectSamsDlg dlg(&scope, &r);
        const CUserDefs* d = pAppCore ? pAppCore->GetCurUserDefs() : nullptr;
        dlg.m_nMixCompUnit = d ? d->GetEdMixCompUnit() : 0;
        if (!RunEditDlg(dlg))
            return false;
        rSet = dlg.m_Set;
        nMethod = dlg.m_nMethod;
        return true;
    }
    CSelectVarsDlg dlg(&scope);
    if (!RunEditDlg(dlg))
        return false;
    rSet = dlg.m_Set;
    nMethod = dlg.m_nMethod;
    return true;
}

// ---- availability --------------------------------------------------------------------------------

SEditCmdState EditCmdState(CEditorDoc& doc)
{
    // Anything the document lacks, such as a table, grid data or a view, leaves the matching
    // fields at their defaults.
    SEditCmdState s;
    s.bView = doc.GetCurrentView() != nullptr;
    s.bUnlocked = doc.IsUnlocked();
    s.bStdDoc = dynamic_cast<CStdEditorDoc*>(&doc) != nullptr;
    if (const CRawData* t = doc.GetRawData())
        s.nFileTypeCode = t->GetFileTypeCode();
    if (const CGridData* g = doc.GetGridData())
        s.nAllowed = g->GetModifyBits();
    s.b3D = doc.Is3DDataSet();
    if (const auto* t3 = dynamic_cast<const CRaw3DData*>(doc.GetRawData()))
        s.bOV2 = t3->IsOV2DataLayout();
    // Without a current view the renderer is not looked up, and the grid and selection counts stay
    // at their defaults.
    if (CGridRenderer* r = s.bView ? CoreRenderer(doc) : nullptr) {
        s.nNumCols = r->GetNumCols();
        s.nNumRows = r->GetNumRows();
        s.nSelCols = r->GetNumSelectedCols();
        s.nSelRows = r->GetNumSelectedRows();
    }
    return s;
}

bool IsEditCommandEnabled(int32_t nId, const SEditCmdState& s)
{
    // All requested bits must be allowed: asking for bits 5 when 4 is allowed leaves 5 & ~4 = 1,
    // so the command is refused.
    auto may = [&](uint32_t bits) { return (bits & ~s.nAllowed) == 0; };
    const bool bSel = s.nSelCols > 0 || s.nSelRows > 0;
    switch (nId) {
    case kEditCutId:
        // A cut must leave at least one column and one row: of five columns, four may be cut but
        // not all five.
        return s.bStdDoc && s.bView && s.bUnlocked && may(MODIFY_STRUCTURE) && bSel &&
               s.nSelCols < s.nNumCols && s.nSelRows < s.nNumRows;
    case kEditFillId:
        return s.bStdDoc && s.bView && s.bUnlocked && may(MODIFY_VALUES) && bSel;
    case kModifyComputeId:
        // Compute needs no selection, because its dialog asks for the sample and variable sets.
        return s.bStdDoc && s.nFileTypeCode != 1070 && s.bUnlocked && s.bView && may(MODIFY_VALUES);
    case kModifyPropertiesId:
        // No modification bits are tested here; VarProperties and SamProperties decide separately
        // which fields can be edited.
        return s.bView && s.bUnlocked && bSel;
    case kModifyLayoutId:
        return s.bView && s.nSelCols > 0 && may(MODIFY_LAYOUT);
    case kModifyEditSetId:
        // For three-way tables the set editor is offered in the OV2 layout alone.
        return s.bView && may(MODIFY_SETS) && (!s.b3D || s.bOV2);
    default:
        return false;
    }
}

bool OnEditCommand(CEditorDoc& doc, int32_t nId, const CopyCommand& copy)
{
    // The result tells whether the id is handled here, not whether anything was done: an
    // unavailable or cancelled command still gives true. Fill and Compute are tested for
    // availability below because their handlers do not do it; the other handlers test for
    // themselves.
    auto* std = dynamic_cast<CStdEditorDoc*>(&doc);
    switch (nId) {
    case kEditCutId:
        if (std)
            OnEditCut(*std, copy);
        return true;
    case kEditFillId:
        if (std && IsEditCommandEnabled(nId, EditCmdState(doc)))
            OnEditFill(*std);
        return true;
    case kModifyComputeId:
        if (std && IsEditCommandEnabled(nId, EditCmdState(doc)))
            OnModifyCompute(*std);
        return true;
    case kModifyPropertiesId:
        OnModifyProperties(doc);
        return true;
    case kModifyLayoutId:
        OnModifyLayout(doc);
        return true;
    case kModifyEditSetId:
        OnModifyEditset(doc);
        return true;
    default:
        return false;
    }
}
