#pragma once
// The base of every analysis result document and, through its subclasses, of every analysis
// calculator: the object that runs an analysis is the object that is later viewed and stored.
//
// It holds the description of the analysed table, the properties and sets of the samples and
// variables that took part (kept-out ones included), the result matrices (the document's matrix
// list, named by identifier; explained-variance matrices -n derived on demand from residual
// variances n), the object and text warnings, the most-significant-variable tables and a small
// defaults directory kept in the companion file ending in P. It is the engine's running analysis
// (CEngineAnalysis): the engine stores every result matrix through SaveResultMatrix.
//
// Numbering: samples, X, Y and level variables and reference samples count from 1 in table order
// among the selected ones (result numbers); kept-out sets are in result numbers; a used number
// counts only what is not kept out.
//
// Image (16,620 bytes): 0 the document base (408 bytes), 408 the data-set record (640), 1048
// model-truncated flag, 1052 warnings-on flag, 1056 reserved, 1060/1076/1092/1108/1124 the heads
// of the sample, X, Y, level-variable and reference-sample properties ({13, key, n, 128} or {14,
// key, n, 92}), 1140 counts of samples, X (with terms), Y, level variables, reference samples and
// main X variables (written for readers of the file, not read back), 1164/1168/1172 the weight
// codes of samples, X and Y, 1176/6312/11448 the sample, X and Y sets (5136 each), 16584 the head
// of the mixture record {35, key, 1, 340}, 16600 the warning limits' record, 16616 the model size.
// Files of format number 13 and below hold 600-byte sets at 1176/1776/2376 and the mixture head,
// warning limits and model size at 2976/2992/3008.
//
// Companion files: P (the defaults: "FLUSHED_RESULT_DEFAULTS" with "sSelTrans", and
// "VIEWER_DEFAULTS"), W (the object warnings, 28-byte records) and, as for every document, T and
// L. Saving writes them with the result file, all put in place together.

#include "base/Codes.h"
#include "datatable/Data.h"
#include "datatable/DataDefs.h"
#include "datatable/ObjectWarnings.h"
#include "engine/EngineHost.h"
#include "matrix/MatrixBroker.h"
#include "matrix/ObjectWarnLimits.h"
#include "results/Model.h"
#include "results/ProgressModel.h"
#include "results/ResDataSetInfo.h"
#include "sets/InteractionTermSet.h"
#include "sets/Set.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

class CRawData;
class CFloatArray;

/// Directories of the result defaults.
inline constexpr const char* DIR_FLUSHED_RESULT_DEFAULTS = "FLUSHED_RESULT_DEFAULTS";
inline constexpr const char* DIR_VIEWER_DEFAULTS = "VIEWER_DEFAULTS";

using CVarPropsRefList = std::vector<CVarProps*>;

class CResData : public CData, public CEngineAnalysis {
public:
    static constexpr int32_t STRUCT_SIZE = 16620;
    /// Longest path the 255-character name fields of a result and its model hold.
    static constexpr size_t MAX_PATH_CHARS = 255;
    /// Most keys the duplicate filter records.
    static constexpr int32_t MAX_OBJWARN_KEYS = 1000;

    CResData();
    CResData(const CResData&) = delete;
    CResData& operator=(const CResData&) = delete;
    ~CResData() override;

    // --- stored object ---------------------------------------------------------------------------
    /// Creates the six property lists and the one mixture record when missing, then the embedded
    /// members' initialisation.
    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    /// Checks "CResData::MakeChunk-1" and "-2".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CResData::UseChunk-1" and "-2". Layouts of format 13 and below are read too.
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }

    /// The defaults companion, the main X lists rebuilt from the X lists, the MSV tables, the
    /// fix-ups of older formats. Checks "CResData::PostLoadFromFile-1" to "-4".
    void PostLoadFromFile(const std::string& sFileName) override;
    /// Refuses a path longer than MAX_PATH_CHARS (CExtFileException, cause badPath, before anything
    /// is written); otherwise as the document base.
    void SaveToFile(const std::string& sFileName, CKestStdFile* pFile = nullptr, CUser* pUser = nullptr,
                    bool bShowProgress = false) override;
    /// The base's stamp, FlushResultDefaults, and the warnings file to copy from.
    void PreSaveToFile(const std::string& sFileName, CUser* pUser) override;
    /// Forgets the temporary warnings file once its copy is in place.
    void PostSaveToFile(const std::string& sFileName, CUser* pUser) override;
    /// Notes, log, defaults (P) and, with warnings on, the warnings (W), all in one group.
    void AddCompanionFiles(const std::string& sFileName, CUser* pUser, plat::CSafeSaveGroup& group) override;
    void BuildSpecificObjectInfo(CStringList* AplText) override;
    void BuildDetailedObjectInfo(CStringList* AplText) override;

    // --- defaults ----------------------------------------------------------------------------------
    virtual void FlushResultDefaults();
    virtual void UnFlushResultDefaults();
    /// Reads the defaults companion. A missing file is not reported (false); a damaged one is
    /// reported and keeps the defaults as they were (false).
    bool LoadResultDefaults();
    /// Why the defaults companion could not be read at the last load ("" when it could).
    const std::string& GetDefaultsLoadError() const { return m_sDefaultsLoadError; }
    /// The defaults companion of sFileName (the transformation defaults flushed first) as a new
    /// file of `group`, for the current user.
    void AddDefaultsCompanion(const std::string& sFileName, CUser* pUser, plat::CSafeSaveGroup& group);
    CDirectory& GetDefaultsDirectory() { return m_DataDefs.GetDirectory(); }
    const CDirectory& GetDefaultsDirectory() const { return m_DataDefs.GetDirectory(); }
    void SetSignificanceLevelType(int32_t n);
    int32_t GetSignificanceLevelType() const;
    CSet& GetSelTransSet() { return m_SelTransSet; }

    // --- information texts ---------------------------------------------------------------------------
    void BuildDataSetInfo(CStringList* plText, bool bNoKeptOut, bool bNoWeights, bool bNoISEffects);
    void BuildValidationInfo(CStringList* plText, int32_t nValidationMethod);
    void BuildTextWarningsInfo(CStringList* plText);

    // --- analysis set-up and tear-down --------------------------------------------------------------
    /// The progress dialog of a run (owned by the caller), or null: the base makes none. The
    /// abort button's control id goes to *pnAbortButtonID (check "CResData::CreateAnalysisProgressDialog-1"
    /// when it is null).
    virtual std::unique_ptr<CProgressDlgModel> CreateAnalysisProgressDialog(const std::string& sDataName,
                                                                            int32_t* pnAbortButtonID);
    /// Copies the selection of a table into the result (lists, sets, input matrices 1, 2 or 88, 3
    /// and 4, the preliminary X array, the warnings store, the used-number tables). Checks
    /// "CResData:InitAnalysis-<n>".
    virtual void InitAnalysis(CRawData* pRawData, const CSet& rSelectedSamSet, const CSet& rSelectedXVarSet,
                              const CSet& rSelectedYVarSet, const CSet& rKeepOutSamSet,
                              const CSet& rKeepOutXVarSet, const CSet& rKeepOutYVarSet,
                              const CSet& rKeepOutRefSamSet);
    virtual bool RunAnalysis() = 0;
    /// Frees the broker and the preliminary array, closes the warnings store (deleting a temporary
    /// file after a failed run or with warnings off). Checks "CResData::ExitAnalysis-1", "-2".
    virtual void ExitAnalysis(bool bSucceeded);
    void CopyDataSetInfoToModel(CModel& rModel);
    void SetupUsedVecNos(bool bBuild);
    /// Turns used numbers into result numbers in place (each pointer may be null).
    void UsedNo2FullNo(int32_t* pnSam, int32_t* pnXVar, int32_t* pnYVar, int32_t* pnRefSam);
    void BuildKeepOutSets();
    virtual bool IsUnweighted() const { return m_nXWeightCode == 1 && m_nYWeightCode == 1; }
    /// The X values of the used samples and used main X variables during a run (else null).
    const CFloatArray* GetPreliminaryXRaw() const { return m_pafPreliminaryXRaw.get(); }

    // --- result matrices -------------------------------------------------------------------------------
    void SaveResultMatrix(int32_t nID, const float* pafData, int32_t nAllocHeight, int32_t nAllocWidth,
                          int32_t nNumRowSave, int32_t nNumColSave, int32_t nPlnSave) override;
    void SaveResultMatrix(int32_t nID, const CFloatArray& rArray, int32_t nPlnSave);
    CMatrix* FindMatrix(int32_t nID) override;
    using CData::FindMatrix;
    CMatrix* FindResultMatrix(int32_t nID);
    /// A new explained-variance matrix of a memory source; the caller owns it.
    std::unique_ptr<CMatrix> CreateExplVMatrix(const CMatrix* pResMatrix);
    /// A new matrix from the broker with its kept-out vectors blanked; the caller owns it.
    virtual std::unique_ptr<CMatrix> CreateResultMatrix(int32_t nID);
    /// The index range of each dimension of stored matrix nID. Without such a matrix the check
    /// "<sClass>::LoadResultMatrixDim(<id>)-1" fails and the ranges become 0 (bClear) or stay.
    void StoredMatrixDim(int32_t nID, int32_t& firstRow, int32_t& lastRow, int32_t& firstCol,
                         int32_t& lastCol, int32_t& firstPlane, int32_t& lastPlane, const char* sClass,
                         bool bClear = true);
    virtual void GetCompactMatrix(int32_t nID, float* pfBuf, int32_t nAllocHeight, int32_t nAllocWidth,
                                  int32_t nFromRow, int32_t nToRow, int32_t nFromCol, int32_t nToCol,
                                  int32_t nPlnLoad, bool bNoKeptOutSams, bool bNoKeptOutXVars,
                                  bool bNoKeptOutYVars);
    std::unique_ptr<CMatrixDescList> CreateMatrixDescList(bool bWithExplainedVariances = false) override;
    SVectorPropsRef GetVectorProps(int32_t nDimKind) override;
    void ShrinkVectors(int32_t nDimKind, int32_t nNumUnits);
    void SetupVarDataBufs() override;
    /// A new view of result matrix nID (null when there is none); the caller owns it.
    std::unique_ptr<CMatrixInfo> GetResultMatrixInfo(int32_t nID);
    CMatrixBroker* GetMatrixBroker() { return m_pMatrixBroker.get(); }
    virtual std::unique_ptr<CMatrixBroker> CreateMatrixBroker() = 0;
    void SetInteractionNames(CNameList* plXVarNames, const CInteractionTermSet& rTerms);

    // --- restoring a table ----------------------------------------------------------------------------
    /// Fills an empty, initialised table with the chosen samples and variables, the design,
    /// level and reference data and the whole event log. Checks "CResData::RestoreRawData-<n>".
    void RestoreRawData(CRawData* ApRawData, const CSet& ArSams, const CSet& ArXVars, const CSet& ArYVars);

    // --- sample groups ----------------------------------------------------------------------------------
    using SamplePredicate = bool (*)(const CResData& res, const CSamProps& props, const void* pExtra);
    static bool IsSampleType(const CResData& res, const CSamProps& props, const void* pExtra);
    static bool IsDesignSample(const CResData& res, const CSamProps& props, const void* pExtra);
    static bool IsReferencePoint(const CResData& res, const CSamProps& props, const void* pExtra);
    static bool IsTestSample(const CResData& res, const CSamProps& props, const void* pExtra);
    std::unique_ptr<CSet> MakeSampleSet(SamplePredicate pred, const void* pExtra, bool bIncludeKeptOut);
    /// By level pattern (4294967295 means any level).
    std::unique_ptr<CSet> MakeGroupSampleSet(const std::vector<uint32_t>& adwLevels);
    std::unique_ptr<CSet> MakeGroupSampleSet(int32_t nLevVarNo, int32_t nLevelIdx, bool bEqual);

    // --- object and text warnings ----------------------------------------------------------------------
    bool IssueObjectWarning(OBJWARNING w);
    void AddObjWarning(const OBJWARNING* pObjWarning);
    /// nObjWarnNo < 1: the next one.
    void GetObjWarning(OBJWARNING* pObjWarning, int32_t nObjWarnNo);
    int32_t GetNumObjWarnings();
    std::string GetObjWarnFileName() const;
    /// Throws CExtFileException (cause 100) when the file does not hold whole records.
    bool OpenObjWarningsFile(const std::string& sFileName);
    void CloseObjWarningsFile();
    void SetWarningsInMemory(bool bOn);
    bool GetWarningsInMemory() const { return m_bWarningsInMemory; }
    void SetObjWarnUsedNos(bool b) { m_bObjWarnUsedNos = b; }
    bool GetObjWarnUsedNos() const { return m_bObjWarnUsedNos; }
    void SetObjWarnUnique(bool b) { m_bObjWarnUnique = b; }
    bool GetObjWarnUnique() const { return m_bObjWarnUnique; }
    int32_t GetNumObjWarnOffered() const { return m_nObjWarnOffered; }
    int32_t GetNumObjWarnKeys() const { return static_cast<int32_t>(m_ObjWarnKeys.size()); }
    static int32_t GetMaxNumObjWarnKeys() { return MAX_OBJWARN_KEYS; }
    bool AddObjWarnKey(const OBJWARNING& w, int32_t* pnValue);
    void ResetObjWarnIssue();
    /// The text warning of an object warning, -1 (after a report) for an unknown number.
    static int32_t OWNo2TWNo(int32_t nObjWarnNo);
    int32_t GetNumTextWarnings();
    const CSet* GetTextWarnings();
    const std::string& GetTempObjWarnFileName() const { return m_sObjWarnFileName; }

    // --- most-significant-variable tables -------------------------------------------------------------
    void UpdateMSVTableB(int32_t nNumPCs);
    void UpdateMSVTableP();
    void UpdateMSVTableEff();
    void UpdateMSVTableFromIndex(int32_t nYVarNo, const std::vector<int32_t>& anIdx);
    int32_t GetMSVar(int32_t nRank, int32_t nYVarNo, bool bProcess) const;

    // --- virtual queries ---------------------------------------------------------------------------------
    virtual bool GenerateObjectWarnings() { return true; }
    virtual void UpdateMSVTables() {}
    virtual int32_t GetValidationMethod() const { return 0; }
    virtual bool IsMLRResult() const { return false; }
    virtual bool IsPCResult() const { return false; }
    virtual bool HasCalibrationModel() const { return false; }
    /// Whether the result holds validation results: PCA, PCR, PLS1, PLS2, MLR, prediction, three-way
    /// PLS and three-way prediction.
    virtual bool HasValidation() const { return false; }
    /// Whether the result's model has components: those of HasValidation but MLR.
    virtual bool HasComponents() const { return false; }
    virtual int32_t GetSuggestedNumPCs() const { return 0; }
    virtual int32_t GetRecommendedPC() const { return 0; }
    virtual int32_t GetDimSize(int32_t nDimKind);
    std::string GetRSModelClassID();
    virtual CSet GetKeepOutSet(int32_t nDimKind);
    virtual bool SupportsIntSquTerms() const { return true; }
    virtual bool UsesLevelVarMatrix() const { return true; }
    virtual bool HasYVars() const = 0;
    virtual bool IsDesignAnalysis() const = 0;
    virtual bool IsEffectsCalculator() const = 0;
    virtual bool SetupIntSquFromModel(CInteractionTermSet& /*rTerms*/) { return false; }
    /// Which terms an image of format 5 or below held implicitly: 0 none, 1 the cross terms, 2 the
    /// cross and square terms. Only the response-surface and effects results held them; the base
    /// answers -1 (no such terms: an old image of more X variables than its set is damaged).
    virtual int32_t GetOldImageTermMode();
    /// Whether a prediction result keeps the Y reference values (matrix 88).
    virtual bool GetIncludeYRef() const { return false; }

    // --- CEngineAnalysis ---------------------------------------------------------------------------------
    int32_t GetFileTypeCode() const override { return CFIB::GetFileTypeCode(); }
    bool IssueObjWarning(const SObjWarning& warning) override;
    int32_t GetNumUsedXVar() const override;
    int32_t GetNumUsedMainXVar() const override;
    int32_t GetNumTerms() const override { return m_IntTermSet.GetNumTerms(); }
    /// Nothing to release in the base (the model-access operations before it throw).
    void CloseModel() override {}

    // --- accessors ----------------------------------------------------------------------------------------
    CResDataSetInfo& GetDataSetInfo() { return m_DataSetInfo; }
    const CResDataSetInfo& GetDataSetInfo() const { return m_DataSetInfo; }
    CResMixDesignInfo& GetMixDesignInfo();
    CSamPropsList& GetSamPropsList() { return m_plSamProps; }
    CVarPropsList& GetXVarPropsList() { return m_plXVarProps; }
    CVarPropsRefList& GetMainXVarPropsList() { return m_plMainXVarProps; }
    CVarPropsList& GetYVarPropsList() { return m_plYVarProps; }
    CVarPropsList& GetLVarPropsList() { return m_plLVarProps; }
    CSamPropsList& GetRefSamPropsList() { return m_plRefSamProps; }
    CSamProps* GetSamProps(int32_t nSamNo);
    CVarProps* GetXVarProps(int32_t nXVarNo);
    CVarProps* GetYVarProps(int32_t nYVarNo);
    int32_t GetNumSam() const { return static_cast<int32_t>(m_plSamProps.size()); }
    int32_t GetNumXVar() const { return static_cast<int32_t>(m_plXVarProps.size()); }
    int32_t GetNumMainXVar() const { return static_cast<int32_t>(m_plMainXVarProps.size()); }
    int32_t GetNumYVar() const { return static_cast<int32_t>(m_plYVarProps.size()); }
    int32_t GetNumLVar() const { return static_cast<int32_t>(m_plLVarProps.size()); }
    int32_t GetNumRefSam() const { return static_cast<int32_t>(m_plRefSamProps.size()); }
    int32_t GetNumUsedSam() const;
    int32_t GetNumUsedYVar() const;
    int32_t GetNumUsedRefSam() const;
    CSet& GetSamSet() { return m_SamSet; }
    CSet& GetXVarSet() { return m_XVarSet; }
    CSet& GetYVarSet() { return m_YVarSet; }
    CSet& GetKeepOutSamSet();
    CSet& GetKeepOutXVarSet();
    CSet& GetKeepOutMainXVarSet();
    CSet& GetKeepOutYVarSet();
    CSet& GetKeepOutRefSamSet();
    /// A new set (type SET_ANYSAMS) of the samples whose test-sample code is -1.
    std::unique_ptr<CSet> GetTestSamSet() const;
    CObjectWarnLimits& GetObjectWarnLimits() { return m_ObjectWarnLimits; }
    void SetWarningsOn(bool b) { m_bWarningsOn = b; }
    bool GetWarningsOn() const { return m_bWarningsOn; }
    void SetModelTruncated(bool b) { m_bModelTruncated = b; }
    bool IsModelTruncated() const { return m_bModelTruncated; }
    void SetReservedFlag(int32_t n) { m_nReserved = n; }
    int32_t GetReservedFlag() const { return m_nReserved; }
    void SetSamWeightCode(int32_t n) { m_nSamWeightCode = n; }
    int32_t GetSamWeightCode() const { return m_nSamWeightCode; }
    void SetXWeightCode(int32_t n) { m_nXWeightCode = n; }
    int32_t GetXWeightCode() const { return m_nXWeightCode; }
    void SetYWeightCode(int32_t n) { m_nYWeightCode = n; }
    int32_t GetYWeightCode() const { return m_nYWeightCode; }
    void SetModelSize(int32_t n) { m_nModelSize = n; }
    int32_t GetModelSize() const { return m_nModelSize; }
    void SetNoLevelVarMatrix(bool b) { m_bNoLevelVarMatrix = b; }
    bool IsXVarDesignLevelVar() const { return m_bXVarIsDesignLevelVar; }
    CInteractionTermSet& GetIntTermSet() { return m_IntTermSet; }
    bool HasGroupingLVar() const;
    bool HasDesignGroupingLVar() const;
    /// The stored X count read from the image.
    int32_t GetStoredNumXVar() const { return m_nStoredNumXVar; }

protected:
    /// Sets the result's file type code (each result class calls it in Initialize).
    void SetResultFileTypeCode(int32_t n) { SetFileTypeCode(n); }
    /// Cross validation takes every used sample in a segment (code 1 or above) or among the
    /// frozen calibration samples. False, after telling which sample is in none, otherwise;
    /// `codes` are the run codes of the samples not kept out, in order.
    bool CheckSegmentCodes(const std::vector<int32_t>& codes);
    /// The used positions [1, n] minus a kept-out set.
    static CSet UsedSet(int32_t n, const CSet& keptOut);
    /// Makes a name of the result from a table's name.
    using NameMaker = std::unique_ptr<CName> (*)(const std::string&);
    // Steps of the two-way and the three-way set-up; a failed check (tagged
    // "<sClass>:InitAnalysis-<n>") throws CInternErrException.
    /// Checks 1 to 3: samples, X variables and (with Y variables) Y variables are selected.
    void CheckSelection(const char* sClass, const CSet& rSelectedSamSet, const CSet& rSelectedXVarSet,
                        const CSet& rSelectedYVarSet);
    /// Checks nFirst to nFirst + 5: the variable names and properties are still empty.
    void CheckVarListsEmpty(const char* sClass, int nFirst);
    /// Check nCheck (no sample names yet), then the selected rows of the table as the samples, named
    /// by `makeName` and kept out as the keep-out set says.
    void TakeSelectedSamples(const char* sClass, int nCheck, const CRawData& table, const CMatrix& raw,
                             NameMaker makeName);
    /// A new result matrix of the catalogue with the kept-out vectors of its dimensions
    /// (KeptOutOfDim) marked. Checks tagged "CResData::CreateResultMatrix(<id>)", followed by "-1"
    /// to "-3" with bNumberedTags.
    std::unique_ptr<CMatrix> MakeResultMatrix(int32_t nID, bool bNumberedTags);
    /// The kept-out set of a dimension kind as a new result matrix marks it (samples only when
    /// bSamples).
    virtual CSet KeptOutOfDim(int32_t nDimKind, bool bSamples);
    /// Empties the warnings kept in memory, or opens a new temporary warnings file (a file that
    /// cannot be created throws CExtFileException).
    void OpenObjWarnStore();
    /// The warnings file the last save copies from.
    std::string m_sPrevObjWarnFileName;

    CSamPropsList m_plSamProps;
    CVarPropsList m_plXVarProps;
    CVarPropsRefList m_plMainXVarProps;
    CVarPropsList m_plYVarProps;
    CVarPropsList m_plLVarProps;
    CSamPropsList m_plRefSamProps;
    CResDataSetInfo m_DataSetInfo;
    CDataDefs m_DataDefs;
    bool m_bModelTruncated = false;
    bool m_bWarningsOn = false;
    int32_t m_nReserved = 0;
    int32_t m_nStoredNumXVar = 0;
    int32_t m_nSamWeightCode = 1;
    int32_t m_nXWeightCode = 1;
    int32_t m_nYWeightCode = 1;
    CSet m_SamSet;
    CSet m_XVarSet;
    CSet m_YVarSet;
    CObjectWarnLimits m_ObjectWarnLimits;
    CResMixDesignInfoList m_plMixDesignInfo;
    int32_t m_nModelSize = MS_FULL;
    bool m_bNoLevelVarMatrix = false;
    CSet m_KeepOutSamSet, m_KeepOutXVarSet, m_KeepOutMainXVarSet, m_KeepOutYVarSet, m_KeepOutRefSamSet;
    std::unique_ptr<CMatrixBroker> m_pMatrixBroker;
    std::unique_ptr<CFloatArray> m_pafPreliminaryXRaw;
    std::unique_ptr<CObjWarnFile> m_pObjWarnFile;
    std::string m_sObjWarnFileName;
    bool m_bWarningsInMemory = false;
    std::unique_ptr<std::vector<OBJWARNING>> m_pObjWarnArray;
    int32_t m_nNumObjWarn = 0;
    bool m_bKeepOutSetsValid = false;
    bool m_bXVarIsDesignLevelVar = false;
    bool m_bObjWarnUsedNos = false;
    bool m_bObjWarnUnique = false;
    int32_t m_nObjWarnOffered = 0;
    std::map<std::tuple<int32_t, int32_t, int32_t, int32_t>, int32_t> m_ObjWarnKeys;
    std::unique_ptr<CSet> m_pTextWarningNos;
    std::array<std::vector<int32_t>, 2> m_MSVProcVars;
    std::array<std::vector<int32_t>, 3> m_MSVMixVars;
    std::vector<int32_t> m_adwUsedSamNo, m_adwUsedXVarNo, m_adwUsedYVarNo, m_adwUsedRefSamNo;
    CSet m_SelTransSet;
    CInteractionTermSet m_IntTermSet;
    std::string m_sDefaultsLoadError;

private:
    void BuildTextWarnings();
    /// Gives an image of format 5 or below the terms it held implicitly (PostLoadFromFile).
    void RepairImplicitTerms();
    void UpdateMSVFromMatrix(int32_t nID, int32_t nPlane, bool bLargestAbs, const char* sTag);
    void WriteDefaultsCompanion(const std::string& sFileName, CUser* pUser, plat::CSafeSaveGroup& group);
};

/// Registers the stored classes of this library: the model descriptor (23) and the mixture
/// record (35). Calling it again does no harm.
void RegisterResultClasses();

/// The component count a calibration result recommends: the suggested count, one fewer when that
/// is the most the data allow (and more than one), or 1 (0 without components) when none was
/// suggested.
int32_t RecommendedNumPCs(int32_t nSuggested, int32_t nPCs, int32_t nTheoreticalMax);
