#pragma once
// The prediction result (one regression model predicts the Y variables of new samples) and the
// classification result (new samples tested against one model per class).
//
// Images: prediction 16,640 bytes (the model-based image, then the include-Y-reference switch at
// 16,636, or at 3,028 in files of format 13 and below); classification 16,636 bytes. Classification
// files of format 7 and below get their membership matrix computed once while loading.

#include "results/ResModelData.h"

/// Result matrices of prediction and classification.
inline constexpr int32_t RM_YPREDICTED = 86, RM_YDEVIATION = 87, RM_YREFPRED = 88, RM_MOSIHI = 91, RM_S0 = 92,
                         RM_SI = 93, RM_MEMBERS = 104, RM_MODDIST_FIRST = 1000, RM_HICLASS_FIRST = 1200;

class CResPredData : public CResModelData {
public:
    static constexpr int32_t STRUCT_SIZE = CResModelData::STRUCT_SIZE + 4;

    /// The base's; type 1030; one new descriptor in the list.
    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }

    /// Only checks that the catalogue exists ("CResPredData::RunAnalysis-1").
    bool RunAnalysis() override;
    /// The base's lines, the model used, the Y-reference line and the data set.
    void BuildSpecificObjectInfo(CStringList* AplText) override;
    /// The base's lines and the predicted values with their deviations per sample at the PCs used.
    void BuildDetailedObjectInfo(CStringList* AplText) override;
    std::unique_ptr<CMatrixBroker> CreateMatrixBroker() override;
    /// Columns or planes of Y variables are named after the open model's used Y variables.
    std::unique_ptr<CMatrix> CreateResultMatrix(int32_t nID) override;
    int32_t GetSuggestedNumPCs() const override;
    int32_t GetRecommendedPC() const override;
    int32_t GetDimSize(int32_t nDimKind) override;
    bool HasYVars() const override { return m_bIncludeYRef; }
    bool IsDesignAnalysis() const override { return false; }
    bool IsEffectsCalculator() const override { return false; }
    bool GetIncludeYRef() const override { return m_bIncludeYRef; }
    bool HasValidation() const override { return true; }
    bool HasComponents() const override { return true; }
    CResPredData& SetIncludeYRef(bool b)
    {
        m_bIncludeYRef = b;
        return *this;
    }
    /// A prediction holds exactly one model: a file with none or several is damaged
    /// (CExtFileException naming it), before anything asks for the model.
    void PostLoadFromFile(const std::string& sFileName) override;
    /// The single model ("CResPredData::GetModelUsed()-1", "-2").
    CModel& GetModelUsed();
    const CModel& GetModelUsed() const;

protected:
    bool m_bIncludeYRef = false;
};

class CResClassData : public CResModelData {
public:
    void Initialize() override;
    /// Only checks that the catalogue exists ("CResClassData::RunAnalysis-1").
    bool RunAnalysis() override;
    /// The models, the data set, one block per model and (format above 7) the membership of the
    /// first 100 samples at the chosen significance level.
    void BuildSpecificObjectInfo(CStringList* AplText) override;
    void BuildDetailedObjectInfo(CStringList* AplText) override;
    /// Samples listed in the information text.
    static constexpr int32_t MAX_LISTED_SAMPLES = 100;
    /// The base's, then, for files of format 7 and below, the membership matrix.
    void PostLoadFromFile(const std::string& sFileName) override;
    std::unique_ptr<CMatrixBroker> CreateMatrixBroker() override;
    std::unique_ptr<CMatrix> CreateResultMatrix(int32_t nID) override;
    int32_t GetDimSize(int32_t nDimKind) override;
    bool HasYVars() const override { return false; }
    bool IsDesignAnalysis() const override { return false; }
    bool IsEffectsCalculator() const override { return false; }
    /// Builds Members (104) from S0, Si and the HiClass matrices at the six significance levels
    /// and drops MoSiHi; checks "CResClassData::PostLoadFromFile-1" to "-5".
    void ConvertOldMembership();
};

/// Registers the prediction and classification results with the store's factory.
void RegisterModelResultClasses();
