/*
 * Searches the X window tree by title, over a connection opened for this object alone, and drives
 * the windows found with focus changes and synthetic key events. Callers usually wait for a
 * window, focus it and then send keys, because a key goes to whatever holds the focus. The waits
 * poll the tree until they succeed, time out or see the stop flag. The screenshot helper is
 * independent of that connection and runs an external command.
 */
#include "support/ui/ForeignWindows.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace test {

namespace {

using FakeKeyFn = int (*)(Display*, unsigned int, int, unsigned long);

// "Open file" matches the title "Open" as a prefix but not as a whole; rfind from position 0 tests
// just the start of the name.
bool TitleMatches(const char* name, const std::string& title, bool bPrefix)
{
    const std::string n(name);
    return bPrefix ? n.rfind(title, 0) == 0 : n == title;
}

} // namespace

// Holds the Xlib types and handles, which keeps the X headers out of the class's header.
struct CForeignDisplay::Impl {
    Display* d = nullptr;
    void* xtst = nullptr;
    FakeKeyFn fake = nullptr;

    /// A window whose title matches, among `w` and its descendants down to the windows a window
    /// manager's frames hold.
    Window Find(Window w, const std::string& title, bool bPrefix, int depth = 0)
    {
        char* name = nullptr;
        if (XFetchName(d, w, &name) && name) {
            const bool same = TitleMatches(name, title, bPrefix);
            XFree(name);
            XWindowAttributes a{};
            // A matching window that is not viewable is passed over, but its children are still
            // searched.
            if (same && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable)
                return w;
        }
        // The root is depth 0, so titles are compared down to depth 3, whose children are not
        // visited.
        if (depth > 2)
            return 0;
        Window root = 0, parent = 0, *kids = nullptr;
        unsigned n = 0;
        Window found = 0;
        if (XQueryTree(d, w, &root, &parent, &kids, &n)) {
            for (unsigned i = 0; i < n && !found; ++i)
                found = Find(kids[i], title, bPrefix, depth + 1);
            if (kids)
                XFree(kids);
        }
        return found;
    }
};

CForeignDisplay::CForeignDisplay() : m_p(new Impl)
{
    // The library is loaded at run time; if it or the symbol is absent, `fake` stays null and
    // IsOpen answers false, while the title search still works.
    m_p->xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    m_p->fake = m_p->xtst ? reinterpret_cast<FakeKeyFn>(dlsym(m_p->xtst, "XTestFakeKeyEvent")) : nullptr;
    m_p->d = XOpenDisplay(nullptr);
}

CForeignDisplay::~CForeignDisplay()
{
    // The display closes before the library is unloaded, because an X extension can have close
    // hooks registered on the display that live in that library.
    if (m_p->d)
        XCloseDisplay(m_p->d);
    if (m_p->xtst)
        dlclose(m_p->xtst);
    delete m_p;
}

bool CForeignDisplay::IsOpen() const
{
    return m_p->d && m_p->fake;
}

unsigned long CForeignDisplay::Find(const std::string& sTitle, bool bPrefix)
{
    return m_p->d ? m_p->Find(DefaultRootWindow(m_p->d), sTitle, bPrefix) : 0;
}

unsigned long CForeignDisplay::WaitFor(const std::string& sTitle, bool bPrefix,
                                       std::chrono::milliseconds limit, const std::atomic<bool>& stop)
{
    // The search comes before the time check, so even a limit of 0 gets one look. The stop flag is
    // noticed after the current 100 ms sleep.
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (const unsigned long w = Find(sTitle, bPrefix))
            return w;
        if (stop || std::chrono::steady_clock::now() >= end)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

bool CForeignDisplay::WaitGone(const std::string& sTitle, bool bPrefix, std::chrono::milliseconds limit,
                               const std::atomic<bool>& stop)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (!Find(sTitle, bPrefix))
            return true;
        if (stop || std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

std::string CForeignDisplay::Title(unsigned long w)
{
    char* name = nullptr;
    std::string title;
    if (m_p->d && XFetchName(m_p->d, w, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

SForeignRect CForeignDisplay::Rect(unsigned long w)
{
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame, so the origin is translated to root coordinates. If either call fails, width and
    // height stay 0.
    SForeignRect r;
    XWindowAttributes a{};
    Window child = 0;
    if (m_p->d && XGetWindowAttributes(m_p->d, w, &a) &&
        XTranslateCoordinates(m_p->d, w, DefaultRootWindow(m_p->d), 0, 0, &r.x, &r.y, &child)) {
        r.width = a.width;
        r.height = a.height;
    }
    return r;
}

SForeignRect CForeignDisplay::Screen()
{
    return m_p->d ? Rect(DefaultRootWindow(m_p->d)) : SForeignRect();
}

// The window must be viewable, as those from Find were when found, since X refuses the focus to
// others.
void CForeignDisplay::Focus(unsigned long w)
{
    if (!m_p->d)
        return;
    XRaiseWindow(m_p->d, w);
    XSetInputFocus(m_p->d, w, RevertToParent, CurrentTime);
    XSync(m_p->d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

void CForeignDisplay::Key(unsigned long keysym, unsigned long modifier)
{
    if (!IsOpen())
        return;
    // A keysym is reduced to a physical key, so the symbols for "a" and "A" give the same code; a
    // capital needs Shift passed as `modifier`.
    const unsigned code = XKeysymToKeycode(m_p->d, keysym);
    const unsigned mod = modifier ? XKeysymToKeycode(m_p->d, modifier) : 0;
    // The modifier goes down before the key and comes up after it, so that the key is seen as
    // modified.
    if (mod)
        m_p->fake(m_p->d, mod, 1, 0);
    m_p->fake(m_p->d, code, 1, 0);
    m_p->fake(m_p->d, code, 0, 0);
    if (mod)
        m_p->fake(m_p->d, mod, 0, 0);
    XSync(m_p->d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
}

std::string SaveScreenshotOfDisplay(const std::string& name)
{
    // The name becomes part of a shell command and a file name, so a character other than a
    // letter, digit, "-" or "_" yields "": "main-1" passes, "main 1" does not.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            return {};
    std::error_code ec;
    std::filesystem::create_directories(VELTRANE_SCREENS_DIR, ec);
    const std::string path = std::string(VELTRANE_SCREENS_DIR) + "/" + name + ".png";
    if (std::system(("import -window root '" + path + "' 2>/dev/null").c_str()) != 0)
        return {};
    return path;
}

} // namespace test
