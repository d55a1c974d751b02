/*
 * Fills the viewer's tool bars from lists of commands and keeps the one significance choice in
 * step with the frame bound to it. Three file-level pointers carry the state between calls: the
 * choice, the bound frame and the source bar. The windows belong to their wxWidgets parents, so
 * destroy handlers set the pointers back to null. Picking a level goes to the bound frame first,
 * then a refresh reads the entries and selection back from it. A frame bound before the choice
 * exists is only remembered.
 */
#include "ui/viewer/ViewerToolBarWx.h"

#include "ui/controls/ToolArt.h"
#include "ui/viewer/ViewerWx.h"
#include "viewing/FrameUtil.h"
#include "viewing/ViewCommands.h"

namespace {

wxChoice* g_pChoice = nullptr;
CViewerFrameUtil* g_pBound = nullptr;
wxAuiToolBar* g_pSource = nullptr;

} // namespace

namespace {

/// A command without its handler yet stays disabled on the bar; the others are the active frame's.
void DisableUnbuilt(wxAuiToolBar* pBar, int32_t nCommand)
{
    // The handler sits on the bar and does not skip the event, so the update stops here and never
    // reaches the active frame.
    const SViewCommand* c = FindViewCommand(nCommand);
    if (!c || !c->bBuilt)
        pBar->Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, ViewerMenuId(nCommand));
}

void AddButtons(wxAuiToolBar* pBar, const std::vector<int32_t>& buttons)
{
    for (const int32_t nCommand : buttons) {
        if (nCommand == 0) {
            pBar->AddSeparator();
            continue;
        }
        const wxString tip = wxString::FromUTF8(toolart::ToolTipText(nCommand));
        pBar->AddTool(ViewerMenuId(nCommand), tip, toolart::ToolBitmap(nCommand), tip);
        DisableUnbuilt(pBar, nCommand);
    }
}

} // namespace

const std::vector<int32_t>& ViewerBarButtons(CAppCore::CtrlBar n)
{
    // The lists are static because callers get a reference; a bar not named below shares the empty
    // one.
    static const std::vector<int32_t> plots = {42630, 42631, 42632, 42634, 42633, 42638};
    static const std::vector<int32_t> source = {42531, 42530, 42532, 42528, 42529, 0, 42514, 42515, 0,
                                                42516, 42517, 0,     42518, 42519, 0, 42520, 42521};
    static const std::vector<int32_t> draw = {42409, 42411, 0, 42413};
    static const std::vector<int32_t> marking = {42415, 42416, 42418, 42419, 42421, 0, 42422, 42426};
    static const std::vector<int32_t> none;
    switch (n) {
    case CAppCore::VwPlotsToolBar:
        return plots;
    case CAppCore::VwSourceToolBar:
        return source;
    case CAppCore::VwDrawToolBar:
        return draw;
    case CAppCore::VwMarkingToolBar:
        return marking;
    default:
        return none;
    }
}

void FillViewerButtonBar(wxAuiToolBar* pBar, CAppCore::CtrlBar n)
{
    // A second call must not add the tools or bind their handlers again.
    if (!pBar || pBar->GetToolCount() > 0)
        return;
    pBar->SetToolBitmapSize(wxSize(toolart::kToolSize, toolart::kToolSize));
    AddButtons(pBar, ViewerBarButtons(n));
    pBar->Realize();
    if (n == CAppCore::VwSourceToolBar) {
        // A three-way pane puts the primary and secondary buttons in place of two of them.
        DisableUnbuilt(pBar, 42527);
        // Neither command is in the source list, so AddButtons bound nothing for them. The handler
        // goes by id and can wait for a tool added later.
        DisableUnbuilt(pBar, 42534);
        g_pSource = pBar;
        pBar->Bind(wxEVT_DESTROY, [pBar](wxWindowDestroyEvent& e) {
            // Destroy events of child windows also arrive here, and a bar filled later may have
            // taken over the pointer.
            if (e.GetEventObject() == pBar && g_pSource == pBar)
                g_pSource = nullptr;
            e.Skip();
        });
    }
}

wxAuiToolBar* GetSourceToolBar()
{
    return g_pSource;
}

void FillViewerToolBar(wxAuiToolBar* pBar)
{
    if (!pBar || g_pChoice)
        return;
    // The buttons by command, 0 a separator.
    static const int32_t kButtons[] = {
        ID_VIEW_FULL_SCREEN, 42502, 42504, 42507, 0, 42510, 42512, 42427, 42430, 0, 42403, ID_VIEW_OPTIONS};
    pBar->SetToolBitmapSize(wxSize(toolart::kToolSize, toolart::kToolSize));
    AddButtons(pBar, std::vector<int32_t>(std::begin(kButtons), std::end(kButtons)));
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
    // A bound frame is not owned: bind null or another one before it is destroyed.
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
    // Cleared before the call above, the list would keep a nested refresh's entries and show each
    // level twice.
    g_pChoice->Clear();
    for (const std::string& s : c.entries)
        g_pChoice->Append(wxString::FromUTF8(s));
    // With three entries, 0 to 2 are selected; -1 or 3 leaves the choice blank.
    if (c.nSelection >= 0 && c.nSelection < static_cast<int>(g_pChoice->GetCount()))
        g_pChoice->SetSelection(c.nSelection);
    g_pChoice->Enable(g_pBound->IsMainToolBarEnabled());
}
