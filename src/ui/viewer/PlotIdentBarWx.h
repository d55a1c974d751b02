#pragma once
// The plot identification bar: a report list of where each curve of the active pane comes from
// (curve, axis, source, matrix or set, row, column, plane), docked at the top or bottom of the
// main window; while docked a right click offers "&Close".

#include <functional>
#include <wx/panel.h>

class CSubView;
class wxListCtrl;

class CPlotIdentBarWx : public wxPanel {
public:
    explicit CPlotIdentBarWx(wxWindow* pParent, wxWindowID id = wxID_ANY);
    ~CPlotIdentBarWx() override;
    /// Lists the pane's curves (null: an empty list).
    void ShowPane(const CSubView* pPane);
    wxListCtrl* GetList() const { return m_pList; }
    /// "&Close" of the popup: the owner hides the bar and remembers that the user closed it.
    std::function<void()> m_onClose;
    /// The bar the main window made (null before and after it).
    static CPlotIdentBarWx* Current();

    /// Whether the bar floats in a window of its own (not docked in the main window).
    bool IsFloating();

private:
    void OnRightDown();
    wxListCtrl* m_pList = nullptr;
};
