/*
 * Keeps two process-wide tables that turn a plot type, or a plot type with a layout code, into a
 * function making a new object. The first access through Tables fills in the standard plots and
 * layouts exactly once. Registrations and look-ups go through that step, so a later registration
 * replaces a standard entry instead of being overwritten by it. The scoped classes swap an entry
 * and put the old one back when destroyed.
 */
#include "plotting/PaneFactories.h"

#include "plotting/Layout.h"
#include "plotting/Plot.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

// The layout key sorts by plot type first, so the layouts of one type lie next to each other;
// IsPlotTypeImplemented depends on that.
struct STables {
    std::map<int32_t, PlotMaker> plots;
    std::map<std::pair<int32_t, int32_t>, SLayoutEntry> layouts;
};

template <class T>
PlotMaker MakerOf()
{
    return [] { return std::unique_ptr<CPlot>(new T()); };
}

// True while RegisterStandardLayouts runs inside call_once. RegisterLayout then skips Tables,
// since entering the same call_once again from within would deadlock.
bool g_bFilling = false;

// Gives the tables without filling them. As a local static they are built on first use, whatever
// the initialisation order of other source files.
STables& RawTables()
{
    static STables t;
    return t;
}

STables& Tables()
{
    static std::once_flag once;
    std::call_once(once, [] {
        STables& t = RawTables();
        // The plot classes of the graph plot types; the table plots register when they land.
        t.plots.emplace(PT_1V, MakerOf<C1VPlot>());
        t.plots.emplace(PT_2V, MakerOf<C2VPlot>());
        t.plots.emplace(PT_3V, MakerOf<C3VPlot>());
        t.plots.emplace(PT_HIS, MakerOf<CHisPlot>());
        t.plots.emplace(PT_MAT, MakerOf<CMatPlot>());
        t.plots.emplace(PT_CND, MakerOf<CCNDPlot>());
        t.plots.emplace(PT_PWD, MakerOf<CPwDPlot>());
        t.plots.emplace(PT_MNS, MakerOf<CMnSPlot>());
        t.plots.emplace(PT_BOX, MakerOf<CBoxPlot>());
        g_bFilling = true;
        RegisterStandardLayouts();
        g_bFilling = false;
    });
    return RawTables();
}

} // namespace

void RegisterPlot(int32_t nPlotType, PlotMaker make)
{
    Tables().plots[nPlotType] = std::move(make);
}

void RegisterLayout(int32_t nPlotType, int32_t nPlotLayout, LayoutMaker make, bool bHasMarkers)
{
    // RegisterStandardLayouts calls this while the tables are being filled.
    if (!g_bFilling)
        Tables();
    RawTables().layouts[{nPlotType, nPlotLayout}] = SLayoutEntry{std::move(make), bHasMarkers};
}

void UnregisterLayout(int32_t nPlotType, int32_t nPlotLayout)
{
    Tables().layouts.erase({nPlotType, nPlotLayout});
}

// An empty maker counts as no entry, because calling an empty std::function throws.
std::unique_ptr<CPlot> MakeRegisteredPlot(int32_t nPlotType)
{
    const auto& plots = Tables().plots;
    const auto it = plots.find(nPlotType);
    if (it == plots.end() || !it->second)
        return nullptr;
    return it->second();
}

// An exact entry with an empty maker yields null and does not fall back to PL_ANY. The pointer
// refers into the map and dies with the entry, so do not keep it across UnregisterLayout.
const SLayoutEntry* FindLayoutEntry(int32_t nPlotType, int32_t nPlotLayout)
{
    const auto& layouts = Tables().layouts;
    auto it = layouts.find({nPlotType, nPlotLayout});
    if (it == layouts.end())
        it = layouts.find({nPlotType, PL_ANY});
    if (it == layouts.end() || !it->second.make)
        return nullptr;
    return &it->second;
}

bool IsPlotTypeImplemented(int32_t nPlotType)
{
    const STables& t = Tables();
    const auto p = t.plots.find(nPlotType);
    if (p == t.plots.end() || !p->second)
        return false;
    // INT32_MIN is the smallest possible layout code, so this lands on the first layout of the
    // type, PL_ANY included, or on a later type if there is none.
    const auto l = t.layouts.lower_bound({nPlotType, INT32_MIN});
    return l != t.layouts.end() && l->first.first == nPlotType;
}

// Copies the old entry before RegisterLayout overwrites it. Nested replacements of one key must
// end in reverse order for the original to return.
CScopedLayoutEntry::CScopedLayoutEntry(int32_t nPlotType, int32_t nPlotLayout, LayoutMaker make,
                                       bool bHasMarkers)
    : m_nPlotType(nPlotType), m_nPlotLayout(nPlotLayout)
{
    auto& layouts = Tables().layouts;
    const auto it = layouts.find({nPlotType, nPlotLayout});
    if (it != layouts.end()) {
        m_bHadOld = true;
        m_Old = it->second;
    }
    RegisterLayout(nPlotType, nPlotLayout, std::move(make), bHasMarkers);
}

CScopedLayoutEntry::~CScopedLayoutEntry()
{
    if (m_bHadOld)
        RawTables().layouts[{m_nPlotType, m_nPlotLayout}] = m_Old;
    else
        RawTables().layouts.erase({m_nPlotType, m_nPlotLayout});
}

// Needs no separate flag for an earlier entry: an empty m_Old means there was nothing to restore,
// and the destructor then erases the key.
CScopedPlotEntry::CScopedPlotEntry(int32_t nPlotType, PlotMaker make) : m_nPlotType(nPlotType)
{
    auto& plots = Tables().plots;
    const auto it = plots.find(nPlotType);
    if (it != plots.end())
        m_Old = it->second;
    plots[nPlotType] = std::move(make);
}

CScopedPlotEntry::~CScopedPlotEntry()
{
    if (m_Old)
        RawTables().plots[m_nPlotType] = m_Old;
    else
        RawTables().plots.erase(m_nPlotType);
}
