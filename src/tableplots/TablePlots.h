#pragma once
// The table plots of a pane: their layout codes, and the registration of their plot classes,
// layouts and run-time classes into the pane's tables and the archive's class registry.

#include <cstdint>

/// Layout codes of the table plots (the numerical view of a graph pane is PL_TAB).
inline constexpr int32_t PL_NUM_ANOVA = 18, PL_NUM_EFF_OVERVIEW = 19, PL_NUM_EFF_DETAIL = 20,
                         PL_NUM_PREDICTION = 21, PL_NUM_MEAS_PRED = 22, PL_NUM_CLASS = 24, PL_CROSS_CORR = 28;

/// Registers every table plot, its layout and its run-time class; safe to call again.
void RegisterTablePlots();
