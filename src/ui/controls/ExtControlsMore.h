#pragma once
// More extended controls: the owner-drawn bitmap button, the combo box and number edit that keep
// a buddy on the same value, the import-format combo box, the letter edit and the edit that takes
// a number or a set. Their window-free rules are in ControlLogic.h.

#include "ui/controls/ExtControls.h"

#include <wx/bitmap.h>
#include <wx/control.h>

/// A button that shows a bitmap through its mask (white in the mask is transparent), with an
/// optional image of its own while disabled. A latched button looks pushed only as its owner says
/// (a tool button that stays down). Clicks send wxEVT_BUTTON; getting the focus runs the pending
/// field check.
class CExtBitmapButton : public wxControl {
public:
    CExtBitmapButton(wxWindow* pParent, wxWindowID id, const wxBitmap& bitmap, const wxBitmap& mask,
                     const wxBitmap& disabledBitmap = wxNullBitmap,
                     const wxBitmap& disabledMask = wxNullBitmap, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize);

    /// Both images with their masks (the normal ones must be given); the latched look is cleared.
    void SetBitmaps(const wxBitmap& bitmap, const wxBitmap& mask,
                    const wxBitmap& disabledBitmap = wxNullBitmap,
                    const wxBitmap& disabledMask = wxNullBitmap);
    /// The pushed look of a latched button; repaints at once.
    void SetPushed(bool bPushed);
    bool IsPushed() const { return m_bPushed; }
    /// How the button draws now.
    ctl::SBitmapButtonLook GetLook() const;
    /// The image drawn now (masked).
    const wxBitmap& GetShownBitmap() const;

    /// The owner sets it after construction.
    bool m_bLatched = false;

protected:
    wxSize DoGetBestClientSize() const override;
    bool AcceptsFocus() const override { return true; }

private:
    void OnPaint(wxPaintEvent&);
    void Click();
    static wxBitmap Masked(const wxBitmap& bitmap, const wxBitmap& mask);

    wxBitmap m_bitmap;
    wxBitmap m_disabled;
    bool m_bPushed = false;
    bool m_bMouseDown = false;
};

/// A combo box whose selection is written into a buddy edit of the same parent as a number
/// (selection + base).
class CExtComboBoxWBuddy : public CExtComboBox {
public:
    CExtComboBoxWBuddy(wxWindow* pParent, wxWindowID id, int nBuddyId, int nBase,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    void SetBase(int nBase) { m_nBase = nBase; }
    int GetBase() const { return m_nBase; }

private:
    void OnSelChange(wxCommandEvent& e);
    int m_nBuddyId;
    int m_nBase;
};

/// An integer edit whose number selects entry (number - base) of a buddy combo box of the same
/// parent, whenever its text is set, typed or stepped.
class CNumEditWBuddy : public CNumEdit {
public:
    CNumEditWBuddy(wxWindow* pParent, wxWindowID id, int nBuddyId, int nBase, int32_t nMin, int32_t nMax,
                   bool bUpDown = false, int32_t nStart = 0, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);
    void SetBase(int nBase) { m_nBase = nBase; }
    /// Sets the text and selects the buddy's entry.
    void SetText(const std::string& s);
    void SetLong(int64_t n) { SetText(ctl::LongText(n)); }

private:
    void SelectBuddy();
    int m_nBuddyId;
    int m_nBase;
};

/// The import formats with the command ids of the main menu's import entries as item data.
class CImpExpComboBox : public CExtComboBox {
public:
    CImpExpComboBox(wxWindow* pParent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);
    /// Mode 1 fills the formats and selects the second; another mode is refused (empty list).
    void Initialize(int nMode);
    /// The selected entry's command id, -1 when none is selected.
    long GetSelectedCommand() const;
};

/// An edit of a letter sequence (A, B, ..., Z, AA, ...): letters only, typed small letters become
/// capitals, an up-down steps through the sequence.
class CLetterEdit : public CExtEdit {
public:
    /// `szInitial` null: "A".
    CLetterEdit(wxWindow* pParent, wxWindowID id, int nMaxLength, bool bUpDown = true,
                const char* szInitial = nullptr, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
    void SetMaxLength(unsigned long nLength) override;
    int GetMaxLetters() const { return m_nMaxLength; }
    wxSpinButton* GetUpDownCtrl() const { return m_pUpDown; }
    /// Steps the letters `n` times (up when positive).
    void Step(int n);
    int Validate(wxWindow* pParent) override;
    bool Enable(bool bEnable = true) override;

private:
    void OnLetterChar(wxKeyEvent& e);
    int m_nMaxLength = 0;
    wxSpinButton* m_pUpDown = nullptr;
};

/// An edit that takes either a number with a range or a set text over a total and a legal set
/// (positions when indexed). The owner chooses the mode before the field is checked.
class CNumSetEdit : public CSetEdit {
public:
    CNumSetEdit(wxWindow* pParent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
    void SetMinMax(int32_t nMin, int32_t nMax);
    /// Numbers only: the field's set text becomes its smallest member (0 when empty).
    void SetNumberMode();
    /// Set texts: digits, ",", "-" and blanks.
    void SetSetMode();
    bool IsNumberMode() const { return GetDataType() == EXT_EDIT_NUM; }
    bool IsSetMode() const { return GetDataType() == EXT_EDIT_SET; }
    /// Set mode only.
    void SelectAll();
    int Validate(wxWindow* pParent) override;

private:
    int32_t m_nMin = -2147483646;
    int32_t m_nMax = 2147483646;
};
