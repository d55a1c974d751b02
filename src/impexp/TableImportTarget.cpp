/*
 * Writes imported cells into a table the target owns and gives that table away once the import has
 * ended. Numbers, logical values and blanks go straight to the base class, while a text in a data
 * cell is stored as a blank and kept aside under its target column and row. Whatever is put into
 * the same cell later replaces the kept text. ExitImport then settles each column with kept texts,
 * and only after it does TakeTable release the table.
 */
#include "impexp/TableImportTarget.h"

#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "matrix/VarProps.h"

#include <vector>

namespace impexp_detail {

STableHolder::STableHolder()
{
    RegisterDataTableClasses();
    m_pOwnTable = std::make_unique<CRawData>();
    m_pOwnTable->Initialize();
}

} // namespace impexp_detail

// STableHolder is the first base, so the table is built before its pointer is passed on here and
// is destroyed after the target that uses it.
CTableImportTarget::CTableImportTarget(int32_t nImportMode)
    : CRawDataImpInterface(nImportMode, m_pOwnTable.get(), nullptr, 0)
{}

CTableImportTarget::~CTableImportTarget() = default;

// Gives 0 once TakeTable has moved the table out.
int32_t CTableImportTarget::GetNumRows() const
{
    return m_pOwnTable ? m_pOwnTable->GetNumSam() : 0;
}

int32_t CTableImportTarget::GetNumCols() const
{
    return m_pOwnTable ? m_pOwnTable->GetNumVar() : 0;
}

// Maps a source cell to the table: with a first row of 10 and an offset of 5, source row 12
// becomes row 7. The sums are 64-bit so that they cannot overflow, and the outputs stay untouched
// on false.
bool CTableImportTarget::TargetCell(int32_t nRow, int32_t nCol, int32_t& nTgtRow, int32_t& nTgtCol) const
{
    const int64_t r = int64_t(nRow) - m_DataRange.m_nFirstRow + m_nTgtRowOffset;
    const int64_t c = int64_t(nCol) - m_DataRange.m_nFirstCol + m_nTgtColOffset;
    if (r < 0 || c < 0 || r >= m_nTgtHeight || c >= m_nTgtWidth)
        return false;
    nTgtRow = int32_t(r);
    nTgtCol = int32_t(c);
    return true;
}

// Acts on data cells only, so a put under another focus leaves the kept texts alone. A column may
// be left with an empty map, which BuildCategories skips.
void CTableImportTarget::ForgetText(int32_t nRow, int32_t nCol)
{
    int32_t r = 0, c = 0;
    if (m_nFocus != FOCUS_DATA || m_mTexts.empty() || !TargetCell(nRow, nCol, r, c))
        return;
    if (auto it = m_mTexts.find(c); it != m_mTexts.end())
        it->second.erase(r);
}

// A text left behind here would later be counted as lost although the cell holds a number.
bool CTableImportTarget::PutValue(int32_t nRow, int32_t nCol, double dValue)
{
    ForgetText(nRow, nCol);
    return CRawDataImpInterface::PutValue(nRow, nCol, dValue);
}

bool CTableImportTarget::PutBool(int32_t nRow, int32_t nCol, bool bValue)
{
    ForgetText(nRow, nCol);
    return CRawDataImpInterface::PutBool(nRow, nCol, bValue);
}

// A text left behind here could return as a level in a cell that was blanked after it.
bool CTableImportTarget::PutBlank(int32_t nRow, int32_t nCol)
{
    ForgetText(nRow, nCol);
    return CRawDataImpInterface::PutBlank(nRow, nCol);
}

void CTableImportTarget::PutValueRun(int32_t nRow, int32_t nCol, bool bColumn, const double* pValues,
                                     int32_t n)
{
    // Held texts of data cells must be forgotten cell by cell.
    if (m_nFocus == FOCUS_DATA && !m_mTexts.empty())
        CImportInterface::PutValueRun(nRow, nCol, bColumn, pValues, n);
    else
        CRawDataImpInterface::PutValueRun(nRow, nCol, bColumn, pValues, n);
}

// Makes the same choice as PutValueRun: the base target's block write is used only while no data
// text is held.
void CTableImportTarget::PutColumnRuns(int32_t nRow, int32_t nCol, const double* pValues, int32_t nRows,
                                       int32_t nCols)
{
    if (m_nFocus == FOCUS_DATA && !m_mTexts.empty())
        CImportInterface::PutColumnRuns(nRow, nCol, pValues, nRows, nCols);
    else
        CRawDataImpInterface::PutColumnRuns(nRow, nCol, pValues, nRows, nCols);
}

bool CTableImportTarget::PutText(int32_t nRow, int32_t nCol, const char* sText)
{
    if (m_nFocus != FOCUS_DATA)
        return CRawDataImpInterface::PutText(nRow, nCol, sText);
    // The cell is missing until ExitImport decides what its column is.
    if (!CRawDataImpInterface::PutBlank(nRow, nCol))
        return false;
    // A cell the base accepts but that lies outside the table counts as delivered, and its text is
    // not kept.
    int32_t r = 0, c = 0;
    if (!TargetCell(nRow, nCol, r, c))
        return true;
    // Null is read as an empty text. Trimming turns " ab " into "ab", and a text of blanks alone
    // removes any text kept for the cell before.
    std::string s(sText ? sText : "");
    const size_t b = s.find_first_not_of(" \t\r\n\f\v");
    s = b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(" \t\r\n\f\v") - b + 1);
    if (s.empty())
        m_mTexts[c].erase(r);
    else
        m_mTexts[c][r] = std::move(s);
    return true;
}

void CTableImportTarget::BuildCategories()
{
    for (auto& [nCol, texts] : m_mTexts) {
        if (texts.empty())
            continue;
        CVarProps* pProps = GetTgtColInfo(nCol);
        if (!pProps)
            continue;
        // Text cells were stored as missing, so a single value that is not missing proves that the
        // column also holds numbers.
        bool bAllText = pProps->GetVarLevelType() == VL_REAL_VALUE && !pProps->IsMixtureVar();
        for (int32_t r = 0; r < m_nTgtHeight && bAllText; ++r) {
            const float* p = GetTgtCellValuePtr(pProps, r);
            if (p && !IsMiss(*p))
                bAllText = false;
        }
        if (bAllText) {
            // Levels are added to a copy, so a column that turns out to have too many keeps its
            // properties.
            CVarProps cat(*pProps);
            cat.SetDataType(DT_CATEGORY);
            cat.SetVarLevelType(VL_N_LEVEL);
            cat.GetLevels().clear();
            std::vector<std::pair<int32_t, int32_t>> codes;
            codes.reserve(texts.size());
            // The map runs by ascending row, which gives the levels their order. If the third of
            // three texts is refused, `codes` holds 2 entries against 3 texts and the column is
            // not converted.
            for (const auto& [r, s] : texts) {
                const int32_t k = cat.AddCatLevel(s.c_str());
                if (k < 0)
                    break;
                codes.emplace_back(r, k);
            }
            if (codes.size() == texts.size()) {
                m_nTextsAsLevels += int64_t(texts.size());
                *pProps = cat;
                pProps->BuildFormatString();
                for (const auto& [r, k] : codes)
                    if (float* p = GetTgtCellValuePtr(pProps, r))
                        *p = float(k);
                continue;
            }
        }
        // Reached by columns that stay numeric. Their text cells are already blank, so only the
        // counts change.
        AddReplacedWithMissing(int64_t(texts.size()), true);
        for (const auto& [r, s] : texts)
            CountDatesReplaced(s, 1);
        m_nTextsAsMissing += int64_t(texts.size());
    }
    m_mTexts.clear();
}

// The order matters: rows still held must be in the table before BuildCategories scans its cells,
// and the categories must be settled before the base class ends the import.
void CTableImportTarget::ExitImport()
{
    FlushHeldRows();
    if (m_bImportStarted)
        BuildCategories();
    CRawDataImpInterface::ExitImport();
}

std::unique_ptr<CRawData> CTableImportTarget::TakeTable()
{
    if (!IsTgtCreated() || m_bImportStarted || !m_pOwnTable || m_pOwnTable->GetMatrixList().empty())
        return nullptr;
    // The base class's references to the table are dropped before ownership moves, so the target
    // cannot touch a table that is now the caller's. A second call finds no table and returns
    // null.
    m_pTgtMatrixInfo.reset();
    m_pTgtRawData = nullptr;
    return std::move(m_pOwnTable);
}
