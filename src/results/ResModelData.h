#pragma once
// The results that apply stored calibration models to new data (prediction, classification):
// the list of model descriptors, one model open at a time for the engine (loaded from the file
// the descriptor names), the questions about the open model, and the re-application of a model's
// selected transformations to new data.
//
// Image (16,636 bytes): 0 the result base (16,620), 16620 the head of the model records {23,
// key, count, 1200} (zeros without models). Files of format 13 and below hold the head at 3,012.
//
// A model path comes from a file: only a regular native file of the model's result type is
// opened. A file failure while a model is open or read is remembered (HadModelFileError), so the
// calculators can name the model file in their message.

#include "matrix/Matrix.h"
#include "results/Model.h"
#include "results/ResData.h"

#include <cstdint>
#include <memory>
#include <string>

class CResModelData : public CResData {
public:
    static constexpr int32_t STRUCT_SIZE = CResData::STRUCT_SIZE + 16;
    static constexpr int32_t OLD_HEAD_OFFSET = 3012;

    CResModelData();
    ~CResModelData() override;

    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    /// Checks "CResModelData::MakeChunk-1", "-2".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CResModelData::UseChunk-1", "-2".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }

    /// The base's, then warning positions renumbered to item numbers.
    void InitAnalysis(CRawData* pRawData, const CSet& rSelectedSamSet, const CSet& rSelectedXVarSet,
                      const CSet& rSelectedYVarSet, const CSet& rKeepOutSamSet, const CSet& rKeepOutXVarSet,
                      const CSet& rKeepOutYVarSet, const CSet& rKeepOutRefSamSet) override;
    /// The terms of model 1's X variables; true.
    bool SetupIntSquFromModel(CInteractionTermSet& rTerms) override;

    // --- the open model (engine callbacks) ---
    /// Loads model nModNo ("CResModelData::OpenModel(<n>)-1" to "-4"). Refuses a path that is not
    /// a regular native file of the model's type (CExtFileException).
    void OpenModel(int32_t nModNo) override;
    /// "CResModelData::CloseModel-1" when none is open.
    void CloseModel() override;
    /// The open model's matrix block. A request outside the stored matrix (wider, higher or beyond
    /// its planes) is refused with a file error on the model file; nothing is read.
    void LoadResultMatrix(int32_t id, float* buffer, int32_t rowCount, int32_t colCount, int32_t firstRow,
                          int32_t lastRow, int32_t firstCol, int32_t lastCol, int32_t plane,
                          bool compactSamples, bool compactXVars, bool compactYVars) override;
    void LoadResultMatrixDim(int32_t id, int32_t& firstRow, int32_t& lastRow, int32_t& firstCol,
                             int32_t& lastCol, int32_t& firstPlane, int32_t& lastPlane) override;
    void GetSampleRunCodes(int32_t* codes, int32_t count, bool usedOnly) override;
    std::string GetModelTransformationString(int32_t n) override;
    std::string GetModelInstrParamString(int32_t n) override;
    std::string GetModelXVarName(int32_t n) override;
    std::string GetModelYVarName(int32_t n) override;
    /// Re-applies model nModelNo's selected transformations (computed variables skipped, scatter
    /// corrections with their saved models) to the rows x cols block in place. False when one is
    /// not valid for the data or fails; the block then keeps what was applied before it. True at
    /// once while pretreatment is skipped or the model has no selected transformations.
    bool ApplyModelEvents(float* data, int32_t rows, int32_t cols, int32_t nModelNo) override;
    /// Fills the term columns of x (n x mTot, main variables first) from the model's terms with the
    /// model's centres and weights of the main variables; nothing to do without terms.
    void ExpandFromThis(float* x, int32_t n, int32_t m0, int32_t mTot, const float* cent,
                        const float* weight) override;
    /// Whether the open model's result holds matrix nID ("CResModelData::EMSCMatrixExists-1").
    bool EMSCMatrixExists(int32_t nID);

    // --- settings ---
    CModelList& GetModelList() { return m_plModels; }
    const CModelList& GetModelList() const { return m_plModels; }
    CResModelData& SetApplyModelTrans(bool b)
    {
        m_bApplyModelTrans = b;
        return *this;
    }
    bool GetApplyModelTrans() const { return m_bApplyModelTrans; }
    void SetSkipPretreatment(bool b) { m_bSkipPretreatment = b; }
    bool GetSkipPretreatment() const { return m_bSkipPretreatment; }
    CSet GetPretreatVarSet() const { return m_PretreatVarSet; }
    void SetPretreatVarSet(CSet s) { m_PretreatVarSet = std::move(s); }
    CMatrix& GetPretreatMatrix() { return m_PretreatMatrix; }
    void SetPretreatMatrix(const CMatrix& m) { m_PretreatMatrix = m; }
    CResData* GetCurrentModel() { return m_pCurrentModel.get(); }
    int32_t GetCurrentModelNo() const { return m_nCurrentModelNo; }
    /// Whether a model file could not be read since the flag was last cleared.
    bool HadModelFileError() const { return m_bModelFileError; }
    void ClearModelFileError() { m_bModelFileError = false; }

    /// The format number of a native file; -1 after the error box when it cannot be read.
    static int32_t GetFileFormatNumber(const std::string& sPath);
    /// The result type a model of calibration method n is stored as (0 for none).
    static int32_t ModelFileType(int32_t nMethod);

protected:
    CMatrix m_PretreatMatrix;
    std::unique_ptr<CResData> m_pCurrentModel;
    int32_t m_nCurrentModelNo = -1;
    CModelList m_plModels;
    bool m_bApplyModelTrans = true;
    bool m_bSkipPretreatment = false;
    CSet m_PretreatVarSet;
    bool m_bModelFileError = false;
    /// The descriptors as the catalogue borrows them (refreshed by BrokerModels).
    CBrokerModelList m_BrokerModels;
    const CBrokerModelList* BrokerModels();

private:
    /// The open model or null after the check "<sTag>-1".
    CResData* OpenResult(const std::string& sTag);
};
