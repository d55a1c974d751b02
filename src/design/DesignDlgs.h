#pragma once
// The settings record of one design creation: every choice the design wizard makes (design type,
// design and non-design variables with their levels, mixture and D-optimal settings, fraction,
// centre and reference samples, replicates, randomisation), the run counts the pages show, and
// the roads that turn the settings into a design object: creation from scratch, reading an
// existing design, and extending it into the same or another design class.
//
// The record owns the design it builds until the caller takes it with TakeNewDesign; whatever it
// still owns when it is destroyed is deleted with it. Messages reach the user through
// plat::Hooks(); failed preconditions go to the internal-error report.

#include "design/BaseDesign.h"
#include "design/DesignSheet.h"
#include "design/DoptArray.h"
#include "matrix/VarProps.h"
#include "numeric/FloatArray.h"
#include "sets/InteractionTermSet.h"
#include "sets/Set.h"
#include "store/SmallRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDirectory;
class CKestStdFile;
class CRawDesignData;
class CUserDefs;
class CVarWord;
class CVarWordSet;

// Design types (the choices of the design-type page).
inline constexpr int32_t IDCD_FRACTFACT = 1005, IDCD_FULLFACT = 1006, IDCD_CENCOMP = 1008,
                         IDCD_PLACKETTBURMAN = 1011, IDCD_BOXBEHNKEN = 1012, IDCD_D_OPTIMAL_NON_MIX = 1192,
                         IDCD_MIXTURE = 1193;

// Extension kinds.
inline constexpr int32_t DES_EXT_TO_FULL = 1, DES_EXT_HIGHER_RES = 2, DES_EXT_ADD_SAMPLES = 3,
                         DES_EXT_TO_CCD = 4, DES_EXT_ADD_LEVELS = 5, DES_EXT_INC_LATTICE_DEGREE = 6,
                         DES_EXT_TO_CENTROID = 7, DES_EXT_TO_LATTICE = 8, DES_EXT_ADD_ENDPOINTS = 9,
                         DES_EXT_ADD_INTPOINTS = 10;

// Count kinds of the size queries.
inline constexpr int32_t NUM_NEW = 1, NUM_EXISTING = 2, NUM_TOTAL = 3, NUM_MIN = 4, NUM_MAX = 5;

// Mixture design kinds.
inline constexpr int32_t MIXDES_LATTICE = 1, MIXDES_CENTROID = 2, MIXDES_AXIAL = 3;

/// A fraction whose resolution is this is the full factorial design.
inline constexpr int32_t FULL_FACT_RESOLUTION = -1;

/// Wizard sheet results.
inline constexpr int32_t WIZ_FINISHED = 12324, WIZ_BACK = 12323, WIZ_CANCELLED = 2;

/// Candidate capacity of the D-optimal candidate arrays.
inline constexpr int32_t DOPT_CANDIDATE_CAPACITY = 10000;

/// The design type of a design file type code; 0 for a code without one.
int32_t FileTypeToDesignType(int32_t nFileTypeCode);
/// The position of the highest set bit (0 for 1); reports "LOG2" for 0 and answers 0.
int32_t LOG2(int64_t n);
/// 1 shifted left by the low five bits of n.
int32_t POW2(int32_t n);

/// The run order without the dropped samples: the others keep their order, renumbered to close
/// the gaps (1, 3, 4, 2 without sample 2 is 1, 2, 3).
std::vector<int32_t> CorrectRunOrder(const std::vector<int32_t>& seq, const CSet& dropped);

/// One variable as the wizard defines it.
class CVar : public CVarProps {
public:
    CVar() = default;
    CVar(const CVar& src);
    /// Takes the variable properties over; the own members stay.
    CVar& operator=(const CVarProps& src);
    /// Base, own members and both level arrays (self-assignment changes nothing).
    CVar& operator=(const CVar& src);

    bool IsNew() const { return m_bIsNew; }
    /// Appends a 1-based level number unless it is there.
    void AddKeepOutLevel(int32_t n);
    /// Removes the first entry equal to n.
    void RemoveKeepOutLevel(int32_t n);
    bool IsKeepOutLevel(int32_t n) const;
    /// Number of levels flagged as added now.
    int32_t CountNewLevels() const;

    int32_t m_nVarIndex = 0;
    bool m_bIsNew = true;
    bool m_bDelete = false;
    int32_t m_nVarOption = 0;
    bool m_bNoRandomize = false;
    std::string m_sName;
    int32_t m_nVarCount = 0;
    /// 1-based level numbers whose samples leave the design when the variable is deleted.
    std::vector<int32_t> m_KeepOutLevels;
    /// One entry per level: nonzero for a level added by this creation.
    std::vector<int32_t> m_NewLevelFlags;
};

/// A reference point of the wizard: its name and number, whether it is new, and its number in the
/// existing design.
class CDesRefPoint : public CRefPoint {
public:
    CDesRefPoint() = default;
    CDesRefPoint(const std::string& sName, int32_t nNumber, bool bIsNew = true, int32_t nOrg = 0)
        : m_bIsNew(bIsNew), m_nOrgNumber(nOrg)
    {
        SetName(sName);
        SetNumber(nNumber);
    }
    bool m_bIsNew = true;
    int32_t m_nOrgNumber = 0;
};

/// The mixture variables, their constraints, candidate points and mixture-design options.
class CMixAndDOptDes {
public:
    /// bPercent: amounts are entered in per cent (the user's mixture unit default is 0).
    explicit CMixAndDOptDes(bool bPercent = true) : m_bPercent(bPercent) {}
    CMixAndDOptDes(const CMixAndDOptDes&) = delete;
    CMixAndDOptDes& operator=(const CMixAndDOptDes&) = delete;

    /// Empties the variables, constraints, candidates and the selection; options back to their
    /// initial values (m_bPercent stays).
    void Reset();
    /// Takes a newly made candidate array over.
    void SetDoptResult(std::unique_ptr<CDoptArray> p) { m_pDoptResult = std::move(p); }
    /// A copy of the property part of every mixture variable, in order.
    CVarPropsList GetVarsAsOblist() const;
    /// 0 when the bounds leave a simplex region; 1, 2 or 3 when they do not.
    int32_t TestSimplexRegion() const;
    bool IsSimplexRegion() const { return TestSimplexRegion() == 0; }
    /// 5, 4, 3 for 3, 4, 5 mixture variables, else 2.
    int32_t GetMaxLatticeDegree() const;
    /// Replaces the bounds by those of a simplex region that fits the mixture total; the old
    /// bounds are kept for UndoAdjust.
    void AdjustToSimplex();
    /// Puts the bounds of the last AdjustToSimplex back.
    void UndoAdjust();
    bool IsAdjusted() const { return m_pSavedVarProps != nullptr; }
    CFloatArray& GetConstrArray() { return m_ConstrArray; }
    const CFloatArray& GetConstrArray() const { return m_ConstrArray; }

    std::vector<CVar> m_MixVarArray;
    CFloatArray m_ConstrArray;
    CDoptArray m_DoptArray;
    std::unique_ptr<CDoptArray> m_pDoptResult;
    bool m_bPercent = true;
    float m_fMixSum = 1.0f;
    bool m_bUseConstraints = false;
    int32_t m_nMixPurpose = 2;
    int32_t m_nMixDesignKind = 0;
    int32_t m_nExiMixDesignKind = 1;
    int32_t m_nLatticeDegree = 2;
    int32_t m_nExiLatticeDegree = 0;
    bool m_bInteriorPoints = true;
    bool m_bExiInteriorPoints = false;
    bool m_bEndPoints = true;
    bool m_bExiEndPoints = true;
    bool m_bAllCombinations = false;
    CDoptResult m_DoptPoints;
    /// Design points per replicate of an existing mixture or D-optimal design.
    int32_t m_nExiPointsPerReplicate = 0;

private:
    void CopyBounds(const CVarPropsList& from, const char* tag);
    std::unique_ptr<CVarPropsList> m_pSavedVarProps;
};

/// What the record needs of the running session (the core has no login of its own).
struct SDesignSession {
    /// The current user's defaults, or null (the built-in defaults: format 1, 4 decimals,
    /// mixture amounts in per cent).
    const CUserDefs* pUserDefs = nullptr;
    /// The current user's context settings (the last existing design read), or null.
    CDirectory* pContextDir = nullptr;
};

class CDesignDlgs {
public:
    explicit CDesignDlgs(const SDesignSession& session = {});
    ~CDesignDlgs();
    CDesignDlgs(const CDesignDlgs&) = delete;
    CDesignDlgs& operator=(const CDesignDlgs&) = delete;

    // --- the record -----------------------------------------------------------------------------------
    int32_t GetDesignType() const { return m_nDesignType; }
    int32_t GetExiType() const { return m_nExiType; }
    int32_t GetExtend() const { return m_nExtend; }
    bool IsExtend() const { return m_bExtend; }
    /// The user's context settings, or null.
    CDirectory* GetContextDir() const { return m_Session.pContextDir; }
    int32_t GetResolution() const { return m_nResolution; }
    CFloatArray& GetConstrArray() { return m_ConstrArray; }
    const CFloatArray& GetConstrArray() const { return m_ConstrArray; }

    int32_t GetNumDesVars(int32_t AnKind, bool bSkipDeleted) const;
    int32_t GetNumNonDesVars(int32_t AnKind) const;
    int32_t GetNumRefPoints(int32_t AnKind) const;
    bool AllDesVarsTwoLevel() const;
    bool NoCategoryDesVars() const;
    /// Model numbers of the design variables that can have no square term.
    CSet GetNoSquareTermVarSet() const;
    /// Resets the settings of one kind of creation (modify, extend, or from scratch).
    void ResetSettings(bool bModify, bool bExtend);

    // --- size queries ----------------------------------------------------------------------------------
    /// Counts in 64 bits: a product of level counts or a power of two may pass 32 bits.
    int64_t GetNumCubePoints(int32_t AnKind);
    int64_t GetNumStarPoints(int32_t AnKind) const;
    int32_t GetNumCenterPoints(int32_t AnKind, bool bNoDefault);
    int64_t GetNumReplicates(int32_t AnKind);
    void SetNumCenterPoints(int32_t AnValue, int32_t AnKind);
    void SetNumReplicates(int32_t AnValue, int32_t AnKind);
    int32_t GetDefaultNumCenterPoints(bool bStore);
    int32_t GetNumAutoCenterPoints() const;
    /// The samples of the design as planned (cube x replicates, star, centre, reference), or -1
    /// when a count is undefined; above MAX_DESIGN_SAMPLES the design is refused.
    int64_t GetNumPlannedSamples();
    int32_t GetReduction(int32_t AnKind) const;
    int32_t CalculateResolution() const;
    int32_t GetNumDeletedVars() const;
    void SetUseSelectLevel(bool bUse);
    float GetRotatableStarDistance(int32_t AnOffset) const;
    float GetStarDistance(int32_t AnOffset) const;
    bool IsDOptimalDesign() const;
    bool IsDesignCreatedInTwoSteps() const;
    bool HasMultiLinearConstraints() const;
    int32_t GetNextNewRefNumber() const;
    void SetDoptOption1(int32_t n) { m_nDoptOption1 = n; }
    void SetDoptOption2(int32_t n) { m_nDoptOption2 = n; }
    void SetDoptOption3(int32_t n) { m_nDoptOption3 = n; }

    // --- levels ------------------------------------------------------------------------------------------
    /// Appends the centre level (with centre samples) and, for a central composite design, the two
    /// star levels to a continuous two-level variable.
    void InsertStarAndCenterSamples(CVarProps* pVarProps);
    /// The centre level of a continuous two-level process variable of a mixture or D-optimal
    /// design that has centre samples (their rows point at it).
    static void AppendCentreLevel(CVarProps& p);

    // --- creation ----------------------------------------------------------------------------------------
    /// Builds or completes the new design from the settings; false when none was made.
    bool CreateNewDesign(bool bKeepRunOrder);
    /// The design (built on demand when there is none and a design variable exists); the record
    /// keeps it.
    CBaseDesign* GetNewDesign();
    /// Hands the design over: the record no longer owns it.
    std::unique_ptr<CBaseDesign> TakeNewDesign();
    void Rerandomize();
    bool DoCreateDesign();
    void CompleteCreationOfNewDesign(std::unique_ptr<CBaseDesign> ApDsg);
    void Randomize(CBaseDesign* ApDsg);
    void GetNoRandomizeVars(CSet& ArSet, std::vector<int32_t>& ArArray) const;
    std::unique_ptr<CBaseDesign> FirstPartOfCreateNewDesign();
    /// The property list (with the user's cell format, centre and star levels), the names and
    /// the reference points of the design to build.
    void CreateObListsForDesign(CVarPropsList& rVarProps, std::vector<std::string>& rNames,
                                CRefPointList& rRefPoints);
    /// The design factory: null when no design is made.
    std::unique_ptr<CBaseDesign> CreateDesignFromScratch(const CVarPropsList& rVarProps,
                                                         const std::vector<std::string>& rNames,
                                                         CRefPointList& rRefPoints);

    // --- D-optimal and constrained mixture generation ----------------------------------------------------
    void InitializeDoptArray(CDoptArray* pArray, bool AbMixVars, bool AbProcVars);
    /// The mixture and the process constraints in one array: (mixture + process variables + 1)
    /// rows, the mixture columns first, zero where a constraint does not touch a variable.
    CFloatArray CombineConstraints() const;
    bool GenerateDOPTarray(CDoptArray* pArray, std::vector<int32_t>* pFixed, CBaseDesign** ApDsg,
                           std::vector<int32_t>* pPointMap);
    bool GenerateDesignUsingFullFactorialCombinations();
    std::unique_ptr<CBaseDesign> CreateDesignFromDoptArray(const CVarPropsList& rVarProps,
                                                           const std::vector<std::string>& rNames,
                                                           CRefPointList& rRefPoints);
    void GetVariableLevels(const std::vector<CVar>& rVars, std::vector<int32_t>* pCounts,
                           CFloatArray& rLevels, int32_t AnOffsetIndex) const;
    int32_t GetMaxNumLevels(const std::vector<CVar>& rVars) const;
    void GetVariableBounds(const std::vector<int32_t>& rCounts, const CFloatArray& rLevels,
                           CFloatArray* pUpper, CFloatArray* pLower) const;
    bool IsDoptArrayUsed() const;
    int32_t GetNumSimplexPoints() const;

    // --- reading an existing design ----------------------------------------------------------------------
    /// Takes the settings of the existing design (the object in m_pExiRawDesignData, or the file
    /// m_sExistingDesign unless bMemoryOnly). Reads into a copy of the record's settings and takes
    /// it over only when everything was read.
    bool ReadExistingFile(bool bMemoryOnly);
    static bool CheckForMissingValues(const CRawDesignData* ApRawDesignData);

    // --- model terms
    // ----------------------------------------------------------------------------------------
    void CollectCrossTerm(int32_t v, int32_t w, CVarWordSet* pList, bool bNotIfHeld,
                          bool bNotIfNotHeld) const;
    void CollectSquareTerm(int32_t v, CVarWord& rSquares, bool bNotIfHeld, bool bNotIfNotHeld,
                           bool bNoLevelCheck) const;
    void RemoveVariableFromModel(int32_t v);

    // --- extension ----------------------------------------------------------------------------------------
    bool DoExtendDesign();
    std::unique_ptr<CBaseDesign> FirstPartOfExtendingADesign(int32_t AnExtend, CSet& ArSamplesToKeep);
    std::unique_ptr<CBaseDesign> CreateNewDesignFromExistingDesign(CSet& ArSamplesToKeep);
    void CompleteCreationOfExtendedDesign(std::unique_ptr<CBaseDesign> ApDsg, int32_t AnExtend,
                                          CSet& ArSamplesToKeep);
    void PostOperations(CBaseDesign* ApNewDesign, const CSet& ArSamplesToKeep);
    void SelectCorrectNumberOfReplicates(CBaseDesign* ApNewDesign, CSet& ArSamplesToKeep);
    CSet GetSamplesToKeep(const CBaseDesign* pExiDesign, bool bCubeSamplesOnly) const;
    void PreOperations(CBaseDesign* pExiDesign);
    void UpdateReferenceSamples(CBaseDesign* ApNewDesign);
    void UpdateVariableProperties(CBaseDesign* ApNewDesign);

    // --- the wizard roads ----------------------------------------------------------------------------
    /// The maker of the wizard sheets (none: every road ends at once with WIZ_CANCELLED).
    void SetSheetFactory(DesignSheetFactory f) { m_SheetFactory = std::move(f); }
    bool IsModify() const { return m_bModify; }
    /// The New Design road: the build-mode sheet, then the sheet of the chosen mode, again while a
    /// road goes back to the build-mode page; the last sheet's end code.
    int32_t CreateDesign(int32_t nFileTypeCode, CRawDesignData* pExiDesign, bool bNoExtend);
    /// The from-scratch sheet: the design-type page and the new-design pages.
    int32_t CreateDesignFromScratch(int32_t nFileTypeCode);
    /// The modify sheet: with a design, the new-design pages for it (opened at the design or
    /// mixture variables); without one, the existing-design page first.
    int32_t ModifyDesign(CRawDesignData* pExiDesign);
    /// The extend sheet: existing design, kind of extension and the extension pages.
    int32_t ExtendDesign(CRawDesignData* pExiDesign, int32_t AnExtend, bool bPresetType);
    const std::string& GetConstraintFormula() const { return m_sConstraintFormula; }
    void SetConstraintFormula(const std::string& s) { m_sConstraintFormula = s; }
    const std::string& GetLowerConstraintLines() const { return m_sLowerConstraintLines; }
    const std::string& GetUpperConstraintLines() const { return m_sUpperConstraintLines; }
    void SetLowerConstraintLines(const std::string& s) { m_sLowerConstraintLines = s; }
    void SetUpperConstraintLines(const std::string& s) { m_sUpperConstraintLines = s; }

    // --- members ----------------------------------------------------------------------------------------
    std::string m_sCaption = "Design Wizard";
    int32_t m_nBuildMode = 0;
    int32_t m_nLastPage = 0;
    bool m_bSettingsChanged = true;
    bool m_bExtendIsAllowed = true;
    bool m_bModifyIsAllowed = true;
    std::unique_ptr<CBaseDesign> m_pNewDesign;
    bool m_bDesignCreationStarted = false;
    bool m_bDeleteNewDesign = true;
    std::vector<int32_t> m_SavedRunOrder;
    int32_t m_nDesignType = IDCD_FRACTFACT;
    int32_t m_nEntryKind = 0;
    int32_t m_nImportCmd = 56208;
    int32_t m_nNumCubeSamples = 0;
    int32_t m_nResolution = 0;
    int32_t m_nNumCenterNew = 0;
    int32_t m_nNumCenterExisting = 0;
    bool m_bDropExistingCenter = false;
    bool m_bDefaultCenter = true;
    bool m_bUseSelectLevel = false;
    int32_t m_nNumCubeExisting = 0;
    int32_t m_nNumCubeKept = 0;
    int32_t m_nNumStarExisting = 0;
    int32_t m_nNumReplicates = 1;
    int32_t m_nNumReplicatesExisting = 0;
    int32_t m_nNumSamExisting = 0;
    float m_fStarDistance = -1.0f;
    bool m_bRestrictRandom = false;
    bool m_bKeepRefTogether = false;
    bool m_bRerandomizeOld = false;
    std::string m_sExistingDesign;
    /// Set until an existing design has been read into the record (cleared by ReadExistingFile,
    /// set again by ResetSettings).
    bool m_bExiNotRead = true;
    /// The open design given to modify or extend (not owned).
    CRawDesignData* m_pExiRawDesignData = nullptr;
    int32_t m_nFileTypeCode = 0;
    int32_t m_nExiType = IDCD_FRACTFACT;
    int32_t m_nExtend = 0;
    bool m_bExtend = false;
    bool m_bTypePreset = false;
    int32_t m_nUnconfoundVar = -1;
    int32_t m_nNumDesVarsExisting = 0;
    int32_t m_nNumNonDesVarsExisting = 0;
    bool m_bHasEmptyResponses = false;
    bool m_bModify = false;
    std::unique_ptr<CGeneratorList> m_pGeneratorList;
    std::vector<CVar> m_DesVarArray;
    std::vector<CVar> m_NonDesVarArray;
    std::vector<CDesRefPoint> m_RefPointArray;
    CSet m_OrgSams;
    CMixAndDOptDes m_MixAndDOptDes;
    bool m_bUseConstraints = false;
    CFloatArray m_ConstrArray;
    CDoptArray m_DoptArray;
    CInteractionTermSet m_ModelTerms;
    int32_t m_nSlackVariable = -1;
    std::vector<std::string> m_ProcVarNames;
    std::vector<std::string> m_MixVarNames;
    bool m_bKeepProcVarNames = true;
    int32_t m_nExiDesignOption = 0;
    int32_t m_nExiDoptOption1 = 0;
    int32_t m_nExiDoptOption2 = 0;
    int32_t m_nDoptOption1 = 0;
    int32_t m_nDoptOption2 = 0;
    int32_t m_nDoptOption3 = 0;
    /// Cancel asks "Discard all changes?" while set.
    bool m_bConfirmCancel = true;
    std::string m_sConstraintFormula;
    std::string m_sLowerConstraintLines;
    std::string m_sUpperConstraintLines;
    bool m_bShowConstraintSummary = false;
    bool m_bFormulaForMixVars = false;
    bool m_bMixConstraints = false;
    bool m_bProcConstraints = false;
    int32_t m_nNumLowerProcConstraints = 0;
    int32_t m_nNumLowerMixConstraints = 0;
    int32_t m_nNumUpperProcConstraints = 0;
    int32_t m_nNumUpperMixConstraints = 0;
    /// Rows of both mixture constraint grids, set when the constraint page is left forward.
    int32_t m_nNumMixConstraints = 0;
    void SetNumMixConstraints(int32_t n) { m_nNumMixConstraints = n; }
    /// Every stored constraint shows as a lower-limit one (constraints of old data versions).
    bool m_bAllConstraintsLower = false;

private:
    DesignSheetFactory m_SheetFactory;
    /// The user's cell format on a property copy.
    void ApplyUserFormat(CVarProps& p) const;
    /// The generator set of the existing fraction with the deleted variables removed (bDeleted),
    /// or null.
    std::unique_ptr<class CGeneratorSet> ExistingGenerators(bool bDeleted) const;
    /// Reads the existing design into this record (the caller holds the copy to roll back to).
    bool ReadExisting(CRawDesignData& d, bool bInMemory);
    /// Loads the existing design file into a new object of the class of its type.
    std::unique_ptr<CBaseDesign> LoadExistingDesign(int32_t nFileTypeCode) const;
    /// Shows a caught exception of a design road ("Cannot Proceed").
    static void ShowRoadError(const std::exception& e);

    SDesignSession m_Session;
    /// Set by PostOperations when rows were dropped and the points must follow.
    bool m_bRebuildStructure = false;
    /// The samples PostOperations dropped (numbers before the drop).
    CSet m_DroppedSams;
};
