#pragma once
// A set of controls made from a dialog template inside another window: a dialog shows one set or
// another in the same area by creating and destroying them.

#include <map>
#include <string>
#include <variant>
#include <vector>
#include <wx/weakref.h>
#include <wx/window.h>

/// One control of a template: its class, text, identifier, place and size in dialog units.
struct CDlgItemTemplate {
    enum Kind { Button, Edit, Static, ListBox, ScrollBar, ComboBox, CheckBox };
    Kind kind = Static;
    std::string text;
    int id = wxID_ANY;
    int x = 0, y = 0, cx = 0, cy = 0;
    bool visible = true;
    /// The dialog initialisation data of a list or combo box: its items.
    std::vector<std::string> items;
};

/// A dialog template: the controls in their order.
struct CDlgTemplate {
    std::vector<CDlgItemTemplate> items;
};

/// The templates of the program, by resource identifier or name.
class CDlgTemplates {
public:
    using Key = std::variant<int, std::string>;
    static void Register(const Key& key, CDlgTemplate t) { Map()[key] = std::move(t); }
    static void Unregister(const Key& key) { Map().erase(key); }
    static const CDlgTemplate* Find(const Key& key);

private:
    static std::map<Key, CDlgTemplate>& Map();
};

class CChildDlg {
public:
    CChildDlg(int nTemplateId, wxWindow* pParent) : m_pParent(pParent), m_template(nTemplateId) {}
    CChildDlg(std::string sTemplateName, wxWindow* pParent)
        : m_pParent(pParent), m_template(std::move(sTemplateName))
    {}
    ~CChildDlg() { DestroyControls(); }
    CChildDlg(const CChildDlg&) = delete;
    CChildDlg& operator=(const CChildDlg&) = delete;

    /// Creates the template's controls as children of the parent (`pParent` when given replaces
    /// the stored one), moved by the offset in pixels, with the parent's font; fills list and
    /// combo boxes. False when the template is missing. Check "CChildDlg::Create-1" (a parent).
    bool Create(int x, int y, wxWindow* pParent);
    /// Creates at the top-left corner of the parent's control `nAnchorId` (parent client
    /// coordinates). Checks "CChildDlg::Create-2" (a parent), "CChildDlg::Create-3" (the anchor).
    bool Create(int nAnchorId, wxWindow* pParent = nullptr);
    /// Destroys every created control that still exists.
    void DestroyControls();

    /// The created controls in template order; null where a creation failed or the control is gone.
    std::vector<wxWindow*> GetControls() const;

private:
    bool CreateControls(const CDlgTemplate& t, int x, int y);

    wxWindow* m_pParent;
    CDlgTemplates::Key m_template;
    std::vector<wxWeakRef<wxWindow>> m_controls;
};
