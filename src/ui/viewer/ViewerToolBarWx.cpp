#include "ui/viewer/ViewerToolBarWx.h"

#include "ui/controls/ToolArt.h"
#include "ui/viewer/ViewerWx.h"
#include "viewing/FrameUtil.h"
#include "viewing/ViewCommands.h"

namespace {

wxChoice* g_pChoice = nullptr;
CViewerFrameUtil* g_pBound = nullptr;

} // namespace

void FillViewerToolBar(wxAuiToolBar* pBar)
{
    if (!pBar || g_pChoice)
        return;
    // The buttons by command, 0 a separator.
    static const int32_t kButtons[] = {
        ID_VIEW_FULL_SCREEN, 42502, 42504, 42507, 0, 42510, 42512, 42427, 42430, 0, 42403, ID_VIEW_OPTIONS};
    pBar->SetToolBitmapSize(wxSize(toolart::kToolSize, toolart::kToolSize));
    for (const int32_t nCommand : kButtons) {
        if (nCommand == 0) {
            pBar->AddSeparator();
            continue;
        }
        const int id = ViewerMenuId(nCommand);
        const wxString tip = wxString::FromUTF8(toolart::ToolTipText(nCommand));
        pBar->AddTool(id, tip, toolart::ToolBitmap(nCommand), tip);
        // A command without its handler yet stays disabled; the others are the active frame's.
        const SViewCommand* c = FindViewCommand(nCommand);
        if (!c || !c->bBuilt)
            pBar->Bind(
                wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, id);
    }
    pBar->AddSpacer(12);
    g_pChoice = new wxChoice(pBar, ViewerMenuId(ID_SIGNIFICANCE_COMBO), wxDefaultPosition, wxSize(80, -1));
    g_pChoice->SetName("significanceChoice");
    g_pChoice->SetToolTip("Change Significance Level");
    g_pChoice->Bind(wxEVT_CHOICE, [](wxCommandEvent& e) {
        if (g_pBound)
            g_pBound->OnSignificanceChosen(e.GetSelection());
        RefreshSignificanceChoice();
    });
    g_pChoice->Bind(wxEVT_DESTROY, [](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == g_pChoice) {
            g_pChoice = nullptr;
            g_pBound = nullptr;
        }
        e.Skip();
    });
    pBar->AddControl(g_pChoice, "Significance Level");
    pBar->Realize();
}

wxChoice* GetSignificanceChoice()
{
    return g_pChoice;
}

CViewerFrameUtil* GetSignificanceFrame()
{
    return g_pBound;
}

void BindSignificanceChoice(CViewerFrameUtil* pUtil)
{
    g_pBound = pUtil;
    RefreshSignificanceChoice();
}

void RefreshSignificanceChoice()
{
    if (!g_pChoice)
        return;
    if (!g_pBound || !g_pBound->GetDocument()) {
        g_pChoice->Clear();
        g_pChoice->Enable(false);
        return;
    }
    // A level the choice sets refreshes it on the way: the entries are taken after that.
    const SSignificanceChoice c = g_pBound->FillSignificanceChoice();
    g_pChoice->Clear();
    for (const std::string& s : c.entries)
        g_pChoice->Append(wxString::FromUTF8(s));
    if (c.nSelection >= 0 && c.nSelection < static_cast<int>(g_pChoice->GetCount()))
        g_pChoice->SetSelection(c.nSelection);
    g_pChoice->Enable(g_pBound->IsMainToolBarEnabled());
}
