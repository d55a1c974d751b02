#pragma once
// A scripted stand-in for the user interface: records every message box, status text and
// progress step, and answers as the test says. Installed for the lifetime of the object.

#include "platform/UserHooks.h"

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace test {

class ScriptedHooks : public plat::UserHooks {
public:
    struct Box {
        std::string text;
        unsigned type;
        unsigned helpId;
        std::vector<std::string> labels; ///< the Yes and No labels of MessageBoxWithLabels
    };

    ScriptedHooks();
    ~ScriptedHooks() override;
    ScriptedHooks(const ScriptedHooks&) = delete;
    ScriptedHooks& operator=(const ScriptedHooks&) = delete;

    // --- script ---
    /// Queues the answer of the next message box; without one the box's default button answers.
    void AnswerNextBox(int button) { m_boxAnswers.push_back(button); }
    /// Whether the internal-error question is answered "continue" (default: decline, so that a
    /// failed check throws CInternErrException).
    void SetContinueOnInternalError(bool bContinue) { m_bContinue = bContinue; }
    /// The stop request becomes true after `n` more polls (0: at once; negative: never).
    void RequestStopAfterPolls(int n)
    {
        m_nPollsToStop = n;
        m_stopWhen = nullptr;
    }
    /// The stop request becomes true once `ready` answers true (asked at each poll), or after a
    /// generous while in which it never did, so that a test fails on the state it checks instead
    /// of waiting for ever.
    void RequestStopWhen(std::function<bool()> ready)
    {
        m_stopWhen = std::move(ready);
        m_stopDeadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    }
    /// The drawing Esc poll answers true at poll number `n` (from 1; 0 or negative: never).
    void PressEscAtPoll(int n) { m_nEscAtPoll = n; }

    // --- record ---
    std::vector<Box> boxes;
    std::vector<std::string> internalErrors; // full box texts
    std::vector<std::string> statusTexts;
    std::vector<std::string> progressLabels;
    std::vector<int> progressPositions;
    int waitCursorDepth = 0;
    int maxWaitCursorDepth = 0;
    int pumpCount = 0;
    int outsideWaitBegins = 0;
    int outsideWaitEnds = 0;
    std::vector<std::string> outsideWaitTexts; // what each outside wait's box said
    int pumpsInOutsideWait = 0;
    mutable int stopPolls = 0;
    bool hasMainWindow = false;
    bool shiftKeyDown = false;

    /// The last box's text, or "" when none was shown.
    std::string LastBoxText() const { return boxes.empty() ? "" : boxes.back().text; }
    /// The last internal-error text, or "" when none was shown.
    std::string LastInternalError() const { return internalErrors.empty() ? "" : internalErrors.back(); }

    // --- plat::UserHooks ---
    int MessageBox(std::string_view text, unsigned type, unsigned helpId) override;
    /// Recorded as a box with its labels, answered as MessageBox answers.
    int MessageBoxWithLabels(std::string_view text, unsigned type, std::string_view sYes,
                             std::string_view sNo) override;
    bool AskContinueAfterInternalError(std::string_view text) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    bool HasMainWindow() const override { return hasMainWindow; }
    bool IsShiftKeyDown() const override { return shiftKeyDown; }
    void SetStatusText(std::string_view text) override { statusTexts.emplace_back(text); }
    void RestoreStatusText() override { statusTexts.emplace_back("For Help, press F1"); }
    void ProgressBegin(std::string_view label) override { progressLabels.emplace_back(label); }
    void ProgressSetPos(int percent) override { progressPositions.push_back(percent); }
    void ProgressEnd() override { progressLabels.emplace_back("<end>"); }
    void PumpMessages() override
    {
        ++pumpCount;
        if (outsideWaitBegins > outsideWaitEnds)
            ++pumpsInOutsideWait;
    }
    void BeginOutsideWait(std::string_view text) override
    {
        ++outsideWaitBegins;
        outsideWaitTexts.emplace_back(text);
    }
    void EndOutsideWait() override { ++outsideWaitEnds; }
    bool IsStopRequested() const override;
    bool PollDrawingEscape() override { return ++escPolls == m_nEscAtPoll; }
    int escPolls = 0;

private:
    std::deque<int> m_boxAnswers;
    bool m_bContinue = false;
    mutable int m_nPollsToStop = -1;
    std::function<bool()> m_stopWhen;
    std::chrono::steady_clock::time_point m_stopDeadline;
    int m_nEscAtPoll = 0;
    plat::UserHooks* m_pOld;
};

} // namespace test
