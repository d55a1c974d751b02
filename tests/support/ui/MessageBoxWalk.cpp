/*
 * Reads and answers GTK message boxes through toolkit functions found by name at run time.
 * MessageBoxWalk takes a box in Enter, before its loop runs, and its timer then polls Seen from
 * Notify: the first poll that finds a toolkit window only connects OnDraw, and a later one, after
 * the drawing, lets the step run. BoxAsShown works earlier: a hook on the toolkit's map signal
 * records the buttons. It finds the box through modalwatch::Shown, so the watch must be installed.
 */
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
    // Searches the libraries already loaded into the program and gives null for a name none of
    // them exports, so callers check the pointer before using it.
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
    // A button added under a response other than these four is left out of the list.
    constexpr int kResponses[] = {-5 /* OK */, -8 /* Yes */, -9 /* No */, -6 /* Cancel */};
    for (const int r : kResponses) {
        void* b = forResponse(dlg, r);
        if (!b)
            continue;
        SBoxButton button;
        const char* text = label(b);
        // Drops the underscore that marks the mnemonic, so "_Yes" is listed as "Yes"; a null label
        // counts as empty.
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
        button.nResponse = r;
        WidgetMiddleOnScreen(b, button.x, button.y);
        out.push_back(button);
    }
    // The buttons were gathered by response, so their place on the screen decides here: Yes at x
    // 300, No at 200 and Cancel at 100 come out as Cancel, No, Yes.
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
        // Ended even so, since the box's modal loop would otherwise go on waiting for an answer.
        EndDialog(box, false);
        return;
    }
    wxUIActionSimulator sim;
    sim.MouseMove(it->x, it->y);
    // Events run between the move and the click, so that the toolkit can take in the pointer's new
    // place before the button goes down.
    PumpEvents(2);
    sim.MouseClick();
}

// Without the toolkit's function or window it falls back to EndDialog, where only -5 and -8 count
// as accepting; -6, -9 and other numbers pass false.
void RespondToBox(wxMessageDialog& box, int nResponse)
{
    using Response = void (*)(void*, int);
    static auto respond = reinterpret_cast<Response>(Symbol("gtk_dialog_response"));
    if (respond && box.GetHandle())
        respond(box.GetHandle(), nResponse);
    else
        EndDialog(box, nResponse == -5 || nResponse == -8);
}

WindowShown::~WindowShown()
{
    // The draw handler holds this object's address, so it must not stay connected once the object
    // is gone.
    Forget();
}

void WindowShown::Follow(wxWindow& window)
{
    Forget();
    m_pWindow = &window;
}

// Uses m_pWindow before clearing it, so it has to run while the followed window still exists;
// MessageBoxWalk calls it from Exit, as the box leaves its loop.
void WindowShown::Forget()
{
    // A window still shown keeps drawing: the handler goes now (a window the toolkit destroyed
    // took its handlers with it).
    using Disconnect = void (*)(void*, unsigned long);
    static auto disconnect = reinterpret_cast<Disconnect>(Symbol("g_signal_handler_disconnect"));
    if (m_nDraw && m_pWindow && m_pWindow->GetHandle() == m_pWidget && disconnect)
        disconnect(m_pWidget, m_nDraw);
    m_pWindow = nullptr;
    m_pWidget = nullptr;
    m_nDraw = 0;
    m_bDrawn = false;
}

// Acts on one drawing only: it disconnects itself and zeroes m_nDraw, so that Forget does not
// disconnect the same handler a second time.
int WindowShown::OnDraw(void* widget, void*, void* self)
{
    using Disconnect = void (*)(void*, unsigned long);
    static auto disconnect = reinterpret_cast<Disconnect>(Symbol("g_signal_handler_disconnect"));
    auto* me = static_cast<WindowShown*>(self);
    me->m_bDrawn = true;
    if (me->m_nDraw && disconnect)
        disconnect(widget, me->m_nDraw);
    me->m_nDraw = 0;
    return 0; // drawing goes on
}

// Needs at least two calls to become true: the one that first meets the toolkit window connects
// the handler and returns false, and a later one finds m_bDrawn set by OnDraw. Before the window
// is made it just returns false.
bool WindowShown::Seen()
{
    using Flag = int (*)(void*);
    using Connect = unsigned long (*)(void*, const char*, void (*)(), void*, void*, int);
    using QueueDraw = void (*)(void*);
    using Window = void* (*)(void*);
    using State = int (*)(void*);
    static auto mapped = reinterpret_cast<Flag>(Symbol("gtk_widget_get_mapped"));
    static auto connect = reinterpret_cast<Connect>(Symbol("g_signal_connect_data"));
    static auto queueDraw = reinterpret_cast<QueueDraw>(Symbol("gtk_widget_queue_draw"));
    static auto window = reinterpret_cast<Window>(Symbol("gtk_widget_get_window"));
    static auto state = reinterpret_cast<State>(Symbol("gdk_window_get_state"));
    if (!m_pWindow || !m_pWindow->GetHandle() || !mapped || !connect || !queueDraw || !window || !state)
        return false;
    void* widget = m_pWindow->GetHandle();
    if (widget != m_pWidget) {
        // The window is made: its next drawing (after its layout, as every drawing is) is awaited,
        // asked for in case it was drawn before it was watched.
        constexpr int kAfter = 1; // G_CONNECT_AFTER: once the box and its buttons are drawn
        m_pWidget = widget;
        m_bDrawn = false;
        m_nDraw = connect(widget, "draw", reinterpret_cast<void (*)()>(&WindowShown::OnDraw), this, nullptr,
                          kAfter);
        queueDraw(widget);
        return false;
    }
    // Shown by the display too (GDK_WINDOW_STATE_WITHDRAWN cleared by its word that the window is
    // mapped, where a window manager has placed it first).
    constexpr int kWithdrawn = 1;
    // A widget not yet mapped gives null here, which also keeps the state from being asked of no
    // window. State 4 passes (4 & 1 is 0), state 1 or 5 does not.
    void* gdkWindow = mapped(widget) ? window(widget) : nullptr;
    return m_bDrawn && gdkWindow && (state(gdkWindow) & kWithdrawn) == 0;
}

BoxAsShown::BoxAsShown()
{
    using Type = unsigned long (*)();
    using Lookup = unsigned (*)(const char*, unsigned long);
    using AddHook =
        unsigned long (*)(unsigned, unsigned, int (*)(void*, unsigned, const void*, void*), void*, void*);
    auto widgetType = reinterpret_cast<Type>(Symbol("gtk_widget_get_type"));
    auto lookup = reinterpret_cast<Lookup>(Symbol("g_signal_lookup"));
    auto addHook = reinterpret_cast<AddHook>(Symbol("g_signal_add_emission_hook"));
    if (!widgetType || !lookup || !addHook) {
        ADD_FAILURE() << "the toolkit's signals are not there";
        return;
    }
    // An emission hook is called for this signal on every widget in the program, not just on
    // message boxes, so OnMap has to pick out the box.
    m_nSignal = lookup("map", widgetType());
    m_nHook = addHook(m_nSignal, 0, &BoxAsShown::OnMap, this, nullptr);
}

// The hook was given this object's address and must go with it. If the constructor could not add
// it, m_nHook is 0 and the check below fails as well.
BoxAsShown::~BoxAsShown()
{
    using RemoveHook = void (*)(unsigned, unsigned long);
    static auto removeHook = reinterpret_cast<RemoveHook>(Symbol("g_signal_remove_emission_hook"));
    if (m_nHook && removeHook)
        removeHook(m_nSignal, m_nHook);
    EXPECT_TRUE(m_bSeen) << "no message box was shown";
}

// Each path returns 1 to keep the hook: on 0 GLib would drop it, and the destructor would then
// remove an id that no longer exists.
int BoxAsShown::OnMap(void*, unsigned nValues, const void* values, void* pSelf)
{
    // Mirrors the layout of GLib's GList, so the order of the fields must stay.
    struct SList {
        void* data;
        SList* next;
        SList* prev;
    };
    using Object = void* (*)(const void*);
    using ForResponse = void* (*)(void*, int);
    using Parent = void* (*)(void*);
    using Children = SList* (*)(void*);
    using FreeList = void (*)(SList*);
    static auto object = reinterpret_cast<Object>(Symbol("g_value_get_object"));
    static auto forResponse = reinterpret_cast<ForResponse>(Symbol("gtk_dialog_get_widget_for_response"));
    static auto parent = reinterpret_cast<Parent>(Symbol("gtk_widget_get_parent"));
    static auto children = reinterpret_cast<Children>(Symbol("gtk_container_get_children"));
    static auto freeList = reinterpret_cast<FreeList>(Symbol("g_list_free"));
    auto* self = static_cast<BoxAsShown*>(pSelf);
    void* widget = nValues > 0 && object ? object(values) : nullptr; // the first value: the widget
    // Once a box has been recorded, later ones are ignored.
    if (self->m_bSeen || !widget || !forResponse || !parent || !children || !freeList)
        return 1;
    // The box among the modal dialogs shown: it has entered its loop, which has not run yet.
    const std::vector<wxDialog*>& shown = modalwatch::Shown();
    // Comparing handles leaves out the box's own children, whose map signals arrive here too.
    const auto it = std::find_if(shown.begin(), shown.end(), [&](wxDialog* d) {
        return dynamic_cast<wxMessageDialog*>(d) && d->GetHandle() == widget;
    });
    if (it == shown.end())
        return 1;
    // Set before the buttons are read, so a box with none of the known responses counts as seen
    // and leaves `buttons` empty.
    self->m_bSeen = true;
    const std::vector<SBoxButton> buttons = BoxButtons(static_cast<wxMessageDialog&>(**it));
    if (buttons.empty())
        return 1;
    // The row of the buttons in its order, each found among them by its response.
    void* row = parent(forResponse(widget, buttons[0].nResponse));
    SList* list = row ? children(row) : nullptr;
    // The row decides the order, not the sorting by x in BoxButtons; a child that answers to none
    // of the listed responses is skipped. A row of Cancel and a default OK gives "Cancel", "OK
    // (default)".
    for (SList* l = list; l; l = l->next)
        for (const SBoxButton& b : buttons)
            if (forResponse(widget, b.nResponse) == l->data)
                self->buttons.push_back(b.sLabel + (b.bDefault ? " (default)" : ""));
    // The list belongs to the caller, the widgets in it do not: only the list is freed.
    freeList(list);
    return 1; // stays until this object goes
}

MessageBoxWalk::MessageBoxWalk(std::function<void(wxMessageDialog&)> step) : m_step(std::move(step))
{
    Register();
}

// Ends the polling and the hook first, so neither calls into an object being destroyed.
MessageBoxWalk::~MessageBoxWalk()
{
    Stop();
    Unregister();
    EXPECT_TRUE(m_bDone) << "no message box was shown";
}

// Takes a box only while none is followed and none has been answered, so a second box opened over
// the first is left alone. Returning wxID_NONE lets the dialog run as usual.
int MessageBoxWalk::Enter(wxDialog* d)
{
    if (auto* m = dynamic_cast<wxMessageDialog*>(d); m && !m_shown.Box() && !m_bDone) {
        m_shown.Follow(*m);
        Start(50);
    }
    return wxID_NONE;
}

// Clearing the box makes Closed true after the step. If the box ended before it was seen, m_bDone
// is still false and Enter takes the next one.
void MessageBoxWalk::Exit(wxDialog* d)
{
    if (d == m_shown.Box())
        m_shown.Forget();
}

void MessageBoxWalk::Notify()
{
    if (!m_shown.Seen())
        return;
    // Stopped and marked done before the step runs: events handled within the step could otherwise
    // fire the timer again and run it twice.
    Stop();
    m_bDone = true;
    // Sets the pump depth to 0 for the step, so a dialog the step opens itself is not reported as
    // unexpected.
    const TestStep own;
    m_step(*m_shown.Box());
}

} // namespace test
