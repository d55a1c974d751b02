/*
 * Turns a plot type and its stored CSubOpt into the state of an options page, and that state back
 * into the options. A static table decides which radio groups a plot type has and which controls
 * are off for good. The constructor applies that table, Initialize then loads the options and runs
 * the group rules, and the setters rerun those rules as the user clicks. GetOptions writes the
 * result back, and ApplyViewerOptions wraps it with the follow-up work on the options and the
 * defaults. Radio groups are held as zero-based indexes, with -1 meaning that the stored value
 * matches no radio.
 */
#include "viewing/ViewerOptions.h"

#include "plotting/Layout.h"
#include "store/ViewerDefs.h"
#include "viewing/DlgBitmap.h"

#include <algorithm>

namespace {

// Position in this array is the radio index, so the order must match LayoutRadios and the
// consecutive ids from IDC_OPT_CURVE. Index 1 holds PL_1V_BARS for matrix plots too; Initialize
// and GetOptions translate it from and to PL_MAT_BARS.
constexpr std::array<int32_t, 7> kLayouts{PL_1V_CURVE,      PL_1V_BARS,     PL_1V_ACC_BARS, PL_1V_SYMBOLS,
                                          PL_MAT_LANDSCAPE, PL_MAT_CONTOUR, PL_MAT_MAP};
constexpr int32_t kOrientHorizontal = 10, kOrientVertical = 11;

// One plot type's page: its template, the groups it has, and the controls that no rule may ever
// enable. No row has both labels and markers, and the shared name parts depend on that.
struct STypeRow {
    int32_t nTemplate;
    bool bPlotLayout, bLabels, bMarkers;
    std::vector<int32_t> disabled;
};

const STypeRow* TypeRow(int32_t nPlotType)
{
    constexpr int32_t Land = IDC_OPT_LANDSCAPE, Cont = IDC_OPT_CONTOUR, Map = IDC_OPT_MAP;
    constexpr int32_t Eq = IDC_OPT_EQUAL_SCALE, Id = IDC_OPT_CURVE_ID, VL = IDC_OPT_VERTICAL_LINE,
                      CL = IDC_OPT_CONNECTION_LINE, None = IDC_OPT_LABEL_NAME + 4,
                      Lev = IDC_OPT_LABEL_NAME + 2;
    // Built once on the first call and not changed afterwards, so the pointers handed out below
    // stay valid.
    static const std::map<int32_t, STypeRow> rows{
        {PT_1V, {12012, true, true, false, {Land, Cont, Map, Eq, VL, CL, None}}},
        {PT_2V, {12013, false, false, true, {Id, VL}}},
        {PT_3V, {12014, false, false, true, {Id}}},
        {PT_HIS, {12015, false, false, false, {Eq, Id, VL, CL}}},
        {PT_MAT,
         {12016, true, true, false, {IDC_OPT_CURVE, IDC_OPT_ACC_BARS, IDC_OPT_SYMBOLS, Eq, Id, VL, CL, Lev}}},
        {PT_CND, {12017, false, false, true, {Eq, Id, VL, CL}}},
        {PT_PWD, {12018, false, true, false, {Eq, Id, VL, CL, None}}},
        {PT_MNS, {12019, false, true, false, {Eq, Id, VL, CL, None}}},
        {PT_BOX, {12020, false, true, false, {Eq, Id, VL, CL, None}}},
        {PT_CONTOUR_CUBE, {12021, false, true, false, {Eq, VL, CL}}},
        {PT_TABLE, {12022, false, false, false, {Eq, Id, VL, CL}}},
    };
    const auto it = rows.find(nPlotType);
    return it == rows.end() ? nullptr : &it->second;
}

} // namespace

int32_t CGeneralOptionsModel::GetID(int32_t nPlotType)
{
    const STypeRow* r = TypeRow(nPlotType);
    return r ? r->nTemplate : 0;
}

CGeneralOptionsModel::CGeneralOptionsModel(int32_t nPlotType) : m_nPlotType(nPlotType)
{
    // Everything starts enabled while m_Fixed is still empty; the plot type's row then takes
    // controls away. An id that is never entered here counts as disabled in IsEnabled.
    for (const auto& c : CheckBoxes())
        Enable(c.nId, true);
    for (int32_t n = 0; n < 7; ++n)
        Enable(IDC_OPT_CURVE + n, true);
    for (int32_t n = 0; n < 5; ++n) {
        Enable(IDC_OPT_LABEL_NAME + n, true);
        Enable(IDC_OPT_MARKER_NAME + n, true);
    }
    Enable(IDC_OPT_HORIZONTAL, true);
    Enable(IDC_OPT_VERTICAL, true);
    for (int32_t n = 0; n < 15; ++n)
        Enable(IDC_OPT_NAME_PART + n, true);
    if (const STypeRow* r = TypeRow(nPlotType)) {
        m_bPlotLayout = r->bPlotLayout;
        m_bLabels = r->bLabels;
        m_bMarkers = r->bMarkers;
        // Recording the ids makes the ban permanent: Enable(id, true) from a later rule still
        // stores false for them.
        m_Fixed.insert(r->disabled.begin(), r->disabled.end());
        for (int32_t id : r->disabled)
            Enable(id, false);
    }
}

std::vector<SOptionControl> CGeneralOptionsModel::LayoutRadios() const
{
    if (!m_bPlotLayout)
        return {};
    return {{IDC_OPT_CURVE, "Curve"},
            {IDC_OPT_BARS, "Bars"},
            {IDC_OPT_ACC_BARS, "Accumulated Bars"},
            {IDC_OPT_SYMBOLS, "Symbols"},
            {IDC_OPT_LANDSCAPE, "Landscape"},
            {IDC_OPT_CONTOUR, "Contour"},
            {IDC_OPT_MAP, "Map"}};
}

std::vector<SOptionControl> CGeneralOptionsModel::LabelRadios() const
{
    if (!m_bLabels)
        return {};
    return {{IDC_OPT_LABEL_NAME, "Name"},
            {IDC_OPT_LABEL_NAME + 1, "Number"},
            {IDC_OPT_LABEL_NAME + 2, "Variable Level Indication Name"},
            {IDC_OPT_LABEL_NAME + 3, "Position on File"},
            {IDC_OPT_LABEL_NAME + 4, "None"}};
}

std::vector<SOptionControl> CGeneralOptionsModel::MarkerRadios() const
{
    if (!m_bMarkers)
        return {};
    return {{IDC_OPT_MARKER_NAME, "Name"},
            {IDC_OPT_MARKER_NAME + 1, "Number"},
            {IDC_OPT_MARKER_NAME + 2, "Symbol"},
            {IDC_OPT_MARKER_NAME + 3, "Variable Level Indication Name"},
            {IDC_OPT_MARKER_NAME + 4, "Position on File"}};
}

std::vector<SOptionControl> CGeneralOptionsModel::CheckBoxes()
{
    return {{IDC_OPT_GRID, "Grid"},
            {IDC_OPT_EQUAL_SCALE, "Equal Scale"},
            {IDC_OPT_CURVE_ID, "Curve ID"},
            {IDC_OPT_VERTICAL_LINE, "Vertical Line"},
            {IDC_OPT_CONNECTION_LINE, "Connection Line"},
            {IDC_OPT_PLOT_HEADER, "Plot Header"}};
}

void CGeneralOptionsModel::Initialize(CSubOpt& o, bool bSamples, bool bDesign, bool bConnLine, bool bRespSurf,
                                      int32_t nBarGrouping)
{
    m_bSamples = bSamples;
    m_bDesign = bDesign;
    m_bConnLine = bConnLine;
    m_bRespSurf = bRespSurf;
    m_nBarGrouping = nBarGrouping;
    // The large picture of the plot, which pages without a Plot Layout group show.
    m_nPictureID = GetID(m_nPlotType) != 0 ? DlgBitmapID(m_nPlotType, o.Get_nPlotLayout(), true) : 0;
    // Level indication needs both samples and a designed table; missing either one removes it from
    // the labels and the markers.
    const bool bLevels = bSamples && bDesign;
    if (m_bPlotLayout) {
        int32_t nLayout = o.Get_nPlotLayout();
        // kLayouts has no entry for PL_MAT_BARS, so without this step a matrix bar plot would show
        // no layout radio selected. GetOptions does the reverse.
        if (m_nPlotType == PT_MAT && nLayout == PL_MAT_BARS)
            nLayout = PL_1V_BARS;
        const auto* it = std::find(kLayouts.begin(), kLayouts.end(), nLayout);
        m_nLayout = it == kLayouts.end() ? -1 : static_cast<int32_t>(it - kLayouts.begin());
    }
    m_Checked[IDC_OPT_GRID] = o.Get_bGrid();
    m_Checked[IDC_OPT_CONNECTION_LINE] = o.Get_bConnectionLine();
    m_Checked[IDC_OPT_EQUAL_SCALE] = o.Get_bEqualScale();
    m_Checked[IDC_OPT_CURVE_ID] = o.Get_bCurveID();
    m_Checked[IDC_OPT_VERTICAL_LINE] = o.Get_bVerticalLine();
    m_Checked[IDC_OPT_PLOT_HEADER] = o.Get_bPlotHeader();
    if (m_bLabels) {
        // This changes the caller's options at once, so the replacement stays even if GetOptions
        // is never called.
        if (!bLevels && o.Get_nLabelLayout() == LL_LEVEL_IND)
            o.Set_nLabelLayout(LL_NAME);
        const int32_t n = o.Get_nLabelLayout() - LL_NAME;
        m_nLabel = n >= 0 && n < 5 ? n : -1;
        m_nOrientation = o.Get_nOrientation() == kOrientVertical ? 1 : 0;
    }
    if (m_bMarkers) {
        // Marker layouts are stored one above the radio index: 4 is index 3, the level indication.
        // A PT_3V plot falls back to 2 (Number), the others to 1 (Name).
        if (!bLevels && o.Get_nMarkerLayout() == 4)
            o.Set_nMarkerLayout(m_nPlotType == PT_3V ? 2 : 1);
        const int32_t n = o.Get_nMarkerLayout() - 1;
        m_nMarker = n >= 0 && n < 5 ? n : -1;
    }
    if (m_bLabels || m_bMarkers) {
        const CNameDisplay& d = m_bLabels ? o.Get_LabelName() : o.Get_MarkerName();
        m_Parts = d.bPos;
        // The first ticked part becomes the starting point for range clicks; it stays -1 when none
        // is ticked.
        m_nCurPart = -1;
        for (int32_t n = 0; n < 15 && m_nCurPart < 0; ++n)
            if (m_Parts[static_cast<size_t>(n)])
                m_nCurPart = n;
    }
    if (m_bLabels && !bLevels)
        Enable(IDC_OPT_LABEL_NAME + 2, false);
    if (m_bMarkers && !bLevels)
        Enable(IDC_OPT_MARKER_NAME + 3, false);
    // Must follow the loading of the check boxes above. Disabling alone would not be enough,
    // because GetOptions writes the check state whether or not the control is enabled.
    if ((m_nPlotType == PT_2V || m_nPlotType == PT_3V) && !bConnLine) {
        m_Checked[IDC_OPT_CONNECTION_LINE] = false;
        Enable(IDC_OPT_CONNECTION_LINE, false);
    }
    if (m_nPlotType == PT_MAT && bRespSurf) {
        Enable(IDC_OPT_MAP, false);
        Enable(IDC_OPT_BARS, false);
        for (int32_t n = 0; n < 5; ++n)
            Enable(IDC_OPT_LABEL_NAME + n, false);
        Enable(IDC_OPT_HORIZONTAL, false);
        Enable(IDC_OPT_VERTICAL, false);
    }
    // The rules come last because they read the indexes and flags set above. LabelRules would
    // enable the orientation radios again on a response surface if it did not test m_bRespSurf
    // itself.
    if (m_bPlotLayout)
        PlotLayoutRules();
    if (m_bLabels)
        LabelRules();
    if (m_bMarkers)
        MarkerRules();
}

bool CGeneralOptionsModel::IsEnabled(int32_t nId) const
{
    const auto it = m_Enabled.find(nId);
    return it != m_Enabled.end() && it->second;
}

bool CGeneralOptionsModel::IsChecked(int32_t nId) const
{
    const auto it = m_Checked.find(nId);
    return it != m_Checked.end() && it->second;
}

void CGeneralOptionsModel::SetCheck(int32_t nId, bool b)
{
    if (IsEnabled(nId))
        m_Checked[nId] = b;
}

// Horizontal and Vertical are always enabled together, so testing one is enough. While they are
// disabled the answer is 0, but m_nOrientation keeps the choice for when they come back.
int32_t CGeneralOptionsModel::OrientationIndex() const
{
    return IsEnabled(IDC_OPT_HORIZONTAL) ? m_nOrientation : 0;
}

void CGeneralOptionsModel::SetLayoutIndex(int32_t n)
{
    if (!m_bPlotLayout || n < 0 || n >= 7 || !IsEnabled(IDC_OPT_CURVE + n))
        return;
    m_nLayout = n;
    PlotLayoutRules();
    // On a matrix plot the layout also decides whether labels may be oriented, so the label rules
    // have to run again.
    if (m_nPlotType == PT_MAT)
        LabelRules();
}

void CGeneralOptionsModel::SetLabelIndex(int32_t n)
{
    if (!m_bLabels || n < 0 || n >= 5 || !IsEnabled(IDC_OPT_LABEL_NAME + n))
        return;
    m_nLabel = n;
    LabelRules();
}

void CGeneralOptionsModel::SetMarkerIndex(int32_t n)
{
    if (!m_bMarkers || n < 0 || n >= 5 || !IsEnabled(IDC_OPT_MARKER_NAME + n))
        return;
    m_nMarker = n;
    MarkerRules();
}

// Curve ID belongs to the Curve layout only, and Grid to all but Contour and Map (indexes 5 and
// 6). Both are unticked as well as disabled, so returning to a suitable layout enables them but
// does not restore the tick.
void CGeneralOptionsModel::PlotLayoutRules()
{
    if (m_nLayout < 0)
        return;
    const bool bCurve = m_nLayout == 0, bFlat = m_nLayout >= 5;
    Enable(IDC_OPT_CURVE_ID, bCurve);
    if (!bCurve)
        m_Checked[IDC_OPT_CURVE_ID] = false;
    Enable(IDC_OPT_GRID, !bFlat);
    if (bFlat)
        m_Checked[IDC_OPT_GRID] = false;
}

// Name parts apply to the Name label only; orientation applies to Name, level indication and
// position. A matrix plot refuses orientation for Bars, Landscape and response surfaces. With
// Landscape and Name, for example, the parts are enabled, both orientation radios are off, and
// GetOptions stores horizontal.
void CGeneralOptionsModel::LabelRules()
{
    const bool bName = m_nLabel == 0;
    const bool bOrient = m_nLabel == 0 || m_nLabel == 2 || m_nLabel == 3;
    const bool bRefused = m_nPlotType == PT_MAT && (m_bRespSurf || m_nLayout == 1 || m_nLayout == 4);
    for (int32_t n = 0; n < 15; ++n)
        Enable(IDC_OPT_NAME_PART + n, bName && !m_bRespSurf);
    Enable(IDC_OPT_HORIZONTAL, bOrient && !bRefused);
    Enable(IDC_OPT_VERTICAL, bOrient && !bRefused);
}

void CGeneralOptionsModel::MarkerRules()
{
    for (int32_t n = 0; n < 15; ++n)
        Enable(IDC_OPT_NAME_PART + n, m_nMarker == 0 && !m_bRespSurf);
}

void CGeneralOptionsModel::ClickNamePart(int32_t nPart, bool bShift)
{
    if (nPart < 0 || nPart >= 15 || !IsEnabled(IDC_OPT_NAME_PART + nPart))
        return;
    const auto k = static_cast<size_t>(nPart);
    if (bShift) {
        const auto nTicked = std::count(m_Parts.begin(), m_Parts.end(), true);
        if (!(m_Parts[k] && nTicked == 1))
            m_Parts[k] = !m_Parts[k];
    } else {
        // The range runs from the current part in either direction and replaces the old selection.
        // With part 2 current, clicking 5 ticks 2 to 5; clicking 3 next ticks 3 to 5, since each
        // accepted click moves the current part.
        const int32_t nFrom = m_nCurPart < 0 ? nPart : std::min(m_nCurPart, nPart);
        const int32_t nTo = m_nCurPart < 0 ? nPart : std::max(m_nCurPart, nPart);
        for (int32_t n = 0; n < 15; ++n)
            m_Parts[static_cast<size_t>(n)] = n >= nFrom && n <= nTo;
    }
    m_nCurPart = nPart;
}

// An empty selection is ignored, which keeps at least one part ticked. The current part survives
// if it is still ticked, otherwise the first ticked one takes over.
void CGeneralOptionsModel::SetNameParts(const std::array<bool, 15>& parts)
{
    if (std::find(parts.begin(), parts.end(), true) == parts.end())
        return;
    m_Parts = parts;
    if (m_nCurPart < 0 || !m_Parts[static_cast<size_t>(m_nCurPart)])
        m_nCurPart = static_cast<int32_t>(std::find(m_Parts.begin(), m_Parts.end(), true) - m_Parts.begin());
}

// Only PT_1V is restricted: with m_nBarGrouping 1 the layouts Bars, Accumulated Bars and Symbols
// qualify, with other values only Symbols.
bool CGeneralOptionsModel::LayoutAllowsGrouping() const
{
    if (m_nPlotType != PT_1V)
        return true;
    if (m_nBarGrouping == 1)
        return m_nLayout >= 1 && m_nLayout <= 3;
    return m_nLayout == 3;
}

// A group that is absent or has index -1 leaves its layout value in the options untouched.
void CGeneralOptionsModel::GetOptions(CSubOpt& o) const
{
    if (m_bPlotLayout && m_nLayout >= 0) {
        int32_t nLayout = kLayouts[static_cast<size_t>(m_nLayout)];
        if (nLayout == PL_1V_BARS && m_nPlotType == PT_MAT)
            nLayout = PL_MAT_BARS;
        o.Set_nPlotLayout(nLayout);
    }
    o.Set_bGrid(IsChecked(IDC_OPT_GRID));
    o.Set_bConnectionLine(IsChecked(IDC_OPT_CONNECTION_LINE));
    o.Set_bEqualScale(IsChecked(IDC_OPT_EQUAL_SCALE));
    o.Set_bCurveID(IsChecked(IDC_OPT_CURVE_ID));
    o.Set_bVerticalLine(IsChecked(IDC_OPT_VERTICAL_LINE));
    o.Set_bPlotHeader(IsChecked(IDC_OPT_PLOT_HEADER));
    if (m_bLabels && m_nLabel >= 0) {
        o.Set_nLabelLayout(LL_NAME + m_nLabel);
        // Number and None have no orientation, so the stored one is kept for them.
        if (m_nLabel == 0 || m_nLabel == 2 || m_nLabel == 3)
            o.Set_nOrientation(OrientationIndex() == 1 ? kOrientVertical : kOrientHorizontal);
    }
    if (m_bMarkers && m_nMarker >= 0)
        o.Set_nMarkerLayout(m_nMarker + 1);
    if (m_bLabels || m_bMarkers) {
        CNameDisplay d;
        d.bPos = m_Parts;
        // The length is the number of ticked parts: parts 2 to 5 give 4.
        d.nLength = static_cast<int32_t>(std::count(m_Parts.begin(), m_Parts.end(), true));
        if (m_bLabels)
            o.Set_LabelName(d);
        else
            o.Set_MarkerName(d);
    }
}

// The caller must read nLayoutBefore before this call, since GetOptions overwrites the layout. The
// grouping marker follows the new marker layout unless it is ML_VALUE_OF_VAR, and this happens
// before the defaults are stored so that they receive the matching pair.
bool ApplyViewerOptions(const CGeneralOptionsModel& page, CSubOpt& o, int32_t nLayoutBefore,
                        CViewerDefs* pDefs)
{
    page.GetOptions(o);
    if (o.Get_nSGMarkerLayout() != ML_VALUE_OF_VAR && o.Get_nSGMarkerLayout() != o.Get_nMarkerLayout())
        o.Set_nSGMarkerLayout(o.Get_nMarkerLayout());
    if (pDefs)
        pDefs->SetDefaultOptions(o, page.PlotType(), true, true, true, false);
    return o.Get_nPlotLayout() != nLayoutBefore;
}
