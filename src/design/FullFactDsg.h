#pragma once
// The full factorial design (every combination of the design variables' levels as cube points)
// and the central composite design (a two-level full factorial plus a low and a high star point
// per variable). Both add the centre and reference points of every design.

#include "design/BaseDesign.h"

/// The cube of a full factorial: every variable fully varied, standard order.
class CFullCubePtAr : public CCubePtAr {
public:
    /// Check "CFullCubePtAr::Initialize()".
    void Initialize(const std::vector<int32_t>& anVarNumLevels, const std::vector<int32_t>& anLevelIndType);
    bool IsInitialized() const override { return m_bOwnInitialized; }
    bool HasExpectedNumPoints() const override;
    void Reset() override;
    int32_t GetNumFullyVariedVars() const override { return GetNumVars(); }

private:
    bool m_bOwnInitialized = false;
};

class CFullFactDsg : public CBaseDesign {
public:
    CFullFactDsg();
    ~CFullFactDsg() override;
    /// AnNumReplicates (> 0) replicates of every cube point. False when refused (the object is
    /// then to be dropped).
    bool CreateFromScratch(const CVarPropsList& ArlVarProps, const std::vector<std::string>& AasVarNames,
                           const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                           int32_t AnNumCenterSamples, CRefPointList& ArlRefPoints, int32_t AnNumReplicates);

    void ClearNRMembers() override;
    int32_t GetDesignVarType() const override { return dtLeveled; }
    bool IsMixtureDesign() const override { return false; }
    bool IsLeveledDesign() const override { return true; }
    bool CenterSamplesAllowed() const override { return Is2LevelDesign() && HasNoCategoryDesignVar(); }
    bool CanExtendFrom(const CBaseDesign& rExisting) const override;
    int32_t GetNumDesignPoints() const override;
    int32_t GetDesignFileTypeCode() const override { return FTC_DATA_DES_FULLFACTORIAL; }
    bool AssertValidDesign() override;
    void GetAllowedInteractions(CInteractionTermSet* ApInteractions) override;
    void InitPtArrays() override;
    void SetPtReplicates() override;
    int64_t GetNumUnallocSamples() const override;
    /// Not defined for these designs ("CFullFactDsg::UnallocAllSamples,1").
    void UnallocAllSamples() override;
    void UpdateAllSampleData() override;
    void AllocSamples(int64_t AnNumNewSamples, int32_t AnFirstSamNo) override;
    int32_t RandomizeGroup(const CLevelArray& rLevels, std::vector<int32_t>* ApanPool,
                           std::vector<int32_t>* ApanExpmSeq) override;
    void ExtAddReplicates(int32_t AnNumNewReplicates) override;
    bool ExtAddLevelsAllowed() const override { return true; }
    bool ExtDeleteVariablesAllowed() const override { return true; }
    void AddLevelPtAr(int32_t AnVarNo, int32_t AnLevel) override;
    void DeleteVariablePtAr(int32_t AnVarNo) override;
    int64_t PlannedNumSamples() const override;

    CCubePtAr* GetCubePoints() { return m_paCubePoints.get(); }

protected:
    CDsgPointArray* ArrayOfSampleType(int32_t nSampleType) override;
    void AfterMapMatrixSamples() override;
    /// The level count of every design variable as the cube sees it (2 for a two-level one).
    std::vector<int32_t> CubeLevelCounts() const;
    /// Creation with bCreateSamples true, after the class's own checks.
    bool CreateFactorial(const CVarPropsList& ArlVarProps, const std::vector<std::string>& AasVarNames,
                         const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                         int32_t AnNumCenterSamples, CRefPointList& ArlRefPoints, int32_t AnNumReplicates);

    /// The first steps of every InitPtArrays: a new cube point array of type Cube (check sTag: none
    /// there yet), the base's point arrays and each design variable's level indicator type. Null
    /// after the report.
    template <class Cube>
    Cube* InstallCube(const char* sTag, std::vector<int32_t>& types)
    {
        if (!VCHECK(m_paCubePoints == nullptr, sTag))
            return nullptr;
        auto cube = std::make_unique<Cube>();
        Cube* p = cube.get();
        m_paCubePoints = std::move(cube);
        CBaseDesign::InitPtArrays();
        FindLevelIndType(&types);
        return p;
    }

    std::unique_ptr<CCubePtAr> m_paCubePoints;
};

class CCentCompDsg : public CFullFactDsg {
public:
    CCentCompDsg();
    ~CCentCompDsg() override;
    void Initialize() override;
    /// Every design variable two-level, continuous, with its two star values (checks
    /// "CCentCompDsg::CreateFromScratch,1" to ",4").
    bool CreateFromScratch(const CVarPropsList& ArlVarProps, const std::vector<std::string>& AasVarNames,
                           const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                           int32_t AnNumCenterSamples, CRefPointList& ArlRefPoints, int32_t AnNumReplicates);
    /// The recommended centre samples for 2 to 6 variables: 5, 6, 7, 10, 15.
    static int32_t CalcNumPoints(int32_t AnNumVars);

    bool CanExtendFrom(const CBaseDesign& rExisting) const override;
    int32_t GetNumDesignPoints() const override;
    int32_t GetDesignFileTypeCode() const override { return FTC_DATA_DES_CENTRALCOMPOSITE; }
    bool AssertValidDesign() override;
    void GetAllowedInteractions(CInteractionTermSet* ApInteractions) override;
    void InitPtArrays() override;
    void SetPtReplicates() override;
    int64_t GetNumUnallocSamples() const override;
    void UpdateAllSampleData() override;
    void AllocSamples(int64_t AnNumNewSamples, int32_t AnFirstSamNo) override;
    int32_t RandomizeGroup(const CLevelArray& rLevels, std::vector<int32_t>* ApanPool,
                           std::vector<int32_t>* ApanExpmSeq) override;
    void ExtAddReplicates(int32_t AnNumNewReplicates) override;
    bool ExtAddLevelsAllowed() const override { return false; }
    void AddLevelPtAr(int32_t AnVarNo, int32_t AnLevel) override;
    void DeleteVariablePtAr(int32_t AnVarNo) override;
    int64_t PlannedNumSamples() const override;

    CStarPtAr* GetStarPoints() { return m_paStarPoints.get(); }

protected:
    CDsgPointArray* ArrayOfSampleType(int32_t nSampleType) override;

    std::unique_ptr<CStarPtAr> m_paStarPoints;
};
