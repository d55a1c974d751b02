/*
 * Keeps one process-wide table of listeners under rising ids, so that walking the map calls them
 * in the order they were added.
 */
#include "appcore/CoreNotices.h"

#include <map>
#include <vector>

namespace {

struct SListeners {
    int32_t nNext = 1;
    std::map<int32_t, CoreNoticeListener> map;
};

SListeners& Listeners()
{
    static SListeners s;
    return s;
}

} // namespace

int32_t AddCoreNoticeListener(CoreNoticeListener f)
{
    SListeners& s = Listeners();
    const int32_t id = s.nNext++;
    s.map.emplace(id, std::move(f));
    return id;
}

void RemoveCoreNoticeListener(int32_t nId)
{
    Listeners().map.erase(nId);
}

void PostCoreNotice(const SCoreNotice& notice)
{
    // A listener may add or remove listeners: the ones present now are told.
    std::vector<CoreNoticeListener> now;
    // Calling from a copy keeps the loop valid when the map changes; a listener removed during the
    // round is still called.
    for (const auto& [id, f] : Listeners().map)
        now.push_back(f);
    for (const CoreNoticeListener& f : now)
        if (f)
            f(notice);
}
