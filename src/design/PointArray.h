#pragma once
// Point arrays: CDsgPointArray owns the points of one kind (each a CDsgPoint with its replicates
// and a coordinate with its levels) and knows the design variables' level counts and
// level-indicator types. CHomogenousPtAr gives every point the same number of replicates. The
// kinds here: reference points (named, no variables), the centre point, the star points of a
// central composite design, and the cube points of the factorial family.
//
// Point, replicate and variable numbers count from 0; the samples bound to replicates are the
// table's sample numbers (from 1).

#include "design/DoptArray.h"
#include "design/Levels.h"
#include "design/Points.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CVarProps;

/// Notation -> first point with that notation.
using CLINIndex = std::unordered_map<std::string, int32_t>;

class CDsgPointArray {
public:
    CDsgPointArray() = default;
    CDsgPointArray(const CDsgPointArray&) = delete;
    CDsgPointArray& operator=(const CDsgPointArray&) = delete;
    virtual ~CDsgPointArray() = default;

    // --- virtual operations -------------------------------------------------------------------------
    virtual bool IsInitialized() const { return m_bInitialized; }
    virtual bool IsLeveled() const { return true; }
    virtual int32_t GetDesignVarType() const { return dtLeveled; }
    virtual int32_t GetNumVars() const { return m_nNumVars; }
    virtual void GetLevelValue(std::vector<int32_t>* ApanLevels, int32_t AnPointNo) const;
    /// Not supported here ("CDsgPointArray::GetRealValue").
    virtual void GetRealValue(std::vector<float>& arValues, int32_t AnPointNo,
                              const std::vector<const CVarProps*>& plVarProps) const;
    /// 0 without points; else the point's replicate count (checks "CDsgPointArray::GetNumReplicates()").
    virtual int32_t GetNumReplicates(int32_t AnPointNo) const;
    virtual std::string GetSamName(int32_t AnPointNo, int32_t AnReplNo) const = 0;
    virtual std::string GetLIN(int32_t AnPointNo) const = 0;
    virtual int32_t GetPtArType() const = 0;
    virtual bool IsTwoLevel() const;
    /// Equal level strings (checks "CDsgPointArray::IsSamePoint(),1" to ",4").
    virtual bool IsSamePoint(int32_t AnPt1, int32_t AnPt2) const;
    /// Writes the points as rows after the rows the candidate array holds.
    virtual void MapToDoptArray(CDoptArray& ArDoptArray, const std::vector<const CVarProps*>& plVarProps,
                                std::vector<int32_t>* panRows, int32_t AnBaseReps,
                                std::vector<int32_t>* panMarkedRows, bool bMarkAll) const;
    /// Not supported here ("CDsgPointArray::GetDoptIndex"); -1.
    virtual int32_t GetDoptIndex(int32_t AnPtNo) const;
    virtual bool IsValid() const { return HasExpectedNumPoints() && HasUniquePoints(); }
    virtual bool HasUniquePoints() const;
    virtual bool HasExpectedNumPoints() const { return false; }
    /// Appends points with undefined levels; returns the number of the first new one.
    virtual int32_t AddPoints(int32_t AnNumAddPoints);
    virtual void AddReplicates(int32_t AnPtNo, int32_t AnIncReps);
    virtual void AddReplicates(int32_t AnIncReps);
    virtual void DeletePoint(int32_t AnPointNo);
    virtual void AddLevel(int32_t AnVarNo, int32_t AnLevel);
    virtual void DeleteVariable(int32_t AnVarNo);
    virtual void DeleteMixVariable(int32_t AnVarNo, std::vector<int32_t>* ApanDeletedSams);
    /// Binds sample AnDataIdx to replicate AnReplNo of the first point whose notation equals sLIN
    /// exactly; returns the point number or -1.
    virtual int32_t AllocSampleByLIN(const std::string& sLIN, int32_t AnReplNo, int32_t AnDataIdx);
    /// Merges equal points into the earliest one.
    virtual void CompactArray();
    /// Counts, and with a pool positions, the unmapped samples of the points inside the group.
    virtual int32_t MapGroupSamples(const CLevelArray& ArGroup, std::vector<int32_t>* ApanIndexPool,
                                    std::vector<int32_t>* ApanSampleMap) const;
    virtual void Reset();
    /// What IsSamePoint compares: the level string (the name for reference points).
    virtual std::string PointKey(int32_t AnPointNo) const;

    // --- non-virtual operations ---------------------------------------------------------------------
    /// Checks "CDsgPointArray::Initialize(),1" to ",5"; returns AddPoints' result.
    int32_t Initialize(const std::vector<int32_t>& AanVarNumLevels,
                       const std::vector<int32_t>& AanLevelIndType, int32_t AnNumPoints);
    int32_t GetNumPoints() const { return m_nNumPoints; }
    CDsgPoint* GetPoint(int32_t AnPointNo);
    const CDsgPoint* GetPoint(int32_t AnPointNo) const;
    CPtCoord* GetCoord(int32_t AnPointNo);
    const CPtCoord* GetCoord(int32_t AnPointNo) const;
    int32_t GetNumVarLevels(int32_t AnVarNo) const;
    const std::vector<int32_t>& GetNumLevels() const { return m_anNumLevels; }
    const std::vector<int32_t>& GetLevelIndTypes() const { return m_anLevelIndType; }
    int32_t GetNumMixVars() const { return m_nNumMixVars; }
    /// Replicates without a row, over all points (64 bits).
    int64_t GetNumUnallocSamples() const;
    /// Replicates over all points.
    int64_t GetNumSamples() const;
    void ResetCursor()
    {
        m_nCursorPoint = -1;
        m_nCursorRepl = 0;
    }
    /// The next unallocated replicate after the cursor, or null at the end.
    CDsgPoint* GetNextUnallocSample(int32_t* pnPtNo, int32_t* pnReplNo);
    void UnallocAllSamples();
    void AddDoptReplicates(int32_t AnIncReps, int32_t AnBaseReps);
    void SetVariableLevel(int32_t AnVarNo, int32_t AnLevel, int32_t AnFirstPoint, int32_t AnNumPoints);
    void SetIndividualReplicates(const std::vector<int32_t>& ArRepFactors, int32_t AnFirst,
                                 int32_t AnNumRepl);
    /// Notation of every point, the first point of each notation kept.
    CLINIndex BuildLINIndex() const;

protected:
    bool m_bInitialized = false;
    int32_t m_nNumVars = 0;
    int32_t m_nNumPoints = 0;
    int32_t m_nNumMixVars = 0;
    std::vector<int32_t> m_anNumLevels;
    std::vector<int32_t> m_anLevelIndType;
    std::vector<std::unique_ptr<CPtCoord>> m_paCoords;
    std::vector<std::unique_ptr<CDsgPoint>> m_paPoints;
    int32_t m_nCursorPoint = -1;
    int32_t m_nCursorRepl = 0;
};

class CHomogenousPtAr : public CDsgPointArray {
public:
    int32_t GetNumReplicates(int32_t AnPointNo) const override;
    /// Not supported for one point ("CHomogenousPtAr::Addreplicates").
    void AddReplicates(int32_t AnPtNo, int32_t AnIncReps) override;
    void AddReplicates(int32_t AnIncReps) override;
    void CompactArray() override;
    void Reset() override;
    int32_t GetCommonReplicates() const { return m_nNumReplicates; }
    void SetCommonReplicates(int32_t n) { m_nNumReplicates = n; }

protected:
    int32_t m_nNumReplicates = 0;
};

class CRefPtAr : public CDsgPointArray {
public:
    void Initialize(const std::vector<std::string>& asNames);
    int32_t AddPoints(int32_t AnNumAddPoints) override;
    int32_t AddPoints(const std::vector<std::string>& asNames);
    std::string GetSamName(int32_t AnPointNo, int32_t AnReplNo) const override;
    std::string GetLIN(int32_t AnPointNo) const override;
    int32_t GetPtArType() const override { return PTA_REFERENCE; }
    void GetLevelValue(std::vector<int32_t>* ApanLevels, int32_t AnPointNo) const override;
    bool IsSamePoint(int32_t AnPt1, int32_t AnPt2) const override;
    bool HasExpectedNumPoints() const override { return true; }
    using CDsgPointArray::AddReplicates;
    /// Not supported ("CRefPtAr::AddReplicates()").
    void AddReplicates(int32_t AnIncReps) override;
    void DeletePoint(int32_t AnPointNo) override;
    void AddLevel(int32_t, int32_t) override {}
    void DeleteVariable(int32_t) override { CompactArray(); }
    void DeleteMixVariable(int32_t, std::vector<int32_t>*) override { CompactArray(); }
    int32_t MapGroupSamples(const CLevelArray& ArGroup, std::vector<int32_t>* ApanIndexPool,
                            std::vector<int32_t>* ApanSampleMap) const override;
    void Reset() override;
    std::string PointKey(int32_t AnPointNo) const override { return m_asNames[size_t(AnPointNo)]; }
    const std::string& GetName(int32_t n) const { return m_asNames[size_t(n)]; }

private:
    std::vector<std::string> m_asNames;
};

class CCentPtAr : public CHomogenousPtAr {
public:
    /// Check "CCentPtAr::Initialize()".
    void Initialize(int32_t AnNumVars, int32_t eDesignType, int32_t AnNumMixVars, int32_t AnDoptIndex);
    bool IsLeveled() const override { return m_eDesignType == dtLeveled; }
    int32_t GetDesignVarType() const override { return m_eDesignType; }
    std::string GetSamName(int32_t AnPointNo, int32_t AnReplNo) const override;
    std::string GetLIN(int32_t AnPointNo) const override;
    int32_t GetPtArType() const override { return PTA_CENTER; }
    void GetRealValue(std::vector<float>& arValues, int32_t AnPointNo,
                      const std::vector<const CVarProps*>& plVarProps) const override;
    int32_t GetDoptIndex(int32_t AnPtNo) const override;
    bool HasExpectedNumPoints() const override { return GetNumPoints() <= 1; }
    bool IsTwoLevel() const override { return true; }
    int32_t AddPoints(int32_t AnNumAddPoints) override;
    void AddReplicates(int32_t AnPtNo, int32_t AnIncReps) override;
    void AddReplicates(int32_t AnIncReps) override { CHomogenousPtAr::AddReplicates(AnIncReps); }
    void AddLevel(int32_t AnVarNo, int32_t AnLevel) override;

private:
    int32_t m_eDesignType = dtLeveled;
    int32_t m_nDoptIndex = -1;
};

class CStarPtAr : public CHomogenousPtAr {
public:
    /// Check "CStarPtAr::Initialize()".
    void Initialize(int32_t AnNumVars);
    std::string GetSamName(int32_t AnPointNo, int32_t AnReplNo) const override;
    std::string GetLIN(int32_t AnPointNo) const override;
    int32_t GetPtArType() const override { return PTA_STAR; }
    bool HasExpectedNumPoints() const override { return GetNumPoints() == 2 * GetNumVars(); }
    bool IsTwoLevel() const override { return true; }
    void AddLevel(int32_t AnVarNo, int32_t AnLevel) override;
};

/// The cube points of the factorial family, named "Cube" + three-digit number + replicate letters.
class CCubePtAr : public CHomogenousPtAr {
public:
    std::string GetSamName(int32_t AnPointNo, int32_t AnReplNo) const override;
    std::string GetLIN(int32_t AnPointNo) const override;
    int32_t GetPtArType() const override { return PTA_CUBE; }
    int32_t AddPoints(int32_t AnNumAddPoints) override;
    void DeletePoint(int32_t AnPointNo) override;
    void AddLevel(int32_t AnVarNo, int32_t AnLevel) override;

    virtual int32_t GetNumFullyVariedVars() const = 0;
    virtual bool GetNextFullyVariedVarNo(int32_t* pnVarNo) const;
    virtual int32_t GetLastFullyVariedVarNo() const { return GetNumVars() - 1; }
    /// Fills every point in standard order (check "CCubePtAr::CreateCube()").
    virtual void CreateCube();

    /// Checks "CCubePtAr::CreatePartialCube(),1" to ",7".
    void CreatePartialCube(int32_t AnFirstPoint, int32_t AnNumNewPoints, const CVarWord& AFullVars);
    /// AllocSampleByLIN; a found point without a name number takes AnNameNo (when 0 or more).
    int32_t AllocSampleByLINAndNameNo(const std::string& sLIN, int32_t AnReplNo, int32_t AnDataIdx,
                                      int32_t AnNameNo);
    /// Sets the name number of a point that has none (used by the binding of loaded rows).
    void ClaimNameNo(int32_t AnPointNo, int32_t AnNameNo);
    /// Points without a name number get the numbers after the highest one used.
    void AssignPointNameNos();
    const std::vector<int32_t>& GetPointNameNos() const { return m_anPointNameNos; }
    std::vector<int32_t>& PointNameNos() { return m_anPointNameNos; }

protected:
    std::vector<int32_t> m_anPointNameNos;
};

/// "Cube" + three digits + replicate letters: the point's name number and the replicate number.
/// Both outputs are -1 first; false for any other name.
bool ParseCubeSamName(const std::string& sName, int32_t* pnNameNo, int32_t* pnReplNo);
