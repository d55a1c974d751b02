/*
 * Keeps four process-wide tables of callables and hands their entries out by key. Writes go
 * through Put and reads through Get, both on the single Registry(), so an empty function never
 * stays in a table. The Scoped functions register an entry and wrap its undo in a
 * CScopedRegistration, whose destructor registers the previous entry again. The tables carry no
 * lock, so registration must not overlap with a lookup on another thread.
 */
#include "viewer/PlotDispatch.h"

#include <map>
#include <utility>

namespace {

struct SRegistry {
    std::map<int32_t, SelRecordMaker> records;
    std::map<std::pair<int32_t, int32_t>, PlotBuilder> builders;
    std::map<int32_t, DefaultPlotMaker> defaults;
    std::map<int32_t, PaneRestorer> restorers;
};

SRegistry& Registry()
{
    // Built on the first call, so a registration made during another source file's static
    // initialisation finds the maps ready.
    static SRegistry r;
    return r;
}

/// Stores or (for an empty function) removes an entry; returns the previous one.
template <class Map, class Key, class Fn>
Fn Put(Map& map, const Key& key, Fn fn)
{
    Fn old;
    if (auto it = map.find(key); it != map.end()) {
        old = std::move(it->second);
        // Erased first because emplace leaves the value of an existing key untouched.
        map.erase(it);
    }
    if (fn)
        map.emplace(key, std::move(fn));
    return old;
}

template <class Map, class Key>
const typename Map::mapped_type* Get(const Map& map, const Key& key)
{
    auto it = map.find(key);
    // The pointer survives changes to other keys, but not a new registration of its own key, since
    // Put erases the node.
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

SelRecordMaker RegisterSelRecord(ESelRecord eRecord, SelRecordMaker make)
{
    return Put(Registry().records, static_cast<int32_t>(eRecord), std::move(make));
}

PlotBuilder RegisterPlotBuilder(int32_t idPlot, int32_t nResultClass, PlotBuilder build)
{
    return Put(Registry().builders, std::make_pair(idPlot, nResultClass), std::move(build));
}

DefaultPlotMaker RegisterDefaultPlot(int32_t nResultClass, DefaultPlotMaker make)
{
    return Put(Registry().defaults, nResultClass, std::move(make));
}

PaneRestorer RegisterPaneRestorer(int32_t idPlot, PaneRestorer restore)
{
    return Put(Registry().restorers, idPlot, std::move(restore));
}

std::unique_ptr<IPlotSelRecord> MakeSelRecord(ESelRecord eRecord)
{
    const SelRecordMaker* make = Get(Registry().records, static_cast<int32_t>(eRecord));
    return make ? (*make)() : nullptr;
}

const PlotBuilder* FindPlotBuilder(int32_t idPlot, int32_t nResultClass)
{
    if (const PlotBuilder* b = Get(Registry().builders, std::make_pair(idPlot, nResultClass)))
        return b;
    // For plot 7 and class 2 the key (7, 2) is tried first, then (7, -1).
    return Get(Registry().builders, std::make_pair(idPlot, RC_ANY));
}

const DefaultPlotMaker* FindDefaultPlot(int32_t nResultClass)
{
    return Get(Registry().defaults, nResultClass);
}

const PaneRestorer* FindPaneRestorer(int32_t idPlot)
{
    return Get(Registry().restorers, idPlot);
}

CScopedRegistration ScopedSelRecord(ESelRecord eRecord, SelRecordMaker make)
{
    auto old = std::make_shared<SelRecordMaker>(RegisterSelRecord(eRecord, std::move(make)));
    // The shared pointer lets this const lambda move the old maker out. Nested scopes on one key
    // must end in reverse order, or the last to end puts back an entry already retired.
    return CScopedRegistration([eRecord, old] { RegisterSelRecord(eRecord, std::move(*old)); });
}

CScopedRegistration ScopedPlotBuilder(int32_t idPlot, int32_t nResultClass, PlotBuilder build)
{
    auto old = std::make_shared<PlotBuilder>(RegisterPlotBuilder(idPlot, nResultClass, std::move(build)));
    return CScopedRegistration(
        [idPlot, nResultClass, old] { RegisterPlotBuilder(idPlot, nResultClass, std::move(*old)); });
}

CScopedRegistration ScopedDefaultPlot(int32_t nResultClass, DefaultPlotMaker make)
{
    auto old = std::make_shared<DefaultPlotMaker>(RegisterDefaultPlot(nResultClass, std::move(make)));
    return CScopedRegistration([nResultClass, old] { RegisterDefaultPlot(nResultClass, std::move(*old)); });
}

CScopedRegistration ScopedPaneRestorer(int32_t idPlot, PaneRestorer restore)
{
    auto old = std::make_shared<PaneRestorer>(RegisterPaneRestorer(idPlot, std::move(restore)));
    return CScopedRegistration([idPlot, old] { RegisterPaneRestorer(idPlot, std::move(*old)); });
}
