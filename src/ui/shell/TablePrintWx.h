#pragma once
// Printing the data table of an editor view: the whole table, or its selection, cut into pages of
// whole columns and rows (grid/GridPrint.h), each page drawn by the grid's own painting in its
// print colours under the program's page header and above its footer. Print, Print Preview and
// Print Selection (the GTK print dialog has no Selection range, so it is a command of its own)
// share the program's one set of printer settings.

#include "grid/GridPrint.h"

#include <wx/print.h>

#include <memory>
#include <vector>

class CEditorWxView;
class CGridController;
class CStdEditorDoc;

class CTablePrintout : public wxPrintout {
public:
    /// `bSelection`: the selected columns for every row, or, without selected columns, every column
    /// of the selected rows.
    CTablePrintout(CEditorWxView& view, bool bSelection);
    ~CTablePrintout() override;

    void OnPreparePrinting() override;
    void GetPageInfo(int* pMinPage, int* pMaxPage, int* pFrom, int* pTo) override;
    bool OnBeginDocument(int nStartPage, int nEndPage) override;
    bool HasPage(int nPage) override;
    bool OnPrintPage(int nPage) override;

    const std::vector<SGridRect>& GetPages() const { return m_pages; }
    /// The page the footers count to: the last page of the range printed.
    int32_t GetMaxPage() const { return m_nMaxPage; }
    const CGridRenderer* GetPrintRenderer() const { return m_pRenderer; }

private:
    class CHost;
    CEditorWxView& m_view;
    bool m_bSelection;
    std::unique_ptr<CGridPrnRenderer> m_pOwnRenderer;
    CGridRenderer* m_pRenderer = nullptr;
    std::unique_ptr<CHost> m_pHost;
    std::unique_ptr<CGridController> m_pController;
    SGridPrintGeometry m_geo;
    std::vector<SGridRect> m_pages;
    int32_t m_nMaxPage = 1;
};

/// Whether the view's grid has a selection to print.
bool CanPrintSelection(const CEditorWxView& view);
/// Prints the table (the print dialog first when `bPrompt`); the program counts as printing for the
/// whole job. False when nothing was printed. `pnPages`, when given, receives the number of pages
/// the table was cut into.
bool PrintTable(wxWindow* pParent, CEditorWxView& view, bool bSelection, bool bPrompt,
                int32_t* pnPages = nullptr);
/// Opens the print preview of the table in its own frame.
void PreviewTable(wxWindow* pParent, CEditorWxView& view);
