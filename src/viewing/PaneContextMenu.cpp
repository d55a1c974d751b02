/*
 * Builds a pane's context menu as a tree of plain items, from the document type, the number of
 * panes and the list of sources. The Edit and View lists are filled and adapted first and then
 * moved into the menu, so later changes to them would have no effect on it. FindContextPopup
 * searches the finished tree, and ContextMenuClientPoint settles where the menu opens.
 */
#include "viewing/PaneContextMenu.h"

#include "plotting/PlotTypes.h"
#include "viewing/FrameUtil.h"

namespace {

// The id must not be 0, or IsPopup would take the item for a sub-menu.
SContextItem Item(int32_t nId, const char* s)
{
    SContextItem i;
    i.nId = nId;
    i.sText = s;
    return i;
}

SContextItem Sep()
{
    SContextItem i;
    i.bSeparator = true;
    return i;
}

// Leaves nId at 0, which marks the item as a sub-menu even when its list is empty.
SContextItem Popup(const char* s, std::vector<SContextItem> sub)
{
    SContextItem i;
    i.sText = s;
    i.sub = std::move(sub);
    return i;
}

} // namespace

std::vector<SContextItem> PaneContextMenu(int32_t nDocType, int32_t nPanes, const CMenuItems* pSource)
{
    const bool bResult = nDocType == PM_PREDEFINED;
    std::vector<SContextItem> edit = {
        Item(56290, "Cut"),
        Item(56291, "Copy"),
        Item(42425, "Copy All"),
        Item(56293, "Clear"),
        Sep(),
        Item(42404, "Options..."),
        Sep(),
        Popup("Insert Draw Item", {Item(42409, "Line"), Item(42411, "Text")}),
        Item(42412, "Delete Item"),
        Item(42413, "Item Properties..."),
    };
    if (bResult) {
        edit.push_back(Sep());
        edit.push_back(Popup("&Mark", {Item(42415, "Outliers Only"), Item(42419, "Test Samples Only"),
                                       Item(42420, "Evenly Distributed Samples Only..."),
                                       Item(42421, "Significant X-Variables Only"), Sep(),
                                       Item(42416, "With Rectangle"), Item(42418, "One By One"), Sep(),
                                       Item(42422, "Unmark All"), Item(42426, "Reverse &Marking")}));
    }
    std::vector<SContextItem> view = {
        Item(42500, "Graphical"),
        Item(42501, "Numerical"),
        Sep(),
        Popup("Scaling", {Item(42503, "Min/Max..."), Item(42504, "Frame"), Sep(),
                          Item(42525, "Exact Min/Max..."), Item(42526, "Exact Frame")}),
        Sep(),
        Item(42507, "Rotate"),
        Popup("Viewpoint", {Item(42508, "Change"), Item(42509, "Reset")}),
        Sep(),
        Popup("Trend Lines", {Item(42512, "Regression Line"), Item(42513, "Target Line")}),
        Item(42429, "Hotelling T2 Ellipse"),
        Popup("Uncertainty Test", {Item(42427, "Stability Plot"), Item(42428, "Uncertainty Limits")}),
        Item(42430, "Correlation Loadings"),
    };
    if (bResult) {
        std::vector<SContextItem> source;
        // A null list counts as an empty one: the Source sub-menu is still added, without entries.
        for (const SMenuItem& m : pSource ? *pSource : CMenuItems())
            source.push_back(m.bSeparator ? Sep() : Item(m.nCommand, m.sLabel.c_str()));
        view.push_back(Sep());
        view.push_back(Popup("&Source", std::move(source)));
    }
    std::vector<SContextItem> menu;
    // The general viewer's plots are chosen here too.
    if (nDocType == PM_GENERAL) {
        // Index 4 is the place right after Clear, before the first separator; it has to move along
        // if the items at the top of the Edit list change.
        edit.insert(edit.begin() + 4, Item(42403, "&Add Plot..."));
        menu.push_back(Popup("P&lot", {Item(42630, "&Line..."), Item(42631, "&2D Scatter..."),
                                       Item(42632, "&3D Scatter..."), Item(42633, "&Histogram..."),
                                       Item(42638, "&Matrix..."), Item(42634, "&Normal Probability...")}));
    }
    menu.push_back(Popup("&Edit", std::move(edit)));
    menu.push_back(Popup("&View", std::move(view)));
    if (nPanes >= 2) {
        std::vector<SContextItem> go;
        // At most seven panes are listed, under consecutive ids and numbered from 1: the third
        // pane is "3" with ID_WINDOW_GOTO_FIRST + 2, and nine panes still give seven items.
        for (int32_t k = 0; k < nPanes && k < 7; ++k) {
            const std::string s = std::to_string(k + 1);
            go.push_back(Item(ID_WINDOW_GOTO_FIRST + k, s.c_str()));
        }
        menu.push_back(Popup("Go To", std::move(go)));
    }
    menu.push_back(Item(973, "&Save Plot..."));
    return menu;
}

// Searches depth first and returns the first match. The text has to match exactly, ampersand
// included: "&Mark" is found, "Mark" is not. The pointer leads into the given list and is valid
// only as long as that list is unchanged.
const SContextItem* FindContextPopup(const std::vector<SContextItem>& items, const std::string& sText)
{
    for (const SContextItem& i : items) {
        if (i.IsPopup() && i.sText == sText)
            return &i;
        if (const SContextItem* p = FindContextPopup(i.sub, sText))
            return p;
    }
    return nullptr;
}

std::array<int32_t, 2> ContextMenuClientPoint(int32_t x, int32_t y)
{
    // Only the pair means the key: (-1, 5) is returned as it is.
    if (x == -1 && y == -1)
        return {10, 10};
    return {x, y};
}
