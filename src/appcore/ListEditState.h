#pragma once
// The in-place editing of a table of cells (the editable list of the dialogs) without windows:
// where an edit goes after each ending key and what a cell accepts.

#include <cstdint>
#include <string>
#include <vector>

namespace listedit {

/// How an edit ended.
enum Action : int32_t {
    LE_CANCEL = 0,    ///< Esc, a right click elsewhere
    LE_ENTER = 1,     ///< Enter, a left click elsewhere
    LE_SHIFT_TAB = 2, ///< Shift+Tab
    LE_TAB = 3,       ///< Tab
    LE_UP = 4,        ///< Up arrow
    LE_DOWN = 5,      ///< Down arrow
};

/// The cell an edit moves to after `action` in a table of nRows x nCols; false when editing ends
/// (Esc, Enter, past the first or the last cell, or an unknown action, which also fails the check
/// "CExtListCtrl::PreTranslateMessage-3").
bool NextCell(int32_t action, int32_t nRow, int32_t nCol, int32_t nRows, int32_t nCols, int32_t& nNextRow,
              int32_t& nNextCol);

/// What a cell accepts.
struct SCellRules {
    bool bNumeric = false;
    int32_t nMin = 0, nMax = 0;
    bool bCheckNames = false;
    std::vector<std::string> names; ///< the other rows' texts of the column (names only)
};

/// The answer of a check: accepted, or refused with a message (empty: refused silently) and, for a
/// value outside the range, the violated bound that replaces the text.
struct SCellCheck {
    bool bOk = true;
    std::string sMessage;
    bool bReplace = false;
    std::string sReplacement;
};
SCellCheck CheckCell(const std::string& sText, const SCellRules& rules);

} // namespace listedit
