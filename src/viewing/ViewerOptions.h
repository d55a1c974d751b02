#pragma once
// The viewer's Options sheet without its windows: the General page's controls per plot type, their
// enabling, the name-part selection, the write-back into the pane's options, and what OK of the
// sheet does with the pane's options and the user's defaults.

#include "store/SubOpt.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class CViewerDefs;

/// Control ids of the General page.
enum : int32_t {
    IDC_OPT_CURVE = 42025,
    IDC_OPT_BARS = 42026,
    IDC_OPT_ACC_BARS = 42027,
    IDC_OPT_SYMBOLS = 42028,
    IDC_OPT_LANDSCAPE = 42029,
    IDC_OPT_CONTOUR = 42030,
    IDC_OPT_MAP = 42031,
    IDC_OPT_GRID = 42034,
    IDC_OPT_EQUAL_SCALE = 42035,
    IDC_OPT_CURVE_ID = 42036,
    IDC_OPT_VERTICAL_LINE = 42037,
    IDC_OPT_CONNECTION_LINE = 42038,
    IDC_OPT_PLOT_HEADER = 42039,
    IDC_OPT_LABEL_NAME = 42044, ///< to 42048 "None"
    IDC_OPT_HORIZONTAL = 42049,
    IDC_OPT_VERTICAL = 42050,
    IDC_OPT_MARKER_NAME = 42054, ///< to 42058 "Position on File"
    IDC_OPT_NAME_PART = 13101,   ///< to 13115
};

/// One control of the page: id and label.
struct SOptionControl {
    int32_t nId;
    const char* sLabel;
};

class CGeneralOptionsModel {
public:
    /// The page's template for a plot type; 0 for the design type and types of 12 or more.
    static int32_t GetID(int32_t nPlotType);
    explicit CGeneralOptionsModel(int32_t nPlotType);

    int32_t PlotType() const { return m_nPlotType; }
    bool HasPlotLayout() const { return m_bPlotLayout; }
    bool HasLabels() const { return m_bLabels; }
    bool HasMarkers() const { return m_bMarkers; }
    /// The large picture of the plot (CDlgBitmap::GetID), shown in the monitor of a page without a
    /// Plot Layout group; 0 before Initialize.
    int32_t GetPictureID() const { return m_nPictureID; }
    /// The page's radios of a group (layout, labels, markers) in order; empty without the group.
    std::vector<SOptionControl> LayoutRadios() const;
    std::vector<SOptionControl> LabelRadios() const;
    std::vector<SOptionControl> MarkerRadios() const;
    static std::vector<SOptionControl> CheckBoxes();

    /// Reads the pane's options; a result not from a designed table loses a level-indication
    /// label or marker layout (Name, or Number on 3-D scatters) in `o` itself.
    void Initialize(CSubOpt& o, bool bSamples, bool bDesign, bool bConnLine, bool bRespSurf,
                    int32_t nBarGrouping);
    /// Writes the page back after OK.
    void GetOptions(CSubOpt& o) const;

    bool IsEnabled(int32_t nId) const;
    bool IsChecked(int32_t nId) const;
    /// A check box clicked (Grid ... Plot Header).
    void SetCheck(int32_t nId, bool b);
    /// Radio indexes, -1 for none; setting one runs the group's rules.
    int32_t LayoutIndex() const { return m_nLayout; }
    int32_t LabelIndex() const { return m_nLabel; }
    int32_t OrientationIndex() const;
    int32_t MarkerIndex() const { return m_nMarker; }
    void SetLayoutIndex(int32_t n);
    void SetLabelIndex(int32_t n);
    void SetOrientationIndex(int32_t n) { m_nOrientation = n; }
    void SetMarkerIndex(int32_t n);
    /// A name part clicked: without Shift every part from the current one to it, with Shift it
    /// alone toggles (the only ticked part stays).
    void ClickNamePart(int32_t nPart, bool bShift);
    const std::array<bool, 15>& NameParts() const { return m_Parts; }
    /// The Name parts as the Sample Grouping page left them.
    void SetNameParts(const std::array<bool, 15>& parts);
    /// Whether a line plot's layout lets its samples be grouped (the Sample Grouping page).
    bool LayoutAllowsGrouping() const;

private:
    void PlotLayoutRules();
    void LabelRules();
    void MarkerRules();
    /// The template's own disabled controls stay disabled.
    void Enable(int32_t nId, bool b) { m_Enabled[nId] = b && !m_Fixed.count(nId); }

    int32_t m_nPlotType;
    bool m_bPlotLayout = false, m_bLabels = false, m_bMarkers = false;
    bool m_bSamples = false, m_bDesign = false, m_bConnLine = false, m_bRespSurf = false;
    int32_t m_nBarGrouping = 0;
    int32_t m_nPictureID = 0;
    int32_t m_nLayout = -1, m_nLabel = -1, m_nOrientation = -1, m_nMarker = -1;
    std::map<int32_t, bool> m_Enabled, m_Checked;
    std::set<int32_t> m_Fixed;
    std::array<bool, 15> m_Parts{};
    int32_t m_nCurPart = -1;
};

/// OK of the sheet: the page's options into the pane's `o`, the grouping marker layout kept in
/// step, and `o` as the user's defaults for the plot type (when `pDefs`). True when the plot
/// layout changed from `nLayoutBefore`, so that the pane changes its layout.
bool ApplyViewerOptions(const CGeneralOptionsModel& page, CSubOpt& o, int32_t nLayoutBefore,
                        CViewerDefs* pDefs);
