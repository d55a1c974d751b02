#pragma once
// The "Sample Grouping" page of the viewer's Options sheet without its windows: grouping on or
// off, what the samples are grouped by (calibration and validation, cross-validation segments,
// design sample groups, reference samples, the value of a variable), colours or special symbols,
// the number of groups, the markers layout of scatter plots with its name parts and marker
// variable, the enabling of every control, and the write-back that fills the pane's groups.

#include "plotting/PlotTypes.h"
#include "store/SubOpt.h"
#include "viewing/ViewerOptions.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CMatrix;
class CMatrixInfo;
class CRawData;
class CResData;
class CVarProps;

/// Control ids of the page.
enum : int32_t {
    IDC_SG_ENABLE = 42060,
    IDC_SG_COLORS = 42061,
    IDC_SG_SYMBOLS = 42062,
    IDC_SG_CALVAL = 42064,
    IDC_SG_CVS = 42065,
    IDC_SG_REFERENCE = 42066,
    IDC_SG_DESIGN = 42067,
    IDC_SG_VALOFVAR = 42068,
    IDC_SG_NUM_GROUPS = 42069,
    IDC_SG_GROUPS = 13069,
    IDC_SG_GROUP_TYPE = 13070,
    IDC_SG_GROUP_VAR = 13071,
    IDC_SG_GROUP_SELECT = 13072,
    IDC_SG_MARKER_NAME = 42075, ///< to 42080, see MarkerRadios
    IDC_SG_MARKER_TYPE = 13081,
    IDC_SG_MARKER_VAR = 13082,
    IDC_SG_MARKER_SELECT = 13083,
    IDC_SG_NAME_PART = IDC_OPT_NAME_PART, ///< 13101 to 13115, as on the General page
};

/// Marker radio indexes of the page (`MarkerIndex`).
inline constexpr int32_t SGM_NAME = 0, SGM_NUMBER = 1, SGM_SYMBOL = 2, SGM_LEVEL = 3, SGM_VALOFVAR = 4,
                         SGM_POSITION = 5;

/// What OK gives the pane: the group of each sample (-1 none), each sample's value of the
/// grouping variable, the group names, whether that variable is a category variable, the marker
/// names and whether the marker variable is a category variable. Empty vectors: none.
struct SSampleGroups {
    std::vector<int32_t> anGroups;
    std::vector<float> afValues;
    std::vector<std::string> asGroupNames;
    bool bCategory = false;
    std::vector<std::string> asMarkerNames;
    bool bMarkerCategory = false;
};

/// A variable field of the page: the kinds its combo offers, the chosen kind and number.
struct SSGVariable {
    std::vector<int32_t> anTypes; ///< combo index -> variable kind (SGV_X, SGV_Y, SGV_LEVELLED)
    int32_t nIndex = -1;          ///< combo index
    int32_t nVar = 1;             ///< from 1
    int32_t nMax = 1;             ///< variables of the chosen kind
    int32_t Type() const
    {
        return nIndex >= 0 && nIndex < int32_t(anTypes.size()) ? anTypes[size_t(nIndex)] : -1;
    }
    std::string Range() const;
};

class CSamGroupOptionsModel {
public:
    /// The page's template for a plot type: 12023 without, 12024 with the markers group, 12025
    /// for the types that cannot be grouped; 0 (after a report) for any other type.
    static int32_t GetID(int32_t nPlotType);
    explicit CSamGroupOptionsModel(int32_t nPlotType);

    bool IsApplicable() const { return m_bApplicable; }
    bool HasMarkers() const { return m_bMarkers; }
    int32_t PlotType() const { return m_nPlotType; }
    bool IsDataViewer() const { return m_nDocType == PM_DATA; }

    /// A result viewer's pane.
    void Initialize(CSubOpt& o, int32_t nPlots, CResData* pRes, const tagSGAllows& allows, bool bDesign);
    /// A data viewer's pane: grouping by the value of a variable, from variable 1.
    void Initialize(CSubOpt& o, int32_t nPlots, CRawData* pTable, const tagSGAllows& allows, bool bDesign,
                    int32_t nBarGrouping);

    /// The radios of "Group By" and "Markers Layout" in the page's order.
    static std::vector<SOptionControl> GroupByRadios();
    std::vector<SOptionControl> MarkerRadios() const;
    /// The texts of a variable combo ("X-variables", "Y-variables", "Levelled Variables" or
    /// "Variables").
    std::vector<std::string> TypeNames(bool bMarker) const;

    bool IsEnabled(int32_t nId) const;
    bool IsGroupingOn() const { return m_bEnable; }
    void SetEnable(bool b);
    /// The grouping kind (SG_CAL_VAL ... SG_VALOFVAR) of the radio shown; -1 for none.
    int32_t GroupBy() const { return m_nGroupBy; }
    int32_t GroupByIndex() const;
    void SetGroupByIndex(int32_t nIndex);
    /// 0 colours, 1 special symbols.
    int32_t SeparationIndex() const { return m_nSeparation; }
    void SetSeparationIndex(int32_t n);
    int32_t MarkerIndex() const { return m_nMarker; }
    void SetMarkerIndex(int32_t n);

    const SSGVariable& GroupVar() const { return m_Group; }
    const SSGVariable& MarkerVar() const { return m_Marker; }
    void SetTypeIndex(bool bMarker, int32_t nIndex);
    /// A typed variable number: empty text waits; a number outside 1..n is refused (false) and
    /// changes nothing.
    bool SetVarText(bool bMarker, const std::string& s);
    /// The field left empty shows 1.
    void VarFieldLeft(bool bMarker);
    /// A variable picked with "Select...".
    void SetVar(bool bMarker, int32_t nVar);
    /// The names of the variables of the kind a field's combo shows.
    std::vector<std::string> VariableNames(bool bMarker) const;
    /// "Select..." of a field: the matrix of the kind its combo shows, with its names and
    /// records, for the grid selector of its variables (null without one: the check
    /// "CSamGroupOptions::OnSgSelect 1" for a kind the page does not know, "2" for a matrix the
    /// source lacks).
    std::unique_ptr<CMatrixInfo> VariableMatrix(bool bMarker) const;
    /// The variable behind a field is a category variable or has levels.
    bool IsCategoryOrLevelled(bool bMarker) const;

    /// The number of groups shown (colours or symbols by the separation).
    int32_t NumberOfGroups() const { return m_nSeparation == 1 ? m_nSymbols : m_nColors; }
    /// The text of the number-of-groups field; outside 1..5 (colours) or 1..10 (symbols) the
    /// largest count.
    void SetNumberOfGroupsText(const std::string& s);

    const std::array<bool, 15>& NameParts() const;
    void ClickNamePart(int32_t nPart, bool bShift);

    /// Design sample groups: the candidate design variables (levelled-variable positions from 1
    /// and names) and the chosen ones as interval text.
    std::vector<std::pair<int32_t, std::string>> DesignCandidates() const;
    const std::string& DesignGroupVars() const { return m_sGroupVars; }
    /// New design variables: the groups are computed again.
    void SetDesignGroupVars(const std::string& sText);
    /// "Groups...": the "Sample Subgrouping" dialog over the candidate design variables, the
    /// chosen ones selected; after its OK they become the design variables (true). Checks
    /// "CSamGroupOptions::OnSgSetGroups 1" (the levelled variables' matrix).
    bool OnSetGroups();
    const std::vector<std::string>& DesignGroupNames() const { return m_asGroupNames; }

    /// The page becomes active: its marker radio (unless Value Of Variable) and Name parts take
    /// the General page's.
    void TakeFromGeneral(const CGeneralOptionsModel& general);
    /// The page is left or confirmed: the General page's marker radio and Name parts take this
    /// page's (unless Value Of Variable).
    void GiveToGeneral(CGeneralOptionsModel& general) const;
    /// OK with grouping by segments in special symbols and more than 20 segments asks first.
    bool AsksAboutSegments(int32_t nSegments) const;
    /// The answer OK to that question: colours.
    void SeparateWithColors() { SetSeparationIndex(0); }

    /// Writes the page into the pane's options and computes the groups and names for the pane.
    void GetOptions(CSubOpt& o, SSampleGroups& out);

private:
    void Init(CSubOpt& o, int32_t nPlots, const tagSGAllows& allows, bool bDesign);
    void FillTypes(SSGVariable& v, int32_t nType, int32_t nVar);
    void SetLimits(SSGVariable& v);
    int32_t CountOf(int32_t nType) const;
    /// The matrix of a kind of variables (the table's own in a data viewer).
    const CMatrix* MatrixOf(int32_t nType) const;
    const CVarProps* PropsOf(int32_t nType, int32_t nVar) const;
    void Rules();
    void Enable(int32_t nId, bool b) { m_Enabled[nId] = b; }
    bool NamePartsOn() const;
    std::array<bool, 15>& Parts();
    void ComputeDesignGroups();

    int32_t m_nPlotType;
    bool m_bApplicable = false, m_bMarkers = false;
    int32_t m_nDocType = 0;
    CResData* m_pRes = nullptr;
    CRawData* m_pTable = nullptr;
    tagSGAllows m_Allows;
    bool m_bDesign = false;
    int32_t m_nBarGrouping = 0;
    bool m_bManyPlots = false;
    bool m_bEnable = false;
    int32_t m_nGroupBy = -1;
    int32_t m_nSeparation = -1;
    int32_t m_nMarker = -1;
    int32_t m_nColors = 5, m_nSymbols = 10;
    SSGVariable m_Group, m_Marker;
    std::string m_sGroupVars;
    std::vector<int32_t> m_anGroups;
    std::vector<std::string> m_asGroupNames;
    bool m_bGroupsComputed = false;
    std::array<bool, 15> m_NameParts{}, m_ValParts{}, m_SymParts{};
    std::array<int32_t, 3> m_nCurPart{-1, -1, -1};
    int32_t m_nGeneralLayout = -1;
    std::map<int32_t, bool> m_Enabled;
};
