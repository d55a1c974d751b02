/*
 * Keeps a table of names, texts and formatted floats, with separate sort values per column, and
 * turns it into sorted rows, clipboard text or printed pages. A row carries a name, an ordinal
 * that indexes the sort values and a slot that indexes the cells, so a sort permutes rows and
 * moves no values. Cell values sit in single cells, in a column block, in the sort columns
 * themselves or in lent memory, and writers convert between these before they change anything.
 * Initialize must run first, and CreateDataTable before sorting by value.
 */
#include "viewing/ViewerTable.h"

#include "base/Assert.h"
#include "numeric/Text.h"
#include "plotting/SubView.h"
#include "plotting/UserDC.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

namespace {

// Static storage lets the getters that return a reference give out an empty text that outlives the
// call.
const std::string kEmpty;

/// Byte length of the last UTF-8 character of a non-empty text.
size_t LastCharLength(const std::string& s)
{
    size_t n = 1;
    // Continuation bytes have the form 10xxxxxx, so the walk goes back until it meets a lead byte.
    // For a text ending in C3 A9 it passes A9, stops at C3 and gives 2. The size test ends the
    // walk at the start of the text when no lead byte is found.
    while (n < s.size() && (static_cast<unsigned char>(s[s.size() - n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

// Counts the bytes that are not UTF-8 continuation bytes, which is the number of code points. A
// combining mark therefore counts as a character of its own.
int32_t CharCount(std::string_view s)
{
    return static_cast<int32_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The result is a view into the caller's text and lives no longer than that text. A text of blanks
// and tabs alone gives an empty view.
std::string_view Trimmed(std::string_view s)
{
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos)
        return {};
    const size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

/// The integer a text starts with (after blanks), 0 when it starts with none.
int64_t LeadingInteger(std::string_view s)
{
    const size_t b = s.find_first_not_of(' ');
    int64_t v = 0;
    if (b != std::string_view::npos) {
        const char* p = s.data() + b;
        // from_chars accepts a minus sign but no plus sign, so the plus is stepped over here.
        if (*p == '+')
            ++p;
        // Parsing stops at the first non-digit, so "12 of 30" gives 12. On failure, an out of
        // range number included, from_chars leaves v untouched and the result stays 0.
        std::from_chars(p, s.data() + s.size(), v);
    }
    return v;
}

// Row ordinals are passed here as well; a double holds every 32-bit integer exactly, so the
// conversion loses nothing.
int32_t Sign(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Compares byte by byte after lowering, so a multi-byte character is ordered by its bytes. When
// one text is the start of the other, the shorter comes first: "ab" against "ABC" gives -1.
int32_t CompareNoCase(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // tolower is defined only for unsigned char values and EOF, so a negative char must be
        // converted first.
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

// Drops characters from the end until the rest plus the ellipsis meets both limits; the ellipsis
// counts towards both. If not even one character with the ellipsis fits, the text comes back
// whole, so a caller can't rely on the result being narrow enough.
std::string TruncStringEllipsis(const std::string& s, int32_t nMaxChars, int32_t nWidth,
                                const std::function<int32_t(std::string_view)>& width)
{
    // Four units of the width are kept free, for the untouched text as well as for the shortened
    // one.
    const int32_t nRoom = nWidth - 4;
    if (width(s) <= nRoom && CharCount(s) <= nMaxChars)
        return s;
    std::string t = s;
    while (!t.empty()) {
        // Whole characters are removed, since cutting inside a multi-byte one would leave invalid
        // UTF-8 before the ellipsis.
        t.resize(t.size() - LastCharLength(t));
        if (t.empty())
            break;
        const std::string candidate = t + kEllipsis;
        if (width(candidate) <= nRoom && CharCount(candidate) <= nMaxChars)
            return candidate;
    }
    return s;
}

// Pages count from 1 and run across the columns first, then down the rows; column 0 holds the
// names and is not counted. With 50 rows, 8 columns, 20 rows and 3 columns per page there are 3
// column pages. Page 5 then starts at row 20 (20 * (4 / 3)) and column 4 (3 * (4 % 3) + 1), with
// 20 rows and 3 columns.
STablePage TablePrintPage(int32_t nRows, int32_t nColumns, int32_t nPage, int32_t nRowsPerPage,
                          int32_t nColsPerPage)
{
    STablePage p;
    nRowsPerPage = std::max(1, nRowsPerPage);
    nColsPerPage = std::max(1, nColsPerPage);
    nPage = std::max(1, nPage);
    // Rounds up the number of value columns, nColumns - 1, over the columns per page: 7 value
    // columns at 3 per page give 6 / 3 + 1 = 3. The result is at least 1, which the division and
    // remainder below depend on.
    const int32_t nColPages = std::max(0, nColumns - 2) / nColsPerPage + 1;
    p.nFirstRow = nRowsPerPage * ((nPage - 1) / nColPages);
    p.nFirstColumn = nColsPerPage * ((nPage - 1) % nColPages) + 1;
    // A page past the end gets no rows instead of a negative count: page 10 of the example starts
    // at row 60, and 50 - 60 is clamped to 0.
    p.nRows = std::clamp(nRows - p.nFirstRow, 0, nRowsPerPage);
    p.nColumns = std::clamp(nColumns - p.nFirstColumn, 0, nColsPerPage);
    return p;
}

// ---- lent values ----------------------------------------------------------------------------------------

void CLentValues::Release()
{
    // Values already owned need no second copy, and an empty block has nothing to copy.
    if (IsReleased() || m_nRows <= 0 || m_nCols <= 0)
        return;
    // The copy is packed, so any gap between the lent columns disappears: with 3 rows, column 2
    // starts at element 6 whatever the lead was.
    std::vector<float> own(static_cast<size_t>(m_nRows) * static_cast<size_t>(m_nCols));
    for (int32_t k = 0; k < m_nCols; ++k)
        std::copy(Column(k), Column(k) + m_nRows, own.begin() + static_cast<ptrdiff_t>(k) * m_nRows);
    // The pointer and the lead change only after every column was copied, because Column is still
    // used to read the lent values in the loop.
    m_Own = std::move(own);
    m_p = m_Own.data();
    m_nLead = m_nRows;
}

std::shared_ptr<CLentValues> CValueLender::Lend(const float* p, int32_t nRows, int32_t nCols, int64_t nLead)
{
    auto lent = std::make_shared<CLentValues>(p, nRows, nCols, nLead);
    // Loans that nobody holds any more are dropped on each new one, so the list doesn't grow with
    // dead entries. The list has weak pointers and keeps no loan alive.
    std::erase_if(m_Lent, [](const std::weak_ptr<CLentValues>& w) { return w.expired(); });
    m_Lent.push_back(lent);
    return lent;
}

void CValueLender::TakeBack()
{
    // Each loan still in use copies its values out of the lent memory, and its holders read on
    // from the copy. Once this returns, those loans no longer depend on the lender's memory. The
    // lock keeps a loan alive while it copies.
    for (const std::weak_ptr<CLentValues>& w : m_Lent)
        if (const std::shared_ptr<CLentValues> lent = w.lock())
            lent->Release();
    m_Lent.clear();
}

// ---- building -------------------------------------------------------------------------------------------

bool CViewerTable::Initialize(int32_t nRows, int32_t nCols, const std::vector<std::string>& colNames,
                              bool bNoRowNames, const std::vector<std::string>* pRowNames)
{
    // A table that already exists ignores the names, so they are copied into a block only on the
    // first call. The conditional expression has the type shared_ptr, which selects the other
    // overload.
    return Initialize(nRows, nCols, colNames, bNoRowNames,
                      pRowNames && !m_bIsCreated ? std::make_shared<const CNameBlock>(*pRowNames) : nullptr);
}

bool CViewerTable::Initialize(int32_t nRows, int32_t nCols, const std::vector<std::string>& colNames,
                              bool bNoRowNames, std::shared_ptr<const CNameBlock> pRowNames)
{
    VCHECK_EXPR(nRows >= 0 && nCols >= 1, "nRows >= 0 && nCols >= 1", "CViewerTable::Initialize 1");
    if (!VCHECK_EXPR(static_cast<int32_t>(colNames.size()) == nCols, "pColNames->GetSize() == nCols",
                     "CViewerTable::Initialize 2"))
        return false;
    if (m_bIsCreated) {
        m_nColumns = nCols;
        m_bNoRowNames = bNoRowNames;
        return true;
    }
    m_nColumns = std::max(1, nCols);
    m_bNoRowNames = bNoRowNames;
    m_ColNames = colNames;
    // m_sTitle stays whole for the clipboard, while m_sShownTitle is the one SetTableRect may
    // shorten. Without row names both are empty.
    m_sTitle = m_sShownTitle = bNoRowNames ? std::string() : colNames[0];
    m_Cols.assign(static_cast<size_t>(m_nColumns), SColInfo{});
    for (size_t c = 0; c < m_Cols.size(); ++c) {
        // Column 0 starts with the format SetColumnDataType gives a text column, the others with
        // the one it gives all remaining types.
        m_Cols[c].nFormat = c == 0 ? 0 : 2;
        m_Cols[c].crText = m_crWindowText;
    }
    // A negative row count becomes an empty table here.
    const size_t nAll = static_cast<size_t>(std::max(0, nRows));
    // There may be fewer names than rows, and the rows beyond them are unnamed; surplus names are
    // not used. The size must be read before pRowNames is moved from below.
    const size_t nNamed = pRowNames ? std::min(nAll, pRowNames->Size()) : 0;
    m_pNames = std::move(pRowNames);
    m_ShownNames.clear();
    // The rows are implied until one is changed or they are reordered.
    m_Rows.clear();
    m_nRows = static_cast<int32_t>(nAll);
    m_nNamedRows = static_cast<int32_t>(nNamed);
    // While this flag is set m_Rows is empty, and row n stands for ordinal n, slot n and name n,
    // if there is one. MakeRows writes the rows out before anything changes them.
    m_bImpliedRows = true;
    m_bRowsInOrder = true;
    // The text of column 0 is the row name, so cells exist from column 1 on and column c sits at
    // index c - 1.
    m_nCellCols = m_nColumns - 1;
    m_Cells.clear();
    m_BlockValues.clear();
    m_nBlockFirst = m_nBlockCols = 0;
    m_nBlockFormat = -1;
    m_bBlockInData = false;
    m_pLent.reset();
    m_Texts.clear();
    m_Formats.clear();
    m_ShownTexts.clear();
    // This also derives the grid colour from the system colours, so SetSystemColors has to come
    // before Initialize to have an effect on it.
    SetBkColor(m_crFace);
    m_bIsCreated = true;
    return true;
}

void CViewerTable::SetSystemColors(PlotColor buttonFace, PlotColor buttonShadow, PlotColor windowText)
{
    // Only the stored defaults change: the grid colour and the column text colours already set
    // keep their values.
    m_crFace = buttonFace;
    m_crShadow = buttonShadow;
    m_crWindowText = windowText;
}

void CViewerTable::SetBkColor(PlotColor cr)
{
    m_crBack = cr;
    // The face colour gets the system shadow as its grid. Black can't be darkened, so it gets a
    // dark grey. Any other colour is darkened by 25 per channel, stopping at 0: 0xFFFFFF gives
    // 0xE6E6E6.
    if (cr == m_crFace) {
        m_crGrid = m_crShadow;
    } else if (cr == 0) {
        m_crGrid = 0x404040;
    } else {
        auto down = [cr](int shift) {
            return static_cast<PlotColor>(std::max(0, int((cr >> shift) & 0xFF) - 25));
        };
        m_crGrid = (down(16) << 16) | (down(8) << 8) | down(0);
    }
}

void CViewerTable::SetMarkedSets(const CSet& samples, const CSet& xVars, const CSet& yVars)
{
    // The sets hold item numbers counted from 1, as IsMarked looks them up with the row's ordinal
    // plus 1.
    m_MarkedSams = samples;
    m_MarkedXVars = xVars;
    m_MarkedYVars = yVars;
}

bool CViewerTable::CreateDataTable(int32_t nRows)
{
    if (!VCHECK_EXPR(m_bIsCreated && nRows >= 0, "m_bIsCreated", "CViewerTable::CreateDataTable"))
        return false;
    // The cells may be reading their values from the sort columns that are thrown away below, so
    // they get their own copy first. This must also precede the new m_nDataRows, since reclaiming
    // lent values copies as many rows as the old one says.
    DetachBlock();
    m_nDataRows = nRows;
    m_nDataCols = m_nColumns;
    // The columns start without storage. An empty one reads as zeros, and DataColumn fills it on
    // the first write.
    m_DataCols.clear();
    m_DataCols.resize(static_cast<size_t>(m_nColumns));
    m_bHasDataTable = true;
    return true;
}

int32_t CViewerTable::InsertItem(int32_t nItem, const std::string& sName, int32_t nOrdinal)
{
    if (nItem < 0 || nItem >= GetRows())
        return -1;
    // No row is added: the name and ordinal of an existing row are replaced, and its slot, and so
    // its cells, stay.
    MakeRows();
    SRow& r = m_Rows[static_cast<size_t>(nItem)];
    SetRowText(r, sName);
    r.ordinal = nOrdinal;
    // One ordinal that differs from its position clears the flag for good, and a later matching
    // one doesn't restore it. While set, it promises that ordinal and slot both equal the position
    // in every row.
    m_bRowsInOrder = m_bRowsInOrder && nOrdinal == nItem;
    return nItem;
}

bool CViewerTable::SetCellText(int32_t nRow, int32_t nColumn, const std::string& s)
{
    if (!VCHECK_EXPR(nColumn >= 0, "nColumn >= 0", "CViewerTable::SetCellText 1") || nRow < 0 ||
        nRow >= GetRows() || nColumn >= m_nColumns)
        return false;
    // Column 0 has no cells, so its text goes to the row's name.
    if (nColumn == 0) {
        MakeRows();
        SetRowText(m_Rows[static_cast<size_t>(nRow)], s);
        return true;
    }
    SCell* cell = CellAt(nRow, nColumn);
    if (!cell)
        return false;
    // A cell that had a text before reuses its entry, so repeated changes don't make m_Texts grow.
    if (cell->text >= 0)
        m_Texts[static_cast<size_t>(cell->text)] = s;
    else {
        cell->text = static_cast<int32_t>(m_Texts.size());
        m_Texts.push_back(s);
    }
    // A format of -1 makes the readers take the text and skip the value. ShownCellText reads such
    // texts directly, so m_ShownTexts needs no update here.
    cell->format = -1;
    return true;
}

bool CViewerTable::SetCellValue(int32_t nRow, int32_t nColumn, float f, CellFormatter fmt)
{
    if (!VCHECK_EXPR(nColumn > 0 && fmt, "nColumn > 0 && fmt", "CViewerTable::SetCellValue") || nRow < 0 ||
        nRow >= GetRows())
        return false;
    SCell* cell = CellAt(nRow, nColumn);
    if (!cell)
        return false;
    // A format index of 0 or more takes precedence over any text the cell still refers to. The
    // sort values are left alone, unlike in SetRowValues and SetBlockValues, so SetData has to
    // supply them when the column is sorted by value.
    cell->format = FormatIndex(fmt);
    cell->value = f;
    // A row already shown keeps its texts current.
    if (!m_ShownTexts.empty()) {
        // Shown texts are kept by slot, not by row position, so they remain right after a sort.
        const auto shown = m_ShownTexts.find(SlotOf(static_cast<size_t>(nRow)));
        if (shown != m_ShownTexts.end())
            shown->second[static_cast<size_t>(nColumn - 1)] = fmt(f);
    }
    return true;
}

bool CViewerTable::SetRowValues(int32_t nRow, int32_t nFirstColumn, const std::vector<float>& values,
                                CellFormatter fmt)
{
    const int32_t nLast = nFirstColumn + static_cast<int32_t>(values.size()) - 1;
    if (!VCHECK_EXPR(nFirstColumn > 0 && nLast <= m_nCellCols && fmt, "nFirstColumn > 0 && fmt && values fit",
                     "CViewerTable::SetRowValues") ||
        nRow < 0 || nRow >= GetRows())
        return false;
    const int32_t nFormat = FormatIndex(fmt);
    // A block has a single format for all its values, and a single row may bring another one, so
    // the table goes over to single cells.
    EnsureCells();
    const SRow row = Row(static_cast<size_t>(nRow));
    SCell* cell = &m_Cells[static_cast<size_t>(row.slot) * static_cast<size_t>(m_nCellCols) +
                           static_cast<size_t>(nFirstColumn - 1)];
    for (size_t k = 0; k < values.size(); ++k) {
        cell[k].format = nFormat;
        cell[k].value = values[k];
    }
    // Cells are addressed by slot but sort values by ordinal. A row whose ordinal lies outside the
    // data table still shows its values and has no sort values.
    if (m_bHasDataTable && row.ordinal >= 0 && row.ordinal < m_nDataRows)
        for (size_t k = 0; k < values.size() && nFirstColumn + static_cast<int32_t>(k) < m_nDataCols; ++k)
            DataColumn(nFirstColumn + static_cast<int32_t>(k))[static_cast<size_t>(row.ordinal)] = values[k];
    if (!m_ShownTexts.empty()) {
        const auto shown = m_ShownTexts.find(row.slot);
        if (shown != m_ShownTexts.end())
            for (size_t k = 0; k < values.size(); ++k)
                shown->second[static_cast<size_t>(nFirstColumn - 1) + k] = fmt(values[k]);
    }
    return true;
}

bool CViewerTable::SetBlockValues(int32_t nFirstColumn, const float* values, int32_t nRows, int32_t nCols,
                                  int64_t nLead, CellFormatter fmt)
{
    // The values are stored by column: row r of column k is values[r + k * nLead]. A lead of at
    // least nRows keeps the columns from overlapping. With no columns a null pointer is accepted.
    if (!VCHECK_EXPR(nFirstColumn > 0 && nCols >= 0 && nFirstColumn + nCols - 1 <= m_nCellCols && fmt &&
                         nRows >= 0 && nRows <= GetRows() && (nCols == 0 || (values && nLead >= nRows)),
                     "nFirstColumn > 0 && fmt && values fit", "CViewerTable::SetBlockValues"))
        return false;
    // The sort columns are overwritten below, and an earlier block might still be reading its
    // cells from them.
    DetachBlock();
    const int32_t nFormat = FormatIndex(fmt);
    const size_t nCellCols = static_cast<size_t>(m_nCellCols);
    const size_t first = static_cast<size_t>(nFirstColumn - 1);
    // Implied rows stay so when the values go to the block as they stand; rows[] is read otherwise.
    if (m_bImpliedRows && !(m_bHasDataTable && nRows == m_nDataRows && nRows == m_nRows && nCols > 0 &&
                            m_Cells.empty() && m_BlockValues.empty() && m_ShownTexts.empty()))
        MakeRows();
    // For implied rows this points to no rows. They are then also in order, and the tests of
    // m_bRowsInOrder keep the loops below from reading them.
    const SRow* rows = m_Rows.data();
    const size_t nAll = static_cast<size_t>(m_nRows);
    // These scans are skipped when the rows are known to be in order and otherwise stop at the
    // first mismatch. After a sort they normally fail, and the values are then placed row by row.
    bool bSlotsInOrder = true;
    for (size_t r = 0; r < nAll && bSlotsInOrder && !m_bRowsInOrder; ++r)
        bSlotsInOrder = rows[r].slot == static_cast<int32_t>(r);
    bool bOrdinalsInOrder = m_bHasDataTable && nRows == m_nDataRows;
    for (int32_t r = 0; r < nRows && bOrdinalsInOrder && !m_bRowsInOrder; ++r)
        bOrdinalsInOrder = rows[r].ordinal == r;
    if (m_bHasDataTable) {
        const int32_t nDataRows = m_nDataRows;
        for (int32_t k = 0; k < nCols && nFirstColumn + k < m_nDataCols; ++k) {
            const float* v = values + k * nLead;
            // Ordinals that run from 0 to the last data row let a whole column be replaced at
            // once, without the zero fill DataColumn would do first.
            if (bOrdinalsInOrder) {
                m_DataCols[static_cast<size_t>(nFirstColumn + k)].assign(v, v + nRows);
                continue;
            }
            // Otherwise each value goes to its row's ordinal, and data rows that no table row
            // refers to keep what they had.
            float* __restrict d = DataColumn(nFirstColumn + k).data();
            for (int32_t r = 0; r < nRows; ++r)
                if (rows[r].ordinal >= 0 && rows[r].ordinal < nDataRows)
                    d[rows[r].ordinal] = v[r];
        }
    }
    // Every row of a table without single cells: the values are kept as a block by slot.
    const bool bBlock = m_Cells.empty() && nRows == GetRows() && nCols > 0 &&
                        (m_BlockValues.empty() || (m_nBlockFirst == nFirstColumn && m_nBlockCols == nCols));
    // This saves a second copy of the values. It holds only until someone writes to one of these
    // columns, as DataColumn then detaches the block first.
    if (bBlock && m_BlockValues.empty() && bSlotsInOrder && bOrdinalsInOrder &&
        nFirstColumn + nCols - 1 < m_nDataCols) {
        // Slot r and ordinal r are row r: the sort values just written are the cells' values.
        m_bBlockInData = true;
        m_nBlockFirst = nFirstColumn;
        m_nBlockCols = nCols;
        m_nBlockFormat = nFormat;
    } else if (bBlock) {
        // Columns without gaps in slot order are copied in one go, and the loop below then has
        // nothing to do. A block already present has the same shape, since bBlock demands equal
        // columns, so it needs no resizing.
        if (bSlotsInOrder && nLead == nRows)
            m_BlockValues.assign(values, values + nAll * static_cast<size_t>(nCols));
        else if (m_BlockValues.empty())
            m_BlockValues.resize(nAll * static_cast<size_t>(nCols));
        m_nBlockFirst = nFirstColumn;
        m_nBlockCols = nCols;
        m_nBlockFormat = nFormat;
        float* block = m_BlockValues.data();
        for (int32_t k = 0; k < nCols && !(bSlotsInOrder && nLead == nRows); ++k) {
            const float* src = values + k * nLead;
            // The block has no gaps, whatever nLead is: with 3 rows and a lead of 4, column 1 is
            // read from element 4 and written from element 3.
            float* dst = block + static_cast<size_t>(k) * nAll;
            if (bSlotsInOrder)
                std::copy(src, src + nAll, dst);
            else
                for (size_t r = 0; r < nAll; ++r)
                    dst[rows[r].slot] = src[r];
        }
    } else {
        // Values for only some rows, or for other columns than the present block has, don't fit a
        // block and go into single cells.
        EnsureCells();
        SCell* cells = m_Cells.data();
        for (int32_t r = 0; r < nRows; ++r) {
            SCell* __restrict cell = cells + static_cast<size_t>(rows[r].slot) * nCellCols + first;
            const float* __restrict v = values + r;
            for (int32_t k = 0; k < nCols; ++k) {
                cell[k].format = nFormat;
                cell[k].value = v[k * nLead];
            }
        }
    }
    // rows already shown keep their texts current
    for (int32_t r = 0; r < nRows && !m_ShownTexts.empty(); ++r) {
        const auto shown = m_ShownTexts.find(rows[r].slot);
        if (shown != m_ShownTexts.end())
            for (int32_t k = 0; k < nCols; ++k)
                shown->second[first + static_cast<size_t>(k)] = fmt(values[r + k * nLead]);
    }
    return true;
}

bool CViewerTable::SetLentValues(int32_t nFirstColumn, std::shared_ptr<CLentValues> pValues,
                                 CellFormatter fmt)
{
    if (!VCHECK_EXPR(pValues != nullptr, "pValues != NULL", "CViewerTable::SetLentValues"))
        return false;
    const int32_t nRows = pValues->Rows(), nCols = pValues->Cols();
    // Lent values are used where they lie only if they can serve as cells and sort values at once:
    // every row must be in order, the data table must have the same rows, and no cells, block or
    // shown texts may exist yet. In all other cases they are copied by SetBlockValues.
    const bool bInPlace = m_bIsCreated && m_bRowsInOrder && m_bHasDataTable && fmt && nFirstColumn > 0 &&
                          nCols > 0 && nRows == m_nRows && nRows == m_nDataRows &&
                          nFirstColumn + nCols - 1 < m_nDataCols && nFirstColumn + nCols - 1 <= m_nCellCols &&
                          m_Cells.empty() && m_BlockValues.empty() && !m_bBlockInData && m_ShownTexts.empty();
    if (!bInPlace) {
        const float* p = nCols > 0 ? pValues->Column(0) : nullptr;
        // The lead is recovered as the distance between two neighbouring columns. A single column
        // has no neighbour, and its row count will do.
        const int64_t nLead = nCols > 1 ? pValues->Column(1) - p : nRows;
        return SetBlockValues(nFirstColumn, p, nRows, nCols, nLead, fmt);
    }
    // The sort values of the block columns are the lent ones; the cells read them.
    for (int32_t k = 0; k < nCols; ++k)
        m_DataCols[static_cast<size_t>(nFirstColumn + k)].clear();
    m_bBlockInData = true;
    // The table shares ownership, which keeps the loan alive. If CValueLender takes it back, the
    // loan copies its values and the table goes on reading through the same object.
    m_pLent = std::move(pValues);
    m_nBlockFirst = nFirstColumn;
    m_nBlockCols = nCols;
    m_nBlockFormat = FormatIndex(fmt);
    return true;
}

void CViewerTable::ReclaimLent()
{
    if (!m_pLent)
        return;
    // Moving the pointer out leaves m_pLent null, so from here on the sort columns count as the
    // real storage. m_bBlockInData stays set, and the cells now read these columns.
    const std::shared_ptr<CLentValues> lent = std::move(m_pLent);
    for (int32_t k = 0; k < m_nBlockCols; ++k) {
        const float* v = lent->Column(k);
        m_DataCols[static_cast<size_t>(m_nBlockFirst + k)].assign(v, v + m_nDataRows);
    }
}

void CViewerTable::MakeRows()
{
    if (!m_bImpliedRows)
        return;
    m_Rows.clear();
    m_Rows.reserve(static_cast<size_t>(m_nRows));
    // Writes out what was implied: with 5 rows and 3 names, row 4 becomes name -1, ordinal 4 and
    // slot 4. The rows are still in order, so m_bRowsInOrder is not touched.
    for (int32_t n = 0; n < m_nRows; ++n)
        m_Rows.push_back(SRow{n < m_nNamedRows ? n : -1, n, n});
    m_bImpliedRows = false;
}

float CViewerTable::BlockValue(size_t nSlot, int32_t k) const
{
    // The loan must be tested first: m_bBlockInData is set for it too, but the sort columns are
    // empty then.
    if (m_pLent)
        return m_pLent->Column(k)[nSlot];
    // A slot may index the sort columns because such a block is set up only when slot and ordinal
    // are equal in each row. A sort moves both together and keeps that true.
    if (m_bBlockInData)
        return m_DataCols[static_cast<size_t>(m_nBlockFirst + k)][nSlot];
    return m_BlockValues[nSlot + static_cast<size_t>(k) * static_cast<size_t>(m_nRows)];
}

void CViewerTable::DetachBlock()
{
    if (!m_bBlockInData)
        return;
    // Lent values go into the sort columns first, so the loop finds every block column there. The
    // sort values remain after the copy, and cells and sort values are independent from then on.
    ReclaimLent();
    const size_t nAll = static_cast<size_t>(m_nRows);
    std::vector<float> block(nAll * static_cast<size_t>(m_nBlockCols));
    for (int32_t k = 0; k < m_nBlockCols; ++k) {
        const std::vector<float>& d = m_DataCols[static_cast<size_t>(m_nBlockFirst + k)];
        std::copy(d.begin(), d.begin() + static_cast<ptrdiff_t>(nAll),
                  block.begin() + static_cast<ptrdiff_t>(k) * static_cast<ptrdiff_t>(nAll));
    }
    m_BlockValues = std::move(block);
    m_bBlockInData = false;
}

std::vector<float>& CViewerTable::DataColumn(int32_t nColumn)
{
    // A write through the returned reference would also change the displayed cells if they read
    // this column, so they are given their own block before.
    if (m_bBlockInData && nColumn >= m_nBlockFirst && nColumn < m_nBlockFirst + m_nBlockCols)
        DetachBlock();
    std::vector<float>& d = m_DataCols[static_cast<size_t>(nColumn)];
    // A column without storage gets its zeros here, on first use.
    if (d.empty())
        d.assign(static_cast<size_t>(m_nDataRows), 0.0f);
    return d;
}

void CViewerTable::EnsureCells()
{
    // The change to single cells goes one way: once they exist, SetBlockValues writes into them
    // too and makes no new block. A table without rows or value columns has no cells to make.
    if (!m_Cells.empty() || m_nRows == 0 || m_nCellCols <= 0)
        return;
    // SortValues finds lent columns through m_nBlockFirst and m_nBlockCols, which are reset below,
    // so the sort columns need their own values before that.
    ReclaimLent();
    const size_t nAll = static_cast<size_t>(m_nRows), nCellCols = static_cast<size_t>(m_nCellCols);
    m_Cells.assign(nAll * nCellCols, SCell{});
    if (m_BlockValues.empty() && !m_bBlockInData)
        return;
    for (size_t slot = 0; slot < nAll; ++slot)
        for (int32_t k = 0; k < m_nBlockCols; ++k) {
            // Cells lie row by row, while the block lies column by column. With 4 value columns,
            // slot 2 and a block from column 2, k = 1 is column 3 and lands at 2 * 4 + 2 = 10.
            SCell& c = m_Cells[slot * nCellCols + static_cast<size_t>(m_nBlockFirst - 1 + k)];
            c.value = BlockValue(slot, k);
            c.format = m_nBlockFormat;
        }
    // The block may go only after the loop has read it. clear alone keeps the capacity, so
    // shrink_to_fit asks for the memory back.
    m_BlockValues.clear();
    m_BlockValues.shrink_to_fit();
    m_bBlockInData = false;
    m_nBlockFirst = m_nBlockCols = 0;
    m_nBlockFormat = -1;
}

CViewerTable::SCell CViewerTable::CellOf(int32_t nSlot, int32_t nColumn) const
{
    const size_t slot = static_cast<size_t>(nSlot);
    if (!m_Cells.empty())
        return m_Cells[slot * static_cast<size_t>(m_nCellCols) + static_cast<size_t>(nColumn - 1)];
    // Reads a block value without making single cells, so looking at a table doesn't change how it
    // is stored. A column outside the block gives a default cell.
    const int32_t k = nColumn - m_nBlockFirst;
    if ((m_BlockValues.empty() && !m_bBlockInData) || k < 0 || k >= m_nBlockCols)
        return SCell{};
    SCell c;
    c.value = BlockValue(slot, k);
    c.format = m_nBlockFormat;
    return c;
}

int32_t CViewerTable::FormatIndex(CellFormatter fmt)
{
    // Each formatter is stored once and cells hold its index. New ones are appended, so indices
    // already given out stay valid; for a new one, n is the old size and thus its index.
    const auto n = std::find(m_Formats.begin(), m_Formats.end(), fmt) - m_Formats.begin();
    if (n == static_cast<ptrdiff_t>(m_Formats.size()))
        m_Formats.push_back(fmt);
    return static_cast<int32_t>(n);
}

CViewerTable::SCell* CViewerTable::CellAt(int32_t nRow, int32_t nColumn)
{
    if (nColumn < 1 || nColumn > m_nCellCols)
        return nullptr;
    // Asking for a cell to write turns a block into single cells. The pointer lasts as long as
    // m_Cells is not rebuilt, and the row must have been checked by the caller.
    EnsureCells();
    return &m_Cells[static_cast<size_t>(SlotOf(static_cast<size_t>(nRow))) *
                        static_cast<size_t>(m_nCellCols) +
                    static_cast<size_t>(nColumn - 1)];
}

const std::string& CViewerTable::CellString(const SRow& r, int32_t nColumn, std::string& buf) const
{
    if (nColumn < 1 || nColumn > m_nCellCols)
        return kEmpty;
    // Formats into the caller's buffer and keeps nothing, which suits passes over the whole table.
    // The result may refer to buf and is then overwritten by the next call with the same buffer.
    const SCell cell = CellOf(r.slot, nColumn);
    if (cell.format >= 0) {
        buf = m_Formats[static_cast<size_t>(cell.format)](cell.value);
        return buf;
    }
    return cell.text >= 0 ? m_Texts[static_cast<size_t>(cell.text)] : kEmpty;
}

const std::string& CViewerTable::ShownCellText(const SRow& r, int32_t nColumn) const
{
    if (nColumn < 1 || nColumn > m_nCellCols)
        return kEmpty;
    const SCell cell = CellOf(r.slot, nColumn);
    if (cell.format < 0)
        return cell.text >= 0 ? m_Texts[static_cast<size_t>(cell.text)] : kEmpty;
    // The first request for a row formats all its values and keeps them under its slot, even
    // though the method is const. From then on the setters must refresh the entry, as it is not
    // formatted again.
    auto [it, bNew] = m_ShownTexts.try_emplace(r.slot);
    if (bNew) {
        it->second.resize(static_cast<size_t>(m_nCellCols));
        for (size_t c = 0; c < it->second.size(); ++c) {
            const SCell v = CellOf(r.slot, static_cast<int32_t>(c) + 1);
            // Cells with a text leave their place empty, because the text is taken from m_Texts
            // before this store is looked at.
            if (v.format >= 0)
                it->second[c] = m_Formats[static_cast<size_t>(v.format)](v.value);
        }
    }
    return it->second[static_cast<size_t>(nColumn - 1)];
}

void CViewerTable::SetData(int32_t nRow, int32_t nColumn, float f)
{
    if (!VCHECK_EXPR(m_bHasDataTable && nRow >= 0 && nRow < m_nDataRows && nColumn >= 0 &&
                         nColumn < m_nColumns && nColumn < m_nDataCols,
                     "m_bHasDataTable && index inside", "CViewerTable::SetData"))
        return;
    // nRow is an ordinal here, not a position, so it means the same item after a sort. Only the
    // sort value changes, and the displayed cell keeps its own.
    DataColumn(nColumn)[static_cast<size_t>(nRow)] = f;
}

float CViewerTable::GetData(int32_t nRow, int32_t nColumn) const
{
    if (!VCHECK_EXPR(m_bHasDataTable && nRow >= 0 && nRow < m_nDataRows && nColumn >= 0 &&
                         nColumn < m_nColumns && nColumn < m_nDataCols,
                     "m_bHasDataTable && index inside", "CViewerTable::GetData"))
        return 0.0f;
    const float* d = SortValues(nColumn);
    // A column nobody has written to has no storage and reads as 0.
    return d ? d[static_cast<size_t>(nRow)] : 0.0f;
}

const float* CViewerTable::SortValues(int32_t nColumn) const
{
    // Lent columns have empty vectors in m_DataCols, which would be taken for columns never
    // written, so the loan is looked at first. The result is indexed by ordinal.
    if (m_pLent && nColumn >= m_nBlockFirst && nColumn < m_nBlockFirst + m_nBlockCols)
        return m_pLent->Column(nColumn - m_nBlockFirst);
    const std::vector<float>& d = m_DataCols[static_cast<size_t>(nColumn)];
    return d.empty() ? nullptr : d.data();
}

bool CViewerTable::ValidColumn(int32_t nColumn, const char* sTag) const
{
    return VCHECK_EXPR(m_bIsCreated && nColumn >= 0 && nColumn < m_nColumns, "valid column", sTag);
}

void CViewerTable::SetSortStrategy(int32_t nColumn, int32_t nStrategy)
{
    if (!ValidColumn(nColumn, "CViewerTable::SetSortStrategy 1"))
        return;
    // Sorting by value reads the data table, so CreateDataTable has to come before these two
    // strategies are chosen.
    if ((nStrategy == SORT_VALUE || nStrategy == SORT_ABS_VALUE) &&
        !VCHECK_EXPR(m_bHasDataTable, "m_bHasDataTable", "CViewerTable::SetSortStrategy 3"))
        return;
    m_Cols[static_cast<size_t>(nColumn)].nSortStrategy = nStrategy;
}

void CViewerTable::SetColumnDataType(int32_t nColumn, int32_t nType)
{
    if (!ValidColumn(nColumn, "CViewerTable::SetColumnDataType 1"))
        return;
    SColInfo& c = m_Cols[static_cast<size_t>(nColumn)];
    c.nDataType = nType;
    c.nFormat = nType == COL_TEXT ? 0 : 2;
}

void CViewerTable::SetColumnColor(int32_t nColumn, PlotColor cr)
{
    if (ValidColumn(nColumn, "CViewerTable::SetColumnColor 1"))
        m_Cols[static_cast<size_t>(nColumn)].crText = cr;
}

void CViewerTable::SetColumnVectorType(int32_t nColumn, int32_t nVecType)
{
    if (ValidColumn(nColumn, "CViewerTable::SetColumnVectorType 1"))
        m_Cols[static_cast<size_t>(nColumn)].nVecType = nVecType;
}

bool CViewerTable::SetColumnWidth(int32_t nColumn, int32_t nWidth)
{
    // Column 0 is refused because SetTableRect works out the width of the names itself.
    if (!VCHECK_EXPR(nColumn > 0 && nColumn < m_nColumns, "nColumn > 0", "CViewerTable::SetColumnWidth"))
        return false;
    m_Cols[static_cast<size_t>(nColumn)].nWidth = nWidth;
    return true;
}

// ---- sorting
// ------------------------------------------------------------------------------------------------

int32_t CViewerTable::CompareRows(int32_t a, int32_t b, int32_t nColumn, int32_t nOrder) const
{
    if (!ValidColumn(nColumn, "CTable::CompareProc 1"))
        return 0;
    // a and b are positions in the present row order, so the rows must not move while a sort is
    // comparing them.
    const SRow ra = Row(static_cast<size_t>(a));
    const SRow rb = Row(static_cast<size_t>(b));
    // Cell texts come from the shown texts, so a sort formats a row's values once and not on every
    // comparison.
    auto text = [&](const SRow& r) -> std::string_view {
        return nColumn == 0 ? NameOf(r) : std::string_view(ShownCellText(r, nColumn));
    };
    const int32_t nStrategy = m_Cols[static_cast<size_t>(nColumn)].nSortStrategy;
    int32_t r = 0;
    switch (nStrategy) {
    case SORT_NONE:
        // Equal for every pair, so a stable sort leaves the rows as they are.
        return 0;
    case SORT_ORDINAL:
        r = Sign(ra.ordinal, rb.ordinal);
        break;
    case SORT_INTEGER:
        // Compares by number where a text comparison would not: "9 b" comes before "10 a".
        r = Sign(static_cast<double>(LeadingInteger(text(ra))),
                 static_cast<double>(LeadingInteger(text(rb))));
        break;
    case SORT_TEXT:
        // The first order of a text column runs from Z to A.
        return nOrder == SORT_REVERSED ? CompareNoCase(text(ra), text(rb))
                                       : CompareNoCase(text(rb), text(ra));
    case SORT_VALUE:
    case SORT_ABS_VALUE: {
        if (!VCHECK_EXPR(nColumn > 0, "nColumn > 0", "CTable::CompareProc 3"))
            return 0;
        // The values are looked up by ordinal, since a position no longer matches the data table
        // once the rows were sorted.
        double va = GetData(ra.ordinal, nColumn), vb = GetData(rb.ordinal, nColumn);
        if (nStrategy == SORT_ABS_VALUE) {
            va = std::fabs(va);
            vb = std::fabs(vb);
        }
        r = Sign(va, vb);
        break;
    }
    default:
        VCHECK_EXPR(false, "a known sort strategy", "CTable::CompareProc 4");
        return 0;
    }
    return nOrder == SORT_REVERSED ? -r : r;
}

void CViewerTable::Sort(int32_t nColumn, int32_t nOrder)
{
    if (!ValidColumn(nColumn, "CTable::Sort"))
        return;
    m_nSortCol = nColumn;
    m_nSortOrder = nOrder;
    // The rows have to exist before they can be reordered, and the permutation below takes its
    // size from them.
    MakeRows();
    std::vector<int32_t> order(m_Rows.size());
    std::iota(order.begin(), order.end(), 0);
    const int32_t nStrategy = m_Cols[static_cast<size_t>(nColumn)].nSortStrategy;
    // When every ordinal lies inside the data table, the values can be read directly without the
    // check GetData makes each time. One ordinal outside sends the sort through CompareRows.
    const bool bValues = (nStrategy == SORT_VALUE || nStrategy == SORT_ABS_VALUE) && nColumn > 0 &&
                         nColumn < m_nDataCols && m_bHasDataTable &&
                         std::all_of(m_Rows.begin(), m_Rows.end(), [this](const SRow& r) {
                             return r.ordinal >= 0 && r.ordinal < m_nDataRows;
                         });
    if (bValues) {
        // The values are read once; the order is the one CompareRows gives.
        std::vector<double> keys(m_Rows.size());
        const float* d = SortValues(nColumn);
        for (size_t i = 0; i < m_Rows.size(); ++i) {
            const double v = d ? d[static_cast<size_t>(m_Rows[i].ordinal)] : 0.0;
            keys[i] = nStrategy == SORT_ABS_VALUE ? std::fabs(v) : v;
        }
        // Comparing with > instead of reversing the result keeps equal rows in their present order
        // in both directions. Sorting by one column and then by another thus leaves ties in the
        // order of the first sort.
        if (nOrder == SORT_REVERSED)
            std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
                return keys[static_cast<size_t>(a)] > keys[static_cast<size_t>(b)];
            });
        else
            std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
                return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)];
            });
    } else {
        std::stable_sort(order.begin(), order.end(),
                         [&](int32_t a, int32_t b) { return CompareRows(a, b, nColumn, nOrder) < 0; });
    }
    std::vector<SRow> sorted;
    sorted.reserve(m_Rows.size());
    // order holds old positions: {2, 0, 1} puts the old row 2 first. Each row takes its name,
    // ordinal and slot along, so cells, sort values and shown texts stay where they are.
    for (const int32_t k : order)
        sorted.push_back(m_Rows[static_cast<size_t>(k)]);
    m_Rows = std::move(sorted);
    // Positions no longer tell ordinal or slot, so lent values set after this are copied.
    m_bRowsInOrder = false;
}

void CViewerTable::OnHeaderClick(int32_t nColumn)
{
    if (nColumn < 1 || nColumn >= m_nColumns ||
        m_Cols[static_cast<size_t>(nColumn)].nSortStrategy == SORT_NONE)
        return;
    // A second click on the same column turns the order round, and another column begins with
    // SORT_FIRST. Column 0 is left to OnTitleClick.
    if (nColumn == m_nSortCol)
        m_nSortOrder = m_nSortOrder == SORT_FIRST ? SORT_REVERSED : SORT_FIRST;
    else {
        m_nSortCol = nColumn;
        m_nSortOrder = SORT_FIRST;
    }
    Sort(m_nSortCol, m_nSortOrder);
}

void CViewerTable::OnTitleClick()
{
    if (m_Cols.empty() || m_Cols[0].nSortStrategy == SORT_NONE)
        return;
    // The order flips against the last sort whatever column that was on, where OnHeaderClick would
    // start a new column with SORT_FIRST.
    const int32_t nOrder = m_nSortOrder == SORT_FIRST ? SORT_REVERSED : SORT_FIRST;
    m_nSortOrder = nOrder;
    if (m_nColumns > 2)
        Sort(0, nOrder);
}

// ---- text and printing ----------------------------------------------------------------------------------

std::string CViewerTable::FormatClipboardData() const
{
    std::string out;
    // Without row names the lines begin at column 1, so no empty leading field is written.
    const int32_t nFirst = m_bNoRowNames ? 1 : 0;
    if (nFirst >= m_nColumns)
        return out;
    auto line = [&](const auto& textOf) {
        for (int32_t c = nFirst; c < m_nColumns; ++c) {
            // Each text is appended before the next one is fetched. This matters because
            // CellString may return buf, which the next cell overwrites.
            out += Trimmed(textOf(c));
            out += c + 1 < m_nColumns ? '\t' : '\n';
        }
    };
    // The whole title and every row: nothing is shortened or left out.
    line([&](int32_t c) -> std::string_view {
        return c == 0 ? m_sTitle : m_ColNames[static_cast<size_t>(c)];
    });
    std::string buf;
    for (size_t i = 0; i < static_cast<size_t>(m_nRows); ++i)
        line([&](int32_t c) -> std::string_view {
            const SRow r = Row(i);
            return c == 0 ? NameOf(r) : std::string_view(CellString(r, c, buf));
        });
    return out;
}

void CViewerTable::PrintTable(CUserDC& dc, const CFloatRect& rcViewport, int32_t nPage, int32_t nRowsPerPage,
                              int32_t nColsPerPage, bool bColorPrint) const
{
    if (!VCHECK_EXPR(m_bIsCreated, "m_bIsCreated", "CViewerTable::PrintTable 4"))
        return;
    const STablePage page = TablePrintPage(GetRows(), m_nColumns, nPage, nRowsPerPage, nColsPerPage);
    dc.SetViewport(rcViewport);
    dc.SetWindow(rcViewport);
    const CFloatRect& w = dc.GetWindow();
    // The window's edges may come in either order. The larger y is the top, so lines further down
    // the page have smaller y values.
    const float left = std::min(w.left, w.right), right = std::max(w.left, w.right);
    const float top = std::max(w.top, w.bottom);
    float cw = 0.0f, ch = 0.0f;
    dc.SetTextFont(cw, ch, 8);
    dc.GetCharSize(cw, ch);
    // The margins are a tenth of a character, and h is the height of one line with its margins: 12
    // for a character height of 10. It is fixed here, so the later change of font doesn't move the
    // rows.
    const float mx = cw / 10.0f, my = ch / 10.0f, h = ch + 2.0f * my;

    bool bNames = !m_bNoRowNames;
    // The name column is left out when each name on this page is a single blank, or when the page
    // has no rows.
    if (bNames) {
        bNames = false;
        for (int32_t r = page.nFirstRow; r < page.nFirstRow + page.nRows; ++r)
            if (NameOf(Row(static_cast<size_t>(r))) != " ")
                bNames = true;
    }
    float W = 0.0f;
    if (bNames) {
        // Only the names on this page are measured, so the width of the name column can differ
        // from page to page.
        float widest = dc.GetTextExtent(m_sShownTitle).cx;
        for (int32_t r = page.nFirstRow; r < page.nFirstRow + page.nRows; ++r)
            widest = std::max(widest, dc.GetTextExtent(NameOf(Row(static_cast<size_t>(r)))).cx);
        W = widest + cw + 2.0f * mx;
    }
    // The space is divided by the columns a full page has, not by those on this page, so a last
    // page with fewer columns keeps the same column width.
    const float colW = (right - left - W) / static_cast<float>(std::max(1, nColsPerPage));
    // Gives the upper and lower edge of row k below the header line. With top 100, h 12 and my 1,
    // row 0 runs from 87 to 77, inside the grid lines at 88 and 76.
    auto band = [&](int32_t k) {
        return std::pair<float, float>{top - (k + 1) * h - my, top - (k + 2) * h + my};
    };
    if (bNames) {
        dc.SetTextColor(0);
        dc.TextInRect(CFloatRect(left + mx, top - my, left + W - mx, top - h + my), m_sShownTitle, UDC_LEFT);
        for (int32_t k = 0; k < page.nRows; ++k) {
            const auto [y0, y1] = band(k);
            dc.TextInRect(CFloatRect(left + mx, y0, left + W - mx, y1),
                          NameOf(Row(static_cast<size_t>(page.nFirstRow + k))), UDC_LEFT);
        }
    }
    for (int32_t k = 0; k < page.nColumns; ++k) {
        const float x0 = left + W + k * colW + mx;
        dc.TextInRect(CFloatRect(x0, top - my, x0 + colW - 2.0f * mx, top - h + my),
                      m_ColNames[static_cast<size_t>(page.nFirstColumn + k)], UDC_CENTER);
    }
    dc.SetFixedFont(cw, ch, 8);
    std::string buf;
    for (int32_t k = 0; k < page.nColumns; ++k) {
        const int32_t c = page.nFirstColumn + k;
        const SColInfo& info = m_Cols[static_cast<size_t>(c)];
        // Without colour printing each column is drawn with colour 0, whatever SetColumnColor has
        // set.
        dc.SetTextColor(bColorPrint ? info.crText : 0);
        const float x0 = left + W + k * colW + mx;
        for (int32_t r = 0; r < page.nRows; ++r) {
            const auto [y0, y1] = band(r);
            const std::string& s = CellString(Row(static_cast<size_t>(page.nFirstRow + r)), c, buf);
            if (info.nDataType == COL_TEXT) {
                // A text column: a blank and at most 12 characters.
                const std::string t = ShortenWithEllipsis(s, 12);
                dc.TextInRect(CFloatRect(x0, y0, x0 + colW - 2.0f * mx, y1), " " + t, UDC_LEFT);
            } else {
                dc.TextInRect(CFloatRect(x0, y0, x0 + colW - 2.0f * mx, y1), s, UDC_CENTER);
            }
        }
    }
    dc.SetTextColor(0);
    const float gridBottom = top - (page.nRows + 1) * h, gridTop = top - h;
    // One line more than there are columns, to close the last one.
    for (int32_t k = 0; k <= page.nColumns; ++k) {
        const float x = left + W + k * colW;
        // The half unit allows for rounding in the sum of the widths, which could otherwise drop
        // the right border.
        if (x <= right + 0.5f)
            dc.DrawLine(x, gridBottom, x, gridTop);
    }
    for (int32_t k = 0; k <= page.nRows; ++k) {
        const float y = top - (k + 1) * h;
        dc.DrawLine(left + W, y, left + W + page.nColumns * colW, y);
    }
}

void CViewerTable::SetTableRect(int32_t nClientWidth, const std::function<int32_t(std::string_view)>& width)
{
    if (m_bNoRowNames) {
        m_nRowNameWidth = 0;
        return;
    }
    // The whole title is measured, not the shortened one, so a title cut earlier can grow back
    // when there is more room.
    int32_t w = width(m_sTitle);
    for (size_t i = 0; i < static_cast<size_t>(m_nRows); ++i)
        w = std::max(w, width(NameOf(Row(i))));
    // Adds 8 for padding and takes at most half of the client width: for a client width of 400, a
    // widest text of 150 gives 158 and one of 230 gives 200.
    m_nRowNameWidth = std::min(w + 8, nClientWidth / 2);
    m_sShownTitle = TruncStringEllipsis(m_sTitle, 64, m_nRowNameWidth, width);
}

// ---- read access ------------------------------------------------------------------------------------------

const std::string& CViewerTable::GetRowName(int32_t nRow) const
{
    if (!VCHECK_EXPR(nRow >= 0 && nRow < GetRows(), "nRow >= 0 && nRow < m_nRows",
                     "CViewerTable::GetRowName"))
        return kEmpty;
    const SRow r = Row(static_cast<size_t>(nRow));
    // A name of 0 or more is an index into m_pNames, -1 means no name, and anything lower is entry
    // -2 - name of m_Texts, so -5 stands for text 3.
    if (r.name == -1)
        return kEmpty;
    if (r.name < -1)
        return m_Texts[static_cast<size_t>(-2 - r.name)];
    // A reference needs a std::string that stays, so a name from the block is copied on first
    // request. The key is the name's index and not the row, so the copy still fits after a sort.
    const auto [it, bNew] = m_ShownNames.try_emplace(r.name);
    if (bNew)
        it->second = (*m_pNames)[static_cast<size_t>(r.name)];
    return it->second;
}

std::string_view CViewerTable::NameOf(const SRow& r) const
{
    // Returns a view without copying, which makes it cheaper than GetRowName for passes over many
    // rows. The view must not be kept across a change of names or cell texts, as m_Texts may move
    // its strings.
    if (r.name >= 0)
        return (*m_pNames)[static_cast<size_t>(r.name)];
    return r.name == -1 ? std::string_view() : std::string_view(m_Texts[static_cast<size_t>(-2 - r.name)]);
}

void CViewerTable::SetRowText(SRow& r, const std::string& s)
{
    // A row that already has its own text reuses the entry. A name from the block is never changed
    // there, since the block is const and may be shared; the row is pointed at m_Texts instead.
    if (r.name < -1) {
        m_Texts[static_cast<size_t>(-2 - r.name)] = s;
        return;
    }
    // The index must be taken before the text is appended: with 3 texts stored the name becomes
    // -5, which leads back to entry 3.
    r.name = -2 - static_cast<int32_t>(m_Texts.size());
    m_Texts.push_back(s);
}

int32_t CViewerTable::GetRowOrdinal(int32_t nRow) const
{
    if (!VCHECK_EXPR(nRow >= 0 && nRow < GetRows(), "nRow >= 0 && nRow < m_nRows",
                     "CViewerTable::GetRowOrdinal"))
        return -1;
    return OrdinalOf(static_cast<size_t>(nRow));
}

const std::string& CViewerTable::GetCellText(int32_t nRow, int32_t nColumn) const
{
    if (nRow < 0 || nRow >= GetRows() || nColumn < 0 || nColumn >= m_nColumns)
        return kEmpty;
    return nColumn == 0 ? GetRowName(nRow) : ShownCellText(Row(static_cast<size_t>(nRow)), nColumn);
}

const std::string& CViewerTable::GetColumnName(int32_t nColumn) const
{
    if (nColumn < 0 || nColumn >= static_cast<int32_t>(m_ColNames.size()))
        return kEmpty;
    // For column 0 this is the title as shown, possibly shortened by SetTableRect, and not the
    // name given to Initialize.
    return nColumn == 0 ? m_sShownTitle : m_ColNames[static_cast<size_t>(nColumn)];
}

int32_t CViewerTable::GetSortFlag(int32_t nColumn) const
{
    if (!ValidColumn(nColumn, "CViewerTable::GetSortFlag"))
        return SORT_NONE;
    return m_Cols[static_cast<size_t>(nColumn)].nSortStrategy;
}

PlotColor CViewerTable::GetColumnColor(int32_t nColumn) const
{
    if (!ValidColumn(nColumn, "CViewerTable::GetColumnColor"))
        return 0;
    return m_Cols[static_cast<size_t>(nColumn)].crText;
}

const CViewerTable::SColInfo& CViewerTable::GetColumnInfo(int32_t nColumn) const
{
    // A column outside the table gets these default settings without a failed check. Being static,
    // they can be returned by reference.
    static const SColInfo none;
    return nColumn >= 0 && nColumn < m_nColumns ? m_Cols[static_cast<size_t>(nColumn)] : none;
}

bool CViewerTable::IsMarked(int32_t nRow, int32_t nColumn) const
{
    if (nRow < 0 || nRow >= GetRows() || nColumn < 1 || nColumn >= m_nColumns)
        return false;
    // The mark follows the row's item, also after a sort.
    const int32_t nItem = OrdinalOf(static_cast<size_t>(nRow)) + 1;
    switch (m_Cols[static_cast<size_t>(nColumn)].nVecType) {
    case 3:
        return m_MarkedSams.HasMember(nItem);
    case 1:
    case 27:
        return m_MarkedXVars.HasMember(nItem);
    case 2:
        return m_MarkedYVars.HasMember(nItem);
    default:
        return false;
    }
}

ITableLayout* PaneTableLayout(CSubView& pane)
{
    // The numeric display of a graph pane, or the layout of a table plot.
    return dynamic_cast<ITableLayout*>(pane.FindLayout());
}

CViewerTable* PaneTable(CSubView& pane)
{
    // A pane without a layout, or with one that has no table interface, gives null, which callers
    // have to expect.
    ITableLayout* t = PaneTableLayout(pane);
    return t ? &t->GetTable() : nullptr;
}

int32_t TablePageCount(const CViewerTable& table, int32_t nLines, int32_t nColsPerPage)
{
    // Two of the lines and one of the columns are not available for table rows and value columns.
    // The count agrees with TablePrintPage when that is given nLines - 2 rows and nColsPerPage - 1
    // columns per page.
    const int32_t rpp = std::max(1, nLines - 2), cpp = std::max(1, nColsPerPage - 1);
    const int32_t rows = std::max(1, table.GetRows()), cols = std::max(1, table.GetColumns() - 1);
    // Both quotients are rounded up. With 50 rows, 8 columns, 22 lines and 4 columns per page,
    // this is (49 / 20 + 1) * (6 / 3 + 1) = 9. An empty table still counts as one page.
    return ((rows - 1) / rpp + 1) * ((cols - 1) / cpp + 1);
}
