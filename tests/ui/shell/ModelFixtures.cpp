// The model files of the set-up tests, built into the window tests that open results.

#include "../../setup/PredFixture.cpp"
