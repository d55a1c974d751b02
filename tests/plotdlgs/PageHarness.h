#pragma once
// One plot page opened on its record of a real result, as the Plot command opens it: the record
// set up from the result, the page initialised and its controls made; the user's clicks and
// typing on the page's control states; the error dialogs and message boxes scripted.

#include "ScriptedRequests.h"

#include "plotdlgs/PlotPage.h"
#include "plotting/ResDepOpt.h"
#include "results/ResData.h"
#include "store/SubOpt.h"
#include "support/ScriptedHooks.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace pdlg_test {

struct SPageView : IPlotPageView {
    void FocusControl(int32_t nId) override { nFocus = nId; }
    void RedrawPreview() override {}
    int32_t nFocus = 0;
};

template <class Page, class Rec>
struct SPageOn {
    template <class... A>
    explicit SPageOn(std::unique_ptr<CResData> r, A&&... a) : res(std::move(r)), page(std::forward<A>(a)...)
    {
        rec.ReInit("result", res.get());
    }
    void Open(int32_t nLayout1V = PL_1V_CURVE, int32_t nLayoutMat = PL_MAT_MAP)
    {
        page.Initialize(&rec, opt, dep, 0, nLayout1V, nLayoutMat);
        page.SetEndHandler([this](bool b) { nEnded = b ? 1 : 2; });
        page.AttachView(&view);
        page.OnInitDialog();
    }
    CControlSupport& C() { return page.Controls(); }
    /// A radio button of the group clicked.
    void Choose(int32_t nId, std::initializer_list<int32_t> group)
    {
        for (int32_t id : group)
            C().UserSetCheck(0, id, id == nId ? 1 : 0);
        page.OnCommand(nId);
    }
    void Toggle(int32_t nId)
    {
        C().UserSetCheck(0, nId, C().GetCheck(0, nId) ? 0 : 1);
        page.OnCommand(nId);
    }
    void Type(int32_t nId, const std::string& s)
    {
        C().UserSetText(0, nId, s);
        page.OnTextChanged(nId);
    }
    void Pick(int32_t nId, int32_t nIndex)
    {
        C().UserSetCurSel(0, nId, nIndex);
        page.OnCommand(nId);
    }
    /// The texts of the message boxes shown so far.
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> v;
        for (const auto& b : hooks.boxes)
            v.push_back(b.text);
        return v;
    }
    test::ScriptedHooks hooks;
    ScriptedRequests req;
    std::unique_ptr<CResData> res;
    Rec rec;
    CSubOpt opt;
    CResDepOpt dep;
    Page page;
    SPageView view;
    int nEnded = 0;
};

} // namespace pdlg_test
