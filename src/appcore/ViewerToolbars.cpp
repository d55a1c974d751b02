/*
 * Lists the tool bars with their menu-style texts and switches them on and off in the core. The
 * model's ticks share their index with the row list, so both must keep the same order and length.
 */
#include "appcore/ViewerToolbars.h"

const std::vector<SViewerToolbarRow>& ViewerToolbarRows()
{
    static const std::vector<SViewerToolbarRow> rows = {
        {43901, "&General Toolbar", CAppCore::VwGeneralToolBar},
        {43902, "Main &Viewer Toolbar", CAppCore::VwMainToolBar},
        {43903, "&Plots Toolbar", CAppCore::VwPlotsToolBar},
        {43904, "&Source Toolbar", CAppCore::VwSourceToolBar},
        {43906, "&Marking Toolbar", CAppCore::VwMarkingToolBar},
        {43905, "&Draw Toolbar", CAppCore::VwDrawToolBar},
    };
    return rows;
}

CViewerToolbarsModel::CViewerToolbarsModel(CAppCore& core) : m_core(core)
{
    for (const SViewerToolbarRow& r : ViewerToolbarRows())
        m_checked.push_back(m_core.GetCtrlBar(r.nBar).GetControlBar() &&
                            m_core.GetCtrlBar(r.nBar).IsVisible());
}

void CViewerToolbarsModel::Toggle(size_t i)
{
    if (i >= m_checked.size())
        return;
    CCtrlBarInfo& bar = m_core.GetCtrlBar(ViewerToolbarRows()[i].nBar);
    if (!bar.GetControlBar())
        return;
    const bool bShow = !bar.IsVisible();
    bar.Enable(bShow);
    bar.Show(bShow, false);
    // Read back from the bar instead of taken from bShow, so the tick follows what the bar itself
    // reports.
    m_checked[i] = bar.IsVisible();
}
