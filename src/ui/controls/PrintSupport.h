#pragma once
// The program's simple print jobs: notes line by line, an object-warning table split into row
// pages and column groups, and pages a caller draws itself. Every page carries the program's
// header (title, document type, a rule) and footer (application line, page number, date and user).
// A job runs through wxPrintout over the program's one set of printer settings; the page
// arithmetic is in appcore/PrintLayout.h.

#include "appcore/PrintLayout.h"

#include <wx/cmndata.h>
#include <wx/print.h>

#include <functional>
#include <string>
#include <vector>

/// The printer settings of the whole program (printer, paper, orientation).
wxPrintData& AppPrintData();
/// The print set-up dialog over those settings (the system's print dialog); true when the user
/// confirmed a printer.
bool PrinterSetup(wxWindow* pParent);

/// The company line of the footer.
inline constexpr const char* kPrintCompanyLine = "Veltrane Software";

/// One print job's page look and layout; subclasses draw a particular content.
class CPrintSupport {
public:
    CPrintSupport(std::string sTitle, std::string sDocumentType, int32_t nFileTypeCode,
                  bool bProportionalFont);
    virtual ~CPrintSupport() = default;
    CPrintSupport(const CPrintSupport&) = delete;
    CPrintSupport& operator=(const CPrintSupport&) = delete;

    /// Put in front of the header title.
    std::string m_sHeaderPrefix;

    /// Measures the page on the printer's context: size, resolution, fonts, body. `size` and `dpi`
    /// are in the context's logical units (the context's own when not given).
    void Measure(wxDC& dc, wxSize size = wxDefaultSize, wxSize dpi = wxDefaultSize);
    const printlayout::SPageMetrics& GetMetrics() const { return m_metrics; }
    const printlayout::SRect& GetBody() const { return m_body; }
    int32_t GetLineHeight() const { return m_metrics.nLineHeight; }
    const std::string& GetTitle() const { return m_sTitle; }

    /// The number of pages of the content (after Measure).
    virtual int32_t CountPages(wxDC& dc) = 0;
    /// Header, body of page `nPage` (from 1) and footer; false when the body cannot be drawn.
    bool PrintPage(wxDC& dc, int32_t nPage, int32_t nMaxPage);

    /// Selects the header font (8-point sans) into the context.
    static void SelectHeaderFont(wxDC& dc);
    static void PrintPageHeader(wxDC& dc, const std::string& sTitle, const std::string& sDocumentType,
                                int32_t nFileTypeCode, const printlayout::SRect& rect,
                                const std::string& sPrefix);
    static void PrintPageFooter(wxDC& dc, int32_t nPage, int32_t nMaxPage, const printlayout::SRect& rect);
    /// The text cut with "..." to fit `nMaxWidth` on the context.
    static std::string FitText(wxDC& dc, const std::string& s, int32_t nMaxWidth);

protected:
    virtual bool PrintBody(wxDC& dc, int32_t nPage) = 0;
    void SelectBodyFont(wxDC& dc) const;

private:
    std::string m_sTitle;
    std::string m_sDocumentType;
    int32_t m_nFileTypeCode;
    bool m_bProportionalFont;
    printlayout::SPageMetrics m_metrics;
    printlayout::SRect m_body;
};

/// Notes, one line per printed line, in the fixed-pitch font ("Extracted Info").
class CPrintNotes : public CPrintSupport {
public:
    CPrintNotes(std::string sTitle, std::vector<std::string> lines, int32_t nFileTypeCode = 0);
    int32_t CountPages(wxDC& dc) override;
    int32_t GetLinesPerPage() const;

protected:
    bool PrintBody(wxDC& dc, int32_t nPage) override;

private:
    std::vector<std::string> m_lines;
};

/// The object-warning table ("Object Warnings"): rows of cells in the order of the titles.
class CPrintObjectWarnings : public CPrintSupport {
public:
    CPrintObjectWarnings(std::string sTitle, std::vector<std::vector<std::string>> rows, bool bNoPCsColumn,
                         int32_t nFileTypeCode = 0);
    int32_t CountPages(wxDC& dc) override;
    const printlayout::SWarnTableLayout& GetLayout() const { return m_layout; }
    /// The width of a column including the cell margin.
    int32_t GetColumnWidth(wxDC& dc, int32_t nColumn, int32_t nCellMargin) const;

protected:
    bool PrintBody(wxDC& dc, int32_t nPage) override;

private:
    void LayOut(wxDC& dc);
    std::vector<std::vector<std::string>> m_rows;
    bool m_bNoPCsColumn;
    std::vector<std::string> m_titles;
    std::vector<int32_t> m_widths;
    int32_t m_nCellMargin = 0;
    printlayout::SWarnTableLayout m_layout;
};

/// Pages the caller draws into the body rectangle.
class CPrintPages : public CPrintSupport {
public:
    using PageDrawer = std::function<bool(wxDC& dc, const printlayout::SRect& body, int32_t nPage)>;
    CPrintPages(std::string sTitle, std::string sDocumentType, int32_t nPages, PageDrawer draw);
    int32_t CountPages(wxDC&) override { return m_nPages; }

protected:
    bool PrintBody(wxDC& dc, int32_t nPage) override;

private:
    int32_t m_nPages;
    PageDrawer m_draw;
};

/// Turns a job's page steps into wxPrintout's pages.
class CPageStepPrintout : public wxPrintout {
public:
    explicit CPageStepPrintout(CPrintSupport& job);
    void OnPreparePrinting() override;
    void GetPageInfo(int* pMinPage, int* pMaxPage, int* pFrom, int* pTo) override;
    bool HasPage(int nPage) override;
    bool OnPrintPage(int nPage) override;
    int32_t GetPageCount() const { return m_nPages; }

private:
    /// Logical units of screen pixels, so that fonts come out at their size on paper.
    void MapPage();
    CPrintSupport& m_job;
    int32_t m_nPages = 1;
};

/// Marks the program as printing for the life of the object.
class CPrintingScope {
public:
    CPrintingScope();
    ~CPrintingScope();
    CPrintingScope(const CPrintingScope&) = delete;
    CPrintingScope& operator=(const CPrintingScope&) = delete;
};

/// Prints a job through the program's printer settings (the print dialog first when bPrompt).
/// The program counts as printing for the whole job, whatever way it ends. False when nothing
/// was printed (cancelled or failed).
bool PrintDocument(wxWindow* pParent, CPrintSupport& job, bool bPrompt);
