#pragma once
// The model exports' option dialogs in wxWidgets over their models in `impexpdlg/ModelExportDlgs.h`:
// "Export ASCII-MOD", "Export V5 Model", "Export Tracker Model" and the NSAS / Vision export sheet
// (a notebook of General, Instrument Parameters and Math), with the choosers that show them.

#include "impexp/ExportModChoice.h"
#include "impexpdlg/ModelExportDlgs.h"
#include "ui/controls/ExtControls.h"

class wxNotebook;

/// What the model export dialogs share: controls by id, the PCs field checked as the focus
/// leaves it, and OK handed to the model.
class CModelExportDlgWx : public CExtDialog {
public:
    CModelExportDlgWx(wxWindow* pParent, const wxString& sTitle);
    wxWindow* Window(int nId) const;
    std::string Text(int nId) const;
    void ShowText(int nId, const std::string& s);

protected:
    /// A label and its control in a two-column grid.
    static void AddRow(wxWindow* pParent, wxSizer* pGrid, const char* sLabel, wxWindow* pCtrl,
                       int nLabelId = -1);
    /// The PCs edit with its up-down in a row sizer.
    wxSizer* MakePCs(wxWindow* pParent, int32_t nMin, int32_t nMax);
    static CExtComboBox* MakeNameCombo(wxWindow* pParent, int nId, const ComboEntries& entries, int nSel);
    /// OK, Cancel and Help (at the template's help context).
    void AddButtons(wxSizer* pTop, int32_t nTemplate);
    /// Puts the focus back on a refused field with its text selected.
    void FocusBack(int nId);
    int PerformAction(int nActionId, bool& bHandled) override;
    /// The PCs check of the derived dialog's model.
    virtual bool CheckPCs() { return true; }
};

class CAsciiModDlgWx : public CModelExportDlgWx {
public:
    CAsciiModDlgWx(wxWindow* pParent, CExportAsciiModDlg& model, const SAsciiModOffer& offer);
    bool TransferDataFromWindow() override;

private:
    void Read();
    bool CheckPCs() override;
    CExportAsciiModDlg& m_Model;
};

class CV5ModDlgWx : public CModelExportDlgWx {
public:
    CV5ModDlgWx(wxWindow* pParent, CExportV5ModDlg& model);
    bool TransferDataFromWindow() override;

private:
    void Read();
    CExportV5ModDlg& m_Model;
};

class CTrackerModDlgWx : public CModelExportDlgWx {
public:
    CTrackerModDlgWx(wxWindow* pParent, CExportTrackerModDlg& model, const STrackerOffer& offer);
    bool TransferDataFromWindow() override;

private:
    void Read();
    bool CheckPCs() override;
    CExportTrackerModDlg& m_Model;
};

class CNsasSheetWx : public CModelExportDlgWx {
public:
    CNsasSheetWx(wxWindow* pParent, CNsasExportSheet& model, const SNsasOffer& offer);
    bool TransferDataFromWindow() override;
    wxNotebook* Notebook() const { return m_pBook; }

private:
    void Read();
    void ShowMath();
    bool CheckPCs() override;
    CNsasExportSheet& m_Model;
    wxNotebook* m_pBook = nullptr;
    bool m_bShowing = false;
};

/// The choosers that show the dialogs above.
class CWxAsciiModChooser : public CAsciiModChooser {
public:
    bool ChooseAsciiMod(const SAsciiModOffer& offer, SAsciiModChoice& choice) override;
};
class CWxV5ModChooser : public CV5ModChooser {
public:
    bool ChooseV5Mod(const SV5ModOffer& offer, SV5ModChoice& choice) override;
};
class CWxNsasChooser : public CNsasChooser {
public:
    bool ChooseNsas(const SNsasOffer& offer, SNsasChoice& choice) override;
};
class CWxTrackerChooser : public CTrackerChooser {
public:
    bool ChooseTracker(const STrackerOffer& offer, STrackerChoice& choice) override;
};

/// The transformation selection of "&Select..." and "&Log..." in the program's "Select
/// Transformations" dialog (through its installed runner); false on Cancel.
bool RunTransSelectionWx(const std::string& sCaption, const CDataEventLog& log, bool bViewOnly, CSet& sel,
                         int32_t& nFirstMSC);
/// The four dialogs as the model exports' choosers (static objects); installs the transformation
/// selection their buttons open.
SModelExportChoosers ModelExportDialogs();
