// The test calculator and its tables, shared with the unit tests of this folder.
#include "../ResFixture.cpp"
