#pragma once
// The design base: a designed data table that also keeps the design's structure in memory as
// point arrays (the centre point and the reference points here; the concrete designs add theirs)
// with the table row bound to every replicate of every point. The structure is never stored: it
// is rebuilt from the table's design description and from each row's sample properties (sample
// type, point, replicate, notation) whenever a table is created, loaded or extended.
//
// Creation (CreateFromScratch) runs once on a freshly initialised object; when it answers false
// (a refused request: a name or size beyond the limits) or throws, the object is half built and
// the caller drops it. Loading rebuilds the structure in PostLoadFromFile and binds every row by
// its exact notation; a table whose rows, counts or run order do not fit its description is a
// damaged file (CExtFileException, cause 100) and nothing opens.

#include "datatable/RawDesignData.h"
#include "design/PointArray.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

class CInteractionTermSet;

/// The longest reference point name a design table stores.
inline constexpr size_t MAX_REFPOINT_NAME = 15;

/// The generator of every run-order randomisation: seeded once from the system's entropy source;
/// a test or a driver may seed it for a reproducible order.
std::mt19937_64& DesignRandomEngine();
void SetDesignRandomSeed(uint64_t nSeed);
/// A uniform number in 0..n-1 without modulo bias (n > 0).
uint64_t DesignRandomBelow(uint64_t n);

class CBaseDesign : public CRawDesignData {
public:
    CBaseDesign();
    CBaseDesign(const CBaseDesign&) = delete;
    CBaseDesign& operator=(const CBaseDesign&) = delete;
    ~CBaseDesign() override;

    // --- stored object ------------------------------------------------------------------------------
    /// The table's initialisation, the type code of the design's class, then the two empty base
    /// arrays.
    void Initialize() override;
    bool IsFileTypeAccepted(int32_t nFileTypeCode) const override;
    /// The table's post-load work, then the structure rebuilt (CreateFromMatrix for a table of this
    /// class's type, ExtendFromMatrix for one of another type). A table that does not fit its
    /// description throws CExtFileException (cause 100) naming the file.
    void PostLoadFromFile(const std::string& sFileName) override;
    /// Set when the user declined to open a table whose reference rows only half bind.
    bool GetRefuseOpen() const { return m_bRefuseOpen; }

    // --- design operations --------------------------------------------------------------------------
    virtual void CreateFromMatrix();
    virtual void ExtendFromMatrix();
    virtual void ClearNRMembers() {}
    virtual int32_t GetDesignVarType() const = 0;
    virtual bool IsMixtureDesign() const = 0;
    virtual bool IsLeveledDesign() const = 0;
    virtual bool CenterSamplesAllowed() const = 0;
    virtual bool CanExtendFrom(const CBaseDesign& /*rExisting*/) const { return false; }
    virtual int32_t GetNumDesignPoints() const;
    /// Enters the design's points as candidate rows (the centre point here).
    virtual void MapToDoptArray(CDoptArray& ArDoptArray, std::vector<int32_t>* panRows,
                                std::vector<int32_t>* panMarkedRows);
    /// Reports "CBaseDesign::GetDoptData".
    virtual void GetDoptData(std::vector<float>& ApafData, const CDsgPointArray& rPtAr, int32_t AnPtNo);
    virtual int32_t GetDesignFileTypeCode() const = 0;
    virtual bool AssertValidDesign();
    using CRawData::GetAllowedInteractions;
    virtual void GetAllowedInteractions(CInteractionTermSet* ApInteractions) = 0;
    virtual void InitPtArrays();
    virtual void SetPtReplicates();
    virtual int64_t GetNumUnallocSamples() const;
    virtual void ConvertSampleLINCodes(int32_t /*nFromType*/) {}
    virtual void ConvertSampleNames(int32_t /*nFromType*/) {}
    virtual void UnallocAllSamples();
    virtual void SetDOptimalPtArrays(const std::vector<int32_t>& AranPoints, int32_t AnStartPt);
    virtual void UpdateAllSampleData();
    virtual void AllocSamples(int64_t AnNumNewSamples, int32_t AnFirstSamNo);
    /// Binds the rows of a loaded table to the points (one pass over the rows, notations looked
    /// up). Throws the damaged-file error for a row that fits no point or replicate.
    virtual void MapMatrixSamples();
    virtual int32_t RandomizeGroup(const CLevelArray& rLevels, std::vector<int32_t>* ApanPool,
                                   std::vector<int32_t>* ApanExpmSeq);
    virtual void ExtAddReplicates(int32_t AnNumNewReplicates) = 0;
    virtual void ExtAddCenterSamples(int32_t AnNumNewCenterSamples);
    /// Takes the points over (the list ends empty). A name longer than MAX_REFPOINT_NAME is
    /// refused with a message and nothing is added (false).
    virtual bool ExtAddReferencePoints(CRefPointList& rlRefPoints);
    virtual void ExtAddReferenceSamples(const CRefPointList& ArlRefPtNames);
    virtual bool ExtAddLevelsAllowed() const { return false; }
    virtual bool ExtDeleteVariablesAllowed() const { return false; }
    virtual bool ExtDeleteMixVariablesAllowed() const { return false; }
    virtual void AddLevelPtAr(int32_t AnVarNo, int32_t AnLevel);
    virtual void DeleteVariablePtAr(int32_t AnVarNo);
    virtual void DeleteMixVariablePtAr(int32_t AnVarNo, std::vector<int32_t>* ApanDeletedSams);

    /// Rebuilds the design's predefined variable and sample sets.
    void UpdatePredefinedSets() override;

    // --- queries --------------------------------------------------------------------------------------
    int32_t GetNumMatrixSamples();
    bool Is2LevelDesign() const;
    bool HasNoCategoryDesignVar() const;
    int32_t GetNumDefinedLevels() const;
    /// Appends the level-indicator type of every design variable.
    void FindLevelIndType(std::vector<int32_t>* ApanLevelIndType) const;
    CDsgPoint* GetCenterPoint();
    CCentPtAr* GetCenterPoints() { return m_paCenterPoints.get(); }
    CRefPtAr* GetReferencePoints() { return m_paReferencePoints.get(); }
    /// The number of variables of type VAR_DESIGNED.
    int32_t CountDesignVars() const;
    /// The design samples the design description asks for (cube, star, centre, reference), in 64
    /// bits, without building anything; -1 when the description is unusable.
    virtual int64_t PlannedNumSamples() const;

    // --- D-optimal selections -------------------------------------------------------------------------
    /// Replicates from a selection: a count per point of the selected point numbers.
    void SetDOptimalPoints(const std::vector<int32_t>& rRemainingPts, int32_t nSlackVar, float fCondNumber);
    /// Writes the points with replicates as consecutive rows after the rows present and appends
    /// each written row number to panRows (replicates / design replicates times).
    void MapPtArToDoptArray(CDoptArray& ArDoptArray, std::vector<int32_t>* panRows,
                            const CDsgPointArray* ApPtAr);

    // --- creation -------------------------------------------------------------------------------------
    /// Makes the table, the point arrays and (with bCreateSamples) one row per replicate. False
    /// when the request is refused with a message (a reference point name longer than
    /// MAX_REFPOINT_NAME, a design above MAX_DESIGN_SAMPLES samples); the object is then to be
    /// dropped. The reference points pass to the table.
    bool CreateFromScratch(const CVarPropsList& ArlVarProps, const std::vector<std::string>& AasVarNames,
                           const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                           int32_t AnNumCenterSamples, CRefPointList& ArlRefPoints, bool bCreateSamples);
    /// Appends empty rows; the number of the first new row.
    int32_t ExpandMatrixSamples(int32_t AnNumNewSamples);
    void AllocMissingSamples();

    // --- samples ---------------------------------------------------------------------------------------
    /// The row content of one replicate; the sample bound to it or -1.
    int32_t GetSampleData(const CDsgPointArray& AraPtAr, int32_t AnPtNo, int32_t AnReplNo,
                          std::vector<float>* ApData, CSamProps* ApProps, std::string* ApsName);
    /// Binds consecutive rows from nFirstSamNo to the array's unallocated replicates and fills them;
    /// the first row not used.
    int32_t AllocArraySamples(CDsgPointArray* ApPtAr, int64_t nNumFreeSamples, int32_t nFirstSamNo);
    void UpdatePtArSampleData(const CDsgPointArray* ApPtAr);

    // --- sets -------------------------------------------------------------------------------------------
    static void AddSetConditional(CSetList& rSetList, std::unique_ptr<CSet> ApSet);

    // --- run order ---------------------------------------------------------------------------------------
    /// AnStart .. AnStart + AnCount - 1 in random order.
    static void MakeRandomSet(std::vector<int32_t>* ApanPool, int32_t AnCount, int32_t AnStart);
    void ClearSamViewSequence(int32_t AnStartSam);
    /// Gives every design sample without a run position a random one; AanGroupVars holds table
    /// variable numbers (from 1) of design variables whose levels form blocks.
    void Randomize(const std::vector<int32_t>& AanGroupVars, bool bKeepRefTogether,
                   bool bIncludeNotPerformed);

    // --- extension -----------------------------------------------------------------------------------------
    void ExtAddLevel(int32_t AnVarNo, int32_t AnNewLevelNo);
    /// Puts the new level into the variable (in front of `before`, or last), cutting a two-level
    /// variable's centre and star levels first; the variable becomes N-level.
    void ExtAddLevel(CVarProps* ApVariable, const CVarLevel* before, std::unique_ptr<CVarLevel> ApNewLevel);
    void ConvertCenterSamplesToReference(bool AbUpdate, bool AbKeepCenterPoint);
    void ExtDeleteVariable(int32_t AnVarNo);
    void ExtDeleteMixVariable(int32_t AnVarNo);

protected:
    /// The point array whose rows carry this sample type, or null (the base: centre, reference).
    virtual CDsgPointArray* ArrayOfSampleType(int32_t nSampleType);
    /// Called after every row of a loaded table is bound (cube point names are numbered here).
    virtual void AfterMapMatrixSamples() {}
    /// Binds a loaded design row that the class maps itself (true), or leaves it to the notation
    /// lookup (false). A row that fits nothing throws the damaged-file error.
    virtual bool MapDesignRow(const CSamProps& /*props*/, int32_t /*nSamNo*/, const std::string& /*sName*/)
    {
        return false;
    }
    /// Throws the damaged-file error for the file being loaded.
    [[noreturn]] void ThrowDamaged() const;
    /// Design variables first, none after the first other variable, counters in step.
    bool DesignVarsInPlace() const;
    /// Adds every cross term to the set, then the square term of each design variable (numbered
    /// from 1 in list order) that bSquare accepts.
    void AddCrossAndSquareTerms(CInteractionTermSet& rTerms,
                                const std::function<bool(const CVarProps&)>& bSquare) const;

    int32_t m_nCenterDoptIndex = -1;
    CSamProps m_NewSamProps;
    std::unique_ptr<CCentPtAr> m_paCenterPoints;
    std::unique_ptr<CRefPtAr> m_paReferencePoints;
    int32_t m_nNumCenterSamples = -1;
    /// The structure is built (creation or load finished): the design sets may be rebuilt.
    bool m_bStructureReady = false;
    /// Rows are being bound while a table is extended into this class (stored point numbers
    /// belong to the old structure).
    bool m_bExtending = false;
    bool m_bRefuseOpen = false;
    std::string m_sLoadFileName;
};
