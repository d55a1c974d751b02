#pragma once
// The result viewer's main window: viewer tabs of the core's result template.

#include "../MainWindowFixture.h"

#include "ui/viewer/ViewerWx.h"

namespace test {

class ViewerWindowFixture : public MainWindowFixture<CResultWxTemplate> {
protected:
    explicit ViewerWindowFixture(wxSize size, int nStatusFields = 0, wxPoint pos = wxDefaultPosition)
        : MainWindowFixture({"Viewer", size, nStatusFields, &CVeltraneCore::InstallPreViewerDocTemplate, pos})
    {}
    CViewerWxView* ActiveView() const { return ActiveTabView<CViewerWxView>(); }
};

} // namespace test
