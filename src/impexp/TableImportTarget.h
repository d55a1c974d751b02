#pragma once
// A headless import target that fills a new data table: the data range becomes the table's
// cells (row r, column c of the range is sample r + 1, variable c + 1), the name ranges its
// variable and sample names; delivered properties, names, sets and instrument parameters are kept.
// TakeTable builds the table after ExitImport.
//
// Cells: PutValue keeps the value as a single-precision number (a value that is not finite in
// single precision becomes missing and is counted); PutBlank a missing value; PutBool 1 or 0.
// PutText keeps the text; when the table is built, a column whose non-empty cells are all texts,
// with at most MAX_VAR_LEVELS distinct texts (letter case ignored), becomes a category variable
// with those levels in order of first appearance; in any other column a text becomes a missing
// value and is counted (GetNumCellsDropped). An empty text is a missing value.

#include "impexp/ImportInterface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CRawData;

class CTableImportTarget : public CImportInterface {
public:
    /// Most cells a new table takes (the cells are held as 4-byte values in memory).
    static constexpr int64_t MAX_CELLS = int64_t(1) << 30;

    explicit CTableImportTarget(int32_t nImportMode = IMPORT_FILE);
    ~CTableImportTarget() override;

    /// Accepts a non-empty data range of at most MAX_CELLS cells and name ranges of any size;
    /// otherwise tells the user why and refuses with m_nFailedRange = 3.
    bool CanImport(const CCellRange& data, const CCellRange& varNames, const CCellRange& samNames) override;
    bool PutValue(int32_t nRow, int32_t nCol, double dValue) override;
    bool PutText(int32_t nRow, int32_t nCol, const char* sText) override;
    bool PutBool(int32_t nRow, int32_t nCol, bool bValue) override;
    bool PutBlank(int32_t nRow, int32_t nCol) override;
    bool PutVarProps(int32_t nCol, const CVarProps& props) override;
    bool PutSamProps(int32_t nRow, const CSamProps& props) override;
    bool PutVarName(int32_t nCol, const CName& name) override;
    bool PutSamName(int32_t nRow, const CName& name) override;
    /// User sets (types 0, 1, 21; type 0 by the source kind) are renumbered to the table and
    /// kept, a later set of the same name replacing an earlier one; predefined sets are left out.
    void PutSetUpdate(const CSet& set) override;
    void PutInstrParam(const char* sInstrParam) override;

    /// The table built from everything delivered (the caller owns it); null when no range was
    /// accepted or an import is still running. The target is empty afterwards.
    std::unique_ptr<CRawData> TakeTable();

    int32_t GetNumRows() const { return m_nRows; }
    int32_t GetNumCols() const { return m_nCols; }
    /// Texts and values that could not be kept as cells (became missing values).
    int64_t GetNumCellsDropped() const { return m_nDropped; }

private:
    /// The cell index of a data-focus position, or -1 outside the data range.
    int64_t DataCell(int32_t nRow, int32_t nCol) const;
    bool PutName(int32_t nRow, int32_t nCol, const std::string& sName);
    void BuildCategories();

    int32_t m_nRows = 0;
    int32_t m_nCols = 0;
    bool m_bAccepted = false;
    std::vector<float> m_afValues; // column-wise, m_nRows per column
    std::unordered_map<int64_t, std::string> m_mTexts;
    std::vector<std::string> m_asVarNames;
    std::vector<std::string> m_asSamNames;
    std::vector<std::unique_ptr<CVarProps>> m_apVarProps;
    std::vector<std::unique_ptr<CSamProps>> m_apSamProps;
    std::vector<std::unique_ptr<CSet>> m_apVarSets;
    std::vector<std::unique_ptr<CSet>> m_apSamSets;
    std::vector<std::string> m_asInstrParams;
    int64_t m_nDropped = 0;
};
