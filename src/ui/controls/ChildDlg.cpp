#include "ui/controls/ChildDlg.h"

#include "base/Assert.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/scrolbar.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

std::map<CDlgTemplates::Key, CDlgTemplate>& CDlgTemplates::Map()
{
    static std::map<Key, CDlgTemplate> map;
    return map;
}

const CDlgTemplate* CDlgTemplates::Find(const Key& key)
{
    const auto it = Map().find(key);
    return it == Map().end() ? nullptr : &it->second;
}

namespace {

wxArrayString Items(const std::vector<std::string>& items)
{
    wxArrayString a;
    for (const auto& s : items)
        a.Add(wxString::FromUTF8(s));
    return a;
}

wxWindow* MakeControl(wxWindow* parent, const CDlgItemTemplate& item, const wxPoint& pos, const wxSize& size)
{
    const wxString text = wxString::FromUTF8(item.text);
    switch (item.kind) {
    case CDlgItemTemplate::Button:
        return new wxButton(parent, item.id, text, pos, size);
    case CDlgItemTemplate::Edit:
        return new wxTextCtrl(parent, item.id, text, pos, size);
    case CDlgItemTemplate::Static:
        return new wxStaticText(parent, item.id, text, pos, size);
    case CDlgItemTemplate::ListBox:
        return new wxListBox(parent, item.id, pos, size, Items(item.items));
    case CDlgItemTemplate::ScrollBar:
        return new wxScrollBar(parent, item.id, pos, size);
    case CDlgItemTemplate::ComboBox:
        // A template's combo height includes its drop-down list; the box itself keeps its own.
        return new wxComboBox(parent, item.id, text, pos, wxSize(size.x, wxDefaultCoord), Items(item.items),
                              wxCB_READONLY);
    case CDlgItemTemplate::CheckBox:
        return new wxCheckBox(parent, item.id, text, pos, size);
    }
    return nullptr;
}

} // namespace

bool CChildDlg::Create(int x, int y, wxWindow* pParent)
{
    if (pParent)
        m_pParent = pParent;
    if (!VCHECK(m_pParent != nullptr, "CChildDlg::Create-1"))
        return false;
    const CDlgTemplate* t = CDlgTemplates::Find(m_template);
    if (!t)
        return false;
    return CreateControls(*t, x, y);
}

bool CChildDlg::Create(int nAnchorId, wxWindow* pParent)
{
    if (pParent)
        m_pParent = pParent;
    if (!VCHECK(m_pParent != nullptr, "CChildDlg::Create-2"))
        return false;
    wxWindow* anchor = m_pParent->FindWindow(nAnchorId);
    if (!VCHECK(anchor != nullptr && anchor->GetParent() == m_pParent, "CChildDlg::Create-3"))
        return false;
    const wxPoint at = anchor->GetPosition();
    return Create(at.x, at.y, nullptr);
}

bool CChildDlg::CreateControls(const CDlgTemplate& t, int x, int y)
{
    DestroyControls();
    const wxFont font = m_pParent->GetFont();
    m_controls.reserve(t.items.size());
    for (const CDlgItemTemplate& item : t.items) {
        const wxPoint pos = m_pParent->ConvertDialogToPixels(wxPoint(item.x, item.y)) + wxPoint(x, y);
        const wxSize size = m_pParent->ConvertDialogToPixels(wxSize(item.cx, item.cy));
        wxWindow* w = MakeControl(m_pParent, item, pos, size);
        if (w) {
            w->SetFont(font);
            w->Show(item.visible);
        }
        m_controls.emplace_back(w);
    }
    return true;
}

void CChildDlg::DestroyControls()
{
    for (auto& ref : m_controls)
        if (wxWindow* w = ref.get())
            w->Destroy();
    m_controls.clear();
}

std::vector<wxWindow*> CChildDlg::GetControls() const
{
    std::vector<wxWindow*> v;
    v.reserve(m_controls.size());
    for (const auto& ref : m_controls)
        v.push_back(ref.get());
    return v;
}
