// The model files of the set-up tests, built into the window tests of the sheets that use them.

#include "../../setup/PredFixture.cpp"
