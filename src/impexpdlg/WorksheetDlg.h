#pragma once
// What the "Import Worksheet" dialog shows besides its model (`impexp/WorksheetImport.h`): the
// control ids, the counts beside each range edit and the edit a refused OK goes back to.

#include <string>
#include <utility>

class CImportWorksheetModel;

/// Control ids of "Import Worksheet".
enum : int {
    IDC_WKS_SHEET = 48057,
    IDC_WKS_NAMED = 48050,
    IDC_WKS_DATA = 48047,
    IDC_WKS_SAMNAMES = 48048,
    IDC_WKS_VARNAMES = 48049,
    IDC_WKS_DATA_ROWS = 48056,
    IDC_WKS_SAM_ROWS = 48058,
    IDC_WKS_VAR_ROWS = 48060,
    IDC_WKS_DATA_COLS = 48053,
    IDC_WKS_SAM_COLS = 48054,
    IDC_WKS_VAR_COLS = 48055,
    IDC_WKS_FIRSTCOL_SAMNAMES = 48395,
    IDC_WKS_FIRSTROW_VARNAMES = 48396,
};

/// The rows and columns a range text covers ("B2:D10": "9", "3"); two empty texts when the text
/// is empty or no range.
std::pair<std::string, std::string> RangeCounts(const std::string& sRange);

/// The edit whose text OK refuses first (data, sample names, variable names), or 0 when every
/// text is empty or a range.
int FirstRefusedRangeEdit(const CImportWorksheetModel& model);
