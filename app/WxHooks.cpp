#include "WxHooks.h"

#include "ui/controls/ExtControls.h"
#include "ui/plot/WxPlotSurface.h"
#include "ui/shell/MainFrame.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

namespace {

wxString ToWx(std::string_view s)
{
    return wxString::FromUTF8(s.data(), s.size());
}

long StyleOf(unsigned type)
{
    long style = 0;
    switch (type & plat::MB_TYPEMASK) {
    case plat::MB_OKCANCEL:
        style = wxOK | wxCANCEL;
        break;
    case plat::MB_YESNOCANCEL:
        style = wxYES_NO | wxCANCEL;
        break;
    case plat::MB_YESNO:
        style = wxYES_NO;
        break;
    case plat::MB_RETRYCANCEL:
        style = wxOK | wxCANCEL; // relabelled below
        break;
    default:
        style = wxOK;
        break;
    }
    switch (type & plat::MB_ICONMASK) {
    case plat::MB_ICONHAND:
        style |= wxICON_ERROR;
        break;
    case plat::MB_ICONQUESTION:
        style |= wxICON_QUESTION;
        break;
    case plat::MB_ICONEXCLAMATION:
        style |= wxICON_WARNING;
        break;
    case plat::MB_ICONASTERISK:
        style |= wxICON_INFORMATION;
        break;
    default:
        break;
    }
    // The second button is No where the box has Yes and No, else Cancel; the third is Cancel.
    const unsigned kind = type & plat::MB_TYPEMASK;
    const bool bYesNo = kind == plat::MB_YESNO || kind == plat::MB_YESNOCANCEL;
    if ((type & plat::MB_DEFMASK) == plat::MB_DEFBUTTON2)
        style |= bYesNo ? wxNO_DEFAULT : wxCANCEL_DEFAULT;
    else if ((type & plat::MB_DEFMASK) == plat::MB_DEFBUTTON3 && kind == plat::MB_YESNOCANCEL)
        style |= wxCANCEL_DEFAULT;
    return style;
}

/// Keeps a box open when the toolkit would close it: Esc and the title bar's close button both end
/// in a delete event, which the toolkit answers as Cancel.
gboolean KeepOpen(GtkWidget*, GdkEvent* pEvent, gpointer)
{
    return pEvent->type == GDK_DELETE;
}

/// The labels of a toolkit message box's text.
std::vector<GtkWidget*> TextLabels(GtkWidget* area)
{
    std::vector<GtkWidget*> out;
    GList* children = gtk_container_get_children(GTK_CONTAINER(area));
    for (GList* l = children; l; l = l->next)
        if (GTK_IS_LABEL(l->data))
            out.push_back(GTK_WIDGET(l->data));
    g_list_free(children);
    return out;
}

/// Makes a toolkit message box show its whole text on the screen: a word longer than a line breaks
/// between characters, and a text taller than the screen has room for scrolls inside the box, whose
/// buttons stay on the screen.
void FitTextToScreen(GtkWidget* box)
{
    GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box));
    const std::vector<GtkWidget*> labels = area ? TextLabels(area) : std::vector<GtkWidget*>();
    if (labels.empty())
        return;
    for (GtkWidget* l : labels)
        gtk_label_set_line_wrap_mode(GTK_LABEL(l), PANGO_WRAP_WORD_CHAR);
    GdkDisplay* display = gtk_widget_get_display(box);
    GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
    if (!monitor && display && gdk_display_get_n_monitors(display) > 0)
        monitor = gdk_display_get_monitor(display, 0);
    if (!monitor)
        return;
    GdkRectangle work{};
    gdk_monitor_get_workarea(monitor, &work);
    // Room for the title bar, the icon's margins and the buttons.
    const int nMost = std::max(120, work.height - 260);
    int nWidth = 0, nHeight = 0;
    gtk_widget_get_preferred_width(area, nullptr, &nWidth);
    gtk_widget_get_preferred_height_for_width(area, nWidth, nullptr, &nHeight);
    if (nHeight <= nMost)
        return;
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_propagate_natural_width(GTK_SCROLLED_WINDOW(scrolled), TRUE);
    gtk_scrolled_window_set_min_content_height(GTK_SCROLLED_WINDOW(scrolled), nMost);
    gtk_scrolled_window_set_max_content_height(GTK_SCROLLED_WINDOW(scrolled), nMost);
    GtkWidget* texts = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
    for (GtkWidget* l : labels) {
        g_object_ref(l);
        gtk_container_remove(GTK_CONTAINER(area), l);
        gtk_box_pack_start(GTK_BOX(texts), l, FALSE, FALSE, 0);
        g_object_unref(l);
    }
    gtk_container_add(GTK_CONTAINER(scrolled), texts);
    gtk_box_pack_start(GTK_BOX(area), scrolled, TRUE, TRUE, 0);
    gtk_widget_show_all(scrolled);
}

/// Puts the buttons of a Yes, No and Cancel box in that order (the toolkit puts Yes last): two
/// answers of equal weight, then Cancel.
void OrderYesNoCancel(GtkDialog* dlg)
{
    GtkWidget* yes = gtk_dialog_get_widget_for_response(dlg, GTK_RESPONSE_YES);
    GtkWidget* no = gtk_dialog_get_widget_for_response(dlg, GTK_RESPONSE_NO);
    GtkWidget* row = yes ? gtk_widget_get_parent(yes) : nullptr;
    if (row && no && gtk_widget_get_parent(no) == row && GTK_IS_BOX(row)) {
        gtk_box_reorder_child(GTK_BOX(row), yes, 0);
        gtk_box_reorder_child(GTK_BOX(row), no, 1);
    }
}

/// What a toolkit message box needs besides what the toolkit gives it.
struct SBoxLook {
    /// The least width: the box of a short text is as narrow as its text, and the title bar would
    /// cut the title.
    int nMinWidth = 0;
    /// The buttons of a Yes, No and Cancel box in that order (OrderYesNoCancel).
    bool bInOrder = false;
    /// Closed by its buttons alone, its title bar without a close button (a box of Yes and No
    /// without Cancel would take Esc or its close button for No, which may throw work away).
    bool bKeepOpen = false;
};

/// Sets up the toolkit box `box`, which the toolkit makes inside ShowModal, as it is realized,
/// before it is shown: it is placed by the width it keeps (a box widened once shown stands off the
/// middle of its window), its buttons stand in their order from the start, and the window manager
/// reads its hints as they stay. Its text fits the screen (FitTextToScreen), and the look's width,
/// order and closing are applied.
class CBoxSetUp {
public:
    CBoxSetUp(wxMessageDialog& box, const SBoxLook& look)
        : m_box(box), m_look(look), m_nRealize(g_signal_lookup("realize", GTK_TYPE_WIDGET)),
          m_nHook(g_signal_add_emission_hook(m_nRealize, 0, &CBoxSetUp::OnRealize, this, nullptr))
    {}
    ~CBoxSetUp() { g_signal_remove_emission_hook(m_nRealize, m_nHook); }
    CBoxSetUp(const CBoxSetUp&) = delete;
    CBoxSetUp& operator=(const CBoxSetUp&) = delete;

private:
    static gboolean OnRealize(GSignalInvocationHint*, guint nValues, const GValue* values, gpointer pData)
    {
        auto* self = static_cast<CBoxSetUp*>(pData);
        GObject* o = nValues > 0 ? static_cast<GObject*>(g_value_get_object(&values[0])) : nullptr;
        if (o && GTK_IS_MESSAGE_DIALOG(o) && GTK_WIDGET(o) == self->m_box.GetHandle() && !self->m_bDone) {
            self->m_bDone = true;
            GtkWidget* w = GTK_WIDGET(o);
            FitTextToScreen(w);
            gtk_widget_set_size_request(w, self->m_look.nMinWidth, -1);
            if (self->m_look.bInOrder)
                OrderYesNoCancel(GTK_DIALOG(o));
            if (self->m_look.bKeepOpen) {
                gtk_window_set_deletable(GTK_WINDOW(o), FALSE);
                g_signal_connect(o, "event", G_CALLBACK(KeepOpen), nullptr);
            }
        }
        return TRUE; // stays until the box has ended
    }

    wxMessageDialog& m_box;
    SBoxLook m_look;
    bool m_bDone = false;
    guint m_nRealize;
    gulong m_nHook;
};

} // namespace

int MinMessageBoxWidth(const wxWindow* pParent)
{
    return pParent ? pParent->FromDIP(300) : 300;
}

int WxHooks::MessageBox(std::string_view text, unsigned type, unsigned /*helpId*/)
{
    return ShowBox(text, type, {}, {});
}

int WxHooks::MessageBoxWithLabels(std::string_view text, unsigned type, std::string_view sYes,
                                  std::string_view sNo)
{
    return ShowBox(text, (type & ~plat::MB_TYPEMASK) | plat::MB_YESNOCANCEL, sYes, sNo);
}

int WxHooks::ShowBox(std::string_view text, unsigned type, std::string_view sYes, std::string_view sNo)
{
    // Over the window the user works in (a set-up sheet, a dialog), else the main window.
    wxWindow* pParent = ActiveParent();
    if (!pParent || !pParent->IsShown())
        pParent = m_pFrame.get();
    wxMessageDialog dlg(pParent, ToWx(text), "Veltrane", StyleOf(type));
    unsigned kind = type & plat::MB_TYPEMASK;
    if (kind == plat::MB_RETRYCANCEL)
        dlg.SetOKCancelLabels("&Retry", "Cancel");
    const bool bLabelled = !sYes.empty() || !sNo.empty();
    if (bLabelled)
        dlg.SetYesNoCancelLabels(ToWx(sYes), ToWx(sNo), wxID_CANCEL);
    const CBoxSetUp setUp(dlg, {MinMessageBoxWidth(pParent), bLabelled, kind == plat::MB_YESNO});
    switch (dlg.ShowModal()) {
    case wxID_YES:
        return plat::IDYES;
    case wxID_NO:
        return plat::IDNO;
    case wxID_CANCEL:
        return plat::IDCANCEL;
    default:
        return kind == plat::MB_RETRYCANCEL ? plat::IDRETRY : plat::IDOK;
    }
}

void WxHooks::PostMessageBox(std::string_view text, unsigned type)
{
    // GTK runs no modal dialog inside a paint: the box comes after the current event.
    if (!wxTheApp) {
        MessageBox(text, type, 0);
        return;
    }
    wxTheApp->CallAfter([sText = std::string(text), type] { plat::Hooks().MessageBox(sText, type, 0); });
}

bool WxHooks::AskContinueAfterInternalError(std::string_view text)
{
    return MessageBox(text, plat::MB_YESNO | plat::MB_ICONHAND | plat::MB_DEFBUTTON2 | plat::MB_TASKMODAL,
                      0) == plat::IDYES;
}

void WxHooks::BeginWaitCursor()
{
    wxBeginBusyCursor();
}

void WxHooks::EndWaitCursor()
{
    if (wxIsBusy())
        wxEndBusyCursor();
}

void WxHooks::SetStatusText(std::string_view text)
{
    if (m_pFrame && m_pFrame->GetStatusBar())
        m_pFrame->SetStatusText(ToWx(text));
}

void WxHooks::RestoreStatusText()
{
    SetStatusText("For Help, press F1");
}

void WxHooks::PumpMessages()
{
    if (!wxTheApp || !wxThread::IsMain())
        return;
    m_outsideWait.Pulse();
    wxTheApp->Yield(true);
}

int WxHooks::CIdleHold::FilterEvent(wxEvent& e)
{
    const wxEventType t = e.GetEventType();
    return t == wxEVT_IDLE || t == wxEVT_UPDATE_UI ? Event_Ignore : Event_Skip;
}

void WxHooks::BeginOutsideWait(std::string_view text)
{
    if (!wxThread::IsMain())
        return;
    m_outsideWait.Begin(m_pFrame.get(), text);
    if (!m_pIdleHold) {
        m_pIdleHold = std::make_unique<CIdleHold>();
        wxEvtHandler::AddFilter(m_pIdleHold.get());
    }
}

void WxHooks::EndOutsideWait()
{
    if (!wxThread::IsMain())
        return;
    m_outsideWait.End();
    if (m_pIdleHold) {
        wxEvtHandler::RemoveFilter(m_pIdleHold.get());
        m_pIdleHold.reset();
    }
}

WxHooks::~WxHooks()
{
    if (m_pIdleHold)
        wxEvtHandler::RemoveFilter(m_pIdleHold.get());
}

bool WxHooks::PollDrawingEscape()
{
    return PollDrawingEscapeWx();
}

bool WxHooks::IsShiftKeyDown() const
{
    return wxGetKeyState(WXK_SHIFT);
}

void WxHooks::ProgressBegin(std::string_view label)
{
    if (m_pFrame)
        m_pFrame->ProgressBegin(ToWx(label));
}

void WxHooks::ProgressSetPos(int percent)
{
    if (m_pFrame)
        m_pFrame->ProgressSetPos(percent);
}

void WxHooks::ProgressEnd()
{
    if (m_pFrame)
        m_pFrame->ProgressEnd();
}

bool WxHooks::IsStopRequested() const
{
    if (m_outsideWait.IsActive())
        return m_outsideWait.IsStopPressed();
    return m_pFrame && m_pFrame->IsStopRequested();
}
