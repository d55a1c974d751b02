/*
 * Builds, archives, copies, compares and prints the log entries of analyses. The shared work sits
 * in the two base classes; the three-way PLS event repeats each such step for its two extra sets.
 * An event may be logged while its result is only in memory: SetResultData notes the document's
 * serial, and ProcessDataFileNameChanged later swaps in the file name and clears the serial.
 * Archiving runs from the concrete class down through SerializeBase to CDataEvent, and loading
 * must follow the same order.
 */
#include "eventlog/AnalEvents.h"

#include "base/Assert.h"
#include "base/Format.h"
#include "datatable/Data.h"
#include "platform/Archive.h"

// The concrete classes register CDataAnalEvent as their base, passing over CDataAnalConcreteEvent,
// which has no runtime class of its own. Duplicate creates its copies through these registrations,
// so a new event class needs one as well as a default constructor.
IMPLEMENT_SERIAL(CDataAnalEvent, CDataEvent, 1)
IMPLEMENT_SERIAL(CDataAnalPCAEvent, CDataAnalEvent, 1)
IMPLEMENT_SERIAL(CDataAnalMCREvent, CDataAnalEvent, 1)
IMPLEMENT_SERIAL(CDataAnalPCREvent, CDataAnalEvent, 1)
IMPLEMENT_SERIAL(CDataAnalPLS1Event, CDataAnalEvent, 1)
IMPLEMENT_SERIAL(CDataAnalPLS2Event, CDataAnalEvent, 1)
IMPLEMENT_SERIAL(CDataAnal3DPLSEvent, CDataAnalEvent, 1)
IMPLEMENT_SERIAL(CDataAnalMLREvent, CDataAnalEvent, 1)
IMPLEMENT_SERIAL(CDataAnalAnaOfEffEvent, CDataAnalEvent, 1)
IMPLEMENT_SERIAL(CDataAnalRespSurfEvent, CDataAnalEvent, 1)
IMPLEMENT_SERIAL(CDataAnalClassEvent, CDataAnalEvent, 1)
IMPLEMENT_SERIAL(CDataAnalPredEvent, CDataAnalEvent, 1)
IMPLEMENT_SERIAL(CDataAnalStatsEvent, CDataAnalEvent, 1)
IMPLEMENT_SERIAL(CDataAnalClusterEvent, CDataAnalEvent, 1)

namespace {

// The class record goes in front of the set's contents. The same two calls serve storing and
// loading, so the order in which callers pass their sets is the archive layout.
void SerializeSet(plat::CArchive& ar, CSet& set)
{
    ar.SerializeClass(RUNTIME_CLASS(CSet));
    set.Serialize(ar);
}

/// NAME="..", NUMNAME=n, NAMEINT="..", KEPTOUTNAME=".."
std::string SetItems(const char* sKey, const CSet& set, const CSet& keptOut)
{
    // The key is woven into all four names: SAMS gives SAMS, NUMSAMS, SAMSINT and KEPTOUTSAMS.
    return StrFormat("%s=\"%s\", NUM%s=%d, %sINT=\"%s\", KEPTOUT%s=\"%s\"", sKey, set.GetSetName().c_str(),
                     sKey, set.GetSize(false), sKey, set.GetIntervalString(-1).c_str(), sKey,
                     keptOut.GetIntervalString(-1).c_str());
}

} // namespace

// --- base ----------------------------------------------------------------------------------------

CDataAnalEvent::CDataAnalEvent(const CUser& user, std::time_t time, std::string sResultDataName,
                               const CSet& xVars, const CSet& yVars, const CSet& sams,
                               const CSet& keptOutXVars, const CSet& keptOutYVars, const CSet& keptOutSams)
    : CDataEvent(user, time), m_sResultDataName(std::move(sResultDataName)), m_XVars(xVars), m_YVars(yVars),
      m_Sams(sams), m_KeptOutXVars(keptOutXVars), m_KeptOutYVars(keptOutYVars), m_KeptOutSams(keptOutSams)
{
    // Works on the members, since the arguments are const; the three included sets keep their
    // terms.
    m_KeptOutXVars.RemoveIntSquTerms();
    m_KeptOutYVars.RemoveIntSquTerms();
    m_KeptOutSams.RemoveIntSquTerms();
}

void CDataAnalEvent::SetResultData(const CData* ApResultData)
{
    VCHECK_EXPR(ApResultData != nullptr, "ApResultData != NULL", "CDataAnalEvent::SetResultData-1");
    // Runs even after a failed check, so a null document leaves 0 here and not the serial of an
    // earlier result.
    m_nResultSerial = ApResultData ? ApResultData->GetDocumentSerial() : 0;
}

bool CDataAnalEvent::ProcessDataFileNameChanged(const CData* ApData)
{
    if (!VCHECK_EXPR(ApData != nullptr, "ApData != NULL", "CDataAnalEvent::ProcessDataFileNameChanged-1"))
        return false;
    // The test for 0 comes first so that an event waiting for nothing cannot match a document
    // whose serial is 0.
    if (m_nResultSerial == 0 || ApData->GetDocumentSerial() != m_nResultSerial)
        return false;
    m_sResultDataName = ApData->GetFileName();
    // One name is taken per wait: a later renaming of the same document no longer changes this
    // event.
    m_nResultSerial = 0;
    return true;
}

// The wait for a result is not archived, so an event newly created by loading waits for nothing.
void CDataAnalEvent::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_sResultDataName;
    else
        ar >> m_sResultDataName;
    SerializeSet(ar, m_XVars);
    SerializeSet(ar, m_YVars);
    SerializeSet(ar, m_Sams);
    SerializeSet(ar, m_KeptOutXVars);
    SerializeSet(ar, m_KeptOutYVars);
    SerializeSet(ar, m_KeptOutSams);
    ar.SerializeClass(RUNTIME_CLASS(CDataEvent));
    CDataEvent::Serialize(ar);
}

void CDataAnalEvent::SerializeBase(plat::CArchive& ar)
{
    // The qualified call matters: a virtual one would land in the concrete Serialize, which calls
    // SerializeBase again without end.
    ar.SerializeClass(RUNTIME_CLASS(CDataAnalEvent));
    CDataAnalEvent::Serialize(ar);
}

bool CDataAnalEvent::IsCompatibleEvent(const CDataEvent& /*other*/) const
{
    ReportNotImplemented("IsCompatibleEvent");
    return false;
}

bool CDataAnalEvent::ComparesYSets() const
{
    ReportNotImplemented("ComparesYSets-1");
    return false;
}

void CDataAnalEvent::CopyTo(CDataAnalEvent& copy) const
{
    // Assigns the CDataEvent part alone; the fields of this class follow one by one so that the
    // serial can be left out.
    static_cast<CDataEvent&>(copy) = *this;
    copy.m_sResultDataName = m_sResultDataName;
    copy.m_XVars = m_XVars;
    copy.m_YVars = m_YVars;
    copy.m_Sams = m_Sams;
    copy.m_KeptOutXVars = m_KeptOutXVars;
    copy.m_KeptOutYVars = m_KeptOutYVars;
    copy.m_KeptOutSams = m_KeptOutSams;
    // Only the original goes on waiting, so a copy made before the result is saved keeps the name
    // it had then.
    copy.m_nResultSerial = 0;
}

// --- concrete classes ----------------------------------------------------------------------------

std::unique_ptr<CDataEvent> CDataAnalConcreteEvent::Duplicate() const
{
    // Creates an object of the actual class and fills it through CopyTo, which knows the fields of
    // CDataAnalEvent and its base but none of a derived class. A class with fields of its own must
    // override this, as the three-way PLS event does.
    std::unique_ptr<plat::CObject> p(GetRuntimeClass()->CreateObject());
    auto* pEvent = dynamic_cast<CDataAnalEvent*>(p.get());
    if (pEvent == nullptr)
        return nullptr;
    // Given up only after the cast has succeeded; on failure p still owns the object and deletes
    // it.
    p.release();
    CopyTo(*pEvent);
    return std::unique_ptr<CDataEvent>(pEvent);
}

// Compares what was analysed; user, time and result name play no part. Two PCA events that differ
// only in their Y sets are compatible, because ComparesYSets answers false there, while two PLS1
// events are not.
bool CDataAnalConcreteEvent::IsCompatibleEvent(const CDataEvent& other) const
{
    if (!other.IsKindOf(GetRuntimeClass()))
        return false;
    const auto& o = static_cast<const CDataAnalEvent&>(other);
    if (m_XVars != o.GetXVarSet() || m_Sams != o.GetSamSet() || m_KeptOutXVars != o.GetKeptOutXVarSet() ||
        m_KeptOutSams != o.GetKeptOutSamSet())
        return false;
    return !ComparesYSets() || (m_YVars == o.GetYVarSet() && m_KeptOutYVars == o.GetKeptOutYVarSet());
}

std::string CDataAnalConcreteEvent::GetParameters() const
{
    return StrFormat("ID=\"%s\"; ", m_sResultDataName.c_str()) + SetItems("SAMS", m_Sams, m_KeptOutSams) +
           ", " + SetItems("XVARS", m_XVars, m_KeptOutXVars) + ", " +
           SetItems("YVARS", m_YVars, m_KeptOutYVars) + ";";
}

int32_t CDataAnalConcreteEvent::ApplyOn(CMatrix* /*ApMatrix*/)
{
    ReportNotImplementedInClass("ApplyOn-2");
    return DATAEVENT_NOT_APPLIED;
}

int32_t CDataAnalConcreteEvent::ApplyOn(CRawData* /*ApRawData*/)
{
    ReportNotImplementedInClass("ApplyOn-1");
    return DATAEVENT_NOT_APPLIED;
}

// --- three-way PLS -------------------------------------------------------------------------------

std::string CDataAnal3DPLSEvent::GetParameters() const
{
    return StrFormat("ID=\"%s\"; ", m_sResultDataName.c_str()) + SetItems("SAMS", m_Sams, m_KeptOutSams) +
           ", " + SetItems("PRIXVARS", m_PriXVars, m_KeptOutPriXVars) + ", " +
           SetItems("XVARS", m_XVars, m_KeptOutXVars) + ", " + SetItems("YVARS", m_YVars, m_KeptOutYVars) +
           ";";
}

std::unique_ptr<CDataEvent> CDataAnal3DPLSEvent::Duplicate() const
{
    auto p = std::make_unique<CDataAnal3DPLSEvent>();
    // Covers the inherited fields only, hence the two assignments after it.
    CopyTo(*p);
    p->m_PriXVars = m_PriXVars;
    p->m_KeptOutPriXVars = m_KeptOutPriXVars;
    return p;
}

bool CDataAnal3DPLSEvent::IsCompatibleEvent(const CDataEvent& other) const
{
    if (!CDataAnalConcreteEvent::IsCompatibleEvent(other))
        return false;
    // The cast relies on the inherited check above having confirmed the runtime class.
    const auto& o = static_cast<const CDataAnal3DPLSEvent&>(other);
    return m_PriXVars == o.m_PriXVars && m_KeptOutPriXVars == o.m_KeptOutPriXVars;
}

void CDataAnal3DPLSEvent::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_sResultDataName;
    else
        ar >> m_sResultDataName;
    SerializeSet(ar, m_PriXVars);
    SerializeSet(ar, m_KeptOutPriXVars);
    // Reads or writes the name a second time; on loading, this later value is the one that stays.
    SerializeBase(ar);
}
