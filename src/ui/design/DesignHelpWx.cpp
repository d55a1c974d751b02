/*
 * Routes both the setting and the showing of help through one hook, a function-local static built
 * on first use.
 */
#include "ui/design/DesignHelpWx.h"

#include "base/ErrorMsg.h"
#include "base/HelpHook.h"

#include <exception>

namespace {

CHelpHook& Help()
{
    static CHelpHook hook;
    return hook;
}

} // namespace

void SetDesignDlgHelp(std::function<void(int32_t nContext)> help)
{
    Help().Set(std::move(help));
}

bool ShowDesignHelp(int32_t nContext)
{
    return Help().Show(nContext);
}
