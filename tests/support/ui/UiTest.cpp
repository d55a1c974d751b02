#include "support/ui/UiTest.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace test {

void PumpEvents(int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool PumpUntil(const std::function<bool()>& cond, int maxRounds)
{
    for (int i = 0; i < maxRounds && !cond(); ++i)
        PumpEvents(1);
    return cond();
}

wxDialog* WaitForModalDialog(const std::string& sTitle, int maxRounds)
{
    wxDialog* found = nullptr;
    PumpUntil(
        [&] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<wxDialog*>(w);
                    d && d->IsModal() && (sTitle.empty() || d->GetTitle().utf8_string() == sTitle))
                    found = d;
            return found != nullptr;
        },
        maxRounds);
    return found;
}

std::string SaveScreenshot(const std::string& name)
{
    // Names are the tests' own: letters, digits, '-' and '_' only.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            return {};
    PumpEvents(10);
    std::filesystem::create_directories(VELTRANE_SCREENS_DIR);
    const std::string path = std::string(VELTRANE_SCREENS_DIR) + "/" + name + ".png";
    const std::string command = "import -window root '" + path + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return {};
    return path;
}

wxImage LoadScreenshot(const std::string& path)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage img;
    if (!path.empty())
        img.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    return img;
}

wxDialog* ModalDialog()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
            return d;
    return nullptr;
}

void OnNextModal(std::function<void(wxDialog*)> step)
{
    wxTheApp->CallAfter([step = std::move(step)] {
        wxDialog* d = ModalDialog();
        ASSERT_NE(d, nullptr);
        step(d);
    });
}

void ClickButton(wxWindow& w, int id)
{
    wxWindow* button = w.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent ev(wxEVT_BUTTON, id);
    ev.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(ev);
}

void TypeText(wxWindow& w, int id, const char* text)
{
    auto* t = dynamic_cast<wxTextCtrl*>(w.FindWindow(id));
    ASSERT_NE(t, nullptr) << id;
    t->SetValue(text);
}

void WhenShown(wxDialog& dlg, std::function<void()> steps)
{
    dlg.CallAfter([steps = std::move(steps)] {
        PumpEvents();
        steps();
    });
}

namespace {
std::function<bool()>& Boundary()
{
    static std::function<bool()> f;
    return f;
}
} // namespace

void SetHandlerExceptionBoundary(std::function<bool()> f)
{
    Boundary() = std::move(f);
}

const std::function<bool()>& HandlerExceptionBoundary()
{
    return Boundary();
}

} // namespace test
