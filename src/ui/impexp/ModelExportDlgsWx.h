#pragma once
// The model exports' option dialogs in wxWidgets over their models in `impexpdlg/ModelExportDlgs.h`:
// "Export ASCII-MOD", "Export V5 Model", "Export Tracker Model" and the NSAS / Vision export sheet
// (a notebook of General, Instrument Parameters and Math), with the choosers that show them.

#include "base/ErrorMsg.h"
#include "impexp/ExportModChoice.h"
#include "impexpdlg/ModelExportDlgs.h"
#include "ui/controls/ExtControls.h"

#include <functional>
#include <string>

class wxFlexGridSizer;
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
    /// The two-column grid of labels and fields, the fields' column growing.
    static wxFlexGridSizer* FieldGrid();
    /// The folder text as an export folder (into `folder`); refused, the focus back on it.
    bool ExportFolderOk(const std::string& sFolder, std::string& folder);
    /// A label and its control in a two-column grid.
    static void AddRow(wxWindow* pParent, wxSizer* pGrid, const char* sLabel, wxWindow* pCtrl,
                       int nLabelId = -1);
    /// A label, then the edit nId (at most nMax characters, nWidth wide) with "Browse..." beside
    /// it; the button.
    wxWindow* AddBrowseRow(wxWindow* pParent, wxSizer* pGrid, const char* sLabel, int nId,
                           const std::string& s, int nMax, int nWidth);
    /// The PCs row (nMin to nMax) and the Y-variable row with its names.
    void AddPCsAndY(wxWindow* pParent, wxSizer* pGrid, int32_t nMin, int32_t nMax, const ComboEntries& yVars,
                    int nYIndex);
    /// The PCs text shown, its up-down at the number (at least nMin).
    void ShowPCs(const std::string& s, int32_t nMin);
    /// The PCs edit with its up-down in a row sizer.
    wxSizer* MakePCs(wxWindow* pParent, int32_t nMin, int32_t nMax);
    static CExtComboBox* MakeNameCombo(wxWindow* pParent, int nId, const ComboEntries& entries, int nSel);
    /// OK, Cancel and Help (at the template's help context).
    void AddButtons(wxSizer* pTop, int32_t nTemplate);
    /// A click of the button runs f; an exception is reported under sCaption.
    void OnClick(wxWindow* pButton, std::function<void()> f, const char* sCaption = "Cannot Proceed");
    /// Puts the focus back on a refused field with its text selected.
    void FocusBack(int nId);
    int PerformAction(int nActionId, bool& bHandled) override;
    /// The PCs check of the derived dialog's model.
    virtual bool CheckPCs() { return true; }
};

/// A model export dialog over its model M: the fields read into the model, the PCs check and OK
/// handed to it, a browsed file taken with the folder and name it gives.
template <class M>
class CModelDlgWx : public CModelExportDlgWx {
public:
    CModelDlgWx(wxWindow* pParent, const wxString& sTitle, M& model)
        : CModelExportDlgWx(pParent, sTitle), m_Model(model)
    {}
    bool TransferDataFromWindow() override
    {
        try {
            Read();
            if (m_Model.Ok())
                return true;
            ShowRefused();
            FocusBack(m_Model.GetFocus());
        } catch (const std::exception& e) {
            ReportCaughtException("Cannot Proceed", e);
        }
        return false;
    }

protected:
    /// The fields into the model.
    virtual void Read() = 0;
    /// Where OK was refused, before the focus goes back.
    virtual void ShowRefused() {}
    bool CheckPCs() override
    {
        if constexpr (requires { m_Model.ValidatePCs(); }) {
            m_Model.SetText(IDC_MEXP_PCS, Text(IDC_MEXP_PCS));
            return m_Model.ValidatePCs();
        }
        return true;
    }
    void TakeBrowsed(const std::string& sPath)
    {
        m_Model.TakeBrowsedFile(sPath);
        ShowText(IDC_MEXP_FOLDER, m_Model.GetText(IDC_MEXP_FOLDER));
        ShowText(IDC_MEXP_NAME, m_Model.GetText(IDC_MEXP_NAME));
    }
    M& m_Model;
};

class CAsciiModDlgWx : public CModelDlgWx<CExportAsciiModDlg> {
public:
    CAsciiModDlgWx(wxWindow* pParent, CExportAsciiModDlg& model, const SAsciiModOffer& offer);

private:
    void Read() override;
};

class CV5ModDlgWx : public CModelDlgWx<CExportV5ModDlg> {
public:
    CV5ModDlgWx(wxWindow* pParent, CExportV5ModDlg& model);

private:
    void Read() override;
};

class CTrackerModDlgWx : public CModelDlgWx<CExportTrackerModDlg> {
public:
    CTrackerModDlgWx(wxWindow* pParent, CExportTrackerModDlg& model, const STrackerOffer& offer);

private:
    void Read() override;
};

class CNsasSheetWx : public CModelDlgWx<CNsasExportSheet> {
public:
    CNsasSheetWx(wxWindow* pParent, CNsasExportSheet& model, const SNsasOffer& offer);
    wxNotebook* Notebook() const { return m_pBook; }

private:
    void Read() override;
    void ShowRefused() override;
    void ShowMath();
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
