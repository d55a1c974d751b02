#pragma once
// The system record of an installation, kept in the system file "VELTRANE.SYS" (file type 101):
// the supervisor password, the login policy, whether users may delete each other's files, the user
// accounts, the registered user-defined import libraries, the text that marks a missing value in
// each text exchange format, and the (empty) menu log.
//
// Record (1734 bytes): 0-259 file information block; 260-391 the supervisor password block (32
// bytes scrambled into 33 words), written empty; 396 password required; 400 cross-user deletions
// allowed; 404-531 the supervisor password's salted hash (NUL-terminated ASCII); 532-567 the
// record check (below; the rest of the reserved bytes to 1661 zero); 1662 head {32, key, n, 64} of
// the missing-value texts; 1678 head {22, key, n, 556} of the users; 1694 the menu log's 16-byte
// tree record; 1710 head {37, key, n, 1620} of the import libraries; 1726 password expiry; 1730
// expiry time (seconds since 1970, 32 bits without sign). Files of format number 999 hold the
// supervisor password in the scrambled block and 428-byte user records; they are read, and written
// in the current form.
//
// The record check: at 532 its kind (1), at 536 a BLAKE2b-256 digest of the stored records of the
// three lists (each preceded by its length in 64 bits) and of the 1734-byte record with the check's
// 36 bytes zeroed. It ties every user's record (name, initials, hash, flag, expiry) and the login
// policy to one another, so that a record changed outside the program makes a damaged file. The
// digest has no secret: it stops edits of the file's bytes, not someone who rebuilds it knowing the
// layout. Files of format number FORMAT_CHECKED carry it; a file of an older writer (format 1000
// or below, no check: older programs neither read nor keep the reserved bytes) is read as it is
// and gets the check when it is next written.

#include "store/Directory.h"
#include "store/FIB.h"
#include "store/SmallRecords.h"
#include "store/User.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

/// The menu log: a settings tree stored inside the system record (structure identifier 34).
class CMenuLog : public CDirectory {
public:
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
};

using CUserList = std::list<std::unique_ptr<CUser>>;
using CMissingValueList = std::list<std::unique_ptr<CMissingValue>>;
/// Records of the user-defined import libraries (their class registers structure identifier 37).
using CUDIDllList = std::list<std::unique_ptr<CChunkable>>;

class CSystem : public CFIB {
public:
    static constexpr int32_t STRUCT_SIZE = 1734;
    /// Format number of system files whose passwords are stored as hashes.
    static constexpr int32_t FORMAT_PASSWORD_HASH = 1000;
    /// Format number of system files that carry the record check (the one written).
    static constexpr int32_t FORMAT_CHECKED = 1001;
    static constexpr int32_t UDI_STRUCT_SIZE = 1620;
    /// The system file's name in the system directory.
    static constexpr const char* FILE_NAME = "VELTRANE.SYS";

    CSystem() = default;
    /// Not copied: load a new record and swap the pointers.
    CSystem(const CSystem&) = delete;
    CSystem& operator=(const CSystem&) = delete;
    ~CSystem() override = default;

    /// File type 101; creates the missing-value list with its four defaults when it is empty and
    /// the record was never loaded; existing lists are left as they are.
    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    bool IsFileTypeAccepted(int32_t nFileTypeCode) const override;
    /// After the whole file was read: a file that carries the record check, or whose format
    /// number says it must, is refused unless the check matches what was read
    /// (CExtFileException of cause FE_SYSTEM_CHANGED naming `sFileName`). An older file without
    /// one is taken as it is.
    void PostLoadFromFile(const std::string& sFileName) override;
    /// The file read last carried the record check (false for an older writer's file).
    bool WasReadWithCheck() const { return m_bReadWithCheck; }

    void BuildCommonObjectInfo(CStringList* AplText) override;
    void BuildSpecificObjectInfo(CStringList* AplText) override;

    /// The missing-value text of a format (exact case), "" when there is no record of it.
    std::string GetMissingValueRep(const char* sFileType) const;
    /// Replaces the text of an existing format's record ("CSystem::SetMissingValueRep-3" when
    /// there is none; nothing is added).
    void SetMissingValueRep(const char* sFileType, const char* sMissingValue);

    /// Sets the supervisor password: false (nothing changed) when longer than 15 characters.
    bool SetSupervisorPassword(const std::string& sPassword);
    bool CheckSupervisorPassword(const std::string& sPassword) const;
    /// Takes the password of `from` as the supervisor's (its hash; no clear text passes).
    void SetSupervisorPasswordFrom(const CUser& from)
    {
        m_sSupervisorHash = from.GetPasswordHash();
        m_sSupervisorLegacy.clear();
    }
    bool HasSupervisorPassword() const;

    bool GetPasswordRequired() const { return m_bPasswordRequired; }
    void SetPasswordRequired(bool b) { m_bPasswordRequired = b; }
    bool GetAllowCrossUserDeletion() const { return m_bAllowCrossUserDeletion; }
    void SetAllowCrossUserDeletion(bool b) { m_bAllowCrossUserDeletion = b; }
    bool GetPasswordExpires() const { return m_bPasswordExpires; }
    void SetPasswordExpires(bool b) { m_bPasswordExpires = b; }
    int64_t& GetPasswordExpiryTime() { return m_nPasswordExpiryTime; }
    void SetPasswordExpiryTime(int64_t t) { m_nPasswordExpiryTime = t; }

    CUserList& GetUserList() { return m_users; }
    const CUserList& GetUserList() const { return m_users; }
    CUDIDllList& GetUDIDllList() { return m_udiDlls; }
    CMissingValueList& GetMissingValueList() { return m_missingValues; }
    CMenuLog& GetMenuLog() { return m_menuLog; }

    /// The user of that name (case-insensitive), or null.
    CUser* FindUser(const std::string& sName) const;
    /// True when `sInitials` are valid initials (1 to 3 letters or digits) that no user but
    /// `pExcept` holds (compared without regard to case).
    bool AreInitialsAvailable(const std::string& sInitials, const CUser* pExcept = nullptr) const;

private:
    std::string m_sSupervisorHash;
    std::string m_sSupervisorLegacy; // from an older file, until the next save
    bool m_bPasswordRequired = false;
    bool m_bAllowCrossUserDeletion = false;
    bool m_bPasswordExpires = true;
    int64_t m_nPasswordExpiryTime = 0;
    CMissingValueList m_missingValues;
    CUserList m_users;
    CMenuLog m_menuLog;
    CUDIDllList m_udiDlls;
    bool m_bDefaultsMade = false;
    bool m_bReadWithCheck = false;
    // What a load read for the record check: the check as stored, the record, the stored records
    // of the three lists (empty for a list without a head).
    std::array<uint8_t, 36> m_storedCheck = {};
    std::vector<uint8_t> m_readRecord;
    std::array<std::vector<uint8_t>, 3> m_readLists;
};
