/*
 * Gives a user-defined transform an editable window on a table. m_cols and m_rows hold the table
 * numbers of the exposed columns and rows in ascending order, m_values their cells row by row, and
 * callers address them by indices from 0. Calls validate first and answer a status code, so a
 * refused call changes nothing. Each structural edit updates numbers, cells and table size
 * together, then adds to the totals in m_changes and appends to m_steps, whose table numbers hold
 * only when the steps are taken in order.
 */
#include "base/MissingValue.h"
#include "eventlog/UserDefTransform.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t E_ACCESSDENIED_ = USERDEF_ACCESS_DENIED;

// Table numbers at or after `pos` move up by `n`; then pos .. pos + n - 1 join the exposed set.
// Answers the exposed index of the first new member.
size_t InsertNumbers(std::vector<int32_t>& numbers, int32_t pos, int32_t n)
{
    // Example: {2, 5, 6} with pos 3 and n 2 first becomes {2, 7, 8}, then {2, 3, 4, 7, 8}, and the
    // answer is 1. Shifting first frees the numbers the new members take, and the search needs
    // ascending order.
    for (int32_t& v : numbers)
        if (v >= pos)
            v += n;
    auto it = std::lower_bound(numbers.begin(), numbers.end(), pos);
    const size_t at = size_t(it - numbers.begin());
    for (int32_t i = 0; i < n; ++i)
        numbers.insert(numbers.begin() + std::ptrdiff_t(at) + i, pos + i);
    return at;
}

// Removes exposed indices first .. last and moves the later table numbers down.
std::vector<int32_t> DeleteNumbers(std::vector<int32_t>& numbers, int32_t first, int32_t last)
{
    std::vector<int32_t> gone(numbers.begin() + first, numbers.begin() + last + 1);
    numbers.erase(numbers.begin() + first, numbers.begin() + last + 1);
    // Each remaining number drops by the count of deleted numbers below it. Example: deleting
    // indices 1 to 2 of {2, 3, 5, 8} takes out 3 and 5; 2 stays and 8 becomes 6.
    for (int32_t& v : numbers)
        v -= int32_t(std::lower_bound(gone.begin(), gone.end(), v) - gone.begin());
    return gone;
}

} // namespace

CVeltDataArrayDrv::CVeltDataArrayDrv(std::vector<int32_t> cols, std::vector<int32_t> rows,
                                     std::vector<float> values, int32_t nTableCols, int32_t nTableRows,
                                     bool bCanChangeCols, bool bCanChangeRows,
                                     std::vector<std::string> colNames)
    : m_cols(std::move(cols)), m_rows(std::move(rows)), m_values(std::move(values)),
      m_colNames(std::move(colNames)), m_nTableCols(nTableCols), m_nTableRows(nTableRows),
      m_bCanChangeCols(bCanChangeCols), m_bCanChangeRows(bCanChangeRows)
{
    // Makes the cell count fit the window: too few values are filled up with missing ones, surplus
    // ones are cut off. Names are likewise brought to one per column, empty where none was given.
    m_values.resize(m_cols.size() * m_rows.size(), fMissing);
    m_colNames.resize(m_cols.size());
}

// Table numbers count from 1, so 3 gives {1, 2, 3}; zero or a negative count gives an empty list.
static std::vector<int32_t> OneTo(int32_t n)
{
    std::vector<int32_t> v(size_t(std::max(n, 0)));
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = int32_t(i) + 1;
    return v;
}

// Exposes a whole table. Negative counts become 0 here just as in OneTo, so the table size agrees
// with the number lists.
CVeltDataArrayDrv::CVeltDataArrayDrv(int32_t nRows, int32_t nCols, std::vector<float> values,
                                     bool bCanChangeCols, bool bCanChangeRows)
    : CVeltDataArrayDrv(OneTo(nCols), OneTo(nRows), std::move(values), std::max(nCols, 0), std::max(nRows, 0),
                        bCanChangeCols, bCanChangeRows)
{}

// Unlike GetValue this has no error code: an index outside the window reads as missing, and the
// attached state is not looked at.
float CVeltDataArrayDrv::Cell(int32_t nRow, int32_t nCol) const
{
    if (nRow < 0 || nRow >= GetNumRows() || nCol < 0 || nCol >= GetNumCols())
        return fMissing;
    return m_values[At(nRow, nCol)];
}

// Guards the calls that use cell indices. A detached array is reported before a bad index. When
// the window has no rows or no columns, no pair of indices passes.
int32_t CVeltDataArrayDrv::Check(int32_t nCol, int32_t nRow) const
{
    if (!m_bAttached)
        return USERDEF_E_UNEXPECTED;
    if (nCol < 0 || nRow < 0 || nCol >= GetNumCols() || nRow >= GetNumRows())
        return USERDEF_E_INVALIDARG;
    return USERDEF_S_OK;
}

int32_t CVeltDataArrayDrv::GetDimensions(int32_t* pnColumns, int32_t* pnRows) const
{
    if (!pnColumns || !pnRows)
        return USERDEF_E_POINTER;
    *pnColumns = GetNumCols();
    *pnRows = GetNumRows();
    return USERDEF_S_OK;
}

int32_t CVeltDataArrayDrv::GetMissing(float* pfMissing) const
{
    if (!pfMissing)
        return USERDEF_E_POINTER;
    *pfMissing = fMissing;
    return USERDEF_S_OK;
}

int32_t CVeltDataArrayDrv::GetValue(int32_t nCol, int32_t nRow, float* pfValue) const
{
    if (!pfValue)
        return USERDEF_E_POINTER;
    if (int32_t sc = Check(nCol, nRow); sc != USERDEF_S_OK)
        return sc;
    *pfValue = m_values[At(nRow, nCol)];
    return USERDEF_S_OK;
}

int32_t CVeltDataArrayDrv::SetValue(int32_t nCol, int32_t nRow, float fValue)
{
    if (int32_t sc = Check(nCol, nRow); sc != USERDEF_S_OK)
        return sc;
    // NaN and infinities are stored as the missing value, so they never reach the cells as such.
    m_values[At(nRow, nCol)] = std::isfinite(fValue) ? fValue : fMissing;
    m_changes.bValuesChanged = true;
    return USERDEF_S_OK;
}

// Reads down a column or along a row and stops at the edge of the window. With 10 rows, starting
// at row 8 and asking for 5 yields 2 values, with 2 in pnRead and a success code; the rest of the
// buffer is left untouched.
int32_t CVeltDataArrayDrv::ReadLine(int32_t nCol, int32_t nRow, bool bDown, int32_t nCount, float* pfValues,
                                    int32_t* pnRead) const
{
    if (!pfValues || !pnRead)
        return USERDEF_E_POINTER;
    if (nCount < 0)
        return USERDEF_E_INVALIDARG;
    if (int32_t sc = Check(nCol, nRow); sc != USERDEF_S_OK)
        return sc;
    const int64_t nStart = bDown ? nRow : nCol, nEnd = bDown ? GetNumRows() : GetNumCols();
    int32_t i = 0;
    for (; nStart + i < nEnd && i < nCount; ++i)
        pfValues[i] = m_values[bDown ? At(nRow + i, nCol) : At(nRow, nCol + i)];
    *pnRead = i;
    return USERDEF_S_OK;
}

int32_t CVeltDataArrayDrv::WriteLine(int32_t nCol, int32_t nRow, bool bDown, int32_t nCount,
                                     const float* pfValues)
{
    if (!pfValues)
        return USERDEF_E_POINTER;
    if (nCount < 0)
        return USERDEF_E_INVALIDARG;
    if (int32_t sc = Check(nCol, nRow); sc != USERDEF_S_OK)
        return sc;
    // Writing is all or nothing, unlike reading: with 10 rows, 3 values from row 8 would end at
    // index 10 and are refused before any cell changes. The sum is taken in 64 bits because start
    // plus count can exceed the int32_t range.
    const int64_t nLast = int64_t(bDown ? nRow : nCol) + nCount - 1;
    if (nLast < 0 || nLast >= (bDown ? GetNumRows() : GetNumCols()))
        return USERDEF_E_INVALIDARG;
    for (int32_t i = 0; i < nCount; ++i)
        m_values[bDown ? At(nRow + i, nCol) : At(nRow, nCol + i)] =
            std::isfinite(pfValues[i]) ? pfValues[i] : fMissing;
    m_changes.bValuesChanged = true;
    return USERDEF_S_OK;
}

int32_t CVeltDataArrayDrv::GetColumnVector(int32_t nCol, int32_t nStartRow, int32_t nCount, float* pfValues,
                                           int32_t* pnRead) const
{
    return ReadLine(nCol, nStartRow, true, nCount, pfValues, pnRead);
}

int32_t CVeltDataArrayDrv::SetColumnVector(int32_t nCol, int32_t nStartRow, int32_t nCount,
                                           const float* pfValues)
{
    return WriteLine(nCol, nStartRow, true, nCount, pfValues);
}

int32_t CVeltDataArrayDrv::GetRowVector(int32_t nStartCol, int32_t nRow, int32_t nCount, float* pfValues,
                                        int32_t* pnRead) const
{
    return ReadLine(nStartCol, nRow, false, nCount, pfValues, pnRead);
}

int32_t CVeltDataArrayDrv::SetRowVector(int32_t nStartCol, int32_t nRow, int32_t nCount,
                                        const float* pfValues)
{
    return WriteLine(nStartCol, nRow, false, nCount, pfValues);
}

int32_t CVeltDataArrayDrv::InsertColumns(int32_t nAfter, int32_t nCount, const char* pszName)
{
    if (!m_bCanChangeCols)
        return E_ACCESSDENIED_;
    if (nCount <= 0)
        return USERDEF_E_INVALIDARG;
    // An nAfter of -1 means in front of the first exposed column, so column 0 is checked in its
    // place. The check also ensures that m_cols[0] below exists.
    const int32_t nCol = nAfter == -1 ? 0 : nAfter;
    if (int32_t sc = Check(nCol, 0); sc != USERDEF_S_OK)
        return sc;
    // Bounds the table size at half the int32_t range, which leaves room for the shifted table
    // numbers.
    if (int64_t(m_nTableCols) + nCount > int64_t(INT32_MAX) / 2)
        return USERDEF_E_INVALIDARG;
    // A table number, not an index. With columns {2, 5} exposed, inserting one after index 0 gives
    // pos 3 and the window {2, 3, 6}; with -1 it gives pos 2 and the window {2, 3, 6} as well, but
    // there the new column is 2.
    const int32_t pos = nAfter == -1 ? m_cols[0] : m_cols[size_t(nAfter)] + 1;
    // Taken before InsertNumbers lengthens m_cols, because the old cells can only be found with
    // the old row width.
    const size_t nOldCols = m_cols.size();
    const size_t at = InsertNumbers(m_cols, pos, nCount);
    // Wider rows move every cell, so the grid is built anew, prefilled with missing values. With
    // two old columns, at 1 and one new column, old cell 1 of a row goes to 2 and slot 1 stays
    // missing.
    std::vector<float> values(m_cols.size() * m_rows.size(), fMissing);
    for (size_t r = 0; r < m_rows.size(); ++r)
        for (size_t c = 0; c < nOldCols; ++c)
            values[r * m_cols.size() + (c < at ? c : c + size_t(nCount))] = m_values[r * nOldCols + c];
    m_values = std::move(values);
    const std::string sName = pszName ? pszName : "";
    m_colNames.insert(m_colNames.begin() + std::ptrdiff_t(at), size_t(nCount), sName);
    m_nTableCols += nCount;
    m_changes.nColsInserted += nCount;
    m_steps.push_back({SDataArrayStep::Kind::InsertColumns, pos, nCount, sName, {}});
    return USERDEF_S_OK;
}

int32_t CVeltDataArrayDrv::InsertRows(int32_t nAfter, int32_t nCount, const char* pszName)
{
    if (!m_bCanChangeRows)
        return E_ACCESSDENIED_;
    if (nCount <= 0)
        return USERDEF_E_INVALIDARG;
    const int32_t nRow = nAfter == -1 ? 0 : nAfter;
    if (int32_t sc = Check(0, nRow); sc != USERDEF_S_OK)
        return sc;
    if (int64_t(m_nTableRows) + nCount > int64_t(INT32_MAX) / 2)
        return USERDEF_E_INVALIDARG;
    const int32_t pos = nAfter == -1 ? m_rows[0] : m_rows[size_t(nAfter)] + 1;
    const size_t at = InsertNumbers(m_rows, pos, nCount);
    // Rows lie one after another, so the new ones go in as a single block and no other cell needs
    // rearranging.
    m_values.insert(m_values.begin() + std::ptrdiff_t(at * m_cols.size()), size_t(nCount) * m_cols.size(),
                    fMissing);
    // Row names are not kept in the array; the name travels in the recorded step alone.
    const std::string sName = pszName ? pszName : "";
    m_nTableRows += nCount;
    m_changes.nRowsInserted += nCount;
    m_steps.push_back({SDataArrayStep::Kind::InsertRows, pos, nCount, sName, {}});
    return USERDEF_S_OK;
}

int32_t CVeltDataArrayDrv::DeleteColumns(int32_t nFirst, int32_t nLast)
{
    if (!m_bCanChangeCols)
        return E_ACCESSDENIED_;
    if (nLast < nFirst)
        return USERDEF_E_INVALIDARG;
    if (int32_t sc = Check(nFirst, 0); sc != USERDEF_S_OK)
        return sc;
    if (int32_t sc = Check(nLast, 0); sc != USERDEF_S_OK)
        return sc;
    // The limit is the table's size, not the window's: with 3 of 10 columns exposed, all 3 may be
    // deleted, leaving an empty window.
    const int32_t n = nLast - nFirst + 1;
    // The table keeps at least one variable.
    if (n >= m_nTableCols)
        return USERDEF_E_INVALIDARG;
    const size_t nOldCols = m_cols.size();
    // Answers the table numbers as they were before this deletion; the step records these in place
    // of a position.
    std::vector<int32_t> gone = DeleteNumbers(m_cols, nFirst, nLast);
    std::vector<float> values;
    values.reserve(m_cols.size() * m_rows.size());
    for (size_t r = 0; r < m_rows.size(); ++r)
        for (size_t c = 0; c < nOldCols; ++c)
            if (int32_t(c) < nFirst || int32_t(c) > nLast)
                values.push_back(m_values[r * nOldCols + c]);
    m_values = std::move(values);
    m_colNames.erase(m_colNames.begin() + nFirst, m_colNames.begin() + nLast + 1);
    m_nTableCols -= n;
    // Insertions and deletions are totalled apart and do not cancel out: a column inserted and
    // then deleted counts in both.
    m_changes.nColsDeleted += n;
    m_steps.push_back({SDataArrayStep::Kind::DeleteColumns, 0, n, {}, std::move(gone)});
    return USERDEF_S_OK;
}

int32_t CVeltDataArrayDrv::DeleteRows(int32_t nFirst, int32_t nLast)
{
    if (!m_bCanChangeRows)
        return E_ACCESSDENIED_;
    if (nLast < nFirst)
        return USERDEF_E_INVALIDARG;
    if (int32_t sc = Check(0, nFirst); sc != USERDEF_S_OK)
        return sc;
    if (int32_t sc = Check(0, nLast); sc != USERDEF_S_OK)
        return sc;
    const int32_t n = nLast - nFirst + 1;
    if (n >= m_nTableRows)
        return USERDEF_E_INVALIDARG;
    std::vector<int32_t> gone = DeleteNumbers(m_rows, nFirst, nLast);
    // With 4 columns, deleting rows 1 to 2 erases values 4 to 11. The row width is still right
    // here because deleting rows leaves m_cols alone.
    m_values.erase(m_values.begin() + std::ptrdiff_t(size_t(nFirst) * m_cols.size()),
                   m_values.begin() + std::ptrdiff_t(size_t(nLast + 1) * m_cols.size()));
    m_nTableRows -= n;
    m_changes.nRowsDeleted += n;
    m_steps.push_back({SDataArrayStep::Kind::DeleteRows, 0, n, {}, std::move(gone)});
    return USERDEF_S_OK;
}

int32_t CVeltDataArrayDrv::GetColumnName(int32_t nCol, std::string* psName) const
{
    if (!psName)
        return USERDEF_E_POINTER;
    if (!m_bAttached)
        return USERDEF_E_UNEXPECTED;
    // Tests the column by itself and not through Check, so names can be read even when no row is
    // exposed.
    if (nCol < 0 || nCol >= GetNumCols())
        return USERDEF_E_INVALIDARG;
    *psName = m_colNames[size_t(nCol)];
    return USERDEF_S_OK;
}

// Replaces the contents and the edit record as a whole, but leaves the attached state and the
// permissions to change columns and rows as they are.
void CVeltDataArrayDrv::Assign(std::vector<int32_t> cols, std::vector<int32_t> rows,
                               std::vector<float> values, int32_t nTableCols, int32_t nTableRows,
                               std::vector<std::string> colNames, SDataArrayChanges changes,
                               std::vector<SDataArrayStep> steps)
{
    m_cols = std::move(cols);
    m_rows = std::move(rows);
    m_values = std::move(values);
    // Must follow the two moves above, since the new numbers set the size; as in the constructor,
    // gaps become missing values.
    m_values.resize(m_cols.size() * m_rows.size(), fMissing);
    m_colNames = std::move(colNames);
    m_colNames.resize(m_cols.size());
    m_nTableCols = nTableCols;
    m_nTableRows = nTableRows;
    m_changes = changes;
    m_steps = std::move(steps);
}
