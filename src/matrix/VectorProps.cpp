/*
 * Converts the state shared by sample and variable records to and from two forms: a 28-byte chunk
 * prefix and an archive stream. The chunk carries the selection, the archive does not. Both forms
 * hand the weighting to the embedded weight at a fixed place in their order.
 */
#include "matrix/VectorProps.h"

#include "base/Assert.h"
#include "platform/Archive.h"
#include "store/Record.h"

#include <cmath>

IMPLEMENT_SERIAL(CVectorProps, CChunkable, plat::VERSIONABLE_SCHEMA | 2)

void CVectorProps::Passify(float x)
{
    const float fSmall = 0.0001f;
    const float fA = fSmall / x;
    m_Weight.SetCode(WC_PASSIFIED);
    // With x = 2, A becomes 0.00005; a zero x divides to infinity, so A falls back to 0.0001.
    m_Weight.SetA(std::isfinite(fA) ? fA : fSmall);
}

void CVectorProps::Initialize()
{
    m_Weight.Initialize();
}

void CVectorProps::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(AppChunk != nullptr, "CVectorProps::MakeChunk-1"))
        return;
    VCHECK(ApSAQueue != nullptr, "CVectorProps::MakeChunk-2");
    // The size is virtual, so a derived record gets its full length (92 bytes for CVarProps)
    // although only the first 28 are filled here.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(static_cast<size_t>(GetStructSize()));
    uint8_t* p = *AppChunk;
    rec::PutI32(p, 0, m_bSelected ? 1 : 0);
    rec::PutI32(p, 4, m_bKeptOut ? 1 : 0);
    rec::PutI32(p, 8, m_nLockLevel);
    rec::PutI32(p, 12, m_nRawVecNo);
    uint8_t* pWeight = p + 16;
    m_Weight.MakeChunk(&pWeight, ApSAQueue);
}

void CVectorProps::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(ApChunk != nullptr, "CVectorProps::UseChunk-1"))
        return;
    VCHECK(ApSAQueue != nullptr, "CVectorProps::UseChunk-2");
    m_bSelected = rec::GetI32(ApChunk, 0) != 0;
    m_bKeptOut = rec::GetI32(ApChunk, 4) != 0;
    m_nLockLevel = rec::GetI32(ApChunk, 8);
    m_nRawVecNo = rec::GetI32(ApChunk, 12);
    m_Weight.UseChunk(ApChunk + 16, ApSAQueue);
}

void CVectorProps::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nLockLevel;
        ar.WriteClass(RUNTIME_CLASS(CWeight));
        m_Weight.Serialize(ar);
        ar.WriteBool32(m_bKeptOut);
        ar << m_nRawVecNo;
    } else {
        // The schema of this class's record, read by whoever read the record before calling us.
        const uint32_t nSchema = ar.GetObjectSchema();
        ar >> m_nLockLevel;
        ar.ReadClass(RUNTIME_CLASS(CWeight));
        m_Weight.Serialize(ar);
        // Schema 1 data ends after the weight, so both fields then keep their current values; an
        // all-ones schema is read like the newer layout.
        if (nSchema == 0xFFFFFFFFu || nSchema > 1) {
            m_bKeptOut = ar.ReadBool32();
            ar >> m_nRawVecNo;
        }
    }
    CChunkable::Serialize(ar);
}
