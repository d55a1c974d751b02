// velt_test_dragsource: a second X program that drags cells the way a spreadsheet does, for the GUI
// tests of dropping foreign data. Its window shows the text of a file and offers it, when dragged
// with the left button, under the targets a spreadsheet's drag of a cell range lists (UTF-8 text
// under its several names, HTML, and private formats for which it gives nothing).
//
//   velt_test_dragsource FILE X Y W H
//
// It reports on standard output, one line each: "ready X Y W H" (the drag area on the screen, once
// shown), "begin", "status copy|move|none" (each change of what the drop site answers),
// "get TARGET" (the data asked for), "end accepted=0|1 action=copy|move|none" (the site's finish) and
// "failed N". It ends when standard input closes.

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <string>
#include <sys/prctl.h>

namespace {

struct SSource {
    std::string text;
    GtkWidget* area = nullptr;
    GdkDragContext* drag = nullptr;
    guint poll = 0;
    int lastAction = -1;
    bool ready = false;
};

/// The targets in the order a spreadsheet lists them (its private formats give no data here).
const char* const kTargets[] = {
    "text/plain;charset=utf-8",
    "text/plain;charset=UTF-8",
    "UTF-8",
    "UTF8_STRING",
    "COMPOUND_TEXT",
    "STRING",
    "application/x-openoffice-embed-source-xml;windows_formatname=\"Star Embed Source (XML)\"",
    "application/x-openoffice-objectdescriptor-xml;windows_formatname=\"Star Object Descriptor (XML)\"",
    "application/x-openoffice-gdimetafile;windows_formatname=\"GDIMetaFile\"",
    "image/png",
    "text/html",
    "application/x-openoffice-sylk;windows_formatname=\"Sylk\"",
    "application/x-openoffice-link;windows_formatname=\"Link\"",
    "application/x-openoffice-dif;windows_formatname=\"DIF\"",
    "application/x-libreoffice-tsvc",
    "text/rtf",
};

void Say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

/// A cell table of the text for the HTML target.
std::string Html(const std::string& text)
{
    std::string h = "<table><tr><td>";
    for (char c : text) {
        if (c == '\t')
            h += "</td><td>";
        else if (c == '\n')
            h += "</td></tr><tr><td>";
        else if (c == '<')
            h += "&lt;";
        else if (c == '&')
            h += "&amp;";
        else
            h += c;
    }
    return h + "</td></tr></table>";
}

gboolean PollStatus(gpointer p)
{
    auto* s = static_cast<SSource*>(p);
    if (!s->drag)
        return G_SOURCE_CONTINUE;
    const GdkDragAction a = gdk_drag_context_get_selected_action(s->drag);
    const int action = (a & GDK_ACTION_MOVE) ? 2 : (a & GDK_ACTION_COPY) ? 1 : 0;
    if (action != s->lastAction) {
        s->lastAction = action;
        Say(std::string("status ") + (action == 2 ? "move" : action == 1 ? "copy" : "none"));
    }
    return G_SOURCE_CONTINUE;
}

void OnBegin(GtkWidget*, GdkDragContext* c, gpointer p)
{
    auto* s = static_cast<SSource*>(p);
    s->drag = c;
    s->lastAction = -1;
    Say("begin");
}

void OnGet(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer p)
{
    auto* s = static_cast<SSource*>(p);
    GdkAtom target = gtk_selection_data_get_target(data);
    gchar* name = gdk_atom_name(target);
    const std::string sName = name ? name : "";
    g_free(name);
    Say("get " + sName);
    std::string bytes;
    if (sName.rfind("text/plain", 0) == 0 || sName == "UTF-8" || sName == "UTF8_STRING" ||
        sName == "STRING" || sName == "COMPOUND_TEXT")
        bytes = s->text;
    else if (sName == "text/html")
        bytes = Html(s->text);
    else
        return;
    gtk_selection_data_set(data, target, 8, reinterpret_cast<const guchar*>(bytes.data()),
                           gint(bytes.size()));
}

void OnEnd(GtkWidget*, GdkDragContext* c, gpointer p)
{
    auto* s = static_cast<SSource*>(p);
    s->drag = nullptr;
    const GdkDragAction a = gdk_drag_context_get_selected_action(c);
    Say(std::string("end accepted=") + (gdk_drag_drop_succeeded(c) ? "1" : "0") + " action=" +
        ((a & GDK_ACTION_MOVE)   ? "move"
         : (a & GDK_ACTION_COPY) ? "copy"
                                 : "none"));
}

gboolean OnFailed(GtkWidget*, GdkDragContext*, GtkDragResult r, gpointer)
{
    Say("failed " + std::to_string(int(r)));
    return FALSE;
}

gboolean OnDraw(GtkWidget* w, cairo_t*, gpointer p)
{
    auto* s = static_cast<SSource*>(p);
    if (s->ready)
        return FALSE;
    s->ready = true;
    GtkWidget* top = gtk_widget_get_toplevel(w);
    gint x = 0, y = 0, dx = 0, dy = 0;
    gdk_window_get_origin(gtk_widget_get_window(top), &x, &y);
    gtk_widget_translate_coordinates(w, top, 0, 0, &dx, &dy);
    x += dx;
    y += dy;
    GtkAllocation a;
    gtk_widget_get_allocation(w, &a);
    Say("ready " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(a.width) + " " +
        std::to_string(a.height));
    return FALSE;
}

gboolean OnInput(GIOChannel* ch, GIOCondition cond, gpointer)
{
    gchar buf[256];
    gsize n = 0;
    if ((cond & (G_IO_HUP | G_IO_ERR)) ||
        g_io_channel_read_chars(ch, buf, sizeof buf, &n, nullptr) != G_IO_STATUS_NORMAL || n == 0) {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

} // namespace

int main(int argc, char** argv)
{
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (argc != 6) {
        std::fputs("usage: velt_test_dragsource FILE X Y W H\n", stderr);
        return 2;
    }
    gtk_init(&argc, &argv);
    SSource s;
    {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", argv[1]);
            return 2;
        }
        s.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]), w = std::atoi(argv[4]), h = std::atoi(argv[5]);

    GtkWidget* win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(win), "Drag Source");
    gtk_window_set_default_size(GTK_WINDOW(win), w, h);
    gtk_window_move(GTK_WINDOW(win), x, y);
    g_signal_connect(win, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    s.area = gtk_event_box_new();
    GtkWidget* label = gtk_label_new(s.text.c_str());
    gtk_widget_set_halign(label, GTK_ALIGN_START);
    gtk_widget_set_valign(label, GTK_ALIGN_START);
    gtk_container_add(GTK_CONTAINER(s.area), label);
    gtk_container_add(GTK_CONTAINER(win), s.area);

    GtkTargetEntry entries[G_N_ELEMENTS(kTargets)];
    for (size_t i = 0; i < G_N_ELEMENTS(kTargets); ++i)
        entries[i] = GtkTargetEntry{const_cast<gchar*>(kTargets[i]), 0, guint(i)};
    gtk_drag_source_set(s.area, GDK_BUTTON1_MASK, entries, G_N_ELEMENTS(entries),
                        GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE));
    g_signal_connect(s.area, "drag-begin", G_CALLBACK(OnBegin), &s);
    g_signal_connect(s.area, "drag-data-get", G_CALLBACK(OnGet), &s);
    g_signal_connect(s.area, "drag-end", G_CALLBACK(OnEnd), &s);
    g_signal_connect(s.area, "drag-failed", G_CALLBACK(OnFailed), &s);
    g_signal_connect_after(s.area, "draw", G_CALLBACK(OnDraw), &s);
    s.poll = g_timeout_add(10, PollStatus, &s);

    GIOChannel* in = g_io_channel_unix_new(0);
    g_io_add_watch(in, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), OnInput, nullptr);

    gtk_widget_show_all(win);
    gtk_main();
    g_source_remove(s.poll);
    g_io_channel_unref(in);
    return 0;
}
