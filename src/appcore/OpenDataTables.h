#pragma once
// The two-way data tables open in the program, as a set-up sheet offers them for a second table:
// each editor document with a saved data file (".00D") and its table. The shell's documents are
// the default source; tests and the window layer may install another.

#include <functional>
#include <string>
#include <vector>

class CCoreDoc;
class CRawData;

struct SOpenDataTable {
    std::string sTitle;
    std::string sPath;
    CRawData* pTable = nullptr;
    CCoreDoc* pDoc = nullptr; ///< null for a table that no document shows (tests)
};

using OpenDataTablesSource = std::function<std::vector<SOpenDataTable>()>;
/// Replaces the source (empty: the shell's documents again).
void SetOpenDataTablesSource(OpenDataTablesSource source);
/// The open tables in template and document order.
std::vector<SOpenDataTable> ListOpenDataTables();
/// Opens (or brings to the front) a data file as a document and answers its entry; false when the
/// file gave no two-way table. Throws what opening the file throws.
bool OpenDataTableFile(const std::string& sPath, SOpenDataTable& out);
