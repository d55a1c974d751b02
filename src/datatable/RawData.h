#pragma once
// The two-way data table: samples in rows, variables in columns, one value matrix ("RawData",
// identifier 0), one property record per sample and per variable, named sets of samples and
// variables, the default set choices, warning limits, instrument parameters, the interaction and
// square-effect variables and the mixture sum. File type code 1000; the base of the three-way and
// designed tables.
//
// Image (768 bytes): 0 the document base's 408 bytes, 408 data version, 412/428/444/460 the
// record heads of the sample properties {13, key, n, 128}, variable properties {14, key, m, 92},
// sample sets and variable sets {36, key, count, 5136}, 476 the embedded empty matrix's 276-byte
// record, 752 the instrument parameters' 16-byte record. The default sets, warning limits,
// interaction variables and mixture sum travel in the "FLUSHED_DATA_DEFAULTS" directory of the
// defaults companion file (ending in P).
//
// Invariants after every operation of this class: the value matrix's width is the number of
// variable records and its height the number of sample records; the predefined sets "All
// Samples" (type 22) and "All Variables" (type 2) list every sample and variable; no user set
// (type 0, 1, 21 or negative) has a member beyond the table; the default set numbers point at the
// same sets as before the operation (or at the all-set when their set left the list).
//
// Reshaping operations check their arguments first, build the new value block, property records
// and sets beside the old ones and swap them in only when everything is built: a failure (a
// declined check, memory, a file error) leaves the table as it was. New cells hold the
// missing-value marker. After a reshape the variables' data pointers are refreshed (memory
// storage) or cleared.

#include "datatable/Data.h"
#include "datatable/DataDefs.h"
#include "datatable/InstrumentInfo.h"
#include "matrix/ObjectWarnLimits.h"
#include "numeric/TypedArray.h"
#include "sets/Set.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CFloatArray;
class CBitSet;
class CRaw3DData;

using CSetList = std::vector<std::unique_ptr<CSet>>;
using CPermutation = std::vector<uint32_t>;

/// Directory of the stored data defaults in the defaults store.
inline constexpr const char* DIR_E_FLUSHED_DATA_DEFAULTS = "FLUSHED_DATA_DEFAULTS";
/// Directory of the defaults store that names the table file's save ("sSaveStamp").
inline constexpr const char* DIR_E_DATA_FILE = "DATA_FILE";

class CRawData : public CData {
public:
    static constexpr int32_t STRUCT_SIZE = 768;

    CRawData();
    /// An independent copy (user sets only; the predefined sets come back with Initialize).
    CRawData(const CRawData& src);
    CRawData& operator=(const CRawData& src);
    ~CRawData() override;

    // --- stored object ------------------------------------------------------------------------
    /// The base's initialisation, file type 1000, the embedded members, the predefined sets.
    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    /// Checks "CRawData::MakeChunk-1" and "-2".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CRawData::UseChunk-1" and "-2".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    bool IsFileTypeAccepted(int32_t nFileTypeCode) const override;

    /// The base's hooks, then the predefined set names, the defaults companion file, the stored
    /// defaults and the fix-ups of older format numbers.
    void PostLoadFromFile(const std::string& sFileName) override;
    /// The base's stamp, then FlushDataDefaults.
    void PreSaveToFile(const std::string& sFileName, CUser* pUser) override;
    /// The base's step (the companions are written with the file, AddCompanionFiles).
    void PostSaveToFile(const std::string& sFileName, CUser* pUser) override;
    /// The notes, the log and the stored data defaults, put in place together with the table.
    void AddCompanionFiles(const std::string& sFileName, CUser* pUser, plat::CSafeSaveGroup& group) override;
    /// Loads the defaults companion of the table's file name. A missing file leaves the store as
    /// it is (false); a file that exists but cannot be read is reported through the error box
    /// and leaves the store as it was (false); so does a companion of another save (its save
    /// stamp is not the table file's, or its counts are not the table's), with a warning naming
    /// it. True when the store was loaded.
    bool LoadDataDefaults();
    /// Writes the defaults companion (creator codes and flag copied from the table; a format
    /// number of an older layout becomes the current one). Errors pass on to the caller as
    /// CExtFileException naming the companion.
    void SaveDataDefaults(CUser* pUser);
    /// The creator, format number and save stamp the defaults companion is saved with.
    void PrepareDataDefaultsSave();
    /// The error text of the last failed LoadDataDefaults ("" when it succeeded or found none).
    const std::string& GetDataDefsLoadError() const { return m_sDataDefsLoadError; }

    void BuildSpecificObjectInfo(CStringList* AplText) override;
    void BuildDetailedObjectInfo(CStringList* AplText) override;

    // --- generic document questions ---------------------------------------------------------------
    /// Points every variable record at its column of the memory matrix. Checks
    /// "CRawData::SetupVarDataBufs-1" (a value matrix) and "-2" (memory storage); the pointers are
    /// cleared after a continued report.
    void SetupVarDataBufs() override;
    /// Checks "CRawData::FindMatrix-1" (a matrix exists) and "-2" (identifier not negative).
    CMatrix* FindMatrix(int32_t nID) override;
    /// Kinds 1 and 2 the variable records, 3 the sample records; other kinds (a file's matrix
    /// may say any) have none.
    SVectorPropsRef GetVectorProps(int32_t nDimensionKind) override;

    // --- stored data defaults ------------------------------------------------------------------
    virtual void FlushDataDefaults();
    virtual bool UnFlushDataDefaults();

    // --- creating ------------------------------------------------------------------------------
    /// Gives an initialised, empty table its value matrix (scratch-file storage), its records and
    /// names: AnNumVars copies of the variable template, AnNumSams of the sample template. The
    /// name lists are taken over. Checks "CRawData::CreateMatrix-1", "-2" (counts > 0). Returns a
    /// view of the new matrix (the caller owns it; null after a continued report): with
    /// bMatrixInfo one over the matrix's own names and the table's records, otherwise
    /// CreateMatrixInfo(0, false). With bInMemory the matrix keeps its block in memory
    /// (MDS_MEMORY) instead of moving it to a scratch file.
    std::unique_ptr<CMatrixInfo> CreateMatrix(int32_t AnNumVars, int32_t AnNumSams,
                                              const CVarProps& ArVarProps, const CSamProps& ArSamProps,
                                              CNameList AplVarNames, CNameList AplSamNames,
                                              bool bMatrixInfo = false, bool bInMemory = false);
    /// The second form, tagged "CRawData::CreateMatrix(2)-1" to "-13"; takes over the four lists.
    std::unique_ptr<CMatrixInfo> CreateMatrix(int32_t AnNumVars, int32_t AnNumSams, CVarPropsList AplVarProps,
                                              CSamPropsList AplSamProps, CNameList AplVarNames,
                                              CNameList AplSamNames, bool bMatrixInfo = false,
                                              bool bInMemory = false);
    /// A new memory matrix "xRaw" (id 1) of the selected samples by the selected X variables
    /// followed by room (zeros) for the set's selected terms; the caller owns it. Checks
    /// "CRawData::SetupXRawIntMatrix-1" to "-3".
    std::unique_ptr<CMatrix> SetupXRawIntMatrix(const CSet& ArSams, const CSet& ArXVars);
    /// The same, column kind 1, appended to the table's matrices.
    CMatrix* AddXRawIntMatrix(const CSet& ArSams, const CSet& ArXVars);
    /// The same named "LevelledVars" (id 3, validation code 5), appended.
    CMatrix* AddLevelledVarsMatrix(const CSet& ArSams, const CSet& ArXVars);
    /// SetupXRawIntMatrix with its term columns filled: with bCompute computed in place by the
    /// expanded interaction array (products of the main columns autoscaled with the centres and
    /// factors of the rows whose flag in ApRows is non-zero, all rows when null; one flag per
    /// row), otherwise the missing value. The main columns keep the table's values.
    virtual std::unique_ptr<CMatrix> CreateXRawIntMatrix(const CSet& ArSams, const CSet& ArXVars,
                                                         bool bCompute = true,
                                                         const CDWordArray* ApRows = nullptr);

    // --- changing the shape ---------------------------------------------------------------------
    /// Appends nNumVars variables (copies of the template, named sVarName), all values missing.
    /// Check "CRawData::ExpandWidth-2".
    virtual void ExpandWidth(int32_t nNumVars, const CVarProps& rTemplate, const char* sVarName);
    virtual void ExpandHeight(int32_t nNumSams, const CSamProps& rTemplate, const char* sSamName);
    /// Inserts nNumNewVars variables in front of variable a: the first takes the given record,
    /// the others copies; values from pfValues (nNumNewVars columns of GetNumSam values) or
    /// missing. User sets move up. Checks "CRawData::InsertVars-1", "-2" (a inside 1..width),
    /// "-3" (not a designed variable), "-5", "-6".
    virtual void InsertVars(int32_t a, std::unique_ptr<CVarProps> pVarProps, const char* sVarName,
                            const float* pfValues, int32_t nNumNewVars);
    void InsertVar(int32_t a, std::unique_ptr<CVarProps> pVarProps, const char* sVarName,
                   const float* pfValues)
    {
        InsertVars(a, std::move(pVarProps), sVarName, pfValues, 1);
    }
    /// The same for samples; the new samples take the design point type of the neighbour (the old
    /// sample a when a is 1, else a - 1). Checks "CRawData::InsertSams-1", "-2", "-3", "-4".
    virtual void InsertSams(int32_t a, std::unique_ptr<CSamProps> pSamProps, const char* sSamName,
                            const float* pfValues, int32_t nNumNewSams);
    void InsertSam(int32_t a, std::unique_ptr<CSamProps> pSamProps, const char* sSamName,
                   const float* pfValues)
    {
        InsertSams(a, std::move(pSamProps), sSamName, pfValues, 1);
    }
    /// Deletes variable n ("CRawData::DeleteVar-1": n inside, at least one variable stays).
    virtual void DeleteVar(int32_t n);
    /// Deletes the variables of the set; members leave the user sets and the others move down.
    /// Checks "CRawData::DeleteVars-1" (members inside) and "-2" (at least one variable stays).
    virtual void DeleteVars(const CSet& rVars);
    virtual void DeleteSam(int32_t n);
    virtual void DeleteSams(const CSet& rSams);
    /// Replaces a variable's properties (the record object stays) and, when given, its values.
    /// Checks "CRawData::UpdateVar-2" and "-3".
    virtual void UpdateVar(int32_t nVarNo, const CVarProps& rProps, const float* pfValues);
    virtual void UpdateSam(int32_t nSamNo, const CSamProps& rProps, const float* pfValues);
    /// Replaces the whole content: a column-wise block of AnNumVars x AnNumSams values (copied)
    /// and the records and names (taken over). User sets are clipped to the new counts. Checks
    /// "CRawData::UpdateMatrix-1" to "-9" and "-10" (list lengths).
    virtual void UpdateMatrix(const float* ApfDataBuf, int32_t AnNumVars, int32_t AnNumSams,
                              CVarPropsList AplVarProps, CSamPropsList AplSamProps, CNameList AplVarNames,
                              CNameList AplSamNames);
    virtual void RecountVectors() {}
    /// Reports "CRawData::GetAllowedInteractions" (no table class answers it).
    virtual void GetAllowedInteractions(CSet* pSet, int32_t nA, int32_t nB);
    /// Creates the all-samples and all-variables sets when missing and gives them every vector.
    virtual void UpdatePredefinedSets();
    void RefreshPredefinedSetTypes();
    /// Renumbers the user sets of one list for an insertion (members >= n move up) or a removal
    /// (n leaves, members above move down).
    void ShiftSets(int32_t n, bool bVarSets, bool bRemoval);
    virtual bool Is3DDataSet() const { return false; }
    /// A new three-way table copied from this table's two-way part (counts copied from a three-way
    /// table, else 0 for the caller to set), initialised, data pointers set up; the caller owns it.
    std::unique_ptr<CRaw3DData> CreateRaw3DData() const;
    /// A designed table (file type 1001 to 1007 or 1060 to 1063).
    bool IsDesignDataSet() const;

    // --- transformations in memory ----------------------------------------------------------------
    // Each applies one pre-treatment of the value matrix to the cells of the variables rVars and
    // the samples rSams (their members are the column and row numbers) in the matrix's start
    // plane; the further arguments go to the matrix operation unchanged, which checks them. Each
    // first checks that the values are in memory ("CRawData::<operation>-1"); when that report is
    // continued the matrix operation runs and applies its own checks (all but FillMissing then
    // refuse). The result is the matrix operation's outcome (CMatrix::PRETREAT_DONE or a status,
    // see Matrix.h): any other value than PRETREAT_DONE means that no value changed. Shape, names,
    // records and sets never change. Memory, engine and file exceptions of the matrix operation
    // pass to the caller, the values unchanged.
    [[nodiscard]] int32_t DerivateNorris(const CSet& rVars, const CSet& rSams, int32_t AnSegmentSize,
                                         int32_t AnDifference);
    [[nodiscard]] int32_t DerivateNorrisGap(const CSet& rVars, const CSet& rSams, int32_t AnDerivateOrder,
                                            int32_t AnGapSize);
    [[nodiscard]] int32_t DerivateGapSegment(const CSet& rVars, const CSet& rSams, int32_t AnDerivateOrder,
                                             int32_t AnGapSize, int32_t AnSegmentSize);
    [[nodiscard]] int32_t DerivateSGolay(const CSet& rVars, const CSet& rSams, int32_t AnIDerivate,
                                         int32_t AnNumLeftPoints, int32_t AnNumRightPoints, int32_t AnOrder);
    [[nodiscard]] int32_t AddNoise(const CSet& rVars, const CSet& rSams, float AfPropNoise,
                                   float AfSDevAdditiveNoise);
    [[nodiscard]] int32_t NormalizeArea(const CSet& rVars, const CSet& rSams);
    [[nodiscard]] int32_t NormalizeUnitVect(const CSet& rVars, const CSet& rSams);
    [[nodiscard]] int32_t NormalizeMean(const CSet& rVars, const CSet& rSams);
    [[nodiscard]] int32_t NormalizeMaximum(const CSet& rVars, const CSet& rSams);
    [[nodiscard]] int32_t NormalizeRange(const CSet& rVars, const CSet& rSams);
    /// AnPeakVar: the position (from 1) within rVars of the peak variable.
    [[nodiscard]] int32_t NormalizePeak(const CSet& rVars, const CSet& rSams, int32_t AnPeakVar);
    [[nodiscard]] int32_t SpectroscopicAbs2Ref(const CSet& rVars, const CSet& rSams);
    [[nodiscard]] int32_t SpectroscopicRef2Abs(const CSet& rVars, const CSet& rSams);
    [[nodiscard]] int32_t SpectroscopicRef2KM(const CSet& rVars, const CSet& rSams);
    /// Savitzky-Golay smoothing (the derivative of order 0).
    [[nodiscard]] int32_t SmoothSGolay(const CSet& rVars, const CSet& rSams, int32_t AnNumLeftPoints,
                                       int32_t AnNumRightPoints, int32_t AnOrder);
    [[nodiscard]] int32_t SmoothMovingAverage(const CSet& rVars, const CSet& rSams, int32_t AnSegmentSize);
    [[nodiscard]] int32_t SmoothMedianFilter(const CSet& rVars, const CSet& rSams, int32_t AnSegmentSize);
    [[nodiscard]] int32_t SmoothGaussianFilter(const CSet& rVars, const CSet& rSams, int32_t AnSegmentSize);
    [[nodiscard]] int32_t BaselineOffset(const CSet& rVars, const CSet& rSams);
    /// The anchors are positions (from 1) within rVars, different from each other.
    [[nodiscard]] int32_t LinearBaselineOffsetCorr(const CSet& rVars, const CSet& rSams, int32_t nFirstVar,
                                                   int32_t nSecondVar);
    /// nMode 0 centres, 1 scales, 2 does both (per variable, over the selected samples).
    [[nodiscard]] int32_t CenterScale(const CSet& rVars, const CSet& rSams, int32_t nMode);
    [[nodiscard]] int32_t StandardNormalVariate(const CSet& rVars, const CSet& rSams);
    /// nMethod 1 principal component analysis, 0 row and column means; bScale scales before the
    /// estimation; nCenterData goes on as the matrix operation's centring flag, which it does not
    /// use. Works in any storage when the storage report is continued. Failures of the
    /// fill-missing library are shown to the user and returned (its status); isSuccess() then
    /// answers false.
    [[nodiscard]] int32_t FillMissing(const CSet& rVars, const CSet& rSams, int32_t nMethod, bool bScale,
                                      int32_t nCenterData);
    /// A non-empty arithmetic expression of the compute language; its error code when it fails.
    [[nodiscard]] int32_t Compute(const CSet& rVars, const CSet& rSams, const char* AsExpression);
    /// Converts the column names of rVars outside `excluded` between wavenumbers and wavelengths
    /// (target unit 3 nanometres, 4 wavenumbers); values stay. Check
    /// "CRawData::SpectroscopicUnitConv-1" (memory storage; names are converted in any storage when
    /// the report is continued).
    void SpectroscopicUnitConv(const CSet& rVars, const CSet& rSams, bool bAppendUnit, int32_t nTargetUnit,
                               CSet excluded);
    /// The value matrix's fill-missing success flag ("CRawData::isSuccess-1").
    bool isSuccess();
    /// Writes an array of rSams rows by rVars columns into the selected cells
    /// ("CRawData::UseMSCArray-1").
    void UseMSCArray(const CSet& rVars, const CSet& rSams, const CFloatArray* pMSCArray);
    void FillColNames(int32_t nFirstVar, int32_t nCount, CLabelIterator* pIter);
    void FillRowNames(int32_t nFirstSam, int32_t nCount, CLabelIterator* pIter);

    // --- category variables ------------------------------------------------------------------------
    /// Splits a category variable into 0/1 indicator variables in front of it (one per level when
    /// it has more than two levels, else one); with bReplace the variable itself becomes the last
    /// indicator (or a plain continuous variable). Checks "CRawData::SplitCategoryVariable-1" to
    /// "-8".
    void SplitCategoryVariable(int32_t nCatVarNo, bool bReplace);
    /// The second form: the category values come through the record's data pointer; the
    /// indicators go in front of variable 1 and are named level text + suffix.
    void SplitCategoryVariable(const CVarProps* pCatVarProps, bool bReplace, const std::string& sSuffix);
    /// Sets a category response variable from the sample sets named like its levels.
    void FillCatVarSetLevels(int32_t AnVarNo);
    /// Writes one value into every cell of rVars x rSams ("CRawData::FillData-1").
    void FillData(const CSet& rVars, const CSet& rSams, float fValue);

    // --- transposing, reducing, shifting -------------------------------------------------------------
    /// Samples become variables and variables samples; every new variable a copy of the template,
    /// every new sample a default record; user sets change sides. Checks "CRawData::Transpose-1"
    /// (not a designed table) and "-2" (a value matrix).
    void Transpose(const CVarProps& rTemplate);
    /// Averages groups of nReductionFactor consecutive members of rVars over the samples of rSams
    /// into each group's first variable (named like the group's middle member) and deletes the
    /// others. Checks "CRawData::ReduceVars-1" to "-4".
    void ReduceVars(const CSet& rVars, const CSet& rSams, int32_t nReductionFactor);
    void ReduceSams(const CSet& rVars, const CSet& rSams, int32_t nReductionFactor);
    /// Adds nUnits samples at the top; the variables of rVars move up against the others.
    void ShiftUpVars(const CSet& rVars, int32_t nUnits, const CSamProps& rTemplate, const char* sSamName);
    /// Adds nUnits samples at the bottom; the variables of rVars move down.
    void ShiftDownVars(const CSet& rVars, int32_t nUnits, const CSamProps& rTemplate, const char* sSamName);

    // --- sorting and reorganising ----------------------------------------------------------------------
    CPermutation SortSamplesByNames(const CSet& ArSams, bool bAscending);
    CPermutation SortSamplesByValues(const CSet& ArSams, int32_t AnPrimaryKeyVarNo,
                                     int32_t AnSecondaryKeyVarNo, bool bAscending);
    CPermutation SortSamplesBySets(const CSet& ArSams, const CSetList* plSets);
    CPermutation SortVariablesBySets(const CSet& ArVars, const CSetList* plSets);
    CPermutation ReverseSamOrder(const CSet& ArSams);
    CPermutation ReverseVarOrder(const CSet& ArVars);
    /// Moves properties, names and values of the selected samples so that position i holds what
    /// stood at position rPermutation[i]; user sets follow their samples. Checks
    /// "CRawData::ReorganiseSams-1" (selection inside), "-2" (a permutation of 0..n-1).
    void ReorganiseSams(const CSet& ArSams, const CPermutation& rPermutation);
    void ReorganiseVars(const CSet& ArVars, const CPermutation& rPermutation);

    // --- records, sets, defaults -----------------------------------------------------------------
    int32_t GetNumSam() const { return static_cast<int32_t>(m_plSamProps.size()); }
    int32_t GetNumVar() const { return static_cast<int32_t>(m_plVarProps.size()); }
    CSamPropsList& GetSamPropsList() { return m_plSamProps; }
    const CSamPropsList& GetSamPropsList() const { return m_plSamProps; }
    CVarPropsList& GetVarPropsList() { return m_plVarProps; }
    const CVarPropsList& GetVarPropsList() const { return m_plVarProps; }
    /// The record of sample n (from 1); checks "CRawData::GetSamProps-1", "-2"; null after a
    /// continued report.
    CSamProps* GetSamProps(int32_t nSamNo);
    const CSamProps* GetSamProps(int32_t nSamNo) const
    {
        return const_cast<CRawData*>(this)->GetSamProps(nSamNo);
    }
    CVarProps* GetXVarProps(int32_t nVarNo);
    const CVarProps* GetXVarProps(int32_t nVarNo) const
    {
        return const_cast<CRawData*>(this)->GetXVarProps(nVarNo);
    }
    /// Lookups by number are direct; kept for the callers that build an index before long loops.
    void IndexSamProps(bool /*bIndex*/) {}
    void IndexVarProps(bool /*bIndex*/) {}

    CSetList& GetSamSets() { return m_plSamSets; }
    const CSetList& GetSamSets() const { return m_plSamSets; }
    CSetList& GetVarSets() { return m_plVarSets; }
    const CSetList& GetVarSets() const { return m_plVarSets; }
    /// The first set of that name (letter case ignored), or null. Checks "CRawData::GetSamSet-1".
    CSet* GetSamSet(const char* sSetName);
    CSet* GetVarSet(const char* sSetName);
    bool SamSetExists(const char* sName) { return GetSamSet(sName) != nullptr; }
    bool VarSetExists(const char* sName) { return GetVarSet(sName) != nullptr; }
    /// The first predefined set of that type; types 0, 1 and 21 find nothing.
    CSet* FindSamSetByType(int32_t nType);
    CSet* FindVarSetByType(int32_t nType);
    /// Appends a user set; the table takes it. Checks "CRawData::AddSamSet-1" to "-4"; a refused
    /// set is not added (the answer is 0, else its 1-based position).
    int32_t AddSamSet(std::unique_ptr<CSet> ApSamSet);
    int32_t AddVarSet(std::unique_ptr<CSet> ApVarSet);
    /// Takes the named set out of the list (the caller owns it), or null. The sets of all samples,
    /// all variables and all primary or secondary vectors stay (null). The default set numbers
    /// keep pointing at their sets.
    std::unique_ptr<CSet> RemoveSamSet(const char* AsSamSetName);
    std::unique_ptr<CSet> RemoveVarSet(const char* AsVarSetName);

    int32_t GetDefSamSet() const { return m_nDefSamSet; }
    int32_t GetDefXVarSet() const { return m_nDefXVarSet; }
    int32_t GetDefYVarSet() const { return m_nDefYVarSet; }
    void SetDefSamSet(int32_t n) { m_nDefSamSet = n; }
    void SetDefXVarSet(int32_t n) { m_nDefXVarSet = n; }
    void SetDefYVarSet(int32_t n) { m_nDefYVarSet = n; }
    /// The position of the named set (letter case ignored); no match leaves the number.
    void SetDefSamSet(const char* AsDefSamSetName);
    void SetDefXVarSet(const char* AsDefXVarSetName);
    void SetDefYVarSet(const char* AsDefYVarSetName);
    int32_t GetDataVersion() const { return m_nDataVersion; }
    void SetDataVersion(int32_t n) { m_nDataVersion = n; }

    CObjectWarnLimits& GetObjectWarnLimits() { return m_ObjWarnLimits; }
    const CObjectWarnLimits& GetObjectWarnLimits() const { return m_ObjWarnLimits; }
    CDataDefs& GetDataDefs() { return m_DataDefs; }
    const CDataDefs& GetDataDefs() const { return m_DataDefs; }
    CDirectory& GetDataDefsDirectory() { return m_DataDefs.GetDirectory(); }
    const CDirectory& GetDataDefsDirectory() const { return m_DataDefs.GetDirectory(); }
    CInstrumentInfo& GetInstrumentInfo() { return m_InstrumentInfo; }
    const CInstrumentInfo& GetInstrumentInfo() const { return m_InstrumentInfo; }
    CVarPropsList& GetIntVarPropsList() { return m_plIntVarProps; }
    CSet& GetIntVarSet() { return m_IntVarSet; }
    const CSet& GetIntVarSet() const { return m_IntVarSet; }
    CMatrix& GetEmbeddedMatrix() { return m_Matrix; }

    /// Numbers every record by its position (start number + index).
    void SetupRawVectorNumbers();
    /// The value matrix (the first of the list). Checks "CRawData::GetRawDataMatrix-1" (one
    /// matrix) and "-2" (present); null without one.
    CMatrix* GetRawDataMatrix();
    const CMatrix* GetRawDataMatrix() const { return const_cast<CRawData*>(this)->GetRawDataMatrix(); }

    // --- mixtures and sample groups ----------------------------------------------------------------
    float GetMixSum() const { return m_fMixSum; }
    /// With bUpdateLevels the last level of every mixture variable becomes the new sum.
    void SetMixSum(float fMixSum, bool bUpdateLevels);
    virtual int32_t GetNumMixVars() const;
    CSet GetMixVarSet() const;
    CSet GetCatVarSet() const;
    /// Fills the mixture components of S in every sample so that all components add up to the
    /// mixture sum again.
    void FillMixVars(const CSet& S);
    /// Rescales the mixture variables of S in every sample so that all mixture variables add up
    /// to the mixture sum (FillMixVars).
    void CorrectMixComponents(const CSet& S) { FillMixVars(S); }
    /// The samples whose level variables hold the given codes (-1: any value); the caller owns it.
    std::unique_ptr<CSet> MakeGroupSampleSet(const std::vector<int32_t>& anLevels);

    // --- scope, buffers, derived tables ------------------------------------------------------------
    bool IsValidScope(const CSet& ArVars, const CSet& ArSams, bool bAllowMissing, bool bAllowLevelVars,
                      bool bAllowMixVars, bool bAllowLocked);
    /// The cells of rows rSams and columns rVars; with a name list, copies of every column name
    /// from the last column to the first. Checks "CRawData::MakeTransformationBuffer-1", "-2",
    /// "-5"; null after a continued report.
    std::unique_ptr<CFloatArray> MakeTransformationBuffer(const CSet& rVars, const CSet& rSams,
                                                          CNameList* plColNames);
    void UseTransformationBuffer(const CFloatArray* pArray, const CSet& rVars, const CSet& rSams,
                                 const CNameList* plColNames);
    virtual std::unique_ptr<CRawData> CreateRawDataFromVar(int32_t AnVarNo, int32_t AnNumVars,
                                                           int32_t AnNumSams, const CVarProps& rVarTemplate,
                                                           const CSamProps& rSamTemplate,
                                                           CNameList AplVarNames, CNameList AplSamNames);
    virtual std::unique_ptr<CRawData> CreateRawDataFromSam(int32_t AnSamNo, int32_t AnNumVars,
                                                           int32_t AnNumSams, const CVarProps& rVarTemplate,
                                                           const CSamProps& rSamTemplate,
                                                           CNameList AplVarNames, CNameList AplSamNames);

    /// A user set for the table's copy and renumbering operations: type 0, 1, 21 or negative.
    static bool IsTableUserSet(const CSet& s);
    /// A set of every sample or variable that the table keeps: all samples, all variables, all
    /// primary or secondary vectors.
    static bool IsTableAllSet(const CSet& s);
    /// After loading: the file is a damaged one (CExtFileException cause 100 naming it) unless it
    /// holds one value matrix numbered from column 1 and row 1, with one record per variable and
    /// per sample, or no matrix and no records.
    void CheckLoadedShape(const std::string& sFileName) const;

protected:
    /// The position (from 1) of a set object in a list, or 0.
    static int32_t PositionOf(const CSetList& list, const CSet* p);
    /// The first set of the list of that predefined type; else a new one of the type appended
    /// (initialized first with `bInitialize`). The two-way and three-way tables' predefined sets.
    static CSet& PredefinedSet(CSetList& list, int32_t nType, bool bInitialize);
    /// The set objects at the default positions, before a change of the set lists.
    struct SDefaultSets {
        const CSet* pSam = nullptr;
        const CSet* pXVar = nullptr;
        const CSet* pYVar = nullptr;
    };
    SDefaultSets RememberDefaultSets() const;
    /// Points the default numbers at the remembered sets again (at the all-set when one left).
    void RestoreDefaultSets(const SDefaultSets& d);
    /// Removes every user-set member beyond the table.
    void ClipUserSets();
    /// After a reshape: predefined sets, clipping, data pointers.
    void FinishReshape();
    /// The data pointers of a memory matrix, or none.
    void RefreshVarDataBufs();
    /// Copies of the user sets of a list.
    static CSetList CopyUserSets(const CSetList& list);
    /// Reads plane 1 of the value matrix as a column-wise block (any storage).
    std::vector<float> ReadValues() const;
    /// A new value matrix with the identity and storage mode of the current one over a
    /// column-wise block and name lists (may throw; the table is not touched).
    std::unique_ptr<CMatrix> BuildValueMatrix(const std::vector<float>& values, int32_t nWidth,
                                              int32_t nHeight, CNameList colNames, CNameList rowNames) const;
    /// Replaces the value matrix's content by a column-wise block and name lists, keeping its
    /// storage mode; all is built first, then swapped.
    void ReplaceValues(std::vector<float>&& values, int32_t nWidth, int32_t nHeight, CNameList colNames,
                       CNameList rowNames);
    /// Checks the value matrix is present and in memory; tag of the caller.
    CMatrix* MemoryMatrix(const char* sTag);
    /// The frame of the transformation entry points: the value matrix, the memory-storage check
    /// with sTag, then op(matrix, start plane), whose outcome is returned (PRETREAT_REFUSED
    /// without a value matrix).
    int32_t RunTransformation(const char* sTag, const std::function<int32_t(CMatrix&, int32_t)>& op);
    void ReduceImpl(bool bVars, const CSet& rVars, const CSet& rSams, int32_t nReductionFactor);
    void ReorganiseImpl(bool bSams, const CSet& ArSel, const CPermutation& rPermutation);
    CPermutation SortBySetsImpl(bool bSams, const CSet& ArSel, const CSetList* plSets);
    bool CheckSelection(const CSet& sel, int32_t nCount, const char* sOp, int nFirst);
    void SplitImpl(const CVarProps& cat, int32_t nAt, const float* pCatValues, bool bReplace,
                   const std::function<std::string(const std::string&)>& nameOf, int32_t nCatVarNo);

    CSamPropsList m_plSamProps;
    CVarPropsList m_plVarProps;
    CSetList m_plSamSets;
    CSetList m_plVarSets;
    int32_t m_nDataVersion = 1;
    CMatrix m_Matrix;
    int32_t m_nDefSamSet = 1;
    int32_t m_nDefXVarSet = 1;
    int32_t m_nDefYVarSet = 1;
    CObjectWarnLimits m_ObjWarnLimits;
    CDataDefs m_DataDefs;
    CInstrumentInfo m_InstrumentInfo;
    CVarPropsList m_plIntVarProps;
    CSet m_IntVarSet;
    float m_fMixSum = 1.0f;
    std::string m_sDataDefsLoadError;
};

/// Registers the document classes of this library with the store's factories (1000 data table,
/// 1070 three-way table, 1001 to 1007 and 1060 to 1063 designed tables, 105 data defaults) and the matrix
/// library's stored classes. Calling it again does no harm.
void RegisterDataTableClasses();
