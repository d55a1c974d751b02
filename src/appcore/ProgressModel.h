#pragma once
// The progress dialog models live with the result base, which creates them for its calculators.
#include "results/ProgressModel.h"
