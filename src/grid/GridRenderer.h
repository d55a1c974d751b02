#pragma once
// The view state of one grid over its grid data: which data column and row each screen column
// and row shows, the scroll position, the cell cursor, the selected vectors (held by data
// number), the optional header texts, and the pixel geometry that turns screen numbers into
// client rectangles. It draws nothing and owns no data.

#include "grid/GridData.h"
#include "sets/BitSet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CRawData;
class CSet;

/// A rectangle in client pixels (right and bottom exclusive) or of screen numbers (inclusive).
struct SGridRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool IsEmpty() const { return right <= left || bottom <= top; }
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    friend bool operator==(const SGridRect&, const SGridRect&) = default;
};

/// A screen column (x) and screen row (y), both from 1.
struct SGridPos {
    int32_t x = 1;
    int32_t y = 1;
    friend bool operator==(const SGridPos&, const SGridPos&) = default;
};

/// Selection operations.
enum : int32_t { SEL_ADD = 1, SEL_REMOVE = 2, SEL_REPLACE = 3 };
/// Sample sequences.
enum : int32_t { SEQ_STANDARD = 0, SEQ_EXPERIMENT = 1 };
inline constexpr int32_t vsStandard = 0;

class CGridRenderer {
public:
    explicit CGridRenderer(CGridData* pGridData);
    virtual ~CGridRenderer() = default;
    CGridRenderer(const CGridRenderer&) = delete;
    CGridRenderer& operator=(const CGridRenderer&) = delete;

    CGridData* GetGridData() const { return m_pGridData; }

    // --- layout ---
    /// Both selections ranged over the grid and cleared; both maps the identity.
    virtual void Initialize();
    /// After a change of shape: rebuilds the grid's vectors and the maps (the run order of a
    /// designed table in experiment sequence), clears the selection and clamps the scroll and
    /// cursor positions.
    void RecalcLayout(const CRawData* pTable);
    virtual int32_t GetNumCols() const;
    virtual int32_t GetNumRows() const;

    // --- pixel scale: the row height (18 at 96 dpi); the header is two rows ---
    void SetRowHeight(int32_t n) { m_nRowH = n > 0 ? n : 18; }
    int32_t RowH() const { return m_nRowH; }
    int32_t HeaderH() const { return 2 * m_nRowH; }
    /// Width of the row-name column (N) and of the row-number column (W).
    int32_t NameW() const { return m_pGridData->GetSamNamePixWidth(); }
    int32_t NumberW() const { return m_pGridData->GetSamNoPixWidth(); }
    int32_t DataLeft() const { return NameW() + NumberW(); }

    // --- remapping: screen number to data number; the neutral 1 after a failed check ---
    int32_t RemapColNo(int32_t nScreenColNo) const;
    int32_t RemapRowNo(int32_t nScreenRowNo) const;
    /// The screen number that shows a data number; 0 when none does.
    int32_t ScreenColOf(int32_t nDataCol) const;
    int32_t ScreenRowOf(int32_t nDataRow) const;
    /// Sets the row map from a run order (entry i is the data row shown at screen row i + 1);
    /// an order that is not a permutation of 1..rows gives the standard order. False then.
    bool SetRowMap(const std::vector<int32_t>& order);
    void ResetRowMap();

    // --- widths ---
    virtual int32_t GetColPixWidth(int32_t nScreenColNo) const;
    virtual void SetColPixWidth(int32_t nScreenColNo, int32_t nPixels);
    /// The numbers shown for a vector when stored numbers are shown: the records' table numbers.
    virtual int32_t GetColDisplayNo(int32_t nScreenColNo) const;
    virtual int32_t GetRowDisplayNo(int32_t nScreenRowNo) const;
    int64_t CalcColRangePixWidth(int32_t nFirst, int32_t nLast) const;
    int64_t CalcRowRangePixHeight(int32_t nFirst, int32_t nLast) const;
    /// The columns (rows) that fit into the client width (height) from a first one on; with
    /// bWholeOnly a partly visible one is not counted.
    int32_t CalcNumVisibleColsFrom(int32_t nFirst, int32_t nClientWidth, bool bWholeOnly) const;
    int32_t CalcNumVisibleRowsFrom(int32_t nFirst, int32_t nClientHeight, bool bWholeOnly) const;
    int32_t CalcNumVisibleCols(int32_t nClientWidth, bool bWholeOnly) const
    {
        return CalcNumVisibleColsFrom(m_PtScrollPos.x, nClientWidth, bWholeOnly);
    }
    int32_t CalcNumVisibleRows(int32_t nClientHeight, bool bWholeOnly) const
    {
        return CalcNumVisibleRowsFrom(m_PtScrollPos.y, nClientHeight, bWholeOnly);
    }
    /// Pixel extent of the visible columns (rows), at most the space the client area has.
    int32_t VisibleColsPixWidth(int32_t nClientWidth) const;
    int32_t VisibleRowsPixHeight(int32_t nClientHeight) const;

    // --- rectangles ---
    /// The client rectangle of a block of screen cells at the present scroll position; empty
    /// when the block lies before it.
    SGridRect GridRectToClientRect(const SGridRect& rScreen) const;
    SGridRect ColNameRangeToClientRect(int32_t nFirst, int32_t nLast) const;
    SGridRect RowNameRangeToClientRect(int32_t nFirst, int32_t nLast) const;
    /// The frame of the cursor cell (inside the cell's grid lines).
    SGridRect GetCursorRect() const;
    bool IsCellVisible(int32_t nCol, int32_t nRow, int32_t nClientWidth, int32_t nClientHeight,
                       bool bWholeOnly) const;
    bool IsCursorVisible(int32_t nClientWidth, int32_t nClientHeight, bool bWholeOnly) const
    {
        return IsCellVisible(m_PtCursorPos.x, m_PtCursorPos.y, nClientWidth, nClientHeight, bWholeOnly);
    }

    // --- scrolling ---
    SGridPos GetScrollPos() const { return m_PtScrollPos; }
    void SetScrollPos(SGridPos pt) { m_PtScrollPos = pt; }
    /// One column left (right); the width of the column that came into (left) the view.
    int32_t ScrollLeft();
    int32_t ScrollRight();
    void ScrollUp();
    void ScrollDown();
    bool CanScrollLeft() const { return m_PtScrollPos.x > 1; }
    bool CanScrollRight(int32_t nClientWidth) const;
    bool CanScrollUp() const { return m_PtScrollPos.y > 1; }
    bool CanScrollDown(int32_t nClientHeight) const;

    // --- cursor ---
    SGridPos GetCursorPos() const { return m_PtCursorPos; }
    /// Checks "CGridRenderer::SetCursorPos-1" and "-2" (inside the grid); nothing moves after a
    /// failed check.
    void SetCursorPos(SGridPos pt);
    void CursorLeft();
    void CursorRight();
    void CursorUp();
    void CursorDown();
    void CursorHome() { SetCursorPos({1, 1}); }
    void CursorEnd() { SetCursorPos({GetNumCols(), GetNumRows()}); }
    /// The Enter movement; with bOnlyInSelection nothing happens without a selection.
    void AdvanceCursor(bool bOnlyInSelection);
    bool IsCursorShown() const { return m_bCursorShown; }
    void SetCursorShown(bool b) { m_bCursorShown = b; }
    bool IsCursorEnabled() const { return m_bCursorEnabled; }
    void DisableCursor() { m_bCursorEnabled = false; }
    bool IsCursorCellSelected() const;
    bool IsCursorInSelection() const { return IsCursorCellSelected(); }
    bool IsCursorCellLocked() const;
    /// The cursor cell's value, or null when its column has no data.
    float* GetCursorValuePtr() const;
    CVarProps* GetCursorVarProps() const;
    CSamProps* GetCursorSamProps() const;

    // --- selection (by data number) ---
    void SelectCols(int32_t nFirst, int32_t nLast, int32_t nOp);
    void SelectRows(int32_t nFirst, int32_t nLast, int32_t nOp);
    void SelectCol(int32_t n, int32_t nOp) { SelectCols(n, n, nOp); }
    void SelectRow(int32_t n, int32_t nOp) { SelectRows(n, n, nOp); }
    void ClearSelection();
    void ClearColSelection() { m_ColSel.ResetAll(); }
    void ClearRowSelection() { m_RowSel.ResetAll(); }
    /// Members are screen numbers: a variable set selects columns, any other rows.
    void SelectFromSet(const CSet& rScreenSet, int32_t nOp);
    /// Primary- or secondary-variable sets of a three-way grid.
    void SelectFromSet3D(const CSet& rSet, int32_t nOp, int32_t nNumPriVars, int32_t nNumSecVars);
    /// Members are data numbers.
    void SelectFromRealSet(const CSet& rRealSet, int32_t nOp);
    void SelectAll();
    bool SelectionExists() const { return m_ColSel.GetNumSet() > 0 || m_RowSel.GetNumSet() > 0; }
    bool IsColSelected(int32_t nScreenCol) const { return m_ColSel.HasMember(RemapColNo(nScreenCol)); }
    bool IsRowSelected(int32_t nScreenRow) const { return m_RowSel.HasMember(RemapRowNo(nScreenRow)); }
    int32_t GetNumSelectedCols() const { return m_ColSel.GetNumSet(); }
    int32_t GetNumSelectedRows() const { return m_RowSel.GetNumSet(); }
    int32_t GetSelectionKind() const;
    /// New sets (caller owns) of the selected columns (type 1) or else rows (type 21).
    std::unique_ptr<CSet> GetSelectionSet() const;
    std::unique_ptr<CSet> GetScreenSelectionSet() const;
    /// Whether GetScreenSelectionSet is not empty and every member is in the set of screen
    /// numbers; costs the set's members inside the grid, not the grid's vectors.
    bool IsScreenSelectionWithin(const CSet& rScreenSet) const;
    const CBitSet& GetColSelection() const { return m_ColSel; }
    const CBitSet& GetRowSelection() const { return m_RowSel; }
    void SaveSelection();
    void RestoreSelection();

    // --- display state ---
    int32_t GetSamNameMode() const { return m_nSamNameMode; }
    void SetSamNameMode(int32_t n) { m_nSamNameMode = n; }
    int32_t GetVarSequence() const { return m_nVarSequence; }
    int32_t GetSamSequence() const { return m_nSamSequence; }
    void SetSamSequence(int32_t n) { m_nSamSequence = n; }
    bool GetShowPrefixes() const { return m_bShowPrefixes; }
    void SetShowPrefixes(bool b) { m_bShowPrefixes = b; }
    bool GetShowLevelIndices() const { return m_bShowLevelIndices; }
    void SetShowLevelIndices(bool b) { m_bShowLevelIndices = b; }
    bool GetShowStoredNumbers() const { return m_bShowStoredNumbers; }
    void SetShowStoredNumbers(bool b) { m_bShowStoredNumbers = b; }
    /// The sub-grid prefix and the number within it ("X3").
    std::string GetColNoPrefix(int32_t nScreenColNo) const;
    /// Every character of the text becomes "#" (UTF-8 characters count once).
    static std::string OverflowText(const std::string& s);

protected:
    /// Both selections ranged over data numbers 1 .. n and cleared.
    void ResetSelections(int32_t nCols, int32_t nRows);

    CGridData* m_pGridData;
    std::vector<int32_t> m_anColRemap;
    std::vector<int32_t> m_anRowRemap;

private:
    int32_t ColRangeWidthFrom(int32_t nFirst, int32_t nLastIncl) const;

    SGridPos m_PtScrollPos;
    bool m_bCursorShown = true;
    bool m_bCursorEnabled = true;
    SGridPos m_PtCursorPos;
    CBitSet m_ColSel;
    CBitSet m_RowSel;
    int32_t m_nSamNameMode = 0;
    int32_t m_nVarSequence = vsStandard;
    int32_t m_nSamSequence = SEQ_STANDARD;
    bool m_bShowPrefixes = false;
    bool m_bShowLevelIndices = false;
    bool m_bShowStoredNumbers = false;
    int32_t m_nRowH = 18;
};
