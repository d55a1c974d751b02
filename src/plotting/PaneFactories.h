#pragma once
// The tables through which a plot pane makes its plots and layouts: one plot maker per plot type and
// one layout maker per plot type and plot layout code (or any layout of the type). A plot type or
// layout without an entry is not implemented yet; the pane then says "Not Implemented" and stays as
// it was. Concrete layouts add their lines to RegisterStandardLayouts (StandardLayouts.cpp).

#include <cstdint>
#include <functional>
#include <memory>

class CLayout;
class CPlot;

/// Layout code of an entry that serves every plot layout of its plot type.
inline constexpr int32_t PL_ANY = -1;

using PlotMaker = std::function<std::unique_ptr<CPlot>()>;
using LayoutMaker = std::function<std::unique_ptr<CLayout>()>;

/// One layout entry: its maker and whether the layout picks points by the nearest marker.
struct SLayoutEntry {
    LayoutMaker make;
    bool bHasMarkers = false;
};

/// Registers (or replaces) the plot maker of a plot type.
void RegisterPlot(int32_t nPlotType, PlotMaker make);
/// Registers (or replaces) the layout maker of a plot type and plot layout code (PL_ANY: all).
void RegisterLayout(int32_t nPlotType, int32_t nPlotLayout, LayoutMaker make, bool bHasMarkers);
/// Removes an entry (tests).
void UnregisterLayout(int32_t nPlotType, int32_t nPlotLayout);

/// A new plot of the type, or null when no maker is registered.
std::unique_ptr<CPlot> MakeRegisteredPlot(int32_t nPlotType);
/// The entry for a type and layout (an exact code before PL_ANY), or null.
const SLayoutEntry* FindLayoutEntry(int32_t nPlotType, int32_t nPlotLayout);
/// Whether the type has a plot maker and at least one layout.
bool IsPlotTypeImplemented(int32_t nPlotType);

/// The layouts of the library; called once before the first look-up. Each concrete layout adds
/// its RegisterLayout line here.
void RegisterStandardLayouts();

/// Replaces one layout entry for its lifetime and restores the previous one (tests).
class CScopedLayoutEntry {
public:
    CScopedLayoutEntry(int32_t nPlotType, int32_t nPlotLayout, LayoutMaker make, bool bHasMarkers);
    ~CScopedLayoutEntry();
    CScopedLayoutEntry(const CScopedLayoutEntry&) = delete;
    CScopedLayoutEntry& operator=(const CScopedLayoutEntry&) = delete;

private:
    int32_t m_nPlotType, m_nPlotLayout;
    bool m_bHadOld = false;
    SLayoutEntry m_Old;
};

/// Replaces the plot maker of a type for its lifetime and restores the previous one (tests).
class CScopedPlotEntry {
public:
    CScopedPlotEntry(int32_t nPlotType, PlotMaker make);
    ~CScopedPlotEntry();
    CScopedPlotEntry(const CScopedPlotEntry&) = delete;
    CScopedPlotEntry& operator=(const CScopedPlotEntry&) = delete;

private:
    int32_t m_nPlotType;
    PlotMaker m_Old;
};
