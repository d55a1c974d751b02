#pragma once
// "Evenly Distributed Samples" in wxWidgets.

/// Mark > Evenly Distributed Samples Only... shows its dialog as this window.
void InstallSampleSelDialog();
