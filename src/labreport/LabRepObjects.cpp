/*
 * Implements the common base of the report's blocks and the blocks around the table: heading,
 * group titles, comments and notes. A block is first initialised with raw data, canvas and font
 * cache, then asked for its minimum sizes, given an object range and a rectangle per page, and
 * drawn page by page. The base keeps these page entries in parallel arrays, and BeginDraw() uses
 * them to decide whether a page needs drawing. The blocks share the canvas's selected font, so
 * sizes are read only after the wanted font has been selected.
 */
#include "labreport/LabRepObjects.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Codes.h"
#include "base/MissingValue.h"
#include "datatable/RawDesignData.h"
#include "matrix/Matrix.h"
#include "numeric/MathUtils.h"
#include "platform/SafeSave.h"
#include "store/FIB.h"

// ---- CLabRepObject -------------------------------------------------------------------------------------

void CLabRepObject::Initialize(const CRawDesignData* pRawDesignData, ILabCanvas* pDC,
                               CFontSupport* pFontSupport)
{
    // All three arguments are checked before any is stored, so a failed call leaves the block as
    // it was.
    if (!VCHECK_EXPR(pRawDesignData != nullptr, "pRawDesignData != NULL", "CLabRepObject::Initialize() 1") ||
        !VCHECK_EXPR(pDC != nullptr, "pDC != NULL", "CLabRepObject::Initialize() 3") ||
        !VCHECK_EXPR(pFontSupport != nullptr, "ApFontSupport != NULL", "CLabRepObject::Initialize() 5"))
        return;
    m_pRawDesignData = pRawDesignData;
    m_pDC = pDC;
    m_pFontSupport = pFontSupport;
    Font(kArial, 10);
    // Margins are measured in Arial 10, so the selection above must come first. A line height of
    // 41 gives a top margin of 20.
    m_nLeftMargin = m_nRightMargin = AvgW();
    m_nTopMargin = LineH() / 2;
}

// Replaces the canvas alone; margins, font cache and raw data stay as they are. A null canvas
// fails the check and the old one is kept.
void CLabRepObject::QuickInit(ILabCanvas* pDC)
{
    if (VCHECK_EXPR(pDC != nullptr, "pDC != NULL", "CLabRepObject::QuickInit() 1"))
        m_pDC = pDC;
}

// Clears counts, margins, page entries and the raw data pointer, but keeps m_pDC and
// m_pFontSupport. Derived blocks call it first and then set the counts they need.
void CLabRepObject::Reset()
{
    m_nNumXObjects = m_nNumYObjects = 0;
    m_nMinXSize = 0;
    m_nLeftMargin = m_nRightMargin = m_nTopMargin = 0;
    m_nLinesPerRow = 0;
    for (auto* v : {&m_FirstX, &m_LastX, &m_FirstY, &m_LastY, &m_Left, &m_Right, &m_Top, &m_Bottom})
        v->clear();
    m_pRawDesignData = nullptr;
}

// Pages count from 0 and can be overwritten or appended, but not skipped: with two pages stored, 0
// and 1 are replaced, 2 is added and 3 is silently ignored.
void CLabRepObject::SetPageObjRange(int32_t nPage, int32_t nFirstX, int32_t nLastX, int32_t nFirstY,
                                    int32_t nLastY)
{
    if (nPage < 0 || size_t(nPage) > m_FirstX.size())
        return;
    // All eight arrays grow together, so this call and SetPageRect() may come in either order.
    // Until both have been made the page has either an empty rectangle or a first X object of 0,
    // and BeginDraw() turns it down.
    if (size_t(nPage) == m_FirstX.size()) {
        m_FirstX.push_back(0), m_LastX.push_back(0), m_FirstY.push_back(0), m_LastY.push_back(0);
        m_Left.push_back(0), m_Right.push_back(0), m_Top.push_back(0), m_Bottom.push_back(0);
    }
    const size_t p = size_t(nPage);
    m_FirstX[p] = nFirstX, m_LastX[p] = nLastX, m_FirstY[p] = nFirstY, m_LastY[p] = nLastY;
}

void CLabRepObject::SetPageRect(int32_t nPage, int32_t nLeft, int32_t nTop, int32_t nRight, int32_t nBottom)
{
    if (nPage < 0 || size_t(nPage) > m_Left.size())
        return;
    if (size_t(nPage) == m_Left.size()) {
        m_FirstX.push_back(0), m_LastX.push_back(0), m_FirstY.push_back(0), m_LastY.push_back(0);
        m_Left.push_back(0), m_Right.push_back(0), m_Top.push_back(0), m_Bottom.push_back(0);
    }
    const size_t p = size_t(nPage);
    m_Left[p] = nLeft, m_Top[p] = nTop, m_Right[p] = nRight, m_Bottom[p] = nBottom;
}

SLabRect CLabRepObject::GetPageRect(int32_t nPage) const
{
    return {At(m_Left, nPage), At(m_Top, nPage), At(m_Right, nPage), At(m_Bottom, nPage)};
}

// Tells whether the page has anything to draw inside the clip. Objects count from 1, so a first X
// object of 0 marks a page on which the block does not appear. The tag names the caller in the
// check for a missing canvas.
bool CLabRepObject::BeginDraw(int32_t nPage, const SLabRect& clip, const char* tag) const
{
    if (!VCHECK_EXPR(m_pDC != nullptr, "m_pDC != NULL", tag))
        return false;
    return GetFirstXObject(nPage) != 0 && GetPageRect(nPage).Intersects(clip);
}

void CLabRepObject::DrawClippedText(int32_t x, int32_t y, int32_t w, int32_t h, const std::string& s,
                                    bool bCenter)
{
    if (!m_pDC)
        return;
    const SLabRect box{x, y, x + w, y + h};
    // The canvas centres a text on the x it is given, so the middle of the box is passed: x = 100
    // and w = 50 give 125. The box itself is the clip, so a long text is cut at its edges.
    m_pDC->DrawClippedText(bCenter ? x + w / 2 : x, y, box, s, bCenter);
}

// ---- CLabRepHeading ------------------------------------------------------------------------------------

int32_t LabReportExperiments(const CRawDesignData& d)
{
    // Counts the reference replicates along with the cube, star and centre samples, because each
    // of them takes a row in the table blocks. The heading reports the references on a line of
    // their own.
    return d.GetNumCubeSam() + d.GetNumStarSam() + d.GetNumCenterSam() + d.GetNumRefSamReplicates();
}

namespace {

/// The column properties of variable v (from 1), or null.
const CVarProps* ColProps(const CRawDesignData& d, int32_t v)
{
    const auto& props = d.GetVarPropsList();
    return v >= 1 && size_t(v) <= props.size() ? props[size_t(v - 1)].get() : nullptr;
}

// Applies the same test as CLabRepData::InitializeData(), so the number in the heading agrees with
// the number of non-design columns. A variable without properties does not count as continuous.
bool IsContinuous(const CRawDesignData& d, int32_t v)
{
    const CVarProps* p = ColProps(d, v);
    return p && p->GetDataType() == DT_CONTINUOUS;
}

} // namespace

void CLabRepHeading::Reset()
{
    CLabRepObject::Reset();
    m_nNumXObjects = m_nNumYObjects = 1;
    m_nNumDesVars = m_nNumContNonDesVars = 0;
}

void CLabRepHeading::Initialize(const CRawDesignData* pRawDesignData, ILabCanvas* pDC,
                                CFontSupport* pFontSupport)
{
    CLabRepObject::Initialize(pRawDesignData, pDC, pFontSupport);
    if (!pRawDesignData)
        return;
    m_nFileTypeCode = pRawDesignData->GetFileTypeCode();
    m_nNumDesVars = pRawDesignData->GetNumDesignVar();
    m_nNumContNonDesVars = 0;
    for (int32_t i = 1; i <= pRawDesignData->GetNumNonDesignVar(); ++i)
        if (IsContinuous(*pRawDesignData, m_nNumDesVars + i))
            ++m_nNumContNonDesVars;
}

int32_t CLabRepHeading::GetMinYSize(int32_t, int32_t)
{
    Font(kArial, 12);
    // DrawOnPage() writes five lines starting a tenth of a line down, so its text ends at 5.1 line
    // heights and six leave some room below.
    return 6 * LineH();
}

// Builds the description of the design. Only a fractional factorial gets the prefix: 7 variables
// and 3 generators give "2(", the resolution in Roman numerals, then " 7-3) ". A resolution of 0
// or less leaves the numeral out. The type text and the centre sample count follow for every
// design.
std::string CLabRepHeading::DesignLine() const
{
    if (!m_pRawDesignData)
        return {};
    const CRawDesignData& d = *m_pRawDesignData;
    std::string sType;
    FTC2Str(m_nFileTypeCode, sType);
    std::string s;
    if (m_nFileTypeCode == FTC_DATA_DES_FRACFACTORIAL) {
        std::string sRes;
        if (d.GetResolution() > 0)
            GetRomanNumber(d.GetResolution(), sRes, true);
        s = "2(" + sRes + " " + std::to_string(m_nNumDesVars) + "-" +
            std::to_string(d.GetGenerators().size()) + ") ";
    }
    s += sType;
    const int32_t nCentre = d.GetNumCenterSam();
    s += nCentre == 0 ? " with no center samples" : " with " + std::to_string(nCentre) + " center samples";
    return s;
}

void CLabRepHeading::DrawOnPage(int32_t nPage, SLabRect clip)
{
    // One flag serves all headings, since it is static. A call that arrives while another is still
    // drawing returns at once.
    static bool s_bInside = false;
    if (s_bInside)
        return;
    s_bInside = true;
    // Clears the flag on every way out, exceptions included. It is declared after the early return
    // above, so a nested call cannot clear the flag of the outer one.
    struct SLeave {
        ~SLeave() { s_bInside = false; }
    } leave;
    if (!BeginDraw(nPage, clip, "CLabRepHeading::DrawOnPage()"))
        return;
    const SLabRect rc = GetPageRect(nPage);
    m_pDC->DrawRectangle(rc, 2, false);
    Font(kArial, 12);
    const int32_t w = AvgW(), h = LineH();
    const int32_t x = rc.left + w;
    int32_t y = rc.top + int32_t(0.1 * h);
    DrawClippedText(x, y, 20 * w, h, "Design:", false);
    DrawClippedText(x, y + h, 20 * w, h, "Variables:", false);
    DrawClippedText(x, y + 3 * h, 20 * w, h, "Samples", false);
    DrawClippedText(x, y + 4 * h, 20 * w, h, "(incl. replicates):", false);
    const CRawDesignData& d = *m_pRawDesignData;
    const std::string lines[] = {
        DesignLine(),
        std::to_string(m_nNumDesVars) + " Design variables",
        std::to_string(m_nNumContNonDesVars) + " Continuous non-design variables",
        std::to_string(d.GetNumCubeSam() + d.GetNumStarSam() + d.GetNumCenterSam()) + " Design samples",
        std::to_string(d.GetNumRefSamReplicates()) + " Reference samples",
    };
    // Values start 25 average widths after the labels, whose boxes are 20 wide, so a gap of 5
    // remains between the two.
    const int32_t x2 = x + 25 * w;
    y = rc.top + int32_t(0.1 * h);
    for (const std::string& s : lines) {
        DrawClippedText(x2, y, rc.right - x2 - w, h, s, false);
        y += h;
    }
}

// ---- group headings, experiment-number heading, comments -----------------------------------------------

namespace {
// Entries 0 to 3 are the title from longest to shortest, 4 and 5 the long and short second line.
// Both tables need this layout, because the drawing code uses fixed indexes.
const char* const kDesTitles[] = {"Design Variables", "Design Vars",  "Des Vars",
                                  "D-Vars",           "Controllable", "Contr"};
const char* const kNonDesTitles[] = {
    "Non-Design Variables", "Non-Design Vars", "Non-Des Vars", "ND-Vars", "Response", "Resp"};
} // namespace

const char* const* CLabRepGroupHeading::Titles() const
{
    return m_bDes ? kDesTitles : kNonDesTitles;
}

void CLabRepGroupHeading::Reset()
{
    CLabRepObject::Reset();
    m_nNumXObjects = m_nNumYObjects = 1;
}

void CLabRepGroupHeading::DrawOnPage(int32_t nPage, SLabRect clip)
{
    if (!BeginDraw(nPage, clip,
                   m_bDes ? "CLabRepDesVarHeading::DrawOnPage()" : "CLabRepNonDesVarHeading::DrawOnPage()"))
        return;
    const SLabRect rc = GetPageRect(nPage);
    m_pDC->DrawRectangle(rc, 1, false);
    const char* const* t = Titles();
    Font(kArial, 14);
    const int32_t x = rc.left + AvgW();
    int32_t y = rc.top + int32_t(0.1 * LineH());
    const int32_t a = rc.right - x - AvgW();
    // The first title that fits wins, so the longer wording is preferred. If none fits, the
    // shortest is used and clipped.
    const char* title = t[3];
    for (int i = 0; i < 4; ++i)
        if (TextWidth(t[i]) <= a) {
            title = t[i];
            break;
        }
    DrawClippedText(x, y, a, LineH(), title, true);
    y += LineH();
    Font(kArial, 12);
    // The width is worked out again because AvgW() now answers for Arial 12. The left edge x still
    // comes from Arial 14.
    const int32_t a2 = rc.right - x - AvgW();
    DrawClippedText(x, y, a2, LineH(), TextWidth(t[4]) <= a2 ? t[4] : t[5], true);
}

int32_t CLabRepGroupHeading::GetMinXSize(int32_t, int32_t)
{
    Font(kArial, 14);
    const std::string s = Titles()[3];
    const int32_t n = int32_t(s.size());
    // Allows for the shortest title plus two more characters of its own average width. "D-Vars"
    // has 6 characters, so a width of 120 gives 120 * 8 / 6 = 160. Multiplying first keeps the
    // fraction from being lost early.
    return TextWidth(s) * (n + 2) / n;
}

int32_t CLabRepGroupHeading::GetMinYSize(int32_t, int32_t)
{
    Font(kArial, 14);
    return 2 * LineH();
}

void CLabRepExpNumHeading::Reset()
{
    CLabRepObject::Reset();
    m_nNumXObjects = m_nNumYObjects = 1;
    // Three lines, as in CLabRepVarNames, so this heading and the row of variable names ask for
    // the same height.
    m_nLinesPerRow = 3;
}

void CLabRepExpNumHeading::DrawOnPage(int32_t nPage, SLabRect clip)
{
    if (!BeginDraw(nPage, clip, "CLabRepExpNumHeading::DrawOnPage()"))
        return;
    const SLabRect rc = GetPageRect(nPage);
    m_pDC->DrawRectangle(rc, 1, true);
    Font(kArial, 10);
    // The top margin is half a line, which centres the two lines of text in the three: at a line
    // height of 40 they cover 20 to 100 of 120.
    const int32_t x = rc.left + m_nLeftMargin, y = rc.top + m_nTopMargin;
    DrawClippedText(x, y, rc.right - x - AvgW(), LineH(), "Exp", true);
    DrawClippedText(x, y + LineH(), rc.right - x - AvgW(), LineH(), "no", true);
}

int32_t CLabRepExpNumHeading::GetMinXSize(int32_t, int32_t)
{
    Font(kArial, 10);
    return TextWidth("Exp") + m_nLeftMargin + m_nRightMargin;
}

int32_t CLabRepExpNumHeading::GetMinYSize(int32_t, int32_t)
{
    Font(kArial, 10);
    return m_nLinesPerRow * LineH();
}

void CLabRepComments::Reset()
{
    CLabRepObject::Reset();
    m_nNumXObjects = m_nNumYObjects = 1;
}

void CLabRepComments::DrawOnPage(int32_t nPage, SLabRect clip)
{
    if (!BeginDraw(nPage, clip, "CLabRepComments::DrawOnPage()"))
        return;
    const SLabRect rc = GetPageRect(nPage);
    m_pDC->DrawRectangle(rc, 1, false);
    Font(kArial, 12);
    const int32_t x = rc.left + AvgW();
    DrawClippedText(x, rc.top + int32_t(0.1 * LineH()), rc.right - x - AvgW(), LineH(), "Comments:", false);
}

int32_t CLabRepComments::GetMinYSize(int32_t, int32_t)
{
    Font(kArial, 12);
    // The label takes one line; the other three are left as empty space under it.
    return 4 * LineH();
}

// ---- CLabRepNotes --------------------------------------------------------------------------------------

void CLabRepNotes::Reset()
{
    CLabRepObject::Reset();
    m_nNumXObjects = m_nNumYObjects = 1;
    m_asLines.clear();
}

// Loads the note lines and makes each one a Y object. A file name selects its companion notes file
// alone: if that cannot be read the block stays empty and the notes in the raw data are not used
// instead. They serve only when the name is empty.
void CLabRepNotes::InitializeNotes(const CRawDesignData* pRawDesignData, ILabCanvas* pDC,
                                   const std::string& sFileName, CFontSupport* pFontSupport)
{
    CLabRepObject::Initialize(pRawDesignData, pDC, pFontSupport);
    m_asLines.clear();
    if (!sFileName.empty()) {
        // No notes from a pipe, a device or through another user's link.
        std::string text;
        if (plat::ReadCompanionText(CFIB::GetNotesFileName(sFileName), plat::kMostCompanionTextBytes, text) ==
            plat::EFileRead::read) {
            std::string line;
            for (char c : text) {
                // Either character ends a line and empty lines are dropped, which also makes a CR
                // LF pair count once: "a\r\n\r\nb" yields "a" and "b".
                if (c == '\r' || c == '\n') {
                    if (!line.empty())
                        m_asLines.push_back(line);
                    line.clear();
                } else {
                    line += c;
                }
            }
            // The last line may lack a line break, so what is left over is added here.
            if (!line.empty())
                m_asLines.push_back(line);
        }
    } else if (pRawDesignData) {
        // Works on a copy, so the stored notes keep their endings. One "\n" and then one "\r" is
        // removed, in that order, as "\r\n" has the "\n" last. Unlike lines from a file, empty
        // ones are kept here.
        for (std::string s : pRawDesignData->GetNotes()) {
            if (!s.empty() && s.back() == '\n')
                s.pop_back();
            if (!s.empty() && s.back() == '\r')
                s.pop_back();
            m_asLines.push_back(s);
        }
    }
    m_nNumYObjects = int32_t(m_asLines.size());
}

void CLabRepNotes::DrawOnPage(int32_t nPage, SLabRect clip)
{
    if (!BeginDraw(nPage, clip, "CLabRepNotes::DrawOnPage()"))
        return;
    const SLabRect rc = GetPageRect(nPage);
    Font(kCourier, 10);
    int32_t y = rc.top;
    for (int32_t n = GetFirstYObject(nPage); n <= GetLastYObject(nPage); ++n) {
        if (n >= 1 && size_t(n) <= m_asLines.size())
            DrawClippedText(rc.left, y, rc.Width(), LineH(), m_asLines[size_t(n - 1)], false);
        // Advances by one Courier line per object, printed or not, which is the same measure
        // GetMinYSize() uses to reserve the space.
        y += LineH();
    }
}

int32_t CLabRepNotes::GetMinYSize(int32_t nFromObj, int32_t nToObj)
{
    Font(kCourier, 10);
    return (nToObj - nFromObj + 1) * LineH();
}
