#pragma once
// "Print Lab Report": the lab report of a designed table page by page, scaled into the dialog,
// with the printer set-up, page buttons and the notes choice; OK prints it. A click on the page
// shows it at its printed size (scrolled in the preview), another fits it into the preview again.

#include "labreport/LabReport.h"

#include <wx/dialog.h>

#include <memory>
#include <string>

class CRawDesignData;
class wxButton;
class wxCheckBox;
class wxDC;
class wxPanel;
class wxScrolledWindow;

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
    /// Whether the page shows at its printed size (else scaled to fit the preview).
    bool IsActualSize() const { return m_bActualSize; }
    /// Switches between the printed size and the page scaled to fit.
    void SetActualSize(bool bActual);
    /// The scale the preview draws the page at (1 at the printed size).
    double PreviewScale() const;
    /// The preview window (a click on it switches the size).
    wxWindow* GetPreview() const;
    /// Paints the preview of the current page on `dc`, a window of `client` pixels.
    void DrawPreview(wxDC& dc, const wxSize& client);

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
    wxScrolledWindow* m_pScroller = nullptr;
    bool m_bActualSize = false;
    wxButton* m_pNext = nullptr;
    wxButton* m_pPrev = nullptr;
    wxCheckBox* m_pNotes = nullptr;
};

/// The lab report of a table held elsewhere (the editor's table, the wizard's new design).
void RunLabReportDialog(wxWindow* pParent, CRawDesignData& design, bool bNotesDisabled);
