#pragma once
// The history of a data table or result: the data event log, the bases of its events and the
// catalogue of the event classes. The event classes themselves live in the eventlog library.
//
// Log file: the archive form with the header record ("Data Event Log", version 4), the class
// record of CDataEventLog, the count of events and the events as object pointers, oldest first.
// Each event writes its own fields, then its base's class record and part, down to CDataEvent,
// whose part is the class record of CUser, the user's name, initials and an empty password text,
// the class record of CChunkable and the time (seconds since 1970, 32 bits).
//
// Applying an event hands on the outcome of the table or matrix operation it calls: 0
// (CMatrix::PRETREAT_DONE) when the values were transformed, otherwise nothing changed and the
// value says why (the PRETREAT_* codes of matrix/Matrix.h, or the failing routine's status).

#include "platform/Object.h"
#include "sets/Set.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

class CUser;
class CData;
class CMatrix;
class CRawData;
namespace plat {
class CArchive;
class CFile;
} // namespace plat

/// Outcome of an ApplyOn that did nothing because the event cannot be applied (the value of
/// CMatrix::PRETREAT_REFUSED).
inline constexpr int32_t DATAEVENT_NOT_APPLIED = -1;
/// Outcome of an ApplyOn that needs a model or a component that is not available (the value of
/// CMatrix::PRETREAT_NOT_AVAILABLE).
inline constexpr int32_t DATAEVENT_NOT_AVAILABLE = -3;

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

    /// The history line: code, parameter text (after a blank unless it starts with ";"), then
    /// DATE=mm/dd/yy, TIME=HH:MM in local time, USERNAME="..", USERINITIALS=".." and a line feed.
    std::string GetLogText() const;

    /// The base part: class record of CUser, name, initials, "" (password), class record of
    /// CChunkable, time. A time outside the signed 32-bit range is written as the nearest end of
    /// that range (a time after 2038-01-19 03:14:07 UTC as that moment), never wrapped.
    void Serialize(plat::CArchive& ar) override;

    // Operations the event classes override; here each reports ("<base>::<name>-1", the matrix
    // form of ApplyOn "-2") and gives the neutral answer.
    virtual std::unique_ptr<CDataEvent> Duplicate() const;
    virtual bool IsCompatibleEvent(const CDataEvent& other) const;
    /// Offers a result document whose file name changed; true when this event took the name.
    virtual bool ProcessDataFileNameChanged(const CData* /*pData*/) { return false; }
    virtual std::string GetCode() const { return "n/a"; }
    virtual std::string GetAction() const;
    virtual std::string GetParameters() const;
    virtual bool IsReapplicable() const { return true; }
    virtual bool DimensionsChanged() const;
    virtual bool CanApply() const;
    /// Performs the event on a matrix's start plane; the operation's outcome (see above).
    virtual int32_t ApplyOn(CMatrix* pMatrix);
    /// Performs the event on a data table; the operation's outcome.
    virtual int32_t ApplyOn(CRawData* pData);

protected:
    /// The class named in the reports of the operations left to the subclasses.
    virtual const char* ReportingClass() const { return "CDataEvent"; }
    /// Reports "Not implemented here!" with the tag <ReportingClass()>::<sOp>.
    void ReportNotImplemented(const char* sOp) const;
    /// Reports "Not implemented here!" with the tag <run-time class name>::<sOp>.
    void ReportNotImplementedInClass(const char* sOp) const;

    std::string m_sUserName;
    std::string m_sUserInitials;
    std::time_t m_time;
};

/// Base of the edit events: not reapplicable; writes only its base's class record and part.
class CDataEditEvent : public CDataEvent {
    DECLARE_SERIAL(CDataEditEvent)

public:
    CDataEditEvent() = default;
    CDataEditEvent(const CUser& user, std::time_t time) : CDataEvent(user, time) {}
    void Serialize(plat::CArchive& ar) override;
    bool IsReapplicable() const override { return false; }

protected:
    const char* ReportingClass() const override { return "CDataEditEvent"; }
};

/// Base of the transformation events: the variable and sample scopes, their text and their
/// re-expression for a smaller table.
class CDataTransEvent : public CDataEvent {
    DECLARE_SERIAL(CDataTransEvent)

public:
    CDataTransEvent() = default;
    CDataTransEvent(const CUser& user, std::time_t time) : CDataEvent(user, time) {}
    /// Copies of the scopes, each without its interaction/square-term selection.
    CDataTransEvent(const CUser& user, std::time_t time, const CSet& varScope, const CSet& samScope);

    const CSet& GetVarScope() const { return m_VarScope; }
    const CSet& GetSamScope() const { return m_SamScope; }

    /// Own fields (none), the class record of CSet and the variable scope, the same for the
    /// sample scope, the class record of CDataEvent and the base part.
    void Serialize(plat::CArchive& ar) override;

    /// Whether the event acts on the variables (samples) of its scope; the base reports.
    virtual bool VarScopeUsed() const;
    virtual bool SamScopeUsed() const;
    /// Re-expresses the used scopes for a table holding only the variables ArRawVars and the
    /// samples ArRawSams, numbered from 1 in their order. Checks
    /// "CDataTransEvent::CompactScope-1" and "-2" (neither set empty).
    virtual void CompactScope(const CSet& ArRawVars, const CSet& ArRawSams, bool AbUseAllRawVars,
                              bool AbUseAllRawSams);
    /// Whether the scopes and parameters allow the event to be performed; the base answers false.
    virtual bool IsValid() const { return false; }

protected:
    const char* ReportingClass() const override { return "CDataTransEvent"; }
    /// SAMS="..", NUMSAMS=n, SAMSINT="..", XVARS="..", NUMXVARS=n, XVARSINT="..";
    std::string ScopeText() const;
    /// The other event is of this event's class (or derived) and both scopes are equal.
    bool SameClassAndScopes(const CDataEvent& other) const;
    /// Writes or reads a set with its class record.
    static void SerializeSet(plat::CArchive& ar, CSet& set);

    CSet m_VarScope;
    CSet m_SamScope;
};

/// One row of the catalogue of event classes. The class names are part of the log file format.
struct SDataEventClassInfo {
    const char* sClassName;
    const char* sBaseName;
    const char* sCode;
    /// The display name; null for the bases (their GetAction reports).
    const char* sAction;
};

/// The 66 event classes, the four bases included, in the order of their definition.
const std::vector<SDataEventClassInfo>& DataEventCatalogue();

class CDataEventLog : public plat::CObject {
    DECLARE_SERIAL(CDataEventLog)

public:
    static constexpr int32_t CURRENT_VERSION = 4;
    static constexpr const char* FILE_TYPE = "Data Event Log";

    CDataEventLog() = default;
    /// A log holding copies of the other log's events (see operator=).
    CDataEventLog(const CDataEventLog& src);
    /// Replaces the events by copies of the other log's events, all or nothing: an event whose
    /// Duplicate gives nothing is copied through its stored form; a copy that fails throws and
    /// leaves this log as it was.
    CDataEventLog& operator=(const CDataEventLog& src);
    CDataEventLog(CDataEventLog&&) noexcept = default;
    CDataEventLog& operator=(CDataEventLog&&) noexcept = default;
    ~CDataEventLog() override = default;

    /// Appends the event; the log owns it. Returns the event, which stands for its position
    /// (RemoveEvent). Check "CDataEventLog::AddEvent-1" (event given; nothing is appended).
    CDataEvent* AddEvent(std::unique_ptr<CDataEvent> pEvent);
    /// Takes the event out of the log and deletes it. Checks "CDataEventLog::RemoveEvent-1"
    /// (position given) and "-2" (the event is in this log).
    void RemoveEvent(const CDataEvent* pPosition);
    void RemoveAll() { m_events.clear(); }
    bool IsEmpty() const { return m_events.empty(); }
    int32_t GetNumEvents() const { return static_cast<int32_t>(m_events.size()); }
    /// The number of events whose IsReapplicable is true.
    int32_t GetNumReapplicable() const;
    /// The event at a 0-based index, or null past the end.
    const CDataEvent* GetEvent(size_t nIdx) const
    {
        return nIdx < m_events.size() ? m_events[nIdx].get() : nullptr;
    }
    CDataEvent* GetEvent(size_t nIdx) { return nIdx < m_events.size() ? m_events[nIdx].get() : nullptr; }
    /// The events in log order (oldest first).
    const std::vector<std::unique_ptr<CDataEvent>>& GetEvents() const { return m_events; }

    /// Appends to the target copies of the events that are of the class (or derived), in order;
    /// all or nothing. Check "CDataEventLog::CopyEvents-1" (target given).
    void CopyEvents(CDataEventLog* pTargetLog, const plat::CRuntimeClass* pClass) const;
    /// Same number of events, each compatible with the other's at the same place.
    bool IsCompatibleLog(const CDataEventLog& other) const;
    /// Offers a result whose file name changed to the events in order until one takes it.
    /// Check "CDataEventLog::ProcessDataFileNameChanged-1" (document given).
    void ProcessDataFileNameChanged(const CData* pData);

    /// The count and the events as object pointers; reading appends.
    void Serialize(plat::CArchive& ar) override;
    /// Writes the whole log file into an open file. Check "CDataEventLog::Save" (version not
    /// negative); version 0 stands for the current one. A save stamp other than 0 follows the
    /// archive (8 bytes "VELTSTMP", the stamp in 8 bytes, least significant first): the stamp of
    /// the document's save the log belongs to. Readers of the archive alone stop before it.
    void Save(plat::CFile& file, int32_t AnFileVer, uint64_t nSaveStamp = 0);
    /// Reads a whole log file from an open file and appends its events, all or nothing. Another
    /// file type text throws CExtFileException 206, a version above 4 cause 109, naming `sPath`.
    /// The save stamp after the archive, if any, is kept (GetFileStamp).
    void Load(plat::CFile& file, const std::string& sPath);
    /// The save stamp of the file read last (0: none, a log of an older program).
    uint64_t GetFileStamp() const { return m_nFileStamp; }
    /// Writes the log file (a new file renamed over the old one when complete). An open failure
    /// throws CExtFileException naming the file.
    void SaveToFile(const std::string& sFileName, int32_t AnFileVer, uint64_t nSaveStamp = 0);
    /// Reads a log file and appends its events; the file is opened with writers denied. An open
    /// failure throws CExtFileException naming the file.
    void LoadFromFile(const std::string& sFileName);

private:
    std::vector<std::unique_ptr<CDataEvent>> m_events;
    uint64_t m_nFileStamp = 0;
};

/// A copy of the event: its Duplicate, or, when that gives nothing, a copy made through its
/// stored form (archive exceptions pass on).
std::unique_ptr<CDataEvent> CopyDataEvent(const CDataEvent& event);
