#pragma once
// The point arrays of the unconstrained mixture designs. A mixture point is a blend of the q
// mixture components (the first q variables) crossed with one level of every process variable.
// CSimplexPtAr crosses the blends of a subclass with the process levels, turns coded levels into
// real amounts, gives notations and maps stored rows back; the subclasses give the blends:
// vertices (pure components), centroids of 2 to m components, axial points, axial end points
// (centroids of the faces opposite the vertices) and lattice points (multiples of 1/m).
//
// Coordinates hold one level character per variable ("1".."K" for levels 0..19). Mixture levels
// mean membership (0 or 1) in every array but the lattice, where level j is the proportion j/m.
// Notations write the membership with "-" and "+", the lattice keeps the level characters.
//
// Every point keeps a name number (-1 until given) that its sample names carry ("Vert001a");
// numbers come back from the names of a loaded table and new points take the next free ones.

#include "design/PointArray.h"

#include <cstdint>
#include <string>
#include <vector>

class CSimplexPtAr : public CDsgPointArray {
public:
    bool IsLeveled() const override { return false; }
    int32_t GetDesignVarType() const override { return dtSimplex; }
    /// Lower + proportion x (upper - lower) for a mixture variable; the level value (continuous)
    /// or the level index (category) for a process variable.
    void GetRealValue(std::vector<float>& arValues, int32_t AnPointNo,
                      const std::vector<const CVarProps*>& plVarProps) const override;
    /// The coordinate with the mixture levels written as "-" and "+".
    std::string GetLIN(int32_t AnPointNo) const override;
    /// No more points than the full count.
    bool HasExpectedNumPoints() const override;
    /// The new level of a process variable, and a new block of points at that level.
    void AddLevel(int32_t AnVarNo, int32_t AnLevel) override;
    /// MapToMatrixSample (replicates grow as needed); -1 for an unknown notation.
    int32_t AllocSampleByLIN(const std::string& sLIN, int32_t AnReplNo, int32_t AnDataIdx) override;

    /// Binds sample AnSamNo to replicate AnReplNo of the first point whose notation equals sLIN;
    /// the point grows to that many replicates. -1 when no point has the notation. A replicate
    /// that already holds a sample throws CFileException (generic).
    int32_t MapToMatrixSample(const std::string& sLIN, int32_t AnReplNo, int32_t AnSamNo);
    /// Binds sample AnSamNo to replicate AnReplNo of a known point (grown as needed); a point
    /// with a name number below nNameNo takes it. A replicate that holds a sample, or a point or
    /// replicate out of range, throws CFileException (generic).
    int32_t MapToPoint(int32_t AnPointNo, int32_t AnReplNo, int32_t AnSamNo, int32_t nNameNo);
    /// MapToMatrixSample; a found point keeps the larger of its name number and nNameNo.
    virtual int32_t MapSampleWithNameNo(const std::string& sLIN, int32_t AnReplNo, int32_t AnSamNo,
                                        int32_t nNameNo);
    /// Points without a name number get the numbers after the largest one in use.
    virtual void AssignNameNos();
    /// The parser of this array's sample names (number and replicate index, -1 and false when the
    /// name is not of its kind).
    virtual bool ParseName(const std::string& sName, int32_t* pnNumber, int32_t* pnReplIdx) const = 0;

    /// Normalised values: the proportion of every mixture variable, the level index of every
    /// process variable; returns GetNumVars().
    virtual int32_t GetNormalizedValue(std::vector<float>& arValues, int32_t AnPointNo) const = 0;
    /// The number of blends the array's parameters call for.
    virtual int32_t GetNumMixturePoints() const = 0;
    /// Writes the blends into points AnFirstPoint.. (process variables at level 0); returns their number.
    virtual int32_t CreateMixturePoints(int32_t AnFirstPoint) = 0;

    /// Copies the block of AnNumPoints points from AnFirstPoint AnNumLevels - 1 times behind
    /// itself, copy g at level g of AnVarNo; returns AnNumLevels x AnNumPoints.
    int32_t AddProcVar(int32_t AnVarNo, int32_t AnNumLevels, int32_t AnNumPoints, int32_t AnFirstPoint);

    int32_t AddPoints(int32_t AnNumAddPoints) override;
    void DeletePoint(int32_t AnPointNo) override;
    const std::vector<int32_t>& GetNameNos() const { return m_anPointNameNos; }
    int32_t GetNameNo(int32_t AnPointNo) const;

protected:
    /// Checks "CSimplexPtAr::Initialize,1" and ",2", then the base's initialisation.
    void InitSimplex(int32_t AnNumMixVars, const std::vector<int32_t>& AanNumLevels,
                     const std::vector<int32_t>& AanLevelIndType, int32_t AnNumPoints);
    /// The sequence every subclass initialiser runs: checks, level counts, points, blends crossed
    /// with the process levels. nNumMixPts is the class's blend count. False on a failed check.
    bool BuildPoints(const char* tag, int32_t AnNumMixVars, const std::vector<int32_t>& AanProcLevels,
                     const std::vector<int32_t>& AanLevelIndType, int32_t nNumMixPts);
    /// The product of the process variables' level counts, the process variable AnSkip left out.
    int64_t ProcLevelProduct(int32_t AnSkip = -1) const;
    /// Checks "<tag>,1" (a point of the array) and "<tag>,2" (one of its replicates) of a name.
    bool CheckNameArgs(const char* tag, int32_t AnPointNo, int32_t AnReplNo) const;
    /// Writes one blend per mixture component into points AnFirstPoint..: the component alone, or
    /// with bAllOthers every component but it (check tag). Returns the number written.
    int32_t CreateBlendPerComponent(int32_t AnFirstPoint, const char* tag, bool bAllOthers);
    /// The level indices of point AnPointNo, arValues grown to GetNumVars(), and the number of
    /// mixture components present in it; false after check "<tag>,1" (no such point) or "<tag>,2"
    /// (a mixture level other than 0 and 1).
    bool ReadMembership(const char* tag, int32_t AnPointNo, std::vector<float>& arValues,
                        std::vector<int32_t>& levels, int32_t& nPresent) const;
    /// Removes every point in which the mixture variable is present (samples appended to the
    /// list), then the variable itself.
    void DeletePresentPoints(int32_t AnVarNo, std::vector<int32_t>* ApanDeletedSams, int32_t nMinLevel);
    /// The name-number entry of a point for MapSampleWithNameNo (the centroid array picks its list).
    virtual int32_t& NameNoEntry(int32_t AnPointNo) { return m_anPointNameNos[size_t(AnPointNo)]; }

    bool m_bSimplexInitialized = false;
    std::vector<int32_t> m_anPointNameNos;
};

/// Parses "<prefix>ddd<letter>" (8 characters); number and replicate index, both -1 on refusal.
bool ParseMixtureSamName(const std::string& sName, const char* prefix, int32_t* pnNumber, int32_t* pnReplIdx);

class CVertexPtAr : public CSimplexPtAr {
public:
    /// Checks "CVertexPtAr::Initialize,1" to ",3".
    void Initialize(int32_t AnNumMixVars, const std::vector<int32_t>& AanNumLevels,
                    const std::vector<int32_t>& AanLevelIndType);
    std::string GetSamName(int32_t AnPointNo, int32_t AnReplNo) const override;
    int32_t GetPtArType() const override { return PTA_VERTEX; }
    void DeleteMixVariable(int32_t AnVarNo, std::vector<int32_t>* ApanDeletedSams) override;
    int32_t GetNormalizedValue(std::vector<float>& arValues, int32_t AnPointNo) const override;
    int32_t GetNumMixturePoints() const override { return GetNumMixVars(); }
    int32_t CreateMixturePoints(int32_t AnFirstPoint) override;
    bool ParseName(const std::string& sName, int32_t* pnNumber, int32_t* pnReplIdx) const override
    {
        return ParseSamName(sName, pnNumber, pnReplIdx);
    }
    static bool ParseSamName(const std::string& sName, int32_t* pnNumber, int32_t* pnReplIdx);

private:
    bool m_bInitialized = false;
};

class CCentroidPtAr : public CSimplexPtAr {
public:
    /// Checks "CCentroidPtAr::Initialize,1" to ",4".
    void Initialize(int32_t AnNumMixVars, const std::vector<int32_t>& AanNumLevels,
                    const std::vector<int32_t>& AanLevelIndType, int32_t AnOrder);
    /// Sum of C(q, k) for k = 2..AnOrder (0 below 2).
    static int32_t CalcNumCentroidPoints(int32_t AnNumMixVars, int32_t AnOrder);
    std::string GetSamName(int32_t AnPointNo, int32_t AnReplNo) const override;
    int32_t GetPtArType() const override { return PTA_CENTROID; }
    void DeleteMixVariable(int32_t AnVarNo, std::vector<int32_t>* ApanDeletedSams) override;
    int32_t GetNormalizedValue(std::vector<float>& arValues, int32_t AnPointNo) const override;
    int32_t GetNumMixturePoints() const override { return CalcNumCentroidPoints(GetNumMixVars(), m_nOrder); }
    int32_t CreateMixturePoints(int32_t AnFirstPoint) override;
    int32_t AddPoints(int32_t AnNumAddPoints) override;
    void DeletePoint(int32_t AnPointNo) override;
    void AssignNameNos() override;
    bool ParseName(const std::string& sName, int32_t* pnNumber, int32_t* pnReplIdx) const override
    {
        return ParseSamName(sName, pnNumber, pnReplIdx);
    }
    /// "Face" or "Edge" names.
    static bool ParseSamName(const std::string& sName, int32_t* pnNumber, int32_t* pnReplIdx);
    /// Fewer than 3 components present.
    bool IsEdgePoint(int32_t AnPointNo) const;
    int32_t GetOrder() const { return m_nOrder; }
    /// Accepts the blend of all components without process variables (a design that lost a
    /// component keeps it as a centroid point).
    void AllowFullOrder() { m_bAllowFullOrder = true; }
    const std::vector<int32_t>& GetEdgeNameNos() const { return m_anEdgeNameNos; }
    const std::vector<int32_t>& GetCentroidNameNos() const { return m_anCentroidNameNos; }

protected:
    int32_t& NameNoEntry(int32_t AnPointNo) override;
    int32_t m_nOrder = -1;
    std::vector<int32_t> m_anCentroidNameNos;
    std::vector<int32_t> m_anEdgeNameNos;

private:
    bool m_bInitialized = false;
    bool m_bAllowFullOrder = false;
};

class CAxialPtAr : public CSimplexPtAr {
public:
    /// Checks "CAxialPtAr::Initialize,1" to ",3".
    void Initialize(int32_t AnNumMixVars, const std::vector<int32_t>& AanNumLevels,
                    const std::vector<int32_t>& AanLevelIndType);
    std::string GetSamName(int32_t AnPointNo, int32_t AnReplNo) const override;
    int32_t GetPtArType() const override { return PTA_AXIAL; }
    /// Not supported: reports "CAxialPtAr::DeleteMixVariable" and changes nothing.
    void DeleteMixVariable(int32_t AnVarNo, std::vector<int32_t>* ApanDeletedSams) override;
    int32_t GetNormalizedValue(std::vector<float>& arValues, int32_t AnPointNo) const override;
    int32_t GetNumMixturePoints() const override { return GetNumMixVars(); }
    int32_t CreateMixturePoints(int32_t AnFirstPoint) override;
    bool ParseName(const std::string& sName, int32_t* pnNumber, int32_t* pnReplIdx) const override
    {
        return ParseSamName(sName, pnNumber, pnReplIdx);
    }
    static bool ParseSamName(const std::string& sName, int32_t* pnNumber, int32_t* pnReplIdx);

private:
    bool m_bInitialized = false;
};

class CAxialEndPtAr : public CCentroidPtAr {
public:
    /// Checks "CAxialEndPtAr::Initialize,1" to ",3".
    void Initialize(int32_t AnNumMixVars, const std::vector<int32_t>& AanNumLevels,
                    const std::vector<int32_t>& AanLevelIndType);
    int32_t GetNumMixturePoints() const override { return GetNumMixVars(); }
    int32_t CreateMixturePoints(int32_t AnFirstPoint) override;

private:
    bool m_bEndInitialized = false;
};

class CLatticePtAr : public CSimplexPtAr {
public:
    /// Checks "CLatticePtAr::Initialize,1" to ",3"; AnDegree 1..5.
    void Initialize(int32_t AnNumMixVars, const std::vector<int32_t>& AanNumLevels,
                    const std::vector<int32_t>& AanLevelIndType, int32_t AnDegree);
    /// C(q+m-1, m), one less without process variables when m = q. Checks
    /// "CLatticePtAr::CalcNumMixturePoints,1" to ",4" (0 when refused).
    static int32_t CalcNumMixturePoints(int32_t AnNumMixVars, int32_t AnDegree, bool bProcessVars);
    std::string GetSamName(int32_t AnPointNo, int32_t AnReplNo) const override;
    /// The coordinate characters unchanged.
    std::string GetLIN(int32_t AnPointNo) const override;
    int32_t GetPtArType() const override { return PTA_CUBE; }
    void DeleteMixVariable(int32_t AnVarNo, std::vector<int32_t>* ApanDeletedSams) override;
    int32_t GetNormalizedValue(std::vector<float>& arValues, int32_t AnPointNo) const override;
    int32_t GetNumMixturePoints() const override;
    int32_t CreateMixturePoints(int32_t AnFirstPoint) override
    {
        return CreateMixturePoints(AnFirstPoint, -1);
    }
    /// The blends in descending lexicographic order, those whose levels are all multiples of the
    /// skip divisor (when one is given) left out.
    int32_t CreateMixturePoints(int32_t AnFirstPoint, int32_t AnSkipDivisor);
    /// Raises the degree to a multiple of the current one; the new blends are appended (with
    /// AnNumReplicates replicates each when there are no process variables). Checks
    /// "CLatticePtAr::IncreaseDegree,1" and ",2".
    void IncreaseDegree(int32_t AnDegree, int32_t AnNumReplicates);
    int32_t GetDegree() const { return m_nDegree; }
    bool ParseName(const std::string& sName, int32_t* pnNumber, int32_t* pnReplIdx) const override
    {
        return ParseSamName(sName, pnNumber, pnReplIdx);
    }
    static bool ParseSamName(const std::string& sName, int32_t* pnNumber, int32_t* pnReplIdx);

private:
    bool HasProcessVars() const { return GetNumVars() > GetNumMixVars(); }
    bool m_bInitialized = false;
    int32_t m_nDegree = -1;
};
