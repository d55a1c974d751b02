#pragma once
// The results of PCA, PCR, PLS1 and PLS2: the result base with one calibration model descriptor.
// The run hands the selected data to the engine's calibration, which stores every result matrix
// back through the result; Hotelling's T² and its limits follow.
//
// Image (17,820 bytes): 0 the result base (16,620), 16620 the model descriptor (1,200). Files of
// format 13 and below carry the 3,012-byte base image, and the descriptor follows at 3,012.

#include "results/Model.h"
#include "results/ModelResult.h"
#include "results/ResData.h"

#include <cstdint>
#include <string>

/// Result matrices of Hotelling's T² (per PC and sample) and its limits (per PC and level).
inline constexpr int32_t RM_HOTELLING_T2 = 121, RM_HOTELLING_T2_LIM = 122;
/// Significance levels of the T² limits, in order.
inline constexpr float kT2Levels[6] = {0.001f, 0.005f, 0.01f, 0.05f, 0.10f, 0.25f};

class CResPxxData : public CModelResult<CResData, CModel, CResData::STRUCT_SIZE> {
public:
    static constexpr int32_t OLD_MODEL_OFFSET = 3012;

    CResPxxData() : CModelResult("CResPxxData", true) {}

    /// Checks "CResPxxData::UseChunk-1", "-2".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    /// The model's; files before format 3 get the theoretical maximum number of PCs recomputed.
    void PostLoadFromFile(const std::string& sFileName) override;
    /// The model's PCs used, then its input variables ("nNumInputVars", the main X variables when
    /// 0) in the flushed defaults.
    void FlushResultDefaults() override;
    /// The model's keys, when present, back into the model.
    void UnFlushResultDefaults() override;
    /// The base's lines, the methods, the model size, the sample and PC counts, the data set and
    /// the validation samples.
    void BuildSpecificObjectInfo(CStringList* AplText) override;

    // --- the run ---
    /// The base's, then the data set into the model; warnings renumbered and not repeated.
    void InitAnalysis(CRawData* pRawData, const CSet& rSelectedSamSet, const CSet& rSelectedXVarSet,
                      const CSet& rSelectedYVarSet, const CSet& rKeepOutSamSet, const CSet& rKeepOutXVarSet,
                      const CSet& rKeepOutYVarSet, const CSet& rKeepOutRefSamSet) override;
    /// Runs the engine's calibration; T² afterwards; the message of a failed status in an
    /// information box. True for status 0 (done), 2 (partial model kept) and 9 (uncertainty test
    /// skipped, everything else stored).
    bool RunAnalysis() override;
    /// The status of the last run (-1 before any).
    int32_t GetRunStatus() const { return m_nRunStatus; }

    // --- engine callbacks ---
    void LoadResultMatrix(int32_t id, float* buffer, int32_t rowCount, int32_t colCount, int32_t firstRow,
                          int32_t lastRow, int32_t firstCol, int32_t lastCol, int32_t plane,
                          bool compactSamples, bool compactXVars, bool compactYVars) override;
    /// "CResPxxData::LoadResultMatrixDim(<id>)-1" for a missing matrix.
    void LoadResultMatrixDim(int32_t id, int32_t& firstRow, int32_t& lastRow, int32_t& firstCol,
                             int32_t& lastCol, int32_t& firstPlane, int32_t& lastPlane) override;
    /// SetNumRotPCs.
    void SetRotationPCs(int32_t nPCs) override { SetNumRotPCs(nPCs); }
    /// X with the result's interaction and square columns, the main variables centred and scaled
    /// over the samples whose flag is set (the engine's calibration with terms).
    SExpandedX ExpandQuadratic(const float* xMain, int32_t n, int32_t m0,
                               const std::vector<int32_t>& sel) override;

    // --- queries ---
    std::unique_ptr<CMatrixBroker> CreateMatrixBroker() override;
    std::unique_ptr<CMatrix> CreateResultMatrix(int32_t nID) override;
    void UpdateMSVTables() override;
    bool IsDesignAnalysis() const override { return false; }
    bool IsEffectsCalculator() const override { return false; }
    /// The message of a calibration status; the result itself has none ("").
    virtual std::string GetStatusMessage(int32_t /*nStatus*/) { return std::string(); }

    /// Hotelling's T² of the scores (matrix 30) and its limits: matrices 121 and 122.
    void CalculateHotellingT2();
    /// The uncertainty test's rotation PCs, when still unknown; the catalogue is made anew.
    void SetNumRotPCs(int32_t nPCs);

protected:
    int32_t m_nRunStatus = -1;
};

class CResPCAData : public CResPxxData {
public:
    void Initialize() override;
    bool HasYVars() const override { return false; }
    void UpdateMSVTables() override {}
};

class CResPCRData : public CResPxxData {
public:
    void Initialize() override;
    bool HasYVars() const override { return true; }
};

class CResPLS1Data : public CResPxxData {
public:
    void Initialize() override;
    bool HasYVars() const override { return true; }
};

class CResPLS2Data : public CResPxxData {
public:
    void Initialize() override;
    bool HasYVars() const override { return true; }
};

/// Registers the four calibration results with the store's factory (again is harmless).
void RegisterCalibrationResultClasses();
