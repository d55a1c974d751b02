/*
 * Implements the log entries for inserting, appending and deleting variables or samples, as
 * records that are not applied to data here. Numbered edits carry one or two integers, with
 * m_nFields saying which, and deletions carry a set. Both kinds copy themselves through their
 * runtime class, compare by kind and content, and archive their own fields ahead of the
 * CDataEditEvent part.
 */
#include "eventlog/EditEvents.h"

#include "base/Format.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(CDataEditInsVarEvent, CDataEditEvent, 1)
IMPLEMENT_SERIAL(CDataEditInsCatVarEvent, CDataEditEvent, 1)
IMPLEMENT_SERIAL(CDataEditSplitCatVarEvent, CDataEditEvent, 1)
IMPLEMENT_SERIAL(CDataEditInsSamEvent, CDataEditEvent, 1)
IMPLEMENT_SERIAL(CDataEditAppVarEvent, CDataEditEvent, 1)
IMPLEMENT_SERIAL(CDataEditAppCatVarEvent, CDataEditEvent, 1)
IMPLEMENT_SERIAL(CDataEditAppSamEvent, CDataEditEvent, 1)
IMPLEMENT_SERIAL(CDataEditDelVarEvent, CDataEditEvent, 1)
IMPLEMENT_SERIAL(CDataEditDelSamEvent, CDataEditEvent, 1)

// --- numbered edits ------------------------------------------------------------------------------

std::unique_ptr<CDataEvent> CDataEditNumEvent::Duplicate() const
{
    // Creates the actual class, then assigns at the level of CDataEditNumEvent: fields declared by
    // a class derived from it would not be copied.
    std::unique_ptr<CDataEvent> p(static_cast<CDataEvent*>(GetRuntimeClass()->CreateObject()));
    auto* q = static_cast<CDataEditNumEvent*>(p.get());
    *q = *this;
    return p;
}

bool CDataEditNumEvent::IsCompatibleEvent(const CDataEvent& other) const
{
    // Must come before the cast, which is valid only for an event of this kind.
    if (!other.IsKindOf(GetRuntimeClass()))
        return false;
    const auto& o = static_cast<const CDataEditNumEvent&>(other);
    return m_nFirst == o.m_nFirst && m_nNum == o.m_nNum;
}

std::string CDataEditNumEvent::FormatFields(const char* sFirstKey, const char* sSecondKey) const
{
    // With one field both keys are ignored: a count of 3 gives NUM=3; whatever was passed.
    if (m_nFields == 1)
        return StrFormat("NUM=%d;", m_nNum);
    return StrFormat("%s=%d, %s=%d;", sFirstKey, m_nFirst, sSecondKey, m_nNum);
}

int32_t CDataEditNumEvent::ApplyOn(CMatrix* /*pMatrix*/)
{
    ReportNotImplementedInClass("ApplyOn-2");
    return DATAEVENT_NOT_APPLIED;
}

int32_t CDataEditNumEvent::ApplyOn(CRawData* /*pData*/)
{
    ReportNotImplementedInClass("ApplyOn-1");
    return DATAEVENT_NOT_APPLIED;
}

// m_nFields is not archived. When loading, the object must already have the value it had when
// stored, or the reads fall out of step with the data.
void CDataEditNumEvent::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        if (m_nFields == 2)
            ar << m_nFirst;
        ar << m_nNum;
    } else {
        if (m_nFields == 2)
            ar >> m_nFirst;
        ar >> m_nNum;
    }
    ar.SerializeClass(RUNTIME_CLASS(CDataEditEvent));
    CDataEditEvent::Serialize(ar);
}

// --- deletions -----------------------------------------------------------------------------------

CDataEditDelVarEvent::CDataEditDelVarEvent(const CUser& user, std::time_t time, const CSet& vars)
    : CDataEditDelEvent(user, time, vars)
{
    // Applies to the event's own copy, so the caller's set keeps its interaction and square terms.
    m_Interval.RemoveIntSquTerms();
}

std::unique_ptr<CDataEvent> CDataEditDelEvent::Duplicate() const
{
    std::unique_ptr<CDataEvent> p(static_cast<CDataEvent*>(GetRuntimeClass()->CreateObject()));
    auto* q = static_cast<CDataEditDelEvent*>(p.get());
    *q = *this;
    return p;
}

bool CDataEditDelEvent::IsCompatibleEvent(const CDataEvent& other) const
{
    // The kind test stands first so that the cast is reached only for a matching event.
    return other.IsKindOf(GetRuntimeClass()) &&
           m_Interval == static_cast<const CDataEditDelEvent&>(other).m_Interval;
}

std::string CDataEditDelEvent::GetParameters() const
{
    return "INT=\"" + m_Interval.GetIntervalString(-1) + "\";";
}

int32_t CDataEditDelEvent::ApplyOn(CMatrix* /*pMatrix*/)
{
    // The matrix is not touched; the suffix -2 tells this overload from the raw-data one, which
    // reports -1.
    ReportNotImplementedInClass("ApplyOn-2");
    return DATAEVENT_NOT_APPLIED;
}

int32_t CDataEditDelEvent::ApplyOn(CRawData* /*pData*/)
{
    ReportNotImplementedInClass("ApplyOn-1");
    return DATAEVENT_NOT_APPLIED;
}

void CDataEditDelEvent::Serialize(plat::CArchive& ar)
{
    // The set comes before the base part, and loading runs through the same calls, so reordering
    // them would make existing archives unreadable.
    ar.SerializeClass(RUNTIME_CLASS(CSet));
    m_Interval.Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(CDataEditEvent));
    CDataEditEvent::Serialize(ar);
}
