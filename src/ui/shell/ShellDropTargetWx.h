#pragma once
// The main window's drop target: data another program drags onto the document area or the logo
// becomes a new data table when a paste handler can read it (editing/ShellDrop.h).

#include <wx/dnd.h>

class CAppCore;
class CMainFrame;
class CWxReadDataObject;

class CShellDropTarget : public wxDropTarget {
public:
    explicit CShellDropTarget(CAppCore& core);
    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    void OnLeave() override { m_bAccepted = false; }
    /// A drop that offers neither text nor the editor's own format is refused before its data are
    /// asked for.
    bool OnDrop(wxCoord x, wxCoord y) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;
    /// The drop itself, on what the data object holds now; true when a table opened.
    bool DropReceived();

private:
    /// Move with Alt alone, else copy.
    static wxDragResult DropEffect();
    wxDragResult Effect(wxDragResult def) const;
    CAppCore& m_core;
    CWxReadDataObject* m_pRead;
    bool m_bAccepted = false;
};

/// Gives the main window's document area and logo the drop target.
void InstallShellDropTarget(CMainFrame& frame, CAppCore& core);
