#pragma once
// A viewer's panes leaving the screen: printing (the print dialog with its current-plot or
// all-plots choice, the preview, one page per plot or per table page), the clipboard (a bitmap,
// an SVG picture or the table's text) and the full-screen window.

#include "viewing/PaneOutput.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/print.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CViewerView;
class CPaneWnd;
class wxWindow;
class wxClipboard;

/// The clipboard format of a vector picture.
inline constexpr const char* kSvgClipboardFormat = "image/svg+xml";

/// The picture Copy makes: the panes of a mask drawn into a bitmap of the document's extent.
wxBitmap MakePanesBitmap(CViewerView& view, bool bAll, uint32_t nMask);
/// A picture as an 8-bit bitmap file over the viewer palette; empty before the palette is set up.
std::vector<uint8_t> PaletteBitmapFile(const wxImage& image);
/// The clipboard format of that file, offered beside the picture.
inline constexpr const char* kBmpClipboardFormat = "image/bmp";
/// The same as an SVG document.
std::string MakePanesSvg(CViewerView& view, bool bAll, uint32_t nMask);
/// Copy (bAll false) and Copy All: the pane or the arrangement goes to the clipboard in the user's
/// format, a numerical pane as text; the user is told when the clipboard refuses it. True when
/// something was placed. The program's clipboard unless another is given.
bool CopyPanesToClipboard(CViewerView& view, bool bAll, wxClipboard* pClipboard = nullptr);

/// The print dialog's answers: printing all plots of the window on one page or the current plot.
/// Asked before GTK's own print dialog, which cannot carry the choice. Tests install their own.
using PrintChoiceAsker = std::function<bool(wxWindow* pParent, bool& bAllPlots)>;
/// Installs the handler; returns the one it replaces.
PrintChoiceAsker SetPrintChoiceAsker(PrintChoiceAsker f);
/// Asks the print choice (the view keeps it for its next job); false when the user cancelled.
bool AskPrintChoice(wxWindow* pParent, CViewerView& view);

/// The pages of one print job of a pane view.
class CViewerPrintout : public wxPrintout {
public:
    explicit CViewerPrintout(CViewerView& view);
    void OnPreparePrinting() override;
    void GetPageInfo(int* pMinPage, int* pMaxPage, int* pFrom, int* pTo) override;
    bool HasPage(int nPage) override;
    bool OnPrintPage(int nPage) override;
    int32_t GetPageCount() const { return m_nPages; }
    const SPrintGeometry& GetGeometry() const { return m_Geometry; }

private:
    CViewerView& m_View;
    SPrintGeometry m_Geometry;
    int32_t m_nPages = 1;
    int32_t m_nHeader = 0, m_nFooter = 0;
};

/// File > Print (bPrompt: the dialogs first) and Print Preview of the active pane; the program
/// counts as printing meanwhile. False when nothing was printed or shown.
bool PrintViewerPane(wxWindow* pParent, CViewerView& view, bool bPrompt);
/// The preview window of the pane's pages; null when it cannot be made.
wxWindow* PreviewViewerPane(wxWindow* pParent, CViewerView& view);

/// The full-screen window: borderless and modal on the display of its parent; a click or Esc
/// closes it.
class CViewerTableWnd;

class CFullScreenDlg : public wxDialog {
public:
    CFullScreenDlg(wxWindow* pParent, CViewerView& view);
    /// The size the plot is drawn at (one pixel less than the display each way).
    wxSize GetDrawSize() const;

    /// The table window of a table pane shown full screen, or null.
    CViewerTableWnd* GetTableWnd() const { return m_pTable; }

private:
    void OnPaint(wxPaintEvent& e);
    /// A table pane's table window over the table its layout built for this window.
    void SyncTable();
    CViewerView& m_View;
    CViewerTableWnd* m_pTable = nullptr;
    uint32_t m_nTableVersion = 0;
    /// Holds the keyboard focus: a window of the toolkit gets keys only through a focused child.
    wxWindow* m_pKeys = nullptr;
};
/// Window > Full Screen: the pane's plot on the whole display until a click or Esc.
void ShowFullScreen(wxWindow* pParent, CViewerView& view);

class IPlotImageEncoder;
/// The picture a pane window shows (its image with marks and draw items), as RGB.
wxImage CapturePaneImage(CPaneWnd& wnd);
/// Encodes pictures through wxImage's handlers (JPEG, GIF, PNG, TIFF).
IPlotImageEncoder& WxPlotImageEncoder();
/// Asks the file name of File > Save Plot: the path ("" for Cancel) and the filter chosen. Tests
/// install their own; the native dialog otherwise.
using SavePlotAsker = std::function<std::string(wxWindow* pParent, int& nFilter)>;
void SetSavePlotAsker(SavePlotAsker f);
/// File > Save Plot of a pane window; true when a file was written.
bool SavePanePicture(wxWindow* pParent, CPaneWnd& wnd);
