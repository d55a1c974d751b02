/*
 * Puts the object in place as the active user hooks and gives back the previous ones on
 * destruction, so nested objects must be destroyed in reverse order. Calls are recorded in public
 * members and answered from the queued script.
 */
#include "support/ScriptedHooks.h"

#include <algorithm>

namespace test {

ScriptedHooks::ScriptedHooks() : m_pOld(plat::InstallHooks(this)) {}

ScriptedHooks::~ScriptedHooks()
{
    plat::InstallHooks(m_pOld);
}

int ScriptedHooks::MessageBoxWithLabels(std::string_view text, unsigned type, std::string_view sYes,
                                        std::string_view sNo)
{
    const int answer = MessageBox(text, type, 0);
    // MessageBox has just appended this box, so the last entry is the one to label.
    boxes.back().labels = {std::string(sYes), std::string(sNo)};
    return answer;
}

int ScriptedHooks::MessageBox(std::string_view text, unsigned type, unsigned helpId)
{
    boxes.push_back({std::string(text), type, helpId, {}});
    if (!m_boxAnswers.empty()) {
        int answer = m_boxAnswers.front();
        m_boxAnswers.pop_front();
        return answer;
    }
    return plat::DefaultButton(type);
}

bool ScriptedHooks::AskContinueAfterInternalError(std::string_view text)
{
    internalErrors.emplace_back(text);
    return m_bContinue;
}

void ScriptedHooks::BeginWaitCursor()
{
    ++waitCursorDepth;
    maxWaitCursorDepth = std::max(maxWaitCursorDepth, waitCursorDepth);
}

void ScriptedHooks::EndWaitCursor()
{
    --waitCursorDepth;
}

// A condition set in `m_stopWhen` takes precedence over the countdown. With a count of 2, two
// polls answer false, the third answers true, and so do later ones, since the count stays at 0.
bool ScriptedHooks::IsStopRequested() const
{
    ++stopPolls;
    if (m_stopWhen)
        return m_stopWhen() || std::chrono::steady_clock::now() >= m_stopDeadline;
    if (m_nPollsToStop < 0)
        return false;
    if (m_nPollsToStop == 0)
        return true;
    --m_nPollsToStop;
    return false;
}

} // namespace test
