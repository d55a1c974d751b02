#include "support/ui/MessageBoxWalk.h"

#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"

#include <algorithm>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/uiaction.h>

namespace test {

namespace {

void* Symbol(const char* name)
{
    return dlsym(RTLD_DEFAULT, name);
}

} // namespace

std::vector<SBoxButton> BoxButtons(wxMessageDialog& box)
{
    using ForResponse = void* (*)(void*, int);
    using Label = const char* (*)(void*);
    using Flag = int (*)(void*);
    auto forResponse = reinterpret_cast<ForResponse>(Symbol("gtk_dialog_get_widget_for_response"));
    auto label = reinterpret_cast<Label>(Symbol("gtk_button_get_label"));
    auto hasDefault = reinterpret_cast<Flag>(Symbol("gtk_widget_has_default"));
    std::vector<SBoxButton> out;
    void* dlg = box.GetHandle();
    if (!dlg || !forResponse || !label || !hasDefault)
        return out;
    constexpr int kResponses[] = {-5 /* OK */, -8 /* Yes */, -9 /* No */, -6 /* Cancel */};
    for (const int r : kResponses) {
        void* b = forResponse(dlg, r);
        if (!b)
            continue;
        SBoxButton button;
        const char* text = label(b);
        for (const char* p = text ? text : ""; *p; ++p)
            if (*p != '_')
                button.sLabel += *p;
        // The toolkit's own buttons, shown with these labels.
        if (button.sLabel == "gtk-cancel")
            button.sLabel = "Cancel";
        else if (button.sLabel == "gtk-ok")
            button.sLabel = "OK";
        else if (button.sLabel == "gtk-yes")
            button.sLabel = "Yes";
        else if (button.sLabel == "gtk-no")
            button.sLabel = "No";
        button.bDefault = hasDefault(b) != 0;
        WidgetMiddleOnScreen(b, button.x, button.y);
        out.push_back(button);
    }
    std::sort(out.begin(), out.end(), [](const SBoxButton& a, const SBoxButton& b) { return a.x < b.x; });
    return out;
}

void ClickBoxButton(wxMessageDialog& box, const std::string& sLabel)
{
    const std::vector<SBoxButton> buttons = BoxButtons(box);
    const auto it =
        std::find_if(buttons.begin(), buttons.end(), [&](const SBoxButton& b) { return b.sLabel == sLabel; });
    if (it == buttons.end()) {
        ADD_FAILURE() << "no button " << sLabel;
        EndDialog(box, false);
        return;
    }
    wxUIActionSimulator sim;
    sim.MouseMove(it->x, it->y);
    PumpEvents(2);
    sim.MouseClick();
}

void RespondToBox(wxMessageDialog& box, int nResponse)
{
    using Response = void (*)(void*, int);
    static auto respond = reinterpret_cast<Response>(Symbol("gtk_dialog_response"));
    if (respond && box.GetHandle())
        respond(box.GetHandle(), nResponse);
    else
        EndDialog(box, nResponse == -5 || nResponse == -8);
}

MessageBoxWalk::MessageBoxWalk(std::function<void(wxMessageDialog&)> step) : m_step(std::move(step))
{
    Register();
}

MessageBoxWalk::~MessageBoxWalk()
{
    Stop();
    Unregister();
    EXPECT_TRUE(m_bDone) << "no message box was shown";
}

int MessageBoxWalk::Enter(wxDialog* d)
{
    if (auto* m = dynamic_cast<wxMessageDialog*>(d); m && !m_pBox && !m_bDone) {
        m_pBox = m;
        Start(50);
    }
    return wxID_NONE;
}

void MessageBoxWalk::Exit(wxDialog* d)
{
    if (d == m_pBox)
        m_pBox = nullptr;
}

void MessageBoxWalk::Notify()
{
    using Flag = int (*)(void*);
    static auto mapped = reinterpret_cast<Flag>(Symbol("gtk_widget_get_mapped"));
    if (!m_pBox || !m_pBox->GetHandle() || !mapped || !mapped(m_pBox->GetHandle()))
        return;
    Stop();
    m_bDone = true;
    const TestStep own;
    m_step(*m_pBox);
}

} // namespace test
