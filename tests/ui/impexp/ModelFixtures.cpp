// The model files of the set-up tests, for the model export walks.

#include "../../setup/PredFixture.cpp"
