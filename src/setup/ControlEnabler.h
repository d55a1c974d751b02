#pragma once
// Enable and disable orders for a dialog's controls collected and applied at once, moving the
// keyboard focus away from a control that is about to be disabled; and the current user's name
// and initials as dialogs show them.

#include "setup/ControlSupport.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// Where the focus is and how it moves; the window layer (or a test) supplies it.
class IFocusMover {
public:
    virtual ~IFocusMover() = default;
    /// The control (page, id) that has the focus; false when none of the dialog's has it.
    virtual bool GetFocus(int32_t& nPage, int32_t& nId) const = 0;
    /// Moves the focus to the next (bNext) or previous control in tab order.
    virtual void MoveFocus(bool bNext) = 0;
    /// Gives the control the focus.
    virtual void SetFocus(int32_t nPage, int32_t nId) = 0;
};

class CControlEnabler {
public:
    /// Focus hints of a control: where the focus goes when it is disabled while focused.
    static constexpr int32_t HINT_DEFAULT = 0, HINT_PREV = 1, HINT_NEXT = 2;

    /// The orders act on the controls of one page of `controls`.
    CControlEnabler(CControlSupport& controls, IFocusMover* pFocus, int32_t nPage = 0);
    /// Applies what is left.
    virtual ~CControlEnabler();
    CControlEnabler(const CControlEnabler&) = delete;
    CControlEnabler& operator=(const CControlEnabler&) = delete;

    /// Records the control with its current state; its index (-1 when it does not exist).
    int32_t AddControl(int32_t nId);
    /// Index of the recorded control, -1 when not recorded.
    int32_t FindControl(int32_t nId) const;
    /// Orders the state; an order to the state the control has changes nothing. `nHint` is
    /// HINT_PREV, HINT_NEXT, another control's id or HINT_DEFAULT.
    int32_t EnableControl(int32_t nId, bool bEnable, int32_t nHint = HINT_DEFAULT);
    void SetFocusNext() { m_bFocusNext = true; }
    void SetFocusPrev() { m_bFocusPrev = true; }
    /// Applies the orders: a focused control is disabled last, after the focus moved away.
    void Apply();

private:
    struct SEntry {
        int32_t nId;
        bool bEnable;
        bool bChanged;
        int32_t nHint;
    };
    CControlSupport& m_controls;
    IFocusMover* m_pFocus;
    int32_t m_nPage;
    bool m_bFocusNext = false;
    bool m_bFocusPrev = false;
    std::vector<SEntry> m_entries;
};

/// The current user as dialogs show them.
class CUserSupport {
public:
    virtual ~CUserSupport() = default;
    /// The logged-in user's name; empty for the supervisor (no user record) or without a core.
    const std::string& GetUserName();
    /// Replaces a known user's name by the initials; false (name unchanged) for an unknown one.
    bool GetUserInitials(std::string& rsName) const;

private:
    std::string m_sEmpty;
    std::string m_sName;
};
