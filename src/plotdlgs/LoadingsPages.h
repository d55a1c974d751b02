#pragma once
// The pages of Plot > Loadings and of Plot > Loading Weights: "General" (one line, 2-D or 3-D
// scatter plot of the loadings; a line plot may show a set of components), "2 * 2D Scatter" and
// "4 * 2D Scatter". Each also chooses the variables shown (X, Y, X and Y), shared by the pages of a
// sheet; a result without Y loadings offers X only. The three-way loading weights add the X-variable
// mode (primary or secondary), chosen on the 2-D pages and written by every page.

#include "plotdlgs/PlotPage.h"
#include "plotdlgs/ScatterPages.h"
#include "sets/Set.h"

#include <array>
#include <string>

inline constexpr int32_t IDC_LOAD_X = 44004, IDC_LOAD_Y = 44007, IDC_LOAD_XY = 44010, IDC_LOAD_ALL = 44031;
/// The up-down arrows of vector 1 (shown while it takes one number, hidden for a line's set).
inline constexpr int32_t IDC_LOAD_UPDOWN = 45018;
/// The X-variable mode of the three-way 2-D pages.
inline constexpr int32_t IDC_LOADWT_MODE_BOX = 44249, IDC_LOADWT_PRIMARY = 44247,
                         IDC_LOADWT_SECONDARY = 44248;

class CLoadGenPage : public CGenVectorsPage {
public:
    /// b3DWeights: the General page of the three-way loading weights.
    explicit CLoadGenPage(bool b3DWeights = false);
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetSubOpt(CSubOpt& opt) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnSetActive() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;
    SLoadGenPage Choice() const;
    /// Vector 1 takes a set of components (Line) rather than one.
    bool IsVector1Set() const { return m_bVector1Set; }

    CSet m_CompSet;
    bool m_bYAvailable = false;
    bool m_bValidationFailed = false;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override;

private:
    void OnLine();
    void OnScatter(int32_t nType);
    int ValidateVector1();
    const char* Tag() const { return m_b3DWeights ? "CLoadWtGenPage" : "CLoadGenPage"; }
    bool m_bVector1Set = false;
    bool m_b3DWeights;
};

template <size_t N>
class CLoadScatterPage : public CScatterPairsPage<N> {
public:
    /// b3DWeights: the page of the three-way loading weights.
    explicit CLoadScatterPage(bool b3DWeights = false);
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetSubOpt(CSubOpt& opt) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;

    bool m_bYAvailable = false;
    bool m_bValidationFailed = false;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override;

private:
    const char* Tag() const;
    void EnableXVarMode(bool b);
    bool m_b3DWeights;
};

using CLoad2D2Page = CLoadScatterPage<2>;
using CLoad2D4Page = CLoadScatterPage<4>;

/// The variables choice of the plot options: both 2, X only 0, Y only 1; neither is refused
/// ("CLoadGenPage::CLoadGenPage() - invalid x & y vars") and false.
bool XYVarsOfOptions(const CSubOpt& opt, int32_t& nXYVars);
/// The same for the three-way loading weights: neither leaves the value; then a three-way PLS
/// result always starts on X, another kind is refused.
void XYVarsOf3DWeights(const CSubOpt& opt, int32_t nFTC, int32_t& nXYVars);
