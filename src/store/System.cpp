/*
 * Saves, loads and verifies the system record: the supervisor password state, an embedded menu log
 * and three lists, on top of what the CFIB base stores. MakeChunk fills the record, queues the
 * list data and then writes a digest over both into the record. On load, UseChunk keeps the raw
 * record and the queued items keep the raw list bytes; PostLoadFromFile, which needs those items
 * to have run, recomputes the digest and throws on a mismatch. The remaining methods answer
 * questions about passwords, users and missing values from the same members.
 */
#include "store/System.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "platform/Text.h"
#include "store/KestFile.h"
#include "store/SAQueue.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

namespace {

// These byte offsets are the file format, so moving one makes stored files unreadable. Each list
// head takes 16 bytes, as in 1662 + 16 = 1678.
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
// Begins right after the hash field, 404 + 128 = 532, and holds 4 bytes of kind and 32 of digest.
constexpr size_t kCheckOffset = 532; // the record check: kind, then the digest
constexpr size_t kCheckSize = 36;
constexpr int32_t kCheckKind = 1; // BLAKE2b-256 of the lists' records and the record
constexpr size_t kDigestSize = 32;
// This text goes into the digest, so changing it would make files saved earlier fail the check.
constexpr char kCheckDomain[] = "Veltrane system record check 1";

using CDigest = std::array<uint8_t, kDigestSize>;

/// The record check of a system file: the stored records of its three lists, in head order,
/// then its own record with the check zeroed.
CDigest RecordCheck(const std::array<std::vector<uint8_t>, 3>& lists, const uint8_t* pRecord)
{
    // sodium_init returns 1 when the library is already set up, so repeated calls are fine and
    // only a negative result is a failure.
    if (sodium_init() < 0)
        throw CMemoryException();
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, kDigestSize);
    // sizeof counts the terminating zero, which is therefore part of the hashed bytes.
    crypto_generichash_update(&state, reinterpret_cast<const uint8_t*>(kCheckDomain), sizeof kCheckDomain);
    // Each block is preceded by its length as 8 bytes, low byte first on every machine. Without
    // the lengths, lists holding "AB" and "" would hash the same as lists holding "A" and "B".
    auto block = [&](const uint8_t* p, size_t n) {
        uint8_t len[8];
        for (int i = 0; i < 8; ++i)
            len[i] = static_cast<uint8_t>(uint64_t(n) >> (8 * i));
        crypto_generichash_update(&state, len, sizeof len);
        if (n > 0)
            crypto_generichash_update(&state, p, n);
    };
    for (const auto& l : lists)
        block(l.data(), l.size());
    // The digest cannot cover itself. Its field is empty when saving and filled when loading, so
    // zeroing it in a copy gives both sides the same input.
    std::vector<uint8_t> record(pRecord, pRecord + CSystem::STRUCT_SIZE);
    std::memset(record.data() + kCheckOffset, 0, kCheckSize);
    block(record.data(), record.size());
    CDigest d;
    crypto_generichash_final(&state, d.data(), d.size());
    return d;
}

/// A list of the system record whose stored records the check covers: saved from the records
/// that were made for the check, loaded as any list with the bytes read kept for the check.
template <store_detail::ObjectContainer C>
class CCheckedListItem : public CSAObListQItem<C> {
public:
    CCheckedListItem(const rec::SRecordHead& head, C* pList, std::vector<uint8_t> saved)
        : CSAObListQItem<C>(head, pList), m_saved(std::move(saved))
    {}
    // Only the pointer is kept: the vector belongs to the CSystem being loaded and must outlive
    // the queue's work.
    CCheckedListItem(const rec::SRecordHead& head, C* pList, std::vector<uint8_t>* pRead)
        : CSAObListQItem<C>(head, pList), m_pRead(pRead)
    {}

    void SaveData(CKestFile& file, CSAQueue& queue) override
    {
        // The payload size follows from the head, so a mismatch would leave a head that describes
        // other bytes than those written.
        if (!VCHECK(int64_t(m_saved.size()) == this->GetPayloadSize(), "CCheckedListItem::SaveData-1"))
            throw CInternErrException();
        queue.Tick(this->GetPayloadSize());
        store_detail::WriteBytes(file, m_saved.data(), m_saved.size());
    }

    void LoadData(CKestFile& file, int64_t nOffset, CSAQueue& queue) override
    {
        // A head the list cannot have is refused by the list's own reading.
        if (m_pRead && this->GetNumEntries() >= 0 && this->GetStructSize() > 0) {
            // The payload is read here for its raw bytes and handled again by the base class,
            // which fills the list from the same offset. The digest has to cover the bytes as
            // stored, not records rebuilt from the loaded objects.
            const store_detail::CPayload buf =
                store_detail::ReadPayload(file, nOffset, this->GetPayloadSize());
            m_pRead->assign(buf.data(), buf.data() + buf.size());
        }
        CSAObListQItem<C>::LoadData(file, nOffset, queue);
    }

private:
    std::vector<uint8_t> m_saved;
    std::vector<uint8_t>* m_pRead = nullptr;
};

/// In MakeChunk: the records of a non-empty list, made once; its head and an item that writes
/// them. Returns the records (empty for an empty list, whose head stays zero).
template <store_detail::ObjectContainer C>
std::vector<uint8_t> SaveCheckedList(CSAQueue& queue, uint8_t* pRecord, size_t off, int32_t nStructID,
                                     C& list, int32_t nEntrySize)
{
    std::vector<uint8_t> bytes;
    if (list.empty())
        return bytes;
    bytes.reserve(list.size() * size_t(nEntrySize));
    for (const auto& r : list) {
        // The head states one size for all entries and exactly that many bytes are copied from
        // each chunk, so a record of another size cannot go in.
        if (!VCHECK(r->GetStructSize() == nEntrySize, "CSystem::MakeChunk-3"))
            throw CInternErrException();
        uint8_t* raw = nullptr;
        r->MakeChunk(&raw, &queue);
        // Takes over the buffer before the null test and the insert, so it is released if either
        // of them throws.
        rec::ChunkPtr chunk(raw);
        if (!VCHECK(raw != nullptr, "CSystem::MakeChunk-4"))
            throw CInternErrException();
        bytes.insert(bytes.end(), raw, raw + nEntrySize);
    }
    // Count and entry size together give the payload size that SaveData compares with the saved
    // bytes.
    rec::SRecordHead h{nStructID, queue.NextKey(), static_cast<int32_t>(list.size()), nEntrySize};
    rec::PutHead(pRecord, off, h);
    // The item gets its own copy of the bytes, while the list is held by pointer and must stay
    // alive until the queue is done.
    queue.Push(std::make_unique<CCheckedListItem<C>>(h, &list, bytes));
    return bytes;
}

/// In UseChunk: when the head at `off` is set, an item that fills `list` and keeps its bytes.
template <store_detail::ObjectContainer C>
void LoadCheckedList(CSAQueue& queue, const uint8_t* pRecord, size_t off, C& list, std::vector<uint8_t>& read)
{
    // An empty head queues nothing and leaves `read` empty, which matches the empty vector
    // SaveCheckedList returns for an empty list.
    rec::SRecordHead h = rec::GetHead(pRecord, off);
    if (!h.IsEmpty())
        queue.Push(std::make_unique<CCheckedListItem<C>>(h, &list, &read));
}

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
    SetFormatNumber(FORMAT_CHECKED);
    // The default texts are added once per object: a later Initialize neither duplicates them nor
    // puts them back into a list emptied since.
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

// STRUCT_SIZE already includes the base's part and the menu log's record, so both are asked only
// for what they store beyond their own records.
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
    // A caller may pass a buffer to fill. Otherwise one of the full system size is made here,
    // before the base class writes its part into it.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    uint8_t* p = *AppChunk;

    // Only the current layout is written.
    SetFormatNumber(FORMAT_CHECKED);
    // Saving changes the object: a password read from the older block is replaced by its hash, and
    // the readable text is dropped.
    if (m_sSupervisorHash.empty() && !m_sSupervisorLegacy.empty()) {
        m_sSupervisorHash = CUser::HashPassword(m_sSupervisorLegacy);
        m_sSupervisorLegacy.clear();
    }
    CFIB::MakeChunk(AppChunk, ApSAQueue);

    // The scrambled password block keeps its place, written empty; the hash follows in the
    // reserved bytes.
    uint8_t block[kPasswordBlockSize] = {};
    // UseChunk decrypts this block in every record, so even an empty one is written in encrypted
    // form.
    Encrypt(p + kPasswordBlockOffset, block, kPasswordBlockSize);
    rec::PutI32(p, kRequiredOffset, m_bPasswordRequired ? 1 : 0);
    rec::PutI32(p, kCrossUserOffset, m_bAllowCrossUserDeletion ? 1 : 0);
    std::memset(p + kHashOffset, 0, kHashFieldSize);
    // At most 127 of the 128 bytes are filled; the zero left by the memset ends the text that
    // UseChunk measures with strnlen.
    std::memcpy(p + kHashOffset, m_sSupervisorHash.data(),
                std::min(m_sSupervisorHash.size(), kHashFieldSize - 1));
    rec::PutI32(p, kExpiresOffset, m_bPasswordExpires ? 1 : 0);
    // The field is 32 bits unsigned: -5 is stored as 0, and 5000000000 as 4294967295.
    rec::PutU32(p, kExpiryTimeOffset,
                static_cast<uint32_t>(std::clamp<int64_t>(m_nPasswordExpiryTime, 0, int64_t(UINT32_MAX))));

    uint8_t* pMenuLog = p + kMenuLogOffset;
    m_menuLog.MakeChunk(&pMenuLog, ApSAQueue);

    // Each list's records are made once: the check covers the bytes its item writes.
    const std::array<std::vector<uint8_t>, 3> lists = {
        SaveCheckedList(*ApSAQueue, p, kMissingValuesHead, SID_MISSINGVALUE, m_missingValues,
                        CMissingValue::STRUCT_SIZE),
        SaveCheckedList(*ApSAQueue, p, kUsersHead, SID_USER, m_users, CUser::STRUCT_SIZE),
        SaveCheckedList(*ApSAQueue, p, kUDIHead, SID_UDIDLLPROPS, m_udiDlls, UDI_STRUCT_SIZE)};
    // The digest comes last, because it covers the whole record including the list heads written
    // just above. Any change to the record after this point would make the file fail its check on
    // load.
    std::memset(p + kCheckOffset, 0, kCheckSize);
    const CDigest check = RecordCheck(lists, p);
    rec::PutI32(p, kCheckOffset, kCheckKind);
    std::memcpy(p + kCheckOffset + 4, check.data(), check.size());
}

void CSystem::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(ApChunk != nullptr, "CSystem::UseChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CSystem::UseChunk-2"))
        return;
    CFIB::UseChunk(ApChunk, ApSAQueue);
    std::memcpy(m_storedCheck.data(), ApChunk + kCheckOffset, kCheckSize);
    // The check cannot be made yet, since the list items are only queued below. The raw record
    // waits for PostLoadFromFile, and bytes kept from an earlier load are dropped.
    m_readRecord.assign(ApChunk, ApChunk + STRUCT_SIZE);
    for (auto& l : m_readLists)
        l.clear();

    uint8_t block[kPasswordBlockSize] = {};
    Decrypt(block, ApChunk + kPasswordBlockOffset, kPasswordBlockSize); // throws on a changed block
    std::string legacy = rec::GetText(block, kPasswordBlockSize / 2);
    sodium_memzero(block, sizeof block);
    const char* h = reinterpret_cast<const char*>(ApChunk + kHashOffset);
    m_sSupervisorHash.assign(h, strnlen(h, kHashFieldSize - 1));
    // A stored hash wins; the text of the older block counts only when there is no hash.
    m_sSupervisorLegacy = m_sSupervisorHash.empty() ? legacy : std::string();

    m_bPasswordRequired = rec::GetI32(ApChunk, kRequiredOffset) != 0;
    m_bAllowCrossUserDeletion = rec::GetI32(ApChunk, kCrossUserOffset) != 0;
    m_bPasswordExpires = rec::GetI32(ApChunk, kExpiresOffset) != 0;
    m_nPasswordExpiryTime = rec::GetU32(ApChunk, kExpiryTimeOffset);

    m_menuLog.UseChunk(ApChunk + kMenuLogOffset, ApSAQueue);

    // All three identifiers are tested before any list item is queued, so a head naming the wrong
    // class stops the load first.
    CheckHeadID(ApChunk, kMissingValuesHead, SID_MISSINGVALUE);
    CheckHeadID(ApChunk, kUsersHead, SID_USER);
    CheckHeadID(ApChunk, kUDIHead, SID_UDIDLLPROPS);
    LoadCheckedList(*ApSAQueue, ApChunk, kMissingValuesHead, m_missingValues, m_readLists[0]);
    LoadCheckedList(*ApSAQueue, ApChunk, kUsersHead, m_users, m_readLists[1]);
    LoadCheckedList(*ApSAQueue, ApChunk, kUDIHead, m_udiDlls, m_readLists[2]);
}

void CSystem::PostLoadFromFile(const std::string& sFileName)
{
    CFIB::PostLoadFromFile(sFileName);
    // The destructor drops the raw copies on every way out, the early return and the exception
    // included.
    struct SForget {
        CSystem& s;
        ~SForget()
        {
            s.m_readRecord.clear();
            for (auto& l : s.m_readLists)
                l.clear();
        }
    } forget{*this};
    // A written check is never all zero, since its kind field holds 1. An all-zero field therefore
    // means that no check was stored.
    const bool bStored =
        std::any_of(m_storedCheck.begin(), m_storedCheck.end(), [](uint8_t b) { return b != 0; });
    m_bReadWithCheck = false;
    // A record without a check is accepted only with a format number below FORMAT_CHECKED, and
    // m_bReadWithCheck then stays false. A check that is present is tested whatever the format
    // number says.
    if (!bStored && GetFormatNumber() < FORMAT_CHECKED)
        return; // an older writer's file
    bool bMatch = bStored && m_readRecord.size() == size_t(STRUCT_SIZE) &&
                  rec::GetI32(m_storedCheck.data(), 0) == kCheckKind;
    if (bMatch) {
        const CDigest check = RecordCheck(m_readLists, m_readRecord.data());
        // The digest starts 4 bytes into the stored field, after the kind.
        bMatch = sodium_memcmp(check.data(), m_storedCheck.data() + 4, check.size()) == 0;
    }
    if (!bMatch)
        throw CExtFileException(FE_SYSTEM_CHANGED, sFileName);
    m_bReadWithCheck = true;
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
    // The file type is compared with case, and the first match wins. An unknown type gives an
    // empty string, which a caller cannot tell from an entry whose text is empty.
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
    // Only existing entries can be changed: an unknown file type is reported as a failed check and
    // no entry is added.
    VCHECK_EXPR(false, "FALSE", "CSystem::SetMissingValueRep-3");
}

bool CSystem::SetSupervisorPassword(const std::string& sPassword)
{
    // The limit counts UTF-16 units, not bytes: a character outside the basic plane takes 4 bytes
    // in UTF-8 but counts as 2. A refused password leaves the current one in place.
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
    // Used until the older password is hashed by a save or replaced. The sizes must agree first,
    // because sodium_memcmp reads the same number of bytes from both sides.
    return sPassword.size() == m_sSupervisorLegacy.size() &&
           (sPassword.empty() ||
            sodium_memcmp(sPassword.data(), m_sSupervisorLegacy.data(), sPassword.size()) == 0);
}

bool CSystem::HasSupervisorPassword() const
{
    return !m_sSupervisorHash.empty() || !m_sSupervisorLegacy.empty();
}

// Names match without regard to case. The pointer still belongs to m_users and is valid only while
// that entry stays in the list.
CUser* CSystem::FindUser(const std::string& sName) const
{
    for (const auto& u : m_users)
        if (plat::EqualsNoCase(u->GetName(), sName))
            return u.get();
    return nullptr;
}

// pExcept is the user being edited, whose present initials must not count as taken; null compares
// with every user. Invalid initials are reported as unavailable too.
bool CSystem::AreInitialsAvailable(const std::string& sInitials, const CUser* pExcept) const
{
    if (!CUser::IsValidInitials(sInitials))
        return false;
    for (const auto& u : m_users)
        if (u.get() != pExcept && plat::EqualsNoCase(u->GetInitials(), sInitials))
            return false;
    return true;
}
