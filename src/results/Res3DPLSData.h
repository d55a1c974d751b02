#pragma once
// The three-way regression results: the three-way result base with a three-way model
// descriptor, and the three-way PLS result (file type 1044), whose run goes through the N-way
// PLS library (results/NplsLibrary.h).
//
// Image (28,700 bytes): 0 the three-way base (26,980), 26980 the model descriptor (1,720); in
// images of format 17 and below the descriptor starts at 21,844.

#include "results/Model3D.h"
#include "results/Res3DData.h"

#include <cstdint>
#include <string>

class CRes3DPxxData : public CRes3DData {
public:
    static constexpr int32_t STRUCT_SIZE = CRes3DData::IMAGE_SIZE + C3DModel::STRUCT_SIZE;

    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    /// Checks "CRes3DPxxData::MakeChunk-1", "-2".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CRes3DPxxData::UseChunk-1", "-2".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    void PostLoadFromFile(const std::string& sFileName) override;
    void PreSaveToFile(const std::string& sFileName, CUser* pUser) override;
    void FlushResultDefaults() override;
    void UnFlushResultDefaults() override;
    void BuildSpecificObjectInfo(CStringList* AplText) override;
    void BuildDetailedObjectInfo(CStringList* AplText) override;

    // --- the run ---
    using CRes3DData::InitAnalysis;
    /// The three-way set-up, then the data set and the primary counts and sets into the model;
    /// warnings renumbered and not repeated.
    void InitAnalysis(CRawData* pRawXData, CRawData* pRawYData, const CSet& rSelectedSamSet,
                      const CSet& rSelectedXVarSet, const CSet& rSelectedPriXVarSet,
                      const CSet& rSelectedYVarSet, const CSet& rKeepOutSamSet, const CSet& rKeepOutXVarSet,
                      const CSet& rKeepOutPriXVarSet, const CSet& rKeepOutYVarSet,
                      const CSet& rKeepOutRefSamSet) override;
    void ExitAnalysis(bool bSucceeded) override;
    void LoadResultMatrix(int32_t id, float* buffer, int32_t rowCount, int32_t colCount, int32_t firstRow,
                          int32_t lastRow, int32_t firstCol, int32_t lastCol, int32_t plane,
                          bool compactSamples, bool compactXVars, bool compactYVars) override;
    /// "CRes3DPxxData::LoadResultMatrixDim(<id>)-1" for a missing matrix (outputs untouched).
    void LoadResultMatrixDim(int32_t id, int32_t& firstRow, int32_t& lastRow, int32_t& firstCol,
                             int32_t& lastCol, int32_t& firstPlane, int32_t& lastPlane) override;
    /// Keeps nNumPCs components ("CRes3DPxxData::TruncateModel-1"); the per-component lists stay.
    void TruncateModel(int32_t nNumPCs) override;
    void SetNumPCsInJackKnifeDefault(int32_t n);

    // --- queries ---
    std::unique_ptr<CMatrixBroker> CreateMatrixBroker() override;
    void UpdateMSVTables() override { UpdateMSVTableB(m_Model.GetSuggestedNumPCs()); }
    int32_t GetValidationMethod() const override { return m_Model.GetValidationMethod(); }
    bool IsPCResult() const override { return true; }
    bool HasCalibrationModel() const override { return true; }
    bool HasValidation() const override { return true; }
    bool HasComponents() const override { return true; }
    int32_t GetSuggestedNumPCs() const override { return m_Model.GetSuggestedNumPCs(); }
    int32_t GetRecommendedPC() const override;
    int32_t GetDimSize(int32_t nDimKind) override;

    C3DModel& GetModel() { return m_Model; }
    const C3DModel& GetModel() const { return m_Model; }

protected:
    C3DModel m_Model;
};

/// What a three-way PLS run ended with.
enum class E3DRunEnd { NotRun, Done, Stopped, FetchFailed, Failed };

class CRes3DPLSData : public CRes3DPxxData {
public:
    void Initialize() override;
    bool HasYVars() const override { return true; }
    /// The calibration through the N-way PLS library: the used data, the run codes and the model's
    /// settings in, the 54 results out in their order (see the run). A stop shows "Calculations
    /// Aborted\nResults are not Saved"; a failed fetch or any other failure is reported too; in
    /// every such case no result matrix is kept and the answer is false.
    bool RunAnalysis() override;
    E3DRunEnd GetRunEnd() const { return m_eRunEnd; }

private:
    bool StoreResults(VeltNPLS& lib, int32_t nNumY);
    /// Drops every result matrix the run stored (the input matrices stay).
    void DropRunResults();
    E3DRunEnd m_eRunEnd = E3DRunEnd::NotRun;
    int32_t m_nFailedId = 0;
    int32_t m_nFailedStatus = 0;
};

/// Registers the three-way results with the store's factory (1044, 1032). Again is harmless.
void Register3DResultClasses();
