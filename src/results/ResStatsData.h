#pragma once
// The result of the descriptive statistics analysis (file type 1010): per sample group and main X
// variable the number of values (matrix 58), mean (59), standard deviation (60), the correlation
// matrix of the variables (61, one plane per group, only when asked for) and the five percentiles
// (62, one plane per group).
//
// Image (16,636 bytes): 0 the result image (16,620), 16620 the sub-group flag, 16624 and 16628 two
// reserved fields, 16632 the number of groups. Files of format 13 and below hold the older
// 3,012-byte result image; the four fields follow it at 3012.

#include "results/ResData.h"

#include <cstdint>

class CResStatsData : public CResData {
public:
    static constexpr int32_t STRUCT_SIZE = CResData::STRUCT_SIZE + 16;
    static constexpr int32_t OLD_FIELDS_OFFSET = 3012;

    CResStatsData();
    ~CResStatsData() override;

    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    /// Checks "CResStatsData::MakeChunk-1" and "-2".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CResStatsData::UseChunk-1" and "-2".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    void BuildSpecificObjectInfo(CStringList* AplText) override;
    void BuildDetailedObjectInfo(CStringList* AplText) override;

    /// Checks that the matrix catalogue exists ("CResStatsData::RunAnalysis-1").
    bool RunAnalysis() override;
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

    void SetSubgroupFlag(int32_t n) { m_nSubgroupFlag = n; }
    int32_t GetSubgroupFlag() const { return m_nSubgroupFlag; }
    void SetReserved1(int32_t n) { m_nReserved1 = n; }
    int32_t GetReserved1() const { return m_nReserved1; }
    void SetReserved2(int32_t n) { m_nReserved2 = n; }
    int32_t GetReserved2() const { return m_nReserved2; }
    void SetNumGroups(int32_t n) { m_nNumGroups = n; }
    int32_t GetNumGroups() const { return m_nNumGroups; }

protected:
    int32_t m_nSubgroupFlag = 0;
    int32_t m_nReserved1 = 0;
    int32_t m_nReserved2 = 0;
    int32_t m_nNumGroups = 0;
};
