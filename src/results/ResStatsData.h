#pragma once
// The result of the descriptive statistics analysis (file type 1010): per sample group and main X
// variable the number of values (matrix 58), mean (59), standard deviation (60), the correlation
// matrix of the variables (61, one plane per group, only when asked for) and the five percentiles
// (62, one plane per group).
//
// Image (16,636 bytes): 0 the result image (16,620), 16620 the sub-group flag, 16624 and 16628 two
// reserved fields, 16632 the number of groups. Files of format 13 and below hold the older
// 3,012-byte result image; the four fields follow it at 3012.

#include "results/ResFieldsData.h"

#include <cstdint>

class CResStatsData : public CResFieldsData<4> {
public:
    CResStatsData();
    ~CResStatsData() override;

    void BuildSpecificObjectInfo(CStringList* AplText) override;
    /// The result's detailed information alone (no warnings' text).
    void BuildDetailedObjectInfo(CStringList* AplText) override;

    std::unique_ptr<CMatrixBroker> CreateMatrixBroker() override;
    /// The number of groups for the group dimension; otherwise the base's answer.
    int32_t GetDimSize(int32_t nDimKind) override;
    /// The base's matrix; every group dimension's name list goes to SetGroupVectorNames.
    std::unique_ptr<CMatrix> CreateResultMatrix(int32_t nID) override;
    /// Names the groups of a group dimension; here only a check (a loaded result keeps the names
    /// stored with its matrices).
    virtual void SetGroupVectorNames(CNameList* ApVecNames);
    bool HasYVars() const override { return false; }
    bool IsDesignAnalysis() const override { return false; }
    bool IsEffectsCalculator() const override { return false; }

    void SetSubgroupFlag(int32_t n) { m_an[0] = n; }
    int32_t GetSubgroupFlag() const { return m_an[0]; }
    void SetReserved1(int32_t n) { m_an[1] = n; }
    int32_t GetReserved1() const { return m_an[1]; }
    void SetReserved2(int32_t n) { m_an[2] = n; }
    int32_t GetReserved2() const { return m_an[2]; }
    void SetNumGroups(int32_t n) { m_an[3] = n; }
    int32_t GetNumGroups() const { return m_an[3]; }
};
