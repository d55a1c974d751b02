#include "plotting/PaneFactories.h"
#include "plotting/TwoVectorLayout.h"

#include <memory>

// Each concrete layout of the library adds one line here.
void RegisterStandardLayouts()
{
    RegisterLayout(
        PT_2V, PL_ANY, [] { return std::make_unique<C2VLayout>(); }, true);
}
