/*
 * Builds the windows for selecting variables and samples over models that the caller supplies. The
 * base constructor lays out the method choice and an empty two-column "Select using" grid, and the
 * derived constructors fill that grid and call Finish() last. The grid places its items in the
 * order they are added, so moving one Add() shifts the cells after it. InstallSelectDlgsWx() pairs
 * each model class with its window class.
 */
#include "ui/editdlgs/SelectDlgsWx.h"

#include "ui/editdlgs/DlgRunnerWx.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

constexpr int kGap = 4;

} // namespace

// Does not call Finish(): the derived constructors still have rows to add through Group() and
// Rows(), and they call it themselves.
CSelectDlgWx::CSelectDlgWx(wxWindow* pParent, CSelectDlgBase& model) : CEditDlgWx(pParent, model)
{
    const int b = FromDIP(kGap);
    auto* method = new wxBoxSizer(wxHORIZONTAL);
    method->Add(new wxStaticText(this, wxID_ANY, "Selection &method:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                FromDIP(6));
    method->Add(AddChoice(this, IDC_SEL_METHOD), 0, wxALIGN_CENTER_VERTICAL);
    Params()->Add(method, 0, wxBOTTOM, FromDIP(8));
    wxStaticBoxSizer* group = AddGroup(Params(), "Select using");
    m_pGroup = group->GetStaticBox();
    m_pRows = new wxFlexGridSizer(2, b, FromDIP(6));
    // Column 1 holds the combo and the interval edits and takes the extra width; the radio buttons
    // in column 0 keep their own.
    m_pRows->AddGrowableCol(1);
    group->Add(m_pRows, 1, wxEXPAND | wxALL, b);
}

// The combo is a child window and is destroyed only after this body, in the base class
// destructors, so it is unbound from the model here first. The pointer stays null if AddSetRow()
// was not called.
CSelectDlgWx::~CSelectDlgWx()
{
    if (m_pSetCombo)
        m_pSetCombo->BindModel(nullptr);
}

void CSelectDlgWx::AddSetRow(const char* sLabel)
{
    // The last argument marks the first radio of the group, so this row has to come before the
    // other radios.
    m_pRows->Add(AddRadio(m_pGroup, IDC_SEL_BY_SET, sLabel, true), 0, wxALIGN_CENTER_VERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_pSetCombo = new CSetComboBox(m_pGroup, wxID_ANY, wxDefaultPosition, wxSize(FromDIP(240), -1));
    m_pSetCombo->InitColumns();
    Register(IDC_SEL_SET_COMBO, m_pSetCombo);
    // The cast holds because the constructor takes nothing but a CSelectDlgBase. The combo is
    // bound by address, so the model must outlive this window.
    m_pSetCombo->BindModel(&static_cast<CSelectDlgBase&>(GetModel()).SetCombo());
    row->Add(m_pSetCombo, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(kGap));
    row->Add(AddButton(m_pGroup, IDC_SEL_DEFINE, "&Define..."), 0, wxALIGN_CENTER_VERTICAL);
    m_pRows->Add(row, 1, wxEXPAND);
}

wxSizer* CSelectDlgWx::IntervalRow(int32_t nEditId)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(AddEdit(m_pGroup, nEditId, 160, false), 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(kGap));
    row->Add(AddButton(m_pGroup, IDC_SEL_ALL, "&All"), 0, wxALIGN_CENTER_VERTICAL);
    return row;
}

CSelectVarsDlgWx::CSelectVarsDlgWx(wxWindow* pParent, CSelectVarsDlg& model) : CSelectDlgWx(pParent, model)
{
    AddSetRow("&Set:");
    // "&Variables:" or, in a three-way table with secondary variables, the primary and secondary
    // choices: the model shows one or the other.
    auto* radios = new wxBoxSizer(wxVERTICAL);
    radios->Add(AddRadio(Group(), IDC_SEL_BY_VARS, "&Variables:"), 0);
    radios->Add(AddRadio(Group(), IDC_SEL_BY_PRIVARS, "&Primary Variables:"), 0, wxBOTTOM, FromDIP(2));
    radios->Add(AddRadio(Group(), IDC_SEL_BY_SECVARS, "&Secondary Variables:"), 0);
    Rows()->Add(radios, 0, wxALIGN_CENTER_VERTICAL);
    Rows()->Add(IntervalRow(IDC_SEL_VAR_INTERVAL), 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    Finish();
}

CSelectSamsDlgWx::CSelectSamsDlgWx(wxWindow* pParent, CSelectSamsDlg& model) : CSelectDlgWx(pParent, model)
{
    AddSetRow("S&et:");
    Rows()->Add(AddRadio(Group(), IDC_SEL_BY_LEVEL, "&Levelled variable:"), 0, wxALIGN_CENTER_VERTICAL);
    // An empty cell ends the radio's row; the next spacer then skips column 0, which puts the
    // level controls in column 1 below it.
    Rows()->AddSpacer(0);
    auto* level = new wxFlexGridSizer(3, FromDIP(2), FromDIP(6));
    level->Add(AddStatic(Group(), IDC_SEL_LEVEL_VAR_LABEL, "&Variable:"));
    level->Add(AddStatic(Group(), IDC_SEL_OPERATOR_LABEL, "Op.:"));
    level->Add(AddStatic(Group(), IDC_SEL_LEVEL_LABEL, "Level:"));
    for (int32_t nId : {IDC_SEL_LEVEL_VAR, IDC_SEL_OPERATOR, IDC_SEL_LEVEL}) {
        wxWindow* c = AddChoice(Group(), nId);
        c->SetMinSize(wxSize(FromDIP(nId == IDC_SEL_OPERATOR ? 60 : 110), -1));
        level->Add(c, 0, wxEXPAND);
    }
    Rows()->AddSpacer(0);
    Rows()->Add(level, 0, wxLEFT | wxBOTTOM, FromDIP(2));
    Rows()->Add(AddRadio(Group(), IDC_SEL_BY_SAMS, "&Samples:"), 0, wxALIGN_CENTER_VERTICAL);
    Rows()->Add(IntervalRow(IDC_SEL_SAM_INTERVAL), 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    Finish();
}

void InstallSelectDlgsWx()
{
    InstallDlgRunner<CSelectVarsDlg, CSelectVarsDlgWx>();
    InstallDlgRunner<CSelectSamsDlg, CSelectSamsDlgWx>();
}
