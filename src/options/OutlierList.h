#pragma once
// The lists of what a result reported about itself, without windows: the object warnings of a
// result as rows of an outlier list (columns, cell texts, sorting by any column, the "PCs" column
// left out for MLR results), and the four recommendations a curve-resolution run left.

#include "datatable/ObjectWarnings.h"
#include "matrix/ObjectWarnLimits.h"

#include <cstdint>
#include <string>
#include <vector>

class CResData;

/// Sort orders of the outlier list.
inline constexpr int32_t OUTLIER_SORT_ASCENDING = 16, OUTLIER_SORT_DESCENDING = 32;

struct SOutlierRow {
    OBJWARNING w;
    std::string sDescription;
    float fLimit = 0.0f;
};

class COutlierList {
public:
    /// The result kinds that have object warnings.
    static bool IsAcceptedKind(int32_t nFileTypeCode);
    /// Whether the result's warnings are on and it counts at least one object warning; read
    /// failures are told ("%s:\n%s\n\nCannot Proceed") and answer false.
    static bool HasObjectWarnings(CResData* pResData);

    /// Binds a result of an accepted kind (false otherwise: the list forgets any result).
    bool Initialize(CResData* pResData, const std::string& sFileName);
    CResData* GetResData() const { return m_pResData; }
    const std::string& GetFileName() const { return m_sFileName; }

    /// Reads the rows anew (the sort state stays). The count is checked against the records the
    /// warnings file holds: a file that ends early is told as a file error, the rows read stay.
    void ShowOutliers();
    bool HasPCsColumn() const { return !m_bNoPCsColumn; }
    /// The column heads as shown ("PCs" first unless left out).
    std::vector<std::string> GetColumnHeads() const;
    size_t GetNumRows() const { return m_rows.size(); }
    const SOutlierRow& GetRow(size_t i) const { return m_rows[i]; }
    /// The text of a shown column; a number of -1 leaves its cell empty.
    std::string CellText(size_t nRow, int32_t nShownColumn) const;

    /// A click on a column head: the same column toggles the order, another sorts ascending.
    void OnColumnClick(int32_t nShownColumn);
    int32_t GetSortColumn() const { return m_nSortColumn; }
    int32_t GetSortOrder() const { return m_nSortOrder; }
    /// -1, 0 or 1 for two rows by a column of the full set (0 "PCs" .. 6 "Value").
    static int Compare(const SOutlierRow& a, const SOutlierRow& b, int32_t nFullColumn, int32_t nOrder);

private:
    int32_t FullColumn(int32_t nShownColumn) const
    {
        return m_bNoPCsColumn ? nShownColumn + 1 : nShownColumn;
    }

    int32_t m_nSortColumn = 0;
    int32_t m_nSortOrder = OUTLIER_SORT_ASCENDING;
    bool m_bNoPCsColumn = false;
    CObjectWarnLimits m_Limits;
    CResData* m_pResData = nullptr;
    std::string m_sFileName;
    std::vector<SOutlierRow> m_rows;
};

/// One row of the recommendation list of a curve-resolution result.
struct SRecommendationRow {
    std::string sType;
    std::string sPreviousSetting;
    std::string sRecommendation;
};

/// The four rows of a curve-resolution result ("Type", "Previous Setting", "Recommendation"); none
/// for another kind of result.
std::vector<SRecommendationRow> MCRRecommendationRows(CResData* pResData);
