#pragma once
// The base of the program's wizards: the sheet gives every wizard its caption, Back, Next, Cancel
// and Help, an optional remembered placement kept on the screen and a sure end through DialogEnd;
// the page gives every page its caption ("wizard caption - page caption"), the default button
// states whenever it becomes active, and the field checks of the extended controls.

#include "ui/controls/ExtControls.h"

#include <wx/wizard.h>

#include <string>
#include <vector>

class CCommonWizard;

/// The full caption of a page: the wizard's caption, and " - " and the page's own when it has one.
std::string WizardPageCaption(const std::string& sWizardCaption, const std::string& sPageCaption);

class CCommonPage : public wxWizardPageSimple, public IActionTarget {
public:
    explicit CCommonPage(CCommonWizard* pWizard, const std::string& sCaption = std::string());

    CCommonWizard* GetWizard() const;
    /// Called once for every page before the wizard shows, from the last page to the first.
    virtual void OnInitPage() {}
    /// The page becomes the active one: caption, indices and buttons. False keeps it from showing.
    virtual bool OnSetActive();
    /// Back and Next enabled and shown, Next labelled "&Next >".
    void ResetButtons();
    void EnableWizardButton(wxWindowID id, bool bEnable);
    void SetButtonText(wxWindowID id, const wxString& sText);

    void SetCaptionText(const std::string& sText);
    const std::string& GetCaptionText() const { return m_sCaptionText; }
    const std::string& GetFullCaption() const { return m_sFullCaption; }

    void OnRequestAction(wxWindow* pRequester, int nActionId) override;
    int OnPerformAction() override;
    /// The page's own check of an action; the base leaves it to the control.
    virtual int PerformAction(int nActionId, bool& bHandled);

private:
    std::string m_sCaptionText;
    std::string m_sFullCaption;
    CActionQueue m_actions;
};

class CCommonWizard : public wxWizard {
public:
    /// A wizard with `sCaption`, started on page `nFirstPage`; a stored placement (empty rectangle:
    /// none) is used when it lies on the screen. With `bHelpButton` the sheet has a Help button,
    /// which sends wxEVT_WIZARD_HELP with the shown page.
    CCommonWizard(wxWindow* pParent, const std::string& sCaption, int nFirstPage = 0,
                  const wxRect& placement = wxRect(), bool bHelpButton = false);

    /// Appends a page (in order: Back and Next move along the pages as added).
    void AddPage(CCommonPage* pPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CCommonPage* GetPage(int n) const { return m_pages.at(static_cast<size_t>(n)); }
    int GetPageIndex(const wxWizardPage* pPage) const;
    const std::string& GetCaption() const { return m_sCaption; }

    /// Initialises every page (last to first) and runs the wizard modally from the first page
    /// index; the answer of DialogEnd, or wxID_CANCEL / wxID_OK as the wizard ended.
    int Run();
    /// Ends the wizard with `nCode`, keeping its placement.
    void DialogEnd(int nCode);
    /// Shows `sText` as the active page's caption (the window's title).
    void SetActiveTabText(const std::string& sText);

    /// The page index Run opens at.
    void SetFirstPage(int n) { m_nFirstPage = n; }
    int m_nActivePageIndex = 0;
    int m_nPrevPageIndex = -1;
    bool HasPlacement() const { return m_bHasPlacement; }
    const wxRect& GetPlacement() const { return m_placement; }

protected:
    /// The toolkit's layout of the first page, then the sheet placed (PlaceSheet).
    void DoWizardLayout() override;

private:
    void OnPageChanged(wxWizardEvent& e);
    /// Sizes the sheet to fit the client area of its display and moves it there whole.
    void KeepOnDisplay();
    /// The remembered place, else centred on the parent.
    void PlaceSheet();
    std::string m_sCaption;
    int m_nFirstPage;
    wxRect m_placement;
    bool m_bHasPlacement = false;
    wxRect m_laidOut; ///< where the layout put the sheet
    int m_nEndCode = 0;
    std::vector<CCommonPage*> m_pages;
};
