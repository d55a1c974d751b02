/*
 * Formats printf-style text in up to two passes: the first fills a stack buffer and yields the
 * full length, the second runs only when the text did not fit. A scope object holds the calling
 * thread in the C locale meanwhile.
 */
#include "base/Format.h"

#include <clocale>
#include <cstdio>
#include <locale.h>
#include <vector>

namespace {

// The C locale, made once; uselocale switches only the calling thread.
locale_t CLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

class CScopedCLocale {
public:
    CScopedCLocale() : m_old(uselocale(CLocale())) {}
    ~CScopedCLocale() { uselocale(m_old); }
    CScopedCLocale(const CScopedCLocale&) = delete;
    CScopedCLocale& operator=(const CScopedCLocale&) = delete;

private:
    locale_t m_old;
};

} // namespace

std::string StrFormatV(const char* format, va_list args, int* pStatus)
{
    int status = 0;
    if (!pStatus)
        pStatus = &status;
    *pStatus = 0;
    if (!format)
        return {};
    CScopedCLocale cLocale;
    char small[256];
    va_list copy;
    // vsnprintf uses up the list it is given, so each pass gets its own copy of args.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    *pStatus = n;
    if (n < 0)
        return {};
    // n leaves out the terminating zero: 255 characters still fit here, 256 need the second pass
    // with 257 bytes.
    if (static_cast<size_t>(n) < sizeof small)
        return std::string(small, static_cast<size_t>(n));
    std::vector<char> big(static_cast<size_t>(n) + 1);
    va_copy(copy, args);
    std::vsnprintf(big.data(), big.size(), format, copy);
    va_end(copy);
    return std::string(big.data(), static_cast<size_t>(n));
}

std::string StrFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string s = StrFormatV(format, args);
    va_end(args);
    return s;
}
