#pragma once
// The windows of another process on the test's display (the dialogs a library shows in the helper
// process), reached over a display connection of their own, as a person reaches them: found by
// their titles, given the focus, sent keys. For a thread of the test while the program waits for
// that process; nothing here touches the toolkit.

#include <atomic>
#include <chrono>
#include <string>

namespace test {

/// A top-level window's place on the screen, its frame aside.
struct SForeignRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Intersects(const SForeignRect& o) const
    {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    bool Contains(const SForeignRect& o) const
    {
        return o.x >= x && o.y >= y && o.x + o.width <= x + width && o.y + o.height <= y + height;
    }
};

class CForeignDisplay {
public:
    CForeignDisplay();
    ~CForeignDisplay();
    CForeignDisplay(const CForeignDisplay&) = delete;
    CForeignDisplay& operator=(const CForeignDisplay&) = delete;
    /// The display and the test extension that sends keys are there.
    bool IsOpen() const;

    /// The shown top-level window whose title is `sTitle` (begins with it, `bPrefix`), or 0.
    unsigned long Find(const std::string& sTitle, bool bPrefix = false);
    /// Find until it answers a window, `limit` passes or `stop` holds; 0 then.
    unsigned long WaitFor(const std::string& sTitle, bool bPrefix, std::chrono::milliseconds limit,
                          const std::atomic<bool>& stop);
    /// Waits until no window answers Find (true), or `limit` passes or `stop` holds (false).
    bool WaitGone(const std::string& sTitle, bool bPrefix, std::chrono::milliseconds limit,
                  const std::atomic<bool>& stop);
    std::string Title(unsigned long w);
    SForeignRect Rect(unsigned long w);
    /// The whole screen.
    SForeignRect Screen();
    /// Raises the window and gives it the focus.
    void Focus(unsigned long w);
    /// Presses and releases the key `keysym` (an X key symbol), with `modifier`'s key held when
    /// it is not 0.
    void Key(unsigned long keysym, unsigned long modifier = 0);

private:
    struct Impl;
    Impl* m_p;
};

/// Saves the whole screen as build/test-screens/<name>.png, as SaveScreenshot does but without the
/// toolkit (from a thread of the test); the path, or "" when the picture could not be taken.
std::string SaveScreenshotOfDisplay(const std::string& name);

} // namespace test
