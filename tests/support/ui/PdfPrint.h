#pragma once
// Printing to a PDF file under Xvfb for the GUI tests: points printer settings at GTK's "Print to
// File" printer, presses the GTK print dialog's Print button once it has selected that printer,
// and reads the page count and text of the PDF with poppler's tools.

#include "support/ui/ModalWatch.h"

#include <wx/cmndata.h>
#include <wx/dialog.h>
#include <wx/gtk/print.h>
#include <wx/timer.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <string>

namespace test {

/// Runs a command and returns what it wrote.
inline std::string RunCommandOutput(const std::string& cmd)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    if (!p)
        return out;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p.get())) > 0)
        out.append(buf.data(), n);
    return out;
}

/// The page count pdfinfo reports, -1 when none.
inline int PdfPages(const std::string& pdf)
{
    const std::string info = RunCommandOutput("pdfinfo '" + pdf + "'");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

/// The text of the PDF in its layout.
inline std::string PdfText(const std::string& pdf)
{
    return RunCommandOutput("pdftotext -layout '" + pdf + "' -");
}

/// Points `data` at GTK's "Print to File" printer writing `pdf`.
inline bool PrintToPdf(wxPrintData& data, const std::string& pdf)
{
    using SetFn = void (*)(GtkPrintSettings*, const char*, const char*);
    using SettingsFn = void* (*)();
    using ObjectSetFn = void (*)(void*, const char*, ...);
    auto set = reinterpret_cast<SetFn>(dlsym(RTLD_DEFAULT, "gtk_print_settings_set"));
    auto settings = reinterpret_cast<SettingsFn>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
    auto objectSet = reinterpret_cast<ObjectSetFn>(dlsym(RTLD_DEFAULT, "g_object_set"));
    // Only the file printer: no print server is asked for its printers.
    if (settings && objectSet && settings())
        objectSet(settings(), "gtk-print-backends", "file", nullptr);
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
    if (!set || !native || !native->GetPrintConfig())
        return false;
    data.SetPrinterName("Print to File");
    set(native->GetPrintConfig(), "printer", "Print to File");
    set(native->GetPrintConfig(), "output-file-format", "pdf");
    set(native->GetPrintConfig(), "output-uri", ("file://" + pdf).c_str());
    return true;
}

/// GTK prints without its dialog only to real printers: the print dialog comes up with "Print to
/// File" chosen from the settings, and this presses its Print button once the printer is selected.
class PrintDialogAccepter {
public:
    PrintDialogAccepter()
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Poll(); });
        m_timer.Start(100);
    }
    ~PrintDialogAccepter() { m_timer.Stop(); }
    bool Accepted() const { return m_bAccepted; }

private:
    struct GList {
        void* data;
        GList* next;
        GList* prev;
    };
    void Poll()
    {
        using ListFn = GList* (*)();
        using NameFn = const char* (*)(void*);
        using SelectedFn = void* (*)(void*);
        using ResponseFn = void (*)(void*, int);
        using FreeFn = void (*)(GList*);
        auto list = reinterpret_cast<ListFn>(dlsym(RTLD_DEFAULT, "gtk_window_list_toplevels"));
        auto name = reinterpret_cast<NameFn>(dlsym(RTLD_DEFAULT, "g_type_name_from_instance"));
        auto selected =
            reinterpret_cast<SelectedFn>(dlsym(RTLD_DEFAULT, "gtk_print_unix_dialog_get_selected_printer"));
        auto respond = reinterpret_cast<ResponseFn>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
        auto freeList = reinterpret_cast<FreeFn>(dlsym(RTLD_DEFAULT, "g_list_free"));
        if (!list || !name || !selected || !respond || !freeList || m_bAccepted)
            return;
        GList* all = list();
        for (GList* l = all; l; l = l->next)
            if (std::strcmp(name(l->data), "GtkPrintUnixDialog") == 0 && selected(l->data)) {
                m_bAccepted = true;
                m_timer.Stop();
                respond(l->data, -5); // GTK_RESPONSE_OK
                break;
            }
        freeList(all);
    }
    wxTimer m_timer;
    bool m_bAccepted = false;
    /// The print dialog is expected until it is accepted.
    DialogsAnswered m_expected{[this](wxDialog& d) { return !m_bAccepted && TitleOf(d) == "Print"; }};
};

} // namespace test
