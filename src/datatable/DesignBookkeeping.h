#pragma once
// The bookkeeping of a design that a designed table keeps and a result's data-set record copies:
// the sample and variable counters, the further design value, the generators, confounding
// pattern and reference points, the reduction and the resolution. Each owner stores these fields
// in its own image; this part holds, copies and answers them.

#include "store/SmallRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

using CGeneratorList = std::vector<std::unique_ptr<CGenerator>>;
using CConfPatternList = std::vector<std::unique_ptr<CConfPattern>>;
using CRefPointList = std::vector<std::unique_ptr<CRefPoint>>;

class CDesignBookkeeping {
public:
    CDesignBookkeeping() = default;
    /// Copies every record of the lists.
    CDesignBookkeeping(const CDesignBookkeeping& src);
    CDesignBookkeeping(CDesignBookkeeping&&) noexcept = default;
    /// The copies are made before anything changes.
    CDesignBookkeeping& operator=(const CDesignBookkeeping& src);
    CDesignBookkeeping& operator=(CDesignBookkeeping&&) noexcept = default;
    ~CDesignBookkeeping() = default;

    int32_t GetNumCubeSam() const { return m_nNumCubeSam; }
    int32_t GetNumStarSam() const { return m_nNumStarSam; }
    int32_t GetNumReplicates() const { return m_nNumReplicates; }
    int32_t GetNumCenterSam() const { return m_nNumCenterSam; }
    int32_t GetNumDesignVar1() const { return m_nNumDesignVar1; }
    int32_t GetNumDesignVar2() const { return m_nNumDesignVar2; }
    int32_t GetNumNonDesignVar() const { return m_nNumNonDesignVar; }
    int32_t GetResInfoValue() const { return m_nResInfoValue; }
    CGeneratorList& GetGenerators() { return m_plGenerators; }
    const CGeneratorList& GetGenerators() const { return m_plGenerators; }
    CConfPatternList& GetConfPattern() { return m_plConfPattern; }
    const CConfPatternList& GetConfPattern() const { return m_plConfPattern; }
    CRefPointList& GetRefPoints() { return m_plRefPoints; }
    const CRefPointList& GetRefPoints() const { return m_plRefPoints; }
    /// The sum of the reference points' replicate counts (their numbers).
    int32_t GetNumRefSamReplicates() const;
    int32_t GetReduction() const { return m_nReduction; }
    int32_t GetResolution() const { return m_nResolution; }

protected:
    int32_t m_nNumCubeSam = 0;
    int32_t m_nNumStarSam = 0;
    int32_t m_nNumReplicates = 0;
    int32_t m_nNumCenterSam = 0;
    int32_t m_nNumDesignVar1 = 0;
    int32_t m_nNumDesignVar2 = 0;
    int32_t m_nNumNonDesignVar = 0;
    int32_t m_nResInfoValue = 0;
    CGeneratorList m_plGenerators;
    CConfPatternList m_plConfPattern;
    CRefPointList m_plRefPoints;
    int32_t m_nReduction = 0;
    int32_t m_nResolution = 0;
};
