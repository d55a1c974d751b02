/*
 * Both functions look for the viewer's dependant under the raw-data id, so the document link
 * itself is the record of an open table.
 */
#include "appcore/RawDataLink.h"

#include "appcore/AppCore.h"
#include "appcore/DocLinkHandler.h"

bool IsRawDataOpen(const CDocLinkHandler& link)
{
    return link.HasDependency(kRawDataDocId);
}

bool ToggleRawData(CAppCore& core, CCoreDoc& viewer, CDocLinkHandler& link)
{
    if (CDocLinkHandler* dep = link.FindDependency(kRawDataDocId)) {
        dep->CloseDocument();
        return false;
    }
    return core.NewInteractionEditorDocument(&viewer) != nullptr;
}
