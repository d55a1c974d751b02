#pragma once
// The residual records of two-way and three-way results: X and Y residuals per variable, per
// sample and as a matrix, studentized Y residuals, the influence plot, residual variance per
// sample, Y residuals against predicted Y and against scores, and the normal probability plot.
// Their bounds are ranges (SelRanges.h).

#include "plotselect/SelRanges.h"

#include "base/Assert.h"

#include <cstdint>
#include <string>
#include <vector>

/// What both residual records share: components, samples, Y variables, the residual flags, the
/// vector specifications and the component text.
class CSelResidBase : public CSelRangedPlot {
public:
    /// Key 9 the first and 10 the last component, 11 the plot id of the first pane, any other the
    /// component text; a key above 11 fails "Akey <= 11" and gives the component text.
    std::string GetGenParam(int32_t nKey) const;
    void SetGenParam(const std::string& sValue) { m_sComponents = sValue; }
    /// The builder lets the component stepping go down to 0 after some plots.
    void SetStepFromZero(bool b) { m_bStepFromZero = b; }

    bool GetNoResidMatrices() const { return m_bNoResidMatrices; }
    bool GetXResiduals() const { return m_bXResiduals; }
    bool GetYResiduals() const { return m_bYResiduals; }
    bool GetXResidValCode5() const { return m_bXResidValCode5; }
    bool GetYPredValCode5() const { return m_bYPredValCode5; }
    int32_t GetGenPlot() const { return m_nGenPlot; }
    const std::string& GetComponents() const { return m_sComponents; }
    bool GetStepFromZero() const { return m_bStepFromZero; }
    const CVectorSpec& GetEixSpec() const { return m_EixSpec; }
    const CVectorSpec& GetFiySpec() const { return m_FiySpec; }
    const CVectorSpec& GetStudentResSpec() const { return m_StudentResSpec; }
    const CVectorSpec& GetHiSpec() const { return m_HiSpec; }
    const CVectorSpec& GetResXCalSampSpec() const { return m_ResXCalSampSpec; }
    const CVectorSpec& GetResXValSampSpec() const { return m_ResXValSampSpec; }
    const CVectorSpec& GetResYCalSampSpec() const { return m_ResYCalSampSpec; }
    const CVectorSpec& GetResYValSampSpec() const { return m_ResYValSampSpec; }
    const CVectorSpec& GetYPredCalSpec() const { return m_yPredCalSpec; }
    const CVectorSpec& GetTaiSpec() const { return m_TaiSpec; }

protected:
    explicit CSelResidBase(const char* sClass);

    /// The common steps of ReInit after the X part: sample and Y bounds, Y names, the residual
    /// flags by result kind, the validation flags, the components and the default plot.
    void ReInitCommon(CResData& res, bool bWithXResid);
    /// Y residuals and studentized residuals of one Y variable over all samples.
    void BuildYPerVar(int32_t nYVar, const std::string& sPCs);
    void BuildYPerSample(int32_t nSample);
    void BuildYMatrix(int32_t nPC);
    /// The sample curve of a matrix of components by samples.
    CVectorSpec SampleCurve(const char* sMatrix, int32_t nCode, const std::string& sPCs) const;
    /// The influence and sample-variance plots 22 to 26; false for another id.
    bool BuildSampleCurves(int32_t nPlotId, const std::string& sPCs);
    /// The Y-residual and studentized specifications of a page text naming one Y variable.
    int32_t OneItem(const std::string& sText) const { return SingleMember(sText, m_sSetPlotSelTag.c_str()); }
    void SetStep(int32_t nXYVars, int32_t nYResid);
    /// The Y plots and sample curves of the general page by plot id (17, 19, 21, 22 to 29); another
    /// id fails "<class>::SetPlotSet" and builds nothing.
    void BuildYPlot(int32_t nPlotId, const std::string& sYVar, const std::string& sSample,
                    const std::string& sPageComponents);
    /// The outliers page (mode 1): its influence plot, then always the Y residuals, studentized
    /// residuals and predictions of its Y variable.
    void SetOutliers(const SPlotOutcome& out, const std::string& sComponents, const std::string& sYVar);
    /// The patterns page (mode 2): Y residuals, studentized residuals and the scores curve.
    void SetPatterns(const SPlotOutcome& out, const std::string& sComponents, const std::string& sYVar);
    /// What the general pages of both records confirm first (mode 0): the outcome, the plot, the
    /// components and Y-variable texts and the stepping; a double pane fails
    /// "<class>::SetPlotSel".
    template <class Page>
    void TakeGenPage(const Page& page)
    {
        CSelPreDefPlot::SetPlotSel(page.out);
        m_nMode = 0;
        m_nGenPlot = page.nPlot;
        m_sComponents = page.sComponents;
        m_sYVarText = page.sYVar;
        SetStep(page.nXYVars, page.nYResid);
        VCHECK_EXPR(m_plotFormat == PV_SINGLE, "(m_plotFormat == PV_SINGLE)", m_sSetPlotSelTag.c_str());
    }
    /// The general page's shared fields as last confirmed; the first sample.
    template <class Page>
    Page GenPageBase() const
    {
        Page p;
        p.out = CurrentOutcome();
        p.nPlot = m_nGenPlot;
        p.sComponents = m_sComponents;
        p.sSample = NumText(m_r.sams.nFirst);
        return p;
    }
    /// The outliers or patterns page: the components and Y-variable texts.
    template <class Page>
    Page ComponentsPage() const
    {
        return {CurrentOutcome(), {m_sComponents, m_sYVarText}};
    }

    std::string m_sClass;
    std::string m_sSetPlotSelTag;
    bool m_bNoResidMatrices = true;
    bool m_bXResiduals = false, m_bYResiduals = false;
    bool m_bXResidValCode5 = false, m_bYPredValCode5 = false;
    int32_t m_nGenPlot = 0;
    CVectorSpec m_EixSpec, m_FiySpec, m_StudentResSpec, m_HiSpec;
    CVectorSpec m_ResXCalSampSpec, m_ResXValSampSpec, m_ResYCalSampSpec, m_ResYValSampSpec;
    CVectorSpec m_yPredCalSpec, m_TaiSpec;
    std::string m_sComponents;
    bool m_bStepFromZero = true;
    /// The Y-variable text last confirmed (the first Y variable after ReInit).
    std::string m_sYVarText;
};

class CSelResidPlot : public CSelResidBase {
public:
    CSelResidPlot() : CSelResidBase("CSelResidPlot") {}
    /// Bounds and names of samples, X and Y variables, the residual flags and defaults. Name lists
    /// are replaced, not added to.
    void ReInit(const std::string& sName, CResData* pRes) override;
    void SetPlotSel(const SResidGenPage& page);
    void SetPlotSet(const SResidOutPage& page);
    void SetPlotSet(const SResidPatPage& page);
    SResidGenPage GetGenPage() const;
    SResidOutPage GetOutliersPage() const;
    SResidPatPage GetPatternsPage() const;
};

class CSelResid3DPlot : public CSelResidBase {
public:
    CSelResid3DPlot() : CSelResidBase("CSelResid3DPlot") {}
    /// Bounds from the X residuals of the suggested number of components; Y, flags and defaults
    /// as the two-way record (without X validation residuals).
    void ReInit(const std::string& sName, CResData* pRes) override;
    void SetPlotSel(const SResidGen3DPage& page);
    void SetPlotSet(const SResidOut3DPage& page);
    void SetPlotSet(const SResidPat3DPage& page);
    SResidGen3DPage GetGenPage() const;
    SResidOut3DPage GetOutliersPage() const;
    SResidPat3DPage GetPatternsPage() const;

    bool GetOneXMode() const { return m_bOneXMode; }
    int32_t GetXVarMode() const { return m_nXVarMode; }
    int32_t GetPriXVarNo() const { return m_nPriXVarNo; }
    int32_t GetSecXVarNo() const { return m_nSecXVarNo; }

private:
    /// X residuals with a primary variable (plane) or a secondary variable (column) fixed, as a
    /// matrix over the other X mode and the samples.
    CVectorSpec XAtPrimary() const;
    CVectorSpec XAtSecondary() const;

    bool m_bOneXMode = false;
    int32_t m_nXVarMode = 0;
    int32_t m_nPriXVarNo = 0, m_nSecXVarNo = 0;
};
