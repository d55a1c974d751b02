/*
 * Keeps a block of warning limits, each with a fixed default, minimum and maximum, and moves the
 * block to and from native files and archives. Construction fills in the defaults, and access by
 * index is checked first. Native storage takes two steps: MakeChunk or UseChunk handles the record
 * head and queues an item, and that item later writes or reads the floats through its owner.
 * Serialize does without the queue and handles the same block directly.
 */
#include "matrix/ObjectWarnLimits.h"

#include "base/Assert.h"
#include "platform/Archive.h"
#include "store/KestFile.h"
#include "store/Record.h"
#include "store/SAQueue.h"

IMPLEMENT_SERIAL(CObjectWarnLimits, CChunkable, 1)

namespace {

struct SLimitRow {
    float fDef, fMin, fMax;
};

// Row i belongs to limit index i, so moving a row changes what an index means. Index 3, for
// instance, has the default 50 and the range 10 to 1000.
constexpr SLimitRow kLimits[LAST_OWL_IDX + 1] = {
    {3.0f, 2.0f, 10.0f},     // leverage
    {6.0f, 0.0f, 15.0f},     // residual variance increase, percent
    {2.0f, 1.5f, 5.0f},      // calibrated / validated multiple correlation
    {50.0f, 10.0f, 1000.0f}, // statistical condition number
    {0.5f, 0.2f, 0.7f},      // calibrated / validated residual variance
    {20.0f, 5.0f, 90.0f},    // total explained variance, percent
    {1.3f, 1.0f, 3.0f},      // validated / calibrated multiple correlation
    {3.0f, 2.0f, 10.0f},     // sample outlier, calibration
    {2.6f, 2.0f, 10.0f},     // sample outlier, validation
    {3.0f, 2.0f, 10.0f},     // variable outlier, calibration
    {3.0f, 2.0f, 10.0f},     // variable outlier, validation
    {0.75f, 0.5f, 1.0f},     // validated / calibrated residual variance
    {3.0f, 2.0f, 10.0f},     // individual value outlier, calibration
    {2.6f, 2.0f, 10.0f},     // individual value outlier, validation
};

// The tags name the calling method, and the upper bound is tested only if the lower one holds.
// Getters answer 0 after a failure, which can also be a real value: the minimum at index 1 is 0.
bool CheckIndex(int32_t iIdx, const char* sTag1, const char* sTag2)
{
    return VCHECK_EXPR(iIdx >= FIRST_OWL_IDX, "iIdx >= FIRST_OWL_IDX", sTag1) &&
           VCHECK_EXPR(iIdx <= LAST_OWL_IDX, "iIdx <= LAST_OWL_IDX", sTag2);
}

/// The 100-byte block as one record of 25 floats.
class COwlBlockQItem : public CSAQueueItem {
public:
    // The item keeps a bare pointer, so the limits object has to stay alive until the queue has
    // dealt with the item.
    COwlBlockQItem(const rec::SRecordHead& head, CObjectWarnLimits* pOwner)
        : CSAQueueItem(head), m_pOwner(pOwner)
    {}

    void LoadData(CKestFile& file, int64_t nOffset, CSAQueue& queue) override
    {
        // The payload must be exactly 25 floats of 4 bytes, because SetLimitsFromBytes reads 100
        // bytes without being given a length.
        if (nNumEntries != CObjectWarnLimits::NUM_ENTRIES || nStructSize != 4)
            store_detail::ThrowDamaged();
        queue.Tick(GetPayloadSize());
        const store_detail::CPayload buf = store_detail::ReadPayload(file, nOffset, GetPayloadSize());
        m_pOwner->SetLimitsFromBytes(buf.data());
    }

    void SaveData(CKestFile& file, CSAQueue& queue) override
    {
        uint8_t buf[CObjectWarnLimits::BLOCK_BYTES];
        // Writes the whole block, not just the entries that have a limit index. Entry 3 starts at
        // byte 12.
        for (int32_t i = 0; i < CObjectWarnLimits::NUM_ENTRIES; ++i)
            rec::PutF32(buf, 4 * size_t(i), m_pOwner->GetLimits()[i]);
        queue.Tick(GetPayloadSize());
        store_detail::WriteBytes(file, buf, sizeof buf);
    }

private:
    CObjectWarnLimits* m_pOwner;
};

} // namespace

CObjectWarnLimits::CObjectWarnLimits()
{
    SetDefaults();
}

CObjectWarnLimits::CObjectWarnLimits(const CObjectWarnLimits& src) : CChunkable(src)
{
    SetDefaults();
    *this = src;
}

CObjectWarnLimits& CObjectWarnLimits::operator=(const CObjectWarnLimits& src)
{
    // Copies the indexed limits only; any other entries of the target's block keep their values.
    for (int32_t i = FIRST_OWL_IDX; i <= LAST_OWL_IDX; ++i)
        m_Block[size_t(i)] = src.m_Block[size_t(i)];
    return *this;
}

void CObjectWarnLimits::SetDefaults()
{
    for (int32_t i = FIRST_OWL_IDX; i <= LAST_OWL_IDX; ++i)
        m_Block[size_t(i)] = kLimits[i].fDef;
}

float CObjectWarnLimits::GetDefObjectWarnLimit(int32_t iIdx)
{
    if (!CheckIndex(iIdx, "CObjectWarnLimits::GetDefObjectWarnLimit-1",
                    "CObjectWarnLimits::GetDefObjectWarnLimit-2"))
        return 0.0f;
    return kLimits[iIdx].fDef;
}

float CObjectWarnLimits::GetMinObjectWarnLimit(int32_t iIdx)
{
    if (!CheckIndex(iIdx, "CObjectWarnLimits::GetMinObjectWarnLimit-1",
                    "CObjectWarnLimits::GetMinObjectWarnLimit-2"))
        return 0.0f;
    return kLimits[iIdx].fMin;
}

float CObjectWarnLimits::GetMaxObjectWarnLimit(int32_t iIdx)
{
    if (!CheckIndex(iIdx, "CObjectWarnLimits::GetMaxObjectWarnLimit-1",
                    "CObjectWarnLimits::GetMaxObjectWarnLimit-2"))
        return 0.0f;
    return kLimits[iIdx].fMax;
}

float CObjectWarnLimits::GetObjectWarnLimit(int32_t iIdx) const
{
    if (!CheckIndex(iIdx, "CObjectWarnLimits::GetObjectWarnLimit-1",
                    "CObjectWarnLimits::GetObjectWarnLimit-2"))
        return 0.0f;
    return m_Block[size_t(iIdx)];
}

void CObjectWarnLimits::SetObjectWarnLimit(int32_t iIdx, float fValue)
{
    if (!CheckIndex(iIdx, "CObjectWarnLimits::SetObjectWarnLimit-1",
                    "CObjectWarnLimits::SetObjectWarnLimit-2"))
        return;
    // Stores the value as given. It is not held to the minimum and maximum, which a caller has to
    // ask for and apply.
    m_Block[size_t(iIdx)] = fValue;
}

void CObjectWarnLimits::SetLimitsFromBytes(const uint8_t* pBytes)
{
    if (!pBytes)
        return;
    for (int32_t i = 0; i < NUM_ENTRIES; ++i)
        m_Block[size_t(i)] = rec::GetF32(pBytes, 4 * size_t(i));
}

void CObjectWarnLimits::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(AppChunk != nullptr, "CObjectWarnLimits::MakeChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CObjectWarnLimits::MakeChunk-2"))
        return;
    // Allocates only when the caller brings no chunk; one passed in must have room for the head at
    // offset 0.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    // The same head goes into the chunk and into the queued item, so both carry one key.
    rec::SRecordHead h{SID_FLOATS, ApSAQueue->NextKey(), NUM_ENTRIES, 4};
    rec::PutHead(*AppChunk, 0, h);
    ApSAQueue->Push(std::make_unique<COwlBlockQItem>(h, this));
}

void CObjectWarnLimits::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(ApChunk != nullptr, "CObjectWarnLimits::UseChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CObjectWarnLimits::UseChunk-2"))
        return;
    rec::SRecordHead h = rec::GetHead(ApChunk, 0);
    // An empty head means that no block was stored, so the present limits stay.
    if (h.IsEmpty())
        return;
    if (h.nStructID != SID_FLOATS || h.nNumEntries != NUM_ENTRIES || h.nStructSize != 4)
        store_detail::ThrowDamaged();
    ApSAQueue->Push(std::make_unique<COwlBlockQItem>(h, this));
}

void CObjectWarnLimits::Serialize(plat::CArchive& ar)
{
    uint8_t buf[BLOCK_BYTES];
    if (ar.IsStoring()) {
        for (int32_t i = 0; i < NUM_ENTRIES; ++i)
            rec::PutF32(buf, 4 * size_t(i), m_Block[size_t(i)]);
        ar.Write(buf, sizeof buf);
    } else {
        ar.ReadExact(buf, sizeof buf);
        SetLimitsFromBytes(buf);
    }
    // The base class comes after the block both when storing and when loading; the two orders have
    // to agree.
    CChunkable::Serialize(ar);
}
