#pragma once
// The three-way results that apply stored three-way models: the model-holding base (a list of
// three-way model descriptors, one of them open as its loaded three-way PLS result) and the
// three-way prediction (file type 1032), which runs the N-way PLS prediction library on the new
// table's X and, optionally, its Y reference values.
//
// Images: model holder 26,996 bytes (the three-way base, then at 26980 the head of the
// descriptors {23, key, count, 1720}, zeros without descriptors); prediction 27,000 bytes (then
// the include-Y-reference switch at 26996).

#include "results/Model3D.h"
#include "results/Res3DData.h"
#include "results/Res3DPLSData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CRes3DModelData : public CRes3DData {
public:
    static constexpr int32_t STRUCT_SIZE = CRes3DData::IMAGE_SIZE + 16;

    CRes3DModelData() = default;
    ~CRes3DModelData() override;

    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    /// Checks "CRes3DModelData::MakeChunk-1", "-2".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CResModelData::UseChunk-1", "-2".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }

    using CRes3DData::InitAnalysis;
    /// The base's with an empty reference-sample set; warnings count among the used vectors.
    void InitAnalysis(CRawData* pRawXData, CRawData* pRawYData, const CSet& rSelectedSamSet,
                      const CSet& rSelectedXVarSet, const CSet& rSelectedPriXVarSet,
                      const CSet& rSelectedYVarSet, const CSet& rKeepOutSamSet, const CSet& rKeepOutXVarSet,
                      const CSet& rKeepOutPriXVarSet, const CSet& rKeepOutYVarSet,
                      const CSet& rKeepOutRefSamSet) override;

    /// Loads the three-way PLS result of descriptor nModNo ("CRes3DModelData::OpenModel(<n>)-1" to
    /// "-4"). File errors pass on; nothing stays open then.
    void OpenModel(int32_t nModNo) override;
    /// "CResModelData::CloseModel-1" when none is open.
    void CloseModel() override;
    CRes3DPxxData* GetCurrentModel() { return m_pCurrentModel.get(); }
    int32_t GetCurrentModelNo() const { return m_nCurModNo; }
    C3DModelList& GetModelList() { return m_plModels; }

    using CResData::GetCompactMatrix;
    /// The used part of matrix nID of the open model as a block (values in `store`); false when
    /// there is no such matrix. Tags "CResData::GetCompactMatrix(<id>)-<n>".
    bool GetCompactMatrix(int32_t nID, NPLSArray& rArray, std::vector<float>& store);

protected:
    /// The descriptors as the catalogue borrows them.
    const CBrokerModelList* BrokerModels();

    std::unique_ptr<CRes3DPxxData> m_pCurrentModel;
    int32_t m_nCurModNo = -1;
    C3DModelList m_plModels;
    CBrokerModelList m_BrokerModels;
};

class CRes3DPredData : public CRes3DModelData {
public:
    static constexpr int32_t STRUCT_SIZE = CRes3DModelData::STRUCT_SIZE + 4;

    /// The base's; type 1032; one new descriptor in the list.
    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    /// Checks "CRes3DPredData::MakeChunk-1", "-2".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CRes3DPredData::UseChunk-1", "-2".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    void BuildSpecificObjectInfo(CStringList* AplText) override;
    void BuildDetailedObjectInfo(CStringList* AplText) override;

    /// The prediction through the N-way PLS prediction library. New data whose used primary or
    /// secondary counts, or whose Y count, differ from the model's, and a component count
    /// outside 1 to the model's, are refused with a message; so is a failed prediction. The model
    /// is closed when the run ends.
    bool RunAnalysis() override;
    /// "Prediction Progress" for the table sDataName, "Starting Analysis...", 0 %; the abort
    /// button's id (1011) goes to *pnAbortButtonID (check
    /// "CResPredictionCalc::CreateAnalysisProgressDialog(),1" when it is null; then no dialog).
    std::unique_ptr<CProgressDlgModel> CreateAnalysisProgressDialog(const std::string& sDataName,
                                                                    int32_t* pnAbortButtonID) override;
    std::unique_ptr<CMatrixBroker> CreateMatrixBroker() override;
    /// Columns or planes of Y variables are named after the open model's used Y variables.
    std::unique_ptr<CMatrix> CreateResultMatrix(int32_t nID) override;
    bool IsPCResult() const override { return true; }
    bool HasCalibrationModel() const override { return true; }
    bool HasValidation() const override { return true; }
    bool HasComponents() const override { return true; }
    int32_t GetSuggestedNumPCs() const override;
    int32_t GetRecommendedPC() const override;
    int32_t GetDimSize(int32_t nDimKind) override;
    bool HasYVars() const override { return m_bIncludeYRef; }
    bool GetIncludeYRef() const override { return m_bIncludeYRef; }
    void SetIncludeYRef(bool b) { m_bIncludeYRef = b; }
    void SetNumPredPCs(int32_t n) { m_nNumPredPCs = n; }
    int32_t GetNumPredPCs() const { return m_nNumPredPCs; }
    /// A three-way prediction holds exactly one model descriptor: a file with none or several is
    /// damaged (CExtFileException naming it).
    void PostLoadFromFile(const std::string& sFileName) override;
    /// The single descriptor ("CRes3DPredData::GetModelUsed()-1", "-2").
    C3DModel& GetModelUsed();
    const C3DModel& GetModelUsed() const;
    /// Why the last run was refused ("" after a run that stored its results).
    const std::string& GetRunMessage() const { return m_sRunMessage; }

private:
    bool Refuse(const std::string& sText);
    bool m_bIncludeYRef = false;
    int32_t m_nNumPredPCs = 0;
    std::string m_sRunMessage;
};
