/*
 * Lets a test drive the wxWidgets program it runs in, on the one thread that also handles the
 * program's events. PumpEvents lets the toolkit work for a moment and PumpUntil repeats it until a
 * condition holds or time runs out; the waits for dialogs, the clipboard and other states are
 * built on these two. Steps meant for a modal dialog are queued before it opens, so that its own
 * event loop runs them, together with a DialogsAnswered expectation. The rest takes screenshots,
 * checks layouts and counts GTK warnings.
 */
#include "support/ui/UiTest.h"

#include "support/ui/ModalWatch.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <future>
#include <memory>
#include <string_view>
#include <thread>

namespace test {

std::string RunPumping(const std::string& cmd)
{
    // Reading the pipe blocks, so a second thread does it while this one goes on handling events.
    auto out = std::async(std::launch::async, [cmd] {
        std::string s;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[4096];
            for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
                s.append(buf, n);
            pclose(p);
        }
        return s;
    });
    // The zero wait only asks whether the thread is through. Past kWaitLimit the pumping ends and
    // get() blocks until the command ends, so a command should bring its own time limit, as
    // `timeout 20` does.
    PumpUntil([&] { return out.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; });
    return out.get();
}

::testing::AssertionResult ClipboardFromXclip(const std::string& text)
{
    FILE* p = popen("timeout 20 xclip -selection clipboard -i >/dev/null 2>&1", "w");
    if (!p)
        return ::testing::AssertionFailure() << "xclip did not start";
    // A short write is only noted here, so that pclose still collects the child process.
    const bool bWritten = fwrite(text.data(), 1, text.size(), p) == text.size();
    if (pclose(p) != 0 || !bWritten)
        return ::testing::AssertionFailure() << "xclip did not take the text";
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    for (;;) {
        // xclip asks the clipboard's owner for the text, which can be this very program; hence the
        // read with events running.
        const std::string held = RunPumping("timeout 20 xclip -selection clipboard -o 2>/dev/null");
        if (held == text)
            return ::testing::AssertionSuccess();
        if (std::chrono::steady_clock::now() >= deadline)
            return ::testing::AssertionFailure() << "the clipboard holds \"" << held << "\" after "
                                                 << kWaitLimit.count() / 1000 << " s, not \"" << text << "\"";
        PumpEvents(1);
    }
}

void PumpEvents(int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        modalwatch::Pumping pumping;
        wxTheApp->ProcessPendingEvents();
        // With true, a Yield inside a running Yield returns quietly instead of asserting, so a
        // handler may pump again.
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool PumpUntil(const std::function<bool()>& cond, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is asked before the first round: a state that already holds runs no events at
    // all.
    while (!cond() && std::chrono::steady_clock::now() < deadline)
        PumpEvents(1);
    // Asked once more, so a state reached in the last round still counts. The condition must bear
    // repeated calls.
    return cond();
}

::testing::AssertionResult WaitFor(const std::string& sWhat, const std::function<bool()>& cond,
                                   std::chrono::milliseconds limit)
{
    if (PumpUntil(cond, limit))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited " << limit.count() / 1000 << " s for " << sWhat;
}

wxDialog* WaitForModalDialog(const std::string& sTitle, std::chrono::milliseconds limit)
{
    // Made before the first event runs, so that the dialog is expected from the moment it appears.
    const DialogsAnswered expected(sTitle);
    wxDialog* found = nullptr;
    PumpUntil(
        [&] {
            // The loop does not stop at a match: of several fitting dialogs the last in the list
            // wins, while ModalDialog returns the first.
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<wxDialog*>(w);
                    d && d->IsModal() && (sTitle.empty() || d->GetTitle().utf8_string() == sTitle))
                    found = d;
            return found != nullptr;
        },
        limit);
    return found;
}

// The name ends up in a file path and between single quotes in a shell command, so a slash, dot,
// space or quote makes the result empty.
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
    // Added only when missing, since each call would add another handler; wxImage owns it from
    // then on.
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
    // Shared, because the queued lambda has to keep the expectation alive after this function has
    // returned.
    auto expected = std::make_shared<DialogsAnswered>("");
    // The call runs at the next handling of events, whichever loop does that. It must be the
    // dialog's own loop: pumping between this call and ShowModal would run the step with no dialog
    // up.
    wxTheApp->CallAfter([step = std::move(step), expected] {
        expected->Release();
        const TestStep own;
        wxDialog* d = ModalDialog();
        ASSERT_NE(d, nullptr);
        step(d);
    });
}

void ClickButton(wxWindow& w, int id)
{
    wxWindow* button = w.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    // The handlers run inside this call, so one that shows a modal dialog returns only after the
    // dialog ended. Whether the button is shown or enabled is not asked, as Click in UserWalk.cpp
    // does.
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
    // Matched by address, not title: another dialog with the same title does not count as
    // expected.
    auto expected = std::make_shared<DialogsAnswered>([pDlg = &dlg](wxDialog& d) { return &d == pDlg; });
    dlg.CallAfter([steps = std::move(steps), expected] {
        expected->Release();
        const TestStep own;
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

std::vector<std::string> ControlsCrowdingTheirFrame(wxWindow& top, int nMinGap)
{
    std::vector<std::string> out;
    // A group's controls are its children, or siblings placed inside its frame.
    const auto inGroup = [](wxStaticBox& box, wxWindow& c) {
        // A sibling belongs to the group only when it lies wholly inside the frame.
        return c.GetParent() == &box || (c.GetParent() == box.GetParent() && &c != &box &&
                                         box.GetScreenRect().Contains(c.GetScreenRect()));
    };
    std::vector<wxStaticBox*> boxes;
    std::function<void(wxWindow&)> collect = [&](wxWindow& w) {
        for (wxWindow* c : w.GetChildren())
            if (c->IsShown()) {
                if (auto* b = dynamic_cast<wxStaticBox*>(c))
                    boxes.push_back(b);
                collect(*c);
            }
    };
    collect(top);
    for (wxStaticBox* box : boxes) {
        std::vector<wxWindow*> members;
        for (wxWindow* c : box->GetChildren())
            members.push_back(c);
        if (box->GetParent())
            for (wxWindow* c : box->GetParent()->GetChildren())
                if (c != box && inGroup(*box, *c))
                    members.push_back(c);
        for (wxWindow* c : members) {
            // A nested frame is not measured as a member; collect has listed it as a box of its
            // own.
            if (!c->IsShown() || dynamic_cast<wxStaticBox*>(c))
                continue;
            const wxRect frame = box->GetScreenRect(), r = c->GetScreenRect();
            // Screen coordinates make children and siblings comparable. A frame at x 100, 200
            // wide, ends at 299; a control at x 104, 190 wide, ends at 293: 4 px left, 6 px right,
            // so a minimum of 5 reports it.
            const int left = r.x - frame.x, right = frame.GetRight() - r.GetRight(),
                      bottom = frame.GetBottom() - r.GetBottom();
            if (left < nMinGap || right < nMinGap || bottom < nMinGap)
                out.push_back("\"" + box->GetLabel().utf8_string() + "\": \"" + c->GetLabel().utf8_string() +
                              "\" " + std::to_string(left) + " px from the left, " + std::to_string(right) +
                              " from the right, " + std::to_string(bottom) + " from the bottom");
        }
    }
    return out;
}

int GtkWarningCount()
{
    static int n = 0;
    // GLib's log field and writer, reached by name: the writer can be set once a process.
    struct SField {
        const char* key;
        const void* value;
        long length;
    };
    using Writer = int (*)(int, const SField*, size_t, void*);
    using SetWriter = void (*)(Writer, void*, void (*)(void*));
    constexpr int kCritical = 1 << 3, kWarning = 1 << 4;
    // Set up by the first call only, so a test calls this once for a starting count and compares
    // later counts with it.
    static const bool bSet = [] {
        auto set = reinterpret_cast<SetWriter>(dlsym(RTLD_DEFAULT, "g_log_set_writer_func"));
        // Static like the counter, since a lambda passed as a plain function pointer cannot
        // capture.
        static auto fallback = reinterpret_cast<Writer>(dlsym(RTLD_DEFAULT, "g_log_writer_default"));
        if (!set || !fallback)
            return false;
        set(
            [](int level, const SField* fields, size_t count, void* data) {
                if (level & (kCritical | kWarning))
                    for (size_t i = 0; i < count; ++i)
                        if (std::string_view(fields[i].key) == "GLIB_DOMAIN" && fields[i].value &&
                            std::string_view(static_cast<const char*>(fields[i].value)) == "Gtk")
                            ++n;
                return fallback(level, fields, count, data);
            },
            nullptr, nullptr);
        return true;
    }();
    EXPECT_TRUE(bSet) << "no log writer to set";
    return n;
}

} // namespace test
