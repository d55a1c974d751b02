#pragma once
// An environment variable set (or taken away) for a scope, its old value back afterwards; and the
// desktop of a decimal comma, for the tests of what the program says to it.

#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>

namespace test {

/// Sets `sName` to `sValue` (null: unsets it) for the scope.
class CEnvScope {
public:
    CEnvScope(const char* sName, const char* sValue) : m_sName(sName)
    {
        if (const char* v = std::getenv(sName))
            m_old = v;
        if (sValue)
            ::setenv(sName, sValue, 1);
        else
            ::unsetenv(sName);
    }
    ~CEnvScope()
    {
        if (m_old)
            ::setenv(m_sName.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_sName.c_str());
    }
    CEnvScope(const CEnvScope&) = delete;
    CEnvScope& operator=(const CEnvScope&) = delete;

private:
    std::string m_sName;
    std::optional<std::string> m_old;
};

/// Whether the locale is installed.
inline bool LocaleInstalled(const char* sLocale)
{
    locale_t loc = newlocale(LC_NUMERIC_MASK, sLocale, locale_t(0));
    if (loc == locale_t(0))
        return false;
    freelocale(loc);
    return true;
}

/// The desktop's language settings for the scope: LC_ALL names `sLocale` ("de_DE.UTF-8" writes
/// numbers with a decimal comma, "en_US.UTF-8" with a point). Only the environment changes, as the
/// desktop's sign is read from it: the process's own locale stays.
class CDesktopLocaleScope {
public:
    explicit CDesktopLocaleScope(const char* sLocale) : m_all("LC_ALL", sLocale) {}

private:
    CEnvScope m_all;
};

} // namespace test
