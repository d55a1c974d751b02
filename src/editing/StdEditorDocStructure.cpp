// The structural edits of the data-table document: deleting, inserting and appending samples and
// variables (two-way, and primary or secondary vectors of a three-way table), each checked and
// refused with its own text or packed into one undoable task; and the Edit menu commands that
// choose which of them to call.

#include "editing/StdEditorDoc.h"

#include "appcore/AppCore.h"
#include "appcore/DocLinkHandler.h"
#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "base/Hourglass.h"
#include "datatable/Raw3DData.h"
#include "datatable/RawDesignData.h"
#include "editdlgs/EditValueDlgs.h"
#include "editing/EditTasks.h"
#include "editing/EditorTask.h"
#include "grid/GridData.h"
#include "grid/GridRenderer.h"
#include "numeric/Msg.h"
#include "platform/UserHooks.h"
#include "store/UserDefs.h"

#include <functional>
#include <string>

// Checks and runs the edits that add or remove rows and columns of a data table, and routes the
// Edit menu commands to them. A menu handler reads the cursor or selection from the renderer, lets
// a dialog choose between primary and secondary vectors where the table has both, and calls an
// edit member. That member tests its own refusal rules first, then hands a task-making function to
// RunStructTask, which submits the task, marks the document modified and reports the new size.
// Two-way and three-way edits share this path and differ in the task they build. The askers
// returned here are shared by the whole program and may be unset, so they are tested before use.
SStructAskers& StructAskers()
{
    // Built on the first call and alive until the program ends, so a function stored through the
    // returned reference stays in force for later edits.
    static SStructAskers a;
    return a;
}

namespace {

CUserDefs* Defs()
{
    // Null when there is no application core, and possibly when it has no current user, so callers
    // must test the result.
    return pAppCore ? pAppCore->GetCurUserDefs() : nullptr;
}

/// The user's editor format type and decimals (3 and 4 when not set).
void EditorFormat(int32_t& nType, int32_t& nDecimals)
{
    // The fallbacks are written first, so both outputs are set even when there are no user
    // definitions.
    nType = 3;
    nDecimals = 4;
    if (CUserDefs* d = Defs()) {
        // A format type must be above zero to count as set.
        if (int32_t n = d->GetEdFormat(); n > 0)
            nType = n;
        // Zero is a valid number of decimals here, so only a negative value leaves the fallback of
        // 4 in place.
        if (int32_t n = d->GetEdDecimals(); n >= 0)
            nDecimals = n;
    }
}

const CRaw3DData* As3D(const CRawData* t)
{
    // A null table, a table that is not three-way and a failed cast all give null, so callers need
    // only one test before using three-way members.
    return t && t->Is3DDataSet() ? dynamic_cast<const CRaw3DData*>(t) : nullptr;
}

int32_t NumDesignVars(const CRawData* t)
{
    const auto* d = dynamic_cast<const CRawDesignData*>(t);
    // A non-null cast result proves that t is not null, so the order of the two tests matters. Any
    // other table counts as having no design variables.
    return d && t->IsDesignDataSet() ? d->GetNumDesignVar() : 0;
}

} // namespace

CGridRenderer* CStdEditorDoc::GetCoreRenderer()
{
    // The renderer of the current view comes first, because it holds the cursor and selection the
    // user sees. The document's own renderer is used only when there is no such view.
    if (IGridRenderer* r = GetCurrentGridRenderer())
        if (CGridRenderer* c = r->GetCoreRenderer())
            return c;
    if (!m_pGridData)
        return nullptr;
    // The own renderer is kept between calls and rebuilt when the grid object or its size has
    // changed. A pointer obtained before a structural edit may therefore be dangling after the
    // next call to this method.
    if (!m_pOwnRenderer || m_pOwnRenderer->GetGridData() != m_pGridData.get() ||
        m_nOwnRendererCols != m_pGridData->GetNumCols() || m_nOwnRendererRows != m_pGridData->GetNumRows()) {
        m_pOwnRenderer = std::make_unique<CGridRenderer>(m_pGridData.get());
        m_pOwnRenderer->Initialize();
        // The size is remembered beside the renderer so that the next call can tell whether the
        // grid has grown or shrunk since.
        m_nOwnRendererCols = m_pGridData->GetNumCols();
        m_nOwnRendererRows = m_pGridData->GetNumRows();
    }
    return m_pOwnRenderer.get();
}

namespace {

/// The frame every structural member shares after its own checks: the task is made with the
/// grid's size before the edit, submitted under a wait cursor, the document marked and the
/// dependents told the new size. False when the task failed (already reported).
template <class MakeTask>
bool RunStructTask(CStdEditorDoc& doc, const char* sAction, uint32_t nBits, bool bSaveSelection,
                   MakeTask make)
{
    CGridRenderer* r = doc.GetCoreRenderer();
    if (!VCHECK(r != nullptr, "CStdEditorDoc::RunStructTask-1"))
        return false;
    CHourglass wait;
    try {
        // The selection has to be saved before the task changes the grid. Inserts and appends ask
        // for this; the deletes do not.
        if (bSaveSelection)
            r->SaveSelection();
        // The size is passed as columns first, then rows, and each task-making function must take
        // them in that order. The function runs before this call returns, so it may capture the
        // caller's locals by reference.
        std::unique_ptr<CEditorTask> task = make(r->GetNumCols(), r->GetNumRows());
        if (!doc.SubmitTask(std::move(task), sAction))
            return false;
        // Reached only after a successful submit, so a failed edit does not mark the document as
        // changed.
        doc.SetModified(nBits);
        // The renderer is fetched again because the edit may have changed the grid's size. The old
        // pointer may then belong to a renderer that has been replaced, and the size sent to the
        // dependents must be the new one.
        r = doc.GetCoreRenderer();
        if (CDocLinkHandler* h = doc.GetDocLinkHandler(); h && r)
            h->NOTIFY_NewSize(h, r->GetNumCols(), r->GetNumRows());
        return true;
    } catch (...) {
        // Exceptions from building the task and from the notification end here too, so the callers
        // see only true or false.
        ReportCaughtException(sAction, std::current_exception());
    }
    return false;
}

} // namespace

// --- deleting ---------------------------------------------------------------------------------------

namespace {

/// Tells the user that vectors holding locked cells cannot be deleted and gives true when the
/// vectors to delete (`touched`) meet `locked`; `n` is the number of samples (bSamples) or
/// variables chosen.
bool LockedRefused(const CSet& touched, const CSet* locked, bool bSamples, int32_t n)
{
    // Removing the locked vectors makes the set smaller exactly when the two sets meet. With
    // touched {2, 3, 4} and locked {3}, the difference has 2 members against 3, so the edit is
    // refused. A null locked set means nothing is locked.
    if (!locked || (touched - *locked).GetSize() >= touched.GetSize())
        return false;
    if (bSamples)
        InformationMsg(n == 1
                           ? "Can't delete a sample containing locked cells"
                           : "Some of your selected samples contains locked cells.\nUnselect these samples "
                             "and try again");
    else
        InformationMsg(n == 1 ? "Can't delete a variable containing locked cells"
                              : "Some of your selected variables contains locked cells.\nUnselect these "
                                "variables and try again");
    return true;
}

} // namespace

void CStdEditorDoc::DeleteVariables(const CSet& ArSelectedVars)
{
    VCHECK(ArSelectedVars.GetSize() > 0, "CStdEditorDoc::DeleteVariables-1");
    // Deleting works on a grid with a single sub-grid; with more than one the method stops here.
    if (!VCHECK(m_pGridData != nullptr, "CStdEditorDoc::DeleteVariables-2") ||
        !VCHECK(m_pRawData != nullptr, "CStdEditorDoc::DeleteVariables-3") ||
        !VCHECK(m_pGridData->GetNumSubGrids() == 1, "CStdEditorDoc::DeleteVariables-4"))
        return;
    const int32_t n = ArSelectedVars.GetSize();
    if (LockedRefused(ArSelectedVars, m_pGridData->GetLockedVarSet().get(), false, n))
        return;
    // Design variables are taken to be the leading columns 1 to nDesign. With 3 of them and a
    // selection of {2, 3, 7}, the subset is {2, 3} and the plural text is shown.
    if (const int32_t nDesign = NumDesignVars(m_pRawData); nDesign > 0) {
        const CSet design = ArSelectedVars.GetSubSet(1, nDesign);
        if (design.GetSize() == 1) {
            InformationMsg("Can't delete a design variable");
            return;
        }
        if (design.GetSize() > 1) {
            InformationMsg(
                "Some of your selected variables are design variables.\nUnselect these variables and "
                "try again");
            return;
        }
    }
    CGridRenderer* r = GetCoreRenderer();
    // At least one column must remain. Without a renderer this test is skipped, but RunStructTask
    // then stops before making a task.
    if (r && n >= r->GetNumCols()) {
        InformationMsg("Can't delete all variables in a data table");
        return;
    }
    // The mixture rule holds only when mixture variables are among those deleted.
    const CSet mix = m_pRawData->GetMixVarSet();
    // The set difference shrinks only when a mixture variable is selected. With mixture variables
    // {1, 2, 3, 4}, deleting {1} leaves 3 and passes, deleting {2, 3} leaves 2 and is refused, and
    // deleting all four leaves 0 and passes.
    if (mix.GetSize() > 0 && (mix - ArSelectedVars).GetSize() < mix.GetSize()) {
        const int32_t nLeft = (mix - ArSelectedVars).GetSize();
        if (nLeft == 1 || nLeft == 2) {
            InformationMsg(
                "You must delete all the mixture variables in one go or leave at least 3 in the data "
                "table");
            return;
        }
    }
    // The category variables must be read before the edit, because afterwards the deleted ones can
    // no longer be found in the table.
    const CSet cats = m_pRawData->GetCatVarSet();
    // The double difference is an intersection. With categories {2, 5} and selection {5, 6}, the
    // inner difference is {2} and the outer one {5}. The numbers later shown to the user are thus
    // those from before the deletion.
    const CSet deletedCats = cats - (cats - ArSelectedVars);
    if (!RunStructTask(*this, "Unable to delete variables", MODIFY_STRUCTURE, false,
                       [&](int32_t c, int32_t rr) {
                           return std::make_unique<CTrans3DDeleteVarsTask>(c, rr, ArSelectedVars);
                       }))
        return;
    // The question about sample sets matters only when a category variable has gone; otherwise the
    // work is finished.
    if (deletedCats.GetSize() == 0)
        return;
    CUserDefs* defs = Defs();
    bool bAsk = true;
    if (defs) {
        CDirectory& dir = defs->GetContextDir();
        // The setting is read only when its directory exists or could be created. If the item
        // cannot be read, bAsk goes back to true, so a user without a stored choice is asked.
        if (!dir.GetDirectoryHandle("SmartMsgBox").IsNull() || dir.CreateDirectory("SmartMsgBox"))
            if (!dir.GetDirItemBool("SmartMsgBox", "UpdateSamSetsAfterCatVarDeletion", bAsk))
                bAsk = true;
    }
    // A user who turned the question off gets no sample set update; the variables are already
    // deleted.
    if (!bAsk)
        return;
    std::string sText = "Following the deletion of category variable";
    sText += deletedCats.GetSize() == 1 ? "" : "s";
    sText += " " + deletedCats.GetIntervalString() +
             ", some sample sets may not be relevant any longer.\n\nDo you wish to update sample sets now?";
    bool bDontShow = false;
    int nAnswer = 0;
    // The installed asker can set bDontShow through its reference. The plain message box cannot,
    // so on that path the flag stays false.
    if (const auto& ask = StructAskers().smartYesNo)
        nAnswer = ask(sText, bDontShow);
    else
        nAnswer = plat::Hooks().MessageBox(sText, plat::MB_YESNO | plat::MB_ICONQUESTION, 0);
    // The item stores whether to ask, the inverse of the dialog's flag. It is written after either
    // answer, so turning the question off also works together with No.
    if (defs)
        defs->GetContextDir().SetDirItemBool("SmartMsgBox", "UpdateSamSetsAfterCatVarDeletion", !bDontShow);
    if (nAnswer == plat::IDYES)
        if (const auto& ed = StructAskers().samSetEditor)
            ed(*this);
}

void CStdEditorDoc::DeleteSamples(const CSet& ArSelectedSams)
{
    VCHECK(ArSelectedSams.GetSize() > 0, "CStdEditorDoc::DeleteSamples-1");
    if (!VCHECK(m_pGridData != nullptr, "CStdEditorDoc::DeleteSamples-2") ||
        !VCHECK(m_pRawData != nullptr, "CStdEditorDoc::DeleteSamples-3") ||
        !VCHECK(m_pGridData->GetNumSubGrids() == 1, "CStdEditorDoc::DeleteSamples-4"))
        return;
    const int32_t n = ArSelectedSams.GetSize();
    // A designed table loses no samples at all, so this comes before the narrower tests on locks
    // and on the number selected.
    if (m_pRawData->IsDesignDataSet()) {
        InformationMsg(n == 1 ? "Can't delete a sample from a designed data table"
                              : "Can't delete samples from a designed data table");
        return;
    }
    if (LockedRefused(ArSelectedSams, m_pGridData->GetLockedSamSet().get(), true, n))
        return;
    CGridRenderer* r = GetCoreRenderer();
    // At least one row must remain, hence a selection covering every row is refused.
    if (r && n >= r->GetNumRows()) {
        InformationMsg("Can't delete all samples in a data table");
        return;
    }
    // The result is not needed, since nothing follows the edit and a failure has already been
    // reported.
    RunStructTask(*this, "Unable to delete samples", MODIFY_STRUCTURE, false, [&](int32_t c, int32_t rr) {
        return std::make_unique<CTrans3DDeleteSamsTask>(c, rr, ArSelectedSams);
    });
}

namespace {

/// The unfolded rows (columns) of primary or secondary vectors: with P primary and S secondary
/// vectors, vector (p, s) is number (p - 1) S + s.
CSet UnfoldedMembers(const CSet& sel, bool bPrimary, int32_t nPri, int32_t nSec)
{
    CSet out;
    SETPOS pos = sel.GetHeadPosition();
    // GetNext gives 0 at the end, which works as a stop mark because vectors are numbered from 1.
    for (int32_t m = sel.GetNext(pos); m != 0; m = sel.GetNext(pos)) {
        // With 3 primary and 4 secondary vectors, primary 2 unfolds to the block 5, 6, 7, 8, while
        // secondary 2 unfolds to 2, 6, 10, one member from each primary block.
        if (bPrimary) {
            for (int32_t s = 1; s <= nSec; ++s)
                out += (m - 1) * nSec + s;
        } else {
            for (int32_t p = 1; p <= nPri; ++p)
                out += (p - 1) * nSec + m;
        }
    }
    return out;
}

} // namespace

/// The common body of the four three-way deletes.
static void Delete3D(CStdEditorDoc& doc, const CSet& sel, bool bSamples, bool bPrimary)
{
    const CRaw3DData* t = As3D(doc.GetRawData());
    CGridData* g = doc.GetGridData();
    // Samples can be deleted this way only in the O2V layout and variables only in OV2, because
    // only the matching direction has primary and secondary vectors.
    if (!VCHECK(sel.GetSize() > 0, "CStdEditorDoc::Delete3D-1") ||
        !VCHECK(g != nullptr, "CStdEditorDoc::Delete3D-2") ||
        !VCHECK(t != nullptr, "CStdEditorDoc::Delete3D-3") ||
        !VCHECK(bSamples ? t->IsO2VDataLayout() : t->IsOV2DataLayout(), "CStdEditorDoc::Delete3D-4"))
        return;
    CGridRenderer* r = doc.GetCoreRenderer();
    if (!r)
        return;
    const int32_t nPri = bSamples ? t->GetNumPriSams() : t->GetNumPriVars();
    const int32_t nSec = bSamples ? t->GetNumSecSams() : t->GetNumSecVars();
    const int32_t n = sel.GetSize();
    const int32_t nAll = bSamples ? r->GetNumRows() : r->GetNumCols();
    // Each primary vector covers nSec unfolded ones and each secondary covers nPri. In a table of
    // 3 by 4 with 12 rows, choosing all 3 primary samples gives 3 * 4 = 12, and choosing all 4
    // secondary ones gives 4 * 3 = 12; both are refused. The product is taken in 64 bits so that
    // it cannot overflow.
    if (int64_t(n) * (bPrimary ? nSec : nPri) == nAll) {
        InformationMsg("%s", bSamples ? (bPrimary ? "Can't delete all primary samples in a data table"
                                                  : "Can't delete all secondary samples in a data table")
                                      : (bPrimary ? "Can't delete all primary variables in a data table"
                                                  : "Can't delete all secondary variables in a data table"));
        return;
    }
    // The unfolded vectors that go must not hold locked cells.
    const CSet touched = UnfoldedMembers(sel, bPrimary, nPri, nSec);
    // The locks are kept per unfolded row or column, so the unfolded set is compared with them.
    // The wording follows n, the number of primary or secondary vectors chosen, so one primary
    // sample made of four rows still gets the singular text.
    if (LockedRefused(touched, (bSamples ? g->GetLockedSamSet() : g->GetLockedVarSet()).get(), bSamples, n))
        return;
    const char* sAction =
        bSamples ? (bPrimary ? "Unable to delete primary samples" : "Unable to delete secondary samples")
                 : (bPrimary ? "Unable to delete primary variables" : "Unable to delete secondary variables");
    // The return type is spelled out because the branches build different task classes. The tasks
    // receive sel in primary or secondary numbers, not the unfolded set used for the lock test.
    RunStructTask(
        doc, sAction, MODIFY_STRUCTURE, false, [&](int32_t c, int32_t rr) -> std::unique_ptr<CEditorTask> {
            if (bSamples)
                return bPrimary ? std::unique_ptr<CEditorTask>(
                                      std::make_unique<CTrans3DDeletePriSamsTask>(c, rr, sel))
                                : std::make_unique<CTrans3DDeleteSecSamsTask>(c, rr, sel);
            return bPrimary
                       ? std::unique_ptr<CEditorTask>(std::make_unique<CTrans3DDeletePriVarsTask>(c, rr, sel))
                       : std::make_unique<CTrans3DDeleteSecVarsTask>(c, rr, sel);
        });
}

// The set holds primary sample numbers, not row numbers; a caller with selected rows must convert
// them first, as OnEditDelete does.
void CStdEditorDoc::DeletePriSamples(const CSet& ArSelectedPriSams)
{
    Delete3D(*this, ArSelectedPriSams, true, true);
}

void CStdEditorDoc::DeleteSecSamples(const CSet& ArSelectedSecSams)
{
    Delete3D(*this, ArSelectedSecSams, true, false);
}

void CStdEditorDoc::DeletePriVariables(const CSet& ArSelectedPriVars)
{
    Delete3D(*this, ArSelectedPriVars, false, true);
}

void CStdEditorDoc::DeleteSecVariables(const CSet& ArSelectedSecVars)
{
    Delete3D(*this, ArSelectedSecVars, false, false);
}

// --- position checks -----------------------------------------------------------------------------------

bool CStdEditorDoc::CanInsertSample(int32_t AnBelowRowNo)
{
    CGridRenderer* r = GetCoreRenderer();
    // The row must already exist, so a place after the last row is rejected here; adding at the
    // end is done by the append members.
    if (!VCHECK(m_pGridData != nullptr, "CStdEditorDoc::CanInsertSample-1") ||
        !VCHECK(r != nullptr && AnBelowRowNo >= 1 && AnBelowRowNo <= r->GetNumRows(),
                "CStdEditorDoc::CanInsertSample-2") ||
        !VCHECK(m_pRawData != nullptr, "CStdEditorDoc::CanInsertSample-3") ||
        !VCHECK(m_pGridData->GetNumSubGrids() == 1, "CStdEditorDoc::CanInsertSample-4"))
        return false;
    if (m_pRawData->IsDesignDataSet()) {
        InformationMsg("You cannot insert samples into a designed data table");
        return false;
    }
    // Row numbers as shown are mapped to grid rows before the properties are read. A row without
    // properties counts as unlocked.
    auto level = [&](int32_t nRow) {
        const CSamProps* p = m_pGridData->GetRowProps(r->RemapRowNo(nRow));
        return p ? p->GetLockLevel() : 0;
    };
    const int32_t below = level(AnBelowRowNo);
    // The top edge counts as locked with level 3, so for row 1 the answer depends on that row
    // alone.
    const int32_t above = AnBelowRowNo == 1 ? 3 : level(AnBelowRowNo - 1);
    // A place is refused only when both sides have level 2 or more. Levels 2 below and 0 above
    // still allow the insert.
    if (below >= 2 && above >= 2) {
        InformationMsg(AnBelowRowNo == 1 ? "You cannot insert above a locked sample"
                                         : "You cannot insert between two locked samples");
        return false;
    }
    return true;
}

bool CStdEditorDoc::CanInsertVariable(int32_t AnRightColNo)
{
    CGridRenderer* r = GetCoreRenderer();
    if (!VCHECK(m_pGridData != nullptr, "CStdEditorDoc::CanInsertVariable-1") ||
        !VCHECK(r != nullptr && AnRightColNo >= 1 && AnRightColNo <= r->GetNumCols(),
                "CStdEditorDoc::CanInsertVariable-2") ||
        !VCHECK(m_pRawData != nullptr, "CStdEditorDoc::CanInsertVariable-3") ||
        !VCHECK(m_pGridData->GetNumSubGrids() == 1, "CStdEditorDoc::CanInsertVariable-4"))
        return false;
    // Both neighbours are looked up by their shown position, so the test fits the column order the
    // user sees.
    auto props = [&](int32_t nCol) { return m_pGridData->GetColProps(r->RemapColNo(nCol)); };
    const CVarProps* pRight = props(AnRightColNo);
    const int32_t right = pRight ? pRight->GetLockLevel() : 0;
    const CVarProps* pLeft = AnRightColNo == 1 ? nullptr : props(AnRightColNo - 1);
    // The left edge is treated as locked, just as the top edge is for samples, and missing
    // properties mean level 0.
    const int32_t left = AnRightColNo == 1 ? 3 : (pLeft ? pLeft->GetLockLevel() : 0);
    if (right >= 2 && left >= 2) {
        InformationMsg(AnRightColNo == 1 ? "You cannot insert to the left of a locked variable"
                                         : "You cannot insert between two locked variables");
        return false;
    }
    // Testing the right neighbour is enough, because design variables lead the table. With design
    // variables in columns 1 and 2, inserting at column 2 is refused, while column 3 is allowed
    // and puts the new variable after them.
    if (pRight && pRight->GetVarType() == VAR_DESIGNED) {
        InformationMsg(AnRightColNo == 1 ? "You cannot insert to the left of a design variable"
                                         : "You cannot insert between two design variables");
        return false;
    }
    return true;
}

// --- inserting ----------------------------------------------------------------------------------------

namespace {

CSamProps NewSamProps()
{
    CSamProps p;
    p.Initialize();
    return p;
}

} // namespace

void CStdEditorDoc::InsertSample(int32_t AnBelowRowNo)
{
    // The check shows its own message on refusal, so nothing more is said here.
    if (!CanInsertSample(AnBelowRowNo))
        return;
    RunStructTask(*this, "Unable to insert sample", MODIFY_STRUCTURE, true, [&](int32_t c, int32_t rr) {
        return std::make_unique<CTrans3DInsSamTask>(c, rr, AnBelowRowNo, NewSamProps());
    });
}

void CStdEditorDoc::InsertPriSample(int32_t AnBelowRowNo)
{
    const CRaw3DData* t = As3D(m_pRawData);
    // The null test must come first because the last test uses t. That last test also keeps the
    // division below from dividing by zero.
    if (!VCHECK(t != nullptr, "CStdEditorDoc::InsertPriSample-1") || !CanInsertSample(AnBelowRowNo) ||
        !VCHECK(t->IsO2VDataLayout() && t->GetNumSecSams() > 0, "CStdEditorDoc::InsertPriSample-2"))
        return;
    // Any row of a primary block leads to the same number. With 4 secondary samples, row 7 gives
    // (7 - 1) / 4 + 1 = 2, and so do rows 5, 6 and 8.
    const int32_t nNo = (AnBelowRowNo - 1) / t->GetNumSecSams() + 1;
    RunStructTask(*this, "Unable to insert primary sample", MODIFY_STRUCTURE, true,
                  [&](int32_t c, int32_t rr) {
                      return std::make_unique<CTrans3DInsPriSamTask>(c, rr, nNo, NewSamProps());
                  });
}

void CStdEditorDoc::InsertSecSample(int32_t AnBelowRowNo)
{
    const CRaw3DData* t = As3D(m_pRawData);
    if (!VCHECK(t != nullptr, "CStdEditorDoc::InsertSecSample-1") || !CanInsertSample(AnBelowRowNo) ||
        !VCHECK(t->IsO2VDataLayout() && t->GetNumSecSams() > 0, "CStdEditorDoc::InsertSecSample-2"))
        return;
    // The remainder gives the place inside the primary block. With 4 secondary samples, row 7
    // gives (7 - 1) % 4 + 1 = 3.
    const int32_t nNo = (AnBelowRowNo - 1) % t->GetNumSecSams() + 1;
    RunStructTask(*this, "Unable to insert secondary sample", MODIFY_STRUCTURE, true,
                  [&](int32_t c, int32_t rr) {
                      return std::make_unique<CTrans3DInsSecSamTask>(c, rr, nNo, NewSamProps());
                  });
}

void CStdEditorDoc::InsertVariable(int32_t AnRightColNo, std::unique_ptr<CVarProps> ApVarProps,
                                   std::unique_ptr<CName> ApName, bool AbMakeLevelSets)
{
    // Ownership of the properties and the name moves on to InsertVariables; both may be null.
    InsertVariables(1, AnRightColNo, std::move(ApVarProps), std::move(ApName), AbMakeLevelSets);
}

namespace {

/// New variable properties from the template: response, third type code 3, its cell format.
CVarProps PlainVarLike(const CVarProps* pTemplate)
{
    CVarProps p;
    p.Initialize();
    p.SetVarType(VAR_RESPONSE);
    p.SetVarLevelType(3);
    // Without a template the cell format set by Initialize stays.
    if (pTemplate)
        p.SetCellFormat(pTemplate->GetFormatType(), pTemplate->GetFormatWidth(),
                        pTemplate->GetFormatPrecision());
    // The format string is built last, so that it reflects the cell format just set.
    p.BuildFormatString();
    return p;
}

} // namespace

void CStdEditorDoc::InsertVariables(int32_t AnNumVars, int32_t AnRightColNo,
                                    std::unique_ptr<CVarProps> ApVarProps, std::unique_ptr<CName> ApName,
                                    bool AbMakeLevelSets)
{
    if (!CanInsertVariable(AnRightColNo))
        return;
    CGridRenderer* r = GetCoreRenderer();
    // CanInsertVariable has already shown that the renderer exists and that the column is in
    // range, so neither is tested again.
    const CVarProps* pTemplate = m_pGridData->GetColProps(r->RemapColNo(AnRightColNo));
    // Given properties win; otherwise the new variable becomes a plain response in the cell format
    // of the column to its right.
    CVarProps props = ApVarProps ? CVarProps(*ApVarProps) : PlainVarLike(pTemplate);
    if (ApVarProps)
        props.BuildFormatString();
    // The pixel width is taken from the neighbour even when the caller supplied properties.
    if (pTemplate)
        props.SetPixelWidth(pTemplate->GetPixelWidth());
    // Without a name the task receives "*".
    const std::string sName = ApName ? ApName->GetName() : std::string("*");
    // props and sName are independent copies, so the originals can be released before the task
    // runs.
    ApVarProps.reset();
    ApName.reset();
    RunStructTask(*this, "Unable to insert variable(s)", MODIFY_STRUCTURE | MODIFY_VALUES | MODIFY_NAMES,
                  true, [&](int32_t c, int32_t rr) {
                      return std::make_unique<CTrans3DInsVarTask>(c, rr, AnRightColNo, props, sName,
                                                                  AnNumVars, AbMakeLevelSets);
                  });
}

namespace {

/// The common body of the two three-way variable inserts: a plain variable like the one right of
/// the place, as primary variable `nNo` or as secondary variable `nNo` of every primary one.
void InsertVariable3D(CStdEditorDoc& doc, int32_t AnRightColNo, bool bPrimary)
{
    // The tag is a named string so that each check can append its own number to it.
    const std::string sTag =
        bPrimary ? "CStdEditorDoc::InsertPriVariable" : "CStdEditorDoc::InsertSecVariable";
    const CRaw3DData* t = As3D(doc.GetRawData());
    if (!VCHECK(t != nullptr, (sTag + "-1").c_str()) || !doc.CanInsertVariable(AnRightColNo) ||
        !VCHECK(t->IsOV2DataLayout() && t->GetNumSecVars() > 0, (sTag + "-2").c_str()))
        return;
    CGridRenderer* r = doc.GetCoreRenderer();
    const CVarProps* pTemplate = doc.GetGridData()->GetColProps(r->RemapColNo(AnRightColNo));
    // The properties are copied out of the grid before the edit, so the task does not depend on
    // the template pointer while columns move.
    CVarProps props = PlainVarLike(pTemplate);
    if (pTemplate)
        props.SetPixelWidth(pTemplate->GetPixelWidth());
    if (bPrimary) {
        // With 5 secondary variables, column 12 gives primary number (12 - 1) / 5 + 1 = 3; the
        // other branch gives secondary number 11 % 5 + 1 = 2.
        const int32_t nNo = (AnRightColNo - 1) / t->GetNumSecVars() + 1;
        RunStructTask(doc, "Unable to insert primary variable", MODIFY_STRUCTURE, true,
                      [&](int32_t c, int32_t rr) {
                          return std::make_unique<CTrans3DInsPriVarTask>(c, rr, nNo, props);
                      });
    } else {
        const int32_t nNo = (AnRightColNo - 1) % t->GetNumSecVars() + 1;
        RunStructTask(doc, "Unable to insert secondary variable", MODIFY_STRUCTURE, true,
                      [&](int32_t c, int32_t rr) {
                          return std::make_unique<CTrans3DInsSecVarTask>(c, rr, nNo, props);
                      });
    }
}

} // namespace

void CStdEditorDoc::InsertPriVariable(int32_t AnRightColNo)
{
    InsertVariable3D(*this, AnRightColNo, true);
}

void CStdEditorDoc::InsertSecVariable(int32_t AnRightColNo)
{
    InsertVariable3D(*this, AnRightColNo, false);
}

// --- appending -----------------------------------------------------------------------------------------

void CStdEditorDoc::ExpandHeight(int32_t AnNumSams)
{
    // A count of zero or less is quietly ignored. It is tested first, so it does not trigger the
    // check on the grid and table.
    if (AnNumSams <= 0 ||
        !VCHECK(m_pGridData != nullptr && m_pRawData != nullptr, "CStdEditorDoc::ExpandHeight-1"))
        return;
    RunStructTask(*this, "Unable to expand height", MODIFY_STRUCTURE, true, [&](int32_t c, int32_t rr) {
        return std::make_unique<CTrans3DAppSamsTask>(c, rr, AnNumSams, NewSamProps());
    });
}

namespace {

/// The common body of the two three-way sample appends.
void AppendSamples3D(CStdEditorDoc& doc, int32_t nNum, bool bPrimary)
{
    const CRaw3DData* t = As3D(doc.GetRawData());
    if (nNum <= 0 ||
        !VCHECK(t != nullptr && t->IsO2VDataLayout(),
                bPrimary ? "CStdEditorDoc::AppendPriSamples-1" : "CStdEditorDoc::AppendSecSamples-1"))
        return;
    RunStructTask(doc, bPrimary ? "Unable to append primary samples" : "Unable to append secondary samples",
                  MODIFY_STRUCTURE, true, [&](int32_t c, int32_t rr) -> std::unique_ptr<CEditorTask> {
                      // The count is in whole primary or secondary samples, so the table grows by
                      // more rows than nNum when the other direction has several members.
                      if (bPrimary)
                          return std::make_unique<CTrans3DAppPriSamsTask>(c, rr, nNum, NewSamProps());
                      return std::make_unique<CTrans3DAppSecSamsTask>(c, rr, nNum, NewSamProps());
                  });
}

} // namespace

void CStdEditorDoc::AppendPriSamples(int32_t AnNumPriSams)
{
    AppendSamples3D(*this, AnNumPriSams, true);
}

void CStdEditorDoc::AppendSecSamples(int32_t AnNumSecSams)
{
    AppendSamples3D(*this, AnNumSecSams, false);
}

namespace {

/// Default properties (a copy of the given ones when there are any) in the user's editor format.
CVarProps AppendedVarProps(const CVarProps* pGiven)
{
    CVarProps p;
    p.Initialize();
    // The assignment replaces all the initialized values, so it must come before the format and
    // width below, which override those of the given properties.
    if (pGiven)
        p = *pGiven;
    int32_t nType = 3, nDecimals = 4;
    EditorFormat(nType, nDecimals);
    // Type and decimals come from the user's settings, or are 3 and 4 when unset; the format width
    // is 1 in either case.
    p.SetCellFormat(nType, 1, nDecimals);
    p.SetPixelWidth(75);
    p.BuildFormatString();
    return p;
}

} // namespace

void CStdEditorDoc::ExpandWidth(int32_t AnNumVars, const CVarProps* ApVarProps, const CName* ApName,
                                bool AbMakeLevelSets)
{
    if (AnNumVars <= 0 ||
        !VCHECK(m_pGridData != nullptr && m_pRawData != nullptr, "CStdEditorDoc::ExpandWidth-1"))
        return;
    // The caller's object is only read here, and the task is built from the adjusted copy.
    const CVarProps props = AppendedVarProps(ApVarProps);
    const std::string sName = ApName ? ApName->GetName() : std::string("*");
    RunStructTask(*this, "Unable to expand width", MODIFY_STRUCTURE, true, [&](int32_t c, int32_t rr) {
        return std::make_unique<CTrans3DAppVarsTask>(c, rr, AnNumVars, props, sName, AbMakeLevelSets);
    });
}

void CStdEditorDoc::AppendPriVariables(int32_t AnNumPriVars)
{
    const CRaw3DData* t = As3D(m_pRawData);
    if (AnNumPriVars <= 0 ||
        !VCHECK(t != nullptr && t->IsOV2DataLayout(), "CStdEditorDoc::AppendPriVariables-1"))
        return;
    const CVarProps props = AppendedVarProps(nullptr);
    RunStructTask(*this, "Unable to append primary variables", MODIFY_STRUCTURE, true,
                  [&](int32_t c, int32_t rr) {
                      return std::make_unique<CTrans3DAppPriVarsTask>(c, rr, AnNumPriVars, props);
                  });
}

void CStdEditorDoc::AppendSecVariables(int32_t AnNumSecVars)
{
    const CRaw3DData* t = As3D(m_pRawData);
    if (AnNumSecVars <= 0 ||
        !VCHECK(t != nullptr && t->IsOV2DataLayout(), "CStdEditorDoc::AppendSecVariables-1"))
        return;
    CVarProps props;
    // These properties keep the values set by Initialize; the editor format and the width of 75
    // pixels used by the other appends are not applied.
    props.Initialize();
    RunStructTask(*this, "Unable to append secondary variables", MODIFY_STRUCTURE, true,
                  [&](int32_t c, int32_t rr) {
                      return std::make_unique<CTrans3DAppSecVarsTask>(c, rr, AnNumSecVars, props);
                  });
}

// --- Edit > Insert, Append, Delete -----------------------------------------------------------------------

namespace {

/// For a table whose samples (bSamples) or variables have a primary and a secondary mode: the
/// three-way dialog `TDlg` asks which, and on OK `pri` or `sec` runs with it. False when the table
/// has one mode.
template <class TDlg>
bool RunByMode(const CRaw3DData* t, bool bSamples, const std::function<void(const TDlg&)>& pri,
               const std::function<void(const TDlg&)>& sec)
{
    // A table qualifies only if it is folded in the direction asked for. A three-way table in the
    // OV2 layout has one sample mode, so its samples take the ordinary path.
    if (!t || !(bSamples ? t->IsO2VDataLayout() && t->GetNumSecSams() > 0
                         : t->IsOV2DataLayout() && t->GetNumSecVars() > 0))
        return false;
    TDlg dlg(bSamples, bSamples ? t->GetNumPriSams() : t->GetNumPriVars(),
             bSamples ? t->GetNumSecSams() : t->GetNumSecVars());
    // Only the chosen function runs, and it receives the dialog so that it can read the values
    // entered there.
    if (RunEditDlg(dlg))
        (dlg.m_bPrimary ? pri : sec)(dlg);
    // Cancelling also gives true. Callers take false as the sign to do the two-way edit, so a
    // cancelled dialog must not return it.
    return true;
}

} // namespace

void CStdEditorDoc::OnEditInsertSample()
{
    CGridRenderer* r = GetCoreRenderer();
    if (!r || !m_pRawData)
        return;
    // The row is read before the dialog opens, so the insert uses the place where the cursor stood
    // when the command was given.
    const int32_t nRow = r->GetCursorPos().y;
    if (!RunByMode<CInsert3DDlg>(
            As3D(m_pRawData), true, [&](const CInsert3DDlg&) { InsertPriSample(nRow); },
            [&](const CInsert3DDlg&) { InsertSecSample(nRow); }))
        InsertSample(nRow);
}

void CStdEditorDoc::OnEditInsertVariable()
{
    CGridRenderer* r = GetCoreRenderer();
    if (!r || !m_pRawData)
        return;
    const int32_t nCol = r->GetCursorPos().x;
    if (!RunByMode<CInsert3DDlg>(
            As3D(m_pRawData), false, [&](const CInsert3DDlg&) { InsertPriVariable(nCol); },
            [&](const CInsert3DDlg&) { InsertSecVariable(nCol); }))
        InsertVariables(1, nCol, nullptr, nullptr, false);
}

void CStdEditorDoc::OnEditAppendSamples()
{
    try {
        CGridRenderer* r = GetCoreRenderer();
        if (!r || !m_pRawData)
            return;
        if (RunByMode<CAppend3DDlg>(
                As3D(m_pRawData), true, [&](const CAppend3DDlg& d) { AppendPriSamples(d.m_nNumNew); },
                [&](const CAppend3DDlg& d) { AppendSecSamples(d.m_nNumNew); }))
            return;
        CAppendSamsDlg dlg;
        // The dialog may offer only what still fits under the table limit. The lower bound of 0
        // keeps a table already at or above the limit from giving a negative maximum.
        dlg.nMaxNumSams = std::max(kMaxTableVectors - r->GetNumRows(), int32_t(0));
        dlg.nNumSams = 1;
        if (!RunEditDlg(dlg))
            return;
        // An accepted count of zero changes nothing.
        if (dlg.nNumSams > 0)
            ExpandHeight(dlg.nNumSams);
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

void CStdEditorDoc::OnEditAppendVariables()
{
    try {
        CGridRenderer* r = GetCoreRenderer();
        if (!r || !m_pRawData)
            return;
        if (RunByMode<CAppend3DDlg>(
                As3D(m_pRawData), false, [&](const CAppend3DDlg& d) { AppendPriVariables(d.m_nNumNew); },
                [&](const CAppend3DDlg& d) { AppendSecVariables(d.m_nNumNew); }))
            return;
        // The room left is worked out from the column count in the same way as for rows, and again
        // never falls below 0.
        CAddVarsDlg dlg("Append Variables", 0, std::max(kMaxTableVectors - r->GetNumCols(), int32_t(0)));
        dlg.nNumVars = 1;
        if (!RunEditDlg(dlg))
            return;
        if (dlg.nNumVars > 0)
            ExpandWidth(dlg.nNumVars, nullptr, nullptr, false);
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

void CStdEditorDoc::OnEditDelete()
{
    CGridRenderer* r = GetCoreRenderer();
    if (!r || !m_pRawData)
        return;
    // Selected columns take precedence over rows, and this flag decides below whether the numbers
    // in the selection set are read as columns or as rows.
    const bool bCols = r->GetNumSelectedCols() > 0;
    if (!bCols && r->GetNumSelectedRows() == 0)
        return;
    std::unique_ptr<CSet> sel = r->GetSelectionSet();
    if (!sel || sel->GetSize() == 0)
        return;
    const CRaw3DData* t = As3D(m_pRawData);
    // The three-way path is taken only when the selected direction itself is folded; otherwise the
    // selection goes unchanged to the two-way delete.
    const bool b3D = t && (bCols ? (t->IsOV2DataLayout() && t->GetNumSecVars() > 0)
                                 : (t->IsO2VDataLayout() && t->GetNumSecSams() > 0));
    if (!b3D) {
        if (bCols)
            DeleteVariables(*sel);
        else
            DeleteSamples(*sel);
        return;
    }
    // Both readings of the selection are prepared because the user has not yet chosen. With 4
    // secondary samples, rows 5 and 6 lie in primary sample 2 and in secondary samples 1 and 2.
    CSet pri, sec;
    if (bCols) {
        t->ColSet2PriVarSet(*sel, &pri);
        t->ColSet2SecVarSet(*sel, &sec);
    } else {
        t->RowSet2PriSamSet(*sel, &pri);
        t->RowSet2SecSamSet(*sel, &sec);
    }
    const int32_t nPri = bCols ? t->GetNumPriVars() : t->GetNumPriSams();
    const int32_t nSec = bCols ? t->GetNumSecVars() : t->GetNumSecSams();
    // The first argument is true for samples, hence the negated column flag.
    CDelete3DDlg dlg(!bCols, pri, sec, nPri, nSec);
    if (!RunEditDlg(dlg))
        return;
    // A three-way delete removes whole vectors, which can reach beyond the selected lines. In a
    // table with 4 secondary samples, selecting rows 5 and 6 and choosing primary deletes rows 5
    // to 8.
    if (bCols)
        dlg.m_bPrimary ? DeletePriVariables(pri) : DeleteSecVariables(sec);
    else
        dlg.m_bPrimary ? DeletePriSamples(pri) : DeleteSecSamples(sec);
}
