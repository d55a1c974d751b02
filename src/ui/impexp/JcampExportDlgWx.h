#pragma once
// "JCAMP-DX Export" in wxWidgets over its model (`impexpdlg/JcampExportDlg.h`): a notebook of the
// Sets (each list with its "Define..."), File Info and Sample Info pages.

#include "impexpdlg/JcampExportDlg.h"
#include "ui/controls/ExtControls.h"

class wxNotebook;

class CJcampExportDlgWx : public CExtDialog {
public:
    CJcampExportDlgWx(wxWindow* pParent, CJcampExportSheet& model);
    wxWindow* Window(int nId) const;
    wxNotebook* Notebook() const { return m_pBook; }
    bool TransferDataFromWindow() override;

private:
    void Read();
    void ShowState();
    void ShowSetLists();
    CJcampExportSheet& m_Model;
    wxNotebook* m_pBook = nullptr;
};

/// Runs the sheet on the table (`pScope`, may be null, for "Define..."); false when cancelled (or
/// nothing can be exported).
bool RunJcampExportDialog(const CRawData& doc, CScopeInfo* pScope, CJcampExportChoice& choice);
