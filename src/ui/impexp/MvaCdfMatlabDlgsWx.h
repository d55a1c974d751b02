/*
 * Declares modal dialogs that each edit one model held by reference, and the choosers through
 * which other code runs them. A chooser returns true only when the user left with OK.
 * TransferDataFromWindow is the gate: wxWidgets calls it on OK and keeps the dialog open while it
 * returns false.
 */
#pragma once
// "Export MVACDF", "Export Matlab" and "Import Matlab" in wxWidgets over their models
// (`impexpdlg/MvaCdfExportDlg.h`, `impexpdlg/MatlabDlgs.h`), with the choosers that show them.

#include "impexpdlg/MatlabDlgs.h"
#include "impexpdlg/MvaCdfExportDlg.h"
#include "ui/controls/ExtControls.h"

class CMvaCdfExportDlgWx : public CExtDialog {
public:
    CMvaCdfExportDlgWx(wxWindow* pParent, CMvaCdfExportDlg& model);
    wxWindow* Window(int nId) const;
    bool TransferDataFromWindow() override;

private:
    // Not owned: the chooser keeps the model on its stack for as long as the dialog lives.
    CMvaCdfExportDlg& m_Model;
};

class CMatlabExportDlgWx : public CExtDialog {
public:
    CMatlabExportDlgWx(wxWindow* pParent, CMatlabExportDlg& model);
    wxWindow* Window(int nId) const;
    bool TransferDataFromWindow() override;

private:
    CMatlabExportDlg& m_Model;
};

class CMatlabImportDlgWx : public CExtDialog {
public:
    CMatlabImportDlgWx(wxWindow* pParent, CMatlabImportDlg& model);
    wxWindow* Window(int nId) const;
    bool TransferDataFromWindow() override;

private:
    // Refills the three combos from the model, at the start and after each change of the data
    // matrix.
    void ShowLists();
    CMatlabImportDlg& m_Model;
};

class CWxMvaCdfChooser : public CMvaCdfChooser {
public:
    bool ChooseExport(CRawData& doc, CScopeInfo* pScope, SMvaCdfExportChoice& choice) override;
};

class CWxMatlabChooser : public CMatlabChooser {
public:
    bool ChooseImport(const std::vector<CMatlabMatrixInfo>& data, const std::vector<CMatlabMatrixInfo>& texts,
                      SMatlabImportChoice& choice) override;
    bool ChooseExport(CRawData& doc, CScopeInfo* pScope, std::string& sSamSet, std::string& sVarSet,
                      bool& bNames) override;
};
