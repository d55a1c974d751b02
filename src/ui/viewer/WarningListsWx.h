#pragma once
// The windows of a result's warning lists: the "Outlier List" dialog (object warnings, sorted by a
// click on a column head, printed as shown), the "MCR Message List" of a curve-resolution result,
// the modal "Text Warning List" of a result file, and the text-warnings bar that a frame docks at
// its top or bottom (a right click offers "&Close").

#include "options/OutlierList.h"
#include "options/TextWarnings.h"

#include <functional>
#include <string>
#include <wx/dialog.h>
#include <wx/panel.h>

class CResData;
class wxListCtrl;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;
class wxButton;

class COutlierDlgWx : public wxDialog {
public:
    COutlierDlgWx(wxWindow* pParent, COutlierList& list);
    /// The page title of a print (empty unless the caller sets it).
    std::string m_sTitle;
    wxListCtrl* GetList() const { return m_pList; }
    /// Shows the list's rows as they are now.
    void Fill();
    void OnColumnClick(int nColumn);

private:
    void OnPrint();
    COutlierList& m_list;
    wxListCtrl* m_pList = nullptr;
};

class CMCRListDlgWx : public wxDialog {
public:
    CMCRListDlgWx(wxWindow* pParent, CResData* pResData);
    wxListCtrl* GetList() const { return m_pList; }

private:
    wxListCtrl* m_pList = nullptr;
};

/// The controls the bar and the dialog share, kept in step with a CTextWarnings.
class CTextWarnControls {
public:
    void Bind(wxWindow* pPrev, wxWindow* pNext, wxWindow* pOutliers, wxTextCtrl* pText,
              wxStaticText* pCounter);
    void Show(const CTextWarnings& w, bool bScrollBar);

private:
    wxWindow* m_pPrev = nullptr;
    wxWindow* m_pNext = nullptr;
    wxWindow* m_pOutliers = nullptr;
    wxTextCtrl* m_pText = nullptr;
    wxStaticText* m_pCounter = nullptr;
};

class CTextWarnDlgWx : public wxDialog {
public:
    /// Over a model whose Initialize accepted a file.
    CTextWarnDlgWx(wxWindow* pParent, CTextWarnings& model);
    std::string m_sTitle;

private:
    void Step(bool bNext);
    CTextWarnings& m_model;
    CTextWarnControls m_controls;
};

class CTextWarnBarWx : public wxPanel {
public:
    CTextWarnBarWx(wxWindow* pParent, wxWindowID id = wxID_ANY);
    /// Shows a result (null: none) for the owner's plot key at warning nWarning.
    void SetResData(CResData* pResData, int32_t nViewKey, int32_t nWarning);
    int32_t GetCurWarning(const CResData* pResData, int32_t nViewKey) const
    {
        return m_model.GetCurWarning(pResData, nViewKey);
    }
    const CTextWarnings& GetModel() const { return m_model; }
    /// "&Close" of the bar's popup: the owner hides the bar and remembers that the user closed it.
    std::function<void()> m_onClose;
    std::string m_sTitle;
    bool Step(bool bNext);

private:
    void OnRightDown();
    CTextWarnings m_model;
    CTextWarnControls m_controls;
};

/// Shows the outlier list of a result when it has object warnings; false when the result is of
/// another kind.
bool ShowOutlierList(wxWindow* pParent, CResData* pResData, const std::string& sFileName,
                     const std::string& sTitle);
