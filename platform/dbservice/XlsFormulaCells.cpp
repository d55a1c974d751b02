/*
 * Opens the workbook once, then collects each worksheet's formula results under its name.
 */
#include "platform/dbservice/XlsFormulaCells.h"

#include "platform/dbservice/XlsWorkbook.h"

namespace VeltDBServiceNs {

std::map<std::string, FormulaCells> ReadFormulaResults(std::string_view file)
{
    std::map<std::string, FormulaCells> out;
    CXlsWorkbook book;
    // Open reports no fault for a protected workbook, so that is asked separately.
    if (!book.Open(file).empty() || book.IsProtected())
        return out;
    for (size_t i = 0; i < book.SheetNames().size(); ++i) {
        CXlsSheet sheet;
        // One unreadable sheet also discards those already collected.
        if (!book.ReadSheet(i, sheet).empty())
            return {};
        out[book.SheetNames()[i]] = sheet.FormulaTexts();
    }
    return out;
}

} // namespace VeltDBServiceNs
