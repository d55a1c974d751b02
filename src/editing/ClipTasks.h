#pragma once
// The tasks that bring outside data into the table or change values anywhere in it: Paste (the
// clipboard at the cell cursor), Drop (dragged data at the place it was dropped) and Replace (the
// find/replace dialog). Each does its real work at its first Do, takes the whole-table snapshot
// before and after it, and Redo puts the after-snapshot back without asking again. A first Do
// that is refused or cancelled leaves the table as it was and reports itself not completed; the
// task manager then drops only that task and keeps the history.

#include "editing/EditTasks.h"
#include "grid/GridRenderer.h"
#include "impexp/Clipboard.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CGridRenderer;
class CImpExpHandler;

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
    /// The first Do (or a Redo) is done: the redo snapshot is taken.
    void Completed(CStdEditorDoc* pDoc);

    bool m_bPerformed = false;
    bool m_bCompleted = true;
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
    /// Search order of Find Next and Replace: by columns unless asked (Replace All takes every cell).
    bool bByRows = false;
    bool bMatchCase = false;
    bool bEntireCells = false;
};

/// The buttons of the Replace dialog over the table of the running Replace task. Find Next moves
/// the cell cursor to the next cell that matches (after the cursor in the search order, once
/// round the table); Replace changes the cursor cell when it matches and goes on to the next
/// match; Replace All changes every matching cell. Cells match as in ReplaceAll. Everything
/// replaced while the dialog is open is one step of the task.
class CReplaceSession {
public:
    CReplaceSession(CStdEditorDoc& doc, CGridRenderer& r, int32_t nMixCompUnit);

    /// How the cursor is moved to a found cell (screen column and row); without one the
    /// renderer's cursor moves and every view is redrawn.
    void SetCursorMover(std::function<void(int32_t nCol, int32_t nRow)> move) { m_move = std::move(move); }

    /// False (told) when the find text is empty or no cell matches.
    bool FindNext(const SReplaceChoice& c);
    /// False (told) when nothing could be replaced in the cursor cell; a cursor cell that does
    /// not match is passed over to the next match.
    bool Replace(const SReplaceChoice& c);
    /// The number of cells changed (0 told).
    int32_t ReplaceAll(const SReplaceChoice& c);

    int32_t GetNumReplaced() const { return m_nReplaced; }

private:
    void MoveCursor(SGridPos p);

    CStdEditorDoc& m_doc;
    CGridRenderer& m_r;
    int32_t m_nMixCompUnit;
    int32_t m_nReplaced = 0;
    std::function<void(int32_t, int32_t)> m_move;
};

/// Shows the dialog until it is closed; its buttons act through the session.
using ReplaceAsker = std::function<void(SReplaceChoice&, CReplaceSession&)>;
/// The dialog that the Replace task shows when no runner of its own is set.
void SetReplaceAsker(ReplaceAsker asker);

/// Replaces in every cell that may change: a find text that reads as a number or a missing value
/// ("m" or empty) matches cells of plain variables holding that value, which take the replacement
/// read the same way; a category variable's level text matches the find text (whole, or as a part
/// unless bEntireCells; letter case as asked) and the text with the replacement must name one of
/// its levels. Locked cells, designed variables and levelled continuous variables are left alone.
/// A replacement that does not read as a value refuses the whole replacement before anything
/// changes (told to the user). Answers the number of cells changed.
int32_t ReplaceAll(CStdEditorDoc& doc, const CGridRenderer& r, const SReplaceChoice& c, int32_t nMixCompUnit);

class CTrans3DEditReplaceTask : public CEdImportTask {
public:
    CTrans3DEditReplaceTask(int32_t nNumCols, int32_t nNumRows) : CEdImportTask(nNumCols, nNumRows) {}
    void Do(CStdEditorDoc* pDoc) override;
    std::string GetName() const override { return "Replace"; }
    const std::string& GetFindText() const { return m_sFindText; }

private:
    std::string m_sFindText;
};
