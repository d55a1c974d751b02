// The set editor over an editor document's sets.

#include "editing/EditorDoc.h"
#include "editing/EditorScopeInfo.h"

bool CEditorDoc::LaunchSetEditor(int32_t nSetType, std::string& rsSetName)
{
    // The editor scope runs the set editor and, after a change, marks the sets modified and
    // empties the undo history.
    CEditorScopeInfo scope(this);
    return scope.RunSetEditor(nSetType, rsSetName);
}
