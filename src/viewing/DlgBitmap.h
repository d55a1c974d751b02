#pragma once
// The pictures of plot kinds that dialogs show: the number of the small or large picture of a plot
// type in a layout.

#include <cstdint>

class CDlgBitmap {
public:
    /// The picture of a plot type and layout: 0 for a matrix plot in a layout without one; -1, after
    /// the check "CDlgBitmap::GetID", for PT_DESIGN and the types after PT_TABLE.
    static int32_t GetID(int32_t nPlotType, int32_t nLayout, bool bLarge);
};

/// CDlgBitmap::GetID.
inline int32_t DlgBitmapID(int32_t nPlotType, int32_t nLayout, bool bLarge)
{
    return CDlgBitmap::GetID(nPlotType, nLayout, bLarge);
}
