#pragma once
// The viewer's tool-bars dialog without its window: one check box per viewer tool bar, ticked
// when the bar shows; ticking or unticking shows or hides the bar at once and records the wish.

#include "appcore/AppCore.h"

#include <cstdint>
#include <vector>

struct SViewerToolbarRow {
    int32_t nControl;
    const char* sText;
    CAppCore::CtrlBar nBar;
};

/// The dialog's rows in the order they show.
const std::vector<SViewerToolbarRow>& ViewerToolbarRows();

class CViewerToolbarsModel {
public:
    /// Reads which bars show.
    explicit CViewerToolbarsModel(CAppCore& core);
    size_t GetCount() const { return m_checked.size(); }
    bool IsChecked(size_t i) const { return i < m_checked.size() && m_checked[i]; }
    /// Shows the row's bar when it is hidden and hides it when it shows, without delay; the
    /// user's wish becomes the new state. Out-of-range rows change nothing.
    void Toggle(size_t i);

private:
    CAppCore& m_core;
    std::vector<bool> m_checked;
};
