#pragma once
// The walks of the program's file choosers: the main road's program with a PNG per step and what
// a user reads off a chooser or a message box.

#include "MainRoad.h"

#include "support/ui/UiTest.h"

#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <dlfcn.h>
#include <functional>
#include <string>
#include <vector>

namespace test {

class FileChooserWalk : public MainRoad {
protected:
    /// A PNG of the screen as filedlg-<NN>-<name>.
    void Snap(const std::string& name)
    {
        char number[16];
        std::snprintf(number, sizeof number, "%02d", ++nSnap);
        std::string file = "filedlg-" + std::string(number) + "-" + name;
        std::replace_if(
            file.begin(), file.end(),
            [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '-'; }, '-');
        EXPECT_FALSE(SaveScreenshot(file).empty()) << name;
    }
    /// The file type the shown chooser is on, as its list names it.
    static std::string ShownType(wxDialog& d)
    {
        auto* fd = dynamic_cast<wxFileDialog*>(&d);
        if (!fd)
            return {};
        const wxArrayString parts = wxSplit(fd->GetWildcard(), '|', 0);
        const size_t at = size_t(std::max(fd->GetFilterIndex(), 0)) * 2;
        return at < parts.size() ? parts[at].BeforeFirst('(').Trim().utf8_string() : std::string();
    }
    /// The file types a chooser lists, in order.
    static std::vector<std::string> ListedTypes(wxDialog& d)
    {
        std::vector<std::string> out;
        auto* fd = dynamic_cast<wxFileDialog*>(&d);
        if (!fd)
            return out;
        const wxArrayString parts = wxSplit(fd->GetWildcard(), '|', 0);
        for (size_t i = 0; i < parts.size(); i += 2)
            out.push_back(parts[i].BeforeFirst('(').Trim().utf8_string());
        return out;
    }
    /// The name in a save chooser's name field.
    static std::string TypedName(wxDialog& d)
    {
        using GetFn = char* (*)(void*);
        using FreeFn = void (*)(void*);
        auto get = reinterpret_cast<GetFn>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_current_name"));
        auto release = reinterpret_cast<FreeFn>(dlsym(RTLD_DEFAULT, "g_free"));
        if (!get || !release)
            return {};
        char* s = get(d.GetHandle());
        std::string out = s ? s : "";
        release(s);
        return out;
    }
    /// Clicks `button` and answers the dialog titled sTitle it opens: once its events settle, a
    /// PNG `sShot` and Cancel.
    void ViewAndCancel(wxWindow& button, const std::string& sTitle, const std::string& sShot)
    {
        ModalAnswer dlg(sTitle, [&](wxDialog& v) {
            PumpEvents(10);
            Snap(sShot);
            ClickLabel(v, "Cancel");
        });
        Click(button);
        PumpUntil([&] { return dlg.Done(); });
    }
    /// The first list box below `w`, at any depth, or null.
    static wxListBox* FindListBox(wxWindow& w)
    {
        for (wxWindow* c : w.GetChildren()) {
            if (auto* l = dynamic_cast<wxListBox*>(c))
                return l;
            if (wxListBox* l = FindListBox(*c))
                return l;
        }
        return nullptr;
    }
    /// Find File's Search pressed; the files it then lists are added to `pFound` when given.
    static void SearchFiles(wxDialog& f, std::vector<std::string>* pFound = nullptr)
    {
        ClickLabel(f, "Search");
        PumpEvents(20);
        if (!pFound)
            return;
        if (wxListBox* list = FindListBox(f))
            for (unsigned i = 0; i < list->GetCount(); ++i)
                pFound->push_back(list->GetString(i).utf8_string());
    }
    /// Find File once its events settle: Look in: `sWhere`, Search For: `sWhat`, then SearchFiles.
    static void FindFiles(wxDialog& f, const std::string& sWhere, const std::string& sWhat,
                          std::vector<std::string>* pFound = nullptr)
    {
        PumpEvents(5);
        wxWindow* what = FieldAfterLabel(f, "Search For:");
        wxWindow* where = FieldAfterLabel(f, "Look in:");
        ASSERT_TRUE(what && where);
        EXPECT_TRUE(TypeInto(*where, sWhere));
        EXPECT_TRUE(TypeInto(*what, sWhat));
        SearchFiles(f, pFound);
    }
    int nSnap = 0;
};

/// Answers the next message box (GTK's own dialog, run in a loop of its own) with OK (or the GTK
/// response given: -8 Yes, -9 No) once it is on the screen: `seen` gets its text first, while it
/// shows.
class MessageBoxAnswer : public wxModalDialogHook, public wxTimer {
public:
    explicit MessageBoxAnswer(std::function<void(const std::string&)> seen, int nResponse = -5)
        : m_seen(std::move(seen)), m_nResponse(nResponse)
    {
        Register();
    }
    ~MessageBoxAnswer() override
    {
        Stop();
        Unregister();
        if (!m_bDone)
            ADD_FAILURE() << "no message box was shown";
    }
    bool Done() const { return m_bDone; }
    int Enter(wxDialog* d) override
    {
        if (auto* m = dynamic_cast<wxMessageDialog*>(d); m && !m_pBox && !m_bDone) {
            m_pBox = m;
            Start(50);
        }
        return wxID_NONE;
    }
    void Exit(wxDialog* d) override
    {
        if (d == m_pBox)
            m_pBox = nullptr;
    }
    void Notify() override
    {
        using FlagFn = int (*)(void*);
        using ResponseFn = void (*)(void*, int);
        static auto mapped = reinterpret_cast<FlagFn>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
        static auto respond = reinterpret_cast<ResponseFn>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
        if (!m_pBox || !m_pBox->GetHandle() || !mapped || !respond || !mapped(m_pBox->GetHandle()))
            return;
        Stop();
        m_bDone = true;
        wxMessageDialog* box = m_pBox;
        m_seen(box->GetMessage().utf8_string());
        respond(box->GetHandle(), m_nResponse);
    }

private:
    std::function<void(const std::string&)> m_seen;
    int m_nResponse;
    wxMessageDialog* m_pBox = nullptr;
    bool m_bDone = false;
};

} // namespace test
