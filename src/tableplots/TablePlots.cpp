#include "tableplots/TablePlots.h"

#include <mutex>

void RegisterTablePlots()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Each table plot adds its registration here as it lands.
    });
}
