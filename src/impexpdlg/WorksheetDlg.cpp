/*
 * Turns range texts into what the dialog shows and checks. Both functions rely on ParseRange but
 * treat an empty text first, so a blank edit yields no counts and is never refused.
 */
#include "impexpdlg/WorksheetDlg.h"

#include "impexp/WorksheetImport.h"

std::pair<std::string, std::string> RangeCounts(const std::string& sRange)
{
    CCellRange r;
    if (sRange.empty() || !ParseRange(&r, sRange.c_str()))
        return {};
    // Both ends belong to the range, hence the + 1: rows 5 to 5 count as 1.
    return {std::to_string(int64_t(r.m_nLastRow) - r.m_nFirstRow + 1),
            std::to_string(int64_t(r.m_nLastCol) - r.m_nFirstCol + 1)};
}

int FirstRefusedRangeEdit(const CImportWorksheetModel& model)
{
    const std::pair<int, const std::string*> edits[] = {{IDC_WKS_DATA, &model.GetDataText()},
                                                        {IDC_WKS_SAMNAMES, &model.GetSamNamesText()},
                                                        {IDC_WKS_VARNAMES, &model.GetVarNamesText()}};
    for (const auto& [id, text] : edits) {
        CCellRange r;
        if (!text->empty() && !ParseRange(&r, text->c_str()))
            return id;
    }
    return 0;
}
