#pragma once
// The editor grid window in wxWidgets: a window with scroll bars that paints through the grid
// controller, passes keys and the mouse to it, and holds the value box or the level list of an
// open edit. Selection, cursor and the resize line are state that painting draws.

#include "grid/GridController.h"

#include <wx/font.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CEditorDoc;
class wxDC;
class wxMenu;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

/// The grid's fonts: Liberation Sans (metric twin of Arial) at the grid's pixel heights.
struct SGridFonts {
    wxFont cell;
    wxFont name;
    wxFont number;
    /// The screen fonts of a window (heights scaled for its display).
    static SGridFonts ForWindow(const wxWindow* pWnd);
    const wxFont& Get(EGridFont f) const
    {
        return f == EGridFont::Cell ? cell : f == EGridFont::Name ? name : number;
    }
};

/// A grid surface over a device context.
class CDCGridSurface : public IGridSurface {
public:
    CDCGridSurface(wxDC& dc, const SGridFonts& fonts);
    int32_t TextWidth(const std::string& sUtf8, EGridFont font) override;
    void FillRect(const SGridRect& r, SGridColour c) override;
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, SGridColour c) override;
    void DrawFrame(const SGridRect& r, SGridColour c, int32_t nPenWidth) override;
    void DrawText(const std::string& sUtf8, const SGridRect& r, EGridAlign a, EGridFont font, SGridColour c,
                  int32_t nWidth = -1) override;
    bool IsVisible(const SGridRect& r) const override;
    void PushClip(const SGridRect& r) override;
    void PopClip() override;
    /// Limits the texts drawn to those meeting the rectangle (the paint's update region).
    void SetUpdateRect(const SGridRect& r) { m_update = r; }

private:
    void ApplyClip();
    wxDC& m_dc;
    const SGridFonts& m_fonts;
    EGridFont m_current = EGridFont::Cell;
    int32_t m_nTextH[3] = {-1, -1, -1}; ///< the text height of each font, once measured
    std::vector<float> m_advances[3];   ///< advances of the printable ASCII characters by font
    SGridColour m_penColour;
    bool m_bPenSet = false;
    bool m_bFontSet = false;
    std::vector<SGridRect> m_clips;
    SGridRect m_update{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
};

/// The "Goto" dialog and the "Invalid Format" question of a three-way name; tests install their
/// own answers.
using GoToAsker = std::function<bool(wxWindow* pParent, SGoToRequest& req)>;
using TwoPartNameAsker =
    std::function<bool(wxWindow* pParent, std::string& sPrimary, std::string& sSecondary)>;
/// Installs the handler; returns the one it replaces.
GoToAsker SetGoToAsker(GoToAsker asker);
void SetTwoPartNameAsker(TwoPartNameAsker asker);

/// The screen colours of the grid from the system colours.
SGridPalette ScreenGridPalette();

class CEditorWnd : public wxWindow, public IGridHost, public IGridTextMeasurer {
public:
    CEditorWnd(wxWindow* pParent, bool bDlgMode = false);
    ~CEditorWnd() override;

    CGridController& Controller() { return m_controller; }
    /// The renderer (not owned) and the document the window reports to (null in a dialog).
    void SetGridRenderer(CGridRenderer* pRenderer, CEditorDoc* pDoc);
    CGridRenderer* GetGridRenderer() const { return m_controller.GetGridRenderer(); }

    /// The open value box or level list, or null.
    wxTextCtrl* GetCellEdit() const { return m_pCellEdit; }
    wxOwnerDrawnComboBox* GetCellCombo() const { return m_pCellCombo; }
    /// Called after the user's input was handled (the view updates its status panes).
    void SetOnStateChanged(std::function<void()> f) { m_onStateChanged = std::move(f); }
    /// Ends the open edit as its keys would (false: the text was refused and the box stays).
    bool EndEdit(bool bCommit, int32_t nEndKey);
    /// Drawn over the grid at the end of every paint (the frame of a drop).
    void SetPaintOverlay(std::function<void(wxDC&)> f) { m_overlay = std::move(f); }
    /// Drags the selected vectors out of the window once the pointer, pressed on a selected cell,
    /// leaves that cell; true when they were dropped somewhere (the selection is cleared then).
    void SetDragOut(std::function<bool()> f) { m_dragOut = std::move(f); }
    /// The open name box, or null.
    wxTextCtrl* GetNameEdit() const { return m_pNameEdit; }
    /// Where the popup menus' document and view commands go (the view's frame handlers).
    void SetCommandRouter(std::function<void(int32_t nCommand)> f) { m_commandRouter = std::move(f); }
    /// Builds the popup menu of a place from the controller's menu data (null: no menu).
    wxMenu* BuildPopupMenu(const GridMenu& items) const;
    /// The grid command of a popup menu id, 0 for none.
    static int32_t PopupCommandOf(const GridMenu& items, int nMenuId);
    /// Shows the popup of a right click at a client point and carries out the choice.
    void ShowPopupAt(int32_t x, int32_t y);

    // --- IGridTextMeasurer ---
    int32_t TextWidth(const std::string& sUtf8, EGridFont font) override;

    // --- IGridHost ---
    void Invalidate(const SGridRect* pRect) override;
    void Update() override;
    void SetScrollBars(int32_t nHPos, int32_t nHRange, int32_t nHPage, int32_t nVPos, int32_t nVRange,
                       int32_t nVPage) override;
    void StartDragTimer() override;
    void StopDragTimer() override;
    void CaptureMouse() override;
    void ReleaseMouse() override;
    void Beep() override;
    void OpenCellEditor(const SCellEditStart& start) override;
    void CloseCellEditor() override;
    bool IsDocLocked() const override;
    SEditorDefaults GetDefaults() const override;
    void SetModified(uint32_t nBits) override;
    void NotifyNewSelection(const CSet& rDataSet) override;
    void NotifyNewValue(int32_t nDataCol, int32_t nDataRow) override;
    void ClearUndoHistory() override;
    void SetDesignValuesEdited() override;
    int32_t GetNumSecSams() const override;
    int32_t GetNumPriSams() const override;
    void OpenNameEditor(const SGridRect& rect, const std::string& sText) override;
    void CloseNameEditor() override;
    void NotifyNewColName(int32_t nDataCol, const std::string& sName) override;
    void NotifyNewRowName(int32_t nDataRow, const std::string& sName) override;
    int32_t GetNumSecVars() const override;
    bool AskTwoPartName(std::string& sPrimary, std::string& sSecondary) override;
    bool IsStdDoc() const override;
    bool Is3DDataSet() const override;
    bool CanPasteFromClipboard() override;
    void RouteDocCommand(int32_t nId) override;
    void SendViewCommand(int32_t nId) override;
    const CRawData* GetRawTable() const override;
    bool AskGoTo(SGoToRequest& req) override;

private:
    void OnPaint(wxPaintEvent& e);
    void OnSize(wxSizeEvent& e);
    void OnScroll(wxScrollWinEvent& e);
    void OnMouse(wxMouseEvent& e);
    void OnKeyDown(wxKeyEvent& e);
    void OnChar(wxKeyEvent& e);
    void OnTimer(wxTimerEvent& e);
    void OnCaptureLost(wxMouseCaptureLostEvent& e);
    /// Keys of the open editor: true when the key ended the edit or was refused.
    bool OnEditorKey(wxKeyEvent& e, bool bList);
    /// Hands a typed character to the open level list's own item search.
    void SearchLevelList(wxChar ch);
    /// Keys of the open name box: true when the key ended the edit or was taken.
    bool OnNameKey(wxKeyEvent& e);
    /// Deletes a closed box once the handler it may be running in has returned.
    void DestroyLater(wxWindow* pBox);
    void SetPointer(EGridPointer p);
    void NotifyStateChanged();

    CGridController m_controller;
    CEditorDoc* m_pDoc = nullptr;
    bool m_bDlgMode;
    SGridFonts m_fonts;
    wxTimer m_dragTimer;
    wxTextCtrl* m_pCellEdit = nullptr;
    wxOwnerDrawnComboBox* m_pCellCombo = nullptr;
    wxTextCtrl* m_pNameEdit = nullptr;
    std::function<void(int32_t)> m_commandRouter;
    int32_t m_nComboLevels = 0;
    bool m_bEnding = false;
    /// Counts the edits opened, so that a late focus notice finds out whether its edit is open.
    int m_nEditGen = 0;
    EGridPointer m_pointer = EGridPointer::Arrow;
    std::function<void()> m_onStateChanged;
    std::function<void(wxDC&)> m_overlay;
    std::function<bool()> m_dragOut;
    /// The selected cell the left button went down on, while a drag out of it may start.
    std::optional<SGridRect> m_dragCell;
};
