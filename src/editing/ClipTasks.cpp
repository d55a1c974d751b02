/*
 * Brings clipboard and dragged data into the table and replaces values in it, as three undoable
 * tasks on one base. A Do first calls Redone, which takes the undo snapshot and, for a task
 * performed before, puts the stored result back and ends the Do. Otherwise the work runs inside
 * Guarded and ends in Completed, which takes the redo snapshot, or in NotCompleted, which drops
 * the undo snapshot after putting it back if the table was touched. The replace task hands the
 * table to a dialog, whose buttons act through a session that counts the stored cells; a count of
 * zero leaves no step.
 */
#include "editing/ClipTasks.h"

#include "appcore/AppCore.h"
#include "appcore/DocLinkHandler.h"
#include "base/Assert.h"
#include "base/Exceptions.h"
#include "base/Hourglass.h"
#include "base/MissingValue.h"
#include "datatable/Raw3DData.h"
#include "editing/EditorImpInterface.h"
#include "editing/EditorView.h"
#include "editing/StdEditorDoc.h"
#include "grid/EditorSnapshot.h"
#include "grid/GridController.h"
#include "grid/GridData.h"
#include "grid/GridDragDrop.h"
#include "grid/GridSurface.h"
#include "impexp/ImpExpHandler.h"
#include "numeric/Msg.h"
#include "numeric/Text.h"
#include "platform/UserHooks.h"
#include "store/UserDefs.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// The runner lives in a function-local static, built at the first call, so SetReplaceDialog can be
// called during start-up whatever the order in which other statics are built. It starts empty, and
// the replace task tests for that.
ReplaceDialogRunner& ReplaceRunner()
{
    static ReplaceDialogRunner s;
    return s;
}

// The limit itself still fits: 999999 columns pass and 1000000 don't. Either dimension alone is
// enough to refuse the data.
bool TooLarge(CSize size)
{
    return size.cx > MAX_GRID_VECTORS || size.cy > MAX_GRID_VECTORS;
}

void TellTooLarge()
{
    InformationMsg("The data hold more than %d columns or rows and can't be taken into the table",
                   MAX_GRID_VECTORS);
}

/// The refusal of vectors of the wrong orientation by a three-way layout; true when refused.
bool RefusedBy3DLayout(const CRawData& t, int32_t nOrientation, bool bPaste)
{
    // Orientation 1 stands for columns and 2 for rows; with 0 no whole vectors are brought in, so
    // no layout objects. The OV² layout refuses columns and the O²V layout refuses rows, and the
    // user is told here, so callers add no message of their own.
    if (!t.Is3DDataSet() || nOrientation == 0)
        return false;
    const auto* t3 = dynamic_cast<const CRaw3DData*>(&t);
    if (!t3)
        return false;
    if (t3->IsOV2DataLayout() && nOrientation == 1) {
        InformationMsg(bPaste ? "Can't paste column vectors into a 3-D data table with OV\u00b2 layout"
                              : "Can't drop column vectors in a 3-D data table with OV\u00b2 layout");
        return true;
    }
    if (t3->IsO2VDataLayout() && nOrientation == 2) {
        InformationMsg(bPaste ? "Can't paste row vectors into a 3-D data table with O\u00b2V layout"
                              : "Can't drop row vectors in a 3-D data table with O\u00b2V layout");
        return true;
    }
    return false;
}

/// The grid grew beyond what the editor shows.
bool GridTooLarge(const CRawData& t)
{
    return t.GetNumVar() > MAX_GRID_VECTORS || t.GetNumSam() > MAX_GRID_VECTORS;
}

/// How the readying of the cells for pasted or dropped data ended: Refused with the table
/// untouched, RefusedTouched once room was made for the data.
enum class ETarget { Ready, Refused, RefusedTouched };

/// The three-way layout's refusal, the room made for the data (orientation and insertion as
/// PrepareImportTarget leaves them) and the grid's size after it; nMode IMPORT_PASTE or DROP_CELLS.
ETarget PrepareTarget(CStdEditorDoc* pDoc, const CRawData& t, int32_t& rnOrientation, int32_t nMode,
                      const CSize& origin, const CSize& size, bool& rbInsert)
{
    if (RefusedBy3DLayout(t, rnOrientation, nMode == IMPORT_PASTE))
        return ETarget::Refused;
    // A cancel in the method question, or a refused insertion, has changed nothing: no copy goes
    // back, whose new layout would refit the columns and mark their widths changed.
    if (!pDoc->PrepareImportTarget(rnOrientation, nMode, origin, size, rbInsert))
        return ETarget::Refused;
    // This has to follow the insertion, because data that pass TooLarge alone can still push the
    // table over the limit: 20 columns inserted into 999990 make 1000010. The room is already made
    // by then, so the answer is RefusedTouched and the caller puts the undo snapshot back.
    if (GridTooLarge(t)) {
        TellTooLarge();
        return ETarget::RefusedTouched;
    }
    return ETarget::Ready;
}

} // namespace

namespace {

ReplaceAsker& TheReplaceAsker()
{
    static ReplaceAsker s;
    return s;
}

std::string Lower(std::string s)
{
    // The cast matters: tolower is undefined for a negative char other than EOF, which a byte
    // above 127 becomes where char is signed. The text is lowered byte by byte, so letters of
    // several bytes are not folded as letters.
    for (char& ch : s)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

/// "%f" of the value as the cell holds it: of the shortest decimal that reads back as the same
/// float (69.67 gives 69.670000, where the float's own digits would give 69.669998 and a part
/// replacement of "69" would change a digit the user never saw).
std::string FormatF(float f)
{
    char digits[64];
    double d = double(f);
    // The float is written with the fewest digits that identify it and read back as a double, so
    // that "%f" rounds the short decimal and not the float's binary expansion. Should to_chars
    // fail, d keeps the plain widened value.
    if (const auto r = std::to_chars(digits, digits + sizeof digits, f); r.ec == std::errc())
        std::from_chars(digits, r.ptr, d);
    char buf[400];
    std::snprintf(buf, sizeof buf, "%f", d);
    return buf;
}

/// The level (0-based) whose text is exactly s, the number of levels for "m", or -1.
int32_t LevelIndexOf(const CVarProps& v, const std::string& s, int32_t nMixCompUnit)
{
    // The first level with the text wins, and a level that is itself named "m" is found before the
    // missing value is considered. With three levels an unmatched "m" gives 3, one past the last
    // index, so a caller that wants a real level must also test against GetNumLevels, as
    // CheckReplacement does.
    for (int32_t i = 0; i < v.GetNumLevels(); ++i)
        if (v.FormatCellValue(float(i), nMixCompUnit, false) == s)
            return i;
    return s == "m" ? v.GetNumLevels() : -1;
}

bool Contains(const std::string& s, const std::string& part)
{
    return s.find(part) != std::string::npos;
}

/// A measurer for the session's own controller: the widths it fits don't reach a screen.
class CFixedMeasurer : public IGridTextMeasurer {
public:
    // Seven units for each byte whatever the font, so "12.5" measures 28.
    int32_t TextWidth(const std::string& s, EGridFont) override { return int32_t(7 * s.size()); }
};

} // namespace

ReplaceAsker SetReplaceAsker(ReplaceAsker asker)
{
    // The former asker goes back to the caller, who can set it again later.
    return std::exchange(TheReplaceAsker(), std::move(asker));
}

const std::string& ReplaceMissingText()
{
    static const std::string s = FormatF(fMissing);
    return s;
}

std::string ReplaceCellText(const CVarProps& v, float f, int32_t nMixCompUnit)
{
    // The missing test comes before the category test, so a missing category cell gives the same
    // text as a missing number. FindNext relies on this when it turns a search for "m" into that
    // text.
    if (IsMiss(f))
        return ReplaceMissingText();
    return v.IsCategoryVar() ? v.FormatCellValue(f, nMixCompUnit, false) : FormatF(f);
}

// The controller is built from references to the host and the measurer, so both must stay declared
// before it: members are built in this order and destroyed in reverse.
struct CReplaceSession::SOwnController {
    IGridHost host;
    CFixedMeasurer measurer;
    CGridController ctl{host, measurer};
};

CReplaceSession::CReplaceSession(CStdEditorDoc& doc, CGridRenderer& r, int32_t nMixCompUnit)
    : m_doc(doc), m_r(r), m_nMixCompUnit(nMixCompUnit)
{}

// Defined here and not in the header because unique_ptr needs the complete SOwnController to
// delete it.
CReplaceSession::~CReplaceSession() = default;

// A controller set from outside wins at each call. The session's own one is made at the first
// write that needs it and then kept, so a session that only searches builds none.
CGridController& CReplaceSession::Controller()
{
    if (m_pCtl)
        return *m_pCtl;
    if (!m_pOwn) {
        m_pOwn = std::make_unique<SOwnController>();
        m_pOwn->ctl.SetGridRenderer(&m_r);
    }
    return m_pOwn->ctl;
}

// A mover takes over completely: with one set, neither the renderer's cursor nor the views are
// touched here.
void CReplaceSession::MoveCursor(SGridPos p)
{
    if (m_move) {
        m_move(p.x, p.y);
        return;
    }
    m_r.SetCursorPos(p);
    m_doc.UpdateAllViews(nullptr, HINT_ALL, nullptr);
}

// Takes 1-based screen numbers and maps them to data numbers before reading. Screen row 5 that
// shows data row 2 reads element 1 of the column's values. f is written only when a cell is found,
// so callers must test the returned pointer first.
const CVarProps* CReplaceSession::Cell(int32_t nCol, int32_t nRow, float& f) const
{
    const CGridData* g = m_r.GetGridData();
    if (!g || nCol < 1 || nCol > m_r.GetNumCols() || nRow < 1 || nRow > m_r.GetNumRows())
        return nullptr;
    const CVarProps* v = g->GetColProps(m_r.RemapColNo(nCol));
    const int32_t dr = m_r.RemapRowNo(nRow);
    if (!v || !v->GetColData() || dr < 1 || dr > g->GetNumRows())
        return nullptr;
    f = v->GetColData()[dr - 1];
    return v;
}

bool CReplaceSession::FindNext(const SReplaceChoice& c)
{
    if (c.sFind.empty()) {
        plat::Hooks().MessageBox("Enter the value to be Found", plat::MB_OK, 0);
        return false;
    }
    const CGridData* g = m_r.GetGridData();
    const int32_t nCols = m_r.GetNumCols(), nRows = m_r.GetNumRows();
    if (!g || nCols < 1 || nRows < 1)
        return false;
    // A typed "m" becomes the formatted missing value, the text that missing cells are compared
    // by. Find Next therefore accepts either spelling.
    const std::string sSearch = c.sFind == "m" ? ReplaceMissingText() : c.sFind;
    const int32_t nSelCols = m_r.GetNumSelectedCols(), nSelRows = m_r.GetNumSelectedRows();
    enum { WHOLE, COLS, ROWS, NONE } scope = NONE;
    // The scope is taken from the selection, and its mode flag stays set for the session. With all
    // 10 of 10 columns selected the whole table is searched from then on, even after the selection
    // has shrunk. Columns are tested before rows, so they win when both are selected. With no
    // selection and no flag the scope stays NONE, which filters nothing and so also searches every
    // cell.
    if (m_bWholeTableMode || nSelCols >= nCols || nSelRows >= nRows) {
        scope = WHOLE;
        m_bWholeTableMode = true;
    } else if (nSelCols > 0 || m_bSelColsMode) {
        scope = COLS;
        m_bSelColsMode = true;
    } else if (nSelRows > 0 || m_bSelRowsMode) {
        scope = ROWS;
        m_bSelRowsMode = true;
    }
    const bool bByRows = c.sMethod == "By Rows";
    if (!bByRows && c.sMethod != "By Columns") {
        if (scope == NONE)
            plat::Hooks().MessageBox("No Method is Selected", plat::MB_OK, 0);
        else if (scope != WHOLE)
            plat::Hooks().MessageBox("No Method Selected", plat::MB_OK, 0);
        return false;
    }
    // One step in the chosen order, wrapping at the table's end. In a table of 3 columns and 2
    // rows, By Rows goes from (3,1) to (1,2) and from (3,2) back to (1,1); By Columns goes from
    // (1,2) to (2,1).
    const auto next = [&](SGridPos p) {
        if (bByRows) {
            if (++p.x > nCols) {
                p.x = 1;
                if (++p.y > nRows)
                    p.y = 1;
            }
        } else if (++p.y > nRows) {
            p.y = 1;
            if (++p.x > nCols)
                p.x = 1;
        }
        return p;
    };
    const auto tellNotFound = [] {
        plat::Hooks().MessageBox(
            " The Veltrane cannot find the value you're searching for.\n Check your search "
            "options, location and formatting.",
            plat::MB_OK, 0);
    };
    // A scope of selected columns (rows) whose selection has gone since holds no cell.
    if ((scope == COLS && nSelCols == 0) || (scope == ROWS && nSelRows == 0)) {
        tellNotFound();
        return false;
    }
    SGridPos p = m_r.GetCursorPos();
    // The cursor is brought into the table first, since the steps below expect to start from a
    // valid cell. The search then begins one cell further on, so repeated presses advance instead
    // of finding the same cell again.
    p.x = std::clamp(p.x, 1, nCols);
    p.y = std::clamp(p.y, 1, nRows);
    p = next(p);
    const int64_t nCells = int64_t(nCols) * nRows;
    int64_t nCount = 0;
    // Cells passed over outside the scope are not counted; the steps are bounded all the same.
    for (int64_t nSteps = 0; nSteps <= 4 * nCells + 4; ++nSteps) {
        // An unselected column is skipped in one step, not cell by cell. By Rows, passing the last
        // column also moves to the next row; By Columns, the row stays and just the column wraps,
        // because next has already handled the rows.
        if (scope == COLS && !m_r.IsColSelected(p.x)) {
            if (++p.x > nCols) {
                p.x = 1;
                if (bByRows && ++p.y > nRows)
                    p.y = 1;
            }
            continue;
        }
        // The mirror of the column case: By Columns, passing the last row moves on to the next
        // column, while By Rows the column stays.
        if (scope == ROWS && !m_r.IsRowSelected(p.y)) {
            if (++p.y > nRows) {
                p.y = 1;
                if (!bByRows && ++p.x > nCols)
                    p.x = 1;
            }
            continue;
        }
        float f = 0;
        const CVarProps* v = Cell(p.x, p.y, f);
        // Without a narrower scope, exactly nCells cells are compared and the last of them is the
        // starting one, so a match under the cursor is still found when it is the only one.
        if (++nCount > nCells)
            break;
        // Locked cells are passed over. A missing cell is a candidate only in a search for the
        // missing value; otherwise its formatted number could be taken for data.
        if (v && !g->IsCellLocked(m_r.RemapColNo(p.x), m_r.RemapRowNo(p.y)) &&
            (!IsMiss(f) || sSearch == ReplaceMissingText())) {
            const std::string t = ReplaceCellText(*v, f, m_nMixCompUnit);
            bool bMatch;
            // Match Case matters for category levels alone, which are compared as whole texts.
            // Entire Cells matters for numbers alone: 69.67 is compared as "69.670000", so "69.67"
            // is found as a part but not as an entire cell.
            if (IsMiss(f))
                bMatch = sSearch == ReplaceMissingText();
            else if (v->IsCategoryVar())
                bMatch = c.bMatchCase ? t == sSearch : Lower(t) == Lower(sSearch);
            else
                bMatch = c.bEntireCells ? t == sSearch : Contains(t, sSearch);
            if (bMatch) {
                MoveCursor(p);
                m_bFound = true;
                return true;
            }
        }
        p = next(p);
    }
    tellNotFound();
    return false;
}

bool CReplaceSession::CheckReplacement(const std::string& sText)
{
    // Both flags are reset and set anew at each call, so they describe the last text checked. A
    // text that reads as a number counts as one even when a category level has the same text. An
    // empty text is refused, so a replacement can't simply delete characters.
    m_bReplacementIsLevel = m_bReplacementIsNumber = false;
    float f = 0;
    int nPos = 0;
    if (!sText.empty() && String2FloatM(sText.c_str(), &f, &nPos)) {
        m_bReplacementIsNumber = true;
        return true;
    }
    if (!sText.empty()) {
        const CGridData* g = m_r.GetGridData();
        for (int32_t col = 1; g && col <= m_r.GetNumCols(); ++col) {
            const CVarProps* v = g->GetColProps(m_r.RemapColNo(col));
            // The level may belong to any category column, not necessarily the one to be written;
            // Replace and WholeCell look at the actual column later. The upper bound excludes the
            // index one past the levels, which means missing.
            if (v && v->IsCategoryVar() && LevelIndexOf(*v, sText, m_nMixCompUnit) >= 0 &&
                LevelIndexOf(*v, sText, m_nMixCompUnit) < v->GetNumLevels()) {
                m_bReplacementIsLevel = true;
                return true;
            }
        }
    }
    plat::Hooks().MessageBox("Not a Valid Replacement", plat::MB_OK, 0);
    return false;
}

// Only stored writes count. The replace task records a step when this count is above zero, so a
// refused commit must not raise it.
bool CReplaceSession::CountWrite(bool bStored)
{
    if (bStored)
        ++m_nReplaced;
    return bStored;
}

bool CReplaceSession::WholeCell(int32_t nCol, int32_t nRow, const std::string& sNew)
{
    float f = 0;
    const CVarProps* v = Cell(nCol, nRow, f);
    if (!v)
        return false;
    // The text has to name a level of this very column; "m" gives the index one past the levels.
    // The preset index is held just for the one commit and goes back to -1 whether or not the
    // value was stored, so it can't reach a later edit through the same controller. Nothing is
    // told on refusal.
    if (v->IsCategoryVar()) {
        const int32_t n = LevelIndexOf(*v, sNew, m_nMixCompUnit);
        if (n < 0)
            return false;
        Controller().SetPresetLevelIdx(n);
        const bool bStored = Controller().CommitCellLevel(nCol, nRow, n);
        Controller().SetPresetLevelIdx(-1);
        return CountWrite(bStored);
    }
    float x = 0;
    int nPos = 0;
    if (!String2FloatM(sNew.c_str(), &x, &nPos))
        return false;
    return CountWrite(Controller().CommitCellText(nCol, nRow, sNew));
}

bool CReplaceSession::PartText(int32_t nCol, int32_t nRow, const std::string& sCell, const SReplaceChoice& c,
                               bool bAll)
{
    std::string sNew;
    if (bAll && c.sReplace == "m") {
        sNew = "m";
    } else {
        // Each occurrence is replaced and the search resumes after it, so inserted text is not
        // searched again: "69.670000" with "6" replaced by "7" gives "79.770000". The find text
        // must not be empty, as the position would then stand still and the loop would not end;
        // Replace and ReplaceAll refuse an empty one beforehand.
        size_t at = 0;
        for (size_t p; (p = sCell.find(c.sFind, at)) != std::string::npos; at = p + c.sFind.size())
            sNew += sCell.substr(at, p - at) + c.sReplace;
        sNew += sCell.substr(at);
    }
    // The composed text is checked as well, since a valid replacement can still give an invalid
    // whole: "6" replaced by "1.5" in "69.670000" makes "1.59.1.570000". This call also overwrites
    // the two replacement flags.
    if (!CheckReplacement(sNew))
        return false;
    return CountWrite(Controller().CommitCellText(nCol, nRow, sNew));
}

bool CReplaceSession::Replace(const SReplaceChoice& c)
{
    if (!VCHECK(m_r.GetGridData() != nullptr, "CFindReplaceDlg::OnReplace-1"))
        return false;
    if (c.sFind.empty()) {
        plat::Hooks().MessageBox("Enter the value to be Found", plat::MB_OK, 0);
        return false;
    }
    if (!CheckReplacement(c.sReplace))
        return false;
    const SGridPos p = m_r.GetCursorPos();
    float f = 0;
    const CVarProps* v = Cell(p.x, p.y, f);
    if (!v)
        return false;
    const bool bCat = v->IsCategoryVar();
    // Numbers take the part replacement unless Entire Cells is set without Match Case. A missing
    // cell is offered as "m" here, so it is found by that letter and not by the digits of the
    // missing value.
    if (!bCat && (c.bMatchCase || !c.bEntireCells)) {
        const std::string t = IsMiss(f) ? std::string("m") : FormatF(f);
        if (!Contains(t, c.sFind)) {
            plat::Hooks().MessageBox("The Veltrane cannot find a match", plat::MB_OK, 0);
            return false;
        }
        const bool bStored = PartText(p.x, p.y, t, c, false);
        MoveCursor(p);
        return bStored;
    }
    const std::string t = bCat && IsMiss(f) ? std::string("m") : ReplaceCellText(*v, f, m_nMixCompUnit);
    // A cell that FindNext has stopped at is accepted although its text differs. This lets a
    // category level "High", found by "high" without Match Case, be replaced. The flag is cleared
    // after the write, so the next Replace needs a match of its own.
    if (t != c.sFind && !m_bFound) {
        plat::Hooks().MessageBox(" The Veltrane cannot find a match", plat::MB_OK, 0);
        return false;
    }
    if (!CheckReplacement(c.sReplace))
        return false;
    // CheckReplacement accepts a number or a level of another column, so this column's own levels
    // are tested before the write.
    if (bCat && LevelIndexOf(*v, c.sReplace, m_nMixCompUnit) < 0) {
        plat::Hooks().MessageBox("Not a Valid Category Variable", plat::MB_OK, 0);
        return false;
    }
    // This stops a level text, which CheckReplacement accepts, from going into a numeric cell.
    if (!bCat && c.sReplace != "m" && !std::all_of(c.sReplace.begin(), c.sReplace.end(), [](char ch) {
            return std::isdigit(static_cast<unsigned char>(ch)) || ch == '.';
        })) {
        plat::Hooks().MessageBox("Not a Valid Replacement", plat::MB_OK, 0);
        return false;
    }
    const bool bStored = WholeCell(p.x, p.y, c.sReplace);
    MoveCursor(p);
    m_bFound = false;
    return bStored;
}

int32_t CReplaceSession::ReplaceAll(const SReplaceChoice& c)
{
    if (!VCHECK(m_r.GetGridData() != nullptr, "CFindReplaceDlg::OnReplaceAll-1"))
        return 0;
    m_bFound = false;
    if (c.sFind.empty()) {
        plat::Hooks().MessageBox("Enter the value to be Found", plat::MB_OK, 0);
        return 0;
    }
    if (!CheckReplacement(c.sReplace))
        return 0;
    // Kept in a local because PartText runs CheckReplacement on each composed text and would
    // change the flag in the middle of the run.
    const bool bLevel = m_bReplacementIsLevel;
    const bool bFindMissing = c.sFind == "m" || c.sFind == ReplaceMissingText();
    const int32_t nCols = m_r.GetNumCols(), nRows = m_r.GetNumRows();
    // The present selection decides, not the scope that FindNext has fixed, and selected columns
    // take precedence over selected rows. With nothing selected the whole table is treated.
    const bool bCols = m_r.GetNumSelectedCols() > 0, bRows = !bCols && m_r.GetNumSelectedRows() > 0;
    const int32_t nBefore = m_nReplaced;
    const auto treat = [&](int32_t col, int32_t row) {
        if ((bCols && !m_r.IsColSelected(col)) || (bRows && !m_r.IsRowSelected(row)))
            return;
        float f = 0;
        const CVarProps* v = Cell(col, row, f);
        if (!v)
            return;
        bool bWhole = true;
        if (IsMiss(f)) {
            if (!bFindMissing)
                return;
        } else {
            const std::string t = ReplaceCellText(*v, f, m_nMixCompUnit);
            // Category levels are compared whole and with their case, whatever the options say;
            // numbers follow Entire Cells.
            if (v->IsCategoryVar() || c.bEntireCells) {
                if (t != c.sFind)
                    return;
            } else {
                if (!Contains(t, c.sFind))
                    return;
                // A level text can't be merged into a number. WholeCell then turns the numeric
                // cell down silently, where PartText would show a message for every such cell.
                bWhole = bLevel;
            }
        }
        MoveCursor({col, row});
        m_bFound = true;
        if (bWhole)
            WholeCell(col, row, c.sReplace);
        else
            PartText(col, row, FormatF(f), c, true);
    };
    if (bCols) {
        for (int32_t col = 1; col <= nCols; ++col)
            for (int32_t row = 1; row <= nRows; ++row)
                treat(col, row);
    } else {
        for (int32_t row = 1; row <= nRows; ++row)
            for (int32_t col = 1; col <= nCols; ++col)
                treat(col, row);
    }
    if (!m_bFound)
        plat::Hooks().MessageBox("The Veltrane cannot find a match", plat::MB_OK, 0);
    // The counter runs over the whole session, so the difference gives the cells stored by this
    // press.
    return m_nReplaced - nBefore;
}

// ---- the base ---------------------------------------------------------------------------------------

void CEdImportTask::NotCompleted(CStdEditorDoc* pDoc, bool bTouched)
{
    // An untouched table is not restored, which spares its layout and widths. The snapshot is
    // released in either case, so TakeBack must come before that.
    if (bTouched && m_Undo.IsHeld())
        TakeBack(pDoc);
    m_Undo = STableCopy{};
    m_bCompleted = false;
}

void CEdImportTask::TakeBack(CStdEditorDoc* pDoc)
{
    std::vector<int32_t> widths;
    // The widths are read before the restore and written back after it by position, because the
    // new layout may fit the columns afresh. The modified state follows last, so that marks made
    // by these steps don't stay.
    for (const auto& v : m_Undo.varProps)
        widths.push_back(v->GetPixelWidth());
    Restore(pDoc, m_Undo);
    if (CRawData* t = pDoc->GetRawData()) {
        const CVarPropsList& vars = t->GetVarPropsList();
        for (size_t i = 0; i < vars.size() && i < widths.size(); ++i)
            vars[i]->SetPixelWidth(widths[i]);
    }
    pDoc->PutModifiedBack(m_nModifiedBefore, m_bModifiedBefore);
    pDoc->UpdateAllViews(nullptr, HINT_ALL);
}

void CEdImportTask::Completed(CStdEditorDoc* pDoc)
{
    if (CRawData* t = pDoc->GetRawData())
        t->SetupVarDataBufs();
    if (CGridRenderer* r = pDoc->GetCoreRenderer())
        r->RecalcLayout(pDoc->GetRawData());
    // Can run more than once for a task: after the first Do, after a move's deletion and at each
    // redo. The old redo snapshot is therefore emptied before the new one is taken, once buffers
    // and layout fit the final table.
    m_Redo = STableCopy{};
    PrepRedoData(pDoc);
    m_bPerformed = true;
    m_bCompleted = true;
}

bool CEdImportTask::Redone(CStdEditorDoc* pDoc)
{
    const CGridData* g = pDoc->GetGridData();
    // The modified state is read before anything changes, since TakeBack puts exactly this state
    // back.
    m_nModifiedBefore = g ? g->GetModified() : 0;
    m_bModifiedBefore = pDoc->IsModified();
    PrepUndoData(pDoc);
    if (!m_bPerformed)
        return false;
    Redo(pDoc);
    Completed(pDoc);
    return true;
}

// ---- paste ------------------------------------------------------------------------------------------

void CTrans3DEditPasteTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CTrans3DEditPasteTask::Do-1");
    if (Redone(pDoc))
        return;
    CGridRenderer* r = pDoc->GetCoreRenderer();
    CGridData* g = pDoc->GetGridData();
    if (!VCHECK(r != nullptr && g != nullptr, "CTrans3DEditPasteTask::Do-2") ||
        !g->CanModify(MODIFY_VALUES)) {
        NotCompleted(pDoc, false);
        return;
    }
    // The cursor is 1-based and the import origin 0-based: a cursor at column 3, row 5 gives
    // (2,4).
    const CSize origin{r->GetCursorPos().x - 1, r->GetCursorPos().y - 1};
    std::unique_ptr<COleDataObject> data = EditorClipboard().GetData();
    if (!data) {
        InformationMsg("Failed to get data from clipboard");
        NotCompleted(pDoc, false);
        return;
    }
    // The cursor keeps its place in the handler list between calls, so that each further search
    // goes on to the next format and the loop comes to an end.
    int nCursor = -1;
    std::unique_ptr<plat::CFile> file;
    CSize size;
    CSize at = origin;
    bool bPasted = false;
    Guarded(pDoc, [&] {
        while (FindClipboardHandler(data.get(), g_apPasteHandlers, &nCursor, &file, &size)) {
            CImpExpHandler* h = g_apPasteHandlers[nCursor];
            if (!VCHECK(file != nullptr && h != nullptr, "CStdEditorDoc::OnEditPaste-1"))
                throw CInternErrException();
            // The format may offer its options first (the text's dialog); no wait cursor over it.
            wait.Show(false);
            const bool bChosen = h->ChoosePasteOptions(file.get(), &size);
            wait.Show(true);
            if (!bChosen) {
                NotCompleted(pDoc, false);
                return;
            }
            if (TooLarge(size)) {
                TellTooLarge();
                NotCompleted(pDoc, false);
                return;
            }
            const int32_t nWhole = h->GetClipboardOrientation(file.get());
            int32_t nOrientation = nWhole;
            bool bInsert = true;
            const ETarget e = PrepareTarget(pDoc, *t, nOrientation, IMPORT_PASTE, origin, size, bInsert);
            if (e != ETarget::Ready) {
                NotCompleted(pDoc, e == ETarget::RefusedTouched);
                return;
            }
            // Whole variables inserted as new variables keep their samples from the first on (and
            // whole samples their variables), wherever the cursor stands along them.
            at = origin;
            // With the cursor at column 4, row 7 the origin is (3,6), and inserted whole columns
            // start at (3,0). Both orientations must agree, because the preparation may have
            // changed the one the data came with.
            if (bInsert && nWhole == 1 && nOrientation == 1)
                at.cy = 0;
            else if (bInsert && nWhole == 2 && nOrientation == 2)
                at.cx = 0;
            std::unique_ptr<CEditorImpInterface> target = pDoc->CreateImpInterface(IMPORT_PASTE, &at);
            if (bInsert)
                target->SetNewVectors(nOrientation);
            if (!target->CanImportClipboard(size)) {
                NotCompleted(pDoc, true);
                return;
            }
            int32_t nResult = IMPEXP_FAILED;
            try {
                // Only an internal error leaves this block and ends the paste; other exceptions
                // count as a failed format.
                nResult = h->DoImportClipboard(file.get(), target.get());
            } catch (const CInternErrException&) {
                throw;
            } catch (...) {
                // A handler that cannot read its data leaves the next format its chance.
                nResult = IMPEXP_FAILED;
            }
            file.reset();
            if (nResult == IMPEXP_OK) {
                bPasted = true;
                m_Result = {true, bInsert, nOrientation, size};
                break;
            }
            // Nothing of the failed attempt stays: the table goes back to the undo copy.
            TakeBack(pDoc);
            PrepUndoData(pDoc);
        }
    });
    // The flag starts out true and NotCompleted clears it, so false here means the refusal has
    // already been dealt with and needs no second message.
    if (!m_bCompleted)
        return;
    // Failed attempts were taken back inside the loop, so the table counts as untouched.
    if (!bPasted) {
        InformationMsg("Failed to paste due to unsupported clipboard data");
        NotCompleted(pDoc, false);
        return;
    }
    r = pDoc->GetCoreRenderer();
    if (r)
        r->ClearSelection();
    CDocLinkHandler* link = pDoc->GetDocLinkHandler();
    if (m_Result.bInserted) {
        pDoc->SetModified(MODIFY_STRUCTURE);
        if (link)
            link->NOTIFY_NewSize(link, t->GetNumVar(), t->GetNumSam());
    } else {
        pDoc->SetModified(MODIFY_VALUES);
        if (link)
            link->NOTIFY_DataChanged(link);
    }
    CSet cols;
    // The changed columns are 1-based: an origin of 2 with two columns of data marks 3 and 4. The
    // end is cut to the columns the table really has.
    const int32_t nLast = std::min(at.cx + size.cx, t->GetNumVar());
    for (int32_t c = at.cx + 1; c <= nLast; ++c)
        cols += c;
    pDoc->UpdateAllViews(nullptr, HINT_COLS_CHANGED, &cols);
    Completed(pDoc);
}

// ---- drop -------------------------------------------------------------------------------------------

CTrans3DEditDropTask::CTrans3DEditDropTask(int32_t nNumCols, int32_t nNumRows, const COleDataObject* pData,
                                           int32_t nMode, SGridPos pos, bool bOnSource)
    : CEdImportTask(nNumCols, nNumRows), m_pData(pData), m_nMode(nMode), m_Pos(pos), m_bOnSource(bOnSource)
{}

void CTrans3DEditDropTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CTrans3DEditDropTask::Do-1");
    if (Redone(pDoc))
        return;
    CGridData* g = pDoc->GetGridData();
    if (!m_pData || !g || !g->CanModify(MODIFY_VALUES | MODIFY_STRUCTURE)) {
        NotCompleted(pDoc, false);
        return;
    }
    const CSize origin{m_Pos.x, m_Pos.y};
    int nCursor = -1;
    std::unique_ptr<plat::CFile> file;
    CSize size;
    if (!FindClipboardHandler(m_pData, g_apPasteHandlers, &nCursor, &file, &size)) {
        NotCompleted(pDoc, false);
        return;
    }
    if (TooLarge(size)) {
        TellTooLarge();
        NotCompleted(pDoc, false);
        return;
    }
    bool bInsert = false;
    int32_t nOrientation = 1;
    bool bImported = false;
    // Each format found may ask its question (the text's decimal sign, which may change the size)
    // before anything of the table is checked or changed; no wait cursor over it.
    const auto prepared = [&] {
        wait.Show(false);
        const bool bGo = g_apPasteHandlers[nCursor]->PrepareDrop(file.get(), &size);
        wait.Show(true);
        return bGo;
    };
    Guarded(pDoc, [&] {
        if (!prepared()) {
            NotCompleted(pDoc, false);
            return;
        }
        if (TooLarge(size)) {
            TellTooLarge();
            NotCompleted(pDoc, false);
            return;
        }
        // Only a drop into cells makes room. Dropped names skip this and leave bInsert false, so
        // the target keeps its own properties.
        if (m_nMode == DROP_CELLS) {
            bInsert = m_bOnSource;
            nOrientation = g_apPasteHandlers[nCursor]->GetClipboardOrientation(file.get());
            // The area is prepared once for every format tried.
            const ETarget e = PrepareTarget(pDoc, *t, nOrientation, m_nMode, origin, size, bInsert);
            if (e != ETarget::Ready) {
                NotCompleted(pDoc, e == ETarget::RefusedTouched);
                return;
            }
        }
        // The prepared area fits just this size, so a later format must have the same one. Unlike
        // the paste, a failed format is not taken back before the next writes over the same cells;
        // if none succeeds, the undo snapshot is put back.
        const CSize first = size;
        for (;;) {
            CImpExpHandler* h = g_apPasteHandlers[nCursor];
            std::unique_ptr<CEditorImpInterface> target = pDoc->CreateImpInterface(m_nMode, &origin);
            int32_t nResult = IMPEXP_FAILED;
            try {
                if (!target->CanImportClipboard(size)) {
                    NotCompleted(pDoc, true);
                    return;
                }
                target->SetKeepTargetProps(!bInsert);
                if (bInsert)
                    target->SetNewVectors(nOrientation);
                nResult = h->DoImportClipboard(file.get(), target.get());
            } catch (const CInternErrException&) {
                throw;
            } catch (...) {
                // The next format of the same size is tried.
                nResult = IMPEXP_FAILED;
            }
            file.reset();
            if (nResult == IMPEXP_OK) {
                bImported = true;
                return;
            }
            bool bNext = false;
            while (FindClipboardHandler(m_pData, g_apPasteHandlers, &nCursor, &file, &size)) {
                if (size.cx == first.cx && size.cy == first.cy) {
                    bNext = true;
                    break;
                }
                file.reset();
            }
            // The size is compared again because preparing the format may have changed it after
            // the search accepted it.
            if (!bNext || !prepared() || size.cx != first.cx || size.cy != first.cy) {
                NotCompleted(pDoc, true);
                return;
            }
        }
    });
    if (!bImported)
        return;
    m_Result = {true, m_nMode == DROP_CELLS && bInsert, m_nMode == DROP_CELLS ? nOrientation : 0, size};
    // The dragged data are not owned and are no longer needed: a redo returns from Redone before
    // this pointer is looked at.
    m_pData = nullptr;
    Completed(pDoc);
}

void CTrans3DEditDropTask::AppendMoveDelete(CStdEditorDoc* pDoc, const CSet& rDataSet, bool bColumns)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CTrans3DEditDropTask::AppendMoveDelete-1");
    if (rDataSet.IsEmpty())
        return;
    // The undo snapshot still dates from before the drop, so one undo takes back both the drop and
    // the deletion. Completed then replaces the redo snapshot with the table after both.
    Guarded(pDoc, [&] {
        if (bColumns)
            t->DeleteVars(rDataSet);
        else
            t->DeleteSams(rDataSet);
        t->SetupVarDataBufs();
        pDoc->RecalcLayoutInAllViews();
    });
    m_sName = "Move";
    Completed(pDoc);
}

// ---- replace ----------------------------------------------------------------------------------------

void SetReplaceDialog(ReplaceDialogRunner runner)
{
    // An empty runner is allowed and hands the replace task back to the asker.
    ReplaceRunner() = std::move(runner);
}

std::string ReplaceInitialText(const CGridRenderer& r, int32_t nMixCompUnit)
{
    const CGridData* g = r.GetGridData();
    const int32_t c = r.RemapColNo(r.GetCursorPos().x);
    const int32_t w = r.RemapRowNo(r.GetCursorPos().y);
    const CVarProps* v = g ? g->GetColProps(c) : nullptr;
    if (!v || !v->GetColData() || w < 1 || w > g->GetNumRows())
        return "m";
    const float f = v->GetColData()[w - 1];
    if (v->GetDataType() == DT_CATEGORY)
        return v->FormatCellValue(f, nMixCompUnit, false);
    if (IsMiss(f))
        return "m";
    char buf[64];
    // Even the largest float needs no more than 47 characters here: a sign, 39 digits, the point
    // and six decimals.
    auto res = std::to_chars(buf, buf + sizeof buf, double(f), std::chars_format::fixed, 6);
    return std::string(buf, res.ptr);
}

void CTrans3DEditReplaceTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    if (Redone(pDoc))
        return;
    CGridRenderer* r = pDoc->GetCoreRenderer();
    CGridData* g = pDoc->GetGridData();
    if (!VCHECK(r != nullptr && g != nullptr, "CTrans3DEditReplaceTask::Do-1") ||
        !g->CanModify(MODIFY_VALUES) || r->GetNumCols() == 0 || r->GetNumRows() == 0) {
        NotCompleted(pDoc, false);
        return;
    }
    int32_t nMixUnit = 0;
    if (pAppCore)
        if (const CUserDefs* d = pAppCore->GetCurUserDefs())
            nMixUnit = d->GetEdMixCompUnit();
    m_sFindText = ReplaceInitialText(*r, nMixUnit);
    int32_t nReplaced = 0;
    Guarded(pDoc, [&] {
        // The runner has precedence over the asker. With neither set, nothing is replaced and the
        // task ends as not completed.
        if (const ReplaceDialogRunner& run = ReplaceRunner()) {
            nReplaced = run({pDoc, r, r->GetCursorPos(), m_sFindText});
        } else if (const ReplaceAsker& ask = TheReplaceAsker()) {
            SReplaceChoice c;
            c.sFind = m_sFindText;
            // The session lives only as long as the dialog, so its count is read before it goes,
            // and a controller it made for itself goes with it.
            CReplaceSession session(*pDoc, *r, nMixUnit);
            ask(c, session);
            nReplaced = session.GetNumReplaced();
        }
    });
    // A dialog closed without a replacement leaves no step behind.
    if (nReplaced <= 0) {
        NotCompleted(pDoc, false);
        return;
    }
    pDoc->SetModified(MODIFY_VALUES);
    if (CDocLinkHandler* link = pDoc->GetDocLinkHandler())
        link->NOTIFY_DataChanged(link);
    Completed(pDoc);
}
