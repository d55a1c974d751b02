#pragma once
// What sample and variable properties share: the editor's selection, the kept-out flag, the lock
// level, the vector's number in its data table and its weighting.
//
// Record (28 bytes): 0 selected flag, 4 kept-out flag, 8 lock level, 12 raw vector number, 16 the
// weight's record (code, A, B). Archive form (schema 2): lock level, the weight's class record
// and data, kept-out flag, raw vector number; schema 1 ends after the weight.

#include "store/Chunkable.h"
#include "store/SmallRecords.h"

#include <cstdint>

class CVectorProps : public CChunkable {
    DECLARE_SERIAL(CVectorProps)

public:
    static constexpr int32_t STRUCT_SIZE = 28;

    CVectorProps() = default;
    CVectorProps(const CVectorProps&) = default;
    CVectorProps& operator=(const CVectorProps&) = default;
    ~CVectorProps() override = default;

    bool IsSelected() const { return m_bSelected; }
    void SetSelected(bool b) { m_bSelected = b; }
    bool IsKeptOut() const { return m_bKeptOut; }
    void SetKeptOut(bool b) { m_bKeptOut = b; }
    /// LL_NO_LOCK 0 ... LL_STRONG_LOCK 3 (base/Codes.h).
    int32_t GetLockLevel() const { return m_nLockLevel; }
    void SetLockLevel(int32_t n) { m_nLockLevel = n; }
    /// The vector's number in its data table (start number plus 0-based position).
    int32_t GetRawVecNo() const { return m_nRawVecNo; }
    void SetRawVecNo(int32_t n) { m_nRawVecNo = n; }
    CWeight& GetWeight() { return m_Weight; }
    const CWeight& GetWeight() const { return m_Weight; }
    void SetWeight(const CWeight& w) { m_Weight = w; }
    /// Copied by assignment; neither stored nor serialized.
    int32_t GetSpare() const { return m_nSpare; }
    void SetSpare(int32_t n) { m_nSpare = n; }

    /// Weight code 4 (passified) with constant A = 0.0001 / x in single precision. A divisor
    /// that gives no finite constant (0, infinity) leaves A at 0.0001.
    void Passify(float x);

    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override { return bOwnRecord ? GetStructSize() : 0; }
    /// Checks "CVectorProps::MakeChunk-1" (AppChunk given) and "-2" (queue given).
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CVectorProps::UseChunk-1" and "-2".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    void Serialize(plat::CArchive& ar) override;

private:
    bool m_bSelected = false;
    bool m_bKeptOut = false;
    int32_t m_nLockLevel = 0;
    int32_t m_nRawVecNo = 0;
    CWeight m_Weight;
    int32_t m_nSpare = 0;
};

/// Weight code of a passified vector.
inline constexpr int32_t WC_PASSIFIED = 4;
