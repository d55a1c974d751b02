/*
 * Counts the wait cursors an object began, so that its destructor ends exactly those and no other
 * object's.
 */
#include "base/Hourglass.h"

#include "base/Assert.h"

#include "platform/UserHooks.h"

CHourglass::CHourglass(bool bShow)
{
    if (bShow)
        Show(true);
}

CHourglass::CHourglass(const char* sStatusText)
{
    Show(true);
    SetStatusText(sStatusText);
}

CHourglass::~CHourglass()
{
    // Each Show(false) lowers m_nShown by one, which ends the loop.
    while (m_nShown > 0)
        Show(false);
    RestoreStatusText();
}

void CHourglass::Show(bool bShow)
{
    if (bShow) {
        plat::Hooks().BeginWaitCursor();
        ++m_nShown;
    } else if (m_nShown > 0) {
        plat::Hooks().EndWaitCursor();
        --m_nShown;
    }
}

void CHourglass::SetStatusText(const char* sStatusText)
{
    // Tested before the text, so without a main window even a null text raises no check.
    if (!plat::Hooks().HasMainWindow())
        return;
    if (!VCHECK(sStatusText != nullptr, "CHourglass::SetStatusText-1"))
        return;
    plat::Hooks().SetStatusText(sStatusText);
}

void CHourglass::RestoreStatusText()
{
    if (plat::Hooks().HasMainWindow())
        plat::Hooks().RestoreStatusText();
}
