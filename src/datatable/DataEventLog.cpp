/*
 * Keeps an ordered log of what was done to a data table, one object per event, and moves it to and
 * from files through an archive. An event carries a user name, initials and a time;
 * CDataTransEvent adds a variable set and a sample set. CDataEvent answers the operations that
 * derived classes are expected to supply by reporting an assertion and returning a neutral value.
 * CDataEventLog owns its events and saves them as file information, a class record, counted
 * objects and an optional stamp; loading follows the same order and appends to the events already
 * held.
 */
#include "datatable/DataEventLog.h"

#include "base/Assert.h"
#include "base/Exceptions.h"
#include "base/Format.h"
#include "numeric/FileInfo.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/SafeSave.h"
#include "store/User.h"

#include <algorithm>
#include <cstring>
#include <limits>

// The second argument names the direct base class. That chain is what IsKindOf follows in
// CopyEvents and SameClassAndScopes, so it must match the C++ inheritance.
IMPLEMENT_SERIAL(CDataEvent, plat::CObject, 1)
IMPLEMENT_SERIAL(CDataEditEvent, CDataEvent, 1)
IMPLEMENT_SERIAL(CDataTransEvent, CDataEvent, 1)
IMPLEMENT_SERIAL(CDataEventLog, plat::CObject, 1)

// --- CDataEvent --------------------------------------------------------------------------------

CDataEvent::CDataEvent() : m_time(std::time(nullptr)) {}

// Copies just the name and initials out of the user, so the event does not depend on the CUser
// object afterwards. GetUser builds a new one from these two strings, and nothing else of the
// original user comes back.
CDataEvent::CDataEvent(const CUser& user, std::time_t time)
    : m_sUserName(user.GetName()), m_sUserInitials(user.GetInitials()), m_time(time)
{}

CUser CDataEvent::GetUser() const
{
    CUser user;
    user.SetName(m_sUserName);
    user.SetInitials(m_sUserInitials);
    return user;
}

// Builds one line ending in a newline: code, parameters, then date, time and user. The time is
// shown in the local time zone, so the same event can print differently on machines with different
// zone settings.
std::string CDataEvent::GetLogText() const
{
    const std::string sParams = GetParameters();
    std::tm tmv{};
    const std::time_t t = m_time;
    localtime_r(&t, &tmv);
    char sDate[16] = {};
    char sTime[16] = {};
    std::strftime(sDate, sizeof sDate, "%m/%d/%y", &tmv);
    std::strftime(sTime, sizeof sTime, "%H:%M", &tmv);
    std::string sLine = GetCode();
    // Parameters that begin with ';' are joined directly to the code; others, and empty ones, get
    // a space first. Code "TRA:MSC" with "A=1" starts the line "TRA:MSC A=1", with ";A=1" it
    // starts "TRA:MSC;A=1".
    if (sParams.empty() || sParams[0] != ';')
        sLine.push_back(' ');
    sLine.append(sParams);
    sLine.append(StrFormat(" DATE=%s, TIME=%s, USERNAME=\"%s\", USERINITIALS=\"%s\"\n", sDate, sTime,
                           m_sUserName.c_str(), m_sUserInitials.c_str()));
    return sLine;
}

// The stored order is a CUser class record, three strings, a CChunkable class record and a 32-bit
// time. Both branches must keep to it step by step, since the fields carry no names by which a
// reader could find its place again.
void CDataEvent::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CUser));
        ar << m_sUserName << m_sUserInitials << std::string();
        ar.WriteClass(RUNTIME_CLASS(CChunkable));
        // The stored time has 32 bits. Clamping makes a later time stick at the limit instead of
        // wrapping to a negative one: 2147483648 is written as 2147483647.
        const std::time_t t = std::clamp<std::time_t>(m_time, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max());
        ar << static_cast<int32_t>(t);
    } else {
        ar.ReadClass(RUNTIME_CLASS(CUser));
        // Everything is read into locals and assigned at the end, so a read that throws leaves the
        // event as it was. The third string has to be read to keep the stream in step, but its
        // value is then dropped.
        std::string sName, sInitials, sPassword;
        ar >> sName >> sInitials >> sPassword;
        ar.ReadClass(RUNTIME_CLASS(CChunkable));
        int32_t t = 0;
        ar >> t;
        m_sUserName = sName;
        m_sUserInitials = sInitials;
        m_time = t;
    }
}

// Tags the report with the name from ReportingClass(), for example "<class>::Duplicate-1".
// ReportNotImplementedInClass differs in taking the name from the object's runtime class.
void CDataEvent::ReportNotImplemented(const char* sOp) const
{
    const std::string sTag = std::string(ReportingClass()) + "::" + sOp;
    ReportAssertion("!\"Not implemented here!\"", sTag.c_str(), __FILE__, __LINE__);
}

void CDataEvent::ReportNotImplementedInClass(const char* sOp) const
{
    const std::string sTag = std::string(GetRuntimeClass()->m_lpszClassName) + "::" + sOp;
    ReportAssertion("!\"Not implemented here!\"", sTag.c_str(), __FILE__, __LINE__);
}

// The null result matters to CopyDataEvent, which takes it as the signal to copy the event through
// an archive instead.
std::unique_ptr<CDataEvent> CDataEvent::Duplicate() const
{
    ReportNotImplemented("Duplicate-1");
    return nullptr;
}

// Because the default answer is false, IsCompatibleLog rejects any pair of logs in which it
// compares an event that still uses this default.
bool CDataEvent::IsCompatibleEvent(const CDataEvent& /*other*/) const
{
    ReportNotImplemented("IsCompatibleEvent-1");
    return false;
}

std::string CDataEvent::GetAction() const
{
    ReportNotImplemented("GetAction-1");
    return {};
}

std::string CDataEvent::GetParameters() const
{
    ReportNotImplemented("GetParameters-1");
    return {};
}

bool CDataEvent::DimensionsChanged() const
{
    ReportNotImplemented("DimensionsChanged-1");
    return false;
}

bool CDataEvent::CanApply() const
{
    ReportNotImplemented("CanApply-1");
    return false;
}

// Leaves the matrix untouched and says so through the return value, as does the CRawData overload
// below; the number in the tag tells the two reports apart.
int32_t CDataEvent::ApplyOn(CMatrix* /*pMatrix*/)
{
    ReportNotImplemented("ApplyOn-2");
    return DATAEVENT_NOT_APPLIED;
}

int32_t CDataEvent::ApplyOn(CRawData* /*pData*/)
{
    ReportNotImplemented("ApplyOn-1");
    return DATAEVENT_NOT_APPLIED;
}

// --- CDataEditEvent ----------------------------------------------------------------------------

void CDataEditEvent::Serialize(plat::CArchive& ar)
{
    // SerializeClass works in both directions, so one body serves storing and loading. The class
    // record of the base goes before the base's fields.
    ar.SerializeClass(RUNTIME_CLASS(CDataEvent));
    CDataEvent::Serialize(ar);
}

// --- CDataTransEvent ---------------------------------------------------------------------------

CDataTransEvent::CDataTransEvent(const CUser& user, std::time_t time, const CSet& varScope,
                                 const CSet& samScope)
    : CDataEvent(user, time), m_VarScope(varScope), m_SamScope(samScope)
{
    // Applied to the members, which are copies, so the caller's sets keep their terms.
    m_VarScope.RemoveIntSquTerms();
    m_SamScope.RemoveIntSquTerms();
}

// Each set is preceded by its own class record, also when two sets follow one another. Serialize
// relies on this for both scopes.
void CDataTransEvent::SerializeSet(plat::CArchive& ar, CSet& set)
{
    ar.SerializeClass(RUNTIME_CLASS(CSet));
    set.Serialize(ar);
}

// The scopes come before the base part: variables, samples, then user and time. Changing this
// order would make existing logs unreadable, as loading runs through the same statements.
void CDataTransEvent::Serialize(plat::CArchive& ar)
{
    SerializeSet(ar, m_VarScope);
    SerializeSet(ar, m_SamScope);
    ar.SerializeClass(RUNTIME_CLASS(CDataEvent));
    CDataEvent::Serialize(ar);
}

// CompactScope asks this and SamScopeUsed before touching a scope. With these defaults both scopes
// stay unchanged and two assertions are reported.
bool CDataTransEvent::VarScopeUsed() const
{
    ReportNotImplemented("VarScopeUsed-1");
    return false;
}

bool CDataTransEvent::SamScopeUsed() const
{
    ReportNotImplemented("SamScopeUsed-1");
    return false;
}

namespace {

/// The positions within `in` of the members common to `scope` and `in`.
CSet PositionsWithin(const CSet& scope, const CSet& in)
{
    // The intersection first drops scope members that `in` does not have, so that the lookup is
    // asked just for members it can find. Scope {3, 5, 7} within {2, 3, 5, 9} is cut to 3 and 5,
    // and the result holds where those two stand in the second set.
    return in.MembersToIndices(CSet::Intersection(scope, in));
}

} // namespace

void CDataTransEvent::CompactScope(const CSet& ArRawVars, const CSet& ArRawSams, bool AbUseAllRawVars,
                                   bool AbUseAllRawSams)
{
    VCHECK(!ArRawVars.IsEmpty(), "CDataTransEvent::CompactScope-1");
    VCHECK(!ArRawSams.IsEmpty(), "CDataTransEvent::CompactScope-2");
    // The two scopes are handled independently, and one that the event's class does not use keeps
    // its old content.
    if (VarScopeUsed()) {
        if (AbUseAllRawVars || m_VarScope.GetSize(false) == ArRawVars.GetSize(false))
            m_VarScope = ArRawVars;
        else
            m_VarScope = PositionsWithin(m_VarScope, ArRawVars);
    }
    if (SamScopeUsed()) {
        if (AbUseAllRawSams)
            m_SamScope = ArRawSams;
        else
            m_SamScope = PositionsWithin(m_SamScope, ArRawSams);
    }
}

// Prints samples first and variables second, each as set name, size and intervals. The argument
// order has to follow the format string, and the text closes with ';'.
std::string CDataTransEvent::ScopeText() const
{
    return StrFormat("SAMS=\"%s\", NUMSAMS=%d, SAMSINT=\"%s\", XVARS=\"%s\", NUMXVARS=%d, XVARSINT=\"%s\";",
                     m_SamScope.GetSetName().c_str(), m_SamScope.GetSize(false),
                     m_SamScope.GetIntervalString(-1).c_str(), m_VarScope.GetSetName().c_str(),
                     m_VarScope.GetSize(false), m_VarScope.GetIntervalString(-1).c_str());
}

// Accepts an event of this object's own runtime class or of one derived from it, then compares
// both sets. The class test must come first because it is what makes the static_cast below valid.
bool CDataTransEvent::SameClassAndScopes(const CDataEvent& other) const
{
    if (!other.IsKindOf(GetRuntimeClass()))
        return false;
    const auto& o = static_cast<const CDataTransEvent&>(other);
    return m_VarScope == o.m_VarScope && m_SamScope == o.m_SamScope;
}

// --- catalogue -----------------------------------------------------------------------------------

const std::vector<SDataEventClassInfo>& DataEventCatalogue()
{
    // Built once, on the first call; later calls return the same vector. Codes are not unique
    // keys: four normalization classes share "TRA:NOR", so a class can be identified by its name
    // but not by its code. The entries with code "n/a" are the base classes, and they have a null
    // title, which callers must test for before using it as text.
    static const std::vector<SDataEventClassInfo> s_catalogue = {
        {"CDataEvent", "CObject", "n/a", nullptr},
        {"CDataEditEvent", "CDataEvent", "n/a", nullptr},
        {"CDataEditInsVarEvent", "CDataEditEvent", "INS:VAR", "Insert Variable(s)"},
        {"CDataEditInsCatVarEvent", "CDataEditEvent", "INS:VAR", "Insert Category Variable(s)"},
        {"CDataEditSplitCatVarEvent", "CDataEditEvent", "CAT:VAR", "Split Category Variable(s)"},
        {"CDataEditInsSamEvent", "CDataEditEvent", "INS:SAM", "Insert Sample(s)"},
        {"CDataEditAppVarEvent", "CDataEditEvent", "APP:VAR", "Append Variable(s)"},
        {"CDataEditAppCatVarEvent", "CDataEditEvent", "APP:VAR", "Append Category Variable(s)"},
        {"CDataEditAppSamEvent", "CDataEditEvent", "APP:SAM", "Append Sample(s)"},
        {"CDataEditDelVarEvent", "CDataEditEvent", "DEL:VAR", "Delete Variable(s)"},
        {"CDataEditDelSamEvent", "CDataEditEvent", "DEL:SAM", "Delete Sample(s)"},
        {"CDataTransEvent", "CDataEvent", "n/a", nullptr},
        {"CDataTransDerivNorEvent", "CDataTransEvent", "TRA:DNO",
         "Derivation (Norris, as until version 9.2)"},
        {"CDataTransDerivNorGapEvent", "CDataTransEvent", "TRA:DNG", "Derivation (Norris-Gap)"},
        {"CTransDerivGapSegmentEvent", "CDataTransEvent", "TRA:DGS", "Derivation (Gap-Segment)"},
        {"CDataTransDerivSGoEvent", "CDataTransEvent", "TRA:DSG", "Derivation (S.Golay)"},
        {"CDataTransNoiseEvent", "CDataTransEvent", "TRA:NOI", "Add Noise"},
        {"CDataTransNormMeanEvent", "CDataTransEvent", "TRA:NOR", "Normalize (Mean)"},
        {"CDataTransNormAreaEvent", "CDataTransEvent", "TRA:NOR", "Normalize (Area)"},
        {"CDataTransNormUintVectEvent", "CDataTransEvent", "TRA:NOR", "Normalize (Unit Vector)"},
        {"CDataTransNormPeakEvent", "CDataTransEvent", "TRA:NOR", "Normalize (Peak)"},
        {"CDataTransNormMaxEvent", "CDataTransEvent", "TRA:MNO", "Normalize (Maximum)"},
        {"CDataTransNormRangeEvent", "CDataTransEvent", "TRA:RNO", "Normalize (Range)"},
        {"CDataTransSpectAbs2RefEvent", "CDataTransEvent", "TRA:ATR", "Spectroscopic (Abs2Ref)"},
        {"CDataTransSpectRef2AbsEvent", "CDataTransEvent", "TRA:RTA", "Spectroscopic (Ref2Abs)"},
        {"CDataTransSpectRef2KMEvent", "CDataTransEvent", "TRA:RTK", "Spectroscopic (Ref2KM)"},
        {"CDataTransSmoothSGoEvent", "CDataTransEvent", "TRA:SSG", "Smoothing (S.Golay)"},
        {"CDataTransSmoothMFEvent", "CDataTransEvent", "TRA:SMF", "Smoothing (Median Filter)"},
        {"CDataTransSmoothGaussianEvent", "CDataTransEvent", "TRA:SGF", "Smoothing (Gaussian Filter)"},
        {"CDataTransSmoothMAvEvent", "CDataTransEvent", "TRA:SMA", "Smoothing (Moving Average)"},
        {"CDataTransComputeEvent", "CDataTransEvent", "COM:000", "Compute"},
        {"CDataTransMSCEvent", "CDataTransEvent", "TRA:MSC", "Multiplicative Scatter Correction"},
        {"CDataTransEMSCEvent", "CDataTransEvent", "TRA:EMSC", "Extended Multiplicative Scatter Correction"},
        {"CDataTransBaselineEvent", "CDataTransEvent", "TRA:BAS", "Baseline"},
        {"CDataTransSNVEvent", "CDataTransEvent", "TRA:SNV", "SNV"},
        {"CDataFillMissingEvent", "CDataTransEvent", "TRA:Fill Missing", "Fill Missing"},
        {"CDataTransCenterScaleEvent", "CDataTransEvent", "TRA:SNV", "Center and Scale"},
        {"CDataTransTransposeEvent", "CDataTransEvent", "TRA:TSP", "Transpose"},
        {"CDataTransRedVarsEvent", "CDataTransEvent", "TRA:RDV", "Reduce Variables"},
        {"CDataTransRedSamsEvent", "CDataTransEvent", "TRA:RDS", "Reduce Samples"},
        {"CDataTransSortSamsOnNameEvent", "CDataTransEvent", "SOR:SAM", "Sort Samples (on names)"},
        {"CDataTransSortSamsOnValueEvent", "CDataTransEvent", "SOR:SAM", "Sort Samples (on values)"},
        {"CDataTransSortSamsBySetsEvent", "CDataTransEvent", "SOR:SAM", "Sort Samples (by sets)"},
        {"CDataTransSortVarsBySetsEvent", "CDataTransEvent", "SOR:VAR", "Sort Variables (by sets)"},
        {"CDataTransShiftVarsUpEvent", "CDataTransEvent", "SHI:UPV", "Shift Variables Up"},
        {"CDataTransShiftVarsDownEvent", "CDataTransEvent", "SHI:DNV", "Shift Variables Down"},
        {"CDataTransUserDefEvent", "CDataTransEvent", "TRA:USR", "UserDef(%s)"},
        {"CDataTransSwap3DLayoutEvent", "CDataTransEvent", "TRA:S3D", "Swap 3-D Layout"},
        {"CDataTransRevSamOrderEvent", "CDataTransEvent", "REV:SAM", "Reverse Sample Order"},
        {"CDataTransRevVarOrderEvent", "CDataTransEvent", "REV:VAR", "Reverse Variable Order"},
        {"CDataAnalEvent", "CDataEvent", "n/a", nullptr},
        {"CDataAnalPCAEvent", "CDataAnalEvent", "ANA:PCA", "PCA"},
        {"CDataAnalMCREvent", "CDataAnalEvent", "ANA:MCR", "MCR"},
        {"CDataAnalPCREvent", "CDataAnalEvent", "ANA:PCR", "PCR"},
        {"CDataAnalPLS1Event", "CDataAnalEvent", "ANA:PL1", "PLS1"},
        {"CDataAnalPLS2Event", "CDataAnalEvent", "ANA:PL2", "PLS2"},
        {"CDataAnal3DPLSEvent", "CDataAnalEvent", "ANA:PL2", "3DPLS"},
        {"CDataAnalMLREvent", "CDataAnalEvent", "ANA:MLR", "MLR"},
        {"CDataAnalAnaOfEffEvent", "CDataAnalEvent", "ANA:AOE", "Analysis of Effects"},
        {"CDataAnalRespSurfEvent", "CDataAnalEvent", "ANA:RES", "Response Surface"},
        {"CDataAnalClassEvent", "CDataAnalEvent", "ANA:CLA", "Classification"},
        {"CDataAnalPredEvent", "CDataAnalEvent", "ANA:PRE", "Prediction"},
        {"CDataAnalStatsEvent", "CDataAnalEvent", "ANA:STA", "Statistics"},
        {"CDataTransSpectWN2NMEvent", "CDataTransEvent", "TRA:WTN", "Spectroscopic (cm-1_2nm)"},
        {"CDataTransSpectNM2WNEvent", "CDataTransEvent", "TRA:NTW", "Spectroscopic (nm2cm-1)"},
        {"CDataAnalClusterEvent", "CDataAnalEvent", "ANA:CLUSTERING", "Clustering - KMeans"},
    };
    return s_catalogue;
}

// --- CDataEventLog -----------------------------------------------------------------------------

CDataEventLog::CDataEventLog(const CDataEventLog& src) : plat::CObject()
{
    *this = src;
}

// The copies are finished before m_events is replaced, so an exception from CopyDataEvent leaves
// the old events in place. Only the events are taken over; m_nFileStamp keeps its value.
CDataEventLog& CDataEventLog::operator=(const CDataEventLog& src)
{
    if (this == &src)
        return *this;
    std::vector<std::unique_ptr<CDataEvent>> copy;
    copy.reserve(src.m_events.size());
    for (const auto& p : src.m_events)
        copy.push_back(CopyDataEvent(*p));
    m_events = std::move(copy);
    return *this;
}

// Prefers the event's own Duplicate and falls back to storing and reloading it. The fallback
// carries over just what Serialize writes, so a time beyond the 32-bit range comes back clamped.
std::unique_ptr<CDataEvent> CopyDataEvent(const CDataEvent& event)
{
    if (std::unique_ptr<CDataEvent> dup = event.Duplicate())
        return dup;
    // Through the stored form: the copy holds what a saved and loaded log would hold.
    plat::CMemFile mem;
    {
        // This archive must be closed before the file is rewound, or data still in its buffer
        // would be missing when the second archive reads.
        plat::CArchive ar(&mem, plat::CArchive::store);
        ar.WriteObject(&event);
        ar.Close();
    }
    mem.SeekToBegin();
    plat::CArchive ar(&mem, plat::CArchive::load);
    std::unique_ptr<plat::CObject> obj(ar.ReadObject(RUNTIME_CLASS(CDataEvent)));
    ar.Close();
    auto* pEvent = dynamic_cast<CDataEvent*>(obj.get());
    if (pEvent == nullptr)
        throw plat::CArchiveException(plat::CArchiveException::badClass);
    // Ownership leaves obj only after the cast succeeded; on the throw above, obj still deletes
    // the object.
    obj.release();
    return std::unique_ptr<CDataEvent>(pEvent);
}

// The log takes ownership and returns a plain pointer for later use, for instance with
// RemoveEvent. It stays valid while the vector grows, because the vector moves the owning pointers
// and not the events, and it ends when the event is removed or the log is destroyed.
CDataEvent* CDataEventLog::AddEvent(std::unique_ptr<CDataEvent> pEvent)
{
    if (!VCHECK_EXPR(pEvent != nullptr, "ApNewDataEvent != NULL", "CDataEventLog::AddEvent-1"))
        return nullptr;
    m_events.push_back(std::move(pEvent));
    return m_events.back().get();
}

// Finds the event by address, not by content, so an equal copy does not match. Erasing destroys
// the event, and pPosition must not be used afterwards.
void CDataEventLog::RemoveEvent(const CDataEvent* pPosition)
{
    if (!VCHECK_EXPR(pPosition != nullptr, "AposDataEvent != NULL", "CDataEventLog::RemoveEvent-1"))
        return;
    auto it = std::find_if(m_events.begin(), m_events.end(),
                           [&](const std::unique_ptr<CDataEvent>& p) { return p.get() == pPosition; });
    if (!VCHECK_EXPR(it != m_events.end(), "pDataEvent != NULL", "CDataEventLog::RemoveEvent-2"))
        return;
    m_events.erase(it);
}

int32_t CDataEventLog::GetNumReapplicable() const
{
    return static_cast<int32_t>(
        std::count_if(m_events.begin(), m_events.end(), [](const auto& p) { return p->IsReapplicable(); }));
}

// A null pClass selects every event; otherwise events of that class and of classes derived from it
// are copied, in log order.
void CDataEventLog::CopyEvents(CDataEventLog* pTargetLog, const plat::CRuntimeClass* pClass) const
{
    if (!VCHECK_EXPR(pTargetLog != nullptr, "ApTargetLog != NULL", "CDataEventLog::CopyEvents-1"))
        return;
    // Copies are gathered before the target is touched, because the target may be this very log:
    // appending inside the first loop would invalidate its iterators. A log of 3 events copied
    // onto itself ends with 6. An exception while copying also leaves the target unchanged.
    std::vector<std::unique_ptr<CDataEvent>> copies;
    for (const auto& p : m_events)
        if (pClass == nullptr || p->IsKindOf(pClass))
            copies.push_back(CopyDataEvent(*p));
    for (auto& p : copies)
        pTargetLog->m_events.push_back(std::move(p));
}

// Compares position by position, so the same events in another order can fail. The size test keeps
// the index valid in the other log, and two empty logs are compatible.
bool CDataEventLog::IsCompatibleLog(const CDataEventLog& other) const
{
    if (m_events.size() != other.m_events.size())
        return false;
    for (size_t i = 0; i < m_events.size(); ++i)
        if (!m_events[i]->IsCompatibleEvent(*other.m_events[i]))
            return false;
    return true;
}

// Offers the change to the events from oldest to newest position and stops at the first one that
// returns true; the rest are not asked.
void CDataEventLog::ProcessDataFileNameChanged(const CData* pData)
{
    if (!VCHECK_EXPR(pData != nullptr, "ApData != NULL", "CDataEventLog::ProcessDataFileNameChanged-1"))
        return;
    for (const auto& p : m_events)
        if (p->ProcessDataFileNameChanged(pData))
            return;
}

// Loading appends and does not clear: a log holding 2 events that reads 3 ends with 5.
void CDataEventLog::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(m_events.size()));
        for (const auto& p : m_events)
            ar.WriteObject(p.get());
    } else {
        // Each event must be a new object (the log owns it), and the log changes only when every
        // event was read.
        uint32_t n = ar.ReadCount(2);
        std::vector<std::unique_ptr<CDataEvent>> loaded;
        for (uint32_t i = 0; i < n; ++i) {
            std::unique_ptr<plat::CObject> obj(ar.ReadNewObject(RUNTIME_CLASS(CDataEvent)));
            auto* ev = dynamic_cast<CDataEvent*>(obj.get());
            if (!ev)
                ar.Throw(plat::CArchiveException::badClass);
            obj.release();
            loaded.emplace_back(ev);
        }
        for (auto& p : loaded)
            m_events.push_back(std::move(p));
    }
}

namespace {

// Exactly 8 characters with no terminating zero, so it has to be compared and copied by length,
// not with string functions.
constexpr char kStampTag[8] = {'V', 'E', 'L', 'T', 'S', 'T', 'M', 'P'};

} // namespace

void CDataEventLog::Save(plat::CFile& file, int32_t AnFileVer, uint64_t nSaveStamp)
{
    VCHECK(AnFileVer >= 0, "CDataEventLog::Save");
    // Zero stands for the current version, so callers need not know the number.
    if (AnFileVer == 0)
        AnFileVer = CURRENT_VERSION;
    plat::CArchive ar(&file, plat::CArchive::store, 4096);
    WriteFileInfo(ar, FILE_TYPE, AnFileVer);
    ar.WriteClass(RUNTIME_CLASS(CDataEventLog));
    Serialize(ar);
    // Closing flushes the archive's buffer. The tail is written straight to the file, so without
    // this it would land ahead of buffered event data.
    ar.Close();
    if (nSaveStamp != 0) {
        uint8_t tail[16];
        std::memcpy(tail, kStampTag, 8);
        // The lowest byte goes first whatever the machine's byte order: stamp 0x0102 is stored as
        // 02 01 followed by six zero bytes. Load puts it together in the same order.
        for (int i = 0; i < 8; ++i)
            tail[8 + i] = static_cast<uint8_t>(nSaveStamp >> (8 * i));
        file.Write(tail, sizeof tail);
    }
}

// Reads into a temporary log and changes this one only at the end, so a failure on the way leaves
// both events and stamp as they were. Loaded events are appended, while the stamp is replaced,
// with 0 when the file has none.
void CDataEventLog::Load(plat::CFile& file, const std::string& sPath)
{
    plat::CArchive ar(&file, plat::CArchive::load, 4096);
    ReadFileInfo(ar, FILE_TYPE, CURRENT_VERSION + 1, sPath);
    ar.ReadClass(RUNTIME_CLASS(CDataEventLog));
    CDataEventLog loaded;
    loaded.Serialize(ar);
    ar.Close();
    // The save stamp, when exactly it follows the archive; anything else there is not read.
    uint8_t tail[17];
    // Asking for 17 bytes when the tail has 16 shows whether anything comes after it: a result of
    // 17 means there is more, and the stamp stays 0. The read relies on the closed archive leaving
    // the file position just past its data.
    const size_t n = file.Read(tail, sizeof tail);
    uint64_t nStamp = 0;
    if (n == 16 && std::memcmp(tail, kStampTag, 8) == 0)
        for (int i = 0; i < 8; ++i)
            nStamp |= uint64_t(tail[8 + i]) << (8 * i);
    for (auto& p : loaded.m_events)
        m_events.push_back(std::move(p));
    m_nFileStamp = nStamp;
}

// The file is written through SafeSaveFile, which hands Save the file to write to. A
// CExtFileException is caught first so that it passes on unchanged instead of being wrapped a
// second time; a plain CFileException gets the file name added.
void CDataEventLog::SaveToFile(const std::string& sFileName, int32_t AnFileVer, uint64_t nSaveStamp)
{
    try {
        plat::SafeSaveFile(sFileName, [&](plat::CFile& file) { Save(file, AnFileVer, nSaveStamp); });
    } catch (const CExtFileException&) {
        throw;
    } catch (const CFileException& e) {
        throw CExtFileException(e, sFileName);
    }
}

// Only a failure to open is converted here to carry the file name. Exceptions raised inside Load
// pass through as they are, and the unique_ptr releases the file in that case too.
void CDataEventLog::LoadFromFile(const std::string& sFileName)
{
    std::unique_ptr<plat::CFile> file;
    try {
        file = std::make_unique<plat::CFile>(sFileName, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
    } catch (const CFileException& e) {
        throw CExtFileException(e, sFileName);
    }
    Load(*file, sFileName);
}
