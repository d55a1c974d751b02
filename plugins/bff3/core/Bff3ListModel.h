#pragma once
// The file list of the BFF-3 import dialog without windows: the files of a folder with their
// headers, the reference file the others must agree with, and the choice handed to the reader.

#include "plugins/bff3/core/Bff3File.h"

#include <string>
#include <vector>

namespace bff3 {

class CBff3ListModel {
public:
    /// Lists the regular, not hidden files of `folder` that a pattern of `patterns` (";"-separated,
    /// "*" and "?", letter case ignored) selects, sorted by their row texts without regard to case;
    /// a file whose header read fails is left out. Forgets the reference and enables OK.
    void List(const std::string& folder, const std::string& patterns = "*.dat");
    /// Empties the list (a folder that was not found): no reference, OK disabled.
    void Clear();
    const std::vector<CBff3FileInfo>& Items() const { return m_items; }
    const std::string& Folder() const { return m_folder; }

    /// A selection change: `selected` holds a flag per item, `focus` the caret item (or -1). Sets
    /// the reference, the information text and OK's state, and clears the flags of the items that
    /// do not agree with the reference.
    void OnSelChange(std::vector<bool>& selected, int focus);
    /// Whether item `n` agrees with the reference (every item does without one).
    bool IsCompatible(int n) const;
    int Reference() const { return m_reference; }
    bool IsOkEnabled() const { return m_bOkEnabled; }
    void SetOkEnabled(bool b) { m_bOkEnabled = b; }
    const std::string& Info() const { return m_sInfo; }
    /// OK: the selected items that agree with the reference, in list order.
    std::vector<CBff3FileInfo> Chosen(const std::vector<bool>& selected) const;
    /// Why the choice cannot be imported, naming the first chosen file that cannot be read in
    /// full; "" when every one can.
    std::string ChosenProblem(const std::vector<bool>& selected) const;

private:
    std::string m_folder;
    std::vector<CBff3FileInfo> m_items;
    int m_reference = -1;
    bool m_bOkEnabled = false;
    std::string m_sInfo;
};

/// The check of a typed folder: "" when `text` names a folder (to be listed), else the warning
/// "No Folder Given" (empty) or "Folder Not found".
std::string CheckTypedFolder(const std::string& text);

/// True when `name` matches the pattern (letter case ignored).
bool MatchesPattern(const std::string& name, const std::string& pattern);

/// The folder the dialog opens in: the one confirmed last (kept in the user's configuration
/// folder), else the current directory.
std::string LastFolder();
void SaveLastFolder(const std::string& folder);

} // namespace bff3
