/*
 * Stores the value of a variable's level, a text or a number, in a fixed record and in an archive,
 * and gives it as text. The record holds the bare value with nothing that tells its kind, so
 * whoever reads it must already know which class to create.
 */
#include "matrix/VarLevel.h"

#include "base/Assert.h"
#include "numeric/Text.h"
#include "platform/Archive.h"
#include "store/Record.h"

IMPLEMENT_SERIAL(CVarLevel, CChunkable, 1)
IMPLEMENT_SERIAL(CVarLevelCat, CVarLevel, 1)
IMPLEMENT_SERIAL(CVarLevelCont, CVarLevel, 1)

void CVarLevel::Serialize(plat::CArchive& ar)
{
    CChunkable::Serialize(ar);
}

// --- CVarLevelCat ----------------------------------------------------------------------------

CVarLevelCat::CVarLevelCat(const char* sText)
{
    if (VCHECK(sText != nullptr, "CVarLevelCat::CVarLevelCat-1"))
        m_sText = sText;
}

void CVarLevelCat::GetStrValue(std::string* pOut) const
{
    if (VCHECK(pOut != nullptr, "CVarLevelCat::GetStrValue"))
        *pOut = m_sText;
}

void CVarLevelCat::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(AppChunk != nullptr, "CVarLevelCat::MakeChunk-1"))
        return;
    VCHECK(ApSAQueue != nullptr, "CVarLevelCat::MakeChunk-2");
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    // 16 UTF-16 units take up the whole 32-byte record, which is why the text starts at offset 0.
    rec::PutText(*AppChunk, 16, m_sText);
}

void CVarLevelCat::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(ApChunk != nullptr, "CVarLevelCat::UseChunk-1"))
        return;
    VCHECK(ApSAQueue != nullptr, "CVarLevelCat::UseChunk-2");
    m_sText = rec::GetText(ApChunk, 16);
}

void CVarLevelCat::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_sText;
    else
        ar >> m_sText;
    // The value goes before the base part in both directions; loading depends on that same order.
    CVarLevel::Serialize(ar);
}

// --- CVarLevelCont ---------------------------------------------------------------------------

void CVarLevelCont::GetStrValue(std::string* pOut) const
{
    // The text is limited to three decimals while the record and the archive carry the float
    // itself, so a value such as 0.12345 cannot be recovered from this text.
    if (VCHECK(pOut != nullptr, "CVarLevelCont::GetStrValue"))
        *pOut = FormatFloat(m_fValue, 1, 3);
}

void CVarLevelCont::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(AppChunk != nullptr, "CVarLevelCont::MakeChunk-1"))
        return;
    VCHECK(ApSAQueue != nullptr, "CVarLevelCont::MakeChunk-2");
    // Only a null target is allocated; a buffer brought by the caller is written in place.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    rec::PutF32(*AppChunk, 0, m_fValue);
}

void CVarLevelCont::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(ApChunk != nullptr, "CVarLevelCont::UseChunk-1"))
        return;
    VCHECK(ApSAQueue != nullptr, "CVarLevelCont::UseChunk-2");
    m_fValue = rec::GetF32(ApChunk, 0);
}

void CVarLevelCont::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_fValue;
    else
        ar >> m_fValue;
    CVarLevel::Serialize(ar);
}
