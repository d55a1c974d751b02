#pragma once
// Object warnings of a calibration after a components, issued through issueow.

#include <cstdint>

/// Checks X (selector 1) or Y (selector 2) after a components: extreme and badly described
/// samples, elements and variables, small explained variance and suspicious relations of the
/// calibration and validation totals. Per-sample and per-variable variances have rows 0..A
/// (leading dimension A + 1); the totals hold entries 0..A; L is A x n; E is n x nvar. `counter`
/// counts the stored warnings; a failing issueow ends the checks with its status.
void CALWARN(int32_t selector, const float* limits, const float* L, const float* meanL, const float* E,
             const float* sampCal, const float* sampVal, const float* totCal, const float* totVal,
             const float* varCal, const float* varVal, int32_t A, int32_t a, int32_t n, int32_t nvar,
             int32_t& counter, int32_t& status, int32_t yPresent, int32_t method, const int32_t* codes);
