#pragma once
// The state of a sheet's controls without windows: what each control shows (text, check, list
// items with their data, selection), whether it is enabled and visible, addressed by page key and
// control id (page 0 is the sheet's own part; ids repeat per page). The models write here; the
// window layer shows it and writes back what the user did. A listener hears of every change.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct SComboItem {
    std::string sText; ///< columns separated by "|"
    int32_t nData = 0;
};

struct SControlState {
    std::string sText;
    int32_t nCheck = 0;
    bool bEnabled = true;
    bool bVisible = true;
    bool bModified = false; ///< edits: changed by the user since the program last wrote it
    std::vector<SComboItem> items;
    int32_t nCurSel = -1;
    int32_t nMin = 0; ///< number edits: the range (nMin > nMax: none)
    int32_t nMax = -1;
};

class CControlSupport {
public:
    /// Heard after every change the program makes: page key, control id.
    using Listener = std::function<void(int32_t nPage, int32_t nId)>;

    void SetListener(Listener l) { m_listener = std::move(l); }

    /// Creates the control (every page's controls are created when the page is first shown).
    SControlState& Create(int32_t nPage, int32_t nId);
    bool Exists(int32_t nPage, int32_t nId) const;
    /// Null when the control does not exist.
    const SControlState* Get(int32_t nPage, int32_t nId) const;
    void RemovePage(int32_t nPage);

    // --- reading (neutral values for a missing control) ---
    std::string GetText(int32_t nPage, int32_t nId) const;
    int32_t GetCheck(int32_t nPage, int32_t nId) const;
    bool IsEnabled(int32_t nPage, int32_t nId) const;
    bool IsVisible(int32_t nPage, int32_t nId) const;
    int32_t GetCurSel(int32_t nPage, int32_t nId) const;
    /// The item data of the current selection, or false.
    bool GetCurSelData(int32_t nPage, int32_t nId, int32_t& nData) const;
    /// The current item's text up to the first "|" ("" without a selection).
    std::string GetCurSelName(int32_t nPage, int32_t nId) const;
    int32_t GetItemCount(int32_t nPage, int32_t nId) const;
    bool IsModified(int32_t nPage, int32_t nId) const;

    // --- writing by the program (a missing control is passed over) ---
    void SetText(int32_t nPage, int32_t nId, const std::string& s);
    void SetCheck(int32_t nPage, int32_t nId, int32_t n);
    void Enable(int32_t nPage, int32_t nId, bool b);
    void Show(int32_t nPage, int32_t nId, bool b);
    void ResetContent(int32_t nPage, int32_t nId);
    /// Appends an item; its index.
    int32_t AddItem(int32_t nPage, int32_t nId, const std::string& sText, int32_t nData);
    void SetItem(int32_t nPage, int32_t nId, int32_t nIndex, const std::string& sText, int32_t nData);
    void SetCurSel(int32_t nPage, int32_t nId, int32_t nIndex);
    /// Selects the first item carrying the data; false when none does (the selection stays).
    bool SelectByData(int32_t nPage, int32_t nId, int32_t nData);
    void SetRange(int32_t nPage, int32_t nId, int32_t nMin, int32_t nMax);
    void SetModified(int32_t nPage, int32_t nId, bool b);

    // --- writing by the window layer (what the user did; no listener call) ---
    void UserSetText(int32_t nPage, int32_t nId, const std::string& s);
    void UserSetCheck(int32_t nPage, int32_t nId, int32_t n);
    void UserSetCurSel(int32_t nPage, int32_t nId, int32_t nIndex);

private:
    SControlState* Find(int32_t nPage, int32_t nId);
    void Changed(int32_t nPage, int32_t nId);

    std::map<std::pair<int32_t, int32_t>, SControlState> m_controls;
    Listener m_listener;
};
