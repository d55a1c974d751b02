/*
 * Runs undoable changes on a table and keeps them in one list split by m_nNumDone: tasks before
 * that position are performed, those from it on are undone and wait for Redo. SubmitTask performs
 * a task before listing it, Undo and Redo move the position by one, and the views are updated only
 * after list and position are settled. The task base ties a change to at most one log event at a
 * time, and the status functions turn result codes into texts.
 */
#include "editing/EditorTask.h"

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/StringTable.h"
#include "datatable/DataEventLog.h"
#include "editing/StdEditorDoc.h"
#include "matrix/Matrix.h"
#include "store/User.h"

#include <mutex>

// ---- the task base ------------------------------------------------------------------------------

void CEditorTask::DoLogEntry(CStdEditorDoc* pDoc, std::unique_ptr<CDataEvent> pEvent)
{
    // The event passes to the log and only its address is kept here. An entry still held is
    // refused, so a task's Undo must call UndoLogEntry before its Do can log again on Redo.
    if (!VCHECK(pDoc != nullptr && pEvent != nullptr, "CEditorTask::DoLogEntry-1") ||
        !VCHECK(m_LogEntryPos == nullptr, "CEditorTask::DoLogEntry-2"))
        return;
    m_LogEntryPos = pDoc->AddLogEntry(std::move(pEvent));
    VCHECK(m_LogEntryPos != nullptr, "CEditorTask::DoLogEntry-3");
}

void CEditorTask::UndoLogEntry(CStdEditorDoc* pDoc)
{
    if (!VCHECK(pDoc != nullptr, "CEditorTask::UndoLogEntry-1"))
        return;
    if (m_LogEntryPos)
        pDoc->RemoveLogEntry(m_LogEntryPos);
    // Clearing the pointer makes a second call remove nothing and lets DoLogEntry accept an event
    // again.
    m_LogEntryPos = nullptr;
}

const CUser& CEditorTask::CurrentUser()
{
    if (pAppCore)
        if (const CUser* u = pAppCore->GetCurUser())
            return *u;
    // Static, because a reference to it is returned and must stay valid after the call.
    static const CUser none;
    return none;
}

// ---- refusals -----------------------------------------------------------------------------------

namespace {

const SStringEntry kTaskStrings[] = {
    {IDS_TASK_REFUSED, "The selected samples and variables cannot be transformed this way.\n"
                       "The table was not changed."},
    {IDS_TASK_BAD_RESULT, "The transformation gave no usable result.\nThe table was not changed."},
    {IDS_TASK_NOT_AVAILABLE, "The library or model this transformation needs is not available.\n"
                             "The table was not changed."},
    {IDS_TASK_EXCEPTION, "The transformation failed.\nThe table was not changed."},
    {IDS_TASK_STATUS, "The transformation failed (status %d).\nThe table was not changed."},
    {IDS_TASK_COMPUTE, "The expression could not be evaluated on the selected cells (error %d).\n"
                       "The table was not changed."},
};

std::string LoadText(uint32_t nId)
{
    static std::once_flag once;
    // Registers the texts before the first lookup, and only once even when several threads arrive
    // together.
    std::call_once(once, [] { RegisterStrings(kTaskStrings); });
    std::string s;
    LoadResString(nId, s);
    return s;
}

std::string WithStatus(std::string s, int32_t nStatus)
{
    // Only the first %d is replaced: status 7 turns "(status %d)" into "(status 7)". A text
    // without %d comes back unchanged.
    if (const size_t p = s.find("%d"); p != std::string::npos)
        s.replace(p, 2, std::to_string(nStatus));
    return s;
}

} // namespace

std::string TaskStatusText(int32_t nStatus)
{
    switch (nStatus) {
    case CMatrix::PRETREAT_REFUSED:
        return LoadText(IDS_TASK_REFUSED);
    case CMatrix::PRETREAT_BAD_RESULT:
        return LoadText(IDS_TASK_BAD_RESULT);
    case CMatrix::PRETREAT_NOT_AVAILABLE:
        return LoadText(IDS_TASK_NOT_AVAILABLE);
    case CMatrix::PRETREAT_EXCEPTION:
        return LoadText(IDS_TASK_EXCEPTION);
    default:
        return WithStatus(LoadText(IDS_TASK_STATUS), nStatus);
    }
}

std::string ComputeStatusText(int32_t nCode)
{
    return WithStatus(LoadText(IDS_TASK_COMPUTE), nCode);
}

CTaskStatusException::CTaskStatusException(int32_t nStatus)
    : m_nStatus(nStatus), m_sText(TaskStatusText(nStatus))
{}

// ---- the manager --------------------------------------------------------------------------------

CEditorTaskManager::CEditorTaskManager(CStdEditorDoc* ApStdEditorDoc, int32_t AnMaxUndoLevels)
    : m_pStdEditorDoc(ApStdEditorDoc), m_nMaxUndoLevels(AnMaxUndoLevels)
{
    VCHECK(ApStdEditorDoc != nullptr, "CEditorTaskManager::CEditorTaskManager-1");
    if (!VCHECK(AnMaxUndoLevels > 0, "CEditorTaskManager::CEditorTaskManager-2"))
        m_nMaxUndoLevels = 1;
}

CEditorTaskManager::~CEditorTaskManager()
{
    DeleteAll();
}

CEditorTask* CEditorTaskManager::GetTask(int32_t n) const
{
    return n >= 0 && n < GetNumTasks() ? m_TaskList[size_t(n)].get() : nullptr;
}

bool CEditorTaskManager::SubmitTask(std::unique_ptr<CEditorTask> ApTask)
{
    if (!VCHECK(ApTask != nullptr, "CEditorTaskManager::SubmitTask-1"))
        return false;
    // A task whose Do throws is deleted on the way out and the list is untouched.
    ApTask->Do(m_pStdEditorDoc);
    // A refused or cancelled task changed nothing: it goes, the history stays.
    if (!ApTask->IsCompleted())
        return false;
    // Performed: the redo branch goes, the oldest task makes room, the task is listed.
    m_TaskList.resize(size_t(m_nNumDone));
    // With 3 levels and A, B, C all performed, a new D drops A and leaves B, C, D. Had C been
    // undone, the resize above would have removed it, leaving A, B, D with nothing erased here.
    if (GetNumTasks() >= m_nMaxUndoLevels)
        m_TaskList.erase(m_TaskList.begin());
    m_TaskList.push_back(std::move(ApTask));
    m_nNumDone = GetNumTasks();
    // Listed first, so that a failing view update leaves an undoable task.
    m_TaskList.back()->UpdateViews(m_pStdEditorDoc);
    return true;
}

void CEditorTaskManager::Undo()
{
    if (m_nNumDone == 0)
        return;
    CEditorTask* task = m_TaskList[size_t(m_nNumDone - 1)].get();
    task->Undo(m_pStdEditorDoc);
    --m_nNumDone;
    // The position has already moved, so a failing view update leaves the history in step with the
    // table.
    task->UpdateViews(m_pStdEditorDoc);
}

void CEditorTaskManager::Redo()
{
    if (m_nNumDone >= GetNumTasks())
        return;
    // The index m_nNumDone is that of the earliest undone task, so changes are repeated in their
    // original order.
    CEditorTask* task = m_TaskList[size_t(m_nNumDone)].get();
    task->Do(m_pStdEditorDoc);
    ++m_nNumDone;
    task->UpdateViews(m_pStdEditorDoc);
}

bool CEditorTaskManager::UndoChangesDimensions() const
{
    // The count is tested first because with no task done the index would be -1.
    return m_nNumDone > 0 && m_TaskList[size_t(m_nNumDone - 1)]->UndoChangesDimensions();
}

bool CEditorTaskManager::RedoChangesDimensions() const
{
    return m_nNumDone < GetNumTasks() && m_TaskList[size_t(m_nNumDone)]->DoChangesDimensions();
}

std::string CEditorTaskManager::GetUndoName() const
{
    return m_nNumDone > 0 ? m_TaskList[size_t(m_nNumDone - 1)]->GetName() : std::string();
}

std::string CEditorTaskManager::GetRedoName() const
{
    return m_nNumDone < GetNumTasks() ? m_TaskList[size_t(m_nNumDone)]->GetName() : std::string();
}

void CEditorTaskManager::DeleteAll()
{
    // Removes from the back, so a later task is destroyed before the earlier ones it followed.
    while (!m_TaskList.empty())
        m_TaskList.pop_back();
    m_nNumDone = 0;
}
