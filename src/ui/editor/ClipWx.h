#pragma once
// The editor's clipboard and drag and drop in wxWidgets: one data object that renders a snapshot
// when a receiver asks (the editor's own format under a private MIME type, and UTF-8 text), the
// desktop clipboard behind the core's clipboard, the drop target of a grid window with its own
// scroll zone and timer, the drag of selected vectors out of a grid, and the Copy, Paste and
// Find/Replace commands on an editor frame.

#include "editing/ClipCommands.h"
#include "grid/EditorSnapshot.h"

#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/timer.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

class CEditorWnd;
class CEditorWxView;
class CStdEditorDoc;

/// The MIME type of the editor's own format.
inline constexpr const char* kEditorMimeType = "application/x-kest-data-editor";

/// A data source offered to other programs: the private format and UTF-8 text, each rendered on
/// the first request and kept.
class CEditorWxDataObject : public wxDataObject {
public:
    explicit CEditorWxDataObject(std::shared_ptr<const CEditorDataSource> p);
    wxDataFormat GetPreferredFormat(Direction dir = Get) const override;
    size_t GetFormatCount(Direction dir = Get) const override;
    void GetAllFormats(wxDataFormat* formats, Direction dir = Get) const override;
    size_t GetDataSize(const wxDataFormat& format) const override;
    bool GetDataHere(const wxDataFormat& format, void* buf) const override;
    bool SetData(const wxDataFormat&, size_t, const void*) override { return false; }

    /// The bytes of a format (rendered now when not yet), or nothing.
    const std::string* Rendered(const wxDataFormat& format) const;

private:
    std::shared_ptr<const CEditorDataSource> m_pSource;
    mutable std::map<int, std::optional<std::string>> m_cache;
};

/// Reads what a wx data object holds into the exchange framework's formats (the private format
/// and UTF-8 text as CF_TEXT).
class CWxReadDataObject : public wxDataObjectComposite {
public:
    CWxReadDataObject();
    /// The formats received, after a GetData or a drop.
    std::unique_ptr<CMemDataObject> Take() const;

private:
    wxCustomDataObject* m_pPrivate;
    wxTextDataObject* m_pText;
};

/// The desktop clipboard.
class CEditorWxClipboard : public IEditorClipboard {
public:
    bool SetData(std::shared_ptr<CEditorDataSource> pSource) override;
    std::unique_ptr<COleDataObject> GetData() override;
};

/// Makes the desktop clipboard the editor's (its contents stay after the program ends, when the
/// desktop keeps them).
void InstallEditorClipboard();

/// The drop target of an editor grid window: the frame of the place data would land, drawn as
/// part of the window; scrolling while the pointer rests in the edge zones. Data of another program
/// are copied unless Alt alone is held; an editor drag moves or copies as its source proposes.
class CEditorWxDropTarget : public wxDropTarget {
public:
    CEditorWxDropTarget(CEditorWnd* pWnd, CStdEditorDoc* pDoc);
    ~CEditorWxDropTarget() override;
    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    void OnLeave() override;
    bool OnDrop(wxCoord x, wxCoord y) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

    /// The frame now shown, or nothing.
    std::optional<SDropPlace> GetPlace() const { return m_target.GetPlace(); }
    CEditorDropTarget& Core() { return m_target; }

private:
    wxDragResult Over(wxCoord x, wxCoord y, wxDragResult def, bool bEnter);
    void ShowPlace();
    void OnScrollTimer(wxTimerEvent&);

    CEditorWnd* m_pWnd;
    CEditorDropTarget m_target;
    CWxReadDataObject* m_pRead;
    CDragScroller m_scroller;
    wxTimer m_timer;
    wxPoint m_last;
    bool m_bCtrl = false;
    std::optional<SGridRect> m_shown;
};

/// Draws the two dotted rectangles of a drop frame.
void DrawDropFrame(wxDC& dc, const SGridRect& r, int32_t nClientW, int32_t nClientH);

/// Binds Copy (Ctrl+C, Ctrl+Insert), Paste (Ctrl+V, Shift+Insert) and Find/Replace (Ctrl+F) with
/// their states to the frame of a view, and gives its grid window the drop target and the drag of
/// selected vectors.
void BindEditorClipCommands(wxWindow* pFrame, CEditorWxView* pView);
/// The menu ids of Copy, Paste and Find/Replace on an editor frame.
int EditorClipMenuId(int32_t nCommand);
