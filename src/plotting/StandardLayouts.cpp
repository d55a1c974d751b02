#include "plotting/PaneFactories.h"

// Each concrete layout of the library adds one line here, for example
//     RegisterLayout(PT_2V, PL_ANY, [] { return std::make_unique<C2VLayout>(); }, true);
void RegisterStandardLayouts() {}
