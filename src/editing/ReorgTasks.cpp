/*
 * Carries out a permutation of the samples or variables of one set, and takes it back. Do checks
 * the index array, lets the derived class describe the operation as an event, builds the inverse,
 * moves the data and then logs the event. Undo moves the data with the inverse and withdraws the
 * log entry. The stored inverse also marks the task as performed, so Do and Undo have to
 * alternate. The derived classes supply only the event, and returning none stops Do before
 * anything has moved.
 */
#include "editing/ReorgTasks.h"

#include "base/Assert.h"
#include "base/Hourglass.h"
#include "editing/EditorView.h"
#include "editing/StdEditorDoc.h"
#include "eventlog/ReorgEvents.h"

#include <ctime>

CEdReorgTask::CEdReorgTask(const CSet& set, const CPermutation& indexArray, bool bSamples)
    : m_anReorgIdxArray(indexArray), m_ReorgSet(set), m_bSamples(bSamples)
{}

CEdReorgTask::~CEdReorgTask() = default;

void CEdReorgTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    if (!VCHECK(pDoc != nullptr && pDoc->GetRawData() != nullptr, "CEdReorgTask::Do-1") ||
        !VCHECK(m_panUnReorgIdxArray == nullptr, "CEdReorgTask::Do-2"))
        throw CInternErrException();
    // Every index of the set's places exactly once, or nothing moves.
    const size_t n = m_anReorgIdxArray.size();
    std::vector<bool> seen(n, false);
    // With three members, {2, 0, 1} passes, {0, 0, 1} fails at the second entry because 0 was
    // seen, and {0, 1, 3} fails because 3 is not below n. The range test comes first, so seen is
    // not read out of bounds.
    bool bValid = int64_t(n) == int64_t(m_ReorgSet.GetSize());
    for (size_t k = 0; bValid && k < n; ++k) {
        const uint32_t i = m_anReorgIdxArray[k];
        bValid = i < n && !seen[i];
        if (bValid)
            seen[i] = true;
    }
    if (!VCHECK(bValid, "CEdReorgTask::Do-3"))
        throw CInternErrException();
    // The event first: a task that cannot describe itself moves nothing.
    std::unique_ptr<CDataEvent> pEvent = GetDataEvent();
    if (!pEvent)
        throw CInternErrException();
    // The inverse is built before the table is touched, so running out of memory here moves
    // nothing. For {2, 0, 1} it is {1, 2, 0}: a, b, c becomes c, a, b, and the inverse brings back
    // a, b, c.
    auto inverse = std::make_unique<CPermutation>(n);
    for (size_t k = 0; k < n; ++k)
        (*inverse)[m_anReorgIdxArray[k]] = uint32_t(k);
    Reorganise(pDoc, m_anReorgIdxArray);
    // Stored only once the move has returned, because its presence is what Undo requires and a
    // second Do refuses.
    m_panUnReorgIdxArray = std::move(inverse);
    DoLogEntry(pDoc, std::move(pEvent));
}

void CEdReorgTask::Undo(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    if (!VCHECK(m_panUnReorgIdxArray != nullptr, "CEdReorgTask::Undo-1"))
        throw CInternErrException();
    Reorganise(pDoc, *m_panUnReorgIdxArray);
    // Dropping the inverse lets Do run again for a redo.
    m_panUnReorgIdxArray.reset();
    UndoLogEntry(pDoc);
}

void CEdReorgTask::Reorganise(CStdEditorDoc* pDoc, const CPermutation& indexArray)
{
    CRawData* t = pDoc ? pDoc->GetRawData() : nullptr;
    if (!VCHECK(t != nullptr, "CEdReorgTask::Reorganise-1"))
        throw CInternErrException();
    if (m_bSamples)
        t->ReorganiseSams(m_ReorgSet, indexArray);
    else
        t->ReorganiseVars(m_ReorgSet, indexArray);
    pDoc->RecalcLayoutInAllViews();
}

void CEdReorgTask::UpdateViews(CStdEditorDoc* pDoc)
{
    if (pDoc)
        pDoc->UpdateAllViews(nullptr, HINT_ALL);
}

std::unique_ptr<CDataEvent> CTransSortSamsTask::GetDataEvent() const
{
    const std::time_t now = std::time(nullptr);
    switch (m_nFocus) {
    case SORT_ON_NAMES:
        return std::make_unique<CDataTransSortSamsOnNameEvent>(CurrentUser(), now, CSet(), m_ReorgSet,
                                                               m_bAscending ? 1 : 0);
    case SORT_ON_VALUES:
        return std::make_unique<CDataTransSortSamsOnValueEvent>(
            CurrentUser(), now, CSet(), m_ReorgSet, m_bAscending ? 1 : 0, m_nPrimaryKey, m_nSecondaryKey);
    case SORT_BY_SETS:
        return std::make_unique<CDataTransSortSamsBySetsEvent>(CurrentUser(), now, CSet(), m_ReorgSet);
    default:
        VCHECK(false, "CTransSortSamsTask::GetDataEvent-1");
        return nullptr;
    }
}

std::unique_ptr<CDataEvent> CTransSortVarsTask::GetDataEvent() const
{
    // Any focus but the sort by sets gives null, on which Do throws with the table unchanged.
    if (!VCHECK(m_nFocus == SORT_BY_SETS, "CTransSortVarsTask::GetDataEvent-1"))
        return nullptr;
    return std::make_unique<CDataTransSortVarsBySetsEvent>(CurrentUser(), std::time(nullptr), m_ReorgSet,
                                                           CSet());
}

std::unique_ptr<CDataEvent> CTransRevSamOrderTask::GetDataEvent() const
{
    return std::make_unique<CDataTransRevSamOrderEvent>(CurrentUser(), std::time(nullptr), CSet(),
                                                        m_ReorgSet);
}

std::unique_ptr<CDataEvent> CTransRevVarOrderTask::GetDataEvent() const
{
    return std::make_unique<CDataTransRevVarOrderEvent>(CurrentUser(), std::time(nullptr), m_ReorgSet,
                                                        CSet());
}
