#pragma once
// The layouts of the prediction, measured-and-predicted, classification and cross-correlation
// tables: the pane's plot header above the table (and the identification text when printed),
// one row per table row, the cells as right-aligned ten-character numbers (the classification
// codes as symbols) with their values kept for sorting.

#include "tableplots/NumericLayout.h"
#include "tableplots/ResultTables.h"

#include <cstdint>
#include <memory>
#include <string>

/// A value as a table cell: FormatFloat(value, 8, 3) right-aligned in 10 characters (longer texts
/// as they are).
std::string FormatTableCell(float fValue);

/// The common frame of the four: header, rows, value cells, strategies.
class CResultTableLayout : public CTaggedNumericLayout {
public:
    CResultTableLayout(int32_t nPlotType, int32_t nLayout, const char* sClass);
    CPlot* GetPlot() const override { return m_pPlot; }
    void InitPlotView() override;

protected:
    void FillTable(CViewerTable& table) override;
    /// The value of data cell (r, c) of the plot.
    virtual float Value(int32_t nRow, int32_t nCol) const = 0;
    /// The text of a data cell.
    virtual std::string CellText(int32_t nRow, int32_t nCol, float fValue) const;
    /// The plot's array of data cells (cell (r, c) at (r, c)) when Value reads it unchanged; null
    /// otherwise.
    virtual const CFloatArray* ValueArray() const { return nullptr; }
    /// The first nCols columns of the value array lent by the plot (see CLentValues); null: the
    /// table copies them.
    virtual std::shared_ptr<CLentValues> LentValues(int32_t /*nCols*/) const { return nullptr; }
    /// The formatter of value cells; null: the cells hold CellText.
    virtual CViewerTable::CellFormatter CellFormat() const { return FormatTableCell; }
    /// Sort strategies once the cells are in.
    virtual void SetStrategies(CViewerTable& table) const;
    /// Called after the table was started and before the rows are filled.
    virtual void BeforeRows() {}

    CResultTablePlot* m_pPlot = nullptr;
};

class CPredTabLayout : public CResultTableLayout {
public:
    CPredTabLayout();

protected:
    float Value(int32_t nRow, int32_t nCol) const override;
    const CFloatArray* ValueArray() const override;
    std::shared_ptr<CLentValues> LentValues(int32_t nCols) const override;
};

class CMeasPredLayout : public CResultTableLayout {
public:
    CMeasPredLayout();

protected:
    float Value(int32_t nRow, int32_t nCol) const override;
    const CFloatArray* ValueArray() const override;
    std::shared_ptr<CLentValues> LentValues(int32_t nCols) const override;
};

class CCrossCorrLayout : public CResultTableLayout {
public:
    CCrossCorrLayout();

protected:
    float Value(int32_t nRow, int32_t nCol) const override;
    const CFloatArray* ValueArray() const override;
};

/// Membership codes shown as "*" (1), " " (0), "?" (-1) and "m" (missing); the table follows the
/// document's significance level.
class CClassTabLayout : public CResultTableLayout {
public:
    CClassTabLayout();
    int32_t GetBuiltSigLevel() const { return m_nSigLevel; }

protected:
    bool NeedsRebuild() const override;
    void BeforeRows() override;
    float Value(int32_t nRow, int32_t nCol) const override;
    std::string CellText(int32_t nRow, int32_t nCol, float fValue) const override;
    CViewerTable::CellFormatter CellFormat() const override { return nullptr; }
    void SetStrategies(CViewerTable& table) const override;

private:
    int32_t DocSigLevel() const;
    int32_t m_nSigLevel = -1;
};

/// Registers the four plots, their layouts and their stored classes.
void RegisterResultTablePlots();
