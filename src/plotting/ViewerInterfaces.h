#pragma once
// How plots and panes reach their viewer document, and how a viewer document reaches its panes.
// The viewer documents implement IViewerDocument; the plot panes implement IViewerPane.

#include "plotting/VectorSpec.h"

#include <array>
#include <cstdint>

class CDocData;
class CSubOpt;

/// The services of a viewer document that its panes and plots use.
class IViewerDocument {
public:
    virtual ~IViewerDocument() = default;
    /// Kind 1: the result-modified state (result viewers only); kind 2: the document's modified
    /// flag, and setting it tells the document's embedded items that it changed.
    virtual void SetModifiedState(int32_t nKind, bool bFlag) = 0;
    virtual bool GetModifiedState(int32_t nKind) const = 0;
    /// Set while saved panes are restored: plotting then stores every option group and the
    /// document makes no default plot.
    virtual bool IsRestoringPlots() const = 0;
    virtual CDocData& GetDocData() = 0;
};

/// Which items of a pane's context menu it includes (the Source groups 100 to 103).
struct SPaneMenuSetup {
    std::array<bool, 4> m_abIncluded{true, true, true, true};
};

/// One plot pane as the viewer document sees it.
class IViewerPane {
public:
    virtual ~IViewerPane() = default;
    /// Binds the pane to the document data.
    virtual void BindDocData(CDocData* pDocData) = 0;
    /// Prepares the pane for predefined plots.
    virtual void InitializePredefined() = 0;
    /// Builds the pane's plot of a plot type from the document's selected vectors; with bAdd the
    /// plot is added to those already shown.
    virtual bool DoPlot(int32_t nPlotType, bool bAdd, IViewerDocument& doc) = 0;
    virtual void AutoScale() = 0;
    /// Takes a copy of another pane's plots and layout.
    virtual void CopyPlotsFrom(const IViewerPane& src) = 0;

    virtual int32_t GetCurPlotType() const = 0;
    virtual int32_t GetPlotID() const = 0;
    virtual void SetPlotID(int32_t id) = 0;
    virtual int32_t GetNumPlots() const = 0;
    /// Selection nVecNo (1 to 3) of plot nPlot (from 0).
    virtual CSelVector GetPlotSelVector(int32_t nPlot, int32_t nVecNo) const = 0;
    /// Plots that failed while the pane plotted, and the reason code of the failures.
    virtual int32_t GetNumFailedPlots() const = 0;
    virtual int32_t GetFailReason() const = 0;

    virtual CSubOpt& GetSubOpt() = 0;
    virtual std::array<int32_t, 3> GetAxisTypes() const = 0;
    virtual void SetAxisTypes(int32_t x, int32_t y, int32_t z) = 0;
    virtual int32_t GetExtraValue() const = 0;
    virtual void SetExtraValue(int32_t n) = 0;
    virtual std::array<float, 4> GetBiPlotValues() const = 0;
    virtual void SetBiPlotValues(const std::array<float, 4>& v) = 0;
    /// True while the pane shows its plot layout (not the numeric display).
    virtual bool IsShowingLayout() const = 0;
    /// True when the pane's plot has a layout to show; a table has none.
    virtual bool CanShowLayout() const { return true; }
    virtual SPaneMenuSetup GetMenuSetup() const = 0;
    virtual void SetMenuSetup(const SPaneMenuSetup& setup) = 0;
    /// The pane flag the influence projection sets.
    virtual void SetInfluenceFlag(bool b) = 0;
    /// The pane's draw items as stored with a result's remembered panes: a 16-bit count, then each
    /// item with its class record (none without items).
    virtual std::vector<uint8_t> StoreDrawings() const { return {}; }
    /// Takes draw items stored so; false (the pane unchanged) when the bytes are damaged.
    virtual bool LoadDrawings(const std::vector<uint8_t>&) { return false; }
};
