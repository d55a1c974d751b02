// The table plot fixtures, built into the reference tests too.
#include "../TableFixture.cpp"
