#pragma once
// The pages of the "Effects" sheet of an analysis of effects, without windows: "Overview" (the
// effects table by a significance testing method), "Response Details" (the effects on one
// response as a line or a normal probability plot, with F-values, p-values and the table) and
// "Effect Details" (the main effect of one design variable or the interaction of two).

#include "plotdlgs/PlotPage.h"
#include "plotselect/SelPreDefPlot.h"
#include "sets/Set.h"

#include <array>
#include <string>
#include <vector>

inline constexpr int32_t IDC_EF_METHOD = 44196, IDC_EF_METHOD_BOX = 44216;
inline constexpr int32_t IDC_EF_LINE = 44001, IDC_EF_NORMPROB = 44195, IDC_EF_PLOT_BOX = 44071,
                         IDC_EF_INCLUDE_BOX = 44215, IDC_EF_FVALUES = 44194, IDC_EF_PVALUES = 44067,
                         IDC_EF_TABLE = 44062, IDC_EF_Y_BOX = 44073, IDC_EF_YVAR = 44059,
                         IDC_EF_YLIST = 44163;
inline constexpr int32_t IDC_EF_MAIN = 44261, IDC_EF_INTERACTION = 44262, IDC_EF_X_BOX = 44217,
                         IDC_EF_X1 = 44135, IDC_EF_X2 = 44136, IDC_EF_RANGE1 = 44240, IDC_EF_RANGE2 = 44241;
inline constexpr const char* kEffNoInteractionText =
    "Interaction between selected X variable is not possible";

class CSelEffectPlot;

/// What the three share: the effects record read and written through each page's own fields, the
/// list of the significance testing methods the analysis computed, and the class name of the
/// page's internal errors.
class CEffectPageBase : public CPlotPageModel {
public:
    CEffectPageBase(int32_t nTemplate, std::string sCaption, const char* sClass);
    /// The base part, then the page's fields of the record, the plot table and its mapping.
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    /// The page's choice into the record.
    void TakeOver(IPlotSelRecord& record) override;
    /// The method chosen in the list (the page's method when nothing is selected).
    int32_t SelectedMethod() const;

    int32_t m_nMethod = 0;
    int32_t m_nMethodIndex = -1;
    /// The offered method codes in list order, -1 after the last.
    std::array<int32_t, 5> m_anMethods{-1, -1, -1, -1, -1};

protected:
    virtual void ReadRecord(const CSelEffectPlot& r, const CResDepOpt& dep) = 0;
    virtual void WriteRecord(CSelEffectPlot& r) = 0;
    /// Fills the list with the methods of the result and selects the page's method.
    void InitValMethodList();
    /// The method from the list's selection.
    void TakeMethod();
    const char* ClassName() const { return m_sClass; }

private:
    const char* m_sClass;
};

/// "Overview" (14038).
class CEffectOviewPage : public CEffectPageBase {
public:
    CEffectOviewPage();
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    bool OnOK() override;

protected:
    void ReadRecord(const CSelEffectPlot& r, const CResDepOpt& dep) override;
    void WriteRecord(CSelEffectPlot& r) override;
    void CreateControls() override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CEffectOviewPage>(); }
};

/// The response number with its name list, shared by the two detail pages.
class CEffectResponsePage : public CEffectPageBase {
public:
    using CEffectPageBase::CEffectPageBase;
    void SetResDepOpt(CResDepOpt& dep) override;

    std::string m_sYVarNo;
    int32_t m_nFirstYVar = 0, m_nLastYVar = -1;
    CSet m_YVarSet;
    std::vector<std::string> m_YNames;

protected:
    /// The responses' bounds, set and names of the record, and the options' response.
    void ReadResponses(const CSelEffectPlot& r, const CResDepOpt& dep);
    /// The page's own controls, then the response box and the method list.
    void MakeControls(std::initializer_list<int32_t> ids);
    void InitResponseControls();
    /// The number's range check; a valid one selects its name. 0 refused (the focus goes back).
    int CheckResponse();
    void ResponseFromList();
    /// The response edit is the one checked control.
    int PerformCheck(int32_t nId) override;
    /// OK after the page's own checks: the response number, then the method and the plots.
    bool ConfirmResponse();
};

/// "Response Details" (14039).
class CEffectDetailPage : public CEffectResponsePage {
public:
    CEffectDetailPage();
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;

    int32_t m_nPlotType = -1; ///< 0 "Line", 1 "Normal Probability"
    bool m_bFValues = false, m_bPValues = false, m_bTable = false;

protected:
    void ReadRecord(const CSelEffectPlot& r, const CResDepOpt& dep) override;
    void WriteRecord(CSelEffectPlot& r) override;
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    bool& BusyFlag() override { return ClassBusy<CEffectDetailPage>(); }

private:
    void IncludePlotRule();
    void SignificanceRule();
};

/// "Effect Details" (14065).
class CEffectEffectPage : public CEffectResponsePage {
public:
    CEffectEffectPage();
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;
    /// "low to high" of the range table's entry i (from 0), empty beyond the table.
    std::string FormatVarRange(int32_t i) const;
    bool InteractionPossible() const;

    int32_t m_nEffKind = -1; ///< 0 "Main Effect", 1 "Interaction"
    std::string m_sXVarNo;
    int32_t m_nFirstXVar = 0, m_nLastMainXVar = -1, m_nLastXVar = -1;
    std::vector<std::string> m_XNames;
    CSet m_MainVarSet;
    int32_t m_nXVar1Index = 0, m_nXVar2Index = 1;
    std::string m_sRange1, m_sRange2;
    std::vector<CVarValueRec> m_Ranges;

protected:
    void ReadRecord(const CSelEffectPlot& r, const CResDepOpt& dep) override;
    void WriteRecord(CSelEffectPlot& r) override;
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    bool& BusyFlag() override { return ClassBusy<CEffectEffectPage>(); }

private:
    void UpdateXVarRanges();
    int32_t ClampIndex(int32_t n) const;
};
