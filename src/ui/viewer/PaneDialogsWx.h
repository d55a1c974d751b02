#pragma once
// The viewer's small dialogs in wxWidgets over their models (viewing/PaneDialogs.h): the axis
// range dialogs, Change Viewpoint and Histogram - Select Bars, each a wxDialog; and the object
// information pop-up, a wxPopupWindow that takes neither the keys nor the pointer (the menu bar's
// Alt keys keep working while it shows) and closes on a click, when the pointer moved an inch away or
// when another window takes over from the main window.

#include "viewing/PaneDialogs.h"
#include "viewing/PointerRules.h"

#include <wx/dialog.h>
#include <wx/popupwin.h>
#include <wx/timer.h>

#include <array>
#include <string>
#include <vector>

class CDlgPictureWx;
class wxSpinCtrl;
class wxTextCtrl;

/// Control ids of the dialogs: the template's numbers less 40000 (window ids stay below 32767).
inline int DialogControlId(int nTemplateId)
{
    return nTemplateId - 40000;
}
/// The range dialogs' edits: group g's From and To.
inline int RangeEditId(size_t nGroup, bool bTo)
{
    return DialogControlId(43002 + static_cast<int>(nGroup) * 5 + (bTo ? 2 : 0));
}

class CAxisRangeDlgWx : public wxDialog {
public:
    CAxisRangeDlgWx(wxWindow* pParent, CAxisRangeModel& model);
    /// OK: the model's check; a refusal is told through the hooks and the edit takes the focus.
    void OnOK(wxCommandEvent& e);
    wxTextCtrl* Edit(size_t nGroup, bool bTo) const;

private:
    CAxisRangeModel& m_Model;
    std::vector<std::array<wxTextCtrl*, 2>> m_Edits;
};

class CViewpointDlgWx : public wxDialog {
public:
    CViewpointDlgWx(wxWindow* pParent, CViewpointModel& model);
    wxSpinCtrl* Up() const { return m_pUp; }
    wxSpinCtrl* Right() const { return m_pRight; }
    /// The picture of the two angles.
    CDlgPictureWx* Picture() const { return m_pPicture; }

private:
    CViewpointModel& m_Model;
    wxSpinCtrl* m_pUp;
    wxSpinCtrl* m_pRight;
    CDlgPictureWx* m_pPicture = nullptr;
};

class CSelectBarsDlgWx : public wxDialog {
public:
    CSelectBarsDlgWx(wxWindow* pParent, CSelectBarsModel& model);
    wxSpinCtrl* Bars() const { return m_pBars; }

private:
    CSelectBarsModel& m_Model;
    wxSpinCtrl* m_pBars;
};

/// The object information box beside a point (screen coordinates).
class CObjectInfoPopup : public wxPopupWindow {
public:
    CObjectInfoPopup(wxWindow* pParent, const std::vector<std::string>& lines, const SInfoPointer& pointer,
                     wxPoint clicked);
    ~CObjectInfoPopup() override;
    /// Shows the box; it watches the pointer from then on.
    void Popup();
    /// Hides the box and destroys it after the current event.
    void Dismiss();
    /// Where the box went (screen).
    wxRect BoxRect() const { return GetScreenRect(); }
    bool IsDismissed() const { return m_bDismissed; }

private:
    void OnPaint(wxPaintEvent& e);
    std::vector<std::string> m_Lines;
    SInfoPointer m_Pointer;
    SInfoBoxSize m_Size;
    wxPoint m_Clicked;
    wxTimer m_Timer;
    bool m_bButtonsUp = false;    // the click that opened the box has ended
    bool m_bTopWasActive = false; // the main window had the focus when the box opened
    bool m_bDismissed = false;
};
