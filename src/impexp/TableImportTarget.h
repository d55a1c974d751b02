#pragma once
// The import target of a new data table that no user watches (the exchange driver, tools and
// tests): the raw-data target over a table of its own, so cells, names, properties, sets and
// instrument parameters land exactly as in any other table. TakeTable hands the table over after
// ExitImport.
//
// Texts in data cells: there is nobody to ask which texts are levels, and the answer depends on
// the whole column, so the texts are held until ExitImport. A column whose cells are all texts
// or empty, with at most MAX_VAR_LEVELS distinct texts (letter case ignored), becomes a category
// variable with the texts as levels in the order they first appear; in any other column a text
// is a missing value and is counted with the values that could not be kept
// (GetNumCellsDropped). An empty text is a missing value.

#include "impexp/DataCntrImpInterface.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CRawData;

namespace impexp_detail {
/// Holds the table, so that it exists before the target that works on it.
struct STableHolder {
    STableHolder();
    std::unique_ptr<CRawData> m_pOwnTable;
};
} // namespace impexp_detail

class CTableImportTarget : private impexp_detail::STableHolder, public CRawDataImpInterface {
public:
    /// Most cells a new table takes (the cells are held as 4-byte values in memory).
    static constexpr int64_t MAX_CELLS = int64_t(1) << 30;

    explicit CTableImportTarget(int32_t nImportMode = IMPORT_FILE);
    ~CTableImportTarget() override;

    bool PutValue(int32_t nRow, int32_t nCol, double dValue) override;
    bool PutText(int32_t nRow, int32_t nCol, const char* sText) override;
    bool PutBool(int32_t nRow, int32_t nCol, bool bValue) override;
    bool PutBlank(int32_t nRow, int32_t nCol) override;
    void PutValueRun(int32_t nRow, int32_t nCol, bool bColumn, const double* pValues, int32_t n) override;
    void PutColumnRuns(int32_t nRow, int32_t nCol, const double* pValues, int32_t nRows,
                       int32_t nCols) override;
    void ExitImport() override;

    /// The table built from everything delivered (the caller owns it); null when no range was
    /// accepted or an import is still running.
    std::unique_ptr<CRawData> TakeTable();

    int32_t GetNumRows() const;
    int32_t GetNumCols() const;
    /// Texts and values that could not be kept as cells (became missing values).
    int64_t GetNumCellsDropped() const { return GetNumReplacedWithMissing(); }

private:
    /// The target cell (column, row) of a data cell, false outside the table.
    bool TargetCell(int32_t nRow, int32_t nCol, int32_t& nTgtRow, int32_t& nTgtCol) const;
    void ForgetText(int32_t nRow, int32_t nCol);
    void BuildCategories();

    /// Texts per target column, by target row.
    std::map<int32_t, std::map<int32_t, std::string>> m_mTexts;
};
