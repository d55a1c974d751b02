#pragma once
// File > New: the layout and sizes of a new empty table, their checks, and the document made
// from them.

#include <cstdint>
#include <string>

class CAppCore;
class CStdEditorDoc;

/// Layouts of a new table.
enum : int32_t {
    NEWTABLE_TWOWAY = 0,
    NEWTABLE_OV2 = 1, ///< samples x primary variables x secondary variables
    NEWTABLE_O2V = 2, ///< primary samples x secondary samples x variables
};

struct SNewTableChoice {
    int32_t nLayout = NEWTABLE_TWOWAY;
    int32_t nPriVars = 25;
    int32_t nSecVars = 1;
    int32_t nPriSams = 25;
    int32_t nSecSams = 1;
};

/// Largest number of each kind and of columns and rows.
inline constexpr int32_t kMaxNewTableCount = 999999;

/// Sets the secondary number the layout does not use to 0 (both for a two-way table).
SNewTableChoice NormalizeNewTableChoice(const SNewTableChoice& c);
/// Why the choice makes no table, or "" when it does: every number used from 1 to 999999, and
/// fewer than 1000000 columns and rows (products formed in 64 bits).
std::string CheckNewTableChoice(const SNewTableChoice& c);

/// Creates the document through the core's data-table template and opens it untitled (DATAn)
/// with every cell missing. Null after telling the user ("Unable to create new data table").
CStdEditorDoc* CreateNewDataTable(CAppCore& core, const SNewTableChoice& c);
