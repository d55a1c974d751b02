/*
 * Applies stored models to new samples, for prediction and for classification. Both Calculate
 * methods take the same path: they collect the used samples, the used main X variables and the
 * preliminary X block, write each model into a fixed-size image, swap the X block for a pretreated
 * one unless that is skipped, and hand raw pointers to the engine. The engine's status and the
 * callback's code are then folded into one status for the frame. The result's model file error
 * flag links the steps: it is cleared at the start and read when a failure has to be named.
 */
#include "calc/ModelCalc.h"

#include "base/Assert.h"
#include "datatable/DataEventLog.h"
#include "engine/Callbacks.h"
#include "engine/Classify.h"
#include "engine/Predict.h"
#include "numeric/FloatArray.h"
#include "store/SAQueue.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

CSet UsedSet(int32_t n, const CSet& keptOut)
{
    CSet s;
    for (int32_t i = 1; i <= n; ++i)
        if (!keptOut.HasMember(i))
            s.Add(i);
    return s;
}

/// The model image of a descriptor written into `slot` (1,200 bytes).
void WriteModelImage(CModel& model, uint8_t* slot)
{
    CSAQueue q(MDS_MEMORY, 999);
    uint8_t* p = slot;
    model.MakeChunk(&p, &q);
}

/// What a prediction or classification starts from: the used samples and main X variables and
/// the preliminary X block.
struct SModelInput {
    CSet usedSams, usedX;
    const CFloatArray* pPre = nullptr;
};

/// The input of calculator sCalc's Calculate with the model file error cleared; the broker and
/// the X block are checked ("<sCalc>::Calculate(),1" and ",3").
SModelInput TakeModelInput(CResModelData& res, const std::string& sCalc)
{
    if (!VCHECK_EXPR(res.GetMatrixBroker() != nullptr, "pMatrixBroker != NULL",
                     (sCalc + "::Calculate(),1").c_str()))
        throw CInternErrException();
    // Must come before any use of the model: PretreatFailure and EngineOutcome read this flag, and
    // one left over from an earlier run would turn a result store failure into ES_MODEL_FILE.
    res.ClearModelFileError();
    SModelInput in{UsedSet(res.GetNumSam(), res.GetKeepOutSamSet()),
                   UsedSet(res.GetNumMainXVar(), res.GetKeepOutMainXVarSet()), res.GetPreliminaryXRaw()};
    if (!VCHECK_EXPR(in.pPre != nullptr && in.pPre->GetBuffer() != nullptr, "pfXRawData != NULL",
                     (sCalc + "::Calculate(),3").c_str()))
        throw CInternErrException();
    return in;
}

/// The status of a pretreatment that could not be applied: a model file that could not be read
/// (nErrCode its cause) or the pretreatment itself.
int32_t PretreatFailure(const CResModelData& res, int32_t& nErrCode)
{
    if (!res.HadModelFileError())
        return ES_PRETREATMENT;
    nErrCode = static_cast<int32_t>(ES_FILE_CAUSE_BASE) + static_cast<int32_t>(FE_NOT_RESULT_DATA_FILE);
    return ES_MODEL_FILE;
}

/// The frame's status for an engine status and the failing callback's code.
int32_t EngineOutcome(int32_t nStatus, int32_t& nCode, const CResModelData& res)
{
    // Only ES_RESULT_FILE is ambiguous, so any other engine status passes through unchanged.
    if (nStatus != ES_RESULT_FILE)
        return nStatus;
    // A code from the file cause base upwards carries a file cause, and the flag decides whose
    // file it was: code 1003 gives ES_MODEL_FILE when the flag is set and ES_RESULT_FILE when it
    // is not.
    if (nCode >= ES_FILE_CAUSE_BASE)
        return res.HadModelFileError() ? ES_MODEL_FILE : ES_RESULT_FILE;
    // A callback that failed without a file: its own status names the failure.
    if (nCode == ES_MEMORY || nCode == ES_INTERNAL || nCode == ES_UNKNOWN)
        return nCode;
    return ES_UNKNOWN;
}

} // namespace

bool PretreatModelData(CResModelData& res, CFloatArray& out)
{
    const CSet usedSams = UsedSet(res.GetNumSam(), res.GetKeepOutSamSet());
    const CSet usedX = UsedSet(res.GetNumMainXVar(), res.GetKeepOutMainXVarSet());
    CMatrix work(res.GetPretreatMatrix());
    // The used numbers are positions within the sample set, while the matrix is addressed by its
    // own rows: with sample set {3, 5, 8} and used positions {1, 3}, the rows are 3 and 8.
    const CSet rows = res.GetSamSet().IndicesToMembers(usedSams);
    const CSet vars = res.GetPretreatVarSet();
    CFloatArray a;
    work.CopyToArray(&a, 0, &rows, &vars);
    // nStatus starts at 1, so an empty block, for which dopretreat is not called, ends as a
    // failure.
    int32_t nRows = a.Rows(), nCols = a.Cols(), nModel = 1, nStatus = 1;
    if (a.GetBuffer() && nRows > 0 && nCols > 0)
        dopretreat(a.GetBuffer(), &nRows, &nCols, &nModel, &nStatus);
    if (nStatus != 0)
        return false;
    // The pretreated values go back into the work matrix before the X block is read out of it.
    // That way X variables outside the pretreatment set come through as they stand, and rows and
    // columns keep the order the engine gets them in.
    work.UpdateFromArray(&a, 0, &rows, &vars);
    const CSet cols = res.GetXVarSet().IndicesToMembers(usedX);
    work.CopyToArray(&out, 0, &rows, &cols);
    return out.GetBuffer() != nullptr;
}

bool SameModelTransformations(const CModelList& models)
{
    auto texts = [](const CModel& m) {
        std::vector<std::string> v;
        const CSet& sel = m.GetSelTransSet();
        for (int32_t i = 1; i <= sel.GetSize(); ++i) {
            // Set members count events from 1 and the log counts from 0, so member 3 is event 2.
            // An event that is not found still adds an empty text, which keeps the number of
            // selected transformations part of the comparison.
            const CDataEvent* e =
                m.GetDataEventLog().GetEvent(static_cast<size_t>(sel.GetMemberFromIndex(i) - 1));
            // What the transformation does, not when or by whom it was recorded.
            v.push_back(e ? e->GetCode() + " " + e->GetParameters() : std::string());
        }
        return v;
    };
    // Without a first model there is nothing to compare with, and the answer is true; later null
    // entries are passed over in the same way.
    if (models.empty() || !models.front())
        return true;
    const std::vector<std::string> first = texts(*models.front());
    for (const auto& m : models)
        if (m && texts(*m) != first)
            return false;
    return true;
}

// ---- prediction -----------------------------------------------------------------------------------

std::unique_ptr<CProgressDlgModel>
CResPredictionCalc::CreateAnalysisProgressDialog(const std::string& sDataName, int32_t* pnAbortButtonID)
{
    return MakePercentDialog(IDS_CAPTION_PREDICTION, sDataName, pnAbortButtonID);
}

bool CResPredictionCalc::RunAnalysis()
{
    // The base class is named explicitly because a plain RunAnalysis() would call this override
    // again without end.
    return RunFrame([this] { return CResPredData::RunAnalysis(); });
}

int32_t CResPredictionCalc::Calculate(int32_t& nErrCode)
{
    const SModelInput in = TakeModelInput(*this, "CResPredictionCalc");
    const int32_t n = in.usedSams.GetSize(), m0 = in.usedX.GetSize();
    CModel& model = GetModelUsed();
    // m0 counts the used X variables of the new data and m those the model was made with; the
    // engine gets both.
    const int32_t m = model.GetNumUsedXVar();

    // Without reference Y values the array stays empty and r stays 0, and PREDICT gets a null
    // pointer and a 0 flag.
    CFloatArray yRef;
    int32_t r = 0;
    if (m_bIncludeYRef) {
        CMatrix* pY = FindResultMatrix(RM_YREFPRED);
        if (!VCHECK_EXPR(pY != nullptr, "pYRefMatrix != NULL", "CResPredictionCalc::Calculate(),4"))
            throw CInternErrException();
        pY->SetDataStorage(MDS_MEMORY);
        const CSet yCols = UsedSet(pY->GetWidth(), GetKeepOutYVarSet());
        pY->CopyToArray(&yRef, 0, &in.usedSams, &yCols);
        if (!VCHECK_EXPR(yRef.GetBuffer() != nullptr, "pfYRefData != NULL",
                         "CResPredictionCalc::Calculate(),5"))
            throw CInternErrException();
        r = yCols.GetSize();
    }

    std::vector<uint8_t> image(CModel::STRUCT_SIZE, 0);
    WriteModelImage(model, image.data());

    const float* x = in.pPre->GetBuffer();
    // Declared outside the block because x may point into its buffer until PREDICT has returned.
    CFloatArray pretreated;
    if (!m_bSkipPretreatment) {
        if (!PretreatModelData(*this, pretreated))
            return PretreatFailure(*this, nErrCode);
        x = pretreated.GetBuffer();
    }
    int32_t nStatus = 0, nCode = 0;
    PREDICT(x, m_bIncludeYRef ? yRef.GetBuffer() : nullptr, n, m0, m, r, image.data(), m_bIncludeYRef ? 1 : 0,
            m_ObjectWarnLimits.GetLimits(), GetWarningsOn() ? 1 : 0, nStatus, nCode);
    nErrCode = nCode;
    return EngineOutcome(nStatus, nErrCode, *this);
}

// ---- classification -----------------------------------------------------------------------------

std::unique_ptr<CProgressDlgModel>
CResClassificationCalc::CreateAnalysisProgressDialog(const std::string& sDataName, int32_t* pnAbortButtonID)
{
    return MakePercentDialog(IDS_CAPTION_CLASSIFICATION, sDataName, pnAbortButtonID);
}

bool CResClassificationCalc::RunAnalysis()
{
    return RunFrame([this] { return CResClassData::RunAnalysis(); });
}

int32_t CResClassificationCalc::Calculate(int32_t& nErrCode)
{
    const SModelInput in = TakeModelInput(*this, "CResClassificationCalc");
    const int32_t n = in.usedSams.GetSize(), m0 = in.usedX.GetSize();
    const int32_t nModels = static_cast<int32_t>(m_plModels.size());
    if (!VCHECK_EXPR(nModels >= 1 && m_plModels.front() != nullptr, "plModels->GetCount() > 0",
                     "CResClassificationCalc::Calculate(),2"))
        throw CInternErrException();
    const int32_t m = m_plModels.front()->GetNumUsedXVar();

    std::vector<uint8_t> images(static_cast<size_t>(nModels) * CModel::STRUCT_SIZE, 0);
    // The images lie back to back in list order, model k starting at k times STRUCT_SIZE: with
    // 1,200 bytes each, the third model (k = 2) starts at byte 2,400.
    for (int32_t k = 0; k < nModels; ++k)
        WriteModelImage(*m_plModels[size_t(k)], images.data() + static_cast<size_t>(k) * CModel::STRUCT_SIZE);

    const float* x = in.pPre->GetBuffer();
    CFloatArray pretreated;
    if (!m_bSkipPretreatment) {
        // One pretreatment (model 1's) serves every model: the models must agree on it.
        if (!SameModelTransformations(m_plModels))
            return ES_TRANSFORMS_DIFFER;
        if (!PretreatModelData(*this, pretreated))
            return PretreatFailure(*this, nErrCode);
        x = pretreated.GetBuffer();
    }
    int32_t nStatus = 0, nCode = 0;
    CLASSIFY(x, n, m0, m, nModels, images.data(), nStatus, nCode);
    nErrCode = nCode;
    return EngineOutcome(nStatus, nErrCode, *this);
}
