#pragma once
// The window-free set combo box: entries "name|[count]" with an integer item datum each (a set's
// 1-based place in its list), kept in our own case-insensitive order when sorted, one current
// entry (-1 for none), selection by case-insensitive prefix. The scopes fill and read it; the wx
// set combo box shows it and writes back the user's choice.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CSet;

/// Case-insensitive (ASCII letters) comparison of two entry texts: the names (up to "|") first,
/// then the whole texts; ties compare 0.
int CompareSetComboText(std::string_view a, std::string_view b);
/// Whether `sText` begins with `sPrefix`, letter case ignored.
bool BeginsWithNoCase(std::string_view sText, std::string_view sPrefix);

class CSetComboModel {
public:
    struct SEntry {
        std::string sText;
        int32_t nData = 0;
    };
    /// Heard after every change the program makes (contents or selection).
    using Listener = std::function<void()>;

    explicit CSetComboModel(bool bSorted = true) : m_bSorted(bSorted) {}

    void SetListener(Listener l) { m_listener = std::move(l); }
    bool IsSorted() const { return m_bSorted; }

    // --- contents ---
    /// Removes every entry; nothing is selected.
    void ResetContent();
    /// Adds an entry (sorted: after the entries that compare less or equal); its index.
    int AddString(const std::string& sText, int32_t nData);
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const std::vector<SEntry>& GetEntries() const { return m_entries; }
    /// "" and -1 beyond the entries.
    std::string GetText(int n) const;
    int32_t GetItemData(int n) const;

    // --- selection ---
    int GetCurSel() const { return m_nCurSel; }
    /// -1 (or an index beyond the entries) selects nothing.
    void SetCurSel(int n);
    /// The first entry after `nStart` (-1: from the first) whose text begins with the prefix,
    /// letter case ignored, becomes current; its index, or -1 with the selection unchanged.
    int SelectString(int nStart, std::string_view sPrefix);
    /// SelectString with the set's entry text "name|[count]".
    int SelectSet(int nStart, const CSet& set);
    /// The first entry carrying the datum becomes current; its index or -1 (selection unchanged).
    int SelectItemData(int32_t nData);
    /// The current entry's text; "" when nothing is selected.
    std::string GetSelectedText() const;
    /// The current entry's set name (its text up to the first "|", trailing blanks removed); ""
    /// when nothing is selected.
    std::string GetSelectedSetName() const;

    /// What the user chose in the window (no listener call).
    void UserSetCurSel(int n);

    /// "%s|[%ld]": a set's entry text.
    static std::string FormatSet(const CSet& set);
    static std::string FormatSet(std::string_view sName, int64_t nSize);
    /// The entry text up to the first "|", trailing blanks removed; the whole text, trailing
    /// blanks removed, when it has no "|".
    static std::string EntrySetName(std::string_view sText);

private:
    void Changed()
    {
        if (m_listener)
            m_listener();
    }

    bool m_bSorted;
    std::vector<SEntry> m_entries;
    int m_nCurSel = -1;
    Listener m_listener;
};
