#pragma once
// The windows of "Multiplicative Scatter Correction" and "Background Information setup" over
// their models in editdlgs/MSCDlg.h: the model choice, the pages "MSC" and "EMSC" in a notebook
// (the "EMSC" page is in it while the model shows it), the test samples and omitted variables;
// the set-up's spectra, weights and reweightings. "&Find..." picks a model file, "&Weights..."
// runs the weighting dialog.

#include "editdlgs/MSCDlg.h"
#include "ui/editdlgs/EditDlgWx.h"

class wxNotebook;
class wxPanel;

class CMSCDlgWx : public CEditDlgWx {
public:
    CMSCDlgWx(wxWindow* pParent, CMSCDlg& model);
    wxNotebook* GetNotebook() const { return m_pBook; }

protected:
    void OnStateShown() override;

private:
    CMSCDlg& m_msc;
    wxNotebook* m_pBook = nullptr;
    wxPanel* m_pEMSCPage = nullptr;
    bool m_bSyncing = false;
};

class CEMSCSetupInfoDlgWx : public CEditDlgWx {
public:
    CEMSCSetupInfoDlgWx(wxWindow* pParent, CEMSCSetupInfoDlg& model);
};

/// Installs both windows as their models' runners, the model-file chooser of "&Find..." and the
/// weighting dialog of "&Weights...".
void InstallMSCEditDlgsWx();
