/*
 * Stores one settings tree behind a file information record in a single block. Copying,
 * initialising, sizing, writing and reading all handle the CFIB part first and m_Directory second,
 * and both parts share one CSAQueue, so writing and reading must keep that same order.
 */
#include "datatable/DataDefs.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "store/Record.h"

CDataDefs& CDataDefs::operator=(const CDataDefs& src)
{
    if (this != &src) {
        CFIB::operator=(src);
        m_Directory = src.m_Directory;
    }
    return *this;
}

void CDataDefs::Initialize()
{
    CFIB::Initialize();
    SetFileTypeCode(FTC_DATADEFAULTS);
    m_Directory.Initialize();
}

int64_t CDataDefs::GetChunkSize(bool bOwnRecord) const
{
    // Both parts are asked without their own records because STRUCT_SIZE already counts them: 260
    // + 16 = 276.
    return CFIB::GetChunkSize(false) + (bOwnRecord ? STRUCT_SIZE : 0) + m_Directory.GetChunkSize(false);
}

void CDataDefs::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(AppChunk != nullptr, "CDataDefs::MakeChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CDataDefs::MakeChunk-2"))
        return;
    // Allocated before the CFIB call so that the block also has room for the directory record.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    CFIB::MakeChunk(AppChunk, ApSAQueue);
    uint8_t* pDir = *AppChunk + DIRECTORY_OFFSET;
    m_Directory.MakeChunk(&pDir, ApSAQueue);
}

void CDataDefs::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(ApChunk != nullptr, "CDataDefs::UseChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CDataDefs::UseChunk-2"))
        return;
    CFIB::UseChunk(ApChunk, ApSAQueue);
    m_Directory.UseChunk(ApChunk + DIRECTORY_OFFSET, ApSAQueue);
}

bool CDataDefs::IsFileTypeAccepted(int32_t nFileTypeCode) const
{
    return nFileTypeCode == FTC_DATADEFAULTS;
}
