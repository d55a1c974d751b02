/*
 * Keeps one program-wide pointer to the installed context and answers each query through it, with
 * a fixed default when the context or its user is null.
 */
#include "plotting/ViewerContext.h"

#include "store/UserDefs.h"
#include "store/ViewerDefs.h"

namespace {
// Not owned: nothing here deletes it, so the installer must keep the object alive until it is
// replaced.
IViewerContext* g_pContext = nullptr;
} // namespace

IViewerContext* SetViewerContext(IViewerContext* p)
{
    IViewerContext* old = g_pContext;
    g_pContext = p;
    return old;
}

IViewerContext* GetViewerContext()
{
    return g_pContext;
}

CUserDefs* ViewerCurUserDefs()
{
    return g_pContext ? g_pContext->GetCurUserDefs() : nullptr;
}

CViewerDefs& ViewerCurViewerDefs()
{
    if (CUserDefs* p = ViewerCurUserDefs())
        return p->GetViewerDefs();
    // Created on first use and shared, so changes made through the reference persist.
    static CViewerDefs s_defs;
    return s_defs;
}

CUser* ViewerCurUser()
{
    return g_pContext ? g_pContext->GetCurUser() : nullptr;
}

int32_t ViewerCurFileTypeCode()
{
    return g_pContext ? g_pContext->GetCurFileTypeCode() : 0;
}

bool ViewerUseNumbersForBlankMarkers()
{
    CUserDefs* p = ViewerCurUserDefs();
    return p ? p->GetVwUseNumbersForBlankMarkers() : true;
}

int32_t ViewerMixCompUnit()
{
    CUserDefs* p = ViewerCurUserDefs();
    return p ? p->GetEdMixCompUnit() : 0;
}
