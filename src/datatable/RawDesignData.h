#pragma once
// The designed data table (file types 1001 to 1007 and 1060 to 1063): a two-way table that also
// keeps the bookkeeping of the design that produced it. The design classes derive from it and
// fill the members through the accessors; this class stores, copies, loads and counts them.
//
// Counters: cube samples (design point types 1, 5, 6, 7), star samples (3), centre samples (4);
// design variables of kind 1 and of kind 2, and non-design variables (variable type other than
// VAR_DESIGNED). RecountVectors rebuilds them from the property records; every shape operation
// keeps them equal to those counts.
//
// Image (6364 bytes, little-endian): 0 the two-way table's 768 bytes; 768 cube, 772 star, 776
// replicates, 780 centre, 784 design kind 1, 788 design kind 2, 792 non-design, 796 result value;
// record heads 800 generators {18, key, n, 40}, 816 confounding pattern {19, key, n, 200}, 832
// reference points {28, key, n, 36}; 848 reduction, 852 resolution; 856 head of the run order
// {3, key, n, 4}; 872 the randomised set's image (5136 bytes); 6008 randomise option, 6012 mixture
// variables, 6016 reserved 0, 6020 head of the term array {3, key, n, 4}; 6036 lattice degree,
// 6040 centroid order, 6044 end points, 6048 axial points, 6052 mixture value (float), 6056 mixture
// option, 6060 condition number (float), 6064 import flag; 6068 the constraint matrix's record
// (276 bytes); 6344 predefined-sets flag; 6348, 6352, 6356 the constraint groups; 6360 the design
// setting. Empty lists and arrays leave their heads zero. Files below format 14 carry the set image
// in 600 bytes and every later field 4536 bytes earlier; they are read, and written back in the
// current layout. A file whose counters do not fit its table, or whose run order names rows that
// are not there, is refused as damaged (CExtFileException, cause 100).
//
// Multi-linear constraints: one column per constraint, one row per design variable holding its
// coefficient and a last row holding the constant (sum of coefficient x variable + constant >= 0).

#include "datatable/DesignBookkeeping.h"
#include "datatable/RawData.h"
#include "sets/Set.h"
#include "sets/VarInteractions.h"
#include "store/SmallRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// The counters, lists and design values of CDesignBookkeeping are answered by that base.
class CRawDesignData : public CRawData, public CDesignBookkeeping {
public:
    static constexpr int32_t STRUCT_SIZE = 6364;
    /// Files below this format number carry the older image layout.
    static constexpr int32_t FIRST_CURRENT_IMAGE_FORMAT = 14;

    CRawDesignData();
    CRawDesignData(const CRawDesignData& src);
    /// Copies every member, so that a copy saves the same bytes (the constraint-name index
    /// excepted, which is working state of the information texts).
    CRawDesignData& operator=(const CRawDesignData& src);
    ~CRawDesignData() override;

    // --- stored object --------------------------------------------------------------------------
    /// The two-way initialisation (the file type stays 1000 until a design class sets its own),
    /// the constraint matrix in memory.
    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    /// Checks "CRawDesignData::MakeChunk-1" and "-2".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CRawDesignData::UseChunk-1" and "-2"; the layout follows the queue's format number.
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    bool IsFileTypeAccepted(int32_t nFileTypeCode) const override;
    /// Refuses counters and run orders that do not fit the table, then the two-way hooks and the
    /// constraint matrix to memory.
    void PostLoadFromFile(const std::string& sFileName) override;
    void BuildSpecificObjectInfo(CStringList* AplText) override;
    /// Check "CRawDesignData::BuildDetailedObjectInfo-1", then the two-way lines.
    void BuildDetailedObjectInfo(CStringList* AplText) override;

    // --- counters -----------------------------------------------------------------------------------
    int32_t GetNumDesignVar() const { return m_nNumDesignVar1 + m_nNumDesignVar2; }
    /// Rebuilds the six counters from the property records (the replicate count stays).
    void RecountVectors() override;

    // --- stored members -------------------------------------------------------------------------------
    void SetNumReplicates(int32_t n) { m_nNumReplicates = n; }
    void SetResInfoValue(int32_t n) { m_nResInfoValue = n; }
    void SetReduction(int32_t n) { m_nReduction = n; }
    void SetResolution(int32_t n) { m_nResolution = n; }
    int32_t GetDesignSetting() const { return m_nDesignSetting; }
    void SetDesignSetting(int32_t n) { m_nDesignSetting = n; }
    /// The run order: sample numbers (from 1) in the order the editor shows them; empty for the
    /// stored order.
    std::vector<int32_t>& GetSamViewSequence() { return m_anSamViewSequence; }
    const std::vector<int32_t>& GetSamViewSequence() const { return m_anSamViewSequence; }
    CSet& GetRandomizeSet() { return m_RandomizeSet; }
    const CSet& GetRandomizeSet() const { return m_RandomizeSet; }
    int32_t GetRandomizeOption() const { return m_nRandomizeOption; }
    void SetRandomizeOption(int32_t n) { m_nRandomizeOption = n; }
    /// The stored number of mixture variables (not a count over the records).
    int32_t GetNumMixVars() const override { return m_nNumMixVars; }
    void SetNumMixVars(int32_t n) { m_nNumMixVars = n; }
    CVarInteractions& GetVarInteractions() { return m_VarInteractions; }
    const CVarInteractions& GetVarInteractions() const { return m_VarInteractions; }
    int32_t GetLatticeDegree() const { return m_nLatticeDegree; }
    void SetLatticeDegree(int32_t n) { m_nLatticeDegree = n; }
    int32_t GetCentroidOrder() const { return m_nCentroidOrder; }
    void SetCentroidOrder(int32_t n) { m_nCentroidOrder = n; }
    bool GetEndPts() const { return m_bEndPts; }
    void SetEndPts(bool b) { m_bEndPts = b; }
    bool GetAxialPts() const { return m_bAxialPts; }
    void SetAxialPts(bool b) { m_bAxialPts = b; }
    float GetMixValue() const { return m_fMixValue; }
    void SetMixValue(float f) { m_fMixValue = f; }
    int32_t GetMixOption() const { return m_nMixOption; }
    void SetMixOption(int32_t n) { m_nMixOption = n; }
    float GetCondNumber() const { return m_fCondNumber; }
    void SetCondNumber(float f) { m_fCondNumber = f; }
    bool GetImportFlag() const { return m_bImportFlag; }
    void SetImportFlag(bool b) { m_bImportFlag = b; }
    bool GetPredefinedSetsFlag() const { return m_bPredefinedSetsFlag; }
    void SetPredefinedSetsFlag(bool b) { m_bPredefinedSetsFlag = b; }
    CMatrix& GetMixConstraints() { return m_MLConstraints; }
    const CMatrix& GetMixConstraints() const { return m_MLConstraints; }
    void SetNumMLConstr1(int32_t n) { m_nNumMLConstr1 = n; }
    void SetNumMLConstr2(int32_t n) { m_nNumMLConstr2 = n; }
    void SetFirstMLConstr2(int32_t n) { m_nFirstMLConstr2 = n; }
    int32_t GetNumMLConstr1() const { return m_nNumMLConstr1; }
    int32_t GetNumMLConstr2() const { return m_nNumMLConstr2; }
    int32_t GetFirstMLConstr2() const { return m_nFirstMLConstr2; }
    /// True when the table came from a file without the constraint-group fields (format 10 to 13).
    bool HasNoMLConstrGroups() const { return m_bNoMLConstrGroups; }

    // --- constraint texts ---------------------------------------------------------------------------
    /// The text of constraint column AnMLNo, variables as letters A, B, C, ...: non-zero terms
    /// "<coefficient>*<letter>" joined by " + ", then " + <constant>" when it is not 0 (x 100 in
    /// MCU_PERCENTAGES), then " >= 0". Numbers with width 1 and 3 decimals. Checks
    /// "CRawDesignData::BuildMLConstraintString,1" and ",2" (a column of the matrix; "" otherwise).
    static std::string BuildMLConstraintString(const CMatrix& ArConstraints, int32_t AnMLNo,
                                               int32_t AnMixCompUnit);
    /// The same with names: row i is named by entry k + i of AasNames, k = *ApnNameIdx (read,
    /// never changed); with k = 0 the texts of AplVarNames are first inserted at the front of
    /// AasNames. A row without a name entry is written with its letter.
    static std::string BuildMLConstraintString(const CMatrix& ArConstraints, int32_t AnMLNo,
                                               int32_t AnMixCompUnit, const CNameList& AplVarNames,
                                               std::vector<std::string>& AasNames, const int32_t* ApnNameIdx);

    // --- matrices and conversions ---------------------------------------------------------------------
    /// As the two-way form, but the term columns come from level values: a continuous design
    /// variable whose cells hold level indices enters the terms with its level values, a category
    /// variable of more than two levels makes its terms missing. The main columns keep the cells.
    std::unique_ptr<CMatrix> CreateXRawIntMatrix(const CSet& ArSams, const CSet& ArXVars,
                                                 bool bCompute = true,
                                                 const CDWordArray* ApRows = nullptr) override;
    /// A new plain table of AnNumVars x AnNumSams filled sample by sample from the cells of
    /// variable AnVarNo converted to values (missing once the variable's cells are used up).
    /// Checks "CRawDesignData::CreateRawDataFromVar-1" (a variable), "-4" and "-6" (one name per
    /// vector); null when refused.
    std::unique_ptr<CRawData> CreateRawDataFromVar(int32_t AnVarNo, int32_t AnNumVars, int32_t AnNumSams,
                                                   const CVarProps& rVarTemplate,
                                                   const CSamProps& rSamTemplate, CNameList AplVarNames,
                                                   CNameList AplSamNames) override;
    /// The same from the cells of sample AnSamNo, each converted through its variable.
    std::unique_ptr<CRawData> CreateRawDataFromSam(int32_t AnSamNo, int32_t AnNumVars, int32_t AnNumSams,
                                                   const CVarProps& rVarTemplate,
                                                   const CSamProps& rSamTemplate, CNameList AplVarNames,
                                                   CNameList AplSamNames) override;
    /// A plain table (type 1000) with the same values and records, the design bookkeeping removed:
    /// continuous design variables hold values and lose their levels; every variable becomes a
    /// response with real values; samples lose their design points.
    std::unique_ptr<CRawData> CreateNonDesignCopy() const;

    // --- shape operations with counter upkeep ----------------------------------------------------------
    void ExpandWidth(int32_t nNumVars, const CVarProps& rTemplate, const char* sVarName) override;
    void ExpandHeight(int32_t nNumSams, const CSamProps& rTemplate, const char* sSamName) override;
    void InsertVars(int32_t a, std::unique_ptr<CVarProps> pVarProps, const char* sVarName,
                    const float* pfValues, int32_t nNumNewVars) override;
    void InsertSams(int32_t a, std::unique_ptr<CSamProps> pSamProps, const char* sSamName,
                    const float* pfValues, int32_t nNumNewSams) override;
    /// Checks "CRawDesignData::DeleteVar-2" and "-3" (a variable); the term array follows.
    void DeleteVar(int32_t n) override;
    void DeleteVars(const CSet& rVars) override;
    /// Checks "CRawDesignData::DeleteSam-2" and "-3".
    void DeleteSam(int32_t n) override;
    void DeleteSams(const CSet& rSams) override;
    /// Checks "CRawDesignData::UpdateVar-2" and "-3".
    void UpdateVar(int32_t nVarNo, const CVarProps& rProps, const float* pfValues) override;
    /// Checks "CRawDesignData::UpdateSam-2" and "-3".
    void UpdateSam(int32_t nSamNo, const CSamProps& rProps, const float* pfValues) override;

private:
    struct SShapeScope;
    /// Adds w (1 or -1) to the counters the record falls under.
    void Count(const CVarProps& p, int32_t w);
    void Count(const CSamProps& p, int32_t w);
    // The counted shape steps of either property list (variables or samples): each runs the base
    // operation `op` and, when it is the outermost one, counts what it added, uncounts what it
    // deleted, or recounts what it updated.
    /// Counts the records op adds from index `first` on.
    template <class List, class Op>
    void AddCounted(const List& list, int32_t first, Op op);
    /// Uncounts the records of the members of rOut (numbered from `start`) when op deletes any.
    template <class List, class Op>
    void DeleteCounted(const List& list, int32_t start, const CSet& rOut, Op op);
    /// Uncounts record idx when op deletes a record; false when nothing was deleted.
    template <class List, class Op>
    bool DeleteOneCounted(const List& list, int32_t idx, Op op);
    /// Recounts record idx around op.
    template <class List, class Op>
    void UpdateCounted(const List& list, size_t idx, Op op);
    /// The image offsets of the fields after the set image: 0 in the current layout, 4536 earlier.
    static size_t Shift(int32_t nFormat) { return nFormat < FIRST_CURRENT_IMAGE_FORMAT ? 4536 : 0; }

    int32_t m_nMLNameIdx = 1;
    int32_t m_nNumMLConstr1 = 0;
    int32_t m_nNumMLConstr2 = 0;
    int32_t m_nFirstMLConstr2 = 0;
    bool m_bNoMLConstrGroups = false;
    int32_t m_nDesignSetting = 0;
    std::vector<int32_t> m_anSamViewSequence;
    CSet m_RandomizeSet;
    int32_t m_nRandomizeOption = 0;
    int32_t m_nNumMixVars = 0;
    CVarInteractions m_VarInteractions;
    int32_t m_nLatticeDegree = 0;
    int32_t m_nCentroidOrder = 0;
    bool m_bEndPts = false;
    bool m_bAxialPts = false;
    float m_fMixValue = 0.0f;
    int32_t m_nMixOption = 0;
    float m_fCondNumber = 0.0f;
    bool m_bImportFlag = false;
    CMatrix m_MLConstraints;
    bool m_bPredefinedSetsFlag = false;
    /// Nesting of the shape operations running (working state, not stored).
    int32_t m_nShapeDepth = 0;
};
