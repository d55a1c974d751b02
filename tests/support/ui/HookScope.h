#pragma once
// Dialog handlers, choosers and askers installed for one test (or one fixture), put back as they
// were when the scope ends, so that the next test of the same program starts from the program's
// own state.
//
//   HookScope hooks;
//   hooks.Install(SetImportFileChooser, [](CFileFilterManager&, std::string& s) { ... });
//   hooks.Install(&CStdEditorDoc::SetSaveAsChooser, ...);
//   hooks.Pair(InstallFormatDialogs, RemoveFormatDialogs);
//
// A setter given to Install returns the handler it replaces.

#include <functional>
#include <utility>
#include <vector>

namespace test {

class HookScope {
public:
    HookScope() = default;
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;
    ~HookScope() { Restore(); }

    /// Installs `handler` through `set` (which returns the handler it replaces); the old one comes
    /// back when the scope ends.
    template <class Set, class Handler>
    void Install(Set set, Handler&& handler)
    {
        auto old = set(std::forward<Handler>(handler));
        m_undo.emplace_back([set, old = std::move(old)]() mutable { set(std::move(old)); });
    }
    /// Runs `install` now and `remove` when the scope ends.
    template <class Do, class Undo>
    void Pair(Do install, Undo remove)
    {
        install();
        m_undo.emplace_back(std::move(remove));
    }
    /// Runs `f` when the scope ends (before what was installed earlier is put back).
    void OnEnd(std::function<void()> f) { m_undo.push_back(std::move(f)); }
    /// Puts everything back now, the last installed first.
    void Restore()
    {
        while (!m_undo.empty()) {
            auto f = std::move(m_undo.back());
            m_undo.pop_back();
            f();
        }
    }

private:
    std::vector<std::function<void()>> m_undo;
};

} // namespace test
