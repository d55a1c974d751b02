/*
 * Supplies the headless answers to user prompts and holds the process-wide pointer to the hooks in
 * force, which starts at the built-in default and is swapped without locking.
 */
#include "platform/UserHooks.h"

#include <cstdio>

namespace plat {

namespace {
UserHooks g_defaultHooks;
UserHooks* g_pHooks = &g_defaultHooks;
} // namespace

int DefaultButton(unsigned type)
{
    static const int buttons[][3] = {
        {IDOK, IDOK, IDOK},      {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, IDNO},        {IDRETRY, IDCANCEL, IDCANCEL},
    };
    // MB_YESNOCANCEL | MB_DEFBUTTON2 is 0x103: row 3, column 1, IDNO. Rows with fewer than three
    // buttons repeat their last one.
    unsigned kind = type & MB_TYPEMASK;
    if (kind > 5)
        kind = 0;
    unsigned def = (type & MB_DEFMASK) >> 8;
    if (def > 2)
        def = 0;
    return buttons[kind][def];
}

int UserHooks::MessageBox(std::string_view text, unsigned type, unsigned /*helpId*/)
{
    std::fprintf(stderr, "[message] %.*s\n", static_cast<int>(text.size()), text.data());
    return DefaultButton(type);
}

bool UserHooks::AskContinueAfterInternalError(std::string_view text)
{
    std::fprintf(stderr, "[internal error] %.*s\n", static_cast<int>(text.size()), text.data());
    return false;
}

UserHooks& Hooks()
{
    return *g_pHooks;
}

UserHooks* InstallHooks(UserHooks* hooks)
{
    UserHooks* old = g_pHooks;
    g_pHooks = hooks ? hooks : &g_defaultHooks;
    // Null stands for the built-in default, so handing the result back to InstallHooks restores
    // the earlier state, as ScopedHooks does.
    return old == &g_defaultHooks ? nullptr : old;
}

} // namespace plat
