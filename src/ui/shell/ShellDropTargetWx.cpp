#include "ui/shell/ShellDropTargetWx.h"

#include "appcore/AppCore.h"
#include "base/ErrorMsg.h"
#include "editing/ShellDrop.h"
#include "grid/GridDragDrop.h"
#include "ui/editor/ClipWx.h"
#include "ui/shell/MainFrame.h"

#include <wx/statbmp.h>
#include <wx/utils.h>

CShellDropTarget::CShellDropTarget(CAppCore& core) : m_core(core), m_pRead(new CWxReadDataObject)
{
    SetDataObject(m_pRead);
}

wxDragResult CShellDropTarget::DropEffect()
{
    const wxMouseState m = wxGetMouseState();
    return ShellDropEffect(m.AltDown(), m.ControlDown()) == DROPEFFECT_MOVE ? wxDragMove : wxDragCopy;
}

wxDragResult CShellDropTarget::Effect(wxDragResult def) const
{
    return !m_bAccepted || def == wxDragNone ? wxDragNone : DropEffect();
}

wxDragResult CShellDropTarget::OnEnter(wxCoord, wxCoord, wxDragResult def)
{
    // The data are read only at the drop: a format a paste handler reads is enough here.
    m_bAccepted = GetMatchingPair() != wxDF_INVALID;
    return Effect(def);
}

wxDragResult CShellDropTarget::OnDragOver(wxCoord, wxCoord, wxDragResult def)
{
    return Effect(def);
}

bool CShellDropTarget::OnDrop(wxCoord, wxCoord)
{
    return GetMatchingPair() != wxDF_INVALID;
}

wxDragResult CShellDropTarget::OnData(wxCoord, wxCoord, wxDragResult)
{
    // GTK leaves the drop site (OnLeave) before it drops, and the action a source proposed may be
    // gone by now: the data's own format decides, and the keys the effect.
    if (!GetData())
        return wxDragNone;
    return DropReceived() ? DropEffect() : wxDragNone;
}

bool CShellDropTarget::DropReceived()
{
    m_bAccepted = false;
    try {
        std::unique_ptr<CMemDataObject> data = m_pRead->Take();
        return data && DropAsNewTable(m_core, *data) != nullptr;
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
        return false;
    }
}

void InstallShellDropTarget(CMainFrame& frame, CAppCore& core)
{
    frame.GetClientWindow()->SetDropTarget(new CShellDropTarget(core));
    if (wxStaticBitmap* logo = frame.GetLogo()) {
        logo->SetDropTarget(new CShellDropTarget(core));
        if (logo->GetParent())
            logo->GetParent()->SetDropTarget(new CShellDropTarget(core));
    }
}
