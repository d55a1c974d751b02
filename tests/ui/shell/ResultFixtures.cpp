// The results of the calculators, the viewer tests and the plot-selection tests, built once for
// the shell's window tests (with the calculators' table and run helpers).
#include "../../plotselect/SelFixture.cpp"
