// The multi-linear constraint page of the design wizard in wxWidgets, with its grid of cells.

#include "ui/design/DesignPageWx.h"

#include "design/DesignDlgs.h"
#include "designwiz/ConstrPages.h"

#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <iterator>
#include <utility>

namespace designwx {
namespace {

/// A grid of numeric cells over its model: headings, a current-cell box, keys and an in-cell edit
/// box that commits on Enter, Tab, the arrows up and down and a click elsewhere.
class CDataMatrixWx : public wxPanel {
public:
    // The grid keeps only a reference to the model, which must outlive it. wxWANTS_CHARS makes the
    // arrows, Tab and Enter arrive here as keys instead of moving the focus between controls.
    CDataMatrixWx(wxWindow* p, int id, CDataMatrixModel& m)
        : wxPanel(p, id, wxDefaultPosition, wxSize(500, 110), wxBORDER_SUNKEN | wxWANTS_CHARS), m_m(m)
    {
        // With this style the system does not erase the background first, so OnPaint has to cover
        // the whole client area itself.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetBackgroundColour(*wxWHITE);
        Bind(wxEVT_PAINT, &CDataMatrixWx::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { Hit(e.GetPosition(), false); });
        Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) { Hit(e.GetPosition(), true); });
        // The box around the current cell is drawn only while the grid has the focus, so gaining
        // or losing it needs a repaint.
        Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
            Refresh();
            e.Skip();
        });
        Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            Refresh();
            e.Skip();
        });
        Bind(wxEVT_KEY_DOWN, &CDataMatrixWx::OnKeyDown, this);
        Bind(wxEVT_CHAR, &CDataMatrixWx::OnChar, this);
    }
    /// Commits an open edit; false (the edit stays open) when its text is refused.
    bool Commit(int32_t nMove = GRID_MOVE_NONE)
    {
        // No open edit counts as success, so callers may commit without asking first.
        if (!m_pEdit)
            return true;
        int32_t nPos = 0;
        const std::string sText = U(m_pEdit->GetValue());
        // The model judges the text and gets nMove with it. On refusal it reports a position, and
        // the one character there is selected: nPos 2 marks the third character.
        if (!m_m.EndEdit(true, sText, nMove, &nPos)) {
            wxBell();
            m_pEdit->SetSelection(nPos, nPos + 1);
            m_pEdit->SetFocus();
            return false;
        }
        CloseEditor();
        return true;
    }
    void Cancel()
    {
        if (!m_pEdit)
            return;
        // False tells the model to drop the edit, so the empty text is not a new cell value.
        m_m.EndEdit(false, "", GRID_MOVE_NONE);
        CloseEditor();
    }
    bool IsEditing() const { return m_pEdit != nullptr; }
    wxTextCtrl* Editor() const { return m_pEdit; }
    /// Called after the model changed behind the grid.
    std::function<void()> m_OnChanged;

private:
    int ColWidth() const { return 80; }
    int RowHeight() const { return GetCharHeight() + 8; }
    // Rows are shifted down by one for the heading line. With a row height of 20, cell (1, 2)
    // starts at x = 2 * 80 = 160 and y = (1 + 1) * 20 = 40. Hit does the reverse calculation, so
    // the two must change together.
    wxRect CellRect(int32_t r, int32_t c) const
    {
        return wxRect(c * ColWidth(), (r + 1) * RowHeight(), ColWidth(), RowHeight());
    }
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(GetFont());
        const wxColour grey(140, 140, 140);
        for (int32_t c = 0; c < m_m.GetNumCols(); ++c) {
            const wxRect h(c * ColWidth(), 0, ColWidth(), RowHeight());
            dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
            dc.SetPen(wxPen(grey));
            dc.DrawRectangle(h);
            dc.DrawLabel(W(m_m.GetColumnHeading(c)), h, wxALIGN_CENTER);
        }
        // The cells are outlined without a fill; the heading brush would otherwise colour them,
        // and the current-cell box drawn last would cover its text.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        for (int32_t r = 0; r < m_m.GetNumRows(); ++r)
            for (int32_t c = 0; c < m_m.GetNumCols(); ++c) {
                const wxRect rc = CellRect(r, c);
                dc.SetPen(wxPen(grey));
                dc.DrawRectangle(rc);
                dc.DrawLabel(W(m_m.GetText(r, c)), rc.Deflate(3, 0), wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
            }
        // Without rows there is no current cell to mark. The rectangle is shrunk by one pixel to
        // keep the two-pixel pen within the cell.
        if (m_m.m_bEditable && HasFocus() && m_m.GetNumRows() > 0) {
            dc.SetPen(wxPen(*wxBLACK, 2));
            dc.DrawRectangle(CellRect(m_m.GetCurRow(), m_m.GetCurCol()).Deflate(1));
        }
    }
    void Hit(const wxPoint& pt, bool bEdit)
    {
        // A refused edit stays open and the click is dropped, so the current cell cannot move away
        // from under its edit box.
        if (m_pEdit && !Commit())
            return;
        SetFocus();
        // The heading line comes out as row -1: with a row height of 20, y = 10 gives 10 / 20 - 1
        // = -1 and is rejected below, while y = 45 gives row 1.
        const int32_t r = pt.y / RowHeight() - 1, c = pt.x / ColWidth();
        if (r < 0 || r >= m_m.GetNumRows() || c < 0 || c >= m_m.GetNumCols())
            return;
        m_m.SetCurRow(r);
        m_m.SetCurCol(c);
        Refresh();
        if (bEdit && m_m.m_bEditable) {
            // The model enters its edit state before the box opens, to be ended by the EndEdit of
            // Commit or Cancel.
            m_m.StartEdit();
            OpenEditor(m_m.GetText(r, c));
        }
    }
    void OnKeyDown(wxKeyEvent& e)
    {
        static constexpr std::pair<int, EGridKey> kKeys[] = {{WXK_LEFT, EGridKey::Left},
                                                             {WXK_RIGHT, EGridKey::Right},
                                                             {WXK_UP, EGridKey::Up},
                                                             {WXK_DOWN, EGridKey::Down},
                                                             {WXK_TAB, EGridKey::Tab}};
        const auto* k = std::find_if(std::begin(kKeys), std::end(kKeys),
                                     [&](const auto& p) { return p.first == e.GetKeyCode(); });
        // Other keys must be skipped, as a key that is not skipped here produces no wxEVT_CHAR and
        // OnChar could not start an edit from it.
        if (k == std::end(kKeys)) {
            e.Skip();
            return;
        }
        m_m.OnKey(k->second == EGridKey::Tab && e.ShiftDown() ? EGridKey::ShiftTab : k->second);
        Refresh();
    }
    void OnChar(wxKeyEvent& e)
    {
        std::string sInitial;
        // Keys without a Unicode value fall back to their key code. The range test then lets only
        // ASCII through; function keys have codes above it and are skipped.
        const int ch = e.GetUnicodeKey() != WXK_NONE ? int(e.GetUnicodeKey()) : e.GetKeyCode();
        // The model decides whether the character starts an edit and supplies the text the box
        // opens with.
        if (ch > 0 && ch < 128 && m_m.OnChar(ch, sInitial)) {
            OpenEditor(sInitial);
            return;
        }
        e.Skip();
    }
    void OpenEditor(const std::string& sText)
    {
        // The box covers the model's current cell, so that cell must be set before the call. It is
        // one pixel higher than the cell and starts one pixel above it.
        const wxRect rc = CellRect(m_m.GetCurRow(), m_m.GetCurCol());
        m_pEdit =
            new wxTextCtrl(this, 1000, "", rc.GetTopLeft() - wxPoint(0, 1), wxSize(rc.width, rc.height + 1),
                           wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB | wxTE_RIGHT);
        m_pEdit->SetMaxLength(20);
        m_pEdit->SetFocus();
        // The text goes in after the focus: the entry selects its text when it gets the focus.
        m_pEdit->ChangeValue(W(sText));
        m_pEdit->SetInsertionPointEnd();
        // The edit's keys never reach the wizard (Enter is its Next, Esc its Cancel).
        m_pEdit->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
            switch (e.GetKeyCode()) {
            case WXK_RETURN:
            case WXK_NUMPAD_ENTER:
                // Commit can destroy the edit box, so it is put off until the box's own event
                // handler has returned. Returning without Skip keeps the key from going further.
                CallAfter([this] { Commit(GRID_MOVE_ENTER); });
                return;
            case WXK_TAB:
                // The Shift state is copied now, because the event no longer exists when the
                // deferred call runs.
                CallAfter([this, b = e.ShiftDown()] { Commit(b ? GRID_MOVE_LEFT : GRID_MOVE_RIGHT); });
                return;
            case WXK_ESCAPE:
                CallAfter([this] { Cancel(); });
                return;
            case WXK_UP:
                CallAfter([this] { Commit(GRID_MOVE_UP); });
                return;
            case WXK_DOWN:
                CallAfter([this] { Commit(GRID_MOVE_DOWN); });
                return;
            default:
                e.Skip();
            }
        });
        // A click elsewhere commits a valid text.
        m_pEdit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            e.Skip();
            CallAfter([this] {
                // By the time this runs, Enter, Tab or Esc may have closed the box already, or a
                // refusal may have given it the focus back; in both cases there is nothing to
                // commit. The call is queued on the grid, which outlives the box.
                if (m_pEdit && !m_pEdit->HasFocus())
                    Commit();
            });
        });
    }
    void CloseEditor()
    {
        wxTextCtrl* p = m_pEdit;
        // The pointer is cleared before the box is destroyed and the focus moves, so deferred
        // calls and IsEditing no longer see an open edit.
        m_pEdit = nullptr;
        if (p)
            p->Destroy();
        SetFocus();
        Refresh();
        // This runs after Cancel as well as after an accepted edit.
        if (m_OnChanged)
            m_OnChanged();
    }
    CDataMatrixModel& m_m;
    wxTextCtrl* m_pEdit = nullptr;
};

// The page shows two grids over the lower and upper constraint lists of one model. Button actions
// first commit both grids, then change the model, then refresh the whole page; a cell edit updates
// only the model and the information text.
class CDefMultiLinearConstWx : public CDesPageWx {
public:
    CDefMultiLinearConstWx(CCommonWizard* w, CDesignDlgs& r, bool bMixture)
        : CDesPageWx(w, std::make_unique<CDefMultiLinearConstModel>(&r, bMixture))
    {
        m_pLower = AddGrid(m_pLowerLabel, {1204, 1201, 1102, 1048}, M().m_sLowerHeading, M().m_Lower,
                           {"N&ew...", "&Delete"});
        m_pUpper = AddGrid(m_pUpperLabel, {1249, 1202, 1248, 1247}, M().m_sUpperHeading, M().m_Upper,
                           {"&New...", "D&elete"});
        // Each closed edit lets the model work on the new cells, then shows its information text.
        // The grid has already asked for its own repaint.
        for (CDataMatrixWx* g : {m_pLower, m_pUpper})
            g->m_OnChanged = [this] {
                Guard([this] { M().OnCellsChanged(); });
                m_pInfo->ChangeValue(Lines(M().m_sInfo));
            };
        auto act = [this](const std::function<void()>& f) {
            // An action such as Delete must not change the rows under an open edit, so a refused
            // text in either grid stops it.
            if (!m_pLower->Commit() || !m_pUpper->Commit())
                return;
            Guard(f);
            Refresh();
        };
        using Action = void (CDefMultiLinearConstModel::*)();
        const std::pair<int, Action> actions[] = {{1102, &CDefMultiLinearConstModel::OnNewLower},
                                                  {1048, &CDefMultiLinearConstModel::OnDeleteLower},
                                                  {1248, &CDefMultiLinearConstModel::OnNewUpper},
                                                  {1247, &CDefMultiLinearConstModel::OnDeleteUpper}};
        for (auto [id, f] : actions)
            Bind(
                wxEVT_BUTTON, [this, act, f](wxCommandEvent&) { act([this, f] { (M().*f)(); }); }, id);
    }
    CDefMultiLinearConstModel& M() { return static_cast<CDefMultiLinearConstModel&>(Model()); }
    // The upper grid is not tried when the lower one refuses, so the focus stays on the first
    // refused text.
    bool CommitFields() override { return m_pLower->Commit() && m_pUpper->Commit(); }
    void Refresh() override
    {
        // With the formula "A + B" the lower label is its heading followed by "A + B >= A0 "; with
        // an empty formula only the heading remains.
        const std::string& f = Model().MainObj()->GetConstraintFormula();
        m_pLowerLabel->SetLabel(W(M().m_sLowerHeading + (f.empty() ? "" : f + " >= A0 ")));
        m_pUpperLabel->SetLabel(W(M().m_sUpperHeading + (f.empty() ? "" : f + " <= A0 ")));
        FindWindow(1102)->Enable(M().m_bNewLowerEnabled);
        FindWindow(1048)->Enable(M().m_bDeleteLowerEnabled);
        FindWindow(1248)->Enable(M().m_bNewUpperEnabled);
        FindWindow(1247)->Enable(M().m_bDeleteUpperEnabled);
        m_pLower->Refresh();
        m_pUpper->Refresh();
        m_pInfo->ChangeValue(Lines(M().m_sInfo));
        // The label texts may have changed length, so the sizers have to place everything again.
        Layout();
    }

private:
    /// One grid of constraints under its heading, with its New and Delete beside it; `ids` are
    /// those of the heading, the grid, New and Delete.
    CDataMatrixWx* AddGrid(wxStaticText*& label, const int (&ids)[4], const std::string& sHeading,
                           CDataMatrixModel& m, const char* const (&buttons)[2])
    {
        label = new wxStaticText(this, ids[0], W(sHeading));
        m_pBody->Add(label, 0, wxALL, 3);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* grid = new CDataMatrixWx(this, ids[1], m);
        row->Add(grid, 1, wxEXPAND | wxALL, 3);
        auto* side = new wxBoxSizer(wxVERTICAL);
        AddButton(this, side, ids[2], buttons[0]);
        AddButton(this, side, ids[3], buttons[1]);
        row->Add(side);
        m_pBody->Add(row, 1, wxEXPAND);
        return grid;
    }
    // AddGrid sets both labels through its reference parameter during construction; Refresh must
    // not run before that.
    wxStaticText* m_pLowerLabel;
    wxStaticText* m_pUpperLabel;
    CDataMatrixWx* m_pLower;
    CDataMatrixWx* m_pUpper;
};

} // namespace

// The page class is local to this file, and this is how other code creates it; bMixture is passed
// on to the model.
CDesPageWx* NewConstraintPage(CCommonWizard* w, CDesignDlgs& r, bool bMixture)
{
    return new CDefMultiLinearConstWx(w, r, bMixture);
}

} // namespace designwx
