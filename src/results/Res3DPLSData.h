#pragma once
// The three-way regression results: the three-way result base with a three-way model
// descriptor, and the three-way PLS result (file type 1044), whose run goes through the N-way
// PLS library (results/NplsLibrary.h).
//
// Image (28,700 bytes): 0 the three-way base (26,980), 26980 the model descriptor (1,720); in
// images of format 17 and below the descriptor starts at 21,844.

#include "results/Model3D.h"
#include "results/ModelResult.h"
#include "results/Res3DData.h"

#include <cstdint>
#include <string>

class CRes3DPxxData : public CModelResult<CRes3DData, C3DModel, CRes3DData::IMAGE_SIZE> {
public:
    CRes3DPxxData() : CModelResult("CRes3DPxxData", false) {}

    /// Checks "CRes3DPxxData::UseChunk-1", "-2".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    void BuildSpecificObjectInfo(CStringList* AplText) override;

    // --- the run ---
    using CRes3DData::InitAnalysis;
    /// The three-way set-up, then the data set and the primary counts and sets into the model;
    /// warnings renumbered and not repeated.
    void InitAnalysis(CRawData* pRawXData, CRawData* pRawYData, const CSet& rSelectedSamSet,
                      const CSet& rSelectedXVarSet, const CSet& rSelectedPriXVarSet,
                      const CSet& rSelectedYVarSet, const CSet& rKeepOutSamSet, const CSet& rKeepOutXVarSet,
                      const CSet& rKeepOutPriXVarSet, const CSet& rKeepOutYVarSet,
                      const CSet& rKeepOutRefSamSet) override;
    void LoadResultMatrix(int32_t id, float* buffer, int32_t rowCount, int32_t colCount, int32_t firstRow,
                          int32_t lastRow, int32_t firstCol, int32_t lastCol, int32_t plane,
                          bool compactSamples, bool compactXVars, bool compactYVars) override;
    /// "CRes3DPxxData::LoadResultMatrixDim(<id>)-1" for a missing matrix (outputs untouched).
    void LoadResultMatrixDim(int32_t id, int32_t& firstRow, int32_t& lastRow, int32_t& firstCol,
                             int32_t& lastCol, int32_t& firstPlane, int32_t& lastPlane) override;
    void SetNumPCsInJackKnifeDefault(int32_t n);

    // --- queries ---
    std::unique_ptr<CMatrixBroker> CreateMatrixBroker() override;
    void UpdateMSVTables() override { UpdateMSVTableB(m_Model.GetSuggestedNumPCs()); }

protected:
    /// The model after the base's image of the save's format.
    int32_t SavedModelOffset() override { return SubclassOffset(GetFormatNumber()); }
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
