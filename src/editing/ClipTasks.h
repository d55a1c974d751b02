#pragma once
// The tasks that bring outside data into the table or change values anywhere in it: Paste (the
// clipboard at the cell cursor), Drop (dragged data at the place it was dropped) and Replace (the
// find/replace dialog). Each does its real work at its first Do, takes the whole-table snapshot
// before and after it, and Redo puts the after-snapshot back without asking again. A first Do
// that is refused, cancelled or fails leaves the table as it was (its column widths and modified
// state too) and reports itself not completed; the task manager then drops only that task and
// keeps the history.

#include "editing/EditTasks.h"
#include "grid/GridRenderer.h"
#include "impexp/Clipboard.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CGridController;
class CGridRenderer;
class CImpExpHandler;
class CVarProps;

/// The most columns and rows the editor shows.
inline constexpr int32_t MAX_GRID_VECTORS = 999999;

/// Base of the three: the performed flag and the completed report.
class CEdImportTask : public CEdEdit3DTask {
public:
    using CEdEdit3DTask::CEdEdit3DTask;
    bool IsCompleted() const override { return m_bCompleted; }
    bool IsPerformed() const { return m_bPerformed; }

protected:
    /// The first Do ended without a change: the table goes back to the undo snapshot when bTouched.
    void NotCompleted(CStdEditorDoc* pDoc, bool bTouched);
    /// Nothing of an attempt stays: the undo snapshot goes back with the column widths it holds
    /// (which the views would fit anew to its layout), and the document is modified as it was when
    /// the Do began. Checks "CEdEdit3DTask::Undo-2" (a snapshot held).
    void TakeBack(CStdEditorDoc* pDoc) override;
    /// The first Do (or a Redo) is done: the redo snapshot is taken.
    void Completed(CStdEditorDoc* pDoc);
    /// Takes the undo snapshot; when the task was performed before (a redo), performs it again from
    /// the redo snapshot and returns true.
    bool Redone(CStdEditorDoc* pDoc);

    bool m_bPerformed = false;
    bool m_bCompleted = true;
    /// The document's modified mask and flag when the Do began.
    uint32_t m_nModifiedBefore = 0;
    bool m_bModifiedBefore = false;
};

/// What an import of clipboard or drop data did.
struct SClipImportResult {
    bool bImported = false;
    bool bInserted = false;   ///< new vectors were inserted for the data
    int32_t nOrientation = 0; ///< after the preparation: 1 columns, 2 rows inserted, 0 overwritten
    CSize size;               ///< the data's columns and rows
};

class CTrans3DEditPasteTask : public CEdImportTask {
public:
    CTrans3DEditPasteTask(int32_t nNumCols, int32_t nNumRows) : CEdImportTask(nNumCols, nNumRows) {}
    void Do(CStdEditorDoc* pDoc) override;
    std::string GetName() const override { return "Paste"; }
    const SClipImportResult& GetResult() const { return m_Result; }

private:
    SClipImportResult m_Result;
};

class CTrans3DEditDropTask : public CEdImportTask {
public:
    /// The data (read during the first Do only, which the submitting drop runs), the drop mode (2 cells, 3
    /// variable names, 4 sample names), the top-left cell (screen column - 1, row - 1) and whether the drop
    /// is into the grid the data were dragged from.
    CTrans3DEditDropTask(int32_t nNumCols, int32_t nNumRows, const COleDataObject* pData, int32_t nMode,
                         SGridPos pos, bool bOnSource);
    void Do(CStdEditorDoc* pDoc) override;
    std::string GetName() const override { return m_sName; }
    const SClipImportResult& GetResult() const { return m_Result; }
    /// A move inside one grid: the dragged vectors (data numbers after the drop) leave the table
    /// in the same step, which is then named "Move". Takes the redo snapshot again.
    void AppendMoveDelete(CStdEditorDoc* pDoc, const CSet& rDataSet, bool bColumns);

private:
    const COleDataObject* m_pData;
    int32_t m_nMode;
    SGridPos m_Pos;
    bool m_bOnSource;
    std::string m_sName = "Drop";
    SClipImportResult m_Result;
};

/// What the Replace dialog is opened with.
struct SReplaceRequest {
    CStdEditorDoc* pDoc = nullptr;
    CGridRenderer* pRenderer = nullptr;
    SGridPos cursor;       ///< the current cell (screen numbers)
    std::string sFindText; ///< the initial find text
};
/// Runs the Replace dialog, which finds and replaces in the table itself; answers the number of
/// cells it replaced.
using ReplaceDialogRunner = std::function<int32_t(const SReplaceRequest&)>;
void SetReplaceDialog(ReplaceDialogRunner runner);

/// The initial find text of the cell under the cursor: a category level's text, "m" for a
/// missing value, else the value with six decimals ("2.500000"). Checks
/// "CGridRenderer::RemapColNo-1" / "RemapRowNo-1" through the renderer.
std::string ReplaceInitialText(const CGridRenderer& r, int32_t nMixCompUnit);

/// The plain values of the Replace dialog.
struct SReplaceChoice {
    std::string sFind; ///< comes in as the initial find text
    std::string sReplace;
    /// The search combo's text: "By Columns" or "By Rows" (anything else searches nothing).
    std::string sMethod = "By Columns";
    bool bMatchCase = false;
    bool bEntireCells = false;
};

/// The text a cell is compared by: a category level's text, otherwise the value with "%f" (of its
/// shortest decimal form, so 69.67 gives 69.670000); a missing cell gives the missing text.
std::string ReplaceCellText(const CVarProps& v, float f, int32_t nMixCompUnit);
/// The missing value formatted with "%f".
const std::string& ReplaceMissingText();

/// The buttons of the Replace dialog over the table of the running Replace task. Find Next moves
/// the cell cursor to the next matching cell in the chosen order (within the scope the first
/// press fixed); Replace writes the cursor cell, Replace All every matching cell of the
/// selection (or the table). Every write goes through the grid controller's in-cell commit as a
/// typed value or level choice, committed at once; the task records the whole dialog as one step.
class CReplaceSession {
public:
    CReplaceSession(CStdEditorDoc& doc, CGridRenderer& r, int32_t nMixCompUnit);
    ~CReplaceSession();

    /// How the cursor is moved to a found cell (screen column and row); without one the
    /// renderer's cursor moves and every view is redrawn.
    void SetCursorMover(std::function<void(int32_t nCol, int32_t nRow)> move) { m_move = std::move(move); }
    /// The grid controller whose in-cell commit writes the cells (not owned); without one the
    /// session writes through a controller of its own over the renderer.
    void SetGridController(CGridController* p) { m_pCtl = p; }

    /// False (told) when the find text is empty, the order unknown or no cell matches.
    bool FindNext(const SReplaceChoice& c);
    /// Writes the cursor cell; false (told) when it was refused or did not match.
    bool Replace(const SReplaceChoice& c);
    /// The number of cells written (told when none matched).
    int32_t ReplaceAll(const SReplaceChoice& c);

    int32_t GetNumReplaced() const { return m_nReplaced; }
    bool IsFound() const { return m_bFound; }
    bool IsReplacementLevel() const { return m_bReplacementIsLevel; }
    bool IsReplacementNumber() const { return m_bReplacementIsNumber; }

private:
    void MoveCursor(SGridPos p);
    CGridController& Controller();
    /// Accepts a number, "m" or a level text of a category column; false (told) otherwise.
    bool CheckReplacement(const std::string& sText);
    bool WholeCell(int32_t nCol, int32_t nRow, const std::string& sNew);
    bool PartText(int32_t nCol, int32_t nRow, const std::string& sCell, const SReplaceChoice& c, bool bAll);
    bool CountWrite(bool bStored);
    /// The properties and value of a screen cell; null outside the table.
    const CVarProps* Cell(int32_t nCol, int32_t nRow, float& f) const;

    CStdEditorDoc& m_doc;
    CGridRenderer& m_r;
    int32_t m_nMixCompUnit;
    int32_t m_nReplaced = 0;
    std::function<void(int32_t, int32_t)> m_move;
    CGridController* m_pCtl = nullptr;
    struct SOwnController;
    std::unique_ptr<SOwnController> m_pOwn;
    bool m_bWholeTableMode = false;
    bool m_bSelColsMode = false;
    bool m_bSelRowsMode = false;
    bool m_bFound = false;
    bool m_bReplacementIsLevel = false;
    bool m_bReplacementIsNumber = false;
};

/// Shows the dialog until it is closed; its buttons act through the session.
using ReplaceAsker = std::function<void(SReplaceChoice&, CReplaceSession&)>;
/// The dialog that the Replace task shows when no runner of its own is set. Returns the one it replaces.
ReplaceAsker SetReplaceAsker(ReplaceAsker asker);

class CTrans3DEditReplaceTask : public CEdImportTask {
public:
    CTrans3DEditReplaceTask(int32_t nNumCols, int32_t nNumRows) : CEdImportTask(nNumCols, nNumRows) {}
    void Do(CStdEditorDoc* pDoc) override;
    std::string GetName() const override { return "Replace"; }
    const std::string& GetFindText() const { return m_sFindText; }

private:
    std::string m_sFindText;
};
