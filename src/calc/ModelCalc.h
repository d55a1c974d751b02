#pragma once
// The calculators that predict and classify new samples with stored models: the frame's run
// around the engine's prediction and classification, with the model transformations re-applied
// to the new data first unless the set-up skips them.

#include "calc/CalcFrame.h"
#include "results/ResPredData.h"

class CResPredictionCalc : public CResPredData, public CCalcFrame {
public:
    CResPredictionCalc() : CCalcFrame(EStatusScheme::Engine) {}
    std::unique_ptr<CProgressDlgModel> CreateAnalysisProgressDialog(const std::string& sDataName,
                                                                    int32_t* pnAbortButtonID) override;
    bool RunAnalysis() override;

protected:
    /// Engine status: 0 done; 7 a model file could not be read (nErrCode 1000 + cause); 9 a
    /// pretreatment could not be applied; 4 the result store failed (nErrCode 1000 + cause);
    /// 5 no work memory; 100 to 102 a callback failed otherwise.
    int32_t Calculate(int32_t& nErrCode) override;
};

class CResClassificationCalc : public CResClassData, public CCalcFrame {
public:
    CResClassificationCalc() : CCalcFrame(EStatusScheme::Engine) {}
    std::unique_ptr<CProgressDlgModel> CreateAnalysisProgressDialog(const std::string& sDataName,
                                                                    int32_t* pnAbortButtonID) override;
    bool RunAnalysis() override;

protected:
    /// As the prediction's; 10 when the models were made with different transformations and the
    /// transformations are to be re-applied (one pretreatment serves every model).
    int32_t Calculate(int32_t& nErrCode) override;
};

/// The X block of the used samples and used main X variables with the model's transformations
/// re-applied to the pretreatment variables (the others as they stand in the table). False when
/// a transformation could not be applied.
bool PretreatModelData(CResModelData& res, CFloatArray& out);
/// Whether every model selects the same transformations (by their log texts) as model 1.
bool SameModelTransformations(const CModelList& models);
