/*
 * Keeps the state of the sample grouping page and decides which of its controls can be used. An
 * Initialize overload records the source, a result or a raw data table, loads the stored options
 * through Init, fills the variable fields and ends in Rules, which rebuilds the map that IsEnabled
 * reads. The radio and variable setters check their input, change the state and run Rules again,
 * so some of them depend on what the previous run enabled. GetOptions finally writes the state
 * back and computes the sample groups and names, while TakeFromGeneral and GiveToGeneral exchange
 * the marker choice with the General page.
 */
#include "viewing/SampleGroupingPage.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "options/SubGroupEngine.h"
#include "options/VarPropsList.h"
#include "platform/UserHooks.h"
#include "plotting/Layout.h"
#include "plotting/SampleGrouping.h"
#include "results/ResData.h"
#include "sets/Set.h"

#include <algorithm>
#include <charconv>
#include <memory>

namespace {

/// Group-by radios in the page's order with their grouping kinds.
struct SGroupByRow {
    int32_t nId, nKind;
    const char* sLabel;
};
// The position in this table is the index used by GroupByIndex and SetGroupByIndex, so reordering
// rows moves the radios and changes what an index means. The control ids do not ascend in this
// order, hence an index can't be derived from an id.
constexpr std::array<SGroupByRow, 5> kGroupBy{{{IDC_SG_CALVAL, SG_CAL_VAL, "Calibration and Validation"},
                                               {IDC_SG_CVS, SG_CVS, "Cross Validation Segments"},
                                               {IDC_SG_DESIGN, SG_DESIGN, "Design Sample Groups"},
                                               {IDC_SG_REFERENCE, SG_REFERENCE, "Reference Samples"},
                                               {IDC_SG_VALOFVAR, SG_VALOFVAR, "Value of Variable:"}}};

/// Marker radios: option value per radio index.
constexpr std::array<int32_t, 6> kMarkerLayouts{1, 2, 3, 4, ML_VALUE_OF_VAR, 5};

/// Name parts: the range from the current part without Shift, the part alone with it (the only
/// ticked part stays ticked).
void ClickPart(std::array<bool, 15>& parts, int32_t& nCur, int32_t nPart, bool bShift)
{
    const auto k = size_t(nPart);
    if (bShift) {
        // The toggle is skipped when this is the last ticked part, so a click can't leave the name
        // without parts.
        if (!(parts[k] && std::count(parts.begin(), parts.end(), true) == 1))
            parts[k] = !parts[k];
    } else {
        // The range runs either way from the current part. With part 2 current, a click on 5 ticks
        // 2 to 5; part 5 is then current, so a click on 3 ticks 3 to 5. Without a current part
        // (-1) just the clicked one is ticked.
        const int32_t a = nCur < 0 ? nPart : std::min(nCur, nPart);
        const int32_t b = nCur < 0 ? nPart : std::max(nCur, nPart);
        for (int32_t n = 0; n < 15; ++n)
            parts[size_t(n)] = n >= a && n <= b;
    }
    // Clicks with Shift move the current part too, even when the toggle was skipped, so the next
    // plain click ranges from here.
    nCur = nPart;
}

// The result is -1 when no part is ticked, which Init uses as its test for an empty selection.
int32_t FirstSet(const std::array<bool, 15>& parts)
{
    const auto* it = std::find(parts.begin(), parts.end(), true);
    return it == parts.end() ? -1 : int32_t(it - parts.begin());
}

// The length is the number of ticked parts and not the span they cover: ticking parts 0, 1 and 4
// gives 3.
CNameDisplay Block(const std::array<bool, 15>& parts)
{
    CNameDisplay d;
    d.bPos = parts;
    d.nLength = int32_t(std::count(parts.begin(), parts.end(), true));
    return d;
}

} // namespace

// Gives the text of the accepted numbers, such as "1-7" for seven variables. As nMax is kept at 1
// or more, the smallest text is "1-1".
std::string SSGVariable::Range() const
{
    return std::to_string(1) + "-" + std::to_string(nMax);
}

int32_t CSamGroupOptionsModel::GetID(int32_t nPlotType)
{
    switch (nPlotType) {
    case PT_1V:
    case PT_MNS:
    case PT_BOX:
    case PT_TABLE:
        return 12023;
    case PT_2V:
    case PT_3V:
    case PT_CND:
        return 12024;
    case PT_HIS:
    case PT_MAT:
    case PT_PWD:
    case PT_CONTOUR_CUBE:
        return 12025;
    default:
        VCHECK(false, "CSamGroupOptions::GetID");
        return 0;
    }
}

// Both flags follow from the plot type alone and stay fixed for the life of the object. For a type
// that is not applicable, Initialize and GetOptions return at once and leave the options
// untouched.
CSamGroupOptionsModel::CSamGroupOptionsModel(int32_t nPlotType) : m_nPlotType(nPlotType)
{
    m_bMarkers = nPlotType == PT_2V || nPlotType == PT_3V || nPlotType == PT_CND;
    m_bApplicable = m_bMarkers || nPlotType == PT_1V || nPlotType == PT_MNS || nPlotType == PT_BOX ||
                    nPlotType == PT_TABLE;
}

std::vector<SOptionControl> CSamGroupOptionsModel::GroupByRadios()
{
    std::vector<SOptionControl> v;
    for (const SGroupByRow& r : kGroupBy)
        v.push_back({r.nId, r.sLabel});
    return v;
}

std::vector<SOptionControl> CSamGroupOptionsModel::MarkerRadios() const
{
    if (!m_bMarkers)
        return {};
    return {{IDC_SG_MARKER_NAME, "Name"},
            {IDC_SG_MARKER_NAME + 1, "Number"},
            {IDC_SG_MARKER_NAME + 2, "Symbol"},
            {IDC_SG_MARKER_NAME + 3, "Variable Level Indication Name"},
            {IDC_SG_MARKER_NAME + 4, "Value Of Variable:"},
            {IDC_SG_MARKER_NAME + 5, "Position on File"}};
}

// The texts run parallel to anTypes, so a combo index can be passed straight to SetTypeIndex. A
// data viewer has a single kind, which is shown simply as "Variables".
std::vector<std::string> CSamGroupOptionsModel::TypeNames(bool bMarker) const
{
    std::vector<std::string> v;
    for (int32_t t : (bMarker ? m_Marker : m_Group).anTypes)
        v.push_back(IsDataViewer() ? "Variables"
                    : t == SGV_X   ? "X-variables"
                    : t == SGV_Y   ? "Y-variables"
                                   : "Levelled Variables");
    return v;
}

void CSamGroupOptionsModel::Initialize(CSubOpt& o, int32_t nPlots, CResData* pRes, const tagSGAllows& allows,
                                       bool bDesign)
{
    if (!m_bApplicable || !VCHECK(pRes != nullptr, "CSamGroupOptions::Initialize"))
        return;
    // The document type has to be set before Init, which validates the stored grouping kind for
    // results alone, and the result pointer before FillTypes, which counts its variables.
    m_nDocType = PM_PREDEFINED;
    m_pRes = pRes;
    Init(o, nPlots, allows, bDesign);
    FillTypes(m_Group, o.Get_SGValOfVarGroupKind(), o.Get_SGValOfVarGroupNumber());
    if (m_bMarkers)
        FillTypes(m_Marker, o.Get_SGValOfVarMarkerKind(), o.Get_SGValOfVarMarkerNumber());
    Rules();
}

void CSamGroupOptionsModel::Initialize(CSubOpt& o, int32_t nPlots, CRawData* pTable,
                                       const tagSGAllows& allows, bool bDesign, int32_t nBarGrouping)
{
    if (!m_bApplicable || !VCHECK(pTable != nullptr, "CSamGroupOptions::Initialize"))
        return;
    m_nDocType = PM_DATA;
    m_pTable = pTable;
    m_nBarGrouping = nBarGrouping;
    // The kind is forced in the options first because Init reads it back from there to choose the
    // radio.
    o.Set_nSGGroupBy(SG_VALOFVAR);
    Init(o, nPlots, allows, bDesign);
    FillTypes(m_Group, SGV_X, 1);
    if (m_bMarkers)
        FillTypes(m_Marker, SGV_X, 1);
    Rules();
}

void CSamGroupOptionsModel::Init(CSubOpt& o, int32_t nPlots, const tagSGAllows& allows, bool bDesign)
{
    m_Allows = allows;
    m_bDesign = bDesign;
    m_sGroupVars = o.Get_SGGroupVars();
    m_bEnable = o.Get_bSGEnable();
    // Several plots always separate with symbols (1), and a single plot without markers with
    // colours (0). The stored choice counts just for a single plot with markers.
    m_bManyPlots = nPlots > 1;
    if (m_bManyPlots)
        m_nSeparation = 1;
    else if (!m_bMarkers)
        m_nSeparation = 0;
    else
        m_nSeparation = o.Get_bSGSepWithColor() ? 0 : 1;

    int32_t nKind = o.Get_nSGGroupBy();
    if (m_nDocType == PM_PREDEFINED) {
        // A stored kind out of range or not allowed for this pane falls back to calibration and
        // validation, and the options are corrected at once, not just the page.
        if (nKind < 1 || nKind > 6 || !m_Allows.IsAllowed(nKind)) {
            VCHECK(m_Allows.IsAllowed(SG_CAL_VAL), "m_AllowGroupBy.IsAllowed( SG_CAL_VAL )");
            nKind = SG_CAL_VAL;
            o.Set_nSGGroupBy(nKind);
        }
    }
    // A kind that passed the check above but has no radio shows as -1. GetOptions then leaves the
    // stored kind alone, so opening and confirming the page does not replace it.
    m_nGroupBy =
        std::any_of(kGroupBy.begin(), kGroupBy.end(), [&](const auto& r) { return r.nKind == nKind; }) ? nKind
                                                                                                       : -1;

    // Counts above the limit are cut to it, but a count below 1 means the largest one, which the
    // two tests below restore after the clamp. A stored symbol count of 12 gives 10, and 0 gives
    // 10 as well, not 1.
    m_nColors = std::clamp(o.Get_SGRange(false), 1, 5);
    m_nSymbols = std::clamp(o.Get_SGRange(true), 1, 10);
    if (o.Get_SGRange(false) < 1)
        m_nColors = 5;
    if (o.Get_SGRange(true) < 1)
        m_nSymbols = 10;

    if (m_bMarkers) {
        // Layout 4 belongs to the level marker, which needs a design. Without one it is replaced
        // in the options before the lookup below: by 2 (number) in a PT_3V plot, otherwise by 1
        // (name).
        if (!bDesign && o.Get_nSGMarkerLayout() == 4)
            o.Set_nSGMarkerLayout(m_nPlotType == PT_3V ? 2 : 1);
        // Turns the stored layout into a radio index, the reverse of the lookup in GetOptions.
        // ML_VALUE_OF_VAR gives 4, and a value missing from the table gives the Name radio.
        const auto* it = std::find(kMarkerLayouts.begin(), kMarkerLayouts.end(), o.Get_nSGMarkerLayout());
        m_nMarker = it == kMarkerLayouts.end() ? SGM_NAME : int32_t(it - kMarkerLayouts.begin());
        m_NameParts = o.Get_MarkerName().bPos;
        m_ValParts = o.Get_SGName2().bPos;
        m_SymParts = o.Get_SGName3().bPos;
        // Each of the three part sets must have a ticked part. The name parts are repaired first
        // because the other two copy them when they are empty.
        if (FirstSet(m_NameParts) < 0)
            m_NameParts[0] = true;
        if (FirstSet(m_ValParts) < 0)
            m_ValParts = m_NameParts;
        if (FirstSet(m_SymParts) < 0)
            m_SymParts = m_NameParts;
        // Each set has its own current part, from which ClickPart ranges. The order name, value,
        // symbol must agree with the index chosen in ClickNamePart.
        m_nCurPart = {FirstSet(m_NameParts), FirstSet(m_ValParts), FirstSet(m_SymParts)};
    }
}

// Without a source, or for the kind -1 of a field with nothing chosen, the count is 0. A raw data
// table has X-variables alone.
int32_t CSamGroupOptionsModel::CountOf(int32_t nType) const
{
    if (m_pTable)
        return nType == SGV_X ? m_pTable->GetNumVar() : 0;
    if (!m_pRes)
        return 0;
    switch (nType) {
    case SGV_X:
        return m_pRes->GetNumXVar();
    case SGV_Y:
        return m_pRes->GetNumYVar();
    case SGV_LEVELLED:
        return m_pRes->GetNumLVar();
    default:
        return 0;
    }
}

const CVarProps* CSamGroupOptionsModel::PropsOf(int32_t nType, int32_t nVar) const
{
    // This check protects the lookups below, and it also covers a missing source, whose count is
    // 0. Numbers start at 1, while the levelled list is indexed from 0.
    if (nVar < 1 || nVar > CountOf(nType))
        return nullptr;
    if (m_pTable)
        return m_pTable->GetXVarProps(nVar);
    if (nType == SGV_X)
        return m_pRes->GetXVarProps(nVar);
    if (nType == SGV_Y)
        return m_pRes->GetYVarProps(nVar);
    return m_pRes->GetLVarPropsList()[size_t(nVar - 1)].get();
}

void CSamGroupOptionsModel::FillTypes(SSGVariable& v, int32_t nType, int32_t nVar)
{
    v.anTypes.clear();
    // Kinds without variables are left out, so a combo index is a position in anTypes and not a
    // fixed kind. In a result without Y-variables, index 1 may be the levelled ones.
    for (int32_t t : {SGV_X, SGV_Y, SGV_LEVELLED})
        if (CountOf(t) > 0 && (m_pRes || t == SGV_X))
            v.anTypes.push_back(t);
    const auto it = std::find(v.anTypes.begin(), v.anTypes.end(), nType);
    if (it == v.anTypes.end()) {
        // A kind stored with a plot's options that this source lacks: its first kind.
        v.nIndex = v.anTypes.empty() ? -1 : 0;
        v.nVar = 1;
    } else {
        v.nIndex = int32_t(it - v.anTypes.begin());
    }
    // The stored number is taken over only together with its kind. For a replaced kind it would
    // point at an unrelated variable, so that case starts at variable 1.
    if (it != v.anTypes.end())
        v.nVar = nVar;
    SetLimits(v);
}

void CSamGroupOptionsModel::SetLimits(SSGVariable& v)
{
    // The maximum stays at 1 even when there are no variables, since std::clamp needs a lower
    // bound that is not above the upper one. The number is then 1 without a variable behind it,
    // which PropsOf answers with null.
    v.nMax = std::max(CountOf(v.Type()), 1);
    // A number stored with a plot's options may lie outside the variables the result has.
    v.nVar = std::clamp(v.nVar, 1, v.nMax);
}

const CMatrix* CSamGroupOptionsModel::MatrixOf(int32_t nType) const
{
    if (m_pTable)
        return m_pTable->GetRawDataMatrix();
    if (!m_pRes || nType < 0)
        return nullptr;
    // The Y-variables of a prediction result are looked up under matrix 88 instead of 2.
    return m_pRes->FindMatrix(nType == SGV_X   ? 1
                              : nType == SGV_Y ? (m_pRes->GetFileTypeCode() == FTC_RES_PREDICTION ? 88 : 2)
                                               : 3);
}

std::unique_ptr<CMatrixInfo> CSamGroupOptionsModel::VariableMatrix(bool bMarker) const
{
    const SSGVariable& v = bMarker ? m_Marker : m_Group;
    const int32_t t = v.Type();
    // X-variables pass for either source, but Y and levelled ones need a result. A field without a
    // kind (-1) is reported here and gives null.
    if (!VCHECK_EXPR(t == SGV_X || (m_pRes && (t == SGV_Y || t == SGV_LEVELLED)), "FALSE",
                     "CSamGroupOptions::OnSgSelect 1"))
        return nullptr;
    const CMatrix* m = MatrixOf(t);
    CData* pData = m_pTable ? static_cast<CData*>(m_pTable) : static_cast<CData*>(m_pRes);
    std::unique_ptr<CMatrixInfo> p = m && pData ? pData->CreateMatrixInfo(m->GetMatrixId(), true) : nullptr;
    VCHECK_EXPR(p != nullptr, "pMatrix != NULL", "CSamGroupOptions::OnSgSelect 2");
    return p;
}

// There is one entry for each variable, so entry k belongs to variable k + 1 even where the matrix
// has fewer names or none. The gaps are filled with the number as text.
std::vector<std::string> CSamGroupOptionsModel::VariableNames(bool bMarker) const
{
    const SSGVariable& v = bMarker ? m_Marker : m_Group;
    const int32_t n = CountOf(v.Type());
    const CMatrix* m = MatrixOf(v.Type());
    std::vector<std::string> names;
    for (int32_t k = 0; k < n; ++k) {
        const size_t c = size_t(k);
        const bool bNamed = m && c < m->GetColNames().size() && m->GetColNames()[c];
        names.push_back(bNamed ? m->GetColNames()[c]->GetName() : std::to_string(k + 1));
    }
    return names;
}

bool CSamGroupOptionsModel::IsCategoryOrLevelled(bool bMarker) const
{
    const SSGVariable& v = bMarker ? m_Marker : m_Group;
    if (v.Type() == SGV_LEVELLED)
        return true;
    const CVarProps* p = PropsOf(v.Type(), v.nVar);
    // In a raw data table a variable also counts when its level type is not a real value; in a
    // result the category flag decides.
    return p && (p->IsCategoryVar() || (m_pTable && p->GetVarLevelType() != VL_REAL_VALUE));
}

bool CSamGroupOptionsModel::IsEnabled(int32_t nId) const
{
    // An id that Rules has not entered counts as disabled. Before the first run this holds for the
    // whole page, so setters that check IsEnabled do nothing until then.
    const auto it = m_Enabled.find(nId);
    return it != m_Enabled.end() && it->second;
}

// The parts apply to the Name and Value Of Variable markers, and to the Symbol marker just while
// cross-validation segments are separated by symbols. With the Number, level or position marker
// they are off.
bool CSamGroupOptionsModel::NamePartsOn() const
{
    if (!m_bMarkers || !m_bEnable)
        return false;
    const bool bSymbols = m_nSeparation == 1;
    switch (m_nMarker) {
    case SGM_NAME:
    case SGM_VALOFVAR:
        return true;
    case SGM_SYMBOL:
        return bSymbols && m_nGroupBy == SG_CVS;
    default:
        return false;
    }
}

// Recomputes the controls from the current state, so it has to run after a change to a member it
// reads. It can also move the marker radio, so it is more than a refresh of the map.
void CSamGroupOptionsModel::Rules()
{
    const bool on = m_bEnable;
    Enable(IDC_SG_ENABLE, true);
    // The choice between colours and symbols is open for a single plot with markers, or in a data
    // viewer for one combination of layout and bar grouping. That layout arrives through
    // TakeFromGeneral and is -1 until then.
    const bool bSepFree =
        (m_bMarkers && !m_bManyPlots) || (IsDataViewer() && m_nGeneralLayout == 3 && m_nBarGrouping == 1);
    Enable(IDC_SG_COLORS, on && bSepFree);
    Enable(IDC_SG_SYMBOLS, on && bSepFree);
    for (const SGroupByRow& r : kGroupBy)
        Enable(r.nId, on && m_Allows.IsAllowed(r.nKind));
    const bool bValOfVar = on && m_nGroupBy == SG_VALOFVAR;
    Enable(IDC_SG_GROUP_TYPE, bValOfVar);
    Enable(IDC_SG_GROUP_VAR, bValOfVar);
    Enable(IDC_SG_GROUP_SELECT, bValOfVar);
    Enable(IDC_SG_GROUPS, on && m_nGroupBy == SG_DESIGN);
    // The number of groups can be set only for a variable that is neither category nor levelled,
    // so a new kind or number in the field has to lead back here.
    Enable(IDC_SG_NUM_GROUPS, bValOfVar && !IsCategoryOrLevelled(false));
    // The marker ids stay out of the map on a page without markers, and IsEnabled therefore
    // answers false for them.
    if (!m_bMarkers)
        return;
    const bool bSymbols = m_nSeparation == 1;
    for (int32_t n = 0; n < 6; ++n)
        Enable(IDC_SG_MARKER_NAME + n, on);
    // The level marker is not offered while design groups are shown as symbols. A page that has it
    // selected moves to Name here, ahead of the marker variable and name part tests below, which
    // read the new radio.
    const bool bDesignSymbols = m_nGroupBy == SG_DESIGN && bSymbols;
    if (bDesignSymbols && m_nMarker == SGM_LEVEL)
        m_nMarker = SGM_NAME;
    // This must follow the loop above, which enabled the level radio together with the others.
    Enable(IDC_SG_MARKER_NAME + SGM_LEVEL, on && m_bDesign && !bDesignSymbols);
    const bool bMarkerVar = on && m_nMarker == SGM_VALOFVAR;
    Enable(IDC_SG_MARKER_TYPE, bMarkerVar);
    Enable(IDC_SG_MARKER_VAR, bMarkerVar);
    Enable(IDC_SG_MARKER_SELECT, bMarkerVar);
    const bool bParts = NamePartsOn();
    for (int32_t n = 0; n < 15; ++n)
        Enable(IDC_SG_NAME_PART + n, bParts);
}

void CSamGroupOptionsModel::SetEnable(bool b)
{
    m_bEnable = b;
    Rules();
}

int32_t CSamGroupOptionsModel::GroupByIndex() const
{
    for (size_t i = 0; i < kGroupBy.size(); ++i)
        if (kGroupBy[i].nKind == m_nGroupBy)
            return int32_t(i);
    return -1;
}

void CSamGroupOptionsModel::SetGroupByIndex(int32_t nIndex)
{
    // A disabled radio is refused as well as an index out of range, so the kinds the pane does not
    // allow can't be chosen by index.
    if (nIndex < 0 || nIndex >= int32_t(kGroupBy.size()) || !IsEnabled(kGroupBy[size_t(nIndex)].nId))
        return;
    m_nGroupBy = kGroupBy[size_t(nIndex)].nKind;
    Rules();
}

void CSamGroupOptionsModel::SetSeparationIndex(int32_t n)
{
    if (n != 0 && n != 1)
        return;
    m_nSeparation = n;
    Rules();
}

void CSamGroupOptionsModel::SetMarkerIndex(int32_t n)
{
    if (!m_bMarkers || n < 0 || n >= 6 || !IsEnabled(IDC_SG_MARKER_NAME + n))
        return;
    m_nMarker = n;
    Rules();
}

void CSamGroupOptionsModel::SetTypeIndex(bool bMarker, int32_t nIndex)
{
    SSGVariable& v = bMarker ? m_Marker : m_Group;
    if (nIndex < 0 || nIndex >= int32_t(v.anTypes.size()))
        return;
    v.nIndex = nIndex;
    // The number survives a change of kind if it fits: variable 8 becomes 3 when the new kind has
    // three variables. Rules follows because the new variable may be a category one.
    SetLimits(v);
    Rules();
}

bool CSamGroupOptionsModel::SetVarText(bool bMarker, const std::string& s)
{
    if (s.empty())
        return true;
    SSGVariable& v = bMarker ? m_Marker : m_Group;
    int32_t n = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), n);
    // The whole text must be a number, so "3a" is refused, as are "+3" and " 3", which from_chars
    // does not accept. A number too large for the type fails through the error code.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || n < 1 || n > v.nMax)
        return false;
    v.nVar = n;
    Rules();
    return true;
}

void CSamGroupOptionsModel::VarFieldLeft(bool bMarker)
{
    SSGVariable& v = bMarker ? m_Marker : m_Group;
    v.nVar = std::clamp(v.nVar, 1, v.nMax);
}

void CSamGroupOptionsModel::SetVar(bool bMarker, int32_t nVar)
{
    SSGVariable& v = bMarker ? m_Marker : m_Group;
    if (nVar >= 1 && nVar <= v.nMax) {
        v.nVar = nVar;
        Rules();
    }
}

void CSamGroupOptionsModel::SetNumberOfGroupsText(const std::string& s)
{
    int32_t n = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), n);
    // Text without a leading number, or one that overflows, becomes 0 and so ends at the largest
    // count below. Text after the digits is ignored: "3x" gives 3.
    if (r.ec != std::errc())
        n = 0;
    // Just the count of the current separation changes; the other keeps its value for a later
    // switch. A 7 is kept for symbols but gives 5 for colours.
    if (m_nSeparation == 1)
        m_nSymbols = n >= 1 && n <= 10 ? n : 10;
    else
        m_nColors = n >= 1 && n <= 5 ? n : 5;
}

// The marker radio picks which of the three sets the part boxes show and edits, so switching it
// changes the ticks without losing those of the other sets. Radios without their own set share the
// name parts.
std::array<bool, 15>& CSamGroupOptionsModel::Parts()
{
    if (m_nMarker == SGM_VALOFVAR)
        return m_ValParts;
    if (m_nMarker == SGM_SYMBOL)
        return m_SymParts;
    return m_NameParts;
}

const std::array<bool, 15>& CSamGroupOptionsModel::NameParts() const
{
    // The cast lets both versions share one selection; Parts only picks a member and changes
    // nothing.
    return const_cast<CSamGroupOptionsModel*>(this)->Parts();
}

void CSamGroupOptionsModel::ClickNamePart(int32_t nPart, bool bShift)
{
    if (nPart < 0 || nPart >= 15 || !IsEnabled(IDC_SG_NAME_PART + nPart))
        return;
    // The index must select the same set as Parts, otherwise a range would start from the current
    // part of another marker.
    const size_t k = m_nMarker == SGM_VALOFVAR ? 1 : m_nMarker == SGM_SYMBOL ? 2 : 0;
    ClickPart(Parts(), m_nCurPart[k], nPart, bShift);
}

std::vector<std::pair<int32_t, std::string>> CSamGroupOptionsModel::DesignCandidates() const
{
    std::vector<std::pair<int32_t, std::string>> v;
    if (!m_pRes)
        return v;
    const CMatrix* m = m_pRes->FindMatrix(3);
    const CVarPropsList& l = m_pRes->GetLVarPropsList();
    for (size_t i = 0; i < l.size(); ++i) {
        // Skipped variables still use up a position. If the second of three is skipped, the result
        // has the numbers 1 and 3, as the group text refers to positions in the full levelled
        // list.
        if (l[i]->GetVarType() != VAR_DESIGNED || l[i]->GetVarLevelType() == VL_REAL_VALUE)
            continue;
        std::string sName = "Variable " + std::to_string(i + 1);
        if (m && i < m->GetColNames().size() && m->GetColNames()[i])
            sName = m->GetColNames()[i]->GetName();
        v.emplace_back(int32_t(i + 1), sName);
    }
    return v;
}

void CSamGroupOptionsModel::SetDesignGroupVars(const std::string& sText)
{
    // The text is stored before the groups are computed, since the computation reads the member.
    m_sGroupVars = sText;
    ComputeDesignGroups();
}

bool CSamGroupOptionsModel::OnSetGroups()
{
    if (!m_pRes)
        return false;
    const CMatrix* m = m_pRes->FindMatrix(3);
    if (!VCHECK_EXPR(m != nullptr, "pMatrix != NULL", "CSamGroupOptions::OnSgSetGroups 1"))
        return false;
    CSet candidates;
    for (const auto& c : DesignCandidates())
        candidates.Add(c.first);
    // Without a candidate there is nothing to pick from, so the dialog is not opened and the
    // stored variables stay as they are.
    if (candidates.IsEmpty())
        return false;
    // Text that is not a valid set starts the dialog with nothing selected, and numbers that are
    // no longer candidates drop out. With the text "1-3" and the candidates 1 and 3, the selection
    // is 1 and 3.
    CSet group = CSet::IsValid(m_sGroupVars) ? CSet::Intersection(CSet(m_sGroupVars), candidates) : CSet();
    // The dialog lists the levelled variables by their names; copies of their records give the
    // count of sub-groups.
    opt::CVarPropsList props;
    props.MergeLists(&m_pRes->GetLVarPropsList());
    std::vector<std::string> names;
    for (int32_t i = 0; i < props.GetNumOfElements(); ++i) {
        const size_t c = size_t(i);
        const bool bNamed = c < m->GetColNames().size() && m->GetColNames()[c];
        names.push_back(bNamed ? m->GetColNames()[c]->GetName() : "Variable " + std::to_string(i + 1));
    }
    props.InitColNames(std::move(names));
    opt::CSubGroupEngine engine;
    // The engine is given the address of the group set, and the choice is read back from that set
    // after OK. On a cancel or a failed start the member text is still unchanged.
    if (!engine.Initialize(&candidates, &group, m_pRes, &props, false) ||
        opt::RunSubGroupDialog(engine) != plat::IDOK)
        return false;
    SetDesignGroupVars(group.GetIntervalString());
    return true;
}

void CSamGroupOptionsModel::ComputeDesignGroups()
{
    // The flag is set even when there is no result and the lists stay empty, so GetOptions does
    // not compute again.
    m_bGroupsComputed = true;
    m_anGroups.clear();
    m_asGroupNames.clear();
    if (m_pRes)
        MakeDesignGroups(m_sGroupVars, m_anGroups, m_asGroupNames, *m_pRes);
}

void CSamGroupOptionsModel::TakeFromGeneral(const CGeneralOptionsModel& general)
{
    // The layout is taken on pages without markers too, because Rules needs it to open the colour
    // and symbol choice in a data viewer.
    m_nGeneralLayout = general.LayoutIndex();
    if (m_bMarkers && general.HasMarkers()) {
        // The General page has position at index 4, where this page has Value Of Variable, so 4
        // becomes 5 here and GiveToGeneral turns it back. A Value Of Variable choice has no
        // counterpart there and is kept.
        if (m_nMarker != SGM_VALOFVAR && general.MarkerIndex() >= 0)
            m_nMarker = general.MarkerIndex() == 4 ? SGM_POSITION : general.MarkerIndex();
        m_NameParts = general.NameParts();
    }
    Rules();
}

void CSamGroupOptionsModel::GiveToGeneral(CGeneralOptionsModel& general) const
{
    if (!m_bMarkers || !general.HasMarkers())
        return;
    if (m_nMarker != SGM_VALOFVAR && m_nMarker >= 0)
        general.SetMarkerIndex(m_nMarker == SGM_POSITION ? 4 : m_nMarker);
    general.SetNameParts(m_NameParts);
}

bool CSamGroupOptionsModel::AsksAboutSegments(int32_t nSegments) const
{
    // The limit is exclusive: 20 segments pass without a question and 21 ask.
    return m_bApplicable && m_bEnable && m_nGroupBy == SG_CVS && m_nSeparation == 1 && nSegments > 20;
}

void CSamGroupOptionsModel::GetOptions(CSubOpt& o, SSampleGroups& out)
{
    if (!m_bApplicable)
        return;
    o.Set_bSGEnable(m_bEnable);
    o.Set_bSGSepWithColor(m_nSeparation == 0);
    if (m_nGroupBy > 0)
        o.Set_nSGGroupBy(m_nGroupBy);
    // Fills the values, names and category flag from whichever source the page has, and answers
    // false without one.
    const auto values = [&](int32_t nType, int32_t nVar, std::vector<float>& af, std::vector<std::string>& as,
                            bool& bCat) {
        return m_pRes ? MakeValOfVarNames(nType, nVar, af, as, bCat, *m_pRes)
                      : m_pTable && MakeValOfVarNames(nType, nVar, af, as, bCat, *m_pTable);
    };
    if (m_nGroupBy == SG_DESIGN) {
        // Groups are computed here if no change of the design variables has done so yet, which is
        // the case when the page is confirmed with its stored variables.
        if (!m_bGroupsComputed)
            ComputeDesignGroups();
        o.Set_SGGroupVars(m_sGroupVars);
        out.anGroups = m_anGroups;
        out.asGroupNames = m_asGroupNames;
    } else if (m_nGroupBy == SG_VALOFVAR && m_Group.Type() >= 0) {
        o.Set_SGValOfVarGroup(m_Group.Type(), m_Group.nVar);
        // A variable the source does not have groups nothing.
        if (!values(m_Group.Type(), m_Group.nVar, out.afValues, out.asGroupNames, out.bCategory) && m_bEnable)
            o.Set_bSGEnable(false);
    }
    if (m_bMarkers) {
        if (m_nMarker >= 0)
            o.Set_nSGMarkerLayout(kMarkerLayouts[size_t(m_nMarker)]);
        if (m_Marker.Type() >= 0) {
            o.Set_SGValOfVarMarker(m_Marker.Type(), m_Marker.nVar);
            // The marker needs just the names and the category flag, so the values are dropped.
            std::vector<float> scratch;
            values(m_Marker.Type(), m_Marker.nVar, scratch, out.asMarkerNames, out.bMarkerCategory);
        }
        if (m_bEnable) {
            // The first name block has to end up with the parts of the selected marker. It starts
            // with the name parts, and the Value Of Variable or Symbol marker then overwrites it
            // with its own set, which is also stored separately.
            o.Set_SGName1(Block(m_NameParts));
            o.Set_SGName2(Block(m_ValParts));
            o.Set_SGName3(Block(m_SymParts));
            if (m_nMarker == SGM_VALOFVAR)
                o.Set_SGName1(Block(m_ValParts));
            else if (m_nMarker == SGM_SYMBOL)
                o.Set_SGName1(Block(m_SymParts));
        }
    } else if (m_nSeparation == 1 && IsDataViewer()) {
        o.Set_nSGMarkerLayout(1);
    }
    // Both counts are written whichever separation is active, so the inactive one is kept as well.
    o.Set_SGRange(m_nColors, m_nSymbols);
}
