// The desktop's decimal sign: read from the locale the environment names, in the C library's order
// of the variables; nothing for the C locale and for a locale that is not installed.

#include "platform/DesktopLocale.h"
#include "support/EnvScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>

namespace {

using test::CEnvScope;

bool Installed(const char* sLocale)
{
    return test::LocaleInstalled(sLocale);
}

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
