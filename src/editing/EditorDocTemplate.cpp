/*
 * Supplies the data-table template with new standard editor documents, owned by the caller.
 */
#include "editing/EditorDocTemplate.h"

#include "editing/StdEditorDoc.h"

std::unique_ptr<CCoreDoc> CStdEditorDocTemplate::NewDocument()
{
    return std::make_unique<CStdEditorDoc>();
}
