#pragma once
// The windows of "Select Variables" and "Select Samples" over their models in
// editdlgs/SelectDlgs.h: the method list above a "Select using" group of radio buttons, each with
// the controls it enables; and the installation of their runners.

#include "editdlgs/SelectDlgs.h"
#include "ui/editdlgs/EditDlgWx.h"

class wxFlexGridSizer;

class CSelectDlgWx : public CEditDlgWx {
public:
    ~CSelectDlgWx() override;

protected:
    CSelectDlgWx(wxWindow* pParent, CSelectDlgBase& model);
    /// The group's window, the parent of the radio buttons and their controls.
    wxWindow* Group() const { return m_pGroup; }
    wxFlexGridSizer* Rows() const { return m_pRows; }
    /// The set radio's row: the set combo and "&Define...".
    void AddSetRow(const char* sLabel);
    /// The interval edit and "&All" in one row.
    wxSizer* IntervalRow(int32_t nEditId);

private:
    CSetComboBox* m_pSetCombo = nullptr;
    wxWindow* m_pGroup = nullptr;
    wxFlexGridSizer* m_pRows = nullptr;
};

class CSelectVarsDlgWx : public CSelectDlgWx {
public:
    CSelectVarsDlgWx(wxWindow* pParent, CSelectVarsDlg& model);
};

class CSelectSamsDlgWx : public CSelectDlgWx {
public:
    CSelectSamsDlgWx(wxWindow* pParent, CSelectSamsDlg& model);
};

/// Installs both windows as their models' runners (modal to EditDlgParent).
void InstallSelectDlgsWx();
