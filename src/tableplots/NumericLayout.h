#pragma once
// The layout of every plot a pane shows as a table. Drawing writes only texts into the drawing
// context (header lines at the top, the identification line at the bottom); the numbers live in
// a table model the layout fills once per state and keeps over the remaining area, where the
// pane's window shows it. Printing asks the model for the current page; copying takes its text.
//
// A failure while building or drawing is told once; until the table's state changes (a new
// assignment, a rebuild the subclass asks for, a switch to or from the full-screen window) the
// pane then shows the text of the failure instead of a new message box on every paint.

#include "plotting/Layout.h"
#include "plotting/PlotSurface.h"
#include "viewing/ViewerTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CNumericPlot;
class CPlot;

class CNumericLayout : public CLayout, public ITableLayout {
public:
    CNumericLayout();
    ~CNumericLayout() override;

    /// Draws header, identification line and table (or its printed page) in one pass; false
    /// after a failure (told once per state, see above).
    bool DrawPlot(CUserDC* pDC, void* pViewerView, int32_t* pTimerID) override;
    void CalcPlotRange() override {}
    bool PreInitPlot() override { return true; }
    void PlotIDLine() override;
    void DrawFrame() override {}
    /// Builds the table when it is not built, then prints the current page on a printer.
    void Plot() override;
    void PostPlot() override {}
    /// The layout's plot (null before InitPlotView or for the numerical view).
    virtual CPlot* GetPlot() const = 0;

    // --- ITableLayout ---
    /// The table, built first when it is not (an empty table when that fails).
    CViewerTable& GetTable() override;
    bool GetTableRect(SDevRect& rc) const override;
    uint32_t GetTableVersion() const override { return m_nTableVersion; }

    /// The table as tab-separated text (built first when needed).
    std::string FormatClipboardData();
    /// rows x columns x 64 of the built table (the row names included).
    int64_t GetClipboardDataSize() const;
    /// The page the next printer drawing prints (from 1) and whether columns print in colour.
    void SetPrintPage(int32_t nPage) { m_nPrintPage = nPage; }
    int32_t GetPrintPage() const { return m_nPrintPage; }
    /// The page and its rows and value columns for a table without a table plot of its own (the
    /// numerical view); the table plots page by their plot.
    void SetPrintPaging(int32_t nPage, int32_t nRowsPerPage, int32_t nColsPerPage)
    {
        m_nPrintPage = nPage;
        m_nPrintRows = nRowsPerPage;
        m_nPrintCols = nColsPerPage;
    }
    int32_t GetPrintRowsPerPage() const { return m_nPrintRows; }
    int32_t GetPrintColsPerPage() const { return m_nPrintCols; }
    bool m_bPrintColors = false;

    /// Forgets the built table and a failure told: the next drawing builds it again.
    void ResetTable();
    bool IsTableBuilt() const { return m_bTableBuilt; }
    bool HasFailed() const { return m_bFailed; }
    const std::string& GetFailText() const { return m_sFailText; }
    const CFloatRect& GetPrintRect() const { return m_rcPrint; }

protected:
    /// Fills the (new, empty) table from the plot: Initialize, rows, cells, values, strategies.
    virtual void FillTable(CViewerTable& table) = 0;
    /// Whether the built table no longer matches the plot (the subclass's own triggers).
    virtual bool NeedsRebuild() const { return false; }
    /// The plot to draw, checked: exactly one plot in the list and of class T.
    template <class T>
    T* FirstPlotAs(const char* sTag)
    {
        if (!CheckOnePlot(sTag))
            return nullptr;
        T* p = dynamic_cast<T*>(m_pPlotList->front());
        VCHECK_EXPR(p != nullptr, "m_pPlot != NULL", sTag);
        return p;
    }
    bool CheckOnePlot(const char* sTag);
    /// Selects the text font, sets the identification height, draws the header lines and
    /// computes the table's rectangles below them.
    void InitTableView(const std::vector<std::string>& header);
    /// Initialize with the plot's column names and one row per row name (name, ordinal).
    bool StartTable(CViewerTable& table, const CNumericPlot& plot, bool bNoRowNames = false);
    /// Copies the links for an assignment from a layout of the same code (an internal-error
    /// report otherwise); the table is built anew.
    CLayout& AssignLayout(const CLayout& src, int32_t nLayoutCode, const char* sTag);
    /// Builds the table now; false (after the box) when it failed.
    bool BuildTable();

    std::unique_ptr<CViewerTable> m_pTable;
    SDevRect m_rcTable{};
    CFloatRect m_rcPrint;
    bool m_bTableBuilt = false;
    bool m_bFullScreenAtBuild = false;

private:
    bool IsFullScreen() const;
    void Fail(const std::string& sText);
    void DrawFailText();

    uint32_t m_nTableVersion = 0;
    int32_t m_nPrintPage = 1;
    int32_t m_nPrintRows = 0, m_nPrintCols = 0;
    bool m_bFailed = false;
    bool m_bHaveRect = false;
    std::string m_sFailText;
};

/// A table layout of fixed plot and layout codes whose checks report under its class name
/// ("<class>::<step>"): the assignment takes only a layout of its code.
class CTaggedNumericLayout : public CNumericLayout {
public:
    CLayout& operator=(const CLayout& src) override;

protected:
    CTaggedNumericLayout(int32_t nPlotType, int32_t nLayout, const char* sClass);
    std::string Tag(const char* sSuffix) const;

    const char* m_sClass;
};
