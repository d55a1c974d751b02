#pragma once
// The frame of the calculators of the regression scheme over their result class: the percent
// dialog of their caption, the run with the result class's own check first, the progress and abort
// polling, and the steps their runs share. CDesignCalc adds what the analyses of designed
// experiments share: the unit X weights of the set-up, the used main X variables and the status
// texts of a design analysis. Each calculator keeps its own arithmetic in Calculate().

#include "calc/CalcFrame.h"
#include "calc/DesignCalcSupport.h"

#include <cstdint>
#include <memory>
#include <string>

class CRawData;
class CSet;

template <class TRes>
class CRegressionCalc : public TRes, public CCalcFrame {
public:
    /// The text of a progress identifier (each calculator registers its own texts).
    using TextFn = std::string (*)(uint32_t);

    std::unique_ptr<CProgressDlgModel> CreateAnalysisProgressDialog(const std::string& sDataName,
                                                                    int32_t* pnAbortButtonID) override
    {
        return MakePercentDialog(m_nCaptionId, sDataName, pnAbortButtonID);
    }
    /// The frame's run: the result's matrix-catalogue check, then Calculate; true for status 0.
    bool RunAnalysis() override
    {
        return RunFrame([this] { return TRes::RunAnalysis(); });
    }
    /// The analysis proper; returns a status code.
    virtual int32_t Calculate() = 0;

protected:
    CRegressionCalc(uint32_t nCaptionId, TextFn text)
        : CCalcFrame(EStatusScheme::Regression), m_nCaptionId(nCaptionId), m_text(text)
    {}

    int32_t Calculate(int32_t& /*nErrCode*/) override { return Calculate(); }
    /// The frame's progress and abort polling (tests replace them).
    virtual void CalcProgress(const std::string& sText, double dFraction)
    {
        CCalcFrame::Progress(sText, static_cast<float>(dFraction));
    }
    virtual bool CalcCheckAbort() { return CCalcFrame::CheckAbort(); }

    /// Shows a step of the run, then whether the user asked to stop.
    bool StepStopped(const std::string& sText, double dFraction)
    {
        CalcProgress(sText, dFraction);
        return CalcCheckAbort();
    }
    /// The end of a run: the object warnings when they are on (their text at dWarnFraction, RS_ABORTED
    /// when stopped there), then "completed" and RS_SUCCESS.
    int32_t FinishRun(double dWarnFraction)
    {
        if (this->GetWarningsOn()) {
            if (StepStopped(m_text(11605), dWarnFraction))
                return RS_ABORTED;
            this->GenerateObjectWarnings();
        }
        CalcProgress(m_text(11601), 1.0);
        return RS_SUCCESS;
    }

private:
    uint32_t m_nCaptionId;
    TextFn m_text;
};

template <class TRes>
class CDesignCalc : public CRegressionCalc<TRes> {
public:
    /// The result's set-up, then every X variable unweighted.
    void InitAnalysis(CRawData* pRawData, const CSet& rSelectedSamSet, const CSet& rSelectedXVarSet,
                      const CSet& rSelectedYVarSet, const CSet& rKeepOutSamSet, const CSet& rKeepOutXVarSet,
                      const CSet& rKeepOutYVarSet, const CSet& rKeepOutRefSamSet) override
    {
        TRes::InitAnalysis(pRawData, rSelectedSamSet, rSelectedXVarSet, rSelectedYVarSet, rKeepOutSamSet,
                           rKeepOutXVarSet, rKeepOutYVarSet, rKeepOutRefSamSet);
        design_calc::ApplyUnitXWeights(*this);
    }

protected:
    /// nOwnFailureId: the text of the analysis's own failure (RS_OWN_FAILURE).
    CDesignCalc(uint32_t nCaptionId, uint32_t nOwnFailureId)
        : CRegressionCalc<TRes>(nCaptionId, &design_calc::Text), m_nOwnFailureId(nOwnFailureId)
    {}

    std::string GetFrameStatusMessage(int32_t nStatus) override
    {
        if (std::string s = design_calc::DesignStatusMessage(nStatus, this->GetIntTermSet().GetNumTerms() > 0,
                                                             m_nOwnFailureId);
            !s.empty())
            return s;
        return CCalcFrame::GetFrameStatusMessage(nStatus);
    }
    int32_t GetLastStatusCode() const override { return RS_OWN_FAILURE; }

private:
    uint32_t m_nOwnFailureId;
};
