/*
 * Each call of the BIFF or XlTable factory builds a new placeholder handler, owned by the caller
 * through the returned pointer.
 */
#include "impexp/BuiltinHandlers.h"

std::unique_ptr<CImpExpHandler> NewBiffHandler()
{
    return std::make_unique<CPlaceholderHandler>("CBiffImpExpHandler", "Excel (BIFF)",
                                                 "Excel Spreadsheet Files|*.xls|");
}

std::unique_ptr<CImpExpHandler> NewXlTableHandler()
{
    return std::make_unique<CPlaceholderHandler>("CXlTableImpExpHandler", "", "");
}
