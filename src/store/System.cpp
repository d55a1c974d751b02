#include "store/System.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "platform/Text.h"
#include "store/SAQueue.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kPasswordBlockOffset = 260;
constexpr int32_t kPasswordBlockSize = 32; // 16 units
constexpr size_t kRequiredOffset = 396;
constexpr size_t kCrossUserOffset = 400;
constexpr size_t kHashOffset = 404;
constexpr size_t kHashFieldSize = 128;
constexpr size_t kMissingValuesHead = 1662;
constexpr size_t kUsersHead = 1678;
constexpr size_t kMenuLogOffset = 1694;
constexpr size_t kUDIHead = 1710;
constexpr size_t kExpiresOffset = 1726;
constexpr size_t kExpiryTimeOffset = 1730;

// A non-empty head must name the class that the list holds.
void CheckHeadID(const uint8_t* p, size_t off, int32_t nStructID)
{
    rec::SRecordHead h = rec::GetHead(p, off);
    if (!h.IsEmpty() && h.nStructID != nStructID)
        store_detail::ThrowDamaged();
}

} // namespace

// --- CMenuLog --------------------------------------------------------------------------------

void CMenuLog::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(AppChunk != nullptr, "CMenuLog::MakeChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CMenuLog::MakeChunk-2"))
        return;
    CDirectory::MakeChunk(AppChunk, ApSAQueue);
}

void CMenuLog::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(ApChunk != nullptr, "CMenuLog::UseChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CMenuLog::UseChunk-2"))
        return;
    CDirectory::UseChunk(ApChunk, ApSAQueue);
}

// --- CSystem ---------------------------------------------------------------------------------

void CSystem::Initialize()
{
    CFIB::Initialize();
    SetFileTypeCode(FTC_SYSTEM);
    SetFormatNumber(FORMAT_PASSWORD_HASH);
    if (!m_bDefaultsMade && m_missingValues.empty()) {
        m_missingValues.push_back(std::make_unique<CMissingValue>("VAsciiImport", "m"));
        m_missingValues.push_back(std::make_unique<CMissingValue>("AsciiImport", "m"));
        m_missingValues.push_back(std::make_unique<CMissingValue>("AsciiExport", "m"));
        m_missingValues.push_back(std::make_unique<CMissingValue>("JcampDxImport", "?"));
    }
    m_bDefaultsMade = true;
    m_menuLog.Initialize();
}

bool CSystem::IsFileTypeAccepted(int32_t nFileTypeCode) const
{
    return nFileTypeCode == FTC_SYSTEM;
}

int64_t CSystem::GetChunkSize(bool bOwnRecord) const
{
    return (bOwnRecord ? STRUCT_SIZE : 0) + CFIB::GetChunkSize(false) + m_menuLog.GetChunkSize(false) +
           GetListChunkSize(m_missingValues) + GetListChunkSize(m_users) + GetListChunkSize(m_udiDlls);
}

void CSystem::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(AppChunk != nullptr, "CSystem::MakeChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CSystem::MakeChunk-2"))
        return;
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    uint8_t* p = *AppChunk;

    // Only the current layout is written.
    SetFormatNumber(FORMAT_PASSWORD_HASH);
    if (m_sSupervisorHash.empty() && !m_sSupervisorLegacy.empty()) {
        m_sSupervisorHash = CUser::HashPassword(m_sSupervisorLegacy);
        m_sSupervisorLegacy.clear();
    }
    CFIB::MakeChunk(AppChunk, ApSAQueue);

    // The scrambled password block keeps its place, written empty; the hash follows in the
    // reserved bytes.
    uint8_t block[kPasswordBlockSize] = {};
    Encrypt(p + kPasswordBlockOffset, block, kPasswordBlockSize);
    rec::PutI32(p, kRequiredOffset, m_bPasswordRequired ? 1 : 0);
    rec::PutI32(p, kCrossUserOffset, m_bAllowCrossUserDeletion ? 1 : 0);
    std::memset(p + kHashOffset, 0, kHashFieldSize);
    std::memcpy(p + kHashOffset, m_sSupervisorHash.data(),
                std::min(m_sSupervisorHash.size(), kHashFieldSize - 1));
    rec::PutI32(p, kExpiresOffset, m_bPasswordExpires ? 1 : 0);
    rec::PutU32(p, kExpiryTimeOffset,
                static_cast<uint32_t>(std::clamp<int64_t>(m_nPasswordExpiryTime, 0, int64_t(UINT32_MAX))));

    uint8_t* pMenuLog = p + kMenuLogOffset;
    m_menuLog.MakeChunk(&pMenuLog, ApSAQueue);

    SaveListHead(*ApSAQueue, p, kMissingValuesHead, SID_MISSINGVALUE, m_missingValues,
                 CMissingValue::STRUCT_SIZE);
    SaveListHead(*ApSAQueue, p, kUsersHead, SID_USER, m_users, CUser::STRUCT_SIZE);
    if (!m_udiDlls.empty()) {
        for (const auto& d : m_udiDlls)
            if (!VCHECK(d->GetStructSize() == UDI_STRUCT_SIZE, "CSystem::MakeChunk-3"))
                throw CInternErrException();
        SaveListHead(*ApSAQueue, p, kUDIHead, SID_UDIDLLPROPS, m_udiDlls, UDI_STRUCT_SIZE);
    }
}

void CSystem::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(ApChunk != nullptr, "CSystem::UseChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CSystem::UseChunk-2"))
        return;
    CFIB::UseChunk(ApChunk, ApSAQueue);

    uint8_t block[kPasswordBlockSize] = {};
    Decrypt(block, ApChunk + kPasswordBlockOffset, kPasswordBlockSize); // throws on a changed block
    std::string legacy = rec::GetText(block, kPasswordBlockSize / 2);
    sodium_memzero(block, sizeof block);
    const char* h = reinterpret_cast<const char*>(ApChunk + kHashOffset);
    m_sSupervisorHash.assign(h, strnlen(h, kHashFieldSize - 1));
    m_sSupervisorLegacy = m_sSupervisorHash.empty() ? legacy : std::string();

    m_bPasswordRequired = rec::GetI32(ApChunk, kRequiredOffset) != 0;
    m_bAllowCrossUserDeletion = rec::GetI32(ApChunk, kCrossUserOffset) != 0;
    m_bPasswordExpires = rec::GetI32(ApChunk, kExpiresOffset) != 0;
    m_nPasswordExpiryTime = rec::GetU32(ApChunk, kExpiryTimeOffset);

    m_menuLog.UseChunk(ApChunk + kMenuLogOffset, ApSAQueue);

    CheckHeadID(ApChunk, kMissingValuesHead, SID_MISSINGVALUE);
    CheckHeadID(ApChunk, kUsersHead, SID_USER);
    CheckHeadID(ApChunk, kUDIHead, SID_UDIDLLPROPS);
    LoadListHead(*ApSAQueue, ApChunk, kMissingValuesHead, m_missingValues);
    LoadListHead(*ApSAQueue, ApChunk, kUsersHead, m_users);
    LoadListHead(*ApSAQueue, ApChunk, kUDIHead, m_udiDlls);
}

void CSystem::BuildCommonObjectInfo(CStringList* AplText)
{
    if (!VCHECK(AplText != nullptr, "CSystem::BuildCommonObjectInfo-1"))
        return;
    AplText->push_back("System Name: " + GetFileTitle());
    AplText->push_back("Directory:   " + GetFileDirectory());
    AplText->push_back("Creator:     " + GetCreated().GetUserName());
    AplText->push_back("Date:        " + FormatFileDate(GetCreated().GetTime()));
}

void CSystem::BuildSpecificObjectInfo(CStringList* AplText)
{
    if (!VCHECK(AplText != nullptr, "CSystem::BuildSpecificObjectInfo-1"))
        return;
    AplText->push_back("(No specific info)");
}

std::string CSystem::GetMissingValueRep(const char* sFileType) const
{
    if (!VCHECK(sFileType != nullptr, "CSystem::GetMissingValueRep-1"))
        return {};
    for (const auto& mv : m_missingValues)
        if (mv->GetFileType() == sFileType)
            return mv->GetMissingValue();
    return {};
}

void CSystem::SetMissingValueRep(const char* sFileType, const char* sMissingValue)
{
    if (!VCHECK(sFileType != nullptr, "CSystem::SetMissingValueRep-1"))
        return;
    if (!VCHECK(sMissingValue != nullptr, "CSystem::SetMissingValueRep-2"))
        return;
    for (const auto& mv : m_missingValues)
        if (mv->GetFileType() == sFileType) {
            mv->SetMissingValue(sMissingValue);
            return;
        }
    VCHECK_EXPR(false, "FALSE", "CSystem::SetMissingValueRep-3");
}

bool CSystem::SetSupervisorPassword(const std::string& sPassword)
{
    if (rec::Utf16Length(sPassword) > size_t(CUser::MAX_PASSWORD))
        return false;
    m_sSupervisorHash = CUser::HashPassword(sPassword);
    m_sSupervisorLegacy.clear();
    return true;
}

bool CSystem::CheckSupervisorPassword(const std::string& sPassword) const
{
    if (!m_sSupervisorHash.empty())
        return CUser::VerifyPasswordHash(m_sSupervisorHash, sPassword);
    return sPassword.size() == m_sSupervisorLegacy.size() &&
           (sPassword.empty() ||
            sodium_memcmp(sPassword.data(), m_sSupervisorLegacy.data(), sPassword.size()) == 0);
}

bool CSystem::HasSupervisorPassword() const
{
    return !m_sSupervisorHash.empty() || !m_sSupervisorLegacy.empty();
}

CUser* CSystem::FindUser(const std::string& sName) const
{
    for (const auto& u : m_users)
        if (plat::EqualsNoCase(u->GetName(), sName))
            return u.get();
    return nullptr;
}

bool CSystem::AreInitialsAvailable(const std::string& sInitials, const CUser* pExcept) const
{
    if (!CUser::IsValidInitials(sInitials))
        return false;
    for (const auto& u : m_users)
        if (u.get() != pExcept && plat::EqualsNoCase(u->GetInitials(), sInitials))
            return false;
    return true;
}
