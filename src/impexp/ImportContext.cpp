/*
 * Forwards two kinds of request to a single shared context pointer, which SetImportContext swaps,
 * returning the old one so a caller can restore it.
 */
#include "impexp/ImportContext.h"

namespace {

IImportContext* g_pContext = nullptr;

} // namespace

IImportContext* SetImportContext(IImportContext* p)
{
    IImportContext* old = g_pContext;
    g_pContext = p;
    return old;
}

void ImportEditorFormat(int32_t& nType, int32_t& nDecimals)
{
    nType = 3;
    nDecimals = 4;
    if (g_pContext)
        g_pContext->GetEditorFormat(nType, nDecimals);
}

void ImportSetCurFileTypeCode(int32_t nCode)
{
    if (g_pContext)
        g_pContext->SetCurFileTypeCode(nCode);
}
