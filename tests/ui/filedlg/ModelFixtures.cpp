// The model files of the set-up tests, built into the walks that choose models.

#include "../../setup/PredFixture.cpp"
