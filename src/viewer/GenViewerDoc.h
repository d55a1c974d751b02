#pragma once
// The general plot viewer: a viewer without data of its own whose plots are made from the three
// selected vectors of its document data, each naming a file, a matrix and a range of rows or
// columns. One operation turns the selected vectors into one or many plots of a plot type in one
// pane: one plot per member of the longest range, or every combination of two ranges of different
// lengths. It has no file and is never saved.

#include "viewer/ViewerDoc.h"

#include <cstdint>
#include <functional>

class CGenViewerDoc : public CViewerDoc {
public:
    CGenViewerDoc();

    /// Seven panes, document type PM_GENERAL.
    void CreateSubViews(bool bFlag) override;

    /// Plots the selected vectors in pane nSubView (0 to 6): line, 2-D and 3-D scatter plots may be
    /// added to the pane's plots of that type (bAdd); histograms, matrix and normal probability
    /// plots replace them; another type shows "Not Implemented". The view is then redrawn and the
    /// pane's identification refreshed. True when at least one plot was made.
    bool PerformPlot(int32_t nPlotType, int32_t nSubView, bool bAdd);
    /// Makes the plots the vectors' ranges call for; the number of plots that succeeded.
    int32_t DoGenPlot(int32_t nPlotType, int32_t nSubView, bool bAdd);
    /// The range type (0 to 3) and number of plots from the two largest range sizes: 1 one plot per
    /// member of the longest range, 2 two ranges of equal length advancing together, 3 every
    /// combination of two ranges of different lengths; 0 (no plots) for three ranges.
    static int32_t GetRangeType(int32_t& nNoOfPlots, int32_t nMax1, int32_t nMax2, int32_t nNoOfMulti,
                                int32_t nPlotType);

    /// "General Plot Viewer".
    static const char* GetTypeText() { return "General Plot Viewer"; }

    /// What the views do after a plot (the window layer installs it): redraw the panes.
    void SetViewUpdater(std::function<void()> f) { m_ViewUpdater = std::move(f); }

private:
    std::function<void()> m_ViewUpdater;
};
