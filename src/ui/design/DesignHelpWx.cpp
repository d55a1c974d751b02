#include "ui/design/DesignHelpWx.h"

#include "base/ErrorMsg.h"

#include <exception>

namespace {

std::function<void(int32_t)>& Help()
{
    static std::function<void(int32_t)> h;
    return h;
}

} // namespace

void SetDesignDlgHelp(std::function<void(int32_t nContext)> help)
{
    Help() = std::move(help);
}

bool ShowDesignHelp(int32_t nContext)
{
    if (!Help())
        return false;
    try {
        Help()(nContext);
    } catch (...) {
        ReportCaughtException("Unable to show help", std::current_exception());
    }
    return true;
}
