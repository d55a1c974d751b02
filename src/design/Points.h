#pragma once
// One design point: CDsgPoint holds its replicates and the table row (sample number, from 1) bound
// to each; a coordinate (CPtCoordNL for level-coded designs, CPtCoordCont for mixture and
// D-optimal designs) holds one level character per design variable. Both store level indexes
// ("1" for level 0 ... "K" for level 19, "." undefined); the two-level notation is made on request.

#include "design/Levels.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDsgPoint {
public:
    CDsgPoint() = default;

    /// Gives a fresh point AnNumReps unallocated replicates. Checks "CDsgPoint::Initialize()".
    void Initialize(int32_t AnNumReps);
    int32_t GetNumReplicates() const { return static_cast<int32_t>(m_aSamples.size()); }
    int32_t GetNumAllocSamples() const { return m_nNumAllocRepl; }
    /// The sample bound to a replicate, SI_UNDEFINED when none (checks "CDsgPoint::GetSampleIdx()").
    int32_t GetSampleIdx(int32_t AnReplNo) const;
    bool IsAllocated(int32_t AnReplNo) const;
    /// Appends AnIncReps unallocated replicates (check "CDsgPoint::AddReplicates()").
    void AddReplicates(int32_t AnIncReps);
    /// Binds a sample to replicate GetNumAllocSamples(); returns the replicate used, -1 when
    /// refused (checks "CDsgPoint::AllocSample()").
    int32_t AllocSample(int32_t AnDataIdx);
    /// Binds a sample to a given free replicate; false when refused (checks
    /// "CDsgPoint::AllocSampleAtRepl()").
    bool AllocSampleAtRepl(int32_t AnDataIdx, int32_t AnReplNo);
    /// Appends the other point's replicates with their samples and empties it; null does nothing.
    void AbsorbPoint(CDsgPoint* pOther);
    void UnallocAll();
    void RemoveAll();

private:
    int32_t m_nNumAllocRepl = 0;
    std::vector<int32_t> m_aSamples;
};

class CPtCoord {
public:
    virtual ~CPtCoord() = default;
    virtual void Initialize(int32_t AnNumVars) = 0;
    int32_t GetNumVars() const { return static_cast<int32_t>(m_sLevels.size()); }
    /// Checks "CPtCoordNL::SetVarValue()".
    virtual void SetVarValue(int32_t AnVarNo, int32_t AnVarLevel);
    /// The level index, -1 for "." (checks under the class's tag).
    virtual int32_t GetVarValue(int32_t AnVarNo) const;
    const std::string& GetValueString() const { return m_sLevels; }
    /// The level-indicator notation for the given level-indicator types.
    virtual std::string GetLINXL(const std::vector<int32_t>& AranLIType) const = 0;
    /// The levels of every variable (check "CPtCoord::GetLevelValue()").
    void GetLevelValue(std::vector<int32_t>* ApanLevels) const;
    virtual bool IsLeveled() const = 0;
    virtual void AddVariable(int32_t AnVarNo, int32_t AnLevel) = 0;
    /// Returns the new number of variables (-1 when not supported).
    virtual int32_t AppendVariable(int32_t AnLevel) = 0;
    /// Check "CPtCoordNL::DeleteVariable()".
    virtual void DeleteVariable(int32_t AnVarNo);
    /// A level was inserted at AnLevel: a level at or above it moves up (check
    /// "CPtCoordNL::AddLevel()").
    virtual void AddLevel(int32_t AnVarNo, int32_t AnLevel);
    void RemoveAll() { m_sLevels.clear(); }
    virtual void Initialize(const std::vector<int32_t>& AanLevels) = 0;
    virtual void DeleteLevel(int32_t AnVarNo, int32_t AnLevel) = 0;
    /// SetVarValue for every variable (checks "CPtCoord::SetValue()").
    void SetValue(const std::vector<int32_t>& AanLevels);

protected:
    std::string m_sLevels;
};

class CPtCoordNL : public CPtCoord {
public:
    /// Checks "CPtCoordNL::Initialize()".
    void Initialize(int32_t AnNumVars) override;
    void Initialize(const std::vector<int32_t>& AanLevels) override;
    /// Checks "CPtCoordNL::GetLINXL(),1" and ",2".
    std::string GetLINXL(const std::vector<int32_t>& AranLIType) const override;
    bool IsLeveled() const override { return true; }
    /// Checks "CPtCoordNL::AddVariable()".
    void AddVariable(int32_t AnVarNo, int32_t AnLevel) override;
    /// Check "CPtCoordNL::AppendVariable()".
    int32_t AppendVariable(int32_t AnLevel) override;
    /// Checks "CPtCoordNL::DeleteLevel()".
    void DeleteLevel(int32_t AnVarNo, int32_t AnLevel) override;
};

class CPtCoordCont : public CPtCoord {
public:
    /// Check "AnNumVars > 0" ("CPtCoordNL::Initialize()").
    void Initialize(int32_t AnNumVars) override;
    void Initialize(const std::vector<int32_t>& AanLevels) override;
    int32_t GetVarValue(int32_t AnVarNo) const override;
    /// Not a leveled notation: reports "CPtCoordCont::GetLINXL-1" and returns the level string.
    std::string GetLINXL(const std::vector<int32_t>& AranLIType) const override;
    bool IsLeveled() const override { return false; }
    void AddVariable(int32_t AnVarNo, int32_t AnLevel) override;
    int32_t AppendVariable(int32_t AnLevel) override;
    void DeleteLevel(int32_t AnVarNo, int32_t AnLevel) override;
};
