#pragma once
// A component result: a result base with one model descriptor after the base's image (two-way:
// CResPxxData over CResData with a CModel at 16620; three-way: CRes3DPxxData over CRes3DData with
// a C3DModel at 26980). What both do with their model lives here once: its set-up, the chunk size
// and the image a save writes, its name and stamp, the flushed defaults of the PCs used, the
// truncation, the detailed information, the sample counts of a set-up and the model's queries.
// Each keeps how it reads its image (the offsets of older formats), its texts and its run. The
// checks are tagged with the class name ("<class>::MakeChunk-1").

#include "base/Assert.h"
#include "matrix/DimensionKinds.h"
#include "results/ModelSteps.h"
#include "store/Record.h"

#include <cstdint>
#include <optional>
#include <string>

class CSAQueue;
class CUser;

template <class TBase, class TModel, int32_t BaseImage>
class CModelResult : public TBase {
public:
    static constexpr int32_t STRUCT_SIZE = BaseImage + TModel::STRUCT_SIZE;

    void Initialize() override
    {
        TBase::Initialize();
        m_Model.Initialize();
    }
    int64_t GetChunkSize(bool bOwnRecord) const override
    {
        return (bOwnRecord ? STRUCT_SIZE : 0) + TBase::GetChunkSize(false) + m_Model.GetChunkSize(false);
    }
    /// Checks "<class>::MakeChunk-1", "-2"; the model at SavedModelOffset.
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override
    {
        if (!VCHECK_EXPR(AppChunk != nullptr, "AppChunk != NULL", Tag("MakeChunk-1").c_str()) ||
            !VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", Tag("MakeChunk-2").c_str()))
            return;
        if (*AppChunk == nullptr)
            *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
        TBase::MakeChunk(AppChunk, ApSAQueue);
        uint8_t* pModel = *AppChunk + SavedModelOffset();
        m_Model.MakeChunk(&pModel, ApSAQueue);
    }
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    /// The base's; the model is named after the file.
    void PostLoadFromFile(const std::string& sFileName) override
    {
        TBase::PostLoadFromFile(sFileName);
        m_Model.SetName(sFileName);
    }
    /// The base's; the model is named after the file and stamped with the user and the time.
    void PreSaveToFile(const std::string& sFileName, CUser* pUser) override
    {
        TBase::PreSaveToFile(sFileName, pUser);
        modelres::NameAndStamp(m_Model, sFileName, pUser);
    }
    /// The base's, then the model's PCs used in prediction ("nNumPCsInClassPred").
    void FlushResultDefaults() override
    {
        TBase::FlushResultDefaults();
        this->GetDefaultsDirectory().SetDirItemInt(DIR_FLUSHED_RESULT_DEFAULTS, "nNumPCsInClassPred",
                                                   m_Model.GetNumPCsUsed());
    }
    /// The base's, then the PCs used, when present, back into the model.
    void UnFlushResultDefaults() override
    {
        TBase::UnFlushResultDefaults();
        int32_t n = 0;
        if (this->GetDefaultsDirectory().GetDirItemInt(DIR_FLUSHED_RESULT_DEFAULTS, "nNumPCsInClassPred", n))
            m_Model.SetNumPCsUsed(n);
    }
    /// The base's lines, the residual and explained variances per number of PCs, the text
    /// warnings ("<class>::BuildDetailedObjectInfo-1" to "-5").
    void BuildDetailedObjectInfo(CStringList* AplText) override
    {
        if (!VCHECK_EXPR(AplText != nullptr, "AplText != NULL", Tag("BuildDetailedObjectInfo-1").c_str()))
            return;
        TBase::BuildDetailedObjectInfo(AplText);
        if (modelres::AppendVarianceTables(*this, AplText, m_sClass, m_bVarianceAcrossPCs))
            this->BuildTextWarningsInfo(AplText);
    }
    /// The base's, then the result's creation record into the model's stamp.
    void ExitAnalysis(bool bSucceeded) override
    {
        TBase::ExitAnalysis(bSucceeded);
        m_Model.GetUserTime() = this->GetCreated();
    }
    /// Keeps the first nPCs components ("<class>::TruncateModel-1").
    void TruncateModel(int32_t nPCs) override
    {
        if (!VCHECK_EXPR(this->m_pMatrixBroker != nullptr, "pMatrixBroker != NULL",
                         Tag("TruncateModel-1").c_str()))
            return;
        if (m_Model.GetNumPCs() > nPCs)
            this->ShrinkVectors(DK_PCS, m_Model.GetNumPCs() - nPCs);
        m_Model.SetNumPCs(nPCs);
        this->SetModelTruncated(true);
        this->m_pMatrixBroker = this->CreateMatrixBroker();
    }

    int32_t GetValidationMethod() const override { return m_Model.GetValidationMethod(); }
    bool IsPCResult() const override { return true; }
    bool HasCalibrationModel() const override { return true; }
    bool HasValidation() const override { return true; }
    bool HasComponents() const override { return true; }
    int32_t GetSuggestedNumPCs() const override { return m_Model.GetSuggestedNumPCs(); }
    int32_t GetRecommendedPC() const override
    {
        return RecommendedNumPCs(GetSuggestedNumPCs(), m_Model.GetNumPCs(),
                                 m_Model.GetTheoreticalMaxNumPCs());
    }
    /// The model's dimensions, else the base's.
    int32_t GetDimSize(int32_t nDimKind) override
    {
        if (const std::optional<int32_t> n = modelres::ModelDimSize(m_Model, nDimKind))
            return *n;
        return TBase::GetDimSize(nDimKind);
    }

    TModel& GetModel() { return m_Model; }
    const TModel& GetModel() const { return m_Model; }

protected:
    /// sClass tags the checks; with bVarianceAcrossPCs the variance tables read a matrix whose
    /// columns are PCs across them.
    CModelResult(const char* sClass, bool bVarianceAcrossPCs)
        : m_sClass(sClass), m_bVarianceAcrossPCs(bVarianceAcrossPCs)
    {}

    /// Where the model starts in the image a save writes.
    virtual int32_t SavedModelOffset() { return BaseImage; }
    /// The calibration and test samples among the used ones into the model (test samples only with
    /// test-set validation); warnings renumbered and not repeated.
    void TakeSampleCounts()
    {
        int32_t nTest = 0;
        if (m_Model.GetValidationMethod() == VAL_METHOD_TESTSET)
            for (const auto& p : this->m_plSamProps)
                if (p && !p->IsKeptOut() && p->GetTestSampleCode() == SRC_TEST_SAMPLE)
                    ++nTest;
        m_Model.SetNumTestSam(nTest);
        m_Model.SetNumCalSam(this->GetNumUsedSam() - nTest);
        this->SetObjWarnUsedNos(true);
        this->SetObjWarnUnique(true);
    }
    /// The check tag "<class>::<step>".
    std::string Tag(const char* sStep) const { return std::string(m_sClass) + "::" + sStep; }

    TModel m_Model;

private:
    const char* m_sClass;
    bool m_bVarianceAcrossPCs;
};
