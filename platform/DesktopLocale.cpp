/*
 * Reads a locale's decimal sign from a temporary locale object holding just its numeric part, so
 * the process's own locale stays unchanged; the environment lookup passes its first non-empty
 * variable to the same function.
 */
#include "platform/DesktopLocale.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <langinfo.h>
#include <locale.h>

namespace plat {

char DecimalSignOfLocale(const char* sLocale)
{
    if (!sLocale || !*sLocale || std::strcmp(sLocale, "C") == 0 || std::strcmp(sLocale, "POSIX") == 0 ||
        std::strncmp(sLocale, "C.", 2) == 0)
        return 0;
    locale_t loc = newlocale(LC_NUMERIC_MASK, sLocale, locale_t(0));
    if (loc == locale_t(0))
        return 0;
    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    // The sign is copied here because radix may point into the locale that is freed next.
    const char c = radix && (radix[0] == '.' || radix[0] == ',') && radix[1] == 0 ? radix[0] : 0;
    freelocale(loc);
    return c;
}

char DesktopDecimalSign()
{
    // The variables in the order the C library reads them for LC_NUMERIC.
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v)
            return DecimalSignOfLocale(v);
    }
    return 0;
}

} // namespace plat
