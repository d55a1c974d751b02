#pragma once
// The "Response Surface" dialog without windows: a frame with the "Include Tables" box and two
// tabs, "General" (the layout, the response and the number of components) and "X-variables" (the
// surface type, the axes and their ranges, "Configure..." and the checks of the plot region).

#include "plotdlgs/RSurfConfigDlg.h"
#include "plotdlgs/RegressionBase.h"

class CSelRSurfPlot;

// ---- "Response Surface" -----------------------------------------------------------------------------

inline constexpr int32_t IDD_RSURF = 14042, IDD_RSURF_GENERAL = 14043, IDD_RSURF_XVARS = 14044;
inline constexpr int32_t IDC_RS_INCTABLES = 44062, IDC_RS_TABS = 44236;
// General
inline constexpr int32_t IDC_RS_CONTOUR = 44013, IDC_RS_LANDSCAPE = 44015, IDC_RS_YVAR = IDC_REG_YVAR,
                         IDC_RS_YLIST = IDC_REG_YLIST, IDC_RS_PCS = 44061, IDC_RS_SUGGESTED = 44235;
// X-variables
inline constexpr int32_t IDC_RS_MIX = 44237, IDC_RS_MIXPROC = 44238, IDC_RS_PROC = 44239,
                         IDC_RS_AXIS1 = 44135, IDC_RS_AXIS2 = 44136, IDC_RS_AXIS3 = 44169,
                         IDC_RS_RANGE1 = 44240, IDC_RS_RANGE2 = 44241, IDC_RS_RANGE3 = 44242,
                         IDC_RS_CONFIGURE = 44131;
inline constexpr std::array<int32_t, 3> kRSurfAxisIds{IDC_RS_AXIS1, IDC_RS_AXIS2, IDC_RS_AXIS3};
inline constexpr std::array<int32_t, 3> kRSurfRangeIds{IDC_RS_RANGE1, IDC_RS_RANGE2, IDC_RS_RANGE3};

inline constexpr const char* kRSurfSameAxes =
    "The selected X-variables are the same.\nYou must select different X-variables";
inline constexpr const char* kRSurfMixQuestion =
    "The sum of fixed mixture values is not equal to the constant\nmixture sum. Do you want them to be "
    "automatically corrected?";
inline constexpr const char* kRSurfMixUncorrectable =
    "The fixed mixture values cannot be corrected to the mixture sum.\nClick Configure to edit the fixed "
    "values.";
inline constexpr const char* kRSurfRegionEmpty =
    "The values of fixed variables and ranges of varied variables\nare not consistent. The plot region is "
    "empty. Click Configure\nto edit the variable setup.";

class CRSurfaceDlg;

/// The "General" tab: layout, response and number of components.
class CRSurfGeneralTab {
public:
    explicit CRSurfGeneralTab(CRSurfaceDlg& dlg) : m_dlg(dlg) {}
    /// The caller's matrix layout: bars, map or contour become contour (layout 0), any other is
    /// landscape (layout 1).
    void Initialize(const CSelRSurfPlot& rec, const CResDepOpt& dep, int32_t& nLayoutMat);
    void CreateControls();
    void OnInitDialog();
    void ExchangeData(bool bSave);
    /// Handles the tab's controls; false for another id.
    bool OnCommand(int32_t nId);
    /// The Y-variable field's check (a kept-out number is replaced by the first used one).
    bool ActionKillFocusVar();
    bool ActionKillFocusPCs();
    void GetSelections(std::string& sYVariable, int32_t& nNoPCs) const;
    /// The chosen response's index (number - first).
    int32_t GetYVariableIndex() const;
    bool UsesPCs() const { return m_bUsesPCs; }
    bool IsUsedY(int32_t n) const { return m_UsedY.HasMember(n); }
    int32_t GetLayout() const { return m_nLayout; }

private:
    void SetLayout(int32_t n);
    void ReplaceKeptOut();

    CRSurfaceDlg& m_dlg;
    int32_t m_nLayout = -1;
    bool m_bUsesPCs = false;
    int32_t m_nMaxPCs = 0, m_nCurPCs = 0;
    std::string m_sNoPCs, m_sSuggested;
    int32_t m_nFirstYVar = 0, m_nLastYVar = -1;
    CSet m_UsedY;
    std::vector<std::string> m_YNames;
    std::string m_sYVar;
};

/// The "X-variables" tab: surface type, axes and their ranges, "Configure..." and the checks.
class CRSurfXTab {
public:
    explicit CRSurfXTab(CRSurfaceDlg& dlg) : m_dlg(dlg) {}
    void Initialize(CSelRSurfPlot& rec, const CResDepOpt& dep, bool bPercent);
    void CreateControls();
    void OnInitDialog();
    void ExchangeData(bool bSave);
    bool OnCommand(int32_t nId);
    /// Surface type and the axes as variable indexes (from 0; -1 none).
    void GetSelections(int32_t& nSurfaceType, int32_t& nAxis1, int32_t& nAxis2, int32_t& nAxis3) const;
    std::array<int32_t, 3> GetAxesUsed2All() const;
    /// The checks of OK, each telling the user: true when the plot may be drawn.
    bool ValidateConfiguration();
    /// The response changed: its default axes.
    void SetYVariable(int32_t nYIndex);

    int32_t GetSurfaceType() const { return m_nSurfaceType; }
    const CSet& Mixture() const { return m_Mixture; }
    const CSet& Process() const { return m_Process; }
    const CSet& Used() const { return m_Used; }
    /// The variables axis k may take (none for the third axis of two).
    CSet Candidates(int32_t k) const;
    int32_t NumAxes() const { return m_nSurfaceType == 0 ? 3 : 2; }

private:
    std::array<int32_t, 3> DefaultAxes() const;
    void SetAxes(const std::array<int32_t, 3>& axes);
    void InitAxisLists();
    void FormatRanges();
    std::string FormatRange(int32_t v) const;
    void OnConfigure();
    int32_t NumMain() const { return m_nLastMainXVar - m_nFirstXVar + 1; }
    bool OnAxis(int32_t v, const std::array<int32_t, 3>& axes) const;

    CRSurfaceDlg& m_dlg;
    CSelRSurfPlot* m_pRec = nullptr;
    int32_t m_nSurfaceType = 2;
    std::array<int32_t, 3> m_anPos{-1, -1, -1};
    std::array<std::string, 3> m_asRange;
    bool m_bPercent = false;
    bool m_bDesignVars = false;
    CSet m_Mixture, m_Process, m_Used;
    int32_t m_nFirstXVar = 1, m_nLastMainXVar = 0, m_nLastXVar = 0;
    int32_t m_nYIndex = -1;
};

/// "Response Surface" (14042).
class CRSurfaceDlg : public CPlotPageModel {
public:
    CRSurfaceDlg();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;

    /// The user chose another tab: the pending check, and for "X-variables" the response's check;
    /// false keeps the tab.
    bool OnTabChanging(int32_t nTab);
    int32_t GetActiveTab() const { return m_nTab; }
    /// Brings a tab to the front.
    void ActivateTab(int32_t nTab);
    void UpdatePreview();
    bool IsPercent() const { return m_bPercent; }
    int ValidateNumber(int32_t nId) { return ValidateNum(nId); }
    CRSurfGeneralTab& General() { return m_general; }
    CRSurfXTab& XVars() { return m_xvars; }
    SRSurfaceDlg Choice() const;

    int32_t m_nSurfaceType = 2;
    bool m_bIncludeTables = false;
    std::string m_sYVariable;
    int32_t m_nAxis1 = -1, m_nAxis2 = -1, m_nAxis3 = -1;
    int32_t m_nNoPCs = 0;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CRSurfaceDlg>(); }

private:
    CRSurfGeneralTab m_general{*this};
    CRSurfXTab m_xvars{*this};
    int32_t m_nTab = 0;
    bool m_bPercent = true;
    bool m_bReady = false;
};
