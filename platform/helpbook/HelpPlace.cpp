#include "platform/helpbook/HelpPlace.h"

#include <algorithm>
#include <tuple>

namespace plat {

SPlaceRect KeepOnArea(SPlaceRect r, const SPlaceRect& area)
{
    r.width = std::min(r.width, area.width);
    r.height = std::min(r.height, area.height);
    r.x = std::clamp(r.x, area.x, area.Right() + 1 - r.width);
    r.y = std::clamp(r.y, area.y, area.Bottom() + 1 - r.height);
    return r;
}

int64_t Covered(const SPlaceRect& r, const std::vector<SPlaceRect>& parts)
{
    int64_t n = 0;
    for (const SPlaceRect& p : parts) {
        const int w = std::min(r.Right(), p.Right()) - std::max(r.x, p.x) + 1;
        const int h = std::min(r.Bottom(), p.Bottom()) - std::max(r.y, p.y) + 1;
        if (w > 0 && h > 0)
            n += int64_t{w} * h;
    }
    return n;
}

SPlaceRect PlaceBeside(int wantW, int wantH, const SPlaceRect& owner,
                       const std::vector<SPlaceRect>& keepClear, const SPlaceRect& area, int leastW,
                       int leastH)
{
    // The room on each side of the owner, and the size a side allows: the wanted one, or one
    // brought down to the room (not below the least).
    const int right = area.Right() - owner.Right(), left = owner.x - area.x;
    const int below = area.Bottom() - owner.Bottom(), above = owner.y - area.y;
    const auto across = [](int want, int room, int least) { return std::max(std::min(want, room), least); };
    std::vector<SPlaceRect> places;
    for (const bool bFitted : {false, true}) {
        const int wRight = bFitted ? across(wantW, right, leastW) : wantW;
        const int wLeft = bFitted ? across(wantW, left, leastW) : wantW;
        const int hBelow = bFitted ? across(wantH, below, leastH) : wantH;
        const int hAbove = bFitted ? across(wantH, above, leastH) : wantH;
        places.push_back({owner.Right() + 1, owner.y, wRight, wantH});
        places.push_back({owner.x - wLeft, owner.y, wLeft, wantH});
        places.push_back({owner.x, owner.Bottom() + 1, wantW, hBelow});
        places.push_back({owner.x, owner.y - hAbove, wantW, hAbove});
    }
    // (covered parts to keep clear, covered owner, minus the size): the least wins
    std::tuple<int64_t, int64_t, int64_t> best{-1, 0, 0};
    SPlaceRect chosen = KeepOnArea({owner.x, owner.y, wantW, wantH}, area);
    for (const SPlaceRect& p : places) {
        const SPlaceRect c = KeepOnArea(p, area);
        const std::tuple<int64_t, int64_t, int64_t> score{Covered(c, keepClear), Covered(c, {owner}),
                                                          -int64_t{c.width} * c.height};
        if (std::get<0>(best) < 0 || score < best) {
            best = score;
            chosen = c;
        }
    }
    return chosen;
}

} // namespace plat
