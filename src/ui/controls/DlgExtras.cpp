/*
 * Lets a dialog's controls be enabled, shown, hidden and focused by number, and finds the sheet
 * around a property page. Attach must come first, since the other methods work on the window it
 * stores. Item turns a number into a window and reports failures under the caller's name: "-1" for
 * no dialog, "-2" for no such control.
 */
#include "ui/controls/DlgExtras.h"

#include "base/Assert.h"

#include <wx/bookctrl.h>
#include <wx/propdlg.h>
#include <wx/textentry.h>
#include <wx/window.h>
#include <wx/wizard.h>

#include <string>

void CDlgExtras::Attach(wxWindow* ApDlg)
{
    // A null argument leaves the window attached before in place.
    if (VCHECK_EXPR(ApDlg != nullptr, "ApDlg != NULL", "CDlgExtras::Attach-1"))
        m_pDlg = ApDlg;
}

bool CDlgExtras::Attached(const char* sOp) const
{
    return VCHECK_EXPR(m_pDlg != nullptr, "m_pDlg != NULL", (std::string(sOp) + "-1").c_str());
}

wxWindow* CDlgExtras::Item(int nId, const char* sOp) const
{
    if (!Attached(sOp))
        return nullptr;
    // Ids beyond the toolkit's range name their windows.
    wxWindow* pWnd = nId > 0 && nId < 32767 ? m_pDlg->FindWindow(nId) : nullptr;
    // An id in range that finds no window is tried as a name too; 40000 skips the first search and
    // looks only for a window named "40000".
    if (!pWnd)
        pWnd = m_pDlg->FindWindow(wxString::Format("%d", nId));
    if (!VCHECK_EXPR(pWnd != nullptr, "pWnd != NULL", (std::string(sOp) + "-2").c_str()))
        return nullptr;
    return pWnd;
}

void CDlgExtras::EnableDlgItem(int nId, bool bEnable)
{
    // IsThisEnabled reads the control's own flag. IsEnabled would also be false under a disabled
    // parent, and a request to disable the control would then be skipped.
    if (wxWindow* w = Item(nId, "CDlgExtras::EnableDlgItem"))
        if (w->IsThisEnabled() != bEnable)
            w->Enable(bEnable);
}

void CDlgExtras::DisableDlgItem(int nId)
{
    if (wxWindow* w = Item(nId, "CDlgExtras::DisableDlgItem"))
        if (w->IsThisEnabled())
            w->Enable(false);
}

void CDlgExtras::ShowDlgItem(int nId, bool bShow)
{
    if (wxWindow* w = Item(nId, "CDlgExtras::ShowDlgItem"))
        w->Show(bShow);
}

void CDlgExtras::HideDlgItem(int nId)
{
    if (wxWindow* w = Item(nId, "CDlgExtras::HideDlgItem"))
        w->Hide();
}

void CDlgExtras::GotoDlgItem(int nId)
{
    wxWindow* w = Item(nId, "CDlgExtras::GotoDlgItem");
    if (!w)
        return;
    w->SetFocus();
    if (auto* e = dynamic_cast<wxTextEntry*>(w))
        e->SelectAll();
}

void CDlgExtras::NextDlgItem()
{
    if (!Attached("CDlgExtras::NextDlgItem"))
        return;
    // Without a focus inside the dialog, navigation starts from the dialog itself, so the focus of
    // another window is not moved.
    if (wxWindow* f = wxWindow::FindFocus(); f && m_pDlg->IsDescendant(f))
        f->Navigate(wxNavigationKeyEvent::IsForward);
    else
        m_pDlg->Navigate(wxNavigationKeyEvent::IsForward);
}

void CDlgExtras::PrevDlgItem()
{
    if (!Attached("CDlgExtras::PrevDlgItem"))
        return;
    if (wxWindow* f = wxWindow::FindFocus(); f && m_pDlg->IsDescendant(f))
        f->Navigate(wxNavigationKeyEvent::IsBackward);
    else
        m_pDlg->Navigate(wxNavigationKeyEvent::IsBackward);
}

wxWindow* CPPageExtras::GetPropertySheet() const
{
    if (!Attached("CPPageExtras::GetPropertySheet"))
        return nullptr;
    wxWindow* pParentWnd = m_pDlg->GetParent();
    if (!VCHECK_EXPR(pParentWnd != nullptr, "pParentWnd != NULL", "CPPageExtras::GetPropertySheet-1"))
        return nullptr;
    // The direct parent is what counts and what is returned: for a page placed in a book control
    // that is the book, not the dialog around it.
    const bool bSheet = dynamic_cast<wxWizard*>(pParentWnd) ||
                        dynamic_cast<wxPropertySheetDialog*>(pParentWnd) ||
                        dynamic_cast<wxBookCtrlBase*>(pParentWnd);
    if (!VCHECK_EXPR(bSheet, "pParentWnd->IsKindOf( RUNTIME_CLASS( CPropertySheet ))",
                     "CPPageExtras::GetPropertySheet-2"))
        return nullptr;
    return pParentWnd;
}
