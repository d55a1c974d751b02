/*
 * Supplies shared window pieces: tabbed pages, tool bars tied to a show-state record, layout
 * helpers, menu lookup and screen placement. CGenTabWnd hands its pages to an inner notebook and
 * works with that notebook's indices. CCtrlToolBar registers itself with its record, which must
 * outlive it because the destructor calls back into it. The free functions and CWinPos keep no
 * state; part of the geometry goes through the plat functions, with rectangles converted both
 * ways.
 */
#include "ui/controls/Controls.h"

#include "base/Assert.h"
#include "platform/helpbook/HelpPlace.h"

#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

// ---- CGenTabWnd ---------------------------------------------------------------------------------

CGenTabWnd::CGenTabWnd(wxWindow* pParent, wxWindowID id) : wxPanel(pParent, id)
{
    m_pTabs = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_BOTTOM);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pTabs, 1, wxEXPAND | wxALL, 4);
    SetSizer(sizer);
}

void CGenTabWnd::AddPage(wxWindow* pPage, const wxString& sText)
{
    if (!VCHECK(pPage != nullptr, "CGenTab::AddPage-1"))
        return;
    // wxNotebook expects its pages to be its own children, so the page moves under it before the
    // tab is added.
    pPage->Reparent(m_pTabs);
    m_pTabs->AddPage(pPage, sText, false);
}

bool CGenTabWnd::RemovePage(wxWindow* pPage, int nActivate)
{
    if (!VCHECK(pPage != nullptr, "CGenTab::RemovePage-1"))
        return false;
    const int i = MapWndToIndex(pPage);
    if (i < 0)
        return false;
    pPage->Hide();
    const bool ok = m_pTabs->RemovePage(static_cast<size_t>(i));
    // nActivate counts the tabs as they stood before the removal, so a higher index drops by one:
    // with page 1 removed, 3 becomes 2 while 0 stays 0.
    if (nActivate != -1)
        SetActivePage(nActivate > i ? nActivate - 1 : nActivate);
    return ok;
}

bool CGenTabWnd::SetActivePage(int nIndex)
{
    if (!VCHECK(nIndex >= 0 && nIndex < GetPageCount(), "CGenTab::SetActivePage-1"))
        return false;
    // ChangeSelection switches pages without sending the page-change events that SetSelection
    // would send.
    m_pTabs->ChangeSelection(static_cast<size_t>(nIndex));
    m_pTabs->SetFocus();
    return true;
}

int CGenTabWnd::MapWndToIndex(wxWindow* pPage) const
{
    return m_pTabs->FindPage(pPage);
}

wxWindow* CGenTabWnd::MapIndexToWnd(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetPageCount())
        return nullptr;
    return m_pTabs->GetPage(static_cast<size_t>(nIndex));
}

int CGenTabWnd::GetPageCount() const
{
    return static_cast<int>(m_pTabs->GetPageCount());
}

int CGenTabWnd::GetActivePage() const
{
    return m_pTabs->GetSelection();
}

// ---- CCtrlToolBar -------------------------------------------------------------------------------

CCtrlToolBar::CCtrlToolBar(wxWindow* pBar, CCtrlBarInfo& info) : m_pBar(pBar), m_info(info)
{
    m_info.SetControlBar(this);
}

void CCtrlToolBar::ShowBar(bool bShow, bool /*bDelay*/)
{
    m_pBar->Show(bShow);
    // The parent is laid out again so that the neighbours take up the room of a hidden bar or make
    // room for a shown one.
    if (wxWindow* parent = m_pBar->GetParent()) {
        if (auto* frame = dynamic_cast<wxFrame*>(parent))
            frame->Layout();
        else
            parent->Layout();
    }
}

bool CCtrlToolBar::IsBarVisible() const
{
    return m_pBar->IsShown();
}

void CCtrlToolBar::OnUserHide()
{
    // This test must come before Hide: afterwards IsShown is false and the user's choice would
    // never reach the record.
    if (m_pBar->IsShown() && !m_info.IsHiddenByProgram())
        m_info.Disable();
    m_pBar->Hide();
}

// ---- menus --------------------------------------------------------------------------------------

void LayOutBookPages(wxBookCtrlBase& book)
{
    // The first pass finds the largest width and height separately: best sizes 200x100 and 150x180
    // give 200x180. The second pass never shrinks a page, so one already 300x90 becomes 300x180.
    wxSize size;
    for (size_t i = 0; i < book.GetPageCount(); ++i)
        size.IncTo(book.GetPage(i)->GetBestSize());
    for (size_t i = 0; i < book.GetPageCount(); ++i) {
        wxWindow* page = book.GetPage(i);
        wxSize pageSize = size;
        pageSize.IncTo(page->GetSize());
        page->SetSize(pageSize);
        page->Layout();
    }
}

void LayOutBookPagesIn(wxWindow& w)
{
    for (wxWindow* child : w.GetChildren())
        if (child)
            LayOutBookPagesIn(*child);
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(&w))
        LayOutBookPages(*book);
}

void LayOutAtMinSize(wxWindow& w)
{
    if (wxSizer* sizer = w.GetSizer()) {
        const wxSize min = sizer->GetMinSize();
        const wxSize size = w.GetClientSize();
        // Each direction grows on its own: a minimum of 300x200 in a client area of 400x150 gives
        // 400x200.
        if (min.x > size.x || min.y > size.y)
            w.SetClientSize(wxSize(std::max(min.x, size.x), std::max(min.y, size.y)));
    }
    w.Layout();
}

wxString TabTitle(const std::string& sTitle, bool bModified)
{
    return (bModified ? wxString("*") : wxString()) + wxString::FromUTF8(sTitle);
}

wxMenu* GetPopupMenu(wxMenuBar* pBar, const wxString& sText, int* pIndex)
{
    if (!VCHECK(pBar != nullptr, "GetPopupMenu 1"))
        return nullptr;
    *pIndex = -1;
    for (size_t i = 0; i < pBar->GetMenuCount(); ++i) {
        // The first label that begins with sText wins, so a longer text is needed to tell apart
        // menus with a common beginning.
        if (pBar->GetMenuLabel(i).StartsWith(sText)) {
            *pIndex = static_cast<int>(i);
            return pBar->GetMenu(i);
        }
    }
    return nullptr;
}

wxMenu* GetPopupMenu(wxMenu* pMenu, const wxString& sText, int* pIndex)
{
    if (!VCHECK(pMenu != nullptr, "GetPopupMenu 1"))
        return nullptr;
    *pIndex = -1;
    const wxMenuItemList& items = pMenu->GetMenuItems();
    int i = 0;
    for (const wxMenuItem* item : items) {
        if (item->GetItemLabel().StartsWith(sText)) {
            *pIndex = i;
            // An item without a submenu gives null here although *pIndex holds its position.
            // Separators count towards that position too.
            return item->GetSubMenu();
        }
        ++i;
    }
    return nullptr;
}

// ---- CWinPos ------------------------------------------------------------------------------------

bool CWinPos::CheckPlacement(wxRect& rect, const wxSize& screen)
{
    if (rect.width < 1 || rect.height < 1)
        return false;
    // Only the centre is brought onto the screen, so up to half the window may still hang over an
    // edge: x = -500 with width 200 has its centre at -400, moves by 400 and ends at x = -100.
    const wxPoint centre(rect.x + rect.width / 2, rect.y + rect.height / 2);
    const wxPoint clamped(std::clamp(centre.x, 0, screen.x), std::clamp(centre.y, 0, screen.y));
    rect.Offset(clamped.x - centre.x, clamped.y - centre.y);
    return true;
}

void CWinPos::ShowWhole(wxRect& rect, const wxSize& screen)
{
    // GetRight is the last pixel inside, hence the + 1: on a screen 1000 wide, x = 900 with width
    // 200 ends at 1100 and moves to x = 800. The rectangle must be no larger than the screen to
    // fit whole.
    if (rect.x < 0)
        rect.x = 0;
    else if (rect.GetRight() + 1 > screen.x)
        rect.x = screen.x - rect.width;
    if (rect.y < 0)
        rect.y = 0;
    else if (rect.GetBottom() + 1 > screen.y)
        rect.y = screen.y - rect.height;
}

namespace {

plat::SPlaceRect Place(const wxRect& r)
{
    return {r.x, r.y, r.width, r.height};
}

std::vector<plat::SPlaceRect> Places(const std::vector<wxRect>& rects)
{
    std::vector<plat::SPlaceRect> v;
    for (const wxRect& r : rects)
        v.push_back(Place(r));
    return v;
}

} // namespace

void CWinPos::KeepOnArea(wxRect& rect, const wxRect& area)
{
    const plat::SPlaceRect r = plat::KeepOnArea(Place(rect), Place(area));
    rect = wxRect(r.x, r.y, r.width, r.height);
}

int64_t CWinPos::Covered(const wxRect& rect, const std::vector<wxRect>& parts)
{
    return plat::Covered(Place(rect), Places(parts));
}

wxRect CWinPos::PlaceBeside(const wxSize& wanted, const wxRect& owner, const std::vector<wxRect>& keepClear,
                            const wxRect& area, const wxSize& least)
{
    const plat::SPlaceRect r =
        plat::PlaceBeside(wanted.x, wanted.y, Place(owner), Places(keepClear), Place(area), least.x, least.y);
    return wxRect(r.x, r.y, r.width, r.height);
}
