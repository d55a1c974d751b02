#include "store/UDIDllProps.h"

#include "base/Assert.h"
#include "platform/Archive.h"
#include "store/Record.h"
#include "store/SAQueue.h"

IMPLEMENT_SERIAL(CUDIDllProps, CChunkable, 1)

namespace {

constexpr size_t kNameOffset = 0;
constexpr size_t kPathOffset = 80;
constexpr size_t kDescriptionOffset = 592;
constexpr size_t kFlagOffset = 1616;

} // namespace

CUDIDllProps::CUDIDllProps(const char* AsUDIName, const char* AsUDIPath, const char* AsUDIDescription,
                           bool bIsSystemUDI)
    : m_bIsSystem(bIsSystemUDI)
{
    if (VCHECK(AsUDIName != nullptr, "CUDIDllProps::CUDIDllProps-1"))
        m_sName = AsUDIName;
    if (VCHECK(AsUDIPath != nullptr, "CUDIDllProps::CUDIDllProps-2"))
        m_sPath = AsUDIPath;
    if (VCHECK(AsUDIDescription != nullptr, "CUDIDllProps::CUDIDllProps-3"))
        m_sDescription = AsUDIDescription;
}

void CUDIDllProps::MakeChunk(uint8_t** AppChunk, CSAQueue* /*ApSAQueue*/)
{
    if (!VCHECK(AppChunk != nullptr, "CUDIDllProps::MakeChunk-1"))
        return;
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    uint8_t* p = *AppChunk;
    rec::PutText(p + kNameOffset, MAX_NAME + 1, m_sName);
    rec::PutText(p + kPathOffset, MAX_PATH + 1, m_sPath);
    rec::PutText(p + kDescriptionOffset, MAX_DESCRIPTION + 1, m_sDescription);
    rec::PutI32(p, kFlagOffset, m_bIsSystem ? 1 : 0);
}

void CUDIDllProps::UseChunk(const uint8_t* ApChunk, CSAQueue* /*ApSAQueue*/)
{
    if (!VCHECK(ApChunk != nullptr, "CUDIDllProps::UseChunk-1"))
        return;
    m_sName = rec::GetText(ApChunk + kNameOffset, MAX_NAME + 1);
    m_sPath = rec::GetText(ApChunk + kPathOffset, MAX_PATH + 1);
    m_sDescription = rec::GetText(ApChunk + kDescriptionOffset, MAX_DESCRIPTION + 1);
    m_bIsSystem = rec::GetI32(ApChunk, kFlagOffset) != 0;
}

void CUDIDllProps::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_sName << m_sPath << m_sDescription << int32_t(m_bIsSystem ? 1 : 0);
    } else {
        int32_t flag = 0;
        ar >> m_sName >> m_sPath >> m_sDescription >> flag;
        m_bIsSystem = flag != 0;
    }
    CChunkable::Serialize(ar);
}
