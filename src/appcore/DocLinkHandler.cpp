/*
 * Spreads a change in one document to the documents linked with it and takes those links apart
 * when a document goes. Each handler holds a plain pointer to its mother and a list of dependents,
 * and connecting or disconnecting changes both ends. A notification enters at one handler, which
 * marks itself busy and calls the same virtual method on its neighbours, so a subclass can react
 * at each step. Busy handlers are skipped, which ends the round. The pointers own nothing, so a
 * handler has to leave both ends before it is destroyed.
 */
#include "appcore/DocLinkHandler.h"

#include "appcore/DocTemplate.h"
#include "base/Assert.h"

#include <algorithm>

CDocLinkHandler::~CDocLinkHandler()
{
    // The subclass part is already gone here, so the hooks called on this handler run in their
    // base versions.
    DetachAll(false);
}

void CDocLinkHandler::Initialize(int32_t nDocId, CCoreDoc* pDocument)
{
    if (!VCHECK(pDocument != nullptr, "CDocLinkHandler::Initialize-1"))
        return;
    m_nDocId = nDocId;
    m_pDocument = pDocument;
}

// The body stands in this source file, so a subclass elsewhere passes a notification on by calling
// the base's NOTIFY_ method. Example: mother M has dependents A and B, and A reports a selection.
// A is busy and tells M; M skips A and tells B; B finds M busy and stops.
template <class F>
void CDocLinkHandler::PassOn(bool bToMother, F f)
{
    InitBusy();
    try {
        if (bToMother && m_pMother && !m_pMother->IsBusy())
            f(*m_pMother);
        // A copy: a receiver may change the links while it reacts.
        const std::vector<CDocLinkHandler*> deps = m_Dependencies;
        // The search comes before IsBusy because a dependent removed by an earlier receiver may be
        // deleted: its pointer is compared, never followed. One added meanwhile is not in the copy
        // and misses this round.
        for (CDocLinkHandler* d : deps)
            if (std::find(m_Dependencies.begin(), m_Dependencies.end(), d) != m_Dependencies.end() &&
                !d->IsBusy())
                f(*d);
    } catch (...) {
        // Without this a throwing receiver would leave the handler busy, and its neighbours would
        // skip it from then on.
        ExitBusy();
        throw;
    }
    ExitBusy();
}

// pSender is handed on unchanged, so a distant receiver still sees where the change began.
void CDocLinkHandler::NOTIFY_NewViewFlags(CDocLinkHandler* pSender, bool bFlag1, bool bFlag2)
{
    PassOn(true, [&](CDocLinkHandler& h) { h.NOTIFY_NewViewFlags(pSender, bFlag1, bFlag2); });
}

void CDocLinkHandler::NOTIFY_NewSelection(CDocLinkHandler* pSender, const CSet& rSelection)
{
    PassOn(true, [&](CDocLinkHandler& h) { h.NOTIFY_NewSelection(pSender, rSelection); });
}

void CDocLinkHandler::NOTIFY_NewTitle(CDocLinkHandler* pSender, const std::string& sTitle)
{
    PassOn(false, [&](CDocLinkHandler& h) { h.NOTIFY_NewTitle(pSender, sTitle); });
}

void CDocLinkHandler::NOTIFY_NewSize(CDocLinkHandler* pSender, int32_t nNumCols, int32_t nNumRows)
{
    PassOn(false, [&](CDocLinkHandler& h) { h.NOTIFY_NewSize(pSender, nNumCols, nNumRows); });
}

void CDocLinkHandler::NOTIFY_SamChanged(CDocLinkHandler* pSender, int32_t nSamNo)
{
    PassOn(false, [&](CDocLinkHandler& h) { h.NOTIFY_SamChanged(pSender, nSamNo); });
}

void CDocLinkHandler::NOTIFY_VarChanged(CDocLinkHandler* pSender, int32_t nVarNo)
{
    PassOn(false, [&](CDocLinkHandler& h) { h.NOTIFY_VarChanged(pSender, nVarNo); });
}

void CDocLinkHandler::NOTIFY_ValueChanged(CDocLinkHandler* pSender, int32_t nSamNo, int32_t nVarNo)
{
    PassOn(false, [&](CDocLinkHandler& h) { h.NOTIFY_ValueChanged(pSender, nSamNo, nVarNo); });
}

void CDocLinkHandler::NOTIFY_NewVarName(CDocLinkHandler* pSender, int32_t nVarNo, const std::string& sName)
{
    PassOn(false, [&](CDocLinkHandler& h) { h.NOTIFY_NewVarName(pSender, nVarNo, sName); });
}

void CDocLinkHandler::NOTIFY_NewSamName(CDocLinkHandler* pSender, int32_t nSamNo, const std::string& sName)
{
    PassOn(false, [&](CDocLinkHandler& h) { h.NOTIFY_NewSamName(pSender, nSamNo, sName); });
}

void CDocLinkHandler::NOTIFY_DataChanged(CDocLinkHandler* pSender)
{
    PassOn(false, [&](CDocLinkHandler& h) { h.NOTIFY_DataChanged(pSender); });
}

void CDocLinkHandler::ConnectMother(CDocLinkHandler* pMother)
{
    if (!VCHECK(pMother != nullptr, "CDocLinkHandler::ConnectMother-1"))
        return;
    // Set before AddDependency, so OnDependencyAdded already finds the link complete on both
    // sides.
    m_pMother = pMother;
    pMother->AddDependency(this);
}

void CDocLinkHandler::DisconnectMother(bool bNotify)
{
    if (!m_pMother)
        return;
    CDocLinkHandler* mother = m_pMother;
    // Cleared first, so a repeated call returns at once and " (Detached)" is appended once per
    // connection.
    m_pMother = nullptr;
    mother->RemoveDependency(this);
    if (m_pDocument) {
        m_pDocument->SetTitle(m_pDocument->GetTitle() + " (Detached)");
        m_pDocument->OnTitleChanged();
    }
    if (bNotify)
        OnMotherDetached();
}

void CDocLinkHandler::AddDependency(CDocLinkHandler* pDependency)
{
    if (!VCHECK(pDependency != nullptr, "CDocLinkHandler::AddDependency-1"))
        return;
    m_Dependencies.push_back(pDependency);
    OnDependencyAdded(pDependency);
}

void CDocLinkHandler::RemoveDependency(CDocLinkHandler* pDependency)
{
    if (!VCHECK(pDependency != nullptr, "CDocLinkHandler::RemoveDependency-1"))
        return;
    auto it = std::find(m_Dependencies.begin(), m_Dependencies.end(), pDependency);
    if (!VCHECK(it != m_Dependencies.end(), "CDocLinkHandler::RemoveDependency-2"))
        return;
    m_Dependencies.erase(it);
    OnDependencyRemoved(pDependency);
}

// Gives the first match in order of connection. Handlers not yet initialized all have id 0.
CDocLinkHandler* CDocLinkHandler::FindDependency(int32_t nDocId) const
{
    for (CDocLinkHandler* d : m_Dependencies)
        if (d->GetDocId() == nDocId)
            return d;
    return nullptr;
}

// The flag is no counter: after two InitBusy calls a single ExitBusy frees the handler.
void CDocLinkHandler::InitBusy()
{
    VCHECK(!m_bIsBusy, "CDocLinkHandler::InitBusy-1");
    m_bIsBusy = true;
}

void CDocLinkHandler::ExitBusy()
{
    VCHECK(m_bIsBusy, "CDocLinkHandler::ExitBusy-1");
    m_bIsBusy = false;
}

void CDocLinkHandler::DetachAll(bool bCloseDependents)
{
    DisconnectMother(true);
    // Every round takes the first dependent off the list, so the loop ends after as many rounds
    // as there were dependents, even when a dependent does not point back at this handler.
    for (size_t rounds = m_Dependencies.size(); rounds > 0 && !m_Dependencies.empty(); --rounds) {
        CDocLinkHandler* d = m_Dependencies.front();
        if (d->m_pMother == this) {
            d->DisconnectMother(true);
        } else {
            m_Dependencies.erase(m_Dependencies.begin());
            OnDependencyRemoved(d);
        }
        // A handler added twice in a row is still in front after one removal: [d, d] has become
        // [d]. The second entry goes without another OnDependencyRemoved.
        if (!m_Dependencies.empty() && m_Dependencies.front() == d)
            m_Dependencies.erase(m_Dependencies.begin());
        // Closing comes last because it may delete the document and its handler with it; d is not
        // used afterwards.
        if (bCloseDependents)
            d->CloseDocument();
    }
    m_Dependencies.clear();
}

void CDocLinkHandler::CloseDocument()
{
    if (m_pDocument)
        m_pDocument->OnCloseDocument();
}
