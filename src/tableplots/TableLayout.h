#pragma once
// The numerical view of a graph pane: the numbers behind the pane's plots as a table, with the
// pane's identification line under it. A matrix plot shows its matrix, a box plot five statistics
// per plot and box, every other plot type one row per object number and one column per vector of
// each plot (cells outside a plot's own range empty). The marked samples and variables are
// highlighted by the columns' vector types.

#include "sets/Set.h"
#include "tableplots/NumericLayout.h"

#include <cstdint>
#include <string>
#include <vector>

class CTableLayout : public CNumericLayout {
public:
    explicit CTableLayout(int32_t nPlotType);
    CLayout& operator=(const CLayout& src) override;
    /// The numerical view has no single plot: an internal-error report and null.
    CPlot* GetPlot() const override;
    void InitPlotView() override;
    void PlotIDLine() override;
    void Plot() override;

    /// The marked samples, X- and Y-variables the table highlights (kept over rebuilds).
    void SetMarkedSets(const CSet& samples, const CSet& xVars, const CSet& yVars) override;
    /// The constant-term text of a regression-coefficient plot ("%f" of B0 or B0W), else the
    /// last one kept.
    std::string GetB0Text(const CPlot* pPlot);

    int32_t m_nRows = 0;
    int32_t m_nColumns = 0;
    int32_t m_nFirstObject = 0;
    int32_t m_nLastObject = 0;
    std::string m_sB0Text;

protected:
    void FillTable(CViewerTable& table) override;

private:
    /// The rows of a vector table: their names, and for each plot (in list order) the row of each
    /// of its objects from its first on (-1 for none).
    struct SRowPlan {
        std::vector<std::string> names;
        std::vector<std::vector<int32_t>> rowOf;
    };
    /// False when some object number is named differently by two plots.
    bool NumbersNameOneObject() const;
    /// A row per object number from m_nFirstObject to m_nLastObject.
    SRowPlan PlanRowsByNumber() const;
    /// A row per object name (the k-th object of a name in each plot on the k-th row of it).
    SRowPlan PlanRowsByName() const;
    void CreateVectorTable(CViewerTable& t);
    void CreateMatrixTable(CViewerTable& t);
    void CreateBoxTable(CViewerTable& t);
    void StartTable(CViewerTable& t, const std::vector<std::string>& headings);
    std::string GetColumnHeading(const CPlot& plot, int32_t k) const;
    /// The name of object nObject along direction nAxis of the first plot that holds it, or its
    /// number when it has none.
    std::string ObjectName(int32_t nObject, int32_t nAxis = 0) const;
    int32_t PlotID() const;

    CSet m_MarkedSamples, m_MarkedXVars, m_MarkedYVars;
};

/// Registers the numerical view as the numeric layout of every graph pane.
void RegisterTableLayout();
