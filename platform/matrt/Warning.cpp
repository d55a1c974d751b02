/*
 * Sends warning text through one shared handler pointer, which is never null: it starts at the
 * printing default, and installing null puts that default back.
 */
#include "platform/matrt/Warning.h"

#include <cstdio>

namespace matrt {

namespace {

void PrintWarning(std::string_view text)
{
    std::fputs("Warning: ", stdout);
    // Written by length, since a string_view need not end in a null character.
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

WarningHandler g_handler = &PrintWarning;

} // namespace

void Warning(std::string_view text)
{
    g_handler(text);
}

WarningHandler SetWarningHandler(WarningHandler handler)
{
    WarningHandler old = g_handler;
    g_handler = handler ? handler : &PrintWarning;
    return old;
}

} // namespace matrt
