#pragma once
// The numeric table of a viewer pane without its window: row names with the title above them,
// data columns with headers, cell texts and, for sorting, the cells' values; six sort strategies
// driven by clicks on a header or the title; marked rows by column kind; the page split and
// drawing of a printout; and the table as tab-separated text for the clipboard.
//
// Columns are numbered as callers see them: 0 the row names, 1 .. nCols - 1 the data columns.
// Rows are numbered from 0 in display order; a row's ordinal is its number as inserted.

#include "numeric/FloatGeometry.h"
#include "numeric/NameBlock.h"
#include "plotting/PlotSurface.h"
#include "sets/Set.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CUserDC;

/// Sort strategies of a column.
inline constexpr int32_t SORT_NONE = 100, SORT_ORDINAL = 101, SORT_INTEGER = 103, SORT_TEXT = 104,
                         SORT_VALUE = 105, SORT_ABS_VALUE = 106;
/// Sort orders: the first order of a column, and the reversed one.
inline constexpr int32_t SORT_FIRST = 16, SORT_REVERSED = 32;
/// Column data types.
inline constexpr int32_t COL_NUMBER = 1, COL_TEXT = 2;

/// The ellipsis that shortens a text.
inline constexpr const char* kEllipsis = "\xE2\x80\xA6";

/// A text shortened from its end (whole characters, never part of a UTF-8 sequence) until it and
/// the ellipsis are at most nWidth - 4 wide and at most nMaxChars characters; a text that fits is
/// returned whole, also when no character would be left.
std::string TruncStringEllipsis(const std::string& s, int32_t nMaxChars, int32_t nWidth,
                                const std::function<int32_t(std::string_view)>& width);

/// The rows and columns one printed page of a table holds.
struct STablePage {
    int32_t nFirstRow = 0;
    int32_t nRows = 0;
    int32_t nFirstColumn = 1;
    int32_t nColumns = 0;
};
/// Pages run across the data columns first, then down the rows.
STablePage TablePrintPage(int32_t nRows, int32_t nColumns, int32_t nPage, int32_t nRowsPerPage,
                          int32_t nColsPerPage);

/// Values a table reads where their owner keeps them (column k of nRows values at p + k * nLead)
/// until the owner calls Release, before it changes or frees them: from then on the table reads a
/// copy of its own. One object serves every table it is handed to.
class CLentValues {
public:
    CLentValues(const float* p, int32_t nRows, int32_t nCols, int64_t nLead)
        : m_p(p), m_nRows(nRows), m_nCols(nCols), m_nLead(nLead)
    {}
    CLentValues(const CLentValues&) = delete;
    CLentValues& operator=(const CLentValues&) = delete;
    int32_t Rows() const { return m_nRows; }
    int32_t Cols() const { return m_nCols; }
    const float* Column(int32_t k) const { return m_p + k * m_nLead; }
    /// Copies the values: the owner may change them afterwards.
    void Release();
    bool IsReleased() const { return m_p == m_Own.data() && !m_Own.empty(); }

private:
    const float* m_p;
    int32_t m_nRows, m_nCols;
    int64_t m_nLead;
    std::vector<float> m_Own;
};

/// The owner's side of lent values: Lend hands them out, TakeBack (also on destruction) makes every
/// borrower copy them. A copy of a lender lends nothing.
class CValueLender {
public:
    CValueLender() = default;
    CValueLender(const CValueLender&) {}
    CValueLender& operator=(const CValueLender&)
    {
        TakeBack();
        return *this;
    }
    ~CValueLender() { TakeBack(); }
    std::shared_ptr<CLentValues> Lend(const float* p, int32_t nRows, int32_t nCols, int64_t nLead);
    void TakeBack();

private:
    std::vector<std::weak_ptr<CLentValues>> m_Lent;
};

class CViewerTable {
public:
    /// Makes the text of a value cell.
    using CellFormatter = std::string (*)(float);

    struct SColInfo {
        int32_t nDataType = COL_NUMBER;
        int32_t nSortStrategy = SORT_NONE;
        int32_t nFormat = 2; ///< header alignment: 0 left, 2 centred
        int32_t nVecType = -1;
        PlotColor crText = 0;
        int32_t nWidth = 85;
    };

    CViewerTable() = default;

    /// nCols names: the title, then the data column headers ("CViewerTable::Initialize 2"). A
    /// second call updates the counts and the flag only. With pRowNames the first call also names
    /// the rows in order, as InsertItem(r, name, r) would (rows beyond the names unnamed).
    bool Initialize(int32_t nRows, int32_t nCols, const std::vector<std::string>& colNames, bool bNoRowNames,
                    const std::vector<std::string>* pRowNames = nullptr);
    /// As above with the names of a shared block: the table keeps the block (the names it shows do
    /// not change with their source) and makes a row's name text only when it is asked for.
    bool Initialize(int32_t nRows, int32_t nCols, const std::vector<std::string>& colNames, bool bNoRowNames,
                    std::shared_ptr<const CNameBlock> pRowNames);
    bool IsCreated() const { return m_bIsCreated; }
    /// The system colours the table takes its defaults from.
    void SetSystemColors(PlotColor buttonFace, PlotColor buttonShadow, PlotColor windowText);
    /// Background of the cells; the grid colour follows from it.
    void SetBkColor(PlotColor cr);
    PlotColor GetBkColor() const { return m_crBack; }
    PlotColor GetGridColor() const { return m_crGrid; }
    void SetMarkedSets(const CSet& samples, const CSet& xVars, const CSet& yVars);
    bool CreateDataTable(int32_t nRows);

    /// Row nItem gets the name and ordinal; returns its display index, -1 outside the table.
    int32_t InsertItem(int32_t nItem, const std::string& sName, int32_t nOrdinal);
    /// Column 0 renames the row; other columns set the cell of display row nRow.
    bool SetCellText(int32_t nRow, int32_t nColumn, const std::string& s);
    /// A data cell (nColumn from 1) of display row nRow holds a value; its text is fmt(f), made
    /// only when the cell is shown, printed, copied or compared as text.
    bool SetCellValue(int32_t nRow, int32_t nColumn, float f, CellFormatter fmt);
    /// Data columns nFirstColumn .. of display row nRow hold the values, as SetCellValue; with a data
    /// table each is also the row's value for sorting (as SetData at the row's ordinal).
    bool SetRowValues(int32_t nRow, int32_t nFirstColumn, const std::vector<float>& values,
                      CellFormatter fmt);
    /// Display rows 0 .. nRows - 1, data columns nFirstColumn .. nFirstColumn + nCols - 1, as
    /// SetRowValues row by row: value (r, k) at values[r + k * nLead] (column-major).
    bool SetBlockValues(int32_t nFirstColumn, const float* values, int32_t nRows, int32_t nCols,
                        int64_t nLead, CellFormatter fmt);
    /// As SetBlockValues over every row of the lent values; a table whose rows stand as made, with
    /// a data table of as many rows and nothing set yet, reads them in place (as cells and as sort
    /// values), any other table copies them.
    bool SetLentValues(int32_t nFirstColumn, std::shared_ptr<CLentValues> pValues, CellFormatter fmt);
    /// The value of the row with ordinal nRow in table column nColumn (column 0 unused).
    void SetData(int32_t nRow, int32_t nColumn, float f);
    float GetData(int32_t nRow, int32_t nColumn) const;

    void SetSortStrategy(int32_t nColumn, int32_t nStrategy);
    void SetColumnDataType(int32_t nColumn, int32_t nType);
    void SetColumnColor(int32_t nColumn, PlotColor cr);
    void SetColumnVectorType(int32_t nColumn, int32_t nVecType);
    bool SetColumnWidth(int32_t nColumn, int32_t nWidth);

    /// Sorts the rows (stably) by a column in an order; names and values stay with their rows.
    void Sort(int32_t nColumn, int32_t nOrder);
    /// A click on a data column's header (nColumn from 1): the same column flips the order, another
    /// starts with the first order.
    void OnHeaderClick(int32_t nColumn);
    /// A click on the title: sorts by the row names when the table has more than one data column.
    void OnTitleClick();
    /// Compares two rows (display indices) as the sort of a column and order does.
    int32_t CompareRows(int32_t a, int32_t b, int32_t nColumn, int32_t nOrder) const;

    /// The table as text: a header line and one line per row, cells separated by tabs, every line
    /// ended by one line feed; without row names the first column is the first data column.
    std::string FormatClipboardData() const;
    /// One printed page through the drawing context.
    void PrintTable(CUserDC& dc, const CFloatRect& rcViewport, int32_t nPage, int32_t nRowsPerPage,
                    int32_t nColsPerPage, bool bColorPrint) const;

    /// The title as shown: shortened to the row-name column after SetTableRect.
    const std::string& GetShownTitle() const { return m_sShownTitle; }
    const std::string& GetTitle() const { return m_sTitle; }
    /// Lays the table out for a client width: the row-name column is as wide as the widest name
    /// (+ 8) but at most half the width; the shown title is shortened to it.
    void SetTableRect(int32_t nClientWidth, const std::function<int32_t(std::string_view)>& width);
    int32_t GetRowNameWidth() const { return m_nRowNameWidth; }

    int32_t GetRows() const { return m_nRows; }
    int32_t GetColumns() const { return m_nColumns; }
    bool HasRowNames() const { return !m_bNoRowNames; }
    const std::string& GetRowName(int32_t nRow) const;
    int32_t GetRowOrdinal(int32_t nRow) const;
    const std::string& GetCellText(int32_t nRow, int32_t nColumn) const;
    const std::string& GetColumnName(int32_t nColumn) const;
    int32_t GetSortFlag(int32_t nColumn) const;
    PlotColor GetColumnColor(int32_t nColumn) const;
    const SColInfo& GetColumnInfo(int32_t nColumn) const;
    int32_t GetSortColumn() const { return m_nSortCol; }
    int32_t GetSortOrder() const { return m_nSortOrder; }
    /// Whether a cell is shown inverted: its column's kind marks the row's item.
    bool IsMarked(int32_t nRow, int32_t nColumn) const;

private:
    struct SRow {
        int32_t name = -1; ///< >= 0 name in m_pNames, -1 none, else text -2 - name of m_Texts
        int32_t ordinal = 0;
        int32_t slot = 0; ///< the row's cells in m_Cells, kept over sorts
    };
    /// A data cell: a text (index into m_Texts, -1 empty) or a value with its formatter.
    struct SCell {
        float value = 0.0f;
        int32_t text = -1;
        int32_t format = -1; ///< index into m_Formats; -1 a text cell
    };
    bool ValidColumn(int32_t nColumn, const char* sTag) const;
    /// Row i as it stands: made up from its number while the rows are implied.
    SRow Row(size_t i) const
    {
        if (!m_bImpliedRows)
            return m_Rows[i];
        const int32_t n = static_cast<int32_t>(i);
        return SRow{n < m_nNamedRows ? n : -1, n, n};
    }
    int32_t SlotOf(size_t i) const { return m_bImpliedRows ? static_cast<int32_t>(i) : m_Rows[i].slot; }
    int32_t OrdinalOf(size_t i) const { return m_bImpliedRows ? static_cast<int32_t>(i) : m_Rows[i].ordinal; }
    /// The rows held one by one from now on (before one is changed or they are reordered).
    void MakeRows();
    /// Sort values of a data column read in place (null: none written, all 0).
    const float* SortValues(int32_t nColumn) const;
    /// The block's lent values copied into the sort values they stand for.
    void ReclaimLent();
    std::string_view NameOf(const SRow& r) const;
    void SetRowText(SRow& r, const std::string& s);
    /// Sort values of a data column (empty: all 0), made when first written.
    std::vector<float>& DataColumn(int32_t nColumn);
    /// Gives the value block its own copy before a sort value it shares is written.
    void DetachBlock();
    float BlockValue(size_t nSlot, int32_t k) const;
    SCell* CellAt(int32_t nRow, int32_t nColumn);
    /// Data cell nColumn (from 1, inside) of a slot, read.
    SCell CellOf(int32_t nSlot, int32_t nColumn) const;
    /// The per-cell array, made (from the value block) when a single cell is first set.
    void EnsureCells();
    int32_t FormatIndex(CellFormatter fmt);
    /// The text of a data cell; a value cell is formatted into buf.
    const std::string& CellString(const SRow& r, int32_t nColumn, std::string& buf) const;
    /// The text of a data cell; value cells of a row are formatted once and kept.
    const std::string& ShownCellText(const SRow& r, int32_t nColumn) const;

    /// The rows one by one; empty while they are implied (row i: slot i, ordinal i, name i of the
    /// block when i < m_nNamedRows).
    std::vector<SRow> m_Rows;
    int32_t m_nRows = 0, m_nNamedRows = 0;
    bool m_bImpliedRows = true;
    std::vector<SCell> m_Cells; ///< m_nCellCols cells a slot; empty until a single cell is set
    int32_t m_nCellCols = 0;
    /// Value cells of every row set at once while m_Cells is empty: value (slot, k) of data column
    /// m_nBlockFirst + k at [slot + k * rows], formatter m_nBlockFormat; other cells empty. With
    /// m_bBlockInData the values are the sort values of those columns (every slot its ordinal).
    std::vector<float> m_BlockValues;
    int32_t m_nBlockFirst = 0, m_nBlockCols = 0, m_nBlockFormat = -1;
    bool m_bBlockInData = false;
    /// With m_bBlockInData: the sort values of the block columns, read where their owner keeps them.
    std::shared_ptr<CLentValues> m_pLent;
    /// The row names of the block rows refer to.
    std::shared_ptr<const CNameBlock> m_pNames;
    /// Names of the block already asked for as texts (node-based: references stay valid).
    mutable std::unordered_map<int32_t, std::string> m_ShownNames;
    std::deque<std::string> m_Texts; ///< cell texts and own row names; stable: callers keep references
    std::vector<CellFormatter> m_Formats;
    /// Texts of value cells already shown, by slot (node-based: references stay valid).
    mutable std::unordered_map<int32_t, std::vector<std::string>> m_ShownTexts;
    std::vector<SColInfo> m_Cols;
    std::vector<std::string> m_ColNames;
    std::string m_sTitle, m_sShownTitle;
    int32_t m_nColumns = 0;
    int32_t m_nSortCol = 0, m_nSortOrder = SORT_FIRST;
    bool m_bIsCreated = false;
    bool m_bNoRowNames = false;
    int32_t m_nRowNameWidth = 0;
    /// Every row r has slot r and ordinal r (as made, neither sorted nor renumbered).
    bool m_bRowsInOrder = true;
    /// Sort values by column: value (ordinal, column) at [column][ordinal]; a column never written
    /// is empty and reads as 0.
    std::vector<std::vector<float>> m_DataCols;
    int32_t m_nDataRows = 0;
    int32_t m_nDataCols = 0;
    bool m_bHasDataTable = false;
    CSet m_MarkedSams, m_MarkedXVars, m_MarkedYVars;
    PlotColor m_crFace = 0xF0F0F0, m_crShadow = 0xA0A0A0, m_crWindowText = 0;
    PlotColor m_crBack = 0xF0F0F0, m_crGrid = 0xA0A0A0;
};

/// A pane layout that shows its plot as a numeric table: the pane's window shows the table, prints
/// its pages and copies its text.
class ITableLayout {
public:
    virtual ~ITableLayout() = default;
    virtual CViewerTable& GetTable() = 0;
    /// The table's place in the pane's window (device pixels); empty: no table window (yet);
    /// false: the whole client area.
    virtual bool GetTableRect(SDevRect& /*rc*/) const { return false; }
    /// The identity of the built table: a number no other build of any table layout had, so a
    /// window showing a table is made anew when it changes (0: nothing built).
    virtual uint32_t GetTableVersion() const { return 0; }
    /// The document's marked samples, X- and Y-variables, handed over before each drawing.
    virtual void SetMarkedSets(const CSet& samples, const CSet& xVars, const CSet& yVars)
    {
        GetTable().SetMarkedSets(samples, xVars, yVars);
    }
};
/// The table of a pane's numeric display, or null.
class CSubView;
CViewerTable* PaneTable(CSubView& pane);
/// The table layout of a pane's numeric display (or of its table plot), or null.
ITableLayout* PaneTableLayout(CSubView& pane);
/// The printed pages of a table at so many lines and columns a page (two lines go to the header
/// and one column to the row names); at least one.
int32_t TablePageCount(const CViewerTable& table, int32_t nLines, int32_t nColsPerPage);
