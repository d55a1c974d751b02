#pragma once
// The result of a multiple linear regression (file type 1040): a result that carries an embedded
// model descriptor, so that a stored regression serves as a model for prediction.
//
// Image (17,820 bytes): 0 the result image (16,620), 16620 the model descriptor (1,200). Files of
// format 13 and below hold the older 3,012-byte result image, followed by the model at 3012.

#include "results/ResData.h"

#include <cstdint>

class CResMLRData : public CResData {
public:
    static constexpr int32_t STRUCT_SIZE = CResData::STRUCT_SIZE + CModel::STRUCT_SIZE;
    static constexpr int32_t OLD_MODEL_OFFSET = 3012;

    CResMLRData();
    ~CResMLRData() override;

    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    /// Checks "CResMLRData::MakeChunk-1" and "-2".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CResMLRData::UseChunk-1" and "-2".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    /// The base's step; the model is named after the file.
    void PostLoadFromFile(const std::string& sFileName) override;
    /// The base's step; the model is named after the file and stamped with the user and the time.
    void PreSaveToFile(const std::string& sFileName, CUser* pUser) override;
    void BuildSpecificObjectInfo(CStringList* AplText) override;
    void BuildDetailedObjectInfo(CStringList* AplText) override;

    /// The base's set-up, the data-set counts copied into the model, the model settings of a run.
    void InitAnalysis(CRawData* pRawData, const CSet& rSelectedSamSet, const CSet& rSelectedXVarSet,
                      const CSet& rSelectedYVarSet, const CSet& rKeepOutSamSet, const CSet& rKeepOutXVarSet,
                      const CSet& rKeepOutYVarSet, const CSet& rKeepOutRefSamSet) override;
    /// Checks that the matrix catalogue exists ("CResMLRData::RunAnalysis-1").
    bool RunAnalysis() override;
    /// The base's step; the model's stamp becomes the result's creation stamp.
    void ExitAnalysis(bool bSucceeded) override;
    std::unique_ptr<CMatrixBroker> CreateMatrixBroker() override;
    void UpdateMSVTables() override { UpdateMSVTableP(); }
    int32_t GetValidationMethod() const override { return m_Model.GetValidationMethod(); }
    int32_t GetDimSize(int32_t nDimKind) override;
    bool IsMLRResult() const override { return true; }
    bool HasCalibrationModel() const override { return true; }
    bool HasValidation() const override { return true; }
    bool HasYVars() const override { return true; }
    bool IsDesignAnalysis() const override { return false; }
    bool IsEffectsCalculator() const override { return false; }

    CModel& GetModel() { return m_Model; }
    const CModel& GetModel() const { return m_Model; }

    /// The name of a model validation method ("No Validation", "Leverage Correction", "Test Set",
    /// "Cross Validation"; "" for another).
    static const char* ValidationMethodName(int32_t nMethod);

protected:
    CModel m_Model;
};

/// Registers the classes of the regression and statistics results (file types 1040 and 1010) with
/// the native file layer. Calling it again does no harm.
void RegisterMLRAndStatsResultClasses();
