#pragma once
// The slot through which a family of dialogs shows its help topics: the application installs the
// function that opens a topic, tests may leave it empty.

#include "base/ErrorMsg.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

class CHelpHook {
public:
    void Set(std::function<void(int32_t nContext)> f) { m_f = std::move(f); }
    bool IsSet() const { return static_cast<bool>(m_f); }

    /// Opens topic nContext; false when no help is installed. A failure is reported in the error
    /// box, never thrown, so an event handler may call it directly.
    bool Show(int32_t nContext) const
    {
        if (!m_f)
            return false;
        try {
            m_f(nContext);
        } catch (...) {
            ReportCaughtException("Unable to show help", std::current_exception());
        }
        return true;
    }

private:
    std::function<void(int32_t)> m_f;
};
