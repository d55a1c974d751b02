#pragma once
// "Export Veltrane ASCII" (and "Export Veltrane 5") in wxWidgets over its model
// (`impexpdlg/OldExportDlg.h`): the name, "&Export Y matrix" and the three set combos with their
// "Define...".

#include "impexpdlg/OldExportDlg.h"
#include "ui/controls/ExtControls.h"

class COldExportDlgWx : public CExtDialog {
public:
    COldExportDlgWx(wxWindow* pParent, CExportVAsciiDlg& model);
    wxWindow* Window(int nId) const;
    bool TransferDataFromWindow() override;

private:
    void ShowState();
    void ReadSets();
    void ShowSets();
    CExportVAsciiDlg& m_Model;
};

/// The chooser of the old formats' exports that shows the dialog.
class CWxOldExportChooser : public COldExportChooser {
public:
    bool ChooseExport(const std::string& sCaption, const std::string& sNameText, CRawData& doc,
                      CScopeInfo* pScope, SOldExportChoice& choice) override;
};
