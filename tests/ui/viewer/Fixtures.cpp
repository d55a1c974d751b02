// The calculators', the viewer tests' and the plot-selection tests' results, built once for the viewer's
// window tests.
#include "../../plotselect/SelFixture.cpp"
