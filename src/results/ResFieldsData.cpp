/*
 * Stores a result record that carries N 32-bit fields directly behind the base result's image. The
 * chunk steps let the base handle its own part and then copy m_an to or from the bytes after it,
 * so writer and reader must agree on the offsets. The two instantiations at the end supply the
 * code for 4 and 10 fields.
 */
#include "results/ResFieldsData.h"

#include "base/Assert.h"
#include "store/Record.h"
#include "store/SAQueue.h"

namespace {

constexpr int32_t FIRST_NEW_LAYOUT = 14;

} // namespace

template <int32_t N>
void CResFieldsData<N>::Initialize()
{
    CResData::Initialize();
    SetResultFileTypeCode(m_nFileType);
}

template <int32_t N>
int64_t CResFieldsData<N>::GetChunkSize(bool bOwnRecord) const
{
    // The base is asked without its own record because STRUCT_SIZE already includes the base
    // image.
    return CResData::GetChunkSize(false) + (bOwnRecord ? STRUCT_SIZE : 0);
}

template <int32_t N>
void CResFieldsData<N>::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(AppChunk != nullptr, "AppChunk != NULL", Tag("MakeChunk-1").c_str()))
        return;
    if (!VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", Tag("MakeChunk-2").c_str()))
        return;
    // Allocated before the base step so that the buffer has room for the fields as well.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    CResData::MakeChunk(AppChunk, ApSAQueue);
    for (int32_t i = 0; i < NUM_FIELDS; ++i)
        rec::PutI32(*AppChunk, size_t(CResData::STRUCT_SIZE + 4 * i), m_an[size_t(i)]);
}

template <int32_t N>
void CResFieldsData<N>::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(ApChunk != nullptr, "ApChunk != NULL", Tag("UseChunk-1").c_str()))
        return;
    if (!VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", Tag("UseChunk-2").c_str()))
        return;
    CResData::UseChunk(ApChunk, ApSAQueue);
    // For format 13 field 2 is read at 3012 + 8 = 3020, from format 14 on at CResData::STRUCT_SIZE
    // + 8.
    const int32_t off =
        ApSAQueue->GetFormatNumber() < FIRST_NEW_LAYOUT ? OLD_FIELDS_OFFSET : CResData::STRUCT_SIZE;
    for (int32_t i = 0; i < NUM_FIELDS; ++i)
        m_an[size_t(i)] = rec::GetI32(ApChunk, size_t(off + 4 * i));
}

template <int32_t N>
void CResFieldsData<N>::BuildDetailedObjectInfo(CStringList* AplText)
{
    if (!VCHECK_EXPR(AplText != nullptr, "AplText != NULL", Tag("BuildDetailedObjectInfo-1").c_str()))
        return;
    CResData::BuildDetailedObjectInfo(AplText);
    BuildTextWarningsInfo(AplText);
}

template <int32_t N>
bool CResFieldsData<N>::RunAnalysis()
{
    VCHECK_EXPR(GetMatrixBroker() != nullptr, "pMatrixBroker != NULL", Tag("RunAnalysis-1").c_str());
    return true;
}

template class CResFieldsData<4>;
template class CResFieldsData<10>;
