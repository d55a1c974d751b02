/*
 * Puts what a reader delivers (numbers, texts, names, properties, sets) into a data table, moving
 * source positions by the target offset and cutting at the table's edge. CanImport checks the
 * ranges, InitImport clears the receiving block, the Put calls fill it, and ExitImport turns
 * collected texts into category levels and reports what was lost. RestoreTarget can undo this from
 * copies taken before changes. CRawDataImpInterface gives the base class access to a table and
 * makes one where there is none. Runs of numbers may be held as rows in memory, so code that
 * touches cells has to flush them first.
 */
#include "impexp/DataCntrImpInterface.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/MissingValue.h"
#include "datatable/InstrumentInfo.h"
#include "datatable/Raw3DData.h"
#include "datatable/RawDesignData.h"
#include "engine/Threads.h"
#include "kernels/TransformGuards.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "matrix/SamProps.h"
#include "matrix/VarProps.h"
#include "numeric/Msg.h"
#include "numeric/Text.h"
#include "platform/Memory.h"
#include "platform/Text.h"
#include "platform/UserHooks.h"
#include "sets/Set.h"
#include "store/SmallRecords.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

SImportAskers& ImportAskers()
{
    static SImportAskers a;
    return a;
}

namespace {

std::string Trim(const char* s)
{
    // A null pointer and a text of nothing but white space both give an empty text, which PutText
    // takes as an empty cell or as the name "*"; inner blanks stay, so " a b " gives "a b".
    std::string_view v(s ? s : "");
    const char* ws = " \t\r\n\f\v";
    const size_t b = v.find_first_not_of(ws);
    if (b == std::string_view::npos)
        return {};
    const size_t e = v.find_last_not_of(ws);
    return std::string(v.substr(b, e - b + 1));
}

/// A value as "%g" would print it (six significant digits), locale-free.
std::string GeneralText(double d)
{
    // Six digits with sign, point and exponent fit well within 64 characters, so the result is
    // used without a check for overflow. 1234567 gives 1.23457e+06.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 6);
    return std::string(buf, r.ptr);
}

/// Whether a text has the form of `pattern`, where '9' stands for a digit.
bool HasForm(std::string_view s, std::string_view pattern)
{
    if (s.size() != pattern.size())
        return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (pattern[i] == '9' ? !(s[i] >= '0' && s[i] <= '9') : s[i] != pattern[i])
            return false;
    return true;
}

/// Whether a text is a date, a date and time or a time of day or duration as the workbook reader
/// gives them: "2023-01-02", "2023-01-02 13:45:00", "13:45:00", "123:45:00".
bool IsDateText(std::string_view s)
{
    if (HasForm(s, "9999-99-99") || HasForm(s, "9999-99-99 99:99:99"))
        return true;
    const size_t colon = s.find(':');
    // At least two hour digits are needed: "123:45:00" has its colon at 3, so "123" is held
    // against "999" and ":45:00" against ":99:99", while "1:45:00" is turned down. The digits are
    // not held to a range, so "99:99:99" passes too.
    if (colon < 2 || colon == std::string_view::npos)
        return false;
    return HasForm(s.substr(0, colon), std::string(colon, '9')) && HasForm(s.substr(colon), ":99:99");
}

/// Whether a range spans more than one row and more than one column.
bool IsBlock(const CCellRange& r)
{
    return r.m_nLastRow != r.m_nFirstRow && r.m_nLastCol != r.m_nFirstCol;
}

bool IsReversed(const CCellRange& r)
{
    return r.m_nLastRow < r.m_nFirstRow || r.m_nLastCol < r.m_nFirstCol;
}

/// The larger dimension of a name range (its number of names).
int64_t NameCount(const CCellRange& r)
{
    return r.GetMaxDimension();
}

SNonNumericAnswer AskNonNumeric(bool bCategory, int32_t nVarNo, bool bOfferNewLevels)
{
    const auto& f = ImportAskers().nonNumeric;
    if (f)
        return f(bCategory, nVarNo, bOfferNewLevels);
    SNonNumericAnswer a;
    a.bNewLevels = bOfferNewLevels;
    return a;
}

} // namespace

// --- level collection --------------------------------------------------------------------------

CCatLevelRef::CCatLevelRef(const char* AlpszLevel)
{
    VCHECK(AlpszLevel != nullptr, "CCatLevelRef::CCatLevelRef-1");
    m_sLevel = AlpszLevel ? AlpszLevel : "";
}

// Keeps the levels in the order of CompareNoCase, with one entry for spellings that differ only in
// case; the first spelling stays. Adding "low", "High" and "LOW" gives High with one row and low
// with two. Rows count from 1, and bText is false for numbers turned into levels, so that m_nTexts
// counts just the cells that arrived as texts.
void CImpVarState::AddCatLevel(const char* AlpszLevel, uint32_t row, bool bText)
{
    if (!VCHECK(AlpszLevel != nullptr, "CImpVarState::AddCatLevel-1"))
        return;
    if (!VCHECK(m_iNonNumAction == ivsInterpretAsNewLevels, "CImpVarState::AddCatLevel-2"))
        return;
    for (auto it = m_lLevels.begin(); it != m_lLevels.end(); ++it) {
        const int c = plat::CompareNoCase(it->m_sLevel, AlpszLevel);
        if (c == 0) {
            it->m_aRows.push_back(row);
            it->m_nTexts += bText ? 1 : 0;
            return;
        }
        if (c > 0) {
            it = m_lLevels.insert(it, CCatLevelRef(AlpszLevel));
            it->m_aRows.push_back(row);
            it->m_nTexts += bText ? 1 : 0;
            return;
        }
    }
    m_lLevels.emplace_back(AlpszLevel);
    m_lLevels.back().m_aRows.push_back(row);
    m_lLevels.back().m_nTexts += bText ? 1 : 0;
}

// --- the common target ----------------------------------------------------------------------------

CDataCntrImpInterface::CDataCntrImpInterface(int32_t nImportMode, const CSize* pStart, int32_t nCompareMode)
    : CImportInterface(nImportMode), m_nCompareMode(nCompareMode)
{
    if (pStart) {
        m_nTgtColOffset = pStart->cx;
        m_nTgtRowOffset = pStart->cy;
    }
}

CDataCntrImpInterface::~CDataCntrImpInterface() = default;

bool CDataCntrImpInterface::CanImport(const CCellRange& data, const CCellRange& varNames,
                                      const CCellRange& samNames)
{
    // Tells the user and notes which range is at fault, so that the caller can point to it; the
    // result is false, so a check can return it directly.
    auto fail = [this](int32_t nRange, const char* sText) {
        InformationMsg("%s", sText);
        m_nFailedRange = nRange;
        return false;
    };
    m_nFailedRange = 0;
    if (data.IsEmpty() && m_nImportMode != IMPORT_DROP_VARNAMES && m_nImportMode != IMPORT_DROP_SAMNAMES)
        return fail(FOCUS_DATA, "No data range was specified");
    if (!data.IsEmpty() && IsReversed(data))
        return fail(FOCUS_DATA,
                    "The data range is invalid.\nSpecify the upper left and the lower right corner");
    if (!samNames.IsEmpty()) {
        if (IsBlock(samNames))
            return fail(FOCUS_SAMNAMES,
                        "At least one dimension of the sample names range must have length 1");
        if (IsReversed(samNames))
            return fail(FOCUS_SAMNAMES,
                        "The sample names range is invalid.\nThe left value must be smaller than or equal to "
                        "the right value");
        // Names may run down a column or along a row: ten data rows need ten names, whether the
        // range is 10 by 1 or 1 by 10. Without a data range there is nothing to match, and the
        // number of names is left to CheckBounds.
        if (!data.IsEmpty() && data.GetNumRows() != NameCount(samNames))
            return fail(FOCUS_SAMNAMES, "The sample names range does not cover the whole data range");
    }
    if (!varNames.IsEmpty()) {
        if (IsBlock(varNames))
            return fail(FOCUS_VARNAMES,
                        "At least one dimension of the variable names range must have length 1");
        if (IsReversed(varNames))
            return fail(
                FOCUS_VARNAMES,
                "The variable names range is invalid.\nThe left value must be smaller than or equal to "
                "the right value");
        if (!data.IsEmpty() && data.GetNumCols() != NameCount(varNames))
            return fail(FOCUS_VARNAMES, "The variable names range does not cover the whole data range");
    }
    return true;
}

// Asks the user before an import that does not fit the table of nCols by nRows. A no to either
// question sets m_nFailedRange and gives false; a yes lets the import go on, and the mapping of
// positions leaves out what lies beyond the edge.
bool CDataCntrImpInterface::CheckBounds(int64_t nCols, int64_t nRows, const char* sCompareText,
                                        const char* sBoundsHead)
{
    int64_t nExcessCols = 0, nExcessRows = 0;
    if (!m_DataRange.IsEmpty()) {
        // How far the source reaches past the edge once moved: five columns at offset 3 in a table
        // of six give 5 + 3 - 6 = 2 too many. A negative result means room to spare and is set to
        // 0 below.
        nExcessCols = m_DataRange.GetNumCols() + m_nTgtColOffset - nCols;
        nExcessRows = m_DataRange.GetNumRows() + m_nTgtRowOffset - nRows;
        // A comparison pairs cells by position, so a difference in size is asked about first; a
        // yes may still be followed by the question about excess data.
        if (m_nCompareMode != 0 && (m_DataRange.GetNumCols() != nCols || m_DataRange.GetNumRows() != nRows)) {
            if (plat::Hooks().MessageBox(sCompareText, plat::MB_YESNO | plat::MB_ICONWARNING, 0) !=
                plat::IDYES) {
                m_nFailedRange = FOCUS_DATA;
                return false;
            }
        }
    } else {
        if (!m_VarNamesRange.IsEmpty())
            nExcessCols = NameCount(m_VarNamesRange) + m_nTgtColOffset - nCols;
        if (!m_SamNamesRange.IsEmpty())
            nExcessRows = NameCount(m_SamNamesRange) + m_nTgtRowOffset - nRows;
    }
    nExcessCols = std::max<int64_t>(nExcessCols, 0);
    nExcessRows = std::max<int64_t>(nExcessRows, 0);
    if (nExcessCols == 0 && nExcessRows == 0)
        return true;
    std::string s = sBoundsHead;
    if (nExcessCols != 0)
        s += std::to_string(nExcessCols) + " column" + (nExcessCols == 1 ? "" : "s");
    if (nExcessCols != 0 && nExcessRows != 0)
        s += " and ";
    if (nExcessRows != 0)
        s += std::to_string(nExcessRows) + " row" + (nExcessRows == 1 ? "" : "s");
    s += ".\nThe exceeding data will not be imported.\n\nDo you still want to perform the import?";
    if (plat::Hooks().MessageBox(s, plat::MB_YESNO | plat::MB_ICONWARNING, 0) != plat::IDYES) {
        m_nFailedRange = FOCUS_DATA;
        return false;
    }
    return true;
}

void CDataCntrImpInterface::InitImport()
{
    // Taken and reset in one step: the shortcut for a newly made table holds for one import, and a
    // later one into the same table clears and copies as usual.
    const bool bFresh = std::exchange(m_bTgtFresh, false); // all cells missing, none written since
    CImportInterface::InitImport();
    m_bAllCatToMissing = m_bAllContToMissing = m_bAllCatToLevels = m_bAllContToLevels = false;
    m_bDesignVarChanged = false;
    m_nReplaced = m_nTextsReplaced = 0;
    m_nDatesReplaced = 0;
    m_sDateReplaced.clear();
    m_nUnwritten = 0;
    m_nNamesCut = 0;
    m_nParamsNoForm = m_nParamsLongName = 0;
    m_nTextsAsLevels = m_nTextsAsMissing = 0;
    m_nMaxTgtColReached = -1;
    m_afCleared.clear();
    m_bClearedAllMissing = false;
    m_nClearedCols = m_nClearedRows = 0;
    m_Kept = SKept();
    m_afHeld.clear();
    m_nHeldRows = 0;
    m_aRunColumns.clear();
    m_aSetIndex[0] = m_aSetIndex[1] = SSetIndex();
    if (!VCHECK((m_nTgtWidth > 0) && (m_nTgtHeight > 0), "CDataCntrImpInterface::InitImport-1"))
        return;
    // Names leave the cells alone, and a comparison needs the old values, so neither clears
    // anything.
    if (m_nImportMode == IMPORT_DROP_VARNAMES || m_nImportMode == IMPORT_DROP_SAMNAMES ||
        m_DataRange.IsEmpty() || m_nCompareMode != 0)
        return;
    // The block is the data range cut at the table's edge: ten columns from offset 7 in a table of
    // twelve leave five. The clamp turns a start beyond the edge into 0 columns.
    const int64_t nCols =
        std::clamp<int64_t>(std::min<int64_t>(m_DataRange.GetNumCols(), m_nTgtWidth - m_nTgtColOffset), 0,
                            std::max(0, m_nTgtWidth));
    const int64_t nRows =
        std::clamp<int64_t>(std::min<int64_t>(m_DataRange.GetNumRows(), m_nTgtHeight - m_nTgtRowOffset), 0,
                            std::max(0, m_nTgtHeight));
    // Keep what the cleared cells held, so that a failed delivery can put it back; cells that all
    // hold the missing value (a new table) need no copy.
    const uint32_t nMissingBits = std::bit_cast<uint32_t>(fMissing);
    // Compared bit by bit, not with IsMiss: a restore writes exactly fMissing, so a cell that only
    // comes close to it needs a real copy. For a fresh table the loop is skipped and the flag
    // stays true.
    m_bClearedAllMissing = true;
    for (int64_t c = 0; c < nCols && m_bClearedAllMissing && !bFresh; ++c) {
        CVarProps* pProps = GetTgtColInfo(m_nTgtColOffset + int32_t(c));
        if (const float* q = pProps ? GetTgtColumnCells(pProps, m_nTgtRowOffset, int32_t(nRows)) : nullptr) {
            m_bClearedAllMissing = std::all_of(
                q, q + nRows, [&](float f) { return std::bit_cast<uint32_t>(f) == nMissingBits; });
            continue;
        }
        for (int64_t r = 0; pProps && r < nRows; ++r) {
            const float* p = GetTgtCellValuePtr(pProps, m_nTgtRowOffset + int32_t(r));
            if (!p || std::bit_cast<uint32_t>(*p) != nMissingBits) {
                m_bClearedAllMissing = false;
                break;
            }
        }
    }
    if (!m_bClearedAllMissing)
        m_afCleared.reserve(size_t(nCols * nRows));
    for (int64_t c = 0; c < nCols; ++c) {
        CVarProps* pProps = GetTgtColInfo(m_nTgtColOffset + int32_t(c));
        if (!VCHECK(pProps != nullptr, "CDataCntrImpInterface::InitImport-2"))
            return;
        if (bFresh)
            continue;
        // Where a column lies in one piece it is copied and filled at once; otherwise the loop
        // below does the same cell by cell. Both append column after column, the order in which
        // RestoreTarget reads m_afCleared.
        if (float* q = GetTgtColumnCells(pProps, m_nTgtRowOffset, int32_t(nRows))) {
            if (!m_bClearedAllMissing)
                m_afCleared.insert(m_afCleared.end(), q, q + nRows);
            std::fill(q, q + nRows, fMissing);
            continue;
        }
        for (int64_t r = 0; r < nRows; ++r) {
            float* p = GetTgtCellValuePtr(pProps, m_nTgtRowOffset + int32_t(r));
            if (!VCHECK(p != nullptr, "CDataCntrImpInterface::InitImport-3"))
                return;
            if (!m_bClearedAllMissing)
                m_afCleared.push_back(*p);
            *p = fMissing;
        }
    }
    m_nClearedCols = int32_t(nCols);
    m_nClearedRows = int32_t(nRows);
}

// Puts the table back as it was before the import, from the copies the Keep calls and InitImport
// made. The copies are emptied at the end, so a second call changes nothing. Whole columns go back
// before the cleared block, because their copies were taken when the block already held imported
// values.
void CDataCntrImpInterface::RestoreTarget()
{
    // Flushing writes through the pointers in m_aRunColumns, so it comes before they are dropped;
    // rows still held would otherwise be written over the restored cells later.
    FlushHeldRows();
    m_aRunColumns.clear();
    // Columns whose numbers became levels: every cell, then the cleared ones over them.
    for (const auto& [nCol, cells] : m_Kept.columns)
        if (CVarProps* pProps = GetTgtColInfo(nCol))
            for (size_t r = 0; r < cells.size(); ++r)
                if (float* p = GetTgtCellValuePtr(pProps, int32_t(r)))
                    *p = cells[r];
    size_t i = 0;
    for (int32_t c = 0; c < m_nClearedCols; ++c) {
        CVarProps* pProps = GetTgtColInfo(m_nTgtColOffset + c);
        if (!pProps)
            break;
        if (m_bClearedAllMissing) {
            for (int32_t r = 0; r < m_nClearedRows; ++r)
                if (float* p = GetTgtCellValuePtr(pProps, m_nTgtRowOffset + r))
                    *p = fMissing;
            continue;
        }
        for (int32_t r = 0; r < m_nClearedRows && i < m_afCleared.size(); ++r, ++i)
            if (float* p = GetTgtCellValuePtr(pProps, m_nTgtRowOffset + r))
                *p = m_afCleared[i];
    }
    for (const auto& [nCol, pKept] : m_Kept.varProps)
        if (CVarProps* pProps = GetTgtColInfo(nCol)) {
            *pProps = *pKept;
            pProps->BuildFormatString();
        }
    for (const auto& [nRow, pKept] : m_Kept.samProps)
        if (CSamProps* pProps = GetTgtRowInfo(nRow))
            *pProps = *pKept;
    for (const auto& [nCol, sName] : m_Kept.varNames)
        if (CName* pName = GetTgtColName(nCol))
            pName->SetName(sName);
    for (const auto& [nRow, sName] : m_Kept.samNames)
        if (CName* pName = GetTgtRowName(nRow))
            pName->SetName(sName);
    // The sets an update joined, then the lists without the sets the import added (at their ends).
    for (const auto& [pSet, pKept] : m_Kept.sets)
        *pSet = *pKept;
    if (m_Kept.bSetLists) {
        CSetList& vars = GetTgtVarSets();
        CSetList& sams = GetTgtSamSets();
        if (vars.size() > m_Kept.nVarSets)
            vars.erase(vars.begin() + std::ptrdiff_t(m_Kept.nVarSets), vars.end());
        if (sams.size() > m_Kept.nSamSets)
            sams.erase(sams.begin() + std::ptrdiff_t(m_Kept.nSamSets), sams.end());
    }
    if (m_Kept.pDesign)
        m_Kept.pDesign->SetImportFlag(m_Kept.bImportFlag);
    m_afCleared.clear();
    m_bClearedAllMissing = false;
    m_nClearedCols = m_nClearedRows = 0;
    m_Kept = SKept();
    m_aSetIndex[0] = m_aSetIndex[1] = SSetIndex();
}

namespace {

/// Whether the entry n of a kept-already list is set; sets it.
bool FirstTime(std::vector<bool>& ab, int32_t n)
{
    // True at the first call for an n and false afterwards, so a Keep call copies the state before
    // the import's first change and not one in between. A negative n is turned down before it is
    // used as an index.
    if (n < 0)
        return false;
    if (size_t(n) >= ab.size())
        ab.resize(size_t(n) + 1, false);
    if (ab[size_t(n)])
        return false;
    ab[size_t(n)] = true;
    return true;
}

} // namespace

void CDataCntrImpInterface::KeepVarProps(int32_t nCol, const CVarProps& props)
{
    if (KeepsCopies() && FirstTime(m_Kept.abVarProps, nCol))
        m_Kept.varProps.emplace_back(nCol, std::make_unique<CVarProps>(props));
}

void CDataCntrImpInterface::KeepSamProps(int32_t nRow, const CSamProps& props)
{
    if (KeepsCopies() && FirstTime(m_Kept.abSamProps, nRow))
        m_Kept.samProps.emplace_back(nRow, std::make_unique<CSamProps>(props));
}

void CDataCntrImpInterface::KeepName(bool bSam, int32_t n, const CName& name)
{
    if (KeepsCopies() && FirstTime(bSam ? m_Kept.abSamNames : m_Kept.abVarNames, n))
        (bSam ? m_Kept.samNames : m_Kept.varNames).emplace_back(n, name.GetName());
}

void CDataCntrImpInterface::KeepSet(CSet* pSet)
{
    if (KeepsCopies() &&
        std::none_of(m_Kept.sets.begin(), m_Kept.sets.end(), [&](const auto& k) { return k.first == pSet; }))
        m_Kept.sets.emplace_back(pSet, std::make_unique<CSet>(*pSet));
}

size_t CDataCntrImpInterface::GetNumKept() const
{
    return m_Kept.varProps.size() + m_Kept.samProps.size() + m_Kept.varNames.size() + m_Kept.samNames.size() +
           m_Kept.columns.size() + m_Kept.sets.size() + (m_Kept.bSetLists ? 1 : 0) + (m_Kept.pDesign ? 1 : 0);
}

// Must run before the first set is appended: the sizes noted here are where RestoreTarget cuts the
// lists.
void CDataCntrImpInterface::KeepSetLists()
{
    if (m_Kept.bSetLists || !KeepsCopies())
        return;
    m_Kept.bSetLists = true;
    m_Kept.nVarSets = GetTgtVarSets().size();
    m_Kept.nSamSets = GetTgtSamSets().size();
}

void CDataCntrImpInterface::MarkDesignImported(CRawDesignData& design)
{
    // Only the first call notes the old flag; a later one would find the true set here and keep
    // that.
    if (!m_Kept.pDesign && KeepsCopies()) {
        m_Kept.pDesign = &design;
        m_Kept.bImportFlag = design.GetImportFlag();
    }
    design.SetImportFlag(true);
}

int32_t CDataCntrImpInterface::GetNumColsReceived() const
{
    if (m_DataRange.IsEmpty())
        return 0;
    // A range of eight columns at offset 5 in a table of ten gives 5; an offset beyond the edge
    // gives 0, not a negative count.
    const int64_t n = std::min<int64_t>(m_DataRange.GetNumCols(), int64_t(m_nTgtWidth) - m_nTgtColOffset);
    return int32_t(std::max<int64_t>(n, 0));
}

// Turns a source cell into a target cell counted from 0. Source row 5 of a range that starts at
// row 2 goes, with offset 10, to row 13. The outputs are set only when the result is true.
bool CDataCntrImpInterface::MapData(int32_t AnRow, int32_t AnCol, int32_t& nTgtRow, int32_t& nTgtCol,
                                    const char* sTag)
{
    const int64_t r = int64_t(AnRow) - m_DataRange.m_nFirstRow + m_nTgtRowOffset;
    const int64_t c = int64_t(AnCol) - m_DataRange.m_nFirstCol + m_nTgtColOffset;
    TickProgress();
    // A cell before the range is an error of the caller and is checked as such; one past the edge
    // is part of an ordinary cut import and is left out quietly. Both have already counted as
    // progress.
    if (!VCHECK((r >= 0) && (c >= 0), sTag))
        return false;
    if (r >= m_nTgtHeight || c >= m_nTgtWidth)
        return false;
    nTgtRow = int32_t(r);
    nTgtCol = int32_t(c);
    return true;
}

bool CDataCntrImpInterface::MapNamePos(int32_t AnRow, int32_t AnCol, int32_t& nPos) const
{
    // Names in one row are numbered by column, others by row: for a range along row 1 that starts
    // at column 2, the cell in column 4 has position 2. A single cell counts as a row.
    const CCellRange& r = FocusRange();
    const int64_t p =
        r.m_nFirstRow == r.m_nLastRow ? int64_t(AnCol) - r.m_nFirstCol : int64_t(AnRow) - r.m_nFirstRow;
    if (p < 0 || p > std::numeric_limits<int32_t>::max())
        return false;
    nPos = int32_t(p);
    return true;
}

// Writes the value as it stands, without the level, range and comparison handling of StoreValue,
// and notes how far to the right the import has come.
bool CDataCntrImpInterface::StoreCell(int32_t nRow, int32_t nCol, float fValue)
{
    CVarProps* pTgtVarProps = GetTgtColInfo(nCol);
    if (!VCHECK(pTgtVarProps != nullptr, "CDataCntrImpInterface::StoreCell-1"))
        return false;
    float* pfCellValue = GetTgtCellValuePtr(pTgtVarProps, nRow);
    if (!VCHECK(pfCellValue != nullptr, "CDataCntrImpInterface::StoreCell-2"))
        return false;
    *pfCellValue = fValue;
    m_nMaxTgtColReached = std::max(m_nMaxTgtColReached, nCol);
    return true;
}

namespace {

/// A delivered value as the float a cell keeps: NaN and values beyond single precision are
/// missing (up to half a unit above the largest float a value still rounds to it; below the
/// normal range the float holds a subnormal or 0).
float CellFloat(double dValue)
{
    if (std::isnan(dValue))
        return fMissing;
    const double a = std::fabs(dValue);
    // The limit is the largest float plus half a step; from there on rounding would give infinity.
    // A value between FLT_MAX and the limit is set to FLT_MAX with its sign, so that no value
    // outside the float range is cast.
    if (a >= 3.4028235677973366e38)
        return fMissing;
    return a > FLT_MAX ? std::copysign(FLT_MAX, float(dValue > 0 ? 1 : -1)) : static_cast<float>(dValue);
}

/// Stores n values as CellFloat stores them, NaN as missing, and returns how many values that were
/// neither NaN nor missing became missing.
int64_t StoreCellFloats(const double* pValues, int64_t n, float* pOut)
{
    constexpr double kLimit = 3.4028235677973366e38; // from here on a value does not round to a float
    constexpr double kMiss = fMissing, kTol = fMissingTolerance;
    int64_t nLost = 0;
    int64_t i = 0;
#if defined(__SSE2__)
    // Four values at a time: clamped to the float range and narrowed; out of range or NaN as missing.
    const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    const __m128d limit = _mm_set1_pd(kLimit), hi = _mm_set1_pd(double(FLT_MAX)),
                  lo = _mm_set1_pd(-double(FLT_MAX)), miss = _mm_set1_pd(kMiss), tol = _mm_set1_pd(kTol);
    const __m128 missF = _mm_set1_ps(fMissing);
    const __m128d allOnes = _mm_castsi128_pd(_mm_set1_epi32(-1));
    // Lanes missing after narrowing (or out of range) that were not missing before and are no NaN.
    auto lost2 = [&](__m128d v, __m128d in, __m128d narrowed) {
        // Tells for each lane whether a value was lost: near the missing value or out of range
        // after narrowing, not near it before, and not NaN. The result has one bit a lane. Both
        // comparisons are made in double with the same tolerance.
        const __m128d nowMiss = _mm_or_pd(_mm_andnot_pd(in, allOnes),
                                          _mm_cmplt_pd(_mm_and_pd(_mm_sub_pd(narrowed, miss), absMask), tol));
        const __m128d wasMiss = _mm_cmplt_pd(_mm_and_pd(_mm_sub_pd(v, miss), absMask), tol);
        return _mm_movemask_pd(_mm_and_pd(_mm_andnot_pd(wasMiss, nowMiss), _mm_cmpord_pd(v, v)));
    };
    for (; i + 4 <= n; i += 4) {
        const __m128d v0 = _mm_loadu_pd(pValues + i), v1 = _mm_loadu_pd(pValues + i + 2);
        // A NaN fails this comparison, so its lane takes the missing value whatever the narrowing
        // below makes of it.
        const __m128d in0 = _mm_cmplt_pd(_mm_and_pd(v0, absMask), limit);
        const __m128d in1 = _mm_cmplt_pd(_mm_and_pd(v1, absMask), limit);
        // Clamped before narrowing: a value between FLT_MAX and the limit becomes FLT_MAX, while
        // one beyond the limit is masked out afterwards.
        const __m128 f0 = _mm_cvtpd_ps(_mm_min_pd(_mm_max_pd(v0, lo), hi));
        const __m128 f1 = _mm_cvtpd_ps(_mm_min_pd(_mm_max_pd(v1, lo), hi));
        const __m128 f = _mm_movelh_ps(f0, f1);
        // Takes the lower half of each 64-bit mask, so that two pairs of double masks become one
        // mask of four floats.
        const __m128 in = _mm_shuffle_ps(_mm_castpd_ps(in0), _mm_castpd_ps(in1), _MM_SHUFFLE(2, 0, 2, 0));
        _mm_storeu_ps(pOut + i, _mm_or_ps(_mm_and_ps(in, f), _mm_andnot_ps(in, missF)));
        // Bits 0 and 1 come from the first pair, 2 and 3 from the second, so the number of bits
        // set is the number of values lost.
        const int m = lost2(v0, in0, _mm_cvtps_pd(f0)) | (lost2(v1, in1, _mm_cvtps_pd(f1)) << 2);
        if (m != 0)
            nLost += std::popcount(unsigned(m));
    }
#endif
    for (; i < n; ++i) {
        const double v = pValues[i];
        float f = fMissing;
        if (!std::isnan(v)) {
            f = std::fabs(v) < kLimit ? static_cast<float>(std::clamp(v, -double(FLT_MAX), double(FLT_MAX)))
                                      : fMissing;
            nLost += IsMiss(f) && !IsMiss(v);
        }
        pOut[i] = f;
    }
    return nLost;
}

/// A column whose cells take any value as it is.
bool TakesPlainValues(const CVarProps& props)
{
    // The columns left out need StoreValue: it checks levels and mixture bounds and notes that a
    // designed variable changed. RunColumn relies on this to decide which columns may be written
    // directly.
    return !props.IsCategoryVar() && !(props.IsMixtureVar() && props.GetNumLevels() == 2) &&
           props.GetVarType() != VAR_DESIGNED;
}

} // namespace

bool CDataCntrImpInterface::PutValue(int32_t AnRow, int32_t AnCol, double dValue)
{
    // Rows still held are older than this value, so they go first; otherwise a later flush could
    // overwrite it.
    if (m_nFocus == FOCUS_DATA)
        FlushHeldRows();
    if (!VCHECK(m_bImportStarted, "CDataCntrImpInterface::PutValue-1"))
        return false;
    if (m_nFocus != FOCUS_DATA) {
        std::string s;
        // Among names a number becomes a text for PutText: "m" for missing, the text its
        // properties give it where PutVarProps noted a category column, else the short form of
        // GeneralText, so 3.5 gives "3.5".
        if (IsMiss(dValue))
            s = "m";
        else if (auto it = m_mapDropVarProps.find(AnCol); it != m_mapDropVarProps.end())
            s = it->second->GetStringFromValue(static_cast<float>(dValue));
        else
            s = GeneralText(dValue);
        return PutText(AnRow, AnCol, s.c_str());
    }
    int32_t nRow = 0, nCol = 0;
    if (!MapData(AnRow, AnCol, nRow, nCol, "CDataCntrImpInterface::PutValue-2"))
        return false;
    return StoreValue(nRow, nCol, dValue);
}

bool CDataCntrImpInterface::StoreValue(int32_t nRow, int32_t nCol, double dValue)
{
    const bool bWasMissing = IsMiss(dValue);
    float f = CellFloat(dValue);
    CVarProps* pTgtVarProps = GetTgtColInfo(nCol);
    if (!VCHECK(pTgtVarProps != nullptr, "CDataCntrImpInterface::PutValue-3"))
        return false;
    if (!IsMiss(f)) {
        if (pTgtVarProps->IsCategoryVar()) {
            // A category cell holds the number of its level, from 0: with three levels, 0, 1 and 2
            // stay, while 3, -1 and 1.5 become missing.
            if (f < 0.0f || f != std::floor(f) || f >= float(pTgtVarProps->GetNumLevels()))
                f = fMissing;
        } else if (pTgtVarProps->IsMixtureVar() && pTgtVarProps->GetNumLevels() == 2) {
            if (f < pTgtVarProps->GetMinValue() || f > pTgtVarProps->GetMaxValue())
                f = fMissing;
        }
    }
    if (IsMiss(f) && !bWasMissing)
        ++m_nReplaced;
    if (pTgtVarProps->GetVarType() == VAR_DESIGNED)
        m_bDesignVarChanged = true;
    float* pfCellValue = GetTgtCellValuePtr(pTgtVarProps, nRow);
    if (!VCHECK(pfCellValue != nullptr, "CDataCntrImpInterface::PutValue-4"))
        return false;
    const float old = *pfCellValue;
    // Mode 0 overwrites, mode 1 keeps the old value less the new, and any other mode the
    // difference in percent of the old: old 50 and new 40 give 100 * 10 / 50 = 20. In a
    // comparison, a missing side makes the result missing.
    switch (m_nCompareMode) {
    case 0:
        *pfCellValue = f;
        break;
    case 1:
        *pfCellValue = (IsMiss(old) || IsMiss(f)) ? fMissing : old - f;
        break;
    default: {
        bool ok = false;
        float q = (IsMiss(old) || IsMiss(f)) ? fMissing : GuardedDivide(100.0f * (old - f), old, ok);
        *pfCellValue = ok ? q : fMissing;
        break;
    }
    }
    m_nMaxTgtColReached = std::max(m_nMaxTgtColReached, nCol);
    return true;
}

// The base knows of no column that lies in one piece, and null sends callers to the cell-by-cell
// way. An override has to give nCount neighbouring cells from nRow on.
float* CDataCntrImpInterface::GetTgtColumnCells(CVarProps*, int32_t, int32_t)
{
    return nullptr;
}

// Looks a target column up once and keeps the result for later runs. pCells is set only where
// values may be written straight into the column; null means StoreValue has to do it. The table
// must be dropped when properties change, as PutVarProps does, because a column may then stop
// taking plain values.
const CDataCntrImpInterface::SRunColumn& CDataCntrImpInterface::RunColumn(int32_t nCol)
{
    static const SRunColumn kNone;
    const size_t nWidth = size_t(std::max(m_nTgtWidth, 0));
    if (m_aRunColumns.size() != nWidth)
        m_aRunColumns.assign(nWidth, SRunColumn());
    if (nCol < 0 || size_t(nCol) >= nWidth)
        return kNone;
    SRunColumn& rc = m_aRunColumns[size_t(nCol)];
    if (!rc.pProps) {
        rc.pProps = GetTgtColInfo(nCol);
        if (rc.pProps && m_nCompareMode == 0 && TakesPlainValues(*rc.pProps))
            rc.pCells = GetTgtColumnCells(rc.pProps, 0, m_nTgtHeight);
    }
    return rc;
}

// Stores a run of n values down a column or along a row; NaN counts as a blank. Rows are offered
// to HoldRow first, columns that lie in one piece are written at once, and the rest goes cell by
// cell.
void CDataCntrImpInterface::PutValueRun(int32_t AnRow, int32_t AnCol, bool bColumn, const double* pValues,
                                        int32_t n)
{
    const int64_t r0 = int64_t(AnRow) - m_DataRange.m_nFirstRow + m_nTgtRowOffset;
    const int64_t c0 = int64_t(AnCol) - m_DataRange.m_nFirstCol + m_nTgtColOffset;
    // Whatever the direct way does not cover, such as names, a position before the range or a last
    // index beyond INT32_MAX, goes to the base class.
    if (n <= 0 || !pValues || !m_bImportStarted || m_nFocus != FOCUS_DATA || r0 < 0 || c0 < 0 ||
        int64_t(bColumn ? AnRow : AnCol) + n - 1 > INT32_MAX) {
        CImportInterface::PutValueRun(AnRow, AnCol, bColumn, pValues, n);
        return;
    }
    TickProgress(n);
    // The cells inside the target, each as PutValue or PutBlank stores it after the mapping.
    if ((bColumn ? c0 >= m_nTgtWidth : r0 >= m_nTgtHeight))
        return;
    const int64_t nStart = bColumn ? r0 : c0;
    // Cuts the run at the edge: ten values from target row 95 of 100 leave five, and a start
    // beyond the edge leaves none.
    const int64_t nIn = std::clamp<int64_t>((bColumn ? m_nTgtHeight : m_nTgtWidth) - nStart, 0, n);
    RunColumn(int32_t(c0)); // sizes the column table
    if (!bColumn && HoldRow(int32_t(r0), int32_t(c0), int32_t(nIn), pValues))
        return;
    // This run is written directly, so the rows held before it have to reach the table first.
    FlushHeldRows();
    if (bColumn && nIn > 0 && m_aRunColumns[size_t(c0)].pCells) {
        m_nReplaced += StoreCellFloats(pValues, nIn, m_aRunColumns[size_t(c0)].pCells + r0);
        m_nMaxTgtColReached = std::max(m_nMaxTgtColReached, int32_t(c0));
        return;
    }
    for (int64_t i = 0; i < nIn; ++i) {
        const int32_t r = int32_t(bColumn ? r0 + i : r0);
        const int32_t c = int32_t(bColumn ? c0 : c0 + i);
        const double v = pValues[i];
        const SRunColumn& rc = m_aRunColumns[size_t(c)].pProps ? m_aRunColumns[size_t(c)] : RunColumn(c);
        if (rc.pCells) {
            float f = fMissing;
            if (!std::isnan(v)) {
                f = CellFloat(v);
                if (IsMiss(f) && !IsMiss(v))
                    ++m_nReplaced;
            }
            rc.pCells[r] = f;
            m_nMaxTgtColReached = std::max(m_nMaxTgtColReached, c);
            continue;
        }
        if (std::isnan(v))
            StoreCell(r, c, fMissing);
        else
            StoreValue(r, c, v);
    }
}

// Takes whole columns one after the other: column j of pValues starts at j * nRows. Storing is
// split among threads, while the totals and the progress are kept on the calling thread.
void CDataCntrImpInterface::PutColumnRuns(int32_t AnRow, int32_t AnCol, const double* pValues, int32_t nRows,
                                          int32_t nCols)
{
    const int64_t r0 = int64_t(AnRow) - m_DataRange.m_nFirstRow + m_nTgtRowOffset;
    const int64_t c0 = int64_t(AnCol) - m_DataRange.m_nFirstCol + m_nTgtColOffset;
    // Columns inside the target that all take plain values go at once; any others one by one.
    bool bAtOnce = nRows > 0 && nCols > 0 && pValues && m_bImportStarted && m_nFocus == FOCUS_DATA &&
                   r0 >= 0 && c0 >= 0 && int64_t(AnRow) + nRows - 1 <= INT32_MAX && c0 + nCols <= m_nTgtWidth;
    // Also fills the column table before the threads start, so that they only read it.
    for (int32_t j = 0; bAtOnce && j < nCols; ++j)
        bAtOnce = RunColumn(int32_t(c0 + j)).pCells != nullptr;
    if (!bAtOnce) {
        CImportInterface::PutColumnRuns(AnRow, AnCol, pValues, nRows, nCols);
        return;
    }
    FlushHeldRows();
    const int64_t nIn = std::clamp<int64_t>(m_nTgtHeight - r0, 0, nRows);
    // Batches of about four million values, each column's progress given after its batch.
    const int32_t nBatch = int32_t(std::clamp<int64_t>((int64_t(1) << 22) / nRows, 1, nCols));
    // Each column of a batch has its own counter, so the threads share none. With a million rows a
    // batch takes at most four columns, as 4194304 / 1000000 is rounded down.
    std::vector<int64_t> aLost(size_t(nBatch), 0);
    for (int32_t j0 = 0; j0 < nCols; j0 += nBatch) {
        const int32_t nb = std::min(nBatch, nCols - j0);
        // The step from column to column is nRows though only nIn values are stored, since rows
        // beyond the edge still take their place in pValues.
        if (nIn > 0)
            ParallelRange(int64_t(nb) * nIn, nb, [&](int32_t a, int32_t e) {
                for (int32_t j = a; j < e; ++j)
                    aLost[size_t(j)] = StoreCellFloats(pValues + size_t(j0 + j) * size_t(nRows), nIn,
                                                       m_aRunColumns[size_t(c0 + j0 + j)].pCells + r0);
            });
        for (int32_t j = 0; j < nb; ++j) {
            TickProgress(nRows);
            if (nIn > 0) {
                m_nReplaced += aLost[size_t(j)];
                m_nMaxTgtColReached = std::max(m_nMaxTgtColReached, int32_t(c0 + j0 + j));
            }
        }
    }
}

// Keeps a row back so that FlushHeldRows can write several at once. False means that the row was
// not taken and the caller has to store it; rows held before may still be waiting then.
bool CDataCntrImpInterface::HoldRow(int32_t nRow, int32_t nCol, int32_t n, const double* pValues)
{
    constexpr size_t kHeldCells = size_t(1) << 17;
    constexpr int32_t kMaxHeldRows = 256;
    if (n < 16 || size_t(n) > kHeldCells / 4)
        return false; // rows too short to gain or too long to hold several of
    // A batch is one block: the same columns and rows without a gap. A row that does not join on
    // sends the batch to the table and starts a new one.
    if (m_nHeldRows > 0 && (nCol != m_nHeldCol || n != m_nHeldCols || nRow != m_nHeldRow + m_nHeldRows))
        FlushHeldRows();
    if (m_nHeldRows == 0) {
        for (int32_t c = nCol; c < nCol + n; ++c)
            if (!RunColumn(c).pCells)
                return false;
        m_afHeld.reserve(kHeldCells);
        m_nHeldRow = nRow;
        m_nHeldCol = nCol;
        m_nHeldCols = n;
    }
    // The cells as the single calls store them, counted now, written when the rows are flushed.
    const size_t nOld = m_afHeld.size();
    m_afHeld.resize(nOld + size_t(n));
    m_nReplaced += StoreCellFloats(pValues, n, m_afHeld.data() + nOld);
    m_nMaxTgtColReached = std::max(m_nMaxTgtColReached, nCol + n - 1);
    // Flushes when the next row would not fit: with 1000 columns that is after 131 rows, as 132
    // would need 132000 values. Narrow rows reach the limit of 256 rows first.
    if (++m_nHeldRows >= kMaxHeldRows || m_afHeld.size() + size_t(n) > kHeldCells)
        FlushHeldRows();
    return true;
}

// Writes the held rows into their columns and empties the buffer. The pointers in m_aRunColumns
// must still be those HoldRow checked, so a flush belongs before that table is dropped. With no
// rows held it does nothing.
void CDataCntrImpInterface::FlushHeldRows()
{
    if (m_nHeldRows == 0)
        return;
    // Column after column: the few source lines a column reads serve its neighbours too, and each
    // column receives its rows one after the other.
    const size_t nCols = size_t(m_nHeldCols), nRows = size_t(m_nHeldRows);
    size_t j = 0;
#if defined(__SSE2__)
    // Four columns at a time, four rows by four transposed in registers.
    for (; j + 4 <= nCols; j += 4) {
        float* pc[4];
        for (size_t k = 0; k < 4; ++k)
            pc[k] = m_aRunColumns[size_t(m_nHeldCol) + j + k].pCells + m_nHeldRow;
        const float* pv = m_afHeld.data() + j;
        size_t i = 0;
        for (; i + 4 <= nRows; i += 4, pv += 4 * nCols) {
            __m128 r0 = _mm_loadu_ps(pv), r1 = _mm_loadu_ps(pv + nCols), r2 = _mm_loadu_ps(pv + 2 * nCols),
                   r3 = _mm_loadu_ps(pv + 3 * nCols);
            // Before this a register holds four columns of one row, afterwards four rows of one
            // column, which can be stored in one go.
            _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
            _mm_storeu_ps(pc[0] + i, r0);
            _mm_storeu_ps(pc[1] + i, r1);
            _mm_storeu_ps(pc[2] + i, r2);
            _mm_storeu_ps(pc[3] + i, r3);
        }
        for (; i < nRows; ++i, pv += nCols)
            for (size_t k = 0; k < 4; ++k)
                pc[k][i] = pv[k];
    }
#endif
    for (; j < nCols; ++j) {
        float* pc = m_aRunColumns[size_t(m_nHeldCol) + j].pCells + m_nHeldRow;
        const float* pv = m_afHeld.data() + j;
        for (size_t i = 0; i < nRows; ++i, pv += nCols)
            pc[i] = *pv;
    }
    m_afHeld.clear();
    m_nHeldRows = 0;
}

// Stores a text as a name or as a cell. Cells become a level or missing: a text that is to be a
// new level is only collected, its cell stays missing, and ConvertLevels writes the level number
// at the end.
bool CDataCntrImpInterface::PutText(int32_t AnRow, int32_t AnCol, const char* sText)
{
    if (m_nFocus == FOCUS_DATA)
        FlushHeldRows();
    if (!VCHECK(m_bImportStarted, "CDataCntrImpInterface::PutText-1"))
        return false;
    std::string s = Trim(sText);
    if (m_nFocus == FOCUS_VARNAMES || m_nFocus == FOCUS_SAMNAMES) {
        int32_t nPos = 0;
        if (!MapNamePos(AnRow, AnCol, nPos) || KeepsNamesOf(m_nFocus == FOCUS_SAMNAMES))
            return false;
        if (s.empty())
            s = "*";
        CName* pName = nullptr;
        if (m_nFocus == FOCUS_VARNAMES) {
            const int64_t c = int64_t(m_nTgtColOffset) + nPos;
            if (c >= m_nTgtWidth)
                return false;
            pName = GetTgtColName(int32_t(c));
        } else {
            const int64_t r = int64_t(m_nTgtRowOffset) + nPos;
            if (r >= m_nTgtHeight)
                return false;
            pName = GetTgtRowName(int32_t(r));
        }
        if (!VCHECK(pName != nullptr, "CDataCntrImpInterface::PutText-2"))
            return false;
        KeepName(m_nFocus == FOCUS_SAMNAMES,
                 m_nFocus == FOCUS_SAMNAMES ? m_nTgtRowOffset + nPos : m_nTgtColOffset + nPos, *pName);
        SetNameCounted(*pName, s);
        return true;
    }
    int32_t nRow = 0, nCol = 0;
    if (!MapData(AnRow, AnCol, nRow, nCol, "CDataCntrImpInterface::PutText-3"))
        return false;
    CVarProps* pTgtVarProps = GetTgtColInfo(nCol);
    if (!VCHECK(pTgtVarProps != nullptr, "CDataCntrImpInterface::PutText-4"))
        return false;
    float fValue = fMissing;
    if (s.empty()) {
        // An empty text is an empty cell.
    } else if (!TgtCanCreateCatVars()) {
        // Here no level can be added, so the variable's own reading of the text decides. Cells
        // that hold level numbers while there are no levels stay missing.
        const bool bIndexCells = pTgtVarProps->GetVarLevelType() != VL_REAL_VALUE;
        if (!bIndexCells || pTgtVarProps->GetNumLevels() > 0)
            fValue = pTgtVarProps->GetValueFromString(s.c_str());
        ++(IsMiss(fValue) ? m_nTextsAsMissing : m_nTextsAsLevels);
    } else {
        // The decision is made once a column, at its first text, and kept under the column number
        // counted from 1.
        const int32_t nVarNo = nCol + 1;
        auto it = m_mapVarStates.find(nVarNo);
        if (it == m_mapVarStates.end()) {
            auto pState = std::make_unique<CImpVarState>();
            const bool bCat = pTgtVarProps->IsCategoryVar();
            if (pTgtVarProps->IsMixtureVar()) {
                // A mixture variable keeps its two bounds as levels: texts can only become missing.
                const SNonNumericAnswer a = AskNonNumeric(false, nVarNo, false);
                // Set whatever the answer says, since new levels were not offered; a wish to
                // handle all extends it to later columns that are neither category nor mixture
                // variables.
                pState->m_iNonNumAction = ivsReplaceWithMissing;
                if (a.bHandleAll)
                    m_bAllContToMissing = true;
            } else if (bCat ? m_bAllCatToMissing : m_bAllContToMissing) {
                pState->m_iNonNumAction = ivsReplaceWithMissing;
            } else if (bCat ? m_bAllCatToLevels : m_bAllContToLevels) {
                pState->m_iNonNumAction = ivsInterpretAsNewLevels;
            } else {
                const SNonNumericAnswer a = AskNonNumeric(bCat, nVarNo, true);
                pState->m_iNonNumAction = a.bNewLevels ? ivsInterpretAsNewLevels : ivsReplaceWithMissing;
                if (a.bHandleAll)
                    (bCat ? (a.bNewLevels ? m_bAllCatToLevels : m_bAllCatToMissing)
                          : (a.bNewLevels ? m_bAllContToLevels : m_bAllContToMissing)) = true;
            }
            it = m_mapVarStates.emplace(nVarNo, std::move(pState)).first;
        }
        if (it->second->m_iNonNumAction == ivsInterpretAsNewLevels) {
            it->second->AddCatLevel(s.c_str(), uint32_t(nRow) + 1);
            ++m_nTextsAsLevels;
        } else {
            ++m_nTextsAsMissing;
        }
    }
    float* pfCellValue = GetTgtCellValuePtr(pTgtVarProps, nRow);
    if (!VCHECK(pfCellValue != nullptr, "CDataCntrImpInterface::PutText-5"))
        return false;
    *pfCellValue = fValue;
    m_nMaxTgtColReached = std::max(m_nMaxTgtColReached, nCol);
    return true;
}

bool CDataCntrImpInterface::PutBool(int32_t AnRow, int32_t AnCol, bool bValue)
{
    if (m_nFocus == FOCUS_DATA)
        FlushHeldRows();
    if (!VCHECK(m_bImportStarted, "CDataCntrImpInterface::PutBool-1"))
        return false;
    if (m_nFocus != FOCUS_DATA)
        return PutText(AnRow, AnCol, bValue ? "True" : "False");
    int32_t nRow = 0, nCol = 0;
    if (!MapData(AnRow, AnCol, nRow, nCol, "CDataCntrImpInterface::PutBool-2"))
        return false;
    return StoreCell(nRow, nCol, bValue ? 1.0f : 0.0f);
}

bool CDataCntrImpInterface::PutBlank(int32_t AnRow, int32_t AnCol)
{
    if (m_nFocus == FOCUS_DATA)
        FlushHeldRows();
    if (!VCHECK(m_bImportStarted, "CDataCntrImpInterface::PutBlank-1"))
        return false;
    if (m_nFocus != FOCUS_DATA)
        return PutText(AnRow, AnCol, "*");
    int32_t nRow = 0, nCol = 0;
    if (!MapData(AnRow, AnCol, nRow, nCol, "CDataCntrImpInterface::PutBlank-2"))
        return false;
    return StoreCell(nRow, nCol, fMissing);
}

bool CDataCntrImpInterface::PutVarProps(int32_t AnCol, const CVarProps& props)
{
    // The held rows were accepted for the old properties, so they are written before these change;
    // then the column table is dropped to be looked up anew.
    FlushHeldRows();
    m_aRunColumns.clear();
    if (!VCHECK(m_bImportStarted, "CDataCntrImpInterface::PutVarProps-1"))
        return false;
    if (m_nImportMode == IMPORT_DROP_VARNAMES || m_nImportMode == IMPORT_DROP_SAMNAMES) {
        // When names are imported, the target's columns are not changed: a category column's
        // properties are only noted, so that PutValue can turn its level numbers into texts.
        if (props.IsCategoryVar())
            m_mapDropVarProps[AnCol] = std::make_unique<CVarProps>(props);
        return false;
    }
    const int64_t c = int64_t(AnCol) - m_DataRange.m_nFirstCol + m_nTgtColOffset;
    if (!VCHECK(c >= 0, "CDataCntrImpInterface::PutVarProps-2"))
        return false;
    if (c >= m_nTgtWidth)
        return false;
    // The source's properties are taken for a table made by this import or when the source brings
    // variables; elsewhere the target keeps its own and the call still gives true.
    if (!m_bKeepTargetProps && !KeepsNamesOf(false) && (m_bTgtCreated || m_nSourceKind == SOURCE_KIND_VARS)) {
        CVarProps* pTgtVarProps = GetTgtColInfo(int32_t(c));
        if (!VCHECK(pTgtVarProps != nullptr, "CDataCntrImpInterface::PutVarProps-3"))
            return false;
        CVarProps copy(props);
        copy.SetLockLevel(0);
        // In a design, a mixture variable arrives as a continuous one with plain values; its
        // bounds, kept as levels, are dropped.
        if (TgtIsDesign() && copy.IsMixtureVar()) {
            copy.SetDataType(DT_CONTINUOUS);
            copy.SetVarLevelType(VL_REAL_VALUE);
            copy.GetLevels().clear();
        }
        // Only a design table has designed variables: elsewhere one arrives as a response, as
        // the editor's copy writes it.
        if (!TgtIsDesign() && copy.GetVarType() == VAR_DESIGNED) {
            copy.SetVarType(VAR_RESPONSE);
            if (copy.IsContinuousVar()) {
                copy.SetVarLevelType(VL_REAL_VALUE);
                copy.GetLevels().clear();
            }
        }
        KeepVarProps(int32_t(c), *pTgtVarProps);
        *pTgtVarProps = copy;
        pTgtVarProps->BuildFormatString();
    }
    return true;
}

bool CDataCntrImpInterface::PutSamProps(int32_t AnRow, const CSamProps& props)
{
    if (!VCHECK(m_bImportStarted, "CDataCntrImpInterface::PutSamProps-1"))
        return false;
    if (m_nImportMode == IMPORT_DROP_VARNAMES || m_nImportMode == IMPORT_DROP_SAMNAMES)
        return false;
    const int64_t r = int64_t(AnRow) - m_DataRange.m_nFirstRow + m_nTgtRowOffset;
    if (!VCHECK(r >= 0, "CDataCntrImpInterface::PutSamProps-2"))
        return false;
    if (r >= m_nTgtHeight)
        return false;
    if (!m_bKeepTargetProps && !KeepsNamesOf(true) && (m_bTgtCreated || m_nSourceKind == SOURCE_KIND_SAMS)) {
        CSamProps* pTgtSamProps = GetTgtRowInfo(int32_t(r));
        if (!VCHECK(pTgtSamProps != nullptr, "CDataCntrImpInterface::PutSamProps-3"))
            return false;
        KeepSamProps(int32_t(r), *pTgtSamProps);
        *pTgtSamProps = props;
        pTgtSamProps->SetLockLevel(0);
    }
    return true;
}

bool CDataCntrImpInterface::PutVarName(int32_t AnCol, const CName& name)
{
    if (!VCHECK(m_bImportStarted, "CDataCntrImpInterface::PutVarName-1"))
        return false;
    if (m_nImportMode == IMPORT_DROP_VARNAMES || m_nImportMode == IMPORT_DROP_SAMNAMES)
        return false;
    const int64_t c = int64_t(AnCol) - m_DataRange.m_nFirstCol + m_nTgtColOffset;
    if (!VCHECK(c >= 0, "CDataCntrImpInterface::PutVarName-2"))
        return false;
    if (c >= m_nTgtWidth)
        return false;
    // Unlike PutVarProps this does not ask m_bKeepTargetProps, so names can come over while the
    // target keeps its properties.
    if (!KeepsNamesOf(false) && (m_bTgtCreated || m_nSourceKind == SOURCE_KIND_VARS)) {
        CName* pTgtName = GetTgtColName(int32_t(c));
        if (!VCHECK(pTgtName != nullptr, "CDataCntrImpInterface::PutVarName-3"))
            return false;
        KeepName(false, int32_t(c), *pTgtName);
        SetNameCounted(*pTgtName, name.GetName());
    }
    return true;
}

bool CDataCntrImpInterface::PutSamName(int32_t AnRow, const CName& name)
{
    if (!VCHECK(m_bImportStarted, "CDataCntrImpInterface::PutSamName-1"))
        return false;
    if (m_nImportMode == IMPORT_DROP_VARNAMES || m_nImportMode == IMPORT_DROP_SAMNAMES)
        return false;
    const int64_t r = int64_t(AnRow) - m_DataRange.m_nFirstRow + m_nTgtRowOffset;
    if (!VCHECK(r >= 0, "CDataCntrImpInterface::PutSamName-2"))
        return false;
    if (r >= m_nTgtHeight)
        return false;
    if (!KeepsNamesOf(true) && (m_bTgtCreated || m_nSourceKind == SOURCE_KIND_SAMS)) {
        CName* pTgtName = GetTgtRowName(int32_t(r));
        if (!VCHECK(pTgtName != nullptr, "CDataCntrImpInterface::PutSamName-3"))
            return false;
        KeepName(true, int32_t(r), *pTgtName);
        SetNameCounted(*pTgtName, name.GetName());
    }
    return true;
}

void CDataCntrImpInterface::PutSetUpdate(const CSet& set)
{
    PutSetUpdateEx(set);
}

// Adds a set to the table or joins it with the one of the same name. True means that the set was
// dealt with, even when the user chose to leave the old one as it is; false means that it does not
// apply or lies outside the table.
bool CDataCntrImpInterface::PutSetUpdateEx(const CSet& set)
{
    if (!VCHECK(m_bImportStarted, "CDataCntrImpInterface::PutSetUpdate-1"))
        return false;
    if (m_nImportMode == IMPORT_DROP_VARNAMES || m_nImportMode == IMPORT_DROP_SAMNAMES)
        return false;
    const int32_t nType = std::abs(set.GetSetType());
    if (!VCHECK(nType != SET_ANY, "CDataCntrImpInterface::PutSetUpdate-2"))
        return false;
    // Types 1 to 20 are variable sets and 21 to 37 sample sets. A source of the other kind rules a
    // set out, so variable sets are left out when samples are brought.
    const bool bVarSet = m_nSourceKind != SOURCE_KIND_SAMS && nType >= 1 && nType <= 20;
    const bool bSamSet = !bVarSet && m_nSourceKind != SOURCE_KIND_VARS && nType >= 21 && nType <= 37;
    if ((!bVarSet && !bSamSet) || set.GetSize() == 0)
        return false;
    CSet copy(set);
    // Moves the members with the data and cuts them at the edge: 1, 2 and 5 at offset 3 become 4,
    // 5 and 8, and in a table of six columns 4 and 5 remain.
    copy.ShiftRight(bVarSet ? m_nTgtColOffset : m_nTgtRowOffset);
    const int32_t nLimit = bVarSet ? m_nTgtWidth : m_nTgtHeight;
    if (copy.GetMin() > nLimit)
        return false;
    CSet corrected = copy.GetSubSet(copy.GetMin(), nLimit);
    auto pNew = std::make_unique<CSet>(corrected);
    pNew->SetSetType(set.GetSetType());
    pNew->SetSetName(set.GetSetName());
    if (!bVarSet)
        pNew->RemoveIntSquTerms();
    CSet* pOld = FindTgtSet(bVarSet, pNew->GetSetName());
    if (!pOld) {
        KeepSetLists();
        (bVarSet ? GetTgtVarSets() : GetTgtSamSets()).push_back(std::move(pNew));
        return true;
    }
    // Asked once; the answer serves the sets that follow. Where source and target have the same
    // ID, there is no question and the answer in place is used.
    if (m_sTgtID != m_sSourceID && !m_bSetUpdateAsked) {
        m_nSetUpdateAnswer = plat::Hooks().MessageBox(
            bVarSet
                ? "The imported data contains variable set(s) already existing in your data table.\nDo you "
                  "want to update these sets?"
                : "The imported data contains sample set(s) already existing in your data table.\nDo you "
                  "want to update these sets?",
            plat::MB_YESNO | plat::MB_ICONWARNING, 0);
        m_bSetUpdateAsked = true;
    }
    if (m_nSetUpdateAnswer == plat::IDYES) {
        KeepSet(pOld);
        *pOld += *pNew;
    }
    return true;
}

namespace {

/// A name with each character as CompareNoCase compares it: two names give the same key exactly
/// when CompareNoCase finds them equal.
std::string FoldedName(std::string_view s)
{
    // ASCII letters are folded by adding 0x20, so "A" (0x41) becomes "a" (0x61). Other characters
    // are decoded, lowered and encoded again; DecodeUtf8 moves i on, as the loop has no step of
    // its own.
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out += char(b >= 'A' && b <= 'Z' ? b + 0x20 : b);
            ++i;
            continue;
        }
        plat::AppendUtf8(out, plat::ToLowerChar(plat::DecodeUtf8(s, i)));
    }
    return out;
}

} // namespace

// Finds a set by name through an index of folded names, so that a long list need not be searched
// from the start for each set. The index takes in sets appended since the last call, and a hit is
// checked against the set itself.
CSet* CDataCntrImpInterface::FindTgtSet(bool bVarSet, const std::string& sName)
{
    CSetList& list = bVarSet ? GetTgtVarSets() : GetTgtSamSets();
    SSetIndex& x = m_aSetIndex[bVarSet ? 1 : 0];
    // Another list, or one shorter than what was indexed, makes the stored positions useless, so
    // the index starts again.
    if (x.pList != &list || list.size() < x.nIndexed) {
        x = SSetIndex();
        x.pList = &list;
    }
    // try_emplace leaves an entry that is there, so of two equal names the first in the list is
    // found. Empty places are passed over but still counted.
    for (; x.nIndexed < list.size(); ++x.nIndexed)
        if (list[x.nIndexed])
            x.first.try_emplace(FoldedName(list[x.nIndexed]->GetSetName()), x.nIndexed);
    const auto it = x.first.find(FoldedName(sName));
    if (it == x.first.end())
        return nullptr;
    CSet* p = list[it->second].get();
    if (p && plat::EqualsNoCase(p->GetSetName(), sName))
        return p;
    x = SSetIndex(); // the list changed in place: the plain search
    return bVarSet ? GetTgtVarSet(sName) : GetTgtSamSet(sName);
}

void CDataCntrImpInterface::PutInstrParam(const char* AsInstrParam)
{
    if (!VCHECK(m_bImportStarted, "CDataCntrImpInterface::PutInstrParam-1"))
        return;
    if (!VCHECK(AsInstrParam != nullptr, "CDataCntrImpInterface::PutInstrParam-2"))
        return;
    if (!m_bTgtCreated || *AsInstrParam == '\0')
        return;
    // A text that is no "name = value", or whose name is too long to hold (a damaged source), is
    // left out and counted; the import tells how many.
    std::string sName, sValue;
    // A name and a value that were found although the call failed point to a name too long to
    // hold; anything else had not the form.
    if (CInstrumentInfo::ParseFullInstrParam(AsInstrParam, sName, sValue))
        GetTgtInstrumentInfo().AddInstrParam(sName.c_str(), sValue.c_str());
    else if (!sName.empty() && !sValue.empty())
        ++m_nParamsLongName;
    else
        ++m_nParamsNoForm;
}

// Turns the texts PutText collected into levels and writes the level numbers into the cells. A
// continuous column becomes a category variable first, with its numbers as further levels: the
// numbers 1 and 2 and the text "low" give three. bOverflow is set when a variable takes no more
// levels.
void CDataCntrImpInterface::ConvertLevels(bool& bOverflow)
{
    for (auto& [nVarNo, pState] : m_mapVarStates) {
        if (pState->m_iNonNumAction != ivsInterpretAsNewLevels)
            continue;
        const int32_t nCol = nVarNo - 1;
        CVarProps* pTgtVarProps = GetTgtColInfo(nCol);
        if (!VCHECK(pTgtVarProps != nullptr, "CDataCntrImpInterface::ExitImport-1"))
            continue;
        KeepVarProps(nCol, *pTgtVarProps);
        if (pTgtVarProps->IsContinuousVar()) {
            // Every cell of the column changes: kept as it is for a restore.
            if (KeepsCopies()) {
                // A whole column and not just the received block, because numbers outside the
                // block turn into levels too.
                std::vector<float>& kept = m_Kept.columns.emplace_back(nCol, std::vector<float>()).second;
                kept.reserve(size_t(std::max(m_nTgtHeight, 0)));
                for (int32_t r = 0; r < m_nTgtHeight; ++r) {
                    const float* p = GetTgtCellValuePtr(pTgtVarProps, r);
                    kept.push_back(p ? *p : fMissing);
                }
            }
            // The numbers the column holds become levels beside the new texts. Levels of its own
            // (index cells) are read as their values and then dropped.
            const bool bIndexCells = pTgtVarProps->GetVarLevelType() != VL_REAL_VALUE;
            auto numberAt = [&](int32_t r) {
                const float* p = GetTgtCellValuePtr(pTgtVarProps, r);
                if (!p || IsMiss(*p))
                    return fMissing;
                return bIndexCells ? pTgtVarProps->GetFloatFromValue(*p) : *p;
            };
            // Where its numbers and texts are more than a category variable takes, the column keeps
            // its numbers and its texts become missing values: no number is lost for a text.
            std::vector<std::string> distinct;
            // The texts count first, then the numbers as they would be written; equal texts count
            // once, as in AddCatLevel. Counting stops once the limit is passed, since the exact
            // number does not matter.
            for (const CCatLevelRef& ref : pState->m_lLevels)
                distinct.push_back(ref.m_sLevel);
            bool bNumbers = false;
            for (int32_t r = 0; r < m_nTgtHeight; ++r) {
                const float v = numberAt(r);
                if (IsMiss(v))
                    continue;
                bNumbers = true;
                if (distinct.size() > size_t(MAX_VAR_LEVELS))
                    break;
                std::string sLevel = FormatFloat(v, 1, 3);
                if (std::none_of(distinct.begin(), distinct.end(),
                                 [&](const std::string& d) { return plat::CompareNoCase(d, sLevel) == 0; }))
                    distinct.push_back(std::move(sLevel));
            }
            // A column without numbers goes on even with too many texts: the levels that fit are
            // kept, and the others are dealt with one by one below.
            if (bNumbers && distinct.size() > size_t(MAX_VAR_LEVELS)) {
                // These cells have held the missing value since PutText, so just the counts move
                // from levels to missing; the column's type is left as it is.
                for (const CCatLevelRef& ref : pState->m_lLevels) {
                    m_nTextsAsLevels -= ref.m_nTexts;
                    m_nTextsAsMissing += ref.m_nTexts;
                    AddReplacedWithMissing(ref.m_nTexts, true);
                    CountDatesReplaced(ref.m_sLevel, ref.m_nTexts);
                }
                continue;
            }
            // Marked as no texts, so that a number which later finds no level does not change the
            // counts of text cells.
            for (int32_t r = 0; r < m_nTgtHeight; ++r)
                if (const float v = numberAt(r); !IsMiss(v))
                    pState->AddCatLevel(FormatFloat(v, 1, 3).c_str(), uint32_t(r) + 1, false);
            // The old levels go only after numberAt has read the column for the last time, as it
            // needs them to turn level numbers into values.
            pTgtVarProps->GetLevels().clear();
            pTgtVarProps->SetDataType(DT_CATEGORY);
            pTgtVarProps->SetVarLevelType(VL_N_LEVEL);
        }
        if (!VCHECK(pTgtVarProps->IsCategoryVar(), "CDataCntrImpInterface::ExitImport-2"))
            continue;
        for (const CCatLevelRef& ref : pState->m_lLevels) {
            // A negative number means that the level was not taken: its cells become missing and
            // are counted, numbers and texts together in m_nReplaced, texts alone in the text
            // counts.
            const int32_t n = pTgtVarProps->AddCatLevel(ref.m_sLevel.c_str());
            const float f = n >= 0 ? float(n) : fMissing;
            if (n < 0) {
                bOverflow = true;
                m_nReplaced += int64_t(ref.m_aRows.size());
                m_nTextsAsLevels -= ref.m_nTexts;
                m_nTextsAsMissing += ref.m_nTexts;
                CountDatesReplaced(ref.m_sLevel, ref.m_nTexts);
            }
            for (uint32_t row : ref.m_aRows)
                if (float* p = GetTgtCellValuePtr(pTgtVarProps, int32_t(row) - 1))
                    *p = f;
        }
    }
}

// Ask after ExitImport: ConvertLevels may still move texts from one count to the other.
bool CDataCntrImpInterface::GetTextCellOutcome(int64_t& nAsLevels, int64_t& nAsMissing) const
{
    nAsLevels = m_nTextsAsLevels;
    nAsMissing = m_nTextsAsMissing;
    return true;
}

// Ends the import: writes what is held, converts the collected texts and then reports. Reports
// come last because the conversion still changes the counts.
void CDataCntrImpInterface::ExitImport()
{
    FlushHeldRows();
    m_aRunColumns.clear();
    m_aSetIndex[0] = m_aSetIndex[1] = SSetIndex();
    CImportInterface::ExitImport();
    bool bOverflow = false;
    ConvertLevels(bOverflow);
    m_mapDropVarProps.clear();
    m_mapVarStates.clear();
    // Cells the source never wrote are told in the same message as those that could not be kept.
    std::string sUnwritten;
    if (m_nUnwritten > 0)
        sUnwritten = std::to_string(m_nUnwritten) +
                     " value(s) were never written in the file (they hold its fill value) and were imported "
                     "as missing.";
    // Dates and times arrive as texts: the cells that held them are named as such.
    std::string sDates;
    if (m_nDatesReplaced > 0)
        sDates = " " + std::to_string(m_nDatesReplaced) + " of them are dates or times (such as " +
                 m_sDateReplaced +
                 "), which a data table takes only as levels: to import them as numbers, give their cells a "
                 "number format where they come from.";
    // At most one box tells of missing values: too many levels first, then other values not kept,
    // then cells the source never wrote. Notes on dates and unwritten cells may be added to the
    // first two.
    if (bOverflow) {
        InformationMsg(
            "Some of your variable(s) are receiving more than %ld levels.\nSome values will be replaced "
            "with missing\n\n%lld value(s) were replaced with missing.%s%s%s",
            long(MAX_VAR_LEVELS), static_cast<long long>(m_nReplaced), sDates.c_str(),
            sUnwritten.empty() ? "" : "\n\n", sUnwritten.c_str());
    } else if (const int64_t nNotKept = m_nReplaced - (m_bReaderNamesTexts ? m_nTextsReplaced : 0);
               nNotKept > 0) {
        // The texts a reader names in its own box are left out here (one box for one item).
        InformationMsg(
            "%lld imported value(s) could not be stored (out of range or not a valid level) and were "
            "replaced with missing.%s%s%s",
            static_cast<long long>(nNotKept), m_bReaderNamesTexts ? "" : sDates.c_str(),
            sUnwritten.empty() ? "" : "\n\n", sUnwritten.c_str());
    } else if (!sUnwritten.empty()) {
        InformationMsg("%s", sUnwritten.c_str());
    }
    if (m_nNamesCut > 0)
        InformationMsg("%lld imported name(s) were longer than %d characters and were cut to their first %d "
                       "characters.",
                       static_cast<long long>(m_nNamesCut), int(CName::MAX_CHARS), int(CName::MAX_CHARS));
    if (m_nParamsNoForm + m_nParamsLongName > 0) {
        std::string sWhy;
        if (m_nParamsNoForm > 0)
            sWhy = std::to_string(m_nParamsNoForm) + " not of the form \"name = value\"";
        if (m_nParamsLongName > 0)
            sWhy += (sWhy.empty() ? "" : ", ") + std::to_string(m_nParamsLongName) + " with a name of " +
                    std::to_string(MAXSTR_BIGNAME) + " or more characters";
        InformationMsg("%lld imported instrument parameter(s) were left out (%s). The rest was imported.",
                       static_cast<long long>(m_nParamsNoForm + m_nParamsLongName), sWhy.c_str());
    }
}

void CDataCntrImpInterface::CountDatesReplaced(const std::string& sText, int64_t n)
{
    if (n <= 0 || !IsDateText(sText))
        return;
    if (m_nDatesReplaced == 0)
        m_sDateReplaced = sText;
    m_nDatesReplaced += n;
}

void CDataCntrImpInterface::SetNameCounted(CName& name, const std::string& s)
{
    name.SetName(s);
    if (name.GetName().size() < s.size())
        ++m_nNamesCut;
}

// Gives the reason why a table of this size should not be made, or an empty text when it may be.
// The estimate is the sum of the values and the records of variables and samples.
std::string NewTableMemoryRefusal(int64_t nRows, int64_t nCols, uint64_t nAvailable)
{
    // Each variable and sample takes its record and name with their allocations; a variable's
    // record counts twice, for a reader that holds its own while the import runs.
    constexpr double kVarBytes = 2.0 * sizeof(CVarProps) + sizeof(CName) + 128;
    constexpr double kSamBytes = sizeof(CSamProps) + sizeof(CName) + 128;
    constexpr double kRecordAllowance = double(1u << 30);
    // Worked in double, so large counts cannot overflow. 1000 rows by 1000 columns take 4000000
    // bytes for the values alone.
    const double dValues = double(nCols) * double(nRows) * sizeof(float);
    const double dVarRecords = double(nCols) * kVarBytes;
    const double dNeed = dValues + dVarRecords + double(nRows) * kSamBytes;
    auto mb = [](double d) { return std::to_string(std::llround(d / 1048576.0)); };
    const std::string sTable = "A data table of " + std::to_string(nRows) + " rows by " +
                               std::to_string(nCols) + " columns needs about " + mb(dNeed) + " MB of memory";
    // A single very long line would make variable records many times the memory of its values.
    if (dVarRecords > 2.0 * dValues + kRecordAllowance)
        return sTable + ", most of it for the records of its variables; it is too large to import.";
    // With nAvailable at 0 this test is skipped, so the size is then judged by the records alone.
    if (nAvailable > 0 && dNeed > double(nAvailable))
        return sTable + "; this computer has " + mb(double(nAvailable)) + " MB available.";
    return std::string();
}

// --- the target over a table object ------------------------------------------------------------------

CRawDataImpInterface::CRawDataImpInterface(int32_t nImportMode, CRawData* ApTgtRawData, const CSize* pStart,
                                           int32_t nCompareMode)
    : CDataCntrImpInterface(nImportMode, pStart, nCompareMode), m_pTgtRawData(ApTgtRawData)
{
    VCHECK(ApTgtRawData != nullptr, "CRawDataImpInterface::CRawDataImpInterface-1");
    // The address as a text identifies the table; PutSetUpdateEx compares it with the source's ID
    // to decide whether to ask about equal set names.
    m_sTgtID = std::to_string(reinterpret_cast<uintptr_t>(ApTgtRawData));
}

CRawDataImpInterface::~CRawDataImpInterface() = default;

// Makes the table where there is none, opens the access to its columns and rows, and then lets
// CheckBounds ask about its size. The GetTgt calls for cells, properties and names work only after
// this has set m_pTgtMatrixInfo.
bool CRawDataImpInterface::CanImport(const CCellRange& data, const CCellRange& varNames,
                                     const CCellRange& samNames)
{
    if (!CDataCntrImpInterface::CanImport(data, varNames, samNames))
        return false;
    if (!VCHECK(m_pTgtRawData != nullptr, "CRawDataImpInterface::CanImport-1"))
        return false;
    if (!data.IsEmpty())
        m_DataRange = data;
    if (m_pTgtRawData->GetMatrixList().empty()) {
        if (data.IsEmpty()) {
            InformationMsg("No data range was specified");
            m_nFailedRange = FOCUS_DATA;
            return false;
        }
        // 2^30 cells are 4 GiB of values at four bytes each. The rows and columns are limited as
        // well, because they are narrowed to int32_t below.
        constexpr int64_t kMaxCells = int64_t(1) << 30;
        if (data.GetNumCells() > kMaxCells || data.GetNumRows() > std::numeric_limits<int32_t>::max() - 1 ||
            data.GetNumCols() > std::numeric_limits<int32_t>::max() - 1) {
            InformationMsg("The data range of %lld rows by %lld columns is too large for a data table.",
                           static_cast<long long>(data.GetNumRows()),
                           static_cast<long long>(data.GetNumCols()));
            m_nFailedRange = FOCUS_DATA;
            return false;
        }
        const int32_t nCols = int32_t(data.GetNumCols());
        const int32_t nRows = int32_t(data.GetNumRows());
        // A range that cannot fit in the memory the computer has left is refused before anything
        // is made.
        const std::string sRefusal = NewTableMemoryRefusal(nRows, nCols, plat::AvailableMemory());
        if (!sRefusal.empty()) {
            InformationMsg("%s", sRefusal.c_str());
            m_nFailedRange = FOCUS_DATA;
            return false;
        }
        CVarProps var;
        var.Initialize();
        var.SetCellFormat(m_nNewFormatType, 1, m_nNewDecimals);
        var.SetPixelWidth(75);
        var.BuildFormatString();
        CSamProps sam;
        sam.Initialize();
        CNameList varNamesList, samNamesList;
        try {
            for (int32_t i = 0; i < nCols; ++i)
                varNamesList.push_back(MakeName("*"));
            for (int32_t i = 0; i < nRows; ++i)
                samNamesList.push_back(MakeName("*"));
            // The block is made in memory with every cell missing.
            m_pTgtRawData->CreateMatrix(nCols, nRows, var, sam, std::move(varNamesList),
                                        std::move(samNamesList), false, true);
            CMatrix* m = m_pTgtRawData->GetRawDataMatrix();
            if (!m)
                return false;
            m->SetDataStorage(MDS_MEMORY);
            // Lets InitImport skip the clearing; without a buffer the cells are cleared in the
            // usual way.
            m_bTgtFresh = m->GetDataBuf() != nullptr;
        } catch (const std::bad_alloc&) {
            InformationMsg("There is not enough memory for a data table of %d rows by %d columns.", nRows,
                           nCols);
            m_nFailedRange = FOCUS_DATA;
            return false;
        }
        m_bTgtCreated = true;
    }
    m_pTgtRawData->SetupVarDataBufs();
    m_pTgtMatrixInfo = m_pTgtRawData->CreateMatrixInfo(0, false);
    if (!m_pTgtMatrixInfo)
        return false;
    m_pTgtMatrixInfo->IndexColProps(true);
    m_pTgtMatrixInfo->IndexRowProps(true);
    m_pTgtMatrixInfo->IndexColNames(true);
    m_pTgtMatrixInfo->IndexRowNames(true);
    // The name ranges are set before CheckBounds, which measures them when there is no data range.
    if (!varNames.IsEmpty())
        m_VarNamesRange = varNames;
    if (!samNames.IsEmpty())
        m_SamNamesRange = samNames;
    return CheckBounds(
        m_pTgtRawData->GetNumVar(), m_pTgtRawData->GetNumSam(),
        "The selected source data has different dimensions than the target data table.\nDo you "
        "want to compare anyway?",
        "The source data exceeds the data table bounds with ");
}

// The size has to be set first: the base class checks it, cuts the block with it and cannot clear
// anything at 0.
void CRawDataImpInterface::InitImport()
{
    m_nTgtWidth = m_pTgtRawData->GetNumVar();
    m_nTgtHeight = m_pTgtRawData->GetNumSam();
    CDataCntrImpInterface::InitImport();
}

void CRawDataImpInterface::ExitImport()
{
    // Goes through MarkDesignImported, so that the design's earlier flag is noted and can be put
    // back.
    if (m_bDesignVarChanged) {
        if (VCHECK(m_pTgtRawData->IsDesignDataSet(), "CRawDataImpInterface::ExitImport-1"))
            if (auto* d = dynamic_cast<CRawDesignData*>(m_pTgtRawData))
                MarkDesignImported(*d);
    }
    CDataCntrImpInterface::ExitImport();
}

// Null for a column without data or a row outside the table, so callers test the result before
// they write. Rows count from 0.
float* CRawDataImpInterface::GetTgtCellValuePtr(CVarProps* pTgtVarProps, int32_t nRow)
{
    if (!VCHECK(m_pTgtMatrixInfo != nullptr, "CRawDataImpInterface::GetTgtCellValuePtr-1") || !pTgtVarProps)
        return nullptr;
    float* p = pTgtVarProps->GetColData();
    if (!p || nRow < 0 || nRow >= m_pTgtRawData->GetNumSam())
        return nullptr;
    return p + nRow;
}

// The whole stretch must lie in the table: of 100 rows, ten from row 90 are given, but ten from
// row 91 are not. The sum is made in 64 bits so that it cannot overflow.
float* CRawDataImpInterface::GetTgtColumnCells(CVarProps* pTgtVarProps, int32_t nRow, int32_t nCount)
{
    if (!m_pTgtMatrixInfo || !pTgtVarProps || nRow < 0 || nCount < 0 ||
        int64_t(nRow) + nCount > m_pTgtRawData->GetNumSam())
        return nullptr;
    float* p = pTgtVarProps->GetColData();
    return p ? p + nRow : nullptr;
}

CVarProps* CRawDataImpInterface::GetTgtColInfo(int32_t nCol)
{
    if (!VCHECK(m_pTgtMatrixInfo != nullptr, "CRawDataImpInterface::GetTgtColInfo-1"))
        return nullptr;
    // The matrix info counts from 1, the import from 0; the row and name lookups below make the
    // same step.
    return m_pTgtMatrixInfo->GetColProps(nCol + 1);
}

CSamProps* CRawDataImpInterface::GetTgtRowInfo(int32_t nRow)
{
    if (!VCHECK(m_pTgtMatrixInfo != nullptr, "CRawDataImpInterface::GetTgtRowInfo-1"))
        return nullptr;
    return m_pTgtMatrixInfo->GetRowProps(nRow + 1);
}

CName* CRawDataImpInterface::GetTgtColName(int32_t nCol)
{
    if (!VCHECK(m_pTgtMatrixInfo != nullptr, "CRawDataImpInterface::GetTgtColName-1"))
        return nullptr;
    return m_pTgtMatrixInfo->GetColNameObj(nCol + 1);
}

CName* CRawDataImpInterface::GetTgtRowName(int32_t nRow)
{
    if (!VCHECK(m_pTgtMatrixInfo != nullptr, "CRawDataImpInterface::GetTgtRowName-1"))
        return nullptr;
    return m_pTgtMatrixInfo->GetRowNameObj(nRow + 1);
}

CSet* CRawDataImpInterface::GetTgtVarSet(const std::string& sName)
{
    return m_pTgtRawData->GetVarSet(sName.c_str());
}

CSet* CRawDataImpInterface::GetTgtSamSet(const std::string& sName)
{
    return m_pTgtRawData->GetSamSet(sName.c_str());
}

CSetList& CRawDataImpInterface::GetTgtVarSets()
{
    return m_pTgtRawData->GetVarSets();
}

CSetList& CRawDataImpInterface::GetTgtSamSets()
{
    return m_pTgtRawData->GetSamSets();
}

CInstrumentInfo& CRawDataImpInterface::GetTgtInstrumentInfo()
{
    return m_pTgtRawData->GetInstrumentInfo();
}

bool CRawDataImpInterface::TgtIsDesign()
{
    return m_pTgtRawData->IsDesignDataSet();
}

// Decides in PutText between new levels and reading a text with what the variable has. A 3D table
// gets new levels only in the O2V layout.
bool CRawDataImpInterface::TgtCanCreateCatVars()
{
    if (!m_pTgtRawData->Is3DDataSet())
        return true;
    const auto* p = dynamic_cast<const CRaw3DData*>(m_pTgtRawData);
    return p && p->IsO2VDataLayout();
}
