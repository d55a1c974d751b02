/*
 * Wires one document, seven views and their fake windows into a frame, and lays out the split
 * before the views get their initial update.
 */
#include "ViewingFakes.h"

// The viewer tests' results.
#include "../viewer/ViewerFixture.cpp"

namespace viewing_test {

SViewerWindow::SViewerWindow(uint32_t nPaneMask, bool bEmbedded) : doc(std::make_unique<CPreViewerDoc>())
{
    viewer_test::RegisterClasses();
    doc->SetResultDataPtr(viewer_test::MakeOliveOilPca());
    EXPECT_TRUE(doc->OnNewDocument("RESULT1"));
    doc->SetPaneMask(nPaneMask);
    std::array<CViewerView*, 7> v{};
    for (size_t k = 0; k < 7; ++k) {
        views[k] = std::make_unique<CViewerView>(*doc, windows[k]);
        // The fake window's Paint and Advance call through this pointer, so it must be set before
        // either runs.
        windows[k].view = views[k].get();
        v[k] = views[k].get();
    }
    frame.Init(bEmbedded);
    EXPECT_TRUE(frame.CreateClient(*doc, &frameWindow, v));
    frame.Split().RecalcLayout(800, 600);
    for (size_t k = 0; k < 7; ++k)
        views[k]->OnInitialUpdate();
}

SViewerWindow::~SViewerWindow()
{
    // Closes the document while the views and windows still exist, since members are destroyed
    // after this body.
    doc->OnCloseDocument();
}

} // namespace viewing_test
