#pragma once
// "Print Lab Report": the lab report of a designed table page by page, scaled into the dialog,
// with the printer set-up, page buttons and the notes choice; OK prints it.

#include "labreport/LabReport.h"

#include <wx/dialog.h>

#include <memory>
#include <string>

class CRawDesignData;
class wxButton;
class wxCheckBox;
class wxPanel;

class CLabReportDlg : public wxDialog {
public:
    explicit CLabReportDlg(wxWindow* pParent);
    ~CLabReportDlg() override;

    /// Reads the design file (the dialog owns the table); false after telling the user why.
    bool SetFileName(const std::string& sFileName);
    /// A table of the caller's.
    void SetRawDesignData(CRawDesignData* pRawDesignData);
    /// Paginates and shows the dialog; wxID_CANCEL when the report cannot start.
    int ShowModal() override;

    std::string m_sHeaderPrefix;
    bool m_bNotesDisabled = false;

    CLabReport& Report() { return m_report; }
    /// The printable area the report is laid out in (device units of the measuring context).
    const SLabRect& GetPageArea() const { return m_rcPage; }

private:
    bool Paginate();
    void UpdatePageButtons();
    void OnPaintPreview();
    void OnOK();
    bool Busy() const;

    CLabReport m_report;
    std::unique_ptr<CRawDesignData> m_pOwned;
    CRawDesignData* m_pRawDesignData = nullptr;
    SLabRect m_rcPage;
    wxSize m_ppi{96, 96};
    wxSize m_pageSize;
    wxPanel* m_pPreview = nullptr;
    wxButton* m_pNext = nullptr;
    wxButton* m_pPrev = nullptr;
    wxCheckBox* m_pNotes = nullptr;
};

/// The lab report of a table held elsewhere (the editor's table, the wizard's new design).
void RunLabReportDialog(wxWindow* pParent, CRawDesignData& design, bool bNotesDisabled);
