#pragma once
// The commands of a viewer's pane view in one table: id, menu, text, the menus that offer it, and
// when it is enabled or marked, as pure functions of a small state read from the active pane.
// Menus are built from the table; the window runs a command by id. Rows whose handlers belong to
// commands not built yet are listed and stay disabled.

#include "viewing/PaneSwitches.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

class CViewerView;

/// The menus that offer a command: result viewer, general viewer, data viewer, context menus.
inline constexpr uint8_t VM_R = 1, VM_G = 2, VM_D = 4, VM_C = 8, VM_RGD = VM_R | VM_G | VM_D,
                         VM_ALL = VM_RGD | VM_C;

enum ViewCommandId : int32_t {
    ID_VIEW_SAVE_PLOT = 977,
    ID_VIEW_PRINT = 56232,
    ID_VIEW_PRINT_PREVIEW = 56233,
    ID_VIEW_PRINT_DIRECT = 57607,
    ID_VIEW_CUT = 56290,
    ID_VIEW_COPY = 56291,
    ID_VIEW_COPY_ALL = 42425,
    ID_VIEW_CLEAR = 56293,
    ID_VIEW_OPTIONS = 42404,
    ID_VIEW_ADD_PLOT = 42403,
    ID_VIEW_OUTLIER_LIST = 42522,
    ID_VIEW_RAW_DATA = 42523,
    ID_VIEW_MCR_LIST = 42541,
    ID_WINDOW_IDENTIFICATION = 42817,
    ID_WINDOW_WARNING_LIST = 42818,
    ID_EXPORT_ASCIIMOD = 42301,
    ID_EXPORT_V5 = 42302,
    ID_EXPORT_NSAS = 42303,
    ID_EXPORT_VISION = 42304,
    ID_EXPORT_TRACKER = 42305,
    ID_VIEW_GRAPHICAL = 42500,
    ID_VIEW_NUMERICAL = 42501,
    ID_VIEW_FULL_SCREEN = 42814,
    ID_VIEW_WHATS_THIS = 43990,
};

/// What the enable and mark rules look at.
struct SViewCommandState {
    int32_t nDocType = 0;
    bool bHasPlot = false;
    bool bGraphical = false;
    int32_t nPlotID = 0;
    /// The type of the pane's first plot (-1 without a plot).
    int32_t nFirstPlotType = -1;
    int32_t nPane = 0;
    bool bAutoScaled = false;
    bool bOutlierLimits = false;
    /// IsAllowed of the allowed-command codes 1 to 41.
    std::bitset<42> allowed;
    /// The result has object warnings (Outliers Only).
    bool bObjectWarnings = false;
    /// The pane has a selected draw item (Delete Item, Item Properties).
    bool bSelectedDrawItem = false;
    /// What the overlay and source switches read.
    SSwitchState sw;
    /// The result's file type code (0 without a result).
    int32_t nFTC = 0;
    /// The model has no interaction or square terms.
    bool bMainXOnly = false;
    /// What the window around the view knows: the data table of Raw Data is open, the
    /// identification bar and the text warnings bar are shown.
    bool bRawDataOpen = false;
    bool bIdentBarShown = false;
    bool bWarnBarShown = false;
    /// Some plot of the pane shows samples.
    bool bSamplePlot = false;
};
/// The state of a view's pane.
SViewCommandState ViewCommandState(const CViewerView& view);

/// How a command's menu item is marked.
enum class EMark : uint8_t { None, Check, Radio };

struct SViewCommand {
    int32_t nId;
    const char* sMenu;  ///< the menu path ("&Edit/&Mark")
    const char* sLabel; ///< text with mnemonic and accelerator ("" for items without a menu entry)
    uint8_t nMenus;
    bool (*pEnabled)(const SViewCommandState&);
    /// The command has its handler here; the other rows stay disabled.
    bool bBuilt = false;
    EMark eMark = EMark::None;
    bool (*pMarked)(const SViewCommandState&) = nullptr;
};

/// Every command of the view, in menu order.
const std::vector<SViewCommand>& ViewCommands();
const SViewCommand* FindViewCommand(int32_t nId);
/// The table's rule alone, whether or not the handler is built.
bool ViewCommandRule(int32_t nId, const SViewCommandState& s);
/// Enabled: a built handler whose rule holds.
bool IsViewCommandEnabled(int32_t nId, const SViewCommandState& s);
bool IsViewCommandMarked(int32_t nId, const SViewCommandState& s);
/// Whether a model export (42301 to 42305) offers a result kind, by its file type code.
bool ExportFormatOffered(int32_t nId, int32_t nFTC);
