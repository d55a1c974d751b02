#pragma once
// The draw items' property dialogs in wxWidgets over their models (viewing/DrawItemDialogs.h):
// "Text Properties" and "Line Properties", each with the 43 colour buttons of the current scheme
// (the chosen one framed twice), and the pane's runner of both.

#include "plotting/DrawObjects.h"
#include "viewing/DrawItemDialogs.h"

#include <wx/dialog.h>
#include <wx/window.h>

#include <functional>
#include <vector>

class wxChoice;
class wxRadioButton;
class wxSpinButton;
class wxTextCtrl;

/// The 43 colour buttons in rows of 10; a click chooses one.
class CColorButtonsWx : public wxWindow {
public:
    static constexpr int kCell = 20, kPerRow = 10;
    CColorButtonsWx(wxWindow* pParent, int32_t nSelected, std::function<void(int32_t)> onChoose);
    int32_t Selected() const { return m_nSelected; }
    void Choose(int32_t n);
    /// The client rectangle of button n.
    wxRect CellRect(int32_t n) const;

private:
    void OnPaint(wxPaintEvent& e);
    std::vector<PlotColor> m_Colors;
    int32_t m_nSelected;
    std::function<void(int32_t)> m_OnChoose;
};

class CTextPropertiesDlgWx : public wxDialog {
public:
    CTextPropertiesDlgWx(wxWindow* pParent, CTextPropertiesModel& model);
    wxTextCtrl* TextEdit() const { return m_pText; }
    wxChoice* FontList() const { return m_pFont; }
    CColorButtonsWx* Colors() const { return m_pColors; }

private:
    void OnOK(wxCommandEvent& e);
    CTextPropertiesModel& m_Model;
    wxTextCtrl* m_pText;
    wxChoice* m_pFont;
    std::vector<wxRadioButton*> m_Size, m_HAlign, m_VAlign;
    CColorButtonsWx* m_pColors;
};

class CLinePropertiesDlgWx : public wxDialog {
public:
    CLinePropertiesDlgWx(wxWindow* pParent, CLinePropertiesModel& model);
    wxChoice* StyleList() const { return m_pStyle; }
    wxTextCtrl* WidthEdit() const { return m_pWidth; }
    CColorButtonsWx* Colors() const { return m_pColors; }

private:
    /// Shows what the model holds.
    void ShowModel();
    void OnOK(wxCommandEvent& e);
    CLinePropertiesModel& m_Model;
    wxChoice* m_pStyle;
    wxTextCtrl* m_pWidth;
    wxSpinButton* m_pSpin;
    CColorButtonsWx* m_pColors;
    bool m_bShowing = false;
};

/// Runs the two dialogs over a parent window.
class CDrawItemDialogsWx : public IDrawItemDialogs {
public:
    explicit CDrawItemDialogsWx(wxWindow* pParent) : m_pParent(pParent) {}
    bool TextProperties(STextProps& p) override;
    bool LineProperties(SLineProps& p) override;

private:
    wxWindow* m_pParent;
};
