/*
 * Copies, stores and reloads the property record of one sample. There are two stored forms:
 * MakeChunk and UseChunk work at fixed byte offsets and have to agree on each of them, while
 * Serialize writes a stream in which the order counts. The CVectorProps part is left to the base
 * class and stands first in the record but last in the archive.
 */
#include "matrix/SamProps.h"

#include "base/Assert.h"
#include "platform/Archive.h"
#include "store/Record.h"

IMPLEMENT_SERIAL(CSamProps, CVectorProps, 1)

CSamProps::CSamProps(const CSamProps& src) : CVectorProps(src)
{
    *this = src;
}

CSamProps& CSamProps::operator=(const CSamProps& src)
{
    if (this == &src)
        return *this;
    CVectorProps::operator=(src);
    m_nTestSampleCode = src.m_nTestSampleCode;
    m_nCrossValSegment = src.m_nCrossValSegment;
    m_nSampleType = src.m_nSampleType;
    m_nDesignPoint = src.m_nDesignPoint;
    m_nReplicate = src.m_nReplicate;
    m_Name.SetName(src.m_Name.GetName());
    return *this;
}

// A sample with test-sample code -1 and segment 3 gives 1 for VM_NONE and VM_LEVERAGE, -1 for
// VM_TESTSET and 3 for VM_CROSSVAL.
int32_t CSamProps::GetSampleRunCode(int32_t nValidationMethod) const
{
    switch (nValidationMethod) {
    case VM_NONE:
    case VM_LEVERAGE:
        return 1;
    case VM_TESTSET:
        return m_nTestSampleCode;
    case VM_CROSSVAL:
        return m_nCrossValSegment;
    default:
        VCHECK(false, "CSamProps::GetSampleRunCode-1");
        return 0;
    }
}

// The five numbers keep their values here; only the base part and the name are initialized.
void CSamProps::Initialize()
{
    CVectorProps::Initialize();
    m_Name.Initialize();
}

void CSamProps::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(AppChunk != nullptr, "CSamProps::MakeChunk-1"))
        return;
    VCHECK(ApSAQueue != nullptr, "CSamProps::MakeChunk-2");
    // A buffer passed in is filled in place; for a null one a zeroed record is allocated and
    // handed back through AppChunk.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(static_cast<size_t>(GetStructSize()));
    CVectorProps::MakeChunk(AppChunk, ApSAQueue);
    uint8_t* p = *AppChunk;
    rec::PutI32(p, 28, m_nTestSampleCode);
    rec::PutI32(p, 32, m_nCrossValSegment);
    rec::PutI32(p, 36, m_nSampleType);
    rec::PutI32(p, 40, m_nDesignPoint);
    rec::PutI32(p, 44, m_nReplicate);
    // 40 UTF-16 units are 80 bytes, so the name fills bytes 48 to 127, up to the end of the
    // record.
    rec::PutText(p + 48, 40, m_Name.GetName());
}

void CSamProps::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(ApChunk != nullptr, "CSamProps::UseChunk-1"))
        return;
    VCHECK(ApSAQueue != nullptr, "CSamProps::UseChunk-2");
    CVectorProps::UseChunk(ApChunk, ApSAQueue);
    m_nTestSampleCode = rec::GetI32(ApChunk, 28);
    m_nCrossValSegment = rec::GetI32(ApChunk, 32);
    m_nSampleType = rec::GetI32(ApChunk, 36);
    m_nDesignPoint = rec::GetI32(ApChunk, 40);
    m_nReplicate = rec::GetI32(ApChunk, 44);
    m_Name.SetName(rec::GetText(ApChunk + 48, 40));
}

void CSamProps::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_nTestSampleCode << m_nCrossValSegment << m_nSampleType << m_nDesignPoint << m_nReplicate;
    else
        ar >> m_nTestSampleCode >> m_nCrossValSegment >> m_nSampleType >> m_nDesignPoint >> m_nReplicate;
    ar.SerializeClass(RUNTIME_CLASS(CName));
    m_Name.Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(CVectorProps));
    CVectorProps::Serialize(ar);
}
