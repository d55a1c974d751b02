#pragma once
// Undoable changes of a data table. A command builds a task and hands it to the document's task
// manager, which performs it, keeps it on a bounded list and steps back (Undo) and forward (Redo)
// over that list. A task that changes the table records one event in the table's log and takes it
// out again when it is undone.

#include "base/Exceptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDataEvent;
class CStdEditorDoc;
class CUser;

class CEditorTask {
public:
    CEditorTask() = default;
    virtual ~CEditorTask() = default;
    CEditorTask(const CEditorTask&) = delete;
    CEditorTask& operator=(const CEditorTask&) = delete;

    /// Performs the change on the document's table; callable again after Undo (Redo).
    virtual void Do(CStdEditorDoc* pDoc) = 0;
    virtual void Undo(CStdEditorDoc* pDoc) = 0;
    /// The text after "&Undo " and "&Redo " in the menu.
    virtual std::string GetName() const = 0;
    virtual void UpdateViews(CStdEditorDoc* pDoc) = 0;
    virtual bool DoChangesDimensions() const = 0;
    virtual bool UndoChangesDimensions() const = 0;
    /// False after a first Do that was refused or cancelled and changed nothing: the manager
    /// drops the task and keeps its history.
    virtual bool IsCompleted() const { return true; }

    /// The task's event in the table's log, or null.
    const CDataEvent* GetLogEntry() const { return m_LogEntryPos; }

protected:
    /// Hands the event to the table's log and remembers it. Checks "CEditorTask::DoLogEntry-1"
    /// (document and event given), "-2" (no entry held) and "-3" (the log took it).
    void DoLogEntry(CStdEditorDoc* pDoc, std::unique_ptr<CDataEvent> pEvent);
    /// Removes the remembered event from the log. Checks "CEditorTask::UndoLogEntry-1".
    void UndoLogEntry(CStdEditorDoc* pDoc);

    /// The current user (an empty record without one) and the current time, for new events.
    static const CUser& CurrentUser();

private:
    CDataEvent* m_LogEntryPos = nullptr;
};

/// A task refused by the table operation it calls: the status it returned and the string-table
/// text that tells the user. The table is as it was before the task.
class CTaskStatusException : public CException {
public:
    explicit CTaskStatusException(int32_t nStatus);
    CTaskStatusException(int32_t nStatus, std::string sText) : m_nStatus(nStatus), m_sText(std::move(sText))
    {}
    const char* what() const noexcept override { return "CTaskStatusException"; }
    int32_t GetStatus() const { return m_nStatus; }
    const std::string& GetText() const { return m_sText; }

private:
    int32_t m_nStatus;
    std::string m_sText;
};

/// String-table ids of the refusal texts.
enum : uint32_t {
    IDS_TASK_REFUSED = 23001,
    IDS_TASK_BAD_RESULT = 23002,
    IDS_TASK_NOT_AVAILABLE = 23003,
    IDS_TASK_EXCEPTION = 23004,
    IDS_TASK_STATUS = 23005,
    IDS_TASK_COMPUTE = 23006,
};
/// The text for a status of a table operation (registers the texts on first use).
std::string TaskStatusText(int32_t nStatus);
/// The text for an error code of the compute language.
std::string ComputeStatusText(int32_t nCode);

class CEditorTaskManager {
public:
    /// Checks "CEditorTaskManager::CEditorTaskManager-1" (document given) and "-2" (capacity
    /// above 0; 1 after a continued report).
    CEditorTaskManager(CStdEditorDoc* ApStdEditorDoc, int32_t AnMaxUndoLevels);
    ~CEditorTaskManager();
    CEditorTaskManager(const CEditorTaskManager&) = delete;
    CEditorTaskManager& operator=(const CEditorTaskManager&) = delete;

    /// Performs the task and keeps it. A task whose Do throws, or that did not complete, is
    /// deleted and the list stays as it was; the exception passes on. True when the task was
    /// kept. Checks "CEditorTaskManager::SubmitTask-1" (task given).
    bool SubmitTask(std::unique_ptr<CEditorTask> ApTask);
    /// Undoes the last performed task; the position moves only when its Undo succeeded.
    void Undo();
    /// Performs the next undone task again; the position moves only when its Do succeeded.
    void Redo();
    bool UndoChangesDimensions() const;
    bool RedoChangesDimensions() const;
    std::string GetUndoName() const;
    std::string GetRedoName() const;
    void DeleteAll();

    int32_t GetNumDone() const { return m_nNumDone; }
    int32_t GetNumTasks() const { return static_cast<int32_t>(m_TaskList.size()); }
    int32_t GetMaxUndoLevels() const { return m_nMaxUndoLevels; }
    /// The task at a position from 0 (oldest first), or null.
    CEditorTask* GetTask(int32_t n) const;

private:
    CStdEditorDoc* m_pStdEditorDoc;
    int32_t m_nMaxUndoLevels;
    std::vector<std::unique_ptr<CEditorTask>> m_TaskList;
    int32_t m_nNumDone = 0;
};
