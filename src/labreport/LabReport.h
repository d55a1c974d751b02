#pragma once
// A lab report of a designed table without a window: the eleven blocks and the font cache, the
// check of the table when the report starts, the pagination into pages of a printable area on a
// measuring canvas, the drawing of one page, and the page the preview shows.

#include "labreport/FontSupport.h"
#include "labreport/LabRepObjects.h"

#include <cstdint>
#include <vector>

class CRawDesignData;

class CLabReport {
public:
    CLabReport() = default;
    CLabReport(const CLabReport&) = delete;
    CLabReport& operator=(const CLabReport&) = delete;

    /// Takes the table (not owned). A table whose counts or run order do not fit its rows is
    /// refused with a file error (CExtFileException), and the report stays uninitialised.
    void Initialize(const CRawDesignData* pRawDesignData, int32_t nFileTypeCode, int32_t nMixUnit = 0);
    bool IsInitialized() const { return m_pRawDesignData != nullptr; }
    /// Lays the pages out on the canvas for the printable area; false before Initialize.
    bool InitPages(ILabCanvas& canvas, const SLabRect& rcPage);
    /// Draws one page's blocks that meet the clip rectangle.
    void DrawPage(int32_t nPage, ILabCanvas& canvas, const SLabRect& clip);
    /// The gap between blocks: a tenth of an inch.
    int32_t GetGap() const { return m_nGap; }
    int32_t GetLastPage() const { return m_nLastPage; }
    int32_t GetCurPage() const { return m_nCurPage; }
    /// n >= 0 shows page n, -1 the next page, -2 the previous one; false when nothing changed.
    bool GoToPage(int32_t n);

    bool m_bShowNotes = false;

    CLabRepHeading m_Heading;
    CLabRepGroupHeading m_DesHeading{true}, m_NonDesHeading{false};
    CLabRepVarNames m_DesNames, m_NonDesNames;
    CLabRepExpNumHeading m_ExpNumHeading;
    CLabRepExpNum m_ExpNum;
    CLabRepVars m_DesVars, m_NonDesVars;
    CLabRepComments m_Comments;
    CLabRepNotes m_Notes;
    std::vector<int32_t> m_DesWidths, m_NonDesWidths;

private:
    std::vector<CLabRepObject*> Blocks();
    void StartPage(int32_t nPage);
    void Record(CLabRepObject& b, int32_t nPage, int32_t a, int32_t b2, int32_t f, int32_t l, int32_t left,
                int32_t top, int32_t right, int32_t bottom);

    const CRawDesignData* m_pRawDesignData = nullptr;
    int32_t m_nFileTypeCode = 0;
    int32_t m_nGap = 10;
    int32_t m_nLastPage = 0;
    int32_t m_nCurPage = 0;
    CFontSupport m_Fonts;
};
