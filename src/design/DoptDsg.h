#pragma once
// D-optimal designs: a selection among the candidate points of a constrained region turned into a
// designed table. CDoptMixDsg holds mixture regions (selected vertices, edge centres and face
// centroids), CDoptCubeDsg regions without mixture components (and the cube points in front).
// A candidate row picked k times becomes one point with k times the design's replicates; the
// centre point gets one row per pick. Loading rebuilds the points from the stored rows.

#include "base/Codes.h"
#include "design/BaseDesign.h"
#include "design/DoptPtAr.h"

#include <memory>

class CDoptMixDsg : public CBaseDesign {
public:
    CDoptMixDsg();
    ~CDoptMixDsg() override;

    void Initialize() override;
    /// Builds the table from the selection (checks "CDoptMixDsg::CreateFromDoptArray-1" to "-12").
    /// False when the request is refused. The candidate array and the result stay the caller's.
    bool CreateFromDoptArray(const CVarPropsList& ArlVarProps, const std::vector<std::string>& AasVarNames,
                             const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                             CRefPointList& ArlRefPoints, CDoptArray* ApafDoptArray,
                             CDoptResult* ApDoptResult, int32_t AnNumReplicates);

    /// Not defined for these designs ("CDoptMixDsg::ClearNRMembers").
    void ClearNRMembers() override;
    int32_t GetDesignVarType() const override { return dtDOptimal; }
    bool IsMixtureDesign() const override { return true; }
    bool IsLeveledDesign() const override { return false; }
    bool CenterSamplesAllowed() const override { return Is2LevelDesign(); }
    int32_t GetNumDesignPoints() const override;
    void MapToDoptArray(CDoptArray& ArDoptArray, std::vector<int32_t>* panRows,
                        std::vector<int32_t>* panMarkedRows) override;
    void GetDoptData(std::vector<float>& ApafData, const CDsgPointArray& rPtAr, int32_t AnPtNo) override;
    int32_t GetDesignFileTypeCode() const override { return FTC_DATA_DES_DOPTMIXTURE; }
    bool AssertValidDesign() override;
    /// Checks only: no term is added.
    void GetAllowedInteractions(CInteractionTermSet* ApInteractions) override;
    void InitPtArrays() override;
    int64_t GetNumUnallocSamples() const override;
    /// Not defined for these designs ("CDoptMixDsg::UnallocAllSamples").
    void UnallocAllSamples() override;
    void SetDOptimalPtArrays(const std::vector<int32_t>& AranPoints, int32_t AnStartPt) override;
    void UpdateAllSampleData() override;
    void AllocSamples(int64_t AnNumNewSamples, int32_t AnFirstSamNo) override;
    int32_t RandomizeGroup(const CLevelArray& rLevels, std::vector<int32_t>* ApanPool,
                           std::vector<int32_t>* ApanExpmSeq) override;
    void ExtAddReplicates(int32_t AnNumNewReplicates) override;
    /// Not defined for these designs.
    void AddLevelPtAr(int32_t AnVarNo, int32_t AnLevel) override;
    void DeleteVariablePtAr(int32_t AnVarNo) override;
    int64_t PlannedNumSamples() const override;

    CDoptVertexPtAr* GetVertexPoints() { return m_paVertexPoints.get(); }
    CDoptCentroidPtAr* GetCentroidPoints() { return m_paCentroidPoints.get(); }

protected:
    bool MapDesignRow(const CSamProps& props, int32_t nSamNo, const std::string& sName) override;
    /// Binds a stored row to its stored point; every misfit is a damaged file.
    void BindStoredRow(CDoptPtAr& rArray, const CSamProps& props, int32_t nSamNo);
    /// The stored point numbers of the rows of a type (damaged file for a negative number, one
    /// beyond the rows, or a gap); pnEdges receives one more than the highest edge point.
    std::vector<int32_t> StoredPoints(int32_t nType, int32_t* pnEnd, int32_t* pnEdges);

    std::unique_ptr<CDoptVertexPtAr> m_paVertexPoints;
    std::unique_ptr<CDoptCentroidPtAr> m_paCentroidPoints;
    CDoptArray* m_pafTempDoptArray = nullptr;
    CDoptResult* m_pTempDoptResult = nullptr;
};

class CDoptCubeDsg : public CDoptMixDsg {
public:
    CDoptCubeDsg();
    ~CDoptCubeDsg() override;

    void Initialize() override;
    /// Check "CDoptCubeDsg::CreateFromDoptArray-1" (no mixture variable), then the mixture version.
    bool CreateFromDoptArray(const CVarPropsList& ArlVarProps, const std::vector<std::string>& AasVarNames,
                             const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                             CRefPointList& ArlRefPoints, CDoptArray* ApafDoptArray,
                             CDoptResult* ApDoptResult, int32_t AnNumReplicates);

    bool IsMixtureDesign() const override { return false; }
    int32_t GetNumDesignPoints() const override;
    void MapToDoptArray(CDoptArray& ArDoptArray, std::vector<int32_t>* panRows,
                        std::vector<int32_t>* panMarkedRows) override;
    int32_t GetDesignFileTypeCode() const override { return FTC_DATA_DES_DOPTIMAL; }
    bool AssertValidDesign() override;
    void InitPtArrays() override;
    int64_t GetNumUnallocSamples() const override;
    void SetDOptimalPtArrays(const std::vector<int32_t>& AranPoints, int32_t AnStartPt) override;
    void UpdateAllSampleData() override;
    void AllocSamples(int64_t AnNumNewSamples, int32_t AnFirstSamNo) override;
    int32_t RandomizeGroup(const CLevelArray& rLevels, std::vector<int32_t>* ApanPool,
                           std::vector<int32_t>* ApanExpmSeq) override;
    void ExtAddReplicates(int32_t AnNumNewReplicates) override;

    CDoptCubePtAr* GetCubePoints() { return m_paCubePoints.get(); }

protected:
    bool MapDesignRow(const CSamProps& props, int32_t nSamNo, const std::string& sName) override;

    std::unique_ptr<CDoptCubePtAr> m_paCubePoints;
};
