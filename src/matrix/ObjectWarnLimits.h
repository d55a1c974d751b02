#pragma once
// The fourteen limits of the outlier and model warnings of an analysis, with their defaults and
// the bounds the set-up dialog accepts.
//
// Record (16 bytes, structure id 27): the head {1, key, 25, 4} of one float record holding the
// 25-entry block (entries 0-13 the limits, 14-24 reserved).

#include "store/Chunkable.h"

#include <array>
#include <cstdint>

inline constexpr int32_t FIRST_OWL_IDX = 0, LAST_OWL_IDX = 13;

class CObjectWarnLimits : public CChunkable {
    DECLARE_SERIAL(CObjectWarnLimits)

public:
    static constexpr int32_t STRUCT_SIZE = 16;
    static constexpr int32_t NUM_ENTRIES = 25;
    static constexpr int32_t BLOCK_BYTES = NUM_ENTRIES * 4;

    /// Every limit at its default, the reserved entries 0.
    CObjectWarnLimits();
    CObjectWarnLimits(const CObjectWarnLimits& src);
    /// Copies limits 0 to 13; the reserved entries stay.
    CObjectWarnLimits& operator=(const CObjectWarnLimits& src);
    ~CObjectWarnLimits() override = default;

    void SetDefaults();
    /// Default, smallest and largest value of a limit. An index below 0 fails
    /// "CObjectWarnLimits::GetDefObjectWarnLimit-1" (above 13: "-2"; likewise for the others)
    /// and gives 0.
    static float GetDefObjectWarnLimit(int32_t iIdx);
    static float GetMinObjectWarnLimit(int32_t iIdx);
    static float GetMaxObjectWarnLimit(int32_t iIdx);
    /// One limit; an index outside 0..13 fails "-1"/"-2" and gives 0 (the setter changes nothing).
    float GetObjectWarnLimit(int32_t iIdx) const;
    void SetObjectWarnLimit(int32_t iIdx, float fValue);

#define VELT_OWL_ACCESSORS(i)                                                                                \
    float GetWarnLimit##i() const                                                                            \
    {                                                                                                        \
        return m_Block[i];                                                                                   \
    }                                                                                                        \
    void SetWarnLimit##i(float f)                                                                            \
    {                                                                                                        \
        m_Block[i] = f;                                                                                      \
    }
    VELT_OWL_ACCESSORS(0)
    VELT_OWL_ACCESSORS(1)
    VELT_OWL_ACCESSORS(2)
    VELT_OWL_ACCESSORS(3)
    VELT_OWL_ACCESSORS(4)
    VELT_OWL_ACCESSORS(5)
    VELT_OWL_ACCESSORS(6)
    VELT_OWL_ACCESSORS(7)
    VELT_OWL_ACCESSORS(8)
    VELT_OWL_ACCESSORS(9)
    VELT_OWL_ACCESSORS(10)
    VELT_OWL_ACCESSORS(11)
    VELT_OWL_ACCESSORS(12)
    VELT_OWL_ACCESSORS(13)
#undef VELT_OWL_ACCESSORS

    /// The whole block of 25 floats (for callers that copy all 100 bytes).
    const float* GetLimits() const
    {
        return m_Block.data();
    }
    /// Replaces the whole block from 100 bytes as GetLimits gives them (little-endian floats).
    void SetLimitsFromBytes(const uint8_t* pBytes);

    int64_t GetChunkSize(bool bOwnRecord) const override
    {
        return (bOwnRecord ? STRUCT_SIZE : 0) + 16 + BLOCK_BYTES;
    }
    /// Checks "CObjectWarnLimits::MakeChunk-1" and "-2".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CObjectWarnLimits::UseChunk-1" and "-2". A stored block of another size is a
    /// damaged file.
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override
    {
        return STRUCT_SIZE;
    }
    /// The 100 bytes of the block, raw.
    void Serialize(plat::CArchive& ar) override;

private:
    std::array<float, NUM_ENTRIES> m_Block{};
};
