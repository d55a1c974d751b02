/*
 * Two lookup lists: one turns a dialog key into a plot format and four plot ids, the other turns a
 * plot id and the current layouts into a preview picture number. Both keep their entries in the
 * order added and search from the end, so a later entry hides an earlier one with the same key. A
 * failed lookup is reported and falls back to the first entry, which makes the first entry added
 * the default. The picture table is built once, on first use, and is read-only afterwards.
 */
#include "plotdlgs/SelTable.h"

#include "base/Assert.h"
#include "plotting/PlotTypes.h"
#include "store/SubOpt.h"

#include <initializer_list>

// Duplicate keys are accepted; the older entry becomes visible again when the newer one is
// deleted.
void CSelTable::AddItem(int32_t nKey, int32_t nFormat, int32_t nId1, int32_t nId2, int32_t nId3, int32_t nId4)
{
    m_items.push_back({nKey, nFormat, {nId1, nId2, nId3, nId4}});
}

// The pointer leads into the vector, so it must not be kept across an AddItem, DelItem or
// RemoveAll.
const SSelItem* CSelTable::FindItem(int32_t nKey) const
{
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (it->nKey == nKey)
            return &*it;
    VCHECK_EXPR(false, "found", "CMBList::FindItem");
    if (!VCHECK_EXPR(!m_items.empty(), "pItem", "CMBList::FindItem"))
        return nullptr;
    return &m_items.front();
}

bool CSelTable::DelItem(int32_t nKey)
{
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (it->nKey == nKey) {
            // A reverse iterator's base lies one element further on, so the iterator is advanced
            // before conversion. With three entries and a match on the last, it.base() is end()
            // and std::next(it).base() is index 2, the match itself.
            m_items.erase(std::next(it).base());
            return true;
        }
    VCHECK_EXPR(false, "pItem", "CSelTable::DelItem");
    return true;
}

bool CPlotToBM::AddItem(int32_t nPlotId, int32_t nLayout1V, int32_t nLayoutMat, int32_t nPicture)
{
    m_items.push_back({nPlotId, nLayout1V, nLayoutMat, nPicture});
    return true;
}

namespace {

// Zero is a wildcard in the entry only. An entry with nLayout1V 0 fits each layout asked for, but
// a caller passing 0 matches only entries that hold 0 there.
bool Fits(const SPlotPicture& p, int32_t nPlotId, int32_t nLayout1V, int32_t nLayoutMat)
{
    return p.nPlotId == nPlotId && (p.nLayout1V == 0 || p.nLayout1V == nLayout1V) &&
           (p.nLayoutMat == 0 || p.nLayoutMat == nLayoutMat);
}

} // namespace

// An entry for one layout has to be added after a general one for the same plot id, or the general
// one is found first.
const SPlotPicture* CPlotToBM::FindItem(int32_t nPlotId, int32_t nLayout1V, int32_t nLayoutMat) const
{
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (Fits(*it, nPlotId, nLayout1V, nLayoutMat))
            return &*it;
    VCHECK_EXPR(false, "found", "CPlotToBM::FindItem");
    if (!VCHECK_EXPR(!m_items.empty(), "pItem", "CPlotToBM::FindItem"))
        return nullptr;
    return &m_items.front();
}

int32_t CPlotToBM::GetPictureNo(int32_t nPlotId, int32_t nLayout1V, int32_t nLayoutMat) const
{
    const SPlotPicture* p = FindItem(nPlotId, nLayout1V, nLayoutMat);
    return p ? p->nPicture : 1;
}

bool CPlotToBM::DelItem(int32_t nPlotId, int32_t nLayout1V, int32_t nLayoutMat)
{
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (Fits(*it, nPlotId, nLayout1V, nLayoutMat)) {
            m_items.erase(std::next(it).base());
            return true;
        }
    VCHECK_EXPR(false, "pItem", "CPlotToBM::DelItem");
    return true;
}

namespace {

struct SLayoutRow {
    std::initializer_list<int32_t> ids;
    int32_t a, b, c, d; ///< the pictures of the four layouts
};

void Fill(CPlotToBM& t)
{
    // Plot 0 first: a lookup that finds nothing shows the empty screen.
    t.AddItem(0, 0, 0, 1);
    // The columns a to d follow the order of the AddItem calls below: curve, bars, accumulated
    // bars, symbols. Plot 12 shown as bars therefore gets picture 62. The matrix layout stays 0,
    // as it does not matter for these plots.
    const SLayoutRow byLine[] = {
        {{1, 4, 5, 16, 17, 18, 19}, 51, 49, 53, 55},
        {{12, 13, 14, 15, 69, 11012, 11013}, 63, 62, 84, 85},
        {{25, 26}, 59, 58, 84, 85},
        {{30, 34, 65, 66, 67, 68, 79}, 39, 37, 94, 95},
        {{32, 46, 47}, 52, 50, 53, 55},
        {{51}, 57, 56, 53, 55},
        {{59, 60, 61}, 76, 75, 94, 95},
        {{1012, 1013, 1014, 1015, 1069, 12012, 12013}, 69, 68, 86, 87},
        {{1034, 1079}, 42, 41, 96, 97},
        {{2012, 2013, 2014, 2016, 2069, 13012, 13013}, 65, 64, 86, 88},
        {{100012, 100013, 100014, 100015, 111012, 111013}, 30, 29, 89, 90},
        {{101012, 101013, 101014, 101015, 112012, 112013}, 36, 35, 91, 92},
        {{102012, 102013, 102014, 102015, 113012, 113013}, 32, 31, 91, 93},
    };
    for (const SLayoutRow& r : byLine)
        for (int32_t id : r.ids) {
            t.AddItem(id, PL_1V_CURVE, 0, r.a);
            t.AddItem(id, PL_1V_BARS, 0, r.b);
            t.AddItem(id, PL_1V_ACC_BARS, 0, r.c);
            t.AddItem(id, PL_1V_SYMBOLS, 0, r.d);
        }
    // Here the columns are map, contour, bars and landscape: plot 53 as a contour gets picture 99.
    const SLayoutRow byMatrix[] = {
        {{20, 21, 33, 45}, 72, 72, 71, 72},
        {{53}, 98, 99, 82, 82},
    };
    for (const SLayoutRow& r : byMatrix)
        for (int32_t id : r.ids) {
            t.AddItem(id, 0, PL_MAT_MAP, r.a);
            t.AddItem(id, 0, PL_MAT_CONTOUR, r.b);
            t.AddItem(id, 0, PL_MAT_BARS, r.c);
            t.AddItem(id, 0, PL_MAT_LANDSCAPE, r.d);
        }
    struct SOne {
        std::initializer_list<int32_t> ids;
        int32_t nPicture;
    };
    const SOne single[] = {
        {{54}, 1},
        {{29, 48}, 2},
        {{56}, 3},
        {{22, 23}, 5},
        {{99926}, 6},
        {{2, 6, 7, 27, 28, 75}, 7},
        {{57, 58}, 9},
        {{31, 64}, 11},
        {{43}, 12},
        {{pidDesignPlot}, 15},
        {{8}, 13},
        {{24}, 15},
        {{3, 9, 10, 89}, 17},
        {{11}, 19},
        {{41}, 20},
        {{55, 62}, 21},
        {{40}, 22},
        {{44, 52}, 23},
        {{49}, 24},
        {{80}, 25},
        {{36}, 37},
        {{1036}, 41},
        {{38}, 43},
        {{1038}, 44},
        {{35, 37}, 70},
        {{1016}, 72},
        {{42}, 77},
        {{39, 63}, 78},
        {{1039}, 79},
        {{50}, 80},
        {{81}, 81},
        {{4002}, 82},
        {{78}, 83},
        {{4000}, 98},
        {{4001}, 99},
        {{87}, 100},
        {{86}, 101},
    };
    // With both layouts 0 these plots show the same picture in whatever layout; plot 36 gets 37.
    for (const SOne& r : single)
        for (int32_t id : r.ids)
            t.AddItem(id, 0, 0, r.nPicture);
}

} // namespace

const CPlotToBM& PlotPictures()
{
    // A local static is initialised once, even when several threads call at the same time. As the
    // table is const afterwards, entry pointers from it stay valid.
    static const CPlotToBM table = [] {
        CPlotToBM t;
        Fill(t);
        return t;
    }();
    return table;
}

void PictureSize(int32_t nSize, int32_t& w, int32_t& h)
{
    // A code outside the three falls through to the full size in both lines: 7 gives 148 x 110.
    w = nSize == PIC_QUARTER ? 74 : 148;
    h = nSize == PIC_FULL || (nSize != PIC_HALF && nSize != PIC_QUARTER) ? 110 : 55;
}
