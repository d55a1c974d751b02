#pragma once
// The mixture designs: the first q design variables are mixture components whose amounts add up
// to the table's mixture sum; level-coded process variables may follow, every blend crossed with
// every combination of their levels. Points are held in pseudo-components (proportions adding up
// to 1): a proportion p of component j is the amount lower_j + p (upper_j - lower_j).
//
// CSimplexDsg visits its arrays in the order vertex, centroid (or end points), axial, then the
// centre and reference points; the lattice design puts its lattice array in front of them. That
// order numbers new rows, candidate rows and the slices of a D-optimal selection.
//
// A mixture design is made in two steps: CreateFromScratch builds the points without rows (a
// D-optimal selection may then reduce them), CreateDataTable appends and fills the rows.
// Converting one mixture design into another loads the stored table into an object of the new
// class, whose conversion steps rewrite the rows' notations, types and names.

#include "base/Codes.h"
#include "design/BaseDesign.h"
#include "design/SimplexPtAr.h"

#include <algorithm>
#include <map>
#include <memory>

/// The levels a process variable is crossed with: a two-level variable's centre level (kept for
/// the centre samples) is not one of them.
inline int32_t ProcessLevelCount(const CVarProps& p)
{
    return p.GetVarLevelType() == VL_TWO_LEVEL ? std::min(p.GetNumLevels(), 2) : p.GetNumLevels();
}

class CSimplexDsg : public CBaseDesign {
public:
    CSimplexDsg();
    ~CSimplexDsg() override;

    void ClearNRMembers() override;
    int32_t GetDesignVarType() const override { return dtSimplex; }
    bool IsMixtureDesign() const override { return true; }
    bool IsLeveledDesign() const override { return false; }
    bool CenterSamplesAllowed() const override { return HasNoCategoryDesignVar() && Is2LevelDesign(); }
    int32_t GetNumDesignPoints() const override;
    void MapToDoptArray(CDoptArray& ArDoptArray, std::vector<int32_t>* panRows,
                        std::vector<int32_t>* panMarkedRows) override;
    bool AssertValidDesign() override;
    void GetAllowedInteractions(CInteractionTermSet* ApInteractions) override;
    void InitPtArrays() override;
    void SetPtReplicates() override;
    int64_t GetNumUnallocSamples() const override;
    void UnallocAllSamples() override;
    void SetDOptimalPtArrays(const std::vector<int32_t>& AranPoints, int32_t AnStartPt) override;
    void UpdateAllSampleData() override;
    void AllocSamples(int64_t AnNumNewSamples, int32_t AnFirstSamNo) override;
    /// The base binding, the mixture rows by notation, replicate and name number.
    void MapMatrixSamples() override;
    int32_t RandomizeGroup(const CLevelArray& rLevels, std::vector<int32_t>* ApanPool,
                           std::vector<int32_t>* ApanExpmSeq) override;
    void ExtAddReplicates(int32_t AnNumNewReplicates) override;
    bool ExtAddLevelsAllowed() const override { return true; }
    bool ExtDeleteVariablesAllowed() const override { return true; }
    bool ExtDeleteMixVariablesAllowed() const override { return true; }
    void AddLevelPtAr(int32_t AnVarNo, int32_t AnLevel) override;
    void DeleteVariablePtAr(int32_t AnVarNo) override;
    void DeleteMixVariablePtAr(int32_t AnVarNo, std::vector<int32_t>* ApanDeletedSams) override;
    int64_t PlannedNumSamples() const override;

    /// First step of the creation: the point structure without rows. False when refused.
    bool CreateFromScratch(const CVarPropsList& ArlVarProps, const std::vector<std::string>& AasVarNames,
                           const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                           int32_t AnNumCenterSamples, CRefPointList& ArlRefPoints, int32_t AnNumReplicates);
    /// Second step: one row per replicate that has none. Check "CSimplexDsg::CreateDataTable-2".
    void CreateDataTable();

    /// Region code of the mixture variables' bounds for the sum: 0 a simplex, 1 an upper bound
    /// cuts it, 2 the upper bounds cannot reach the sum, 3 the lower bounds leave no room.
    static int32_t TestSimplexRegion(const CVarPropsList& plVarProps, float fMixSum);
    /// Replaces the bounds by a simplex of the same mean range near the middle of the given ones
    /// (nothing with fewer than 3 mixture variables).
    static void AdjustToSimplex(CVarPropsList& plVarProps, float fMixSum);

    CVertexPtAr* GetVertexPoints() { return m_paVertexPoints.get(); }
    CCentroidPtAr* GetCentroidPoints() { return m_paCentroidPoints.get(); }
    CAxialPtAr* GetAxialPoints() { return m_paAxialPoints.get(); }

protected:
    /// The mixture arrays that exist, in mixture order.
    std::vector<CSimplexPtAr*> MixArrays() const;
    CDsgPointArray* ArrayOfSampleType(int32_t nSampleType) override;
    bool MapDesignRow(const CSamProps& props, int32_t nSamNo, const std::string& sName) override;
    /// The level counts of the process variables and the level-indicator types of all design
    /// variables (checks "<tag>" 4 and 5); false when refused.
    bool ProcessVarData(const char* tag, std::vector<int32_t>* panNumLevels,
                        std::vector<int32_t>* panTypes) const;
    bool HasProcessVars() const { return GetNumDesignVar() > GetNumMixVars(); }
    /// Maps a loaded row into the array by notation, replicate and name number (damaged-file
    /// error for a notation no point has or a replicate taken).
    void MapIntoArray(CSimplexPtAr& rArray, const CSamProps& props, int32_t nSamNo, const std::string& sName);
    /// Writes "<new name>(<first letter of the old><old number><old letter>)" on every row of the
    /// given type bound to a point of the array; the old name is parsed by the two parsers.
    void RenameConverted(CSimplexPtAr& rArray, int32_t nType,
                         bool (*parse1)(const std::string&, int32_t*, int32_t*),
                         bool (*parse2)(const std::string&, int32_t*, int32_t*));

    std::unique_ptr<CVertexPtAr> m_paVertexPoints;
    std::unique_ptr<CCentroidPtAr> m_paCentroidPoints;
    std::unique_ptr<CAxialPtAr> m_paAxialPoints;
    /// Notation indexes of the arrays while loaded rows are bound.
    std::map<const CDsgPointArray*, CLINIndex> m_LINIndexes;
};

/// The simplex-lattice design of degree 1 to 5.
class CLatticeDsg : public CSimplexDsg {
public:
    CLatticeDsg();
    ~CLatticeDsg() override;
    /// Checks "CLatticeDsg::CreateFromScratch,1" and ",2" (degree 1..5).
    bool CreateFromScratch(const CVarPropsList& ArlVarProps, const std::vector<std::string>& AasVarNames,
                           const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                           int32_t AnNumCenterSamples, CRefPointList& ArlRefPoints, int32_t AnNumReplicates,
                           int32_t AnDegree);
    static int32_t CalcNumPoints(int32_t nNumMixVars, int32_t nDegree, bool bProcessVars);

    int32_t GetDesignFileTypeCode() const override { return FTC_DATA_DES_LATTICE; }
    void ClearNRMembers() override;
    bool CanExtendFrom(const CBaseDesign& rExisting) const override;
    int32_t GetNumDesignPoints() const override;
    int64_t GetNumUnallocSamples() const override;
    void SetPtReplicates() override;
    void UpdateAllSampleData() override;
    void UnallocAllSamples() override;
    void AllocSamples(int64_t AnNumNewSamples, int32_t AnFirstSamNo) override;
    void SetDOptimalPtArrays(const std::vector<int32_t>& AranPoints, int32_t AnStartPt) override;
    void MapToDoptArray(CDoptArray& ArDoptArray, std::vector<int32_t>* panRows,
                        std::vector<int32_t>* panMarkedRows) override;
    int32_t RandomizeGroup(const CLevelArray& rLevels, std::vector<int32_t>* ApanPool,
                           std::vector<int32_t>* ApanExpmSeq) override;
    void ExtAddReplicates(int32_t AnNumNewReplicates) override;
    void AddLevelPtAr(int32_t AnVarNo, int32_t AnLevel) override;
    void DeleteVariablePtAr(int32_t AnVarNo) override;
    void DeleteMixVariablePtAr(int32_t AnVarNo, std::vector<int32_t>* ApanDeletedSams) override;
    bool AssertValidDesign() override;
    void GetAllowedInteractions(CInteractionTermSet* ApInteractions) override;
    void InitPtArrays() override;
    void ConvertSampleLINCodes(int32_t nFromType) override;
    void ConvertSampleNames(int32_t nFromType) override;
    int64_t PlannedNumSamples() const override;
    /// Raises the degree to a multiple of the current one; the rows' notations follow.
    void ExtIncLatticeDegree(int32_t AnDegree);

    CLatticePtAr* GetLatticePoints() { return m_paLatticePoints.get(); }

protected:
    CDsgPointArray* ArrayOfSampleType(int32_t nSampleType) override;
    bool MapDesignRow(const CSamProps& props, int32_t nSamNo, const std::string& sName) override;

    std::unique_ptr<CLatticePtAr> m_paLatticePoints;
};

/// The simplex-centroid design, optionally with interior (axial) points.
class CCentroidDsg : public CSimplexDsg {
public:
    bool CreateFromScratch(const CVarPropsList& ArlVarProps, const std::vector<std::string>& AasVarNames,
                           const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                           int32_t AnNumCenterSamples, CRefPointList& ArlRefPoints, int32_t AnNumReplicates,
                           bool bInteriorPoints);
    static int32_t CalcNumPoints(int32_t nNumMixVars, bool bInteriorPoints, bool bProcessVars);

    int32_t GetDesignFileTypeCode() const override { return FTC_DATA_DES_CENTROID; }
    int64_t PlannedNumSamples() const override;
    void ClearNRMembers() override;
    bool CanExtendFrom(const CBaseDesign& rExisting) const override;
    void InitPtArrays() override;
    void ConvertSampleLINCodes(int32_t nFromType) override;
    void ConvertSampleNames(int32_t nFromType) override;
    /// Adds the axial points once (checks "CCentroidDsg::ExtAddIntPoints" 1, 2, 4, 5).
    void ExtAddIntPoints();
};

/// The axial design, optionally with end points.
class CAxialDsg : public CSimplexDsg {
public:
    bool CreateFromScratch(const CVarPropsList& ArlVarProps, const std::vector<std::string>& AasVarNames,
                           const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                           int32_t AnNumCenterSamples, CRefPointList& ArlRefPoints, int32_t AnNumReplicates,
                           bool bEndPoints);
    static int32_t CalcNumPoints(int32_t nNumMixVars, bool bEndPoints)
    {
        return bEndPoints ? 3 * nNumMixVars : 2 * nNumMixVars;
    }

    int32_t GetDesignFileTypeCode() const override { return FTC_DATA_DES_AXIAL; }
    int64_t PlannedNumSamples() const override;
    void ClearNRMembers() override;
    /// No conversion into an axial design exists: false.
    bool CanExtendFrom(const CBaseDesign& rExisting) const override;
    void InitPtArrays() override;
    /// Adds the end points once (checks "CAxialDsg::ExtAddEndPoints" 1, 2, 4, 5).
    void ExtAddEndPoints();
};
