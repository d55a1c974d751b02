#pragma once
// The rebuild of a remembered pane of a PCA, PLS1 or PLS2 viewer (the viewer's restore table).

#include "viewer/PlotDispatch.h"

#include <cstdint>
#include <vector>

class CPreViewerDoc;

/// Rebuilds pane n from its stored state: scores, leverage, residuals, influence and bi-plots
/// directly from the stored vectors; loadings, loading weights, predicted vs measured and
/// coefficients through their records. True when the pane shows the stored plot again.
bool RestorePredefinedPane(CPreViewerDoc& doc, int32_t n, const SStoredPane& s);
/// The plot IDs rebuilt.
std::vector<int32_t> PaneRestorerIDs();
void RegisterPaneRestorers();
