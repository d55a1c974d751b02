// The calculators' and the viewer tests' results, built once for the viewer's window tests.
#include "../../viewer/ViewerFixture.cpp"
