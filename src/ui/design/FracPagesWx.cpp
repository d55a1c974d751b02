// The fraction page of the design wizard in wxWidgets, with its cube picture.

#include "ui/design/DesignPageWx.h"

#include "design/DesignDlgs.h"
#include "designwiz/FracPages.h"

#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace designwx {
namespace {

/// A cube with the corners the selected kind of design runs: all eight for the full factorial,
/// every other one for a fraction.
class CFracPicture : public wxPanel {
public:
    explicit CFracPicture(wxWindow* p)
        : wxPanel(p, 1079, wxDefaultPosition, wxSize(120, 110), wxBORDER_SUNKEN)
    {
        // The paint style tells wxWidgets that the paint handler fills the whole area itself, so
        // there is no separate erase and no flicker. OnPaint must therefore clear the panel even
        // when it draws no cube.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &CFracPicture::OnPaint, this);
    }
    /// 0 blank, 1 fraction, 2 full factorial.
    void SetKind(int n)
    {
        // The picture is only marked for repainting here; OnPaint reads the kind when the paint
        // event arrives.
        m_nKind = n;
        Refresh();
    }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        if (m_nKind == 0)
            return;
        const wxSize sz = GetClientSize();
        // The front face has side e and the back face is shifted by d to the right and up, so the
        // drawing is e + d wide and high. In a client area of 116 by 106, e is 106 * 5 / 9 = 58
        // and d is 19. That gives x0 = 19 and y0 = 14 + 19 = 33, which centres the 77 pixels both
        // ways.
        const int e = std::min(sz.x, sz.y) * 5 / 9, d = e / 3;
        const int x0 = (sz.x - e - d) / 2, y0 = (sz.y - e - d) / 2 + d;
        // The index of a corner is a bit code: bit 0 is right, bit 1 is up and bit 2 is back. The
        // edge table and the test for the half fraction both rely on this order.
        const wxPoint c[8] = {{x0, y0 + e},     {x0 + e, y0 + e},     {x0, y0},
                              {x0 + e, y0},     {x0 + d, y0 + e - d}, {x0 + e + d, y0 + e - d},
                              {x0 + d, y0 - d}, {x0 + e + d, y0 - d}};
        dc.SetPen(wxPen(wxColour(90, 90, 90)));
        // Each pair differs in exactly one bit of the corner code, which is what makes two corners
        // neighbours.
        const int edges[12][2] = {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {4, 5}, {4, 6},
                                  {5, 7}, {6, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        for (auto [a, b] : edges)
            dc.DrawLine(c[a], c[b]);
        dc.SetBrush(wxBrush(wxColour(200, 30, 30)));
        for (int i = 0; i < 8; ++i) {
            // A corner belongs to the fraction when its code has an even number of set bits, which
            // leaves 0, 3, 5 and 6. Corner 3 has two bits set and is drawn, corner 7 has three and
            // is not. No two of the drawn corners share an edge.
            const bool bEven = ((i & 1) + ((i >> 1) & 1) + ((i >> 2) & 1)) % 2 == 0;
            if (m_nKind == 2 || bEven)
                dc.DrawCircle(c[i], 5);
        }
    }
    int m_nKind = 0;
};

// Shows the state of a CFracFactTypeModel. The handlers pass a choice to the model and then call
// Refresh, which copies the model's state back into the controls, so the model decides what ends
// up selected.
class CFracFactTypeWx : public CDesPageWx {
public:
    CFracFactTypeWx(CCommonWizard* w, CDesignDlgs& r)
        : CDesPageWx(w, std::make_unique<CFracFactTypeModel>(&r))
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* radios = new wxBoxSizer(wxVERTICAL);
        const std::pair<int, const char*> opts[] = {{IDC_FRAC_PB, "&Plackett-Burman"},
                                                    {IDC_FRAC_RES3, "F&ractional Factorial Resolution III"},
                                                    {IDC_FRAC_RES4, "Fr&actional Factorial Resolution IV"},
                                                    {IDC_FRAC_RES5, "Fra&ctional Factorial Resolution V"},
                                                    {IDC_FRAC_RESHIGH, "Frac&tional Factorial Resolution"},
                                                    {IDC_FRAC_FULL, "F&ull Factorial"}};
        bool bFirst = true;
        for (auto [id, label] : opts) {
            // The group style on the first button alone puts all six into one group. They stay
            // together because each has the page as its parent, even the one that sits in its own
            // row with a text.
            auto* b =
                new wxRadioButton(this, id, label, wxDefaultPosition, wxDefaultSize, bFirst ? wxRB_GROUP : 0);
            bFirst = false;
            if (id == IDC_FRAC_RESHIGH) {
                auto* h = new wxBoxSizer(wxHORIZONTAL);
                h->Add(b, 0, wxALIGN_CENTER_VERTICAL);
                m_pHigh = new wxStaticText(this, 1092, "...", wxDefaultPosition, wxSize(50, -1));
                h->Add(m_pHigh, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 4);
                radios->Add(h, 0, wxALL, 3);
            } else {
                radios->Add(b, 0, wxALL, 3);
            }
            // SelectResolution is given no value for these two, so they get no handler here.
            // Refresh can still mark them when CheckedRadio names them.
            if (id == IDC_FRAC_PB || id == IDC_FRAC_RESHIGH)
                continue;
            // After the two skipped kinds, the full factorial is the only one left for the last
            // branch, so -1 stands for it.
            const int32_t nRes = id == IDC_FRAC_RES3   ? 3
                                 : id == IDC_FRAC_RES4 ? 4
                                 : id == IDC_FRAC_RES5 ? 5
                                                       : -1;
            b->Bind(wxEVT_RADIOBUTTON, [this, nRes](wxCommandEvent&) {
                Guard([&] { M().SelectResolution(nRes); });
                Refresh();
            });
        }
        row->Add(radios, 0, wxALL, 4);
        auto* side = new wxBoxSizer(wxVERTICAL);
        side->Add(new wxStaticText(this, wxID_ANY, "Number of Experiments:"), 0, wxBOTTOM, 2);
        auto* num = new wxBoxSizer(wxHORIZONTAL);
        m_pExp =
            new wxTextCtrl(this, 1031, "", wxDefaultPosition, wxSize(80, -1), wxTE_READONLY | wxTE_RIGHT);
        m_pSpin = new wxSpinButton(this, 1091, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
        // The spin position is a row index from 0 to kRows - 1, the same index that GetSel
        // returns, and not the number of experiments shown beside it.
        m_pSpin->SetRange(0, CFracFactTypeModel::kRows - 1);
        num->Add(m_pExp, 0, wxALIGN_CENTER_VERTICAL);
        num->Add(m_pSpin, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 2);
        side->Add(num, 0, wxBOTTOM, 8);
        m_pPicture = new CFracPicture(this);
        side->Add(m_pPicture, 0);
        row->Add(side, 0, wxALL, 4);
        m_pBody->Add(row, 0);
        m_pBody->Add(new wxStaticText(this, wxID_ANY, "Confounding Pattern:"), 0, wxLEFT | wxTOP, 4);
        m_pConf = new wxTextCtrl(this, 1041, "", wxDefaultPosition, wxSize(520, 110),
                                 wxTE_MULTILINE | wxTE_READONLY);
        m_pBody->Add(m_pConf, 1, wxEXPAND | wxALL, 4);
        m_pSpin->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) {
            m_pExp->SetFocus();
            Guard([&] { M().OnSpin(e.GetPosition()); });
            Refresh();
        });
    }
    // The cast holds because the constructor hands the base class a model of exactly this type.
    CFracFactTypeModel& M() { return static_cast<CFracFactTypeModel&>(Model()); }
    bool OnSetActive() override
    {
        if (!CDesPageWx::OnSetActive())
            return false;
        // A pattern that was left pending while the page was hidden is picked up again here.
        SchedulePattern();
        return true;
    }
    void Refresh() override
    {
        // The result of FindWindow is used without a test, so every id in this list needs a
        // control made in the constructor.
        for (int id :
             {IDC_FRAC_PB, IDC_FRAC_RES3, IDC_FRAC_RES4, IDC_FRAC_RES5, IDC_FRAC_RESHIGH, IDC_FRAC_FULL})
            FindWindow(id)->Enable(M().IsRadioEnabled(id));
        m_pHigh->Enable(M().IsRadioEnabled(IDC_FRAC_RESHIGH));
        m_pHigh->SetLabel(W(M().m_sHigherLabel));
        // CheckedRadio gives 0 when no kind is chosen; the cast then yields null and no button is
        // set. SetValue sends no radio event, so the handlers do not run again from here.
        if (auto* b = dynamic_cast<wxRadioButton*>(FindWindow(M().CheckedRadio())))
            b->SetValue(true);
        m_pExp->ChangeValue(M().GetSel() >= 0 ? W(std::to_string(M().Experiments())) : wxString());
        // A negative selection means that no row is chosen: the number is blank and the spin
        // button is disabled and keeps its old position.
        m_pSpin->Enable(M().GetSel() >= 0);
        if (M().GetSel() >= 0)
            m_pSpin->SetValue(M().GetSel());
        m_pPicture->SetKind(M().CheckedRadio() == 0 ? 0 : M().CheckedRadio() == IDC_FRAC_FULL ? 2 : 1);
        m_pConf->ChangeValue(Lines(M().m_sConfPatt));
        m_pInfo->ChangeValue(Lines(M().m_sInfo));
        SchedulePattern();
    }

private:
    /// The pattern is computed on a later turn, once the page shows "Calculating confoundings...".
    void SchedulePattern()
    {
        // Refresh can run several times before the later turn comes; the flag keeps those calls
        // from queuing the same work more than once.
        if (!M().IsPatternPending() || m_bScheduled)
            return;
        m_bScheduled = true;
        CallAfter([this] {
            // The flag is cleared before the test for visibility. Otherwise the early return would
            // leave it set, and OnSetActive could never schedule the pattern again.
            m_bScheduled = false;
            if (!IsShownOnScreen())
                return; // computed when the page shows again
            Guard([this] { M().ComputePattern(); });
            // Only the two texts are updated here. A call to Refresh would queue another turn
            // whenever the pattern is still pending.
            m_pConf->ChangeValue(Lines(M().m_sConfPatt));
            m_pInfo->ChangeValue(Lines(M().m_sInfo));
        });
    }
    wxTextCtrl* m_pExp;
    wxSpinButton* m_pSpin;
    wxStaticText* m_pHigh;
    CFracPicture* m_pPicture;
    wxTextCtrl* m_pConf;
    bool m_bScheduled = false;
};

} // namespace

const PageMaker NewFracFactTypePage = MakePage<CFracFactTypeWx>;

} // namespace designwx
