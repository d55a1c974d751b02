#pragma once
// The computed values that a workbook keeps with its formula cells, as the workbook reader gives
// them (XlsWorkbook.h): numbers as the shortest text that reads back the same, texts as they are
// (UTF-8), TRUE and FALSE as "1" and "0". Formulas whose result is an error or an empty text are
// left out. A damaged or foreign file gives no results at all.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace VeltDBServiceNs {

/// Cached results of one worksheet by (row, column) from 0.
using FormulaCells = std::map<std::pair<uint32_t, uint32_t>, std::string>;

/// The worksheets' formula results by worksheet name (UTF-8), from the bytes of an .xls file.
std::map<std::string, FormulaCells> ReadFormulaResults(std::string_view file);

} // namespace VeltDBServiceNs
