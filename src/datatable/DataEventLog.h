#pragma once
// The history of a data table or result: the data event log and the base of its events. This is
// the part of the log that the document base needs (the log's list, its file, the base event with
// its user and time); the event classes themselves derive from CDataEvent elsewhere.
//
// Log file: the archive form with the header record ("Data Event Log", version 4), the class
// record of CDataEventLog, the count of events and the events as object pointers, oldest first.
// Each event writes its own fields, then its base's class record and part, down to CDataEvent,
// whose part is the class record of CUser, the user's name, initials and an empty password text,
// the class record of CChunkable and the time (seconds since 1970, 32 bits).

#include "platform/Object.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

class CUser;
class CMatrix;
class CRawData;
namespace plat {
class CArchive;
class CFile;
} // namespace plat

class CDataEvent : public plat::CObject {
    DECLARE_SERIAL(CDataEvent)

public:
    /// No user; the current time.
    CDataEvent();
    /// Keeps the user's name and initials and the time.
    CDataEvent(const CUser& user, std::time_t time);
    CDataEvent(const CDataEvent&) = default;
    CDataEvent& operator=(const CDataEvent&) = default;
    ~CDataEvent() override = default;

    const std::string& GetUserName() const { return m_sUserName; }
    const std::string& GetUserInitials() const { return m_sUserInitials; }
    /// A user record holding the name and the initials.
    CUser GetUser() const;
    std::time_t GetTime() const { return m_time; }

    /// The base part: class record of CUser, name, initials, "" (password), class record of
    /// CChunkable, time.
    void Serialize(plat::CArchive& ar) override;

    // Operations the event classes override; here each reports ("CDataEvent::<name>-1", the
    // matrix form of ApplyOn "-2") and gives the neutral answer.
    virtual std::unique_ptr<CDataEvent> Duplicate() const;
    virtual bool IsCompatibleEvent(const CDataEvent& other) const;
    virtual std::string GetCode() const { return "n/a"; }
    virtual std::string GetAction() const;
    virtual std::string GetParameters() const;
    virtual bool IsReapplicable() const { return true; }
    virtual bool DimensionsChanged() const;
    virtual bool CanApply() const;
    virtual void ApplyOn(CMatrix* pMatrix);
    virtual void ApplyOn(CRawData* pData);

protected:
    std::string m_sUserName;
    std::string m_sUserInitials;
    std::time_t m_time;
};

/// Base of the transformation events; the kind test of the object information asks for it.
class CDataTransEvent : public CDataEvent {
    DECLARE_SERIAL(CDataTransEvent)

public:
    CDataTransEvent() = default;
    CDataTransEvent(const CUser& user, std::time_t time) : CDataEvent(user, time) {}
    void Serialize(plat::CArchive& ar) override;
};

class CDataEventLog : public plat::CObject {
    DECLARE_SERIAL(CDataEventLog)

public:
    static constexpr int32_t CURRENT_VERSION = 4;
    static constexpr const char* FILE_TYPE = "Data Event Log";

    CDataEventLog() = default;
    /// A log holding duplicates of the other log's events.
    CDataEventLog(const CDataEventLog& src);
    CDataEventLog& operator=(const CDataEventLog& src);
    ~CDataEventLog() override = default;

    /// Appends the event; the log owns it. Check "CDataEventLog::AddEvent-1" (event given).
    void AddEvent(std::unique_ptr<CDataEvent> pEvent);
    void RemoveAll() { m_events.clear(); }
    bool IsEmpty() const { return m_events.empty(); }
    int32_t GetNumEvents() const { return static_cast<int32_t>(m_events.size()); }
    /// The event at a 0-based index, or null past the end.
    const CDataEvent* GetEvent(size_t nIdx) const
    {
        return nIdx < m_events.size() ? m_events[nIdx].get() : nullptr;
    }
    CDataEvent* GetEvent(size_t nIdx) { return nIdx < m_events.size() ? m_events[nIdx].get() : nullptr; }
    /// The events in log order (oldest first).
    const std::vector<std::unique_ptr<CDataEvent>>& GetEvents() const { return m_events; }

    /// The count and the events as object pointers; reading appends.
    void Serialize(plat::CArchive& ar) override;
    /// Writes the whole log file into an open file. Check "CDataEventLog::Save" (version not
    /// negative); version 0 stands for the current one.
    void Save(plat::CFile& file, int32_t AnFileVer);
    /// Reads a whole log file from an open file and appends its events, all or nothing. Another
    /// file type text throws CExtFileException 206, a version above 4 cause 109, naming `sPath`.
    void Load(plat::CFile& file, const std::string& sPath);
    /// Writes the log file (a new file renamed over the old one when complete). An open failure
    /// throws CExtFileException naming the file.
    void SaveToFile(const std::string& sFileName, int32_t AnFileVer);
    /// Reads a log file and appends its events; the file is opened with writers denied. An open
    /// failure throws CExtFileException naming the file.
    void LoadFromFile(const std::string& sFileName);

private:
    std::vector<std::unique_ptr<CDataEvent>> m_events;
};
