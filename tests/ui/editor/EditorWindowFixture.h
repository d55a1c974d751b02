#pragma once
// The data-table editor's main window: editor tabs of the core's standard editor template.

#include "../MainWindowFixture.h"

#include "ui/editor/EditorWx.h"

namespace test {

class EditorWindowFixture : public MainWindowFixture<CEditorWxTemplate> {
protected:
    explicit EditorWindowFixture(int nStatusFields = 3)
        : MainWindowFixture(
              {"Editor", wxSize(900, 600), nStatusFields, &CVeltraneCore::InstallStdEditorDocTemplate})
    {}
    /// Marks every open table unchanged, so that closing the window asks nothing.
    void ForgetChanges()
    {
        for (wxObject* o : manager->GetDocuments())
            if (auto* d = dynamic_cast<CEditorWxDoc*>(o))
                if (d->GetEditorModel())
                    d->GetEditorModel()->ClearModified();
    }
    CEditorWxView* ActiveView() const { return ActiveTabView<CEditorWxView>(); }
};

} // namespace test
