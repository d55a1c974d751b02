#pragma once
// The pages of Plot > Variances and RMSEP: "X- or Y-variance" (one plot of the explained or
// residual variance of X or of Y, in total and per variable), "X- and Y-variance" (both side by
// side), "RMSE" (the root mean square error of calibration and prediction over the components),
// and for three-way results "X- or Y-variance" with the primary and secondary X variables and
// "X1- and X2-variance". The sample kinds and the variance kind are shared by the pages of a
// sheet; the variance kind is the one the options carry (the pages never show it).

#include "plotdlgs/PlotPage.h"
#include "sets/Set.h"

#include <string>
#include <vector>

class CSelErrPlot;

/// Control ids of the variance pages.
inline constexpr int32_t IDC_ERR_X = 44004, IDC_ERR_Y = 44007, IDC_ERR_VARIABLES = 44057,
                         IDC_ERR_SELECT = 44054, IDC_ERR_ALL = 44031, IDC_ERR_TOTAL = 44055,
                         IDC_ERR_EXPLAINED = 44032, IDC_ERR_RESIDUAL = 44034, IDC_ERR_VARIANCE_BOX = 44166;
/// The two rows of the X-and-Y and X1-and-X2 pages: edit, Select..., All, Total.
inline constexpr int32_t IDC_ERR_XVARS = 44052, IDC_ERR_XSELECT = 44040, IDC_ERR_XALL = 44046,
                         IDC_ERR_XTOTAL = 44043, IDC_ERR_YVARS = 44053, IDC_ERR_YSELECT = 44048,
                         IDC_ERR_YALL = 44050, IDC_ERR_YTOTAL = 44051;
/// The three-way variable kinds and the fixed-variable pickers.
inline constexpr int32_t IDC_ERR_PRIX = 44257, IDC_ERR_SECX = 44258, IDC_ERR_PRINO = 44061,
                         IDC_ERR_SECNO = 44062, IDC_ERR_PRICOMBO = 44164, IDC_ERR_SECCOMBO = 44165,
                         IDC_ERR_PRI_BOX = 44074, IDC_ERR_SEC_BOX = 44075;

/// The plot id of a variance choice: 0 without a sample kind or without content.
int32_t VariancePlotId(bool bX, bool bExplained, bool bCal, bool bVal, bool bTotal, bool bVars);

/// What the variance pages share: the sets of one kind of variables, and the common checks.
class CErrPageBase : public CPlotPageModel {
public:
    using CPlotPageModel::CPlotPageModel;
    int32_t GetTemplateId() const override { return GetTemplate(); }

protected:
    /// One kind of variables: range, all, kept out, legal, names.
    struct SKind {
        int32_t nFirst = 0, nLast = 0;
        CSet all, keptOut, legal;
        std::vector<std::string> names;
    };
    static SKind Kind(int32_t nFirst, int32_t nLast, const CSet& all, const CSet& keptOut,
                      std::vector<std::string> names = {});
    /// The shared values from the options (variance only where the page has one).
    void SharedFromOptions(const CSubOpt& opt, bool bVariance);
    /// Reads the controls, maps, redraws.
    void Refresh();
    /// The set edit's check against a kind's legal members; refused: focus back.
    int CheckSet(int32_t nId, const SKind& k);
    /// The check of the variables edit when it is left: refused 0; else the plots mapped and
    /// drawn again, 1. Another control is reported under `sClass`.
    int CheckVariablesEdit(int32_t nId, const SKind& k, const char* sClass);
    /// The shown variables kept as `rKept` and checked (bX: X variables); then the plots mapped
    /// and the page confirmed. Refused: the focus on the edit and false.
    bool ConfirmVariables(bool bTotal, std::string& rKept, const std::string& sShown, bool bX);
    /// "Select...": the names of the kind offered, the chosen members into the edit.
    void Select(int32_t nId, const SKind& k, const char* sCaption);
    /// "Select..." of three-way primary (bPrimary) or secondary X variables: the result's X data
    /// restored into a temporary three-way table, whose grid arranged by that kind offers the
    /// kind's members (the kept-out ones left out); the chosen members into the edit. `sTag`
    /// names the check of the X data.
    void Select3D(int32_t nId, const SKind& k, bool bPrimary, const char* sTag);
    /// The names of the result's X (1) or Y (2) data.
    std::vector<std::string> ResultNames(int32_t nMatrix) const;
    /// 64 explained, 128 residual.
    int32_t VarianceKey(const char* sTag);
};

/// "X- or Y-variance" of either kind of result: one kind of variables at a time, chosen by a
/// radio group whose last button is Y; the edit belongs to the kind shown.
class CErrKindPage : public CErrPageBase {
public:
    void SetSubOpt(CSubOpt& opt) override;
    void OnCommand(int32_t nId) override;

    bool m_bTotal = false;
    std::string m_sVariables;
    int32_t m_nVarType = -1; ///< the index of the kind's button
    std::string m_sXVariables, m_sYVariables;
    SKind m_Y;
    bool m_bXShown = true;
    bool m_bYExists = false;

protected:
    /// The kinds' radio buttons in the order of their index, Y last.
    CErrKindPage(int32_t nTemplate, std::vector<int32_t> kindIds, const char* sTag);
    /// What both pages take from the record and the options: the total, Y with its kind and
    /// texts, the shared values, and the kind shown first (Y where the options show Y).
    void TakeRecord(const CSelErrPlot& r, const CSubOpt& opt, const CResDepOpt& dep);
    /// The plot table over the keys of the kinds nXType (X) and nYType (Y): 1 or 2 the kind, 4
    /// calibration, 8 validation, 16 total, 32 variables, 64 explained or 128 residual.
    void AddKindTable(int32_t nXType, int32_t nYType);
    /// The key of the page's values added to nKindKey, and its plots.
    void MapKey(int32_t nKindKey);
    /// The variables choice of the options.
    virtual void SetSubOptKind(CSubOpt& opt) = 0;
    virtual const SKind& Shown() const = 0;
    /// "Select..." of the kind shown.
    virtual void OnSelect() = 0;
    virtual void OnKindButton(int32_t nIndex) = 0;
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    int32_t YKind() const { return static_cast<int32_t>(m_kindIds.size()) - 1; }
    std::string Tagged(const char* sWhat) const { return m_sTag + "::" + sWhat; }

private:
    std::vector<int32_t> m_kindIds;
    std::string m_sTag;
};

/// "X- or Y-variance" of two-way results.
class CErrXorYPage : public CErrKindPage {
public:
    CErrXorYPage();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetResDepOpt(CResDepOpt& dep) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    bool OnOK() override;

    SKind m_X;

protected:
    bool& BusyFlag() override { return ClassBusy<CErrXorYPage>(); }
    void SetSubOptKind(CSubOpt& opt) override;
    const SKind& Shown() const override { return m_nVarType == 1 ? m_Y : m_X; }
    void OnSelect() override;
    void OnKindButton(int32_t nIndex) override { OnKind(nIndex == 0); }

private:
    void OnKind(bool bX);
};

/// "X- and Y-variance" of two-way results.
class CErrXandYPage : public CErrPageBase {
public:
    CErrXandYPage();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetSubOpt(CSubOpt& opt) override;
    void SetResDepOpt(CResDepOpt& dep) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;

    bool m_bXTotal = false, m_bYTotal = false;
    std::string m_sXVariables, m_sYVariables;
    SKind m_X, m_Y;
    bool m_bYExists = false;

protected:
    CErrXandYPage(int32_t nTemplate, const char* sCaption);
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CErrXandYPage>(); }
    virtual const char* Tag() const { return "CErrXandYPage"; }
    /// The table of both pages: (X pane, Y pane) of every key.
    void AddPairTable();
};

/// "RMSE".
class CErrRmsePage : public CErrPageBase {
public:
    CErrRmsePage();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetSubOpt(CSubOpt& opt) override;
    void SetResDepOpt(CResDepOpt& dep) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;

    std::string m_sVariables;
    SKind m_Y;
    bool m_bYExists = false;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CErrRmsePage>(); }
};

/// "X- or Y-variance" of three-way results: the whole X, the primary or the secondary X
/// variables, or Y.
class CErrXorYPage3D : public CErrKindPage {
public:
    CErrXorYPage3D();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetResDepOpt(CResDepOpt& dep) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    bool OnOK() override;

    std::string m_sPriXVarNo, m_sSecXVarNo;
    int32_t m_nPlotType = -1;
    std::string m_sSecXVariables;
    SKind m_Pri, m_Sec;

protected:
    bool& BusyFlag() override { return ClassBusy<CErrXorYPage3D>(); }
    void SetSubOptKind(CSubOpt& opt) override;
    const SKind& Shown() const override { return m_nVarType == 3 ? m_Y : (m_nVarType == 2 ? m_Sec : m_Pri); }
    void OnSelect() override;
    void OnKindButton(int32_t nIndex) override { OnKind(nIndex); }

private:
    void EnableVarControls(int32_t nMode);
    void OnKind(int32_t nType);
};

/// "X1- and X2-variance": plot 1 over the primary X variables at one secondary variable, plot 2
/// over the secondary X variables at one primary variable.
class CErrX1andX2Page : public CErrXandYPage {
public:
    CErrX1andX2Page();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetResDepOpt(CResDepOpt& dep) override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;

    std::string m_sPriXVarNo, m_sSecXVarNo;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CErrX1andX2Page>(); }
    const char* Tag() const override { return "CErrX1andX2Page"; }

private:
    int CheckPicker(int32_t nEdit, int32_t nCombo);
};
