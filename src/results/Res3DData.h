#pragma once
// The base of every result computed from a three-way table: the result base whose X variables
// are the table's secondary variables, with the primary variables beside them (names,
// properties, selected and kept-out sets, weight code, used numbers) and the three lists in which
// a three-way regression keeps one matrix per number of components: B (39), BW (42) and Eix (37,
// the first entry for 0 components).
//
// Image (26,980 bytes): 0 the result base (16,620), 16620/16636 the heads of the primary names
// {12, key, n, 80} and properties {14, key, n, 92}, 16652/16668/16684 the heads of the B, BW and
// Eix lists {11, key, n, 276} (zeros for an empty list), 16700 the number of primary variables
// (not read back), 16704 the primary weight code, 16708 the primary set, 21844 the kept-out
// primary set (format 18 and above; older images end at 21844 and leave it empty). Subclasses
// append their part at 26980 (21844 below format 18).

#include "plugins/npls/NplsInterface.h"
#include "results/ResData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CRaw3DData;
class CMatrixInfo;

/// Result matrices of three-way results.
inline constexpr int32_t RM_3D_B = 39, RM_3D_BW = 42, RM_3D_EIX = 37;

class CRes3DData : public CResData {
public:
    static constexpr int32_t STRUCT_SIZE = 17820;
    /// The extent of this class's image and the offset of a subclass's part.
    static constexpr int32_t IMAGE_SIZE = 26980;
    static constexpr int32_t OLD_IMAGE_SIZE = 21844;
    /// The first format number that stores the kept-out primary set.
    static constexpr int32_t FIRST_KEEPOUT_PRI_FORMAT = 18;

    CRes3DData() = default;
    ~CRes3DData() override;

    // --- stored object ---
    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    /// Checks "CRes3DData::MakeChunk-1", "-2".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CRes3DData::UseChunk-1", "-2".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    /// The base's fix-ups; a file whose per-component lists hold a matrix without values is
    /// damaged (a run stores only whole ones), and is refused with FE_NOT_KEST_FILE.
    void PostLoadFromFile(const std::string& sFileName) override;
    /// Where a subclass's part of the image begins for a format number.
    static int32_t SubclassOffset(int32_t nFormatNumber)
    {
        return nFormatNumber >= FIRST_KEEPOUT_PRI_FORMAT ? IMAGE_SIZE : OLD_IMAGE_SIZE;
    }

    // --- the set-up ---
    using CResData::InitAnalysis;
    /// Unfolds the selection of a three-way table into the input matrices: X (1: samples x
    /// secondary x primary), Y (2, from the Y table, when the result has Y variables) and the
    /// level variables (3). Checks "CRes3DData:InitAnalysis-<n>". A table in the secondary-sample
    /// layout (no secondary variables) is refused with a message.
    virtual void InitAnalysis(CRawData* pRawXData, CRawData* pRawYData, const CSet& rSelectedSamSet,
                              const CSet& rSelectedXVarSet, const CSet& rSelectedPriXVarSet,
                              const CSet& rSelectedYVarSet, const CSet& rKeepOutSamSet,
                              const CSet& rKeepOutXVarSet, const CSet& rKeepOutPriXVarSet,
                              const CSet& rKeepOutYVarSet, const CSet& rKeepOutRefSamSet);
    /// The base's tables and the used primary numbers.
    void SetupUsedVecNos(bool bBuild);
    /// The used part of X (samples x secondary x primary) in `store` (the block points into it).
    /// Checks "CRes3DPLSData::GetXRawData-1", "-2".
    bool GetXRawData(NPLSArray& XRawData, std::vector<float>& store);
    /// The used part of Y (samples x Y variables). Checks "CRes3DPLSData::GetYRawData-1", "-2".
    bool GetYRawData(NPLSArray& YRawData, std::vector<float>& store);

    // --- result matrices ---
    using CResData::SaveResultMatrix;
    /// Appends one matrix per block to the list of nID (39, 42, 37), under the model-size rules.
    /// A block that does not fit the used rows and columns is reported and skipped.
    void SaveResultMatrix(int32_t nID, int32_t nCount, const NPLSArray* pArrays);
    std::unique_ptr<CMatrix> CreateResultMatrix(int32_t nID) override;
    int32_t GetDimSize(int32_t nDimKind) override;
    CSet GetKeepOutSet(int32_t nDimKind) override;
    SVectorPropsRef GetVectorProps(int32_t nDimKind) override;
    /// The base's, then every primary variable's data pointer at the start of its plane of X
    /// (checks "CResData::SetupVarDataBufs-1", "-2": X exists and is in memory).
    void SetupVarDataBufs() override;
    /// A new view of the coefficient matrix of nComp components (the last for a count outside the
    /// list), or null for an empty list. The caller owns it.
    std::unique_ptr<CMatrixInfo> GetRegCoefMatrixInfo(int32_t nComp, bool bWeighted);
    /// The same for list 39, 42 or 37 (37 counts from 0 components); null for an empty result.
    std::unique_ptr<CMatrixInfo> GetCompMatrixInfo(int32_t nComp, int32_t nID);

    /// Fills an initialised, empty three-way table with the chosen samples, primary and secondary
    /// variables of the X data (names "primary-secondary", "*" for an empty name). Checks
    /// "CResData::RestoreRawData-<n>"; numbers outside the result are refused.
    void RestoreRawData(CRaw3DData* ApRawData, const CSet& ArSams, const CSet& ArPriXVars,
                        const CSet& ArSecXVars);
    using CResData::RestoreRawData;

    // --- queries ---
    CNameList* GetCommonPriXVarNames() override { return &m_plCommonPriXVarNames; }
    const CNameList* GetCommonPriXVarNames() const override { return &m_plCommonPriXVarNames; }
    bool IsUnweighted() const override
    {
        return m_nPriXWeightCode == 1 && m_nXWeightCode == 1 && m_nYWeightCode == 1;
    }
    bool SupportsIntSquTerms() const override { return false; }
    bool HasYVars() const override { return false; }
    bool IsDesignAnalysis() const override { return false; }
    bool IsEffectsCalculator() const override { return false; }
    /// The text query of every three-way class: empty.
    virtual std::string Get3DText() const { return std::string(); }

    int32_t GetNumPriXVar() const { return static_cast<int32_t>(m_plPriXVarProps.size()); }
    int32_t GetNumUsedPriXVar() const { return GetNumPriXVar() - m_KeepOutPriXVarSet.GetSize(); }
    CSet& GetPriXVarSet() { return m_PriXVarSet; }
    CSet& GetKeepOutPriXVarSet() { return m_KeepOutPriXVarSet; }
    CVarPropsList& GetPriXVarPropsList() { return m_plPriXVarProps; }
    /// Checks "CResData::GetPriXVarProps-1", "-2"; null out of range.
    CVarProps* GetPriXVarProps(int32_t nPriXVarNo);
    int32_t GetPriXWeightCode() const { return m_nPriXWeightCode; }
    void SetPriXWeightCode(int32_t n) { m_nPriXWeightCode = n; }
    CMatrixList& GetRegCoefList() { return m_plRegCoefMatrices; }
    CMatrixList& GetRegCoefWList() { return m_plRegCoefWMatrices; }
    CMatrixList& GetXResList() { return m_plXResMatrices; }
    const CMatrixList& GetRegCoefList() const { return m_plRegCoefMatrices; }
    const CMatrixList& GetRegCoefWList() const { return m_plRegCoefWMatrices; }
    const CMatrixList& GetXResList() const { return m_plXResMatrices; }
    /// A used primary position into a primary variable number, in place.
    void GetPriXVarNoFromUsed(int32_t* pnNo) const;
    /// The "Raw Data Used For X" section of the information texts.
    void BuildDataSetInfo(CStringList* plText, bool bNoKeptOut, bool bNoWeights);
    using CResData::BuildDataSetInfo;
    bool GetInfoNoKeptOut() const { return m_bInfoNoKeptOut; }
    bool GetInfoNoWeights() const { return m_bInfoNoWeights; }

protected:
    /// The base's, and the primary and secondary X variables' kept-out sets.
    CSet KeptOutOfDim(int32_t nDimKind, bool bSamples) override;
    /// The view of a matrix of the result with the result's names and properties where the
    /// matrix has none.
    std::unique_ptr<CMatrixInfo> MakeMatrixInfo(CMatrix* pMatrix);

    bool m_bInfoNoKeptOut = false;
    bool m_bInfoNoWeights = false;
    CNameList m_plCommonPriXVarNames;
    CMatrixList m_plRegCoefMatrices;
    CMatrixList m_plRegCoefWMatrices;
    CMatrixList m_plXResMatrices;
    CVarPropsList m_plPriXVarProps;
    int32_t m_nPriXWeightCode = 1;
    CSet m_PriXVarSet;
    CSet m_KeepOutPriXVarSet;
    std::vector<uint32_t> m_adwUsedPriXVarNo;
};
