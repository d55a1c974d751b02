#pragma once
// User accounts and signed time stamps.
//
// Passwords are never stored in a reversible form: the record keeps its layout with the password
// field written empty, and a salted slow hash (Argon2id through libsodium's crypto_pwhash_str)
// follows in a field added to the record. A record of the older form, whose password sits in the
// scrambled block, is still read; its password is checked as it is and replaced by a hash when
// the record is next written.

#include "store/Chunkable.h"

#include <cstdint>
#include <functional>
#include <string>

class CSAQueue;

/// One user account: name, initials, password, the password's expiry time and the right to empty a
/// data table's event log.
///
/// Record (556 bytes): 0-419 the scrambled block (name, initials, an empty password field); 424 the
/// user flag; 428-555 the hash field: the hash as NUL-terminated ASCII of at most MAX_HASH
/// characters, and at 552 the password's expiry time (seconds since 1970, 32 bits without sign;
/// 0: none of its own, the system's date holds). Readers that take the hash to its NUL ignore it.
class CUser : public CChunkable {
    DECLARE_SERIAL(CUser)

public:
    /// Limits of the stored fields (characters, counted in UTF-16 units).
    static constexpr int32_t MAX_NAME = 31;
    static constexpr int32_t MAX_INITIALS = 3;
    static constexpr int32_t MAX_PASSWORD = 15;
    /// Record sizes: the current layout and the older one without the hash field.
    static constexpr int32_t STRUCT_SIZE = 556;
    static constexpr int32_t STRUCT_SIZE_OLD = 428;
    /// Bytes of the hash field (a NUL-terminated ASCII string) at offset 428.
    static constexpr int32_t HASH_FIELD_SIZE = 128;
    /// The longest hash the field holds before the expiry time.
    static constexpr int32_t MAX_HASH = 123;

    CUser() = default;
    CUser(const CUser& src) { *this = src; }
    /// Name, initials, password and user flag. Null texts fail "CUser::CUser-1" to "-3" and are
    /// taken as empty; a password longer than MAX_PASSWORD fails "CUser::CUser-4" and no account
    /// is made (CInternErrException, also when the failed check is continued).
    CUser(const char* sName, const char* sInitials, const char* sPassword, int32_t nUserFlag);
    /// Copies name, initials, password and user flag; the logged-in and save flags stay.
    CUser& operator=(const CUser& src);

    void SetName(const std::string& s) { m_sName = s; }
    const std::string& GetName() const { return m_sName; }
    void SetInitials(const std::string& s) { m_sInitials = s; }
    const std::string& GetInitials() const { return m_sInitials; }

    /// Sets a new password: false (and nothing changed) when it is longer than MAX_PASSWORD
    /// characters. The text is hashed at once; the clear text is not kept.
    bool SetPassword(const std::string& sPassword);
    /// True when `sPassword` is this user's password (an account without a password accepts
    /// only the empty text).
    bool CheckPassword(const std::string& sPassword) const;
    /// True unless the password is empty.
    bool HasPassword() const;
    /// True while the password is held in the older scrambled form (it is hashed at the next save).
    bool HasLegacyPassword() const { return m_sPasswordHash.empty() && !m_sLegacyPassword.empty(); }
    /// The stored hash (empty for an account without a password or with a legacy one).
    const std::string& GetPasswordHash() const { return m_sPasswordHash; }

    void SetUserFlag(int32_t n) { m_nUserFlag = n; }
    int32_t GetUserFlag() const { return m_nUserFlag; }
    void SetSaveFlag(int32_t n) { m_nSaveFlag = n; }
    int32_t GetSaveFlag() const { return m_nSaveFlag; }
    /// The password's own expiry time (0: none; the system's expiry time holds).
    int64_t GetPasswordExpiryTime() const { return m_nPasswordExpiryTime; }
    void SetPasswordExpiryTime(int64_t t) { m_nPasswordExpiryTime = t; }
    void SetLoggedIn(bool b) { m_bLoggedIn = b; }
    bool IsLoggedIn() const { return m_bLoggedIn; }

    /// "USERDEFS." + initials: the name of the user's defaults file; empty when the initials are
    /// not valid (IsValidInitials), so that no other path can be formed from them.
    std::string GetUserDefsName() const;
    /// True for 1 to 3 ASCII letters or digits.
    static bool IsValidInitials(const std::string& sInitials);

    /// Replaces the initials by ones proposed from the name: the first letter of the first two
    /// words (or the first two of a single word), accented Latin letters as their base letter,
    /// other characters passed over, in upper case. Only initials that IsValidInitials accepts
    /// and `isAvailable` approves are proposed; when the proposal is taken a digit 1 to 9 is
    /// appended; empty when nothing fits.
    void MakeInitials();
    void MakeInitials(const std::function<bool(const std::string&)>& isAvailable);

    // --- CChunkable ---
    int64_t GetChunkSize(bool bOwnRecord) const override { return bOwnRecord ? STRUCT_SIZE : 0; }
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    bool AcceptsStoredSize(int32_t nSize, int32_t nFormat) const override;

    /// Name and initials, then the CChunkable part; the password never.
    void Serialize(plat::CArchive& ar) override;

    /// Cost of the password hash (libsodium's opslimit and memlimit). The defaults are the
    /// library's interactive limits; tests may lower them to the minimum.
    static void SetHashLimits(unsigned long long nOps, size_t nMem);

    /// Hashes a password with the current limits (empty text: empty hash).
    static std::string HashPassword(const std::string& sPassword);
    /// Checks a password against a hash made by HashPassword.
    static bool VerifyPasswordHash(const std::string& sHash, const std::string& sPassword);

private:
    std::string m_sName;
    std::string m_sInitials;
    std::string m_sPasswordHash;   // salted slow hash; empty when no password or a legacy one
    std::string m_sLegacyPassword; // clear text read from an older record, until the next save
    int32_t m_nUserFlag = 0;
    int32_t m_nSaveFlag = 0;
    int64_t m_nPasswordExpiryTime = 0;
    bool m_bLoggedIn = false;
};

/// A time stamp signed by a user: when something was done and by whom.
class CUserTime : public CChunkable {
    DECLARE_SERIAL(CUserTime)

public:
    static constexpr int32_t STRUCT_SIZE = 76;

    CUserTime() = default;
    CUserTime(const CUserTime& src) = default;
    CUserTime& operator=(const CUserTime& src) = default;

    /// Seconds since 1970-01-01 00:00 UTC. Stored in 32 bits, read without sign, so that stamps up
    /// to 2106 survive.
    int64_t& GetTime() { return m_time; }
    int64_t GetTime() const { return m_time; }
    void SetTime(int64_t t) { m_time = t; }
    void SetUserName(const std::string& s) { m_sUserName = s; }
    const std::string& GetUserName() const { return m_sUserName; }
    void SetUserInitials(const std::string& s) { m_sUserInitials = s; }
    const std::string& GetUserInitials() const { return m_sUserInitials; }
    /// "name (initials)".
    std::string GetUserString() const;

    /// Sets the time to now.
    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override { return bOwnRecord ? STRUCT_SIZE : 0; }
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }

    /// User name, initials, the time as 4 bytes, then the CChunkable part.
    void Serialize(plat::CArchive& ar) override;

private:
    int64_t m_time = 0;
    std::string m_sUserName;
    std::string m_sUserInitials;
};

/// The current time in seconds since 1970-01-01 00:00 UTC.
int64_t CurrentTime();
