#include "store/User.h"

#include "base/Assert.h"
#include "platform/Archive.h"
#include "platform/Text.h"
#include "store/SAQueue.h"

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>

IMPLEMENT_SERIAL(CUser, CChunkable, 1)
IMPLEMENT_SERIAL(CUserTime, CChunkable, 1)

namespace {

unsigned long long g_nHashOps = crypto_pwhash_OPSLIMIT_INTERACTIVE;
size_t g_nHashMem = crypto_pwhash_MEMLIMIT_INTERACTIVE;

void EnsureSodium()
{
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw CMemoryException();
}

// Offsets of the user record.
constexpr size_t kBlockOffset = 0;    // 104-byte block, scrambled into 420 bytes
constexpr int32_t kBlockSize = 104;   // name 32 units, initials 4 units, password 16 units
constexpr size_t kFlagOffset = 424;   // user flag
constexpr size_t kHashOffset = 428;   // hash field, 128 bytes
constexpr size_t kExpiryOffset = 552; // the password's expiry time, inside the hash field
constexpr size_t kNameUnits = 32;
constexpr size_t kInitialsUnits = 4;
constexpr size_t kPasswordUnits = 16;

uint32_t StoredTime(int64_t t)
{
    return static_cast<uint32_t>(std::clamp<int64_t>(t, 0, int64_t(UINT32_MAX)));
}

} // namespace

int64_t CurrentTime()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// --- CUser -----------------------------------------------------------------------------------

CUser::CUser(const char* sName, const char* sInitials, const char* sPassword, int32_t nUserFlag)
    : m_nUserFlag(nUserFlag)
{
    if (VCHECK(sName != nullptr, "CUser::CUser-1"))
        m_sName = sName;
    if (VCHECK(sInitials != nullptr, "CUser::CUser-2"))
        m_sInitials = sInitials;
    if (VCHECK(sPassword != nullptr, "CUser::CUser-3")) {
        // An account is never made without the password it was asked for.
        if (!SetPassword(sPassword)) {
            VCHECK(false, "CUser::CUser-4");
            throw CInternErrException();
        }
    }
}

CUser& CUser::operator=(const CUser& src)
{
    if (this == &src)
        return *this;
    m_sName = src.m_sName;
    m_sInitials = src.m_sInitials;
    m_sPasswordHash = src.m_sPasswordHash;
    m_sLegacyPassword = src.m_sLegacyPassword;
    m_nUserFlag = src.m_nUserFlag;
    m_nPasswordExpiryTime = src.m_nPasswordExpiryTime;
    return *this;
}

void CUser::SetHashLimits(unsigned long long nOps, size_t nMem)
{
    g_nHashOps = std::max<unsigned long long>(nOps, crypto_pwhash_OPSLIMIT_MIN);
    g_nHashMem = std::max<size_t>(nMem, crypto_pwhash_MEMLIMIT_MIN);
}

std::string CUser::HashPassword(const std::string& sPassword)
{
    if (sPassword.empty())
        return {};
    EnsureSodium();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, sPassword.data(), sPassword.size(), g_nHashOps, g_nHashMem) != 0)
        throw CMemoryException();
    std::string hash(out);
    sodium_memzero(out, sizeof out);
    // The record's field holds MAX_HASH characters before the expiry time.
    if (!VCHECK(hash.size() <= size_t(MAX_HASH), "CUser::HashPassword-1"))
        throw CInternErrException();
    return hash;
}

bool CUser::VerifyPasswordHash(const std::string& sHash, const std::string& sPassword)
{
    if (sHash.empty() || sHash.size() >= crypto_pwhash_STRBYTES)
        return false;
    EnsureSodium();
    return crypto_pwhash_str_verify(sHash.c_str(), sPassword.data(), sPassword.size()) == 0;
}

bool CUser::SetPassword(const std::string& sPassword)
{
    if (rec::Utf16Length(sPassword) > size_t(MAX_PASSWORD))
        return false;
    m_sPasswordHash = HashPassword(sPassword);
    m_sLegacyPassword.clear();
    return true;
}

bool CUser::CheckPassword(const std::string& sPassword) const
{
    if (!m_sPasswordHash.empty())
        return VerifyPasswordHash(m_sPasswordHash, sPassword);
    if (sPassword.size() != m_sLegacyPassword.size())
        return false;
    if (sPassword.empty())
        return true;
    EnsureSodium();
    return sodium_memcmp(sPassword.data(), m_sLegacyPassword.data(), sPassword.size()) == 0;
}

bool CUser::HasPassword() const
{
    return !m_sPasswordHash.empty() || !m_sLegacyPassword.empty();
}

bool CUser::IsValidInitials(const std::string& s)
{
    if (s.empty() || s.size() > size_t(MAX_INITIALS))
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

std::string CUser::GetUserDefsName() const
{
    if (!IsValidInitials(m_sInitials))
        return {};
    return "USERDEFS." + m_sInitials;
}

namespace {

/// The ASCII letter or digit a character of a name stands for in initials: itself, the base
/// letter of an accented Latin letter, or 0 for anything else.
char InitialOf(char32_t c)
{
    if ((c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9'))
        return static_cast<char>(c);
    if (c >= U'a' && c <= U'z')
        return static_cast<char>(c - U'a' + U'A');
    // U+00C0 to U+00FF and U+0100 to U+017F; '.' marks a character that is no letter.
    static constexpr char kLatin1[] = "AAAAAAACEEEEIIIIDNOOOOO.OUUUUY.S"
                                      "AAAAAAACEEEEIIIIDNOOOOO.OUUUUY.Y";
    static constexpr char kLatinA[] = "AAAAAACCCCCCCCDDDDEEEEEEEEEEGGGGGGGGHHHHIIIIIIIIIIIIJJKKKLLLLLLL"
                                      "LLLNNNNNNNNNOOOOOOOORRRRRRSSSSSSSSTTTTTTUUUUUUUUUUUUWWYYYZZZZZZS";
    char r = 0;
    if (c >= 0xC0 && c <= 0xFF)
        r = kLatin1[c - 0xC0];
    else if (c >= 0x100 && c <= 0x17F)
        r = kLatinA[c - 0x100];
    return r == '.' ? 0 : r;
}

} // namespace

void CUser::MakeInitials()
{
    MakeInitials([](const std::string&) { return true; });
}

void CUser::MakeInitials(const std::function<bool(const std::string&)>& isAvailable)
{
    m_sInitials.clear();
    // Words as the letters and digits that initials can hold; other characters are passed over.
    std::vector<std::string> words;
    bool inWord = false;
    for (size_t i = 0; i < m_sName.size();) {
        char32_t c = plat::DecodeUtf8(m_sName, i);
        bool sep = c == U' ' || c == U'-' || c == U',' || c == U'\t' || c == U'\f' || c == U'\n';
        if (sep) {
            inWord = false;
            continue;
        }
        if (!inWord)
            words.emplace_back();
        inWord = true;
        if (char ch = InitialOf(c))
            words.back() += ch;
    }
    std::erase_if(words, [](const std::string& w) { return w.empty(); });
    if (words.empty())
        return;
    std::string base;
    for (const auto& w : words)
        if (base.size() < 2)
            base += w.front();
    if (base.size() == 1)
        base += words.front().size() > 1 ? words.front()[1] : words.front()[0];
    // The proposal, or, when another user has it, the same followed by a digit.
    auto accept = [&](const std::string& s) { return IsValidInitials(s) && isAvailable(s); };
    if (accept(base)) {
        m_sInitials = base;
        return;
    }
    for (char d = '1'; d <= '9'; ++d)
        if (accept(base + d)) {
            m_sInitials = base + d;
            return;
        }
}

bool CUser::AcceptsStoredSize(int32_t nSize, int32_t /*nFormat*/) const
{
    return nSize == STRUCT_SIZE || nSize == STRUCT_SIZE_OLD;
}

void CUser::MakeChunk(uint8_t** AppChunk, CSAQueue* /*ApSAQueue*/)
{
    if (!VCHECK(AppChunk != nullptr, "CUser::MakeChunk-1"))
        return;
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    uint8_t* p = *AppChunk;

    // A password still in the older form is hashed now, so that it never goes back to disk.
    if (m_sPasswordHash.empty() && !m_sLegacyPassword.empty()) {
        m_sPasswordHash = HashPassword(m_sLegacyPassword);
        m_sLegacyPassword.clear();
    }

    uint8_t block[kBlockSize] = {};
    rec::PutText(block, kNameUnits, m_sName);
    rec::PutText(block + 2 * kNameUnits, kInitialsUnits, m_sInitials);
    // The password field stays empty.
    Encrypt(p + kBlockOffset, block, kBlockSize);
    rec::PutI32(p, kFlagOffset, m_nUserFlag);
    std::memset(p + kHashOffset, 0, HASH_FIELD_SIZE);
    size_t n = std::min(m_sPasswordHash.size(), size_t(HASH_FIELD_SIZE - 1));
    std::memcpy(p + kHashOffset, m_sPasswordHash.data(), n);
    // An older, longer hash keeps the whole field and has no expiry time of its own.
    if (n <= size_t(MAX_HASH))
        rec::PutU32(p, kExpiryOffset, StoredTime(m_nPasswordExpiryTime));
}

void CUser::UseChunk(const uint8_t* ApChunk, CSAQueue* /*ApSAQueue*/)
{
    if (!VCHECK(ApChunk != nullptr, "CUser::UseChunk-1"))
        return;
    uint8_t block[kBlockSize] = {};
    Decrypt(block, ApChunk + kBlockOffset, kBlockSize); // throws on a changed block
    m_sName = rec::GetText(block, kNameUnits);
    m_sInitials = rec::GetText(block + 2 * kNameUnits, kInitialsUnits);
    std::string legacy = rec::GetText(block + 2 * (kNameUnits + kInitialsUnits), kPasswordUnits);
    m_nUserFlag = rec::GetI32(ApChunk, kFlagOffset);
    const char* h = reinterpret_cast<const char*>(ApChunk + kHashOffset);
    m_sPasswordHash.assign(h, strnlen(h, HASH_FIELD_SIZE - 1));
    // A hash that runs into the expiry field is from a record without one.
    m_nPasswordExpiryTime =
        m_sPasswordHash.size() <= size_t(MAX_HASH) ? rec::GetU32(ApChunk, kExpiryOffset) : 0;
    m_sLegacyPassword = m_sPasswordHash.empty() ? legacy : std::string();
    sodium_memzero(block, sizeof block);
}

void CUser::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_sName << m_sInitials;
    else
        ar >> m_sName >> m_sInitials;
    CChunkable::Serialize(ar);
}

// --- CUserTime -------------------------------------------------------------------------------

std::string CUserTime::GetUserString() const
{
    return m_sUserName + " (" + m_sUserInitials + ")";
}

void CUserTime::Initialize()
{
    m_time = CurrentTime();
}

void CUserTime::MakeChunk(uint8_t** AppChunk, CSAQueue* /*ApSAQueue*/)
{
    if (!VCHECK(AppChunk != nullptr, "CUserTime::MakeChunk-1"))
        return;
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    uint8_t* p = *AppChunk;
    rec::PutText(p, 32, m_sUserName);
    rec::PutText(p + 64, 4, m_sUserInitials);
    rec::PutU32(p, 72, StoredTime(m_time));
}

void CUserTime::UseChunk(const uint8_t* ApChunk, CSAQueue* /*ApSAQueue*/)
{
    if (!VCHECK(ApChunk != nullptr, "CUserTime::UseChunk-1"))
        return;
    m_sUserName = rec::GetText(ApChunk, 32);
    m_sUserInitials = rec::GetText(ApChunk + 64, 4);
    m_time = rec::GetU32(ApChunk, 72);
}

void CUserTime::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_sUserName << m_sUserInitials << StoredTime(m_time);
    } else {
        uint32_t t = 0;
        ar >> m_sUserName >> m_sUserInitials >> t;
        m_time = t;
    }
    CChunkable::Serialize(ar);
}
