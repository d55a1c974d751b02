// The desktop's decimal sign: read from the locale the environment names, in the C library's order
// of the variables; nothing for the C locale and for a locale that is not installed.

#include "platform/DesktopLocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>

namespace {

bool Installed(const char* sLocale)
{
    locale_t loc = newlocale(LC_NUMERIC_MASK, sLocale, locale_t(0));
    if (loc == locale_t(0))
        return false;
    freelocale(loc);
    return true;
}

/// Sets an environment variable for the scope, and puts the old value back.
class CEnvScope {
public:
    CEnvScope(const char* sName, const char* sValue) : m_sName(sName)
    {
        if (const char* v = std::getenv(sName))
            m_old = v;
        if (sValue)
            setenv(sName, sValue, 1);
        else
            unsetenv(sName);
    }
    ~CEnvScope()
    {
        if (m_old)
            setenv(m_sName.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_sName.c_str());
    }

private:
    std::string m_sName;
    std::optional<std::string> m_old;
};

} // namespace

TEST(DesktopLocale, TheLocalesDecimalSign)
{
    struct Case {
        const char* locale;
        char sign;
        bool bNeedsInstalled;
    };
    const Case cases[] = {
        {"C", 0, false},
        {"POSIX", 0, false},
        {"C.UTF-8", 0, false},
        {"", 0, false},
        {"xx_YY.UTF-8", 0, false},
        {"de_DE.UTF-8", ',', true},
        {"fr_FR.UTF-8", ',', true},
        {"en_US.UTF-8", '.', true},
        {"ja_JP.UTF-8", '.', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        if (c.bNeedsInstalled && !Installed(c.locale))
            continue; // this machine has no such locale
        EXPECT_EQ(plat::DecimalSignOfLocale(c.locale), c.sign);
    }
}

TEST(DesktopLocale, TheEnvironmentInTheLibrarysOrder)
{
    if (!Installed("de_DE.UTF-8") || !Installed("en_US.UTF-8"))
        GTEST_SKIP() << "needs the de_DE.UTF-8 and en_US.UTF-8 locales";
    {
        CEnvScope all("LC_ALL", "de_DE.UTF-8"), num("LC_NUMERIC", "en_US.UTF-8"), lang("LANG", "en_US.UTF-8");
        EXPECT_EQ(plat::DesktopDecimalSign(), ',');
    }
    {
        CEnvScope all("LC_ALL", nullptr), num("LC_NUMERIC", "en_US.UTF-8"), lang("LANG", "de_DE.UTF-8");
        EXPECT_EQ(plat::DesktopDecimalSign(), '.');
    }
    {
        CEnvScope all("LC_ALL", nullptr), num("LC_NUMERIC", nullptr), lang("LANG", "de_DE.UTF-8");
        EXPECT_EQ(plat::DesktopDecimalSign(), ',');
    }
    {
        CEnvScope all("LC_ALL", nullptr), num("LC_NUMERIC", nullptr), lang("LANG", nullptr);
        EXPECT_EQ(plat::DesktopDecimalSign(), 0);
    }
}
