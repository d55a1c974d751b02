#pragma once
// The keyed lists between a plot dialog's controls, the selection records and the preview: the
// selection table (a key the dialog computes from its controls to a plot format and four plot
// ids) and the picture table (a plot id and the two default layouts to a preview picture).
// Entries added later are found first.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct SSelItem {
    int32_t nKey = 0;
    int32_t nFormat = 0;
    std::array<int32_t, 4> anId{};
};

class CSelTable {
public:
    void AddItem(int32_t nKey, int32_t nFormat, int32_t nId1, int32_t nId2, int32_t nId3, int32_t nId4);
    /// The entry of the key added last. Without one: the internal error "CMBList::FindItem"
    /// ("found") and the entry added first; on an empty table also "pItem" and null.
    const SSelItem* FindItem(int32_t nKey) const;
    /// Removes the entry FindItem gives ("CSelTable::DelItem", "pItem" when there is none).
    bool DelItem(int32_t nKey);
    size_t GetCount() const { return m_items.size(); }
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<SSelItem> m_items; ///< in the order added
};

struct SPlotPicture {
    int32_t nPlotId = 0;
    int32_t nLayout1V = 0;  ///< 0: any
    int32_t nLayoutMat = 0; ///< 0: any
    int32_t nPicture = 1;
};

class CPlotToBM {
public:
    bool AddItem(int32_t nPlotId, int32_t nLayout1V, int32_t nLayoutMat, int32_t nPicture);
    /// The entry added last that fits (layouts equal or 0 in the entry). Without one: the internal
    /// error "CPlotToBM::FindItem" ("found") and the entry added first; empty: also "pItem", null.
    const SPlotPicture* FindItem(int32_t nPlotId, int32_t nLayout1V, int32_t nLayoutMat) const;
    /// The picture of FindItem's entry (1, the empty screen, on an empty table).
    int32_t GetPictureNo(int32_t nPlotId, int32_t nLayout1V, int32_t nLayoutMat) const;
    bool DelItem(int32_t nPlotId, int32_t nLayout1V, int32_t nLayoutMat);
    size_t GetCount() const { return m_items.size(); }

private:
    std::vector<SPlotPicture> m_items;
};

/// The process's picture table, filled at first use: the 122 plot ids the preview knows.
const CPlotToBM& PlotPictures();

/// Preview picture sizes: full 148 x 110, half 148 x 55, quarter 74 x 55 pixels.
enum EPictureSize : int32_t { PIC_FULL = 1, PIC_HALF = 2, PIC_QUARTER = 3 };
/// The pixel size of a picture size code (full for an unknown code).
void PictureSize(int32_t nSize, int32_t& w, int32_t& h);
/// Preview monitor size in pixels.
inline constexpr int32_t kPreviewWidth = 187, kPreviewHeight = 160;
