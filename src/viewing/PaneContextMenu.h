#pragma once
// The context menu of a pane as a list of items: Edit (with Insert Draw Item and Mark), View (with
// Scaling, Viewpoint, Trend Lines, Uncertainty Test and Source), Go To and Save Plot, adapted to
// the document: the result viewer fills Source with the pane's sources, the other viewers have
// neither Source nor Mark, and a document of one pane has no Go To. The window builds its menu
// from the items and routes the chosen command as if chosen from the window's menu.

#include "viewer/ViewerMenus.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct SContextItem {
    int32_t nId = 0; ///< the command (0 for a separator or a sub-menu)
    std::string sText;
    bool bSeparator = false;
    std::vector<SContextItem> sub;
    bool IsPopup() const { return !bSeparator && nId == 0; }
};

/// The items of the pane's context menu. pSource: the result viewer's Source items of the pane.
std::vector<SContextItem> PaneContextMenu(int32_t nDocType, int32_t nPanes, const CMenuItems* pSource);
/// A sub-menu by its text, or null.
const SContextItem* FindContextPopup(const std::vector<SContextItem>& items, const std::string& sText);
/// Where the menu opens: the context-menu key (-1, -1) opens it at the client point (10, 10).
std::array<int32_t, 2> ContextMenuClientPoint(int32_t x, int32_t y);
