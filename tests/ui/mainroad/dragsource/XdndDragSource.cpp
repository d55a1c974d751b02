// velt_test_xdndsource: a second X program that drags cells over the drag protocol itself, as
// LibreOffice's own X backend does: it lists no actions (no XdndActionList) and proposes a move
// (XdndActionMove) at every position, lists its targets in XdndTypeList, and drops on the release
// over any site it entered, whether or not the site accepted; it deletes nothing itself but reports
// what the site's finish told it, so a test sees whether such a source would have removed its cells.
//
//   velt_test_xdndsource FILE X Y W H
//
// Standard output, one line each: "ready X Y W H", "begin", "status copy|move|none X Y" (each
// answer of the site, with the position it answers), "get TARGET", "end accepted=0|1
// action=copy|move|none" (the site's finish), "failed WHY". It ends when standard input closes.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace {

/// The targets a spreadsheet lists, in its order; its private formats give no data here.
const char* const kTargets[] = {
    "text/plain;charset=utf-8",
    "text/plain;charset=UTF-8",
    "UTF-8",
    "UTF8_STRING",
    "COMPOUND_TEXT",
    "STRING",
    "application/x-openoffice-embed-source-xml;windows_formatname=\"Star Embed Source (XML)\"",
    "application/x-openoffice-objectdescriptor-xml;windows_formatname=\"Star Object Descriptor (XML)\"",
    "image/png",
    "text/html",
    "application/x-libreoffice-tsvc",
    "text/rtf",
};

// The flush after each line matters because standard output is fully buffered when it is a pipe;
// without it a waiting test would not see the line until the buffer filled or the program ended.
void Say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// The source side of one drag at a time. Handle feeds it events; press, motion and release move it
// through m_pressed, m_dragging and m_dropped, while the site's messages and data requests are
// answered as they arrive. Open must run before the first event, as the handlers use m_win.
class CSource {
public:
    CSource(Display* d, std::string text) : m_d(d), m_text(std::move(text))
    {
        // m_targets keeps the order of kTargets, and its first three entries also travel in the
        // enter message, so the table needs at least three names.
        for (const char* t : kTargets)
            m_targets.push_back(XInternAtom(d, t, False));
        m_aware = XInternAtom(d, "XdndAware", False);
        m_selection = XInternAtom(d, "XdndSelection", False);
        m_enter = XInternAtom(d, "XdndEnter", False);
        m_position = XInternAtom(d, "XdndPosition", False);
        m_status = XInternAtom(d, "XdndStatus", False);
        m_leave = XInternAtom(d, "XdndLeave", False);
        m_drop = XInternAtom(d, "XdndDrop", False);
        m_finished = XInternAtom(d, "XdndFinished", False);
        m_typeList = XInternAtom(d, "XdndTypeList", False);
        m_move = XInternAtom(d, "XdndActionMove", False);
        m_copy = XInternAtom(d, "XdndActionCopy", False);
        m_targetsAtom = XInternAtom(d, "TARGETS", False);
    }

    void Open(int x, int y, int w, int h)
    {
        const int screen = DefaultScreen(m_d);
        m_win = XCreateSimpleWindow(m_d, RootWindow(m_d, screen), x, y, unsigned(w), unsigned(h), 1,
                                    BlackPixel(m_d, screen), WhitePixel(m_d, screen));
        XStoreName(m_d, m_win, "Xdnd Drag Source");
        // Expose triggers drawing and the ready line, and the button and motion masks drive the
        // drag. Client messages and selection requests need no mask.
        XSelectInput(m_d, m_win,
                     ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                         StructureNotifyMask);
        // The list is in place before the window is shown, so a site can read it as soon as an
        // enter message points to it.
        XChangeProperty(m_d, m_win, m_typeList, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(m_targets.data()), int(m_targets.size()));
        XMapWindow(m_d, m_win);
        m_w = w;
        m_h = h;
    }

    void Handle(XEvent& e)
    {
        switch (e.type) {
        case Expose:
            Draw();
            // Only the first Expose reports. By then the window is on the screen, so its origin is
            // asked from the server instead of repeating the x and y given to Open, which a window
            // manager may have changed.
            if (!m_ready) {
                m_ready = true;
                int rx = 0, ry = 0;
                Window child;
                XTranslateCoordinates(m_d, m_win, DefaultRootWindow(m_d), 0, 0, &rx, &ry, &child);
                Say("ready " + std::to_string(rx) + " " + std::to_string(ry) + " " + std::to_string(m_w) +
                    " " + std::to_string(m_h));
            }
            break;
        case ButtonPress:
            if (e.xbutton.button == Button1) {
                m_pressed = true;
                m_pressX = e.xbutton.x_root;
                m_pressY = e.xbutton.y_root;
            }
            break;
        case MotionNotify:
            Motion(e.xmotion.x_root, e.xmotion.y_root, e.xmotion.time);
            break;
        case ButtonRelease:
            if (e.xbutton.button == Button1)
                Release(e.xbutton.time);
            break;
        case ClientMessage:
            Message(e.xclient);
            break;
        case SelectionRequest:
            Request(e.xselectionrequest);
            break;
        default:
            break;
        }
    }

private:
    // Splits the text at newlines and draws one line per 14 pixels: "a\tb\nc" gives "a b" at
    // baseline 14 and "c" at 28. A newline at the very end adds no line, and empty text draws
    // nothing.
    void Draw()
    {
        GC gc = DefaultGC(m_d, DefaultScreen(m_d));
        int y = 14;
        size_t start = 0;
        while (start < m_text.size()) {
            size_t end = m_text.find('\n', start);
            if (end == std::string::npos)
                end = m_text.size();
            std::string line = m_text.substr(start, end - start);
            // Only this copy of the line changes; m_text keeps its tabs, which the site needs to
            // tell the cells apart.
            for (char& c : line)
                if (c == '\t')
                    c = ' ';
            XDrawString(m_d, m_win, gc, 4, y, line.c_str(), int(line.size()));
            y += 14;
            start = end + 1;
        }
    }

    /// The window under the root point that takes drops (XdndAware), searched from the top.
    Window SiteAt(int x, int y, int* pVersion)
    {
        Window w = DefaultRootWindow(m_d), child = None;
        int cx = 0, cy = 0;
        // Each round asks for the child of w under the point and goes one level down, starting at
        // the root. The first window with the property wins, so a window manager's frame without
        // it is passed through to the program's window inside.
        for (;;) {
            if (!XTranslateCoordinates(m_d, DefaultRootWindow(m_d), w, x, y, &cx, &cy, &child))
                return None;
            if (child == None)
                return None;
            // The source's own window is no site, so a release over it ends as a failed drag.
            if (child == m_win)
                return None;
            Atom type = None;
            int format = 0;
            unsigned long n = 0, after = 0;
            unsigned char* data = nullptr;
            // A length of 1 reads a single 32-bit item, the protocol version. Xlib hands items of
            // format 32 over as longs, which is why the data is read through an Atom pointer and
            // not as a 32-bit integer.
            if (XGetWindowProperty(m_d, child, m_aware, 0, 1, False, XA_ATOM, &type, &format, &n, &after,
                                   &data) == Success &&
                type == XA_ATOM && n == 1) {
                *pVersion = int(*reinterpret_cast<Atom*>(data));
                XFree(data);
                return child;
            }
            if (data)
                XFree(data);
            w = child;
        }
    }

    // Every drag message carries the source window in its first item, so the site knows whom to
    // answer; l1 to l4 fill the other four. With an empty event mask the server delivers it to the
    // client that created the window.
    void Send(Window to, Atom type, long l1, long l2, long l3, long l4)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.display = m_d;
        e.xclient.window = to;
        e.xclient.message_type = type;
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(m_win);
        e.xclient.data.l[1] = l1;
        e.xclient.data.l[2] = l2;
        e.xclient.data.l[3] = l3;
        e.xclient.data.l[4] = l4;
        XSendEvent(m_d, to, False, NoEventMask, &e);
        XFlush(m_d);
    }

    void Motion(int x, int y, Time t)
    {
        if (!m_pressed)
            return;
        if (!m_dragging) {
            // The distance is the sum of both axes, so a press at (100, 100) moved to (105, 102)
            // gives 7 and is still a click, while (105, 103) gives 8 and starts the drag.
            if (std::abs(x - m_pressX) + std::abs(y - m_pressY) < 8)
                return;
            m_dragging = true;
            m_site = None;
            m_accepted = false;
            // The selection is owned before any site hears of the drag, since a site may ask for
            // the data from its first message on. The grab then keeps motion and release coming
            // here while the pointer is over other windows.
            XSetSelectionOwner(m_d, m_selection, m_win, t);
            XGrabPointer(m_d, m_win, False, ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                         GrabModeAsync, None, None, t);
            Say("begin");
        }
        int version = 0;
        const Window site = SiteAt(x, y, &version);
        // On a change of site the old one gets its leave before the new one gets its enter, and
        // the enter precedes the first position. Clearing m_accepted keeps the old site's answer
        // from counting for the new one.
        if (site != m_site) {
            if (m_site != None)
                Send(m_site, m_leave, 0, 0, 0, 0);
            m_site = site;
            m_accepted = false;
            if (site != None) {
                // The lower of both versions goes into the top byte, and bit 0 says that there are
                // more than three types, to be read from the type list property. Version 5 gives
                // 0x05000001.
                const long v = version < 5 ? version : 5;
                Send(site, m_enter, (v << 24) | 1, long(m_targets[0]), long(m_targets[1]),
                     long(m_targets[2]));
            }
        }
        if (site != None) {
            // A move is proposed, as a spreadsheet proposes one without a key held.
            Send(site, m_position, 0, (long(x) << 16) | long(y), long(t), long(m_move));
            m_x = x;
            m_y = y;
        }
    }

    void Release(Time t)
    {
        m_pressed = false;
        // A press and release without enough movement ends here, with nothing reported.
        if (!m_dragging)
            return;
        XUngrabPointer(m_d, t);
        m_dragging = false;
        if (m_site == None) {
            Say("failed no site under the pointer");
            return;
        }
        // Dropped whatever the site answered, as that spreadsheet does.
        Send(m_site, m_drop, 0, long(t), 0, 0);
        m_dropped = true;
    }

    std::string ActionName(Atom a) const { return a == m_copy ? "copy" : a == m_move ? "move" : "none"; }

    void Message(const XClientMessageEvent& m)
    {
        // An answer from a site the pointer has already left is ignored, because its window no
        // longer equals m_site. Bit 0 of the second item tells whether the site would take the
        // drop; without it the action is reported as none.
        if (m.message_type == m_status && Window(m.data.l[0]) == m_site) {
            m_accepted = (m.data.l[1] & 1) != 0;
            Say("status " + (m_accepted ? ActionName(Atom(m.data.l[4])) : std::string("none")) + " " +
                std::to_string(m_x) + " " + std::to_string(m_y));
        } else if (m.message_type == m_finished && m_dropped) {
            m_dropped = false;
            m_site = None;
            Say("end accepted=" + std::to_string(m.data.l[1] & 1) +
                " action=" + ActionName(Atom(m.data.l[2])));
        }
    }

    // Answers a request for the selection by writing the data into a property of the requestor and
    // then notifying it. TARGETS gets the whole list without a "get" line; a target outside the
    // text names gets a refusal.
    void Request(const XSelectionRequestEvent& r)
    {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.display = r.display;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = r.target;
        reply.xselection.time = r.time;
        // None means refused, and stays so unless a branch below has stored data. The notice goes
        // out in either case, so the requestor is not left waiting.
        reply.xselection.property = None;
        char* name = XGetAtomName(m_d, r.target);
        const std::string sName = name ? name : "";
        if (name)
            XFree(name);
        // A requestor of the older convention names no property; the target's own atom then serves
        // as the property name.
        const Atom property = r.property != None ? r.property : r.target;
        if (r.target == m_targetsAtom) {
            XChangeProperty(m_d, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(m_targets.data()), int(m_targets.size()));
            reply.xselection.property = property;
        } else if (sName.rfind("text/plain", 0) == 0 || sName == "UTF-8" || sName == "UTF8_STRING" ||
                   sName == "STRING") {
            Say("get " + sName);
            XChangeProperty(m_d, r.requestor, property, r.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(m_text.data()), int(m_text.size()));
            reply.xselection.property = property;
        }
        XSendEvent(m_d, r.requestor, False, NoEventMask, &reply);
        XFlush(m_d);
    }

    Display* m_d;
    std::string m_text;
    std::vector<Atom> m_targets;
    Atom m_aware, m_selection, m_enter, m_position, m_status, m_leave, m_drop, m_finished, m_typeList, m_move,
        m_copy, m_targetsAtom;
    Window m_win = None;
    // The site last entered, None when there is none. It stays set after a drop until the finish
    // arrives or a new drag begins.
    Window m_site = None;
    int m_w = 0, m_h = 0;
    bool m_ready = false;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_accepted = false;
    bool m_dropped = false;
    int m_pressX = 0, m_pressY = 0;
    // Root position last sent to a site, printed with its status.
    int m_x = 0, m_y = 0;
};

} // namespace

int main(int argc, char** argv)
{
    // Has the kernel end this program when its parent dies, so a crashed test leaves no window
    // behind.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (argc != 6) {
        std::fputs("usage: velt_test_xdndsource FILE X Y W H\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fputs("no display\n", stderr);
        return 2;
    }
    CSource src(d, std::move(text));
    src.Open(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    XFlush(d);
    pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {0, POLLIN, 0}};
    for (;;) {
        // The queue is emptied before waiting, because events Xlib has already read no longer make
        // the connection readable and poll would sleep over them. XPending also sends out buffered
        // requests.
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            src.Handle(e);
        }
        if (poll(fds, 2, 1000) < 0)
            break;
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buf[256];
            // Input bytes are read and thrown away; only the end of input or a read error ends the
            // loop.
            if (read(0, buf, sizeof buf) <= 0)
                break;
        }
    }
    XCloseDisplay(d);
    return 0;
}
