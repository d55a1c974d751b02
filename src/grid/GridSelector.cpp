/*
 * Lets the user pick columns or rows of a table in a dialog and gives the picks back as a set of
 * numbers. A request builds a view of the table, installs it in a selector and launches it; Launch
 * sets up a renderer over the grid, passes it to the registered runner and reads the selection
 * back. The renderer keeps screen positions, data numbers and displayed numbers apart, and both
 * the marks going in and the result coming out are displayed numbers. InstallMatrix must precede
 * Launch, because it creates the grid. The selectors keep the caller's sets and row sequence by
 * pointer, so these must live until Launch returns.
 */
#include "grid/GridSelector.h"

#include "base/Assert.h"
#include "base/MatrixNames.h"
#include "datatable/Raw3DData.h"
#include "datatable/RawDesignData.h"
#include "scopes/ScopeInfo.h"

#include <algorithm>
#include <utility>

// ---- CGridDlgRenderer ----------------------------------------------------------------------------

CGridDlgRenderer::CGridDlgRenderer(CGridData* pGridData) : CGridRenderer(pGridData)
{
    SetShowStoredNumbers(true);
}

// This form sets up nothing and just reports the call as an error; the maps come from the form
// with arguments.
void CGridDlgRenderer::Initialize()
{
    VCHECK_EXPR(false, "Don't call this method, use the other Initialize() method!",
                "CGridDlgRenderer::Initialize-1");
}

// Builds the screen-to-data maps, marks the preselected vectors and takes over the column widths.
// A bad row sequence returns false with the maps still empty. Without a grid both counts are 0.
bool CGridDlgRenderer::Initialize(int32_t nSelMode, const CSet* pScopeSet, const CSet* pMarkSet,
                                  const CSet* pExclSet, bool bAbsNumbers,
                                  const std::vector<int32_t>* panRowViewSeq)
{
    m_anColRemap.clear();
    m_anRowRemap.clear();
    m_anColDisplayNo.clear();
    m_anRowDisplayNo.clear();
    m_anColWidths.clear();
    const int32_t nGridCols = m_pGridData ? m_pGridData->GetNumCols() : 0;
    const int32_t nGridRows = m_pGridData ? m_pGridData->GetNumRows() : 0;
    // Sized by the whole grid and not by the picked part, since data numbers index the selection.
    ResetSelections(nGridCols, nGridRows);
    if (panRowViewSeq) {
        if (!VCHECK_EXPR(int64_t(panRowViewSeq->size()) == nGridRows,
                         "ApanRowViewSeq->GetSize() == m_rGridData.GetNumRows()",
                         "CGridDlgRenderer::Initialize-1"))
            return false;
        // The entries become data row numbers that index the selection: each must be a row of
        // the grid, and none may come twice.
        std::vector<char> seen(size_t(nGridRows) + 1, 0);
        // Together with the length test this proves a permutation. For 3 rows {2, 3, 1} passes,
        // while {2, 2, 1} fails at the second 2.
        for (int32_t d : *panRowViewSeq) {
            // The range is tested first, so seen is not indexed out of bounds.
            const bool bOk = d >= 1 && d <= nGridRows && !seen[size_t(d)];
            if (!VCHECK_EXPR(bOk, "ApanRowViewSeq holds each row once", "CGridDlgRenderer::Initialize-2"))
                return false;
            seen[size_t(d)] = 1;
        }
    }
    const CSet empty;
    const CSet& excl = pExclSet ? *pExclSet : empty;
    const CSet& mark = pMarkSet ? *pMarkSet : empty;
    // One orientation: screen position k shows data vector d; in the picked orientation only the
    // scope's members whose position within the scope is not excluded.
    auto build = [&](bool bPicked, int32_t nCount, const std::vector<int32_t>* pOrder,
                     std::vector<int32_t>& map, std::vector<int32_t>& disp, std::vector<int32_t>& marked) {
        for (int32_t k = 1; k <= nCount; ++k) {
            // The sequence is a 0-based vector of 1-based row numbers; without one, position and
            // data number are the same.
            const int32_t d = pOrder ? (*pOrder)[size_t(k) - 1] : k;
            int32_t nNo = d;
            if (bPicked) {
                // p is the position within the scope, and 0 means not a member. With scope {3, 5,
                // 8} and position 2 excluded, vector 5 is dropped and vector 8 has p = 3; it is
                // displayed as 8 with bAbsNumbers and as 3 without.
                const int32_t p = pScopeSet ? pScopeSet->GetIndexFromMember(d) : d;
                if (p == 0 || excl.HasMember(p))
                    continue;
                nNo = bAbsNumbers ? d : p;
            }
            // Both vectors grow together, so one screen number indexes map and disp alike.
            map.push_back(d);
            disp.push_back(nNo);
            // Marks are compared with the displayed number, so the mark set must use the numbering
            // that bAbsNumbers selects. What is stored is the screen number, that is the map's
            // length after the push.
            if (bPicked && mark.HasMember(nNo))
                marked.push_back(static_cast<int32_t>(map.size()));
        }
    };
    std::vector<int32_t> markedCols, markedRows;
    // At most one of the two calls is picked; the other orientation is shown whole and unmarked.
    build(nSelMode == 1, nGridCols, nullptr, m_anColRemap, m_anColDisplayNo, markedCols);
    build(nSelMode == 2, nGridRows, panRowViewSeq, m_anRowRemap, m_anRowDisplayNo, markedRows);
    // Marked by screen number, once the maps are complete.
    for (int32_t n : markedCols)
        SelectCol(n, SEL_ADD);
    for (int32_t n : markedRows)
        SelectRow(n, SEL_ADD);
    for (int32_t c = 1; c <= GetNumCols(); ++c) {
        // The screen column is translated to its data column before the props are fetched.
        CVarProps* p = m_pGridData->GetColProps(m_anColRemap[size_t(c) - 1]);
        if (p)
            p->BuildFormatString();
        // The width is copied, so SetColPixWidth changes this renderer's list and leaves the
        // column's props alone. Columns without props get 60, the same value GetColPixWidth falls
        // back to.
        m_anColWidths.push_back(p ? p->GetPixelWidth() : 60);
    }
    SetScrollPos({1, 1});
    return true;
}

int32_t CGridDlgRenderer::GetColPixWidth(int32_t nScreenColNo) const
{
    if (nScreenColNo < 1 || size_t(nScreenColNo) > m_anColWidths.size())
        return 60;
    return m_anColWidths[size_t(nScreenColNo) - 1];
}

// A number outside the list is ignored.
void CGridDlgRenderer::SetColPixWidth(int32_t nScreenColNo, int32_t nPixels)
{
    if (nScreenColNo >= 1 && size_t(nScreenColNo) <= m_anColWidths.size())
        m_anColWidths[size_t(nScreenColNo) - 1] = nPixels;
}

// Turns a screen number into the number shown to the user; outside the map the argument comes back
// unchanged.
int32_t CGridDlgRenderer::GetColDisplayNo(int32_t nScreenColNo) const
{
    if (nScreenColNo < 1 || size_t(nScreenColNo) > m_anColDisplayNo.size())
        return nScreenColNo;
    return m_anColDisplayNo[size_t(nScreenColNo) - 1];
}

int32_t CGridDlgRenderer::GetRowDisplayNo(int32_t nScreenRowNo) const
{
    if (nScreenRowNo < 1 || size_t(nScreenRowNo) > m_anRowDisplayNo.size())
        return nScreenRowNo;
    return m_anRowDisplayNo[size_t(nScreenRowNo) - 1];
}

// Selected columns take precedence: rows are looked at when no column is selected. An empty
// selection gives an empty set.
CSet CGridDlgRenderer::GetSelectedDisplaySet() const
{
    CSet out;
    if (GetNumSelectedCols() > 0) {
        for (int32_t c = 1; c <= GetNumCols(); ++c)
            if (IsColSelected(c))
                out.Add(GetColDisplayNo(c));
    } else {
        for (int32_t r = 1; r <= GetNumRows(); ++r)
            if (IsRowSelected(r))
                out.Add(GetRowDisplayNo(r));
    }
    return out;
}

// The current selection as interval text, by the same columns-first rule as GetSelectedDisplaySet
// but for a plain CGridRenderer.
std::string GridDlgCurrentText(const CGridRenderer& r)
{
    CSet s;
    if (r.GetNumSelectedCols() > 0) {
        for (int32_t c = 1; c <= r.GetNumCols(); ++c)
            if (r.IsColSelected(c))
                s.Add(r.GetColDisplayNo(c));
    } else {
        for (int32_t n = 1; n <= r.GetNumRows(); ++n)
            if (r.IsRowSelected(n))
                s.Add(r.GetRowDisplayNo(n));
    }
    return s.GetIntervalString();
}

// Columns are asked first, so a grid that allows both gets the variables title. If neither is
// allowed, the check reports it and the samples title still comes back.
std::string GridDlgCaption(const CGridData& g)
{
    if (g.CanSelect(1))
        return "Select Variables";
    if (g.CanSelect(2))
        return "Select Samples";
    VCHECK_EXPR(false, "FALSE", "CEditorDlg::OnInitDialog-2");
    return "Select Samples";
}

namespace {
GridDlgRunner& TheRunner()
{
    // A function-local static is built on first use, so a runner can be registered even during
    // static initialisation elsewhere.
    static GridDlgRunner r;
    return r;
}
} // namespace

// Hands back the former runner, so a caller can replace it for a while and then restore it.
GridDlgRunner SetGridDlgRunner(GridDlgRunner runner)
{
    return std::exchange(TheRunner(), std::move(runner));
}

const GridDlgRunner& GetGridDlgRunner()
{
    return TheRunner();
}

// ---- CDlgSelector --------------------------------------------------------------------------------

CDlgSelector::CDlgSelector(int32_t nSelMode, int32_t nMultiSel, const CSet* pScopeSet, const CSet* pSelSet,
                           const CSet* pExclSet, bool bAbsNumbers, const std::vector<int32_t>* panRowViewSeq)
    : m_pSelSet(pSelSet), m_pScopeSet(pScopeSet), m_pExclSet(pExclSet), m_nSelMode(nSelMode),
      m_nMultiSel(nMultiSel), m_bAbsNumbers(bAbsNumbers), m_panRowViewSeq(panRowViewSeq)
{}

CDlgSelector::~CDlgSelector() = default;

// Creates and initialises the grid on first use. Later calls return the same grid and ignore
// nMultiSel.
CGridData& CDlgSelector::Grid(int32_t nMultiSel)
{
    if (!m_pGridData) {
        m_pGridData = std::make_unique<CGridData>(m_nSelMode, nMultiSel);
        m_pGridData->Initialize();
    }
    return *m_pGridData;
}

namespace {
/// The preconditions of an installation; the matrix in memory.
bool CheckInstall(CMatrixInfo& rMI, const char* sPrefix, const char* sTag1, const char* sTag2,
                  const char* sTag3)
{
    if (!VCHECK_EXPR(sPrefix != nullptr, "AsPrefix != NULL", sTag1) ||
        !VCHECK_EXPR(rMI.HasColProps(), "ArMatrixInfo.GetColProps() != NULL", sTag2) ||
        !VCHECK_EXPR(rMI.HasRowProps(), "ArMatrixInfo.GetRowProps() != NULL", sTag3))
        return false;
    // This moves the caller's own matrix into memory and is not undone after the dialog.
    if (rMI.GetMatrix().GetDataStorage() != MDS_MEMORY)
        rMI.GetMatrix().SetDataStorage(MDS_MEMORY);
    return true;
}

// Wraps the same matrix, names and props in a new info object, which the grid can take over while
// rMI stays with its owner.
std::unique_ptr<CMatrixInfo> SameView(CMatrixInfo& rMI)
{
    return std::make_unique<CMatrixInfo>(rMI.GetMatrixPtr(), rMI.GetColNames(), rMI.GetRowNames(),
                                         rMI.GetPlnNames(), rMI.GetColProps(), rMI.GetRowProps(), false,
                                         false);
}
} // namespace

// May be called several times; each successful call adds a sub-grid to the same grid. When a check
// fails nothing is added.
void CDlgSelector::InstallMatrix(CMatrixInfo& rMatrixInfo, const char* sPrefix)
{
    if (!CheckInstall(rMatrixInfo, sPrefix, "CDlgSelector::InstallMatrix-1", "CDlgSelector::InstallMatrix-2",
                      "CDlgSelector::InstallMatrix-3"))
        return;
    Grid(m_nMultiSel).AddSubGrid(SameView(rMatrixInfo), sPrefix);
}

// Shows the dialog and writes the picked numbers to pResultSet. On a false return the result set
// is unchanged, whether a check failed, no runner is registered or the runner returned false.
bool CDlgSelector::Launch(CSet* pResultSet, bool bXYNumbering, void* pParentWindow)
{
    if (!VCHECK_EXPR(m_pGridData != nullptr, "m_pGridData != NULL", "CDlgSelector::Launch-1") || !pResultSet)
        return false;
    // Only widths and the view may change in the dialog.
    m_pGridData->SetModifyBits(MODIFY_VARWIDTH | MODIFY_SAMNAMEWIDTH | MODIFY_VIEW);
    m_pGridData->UpdateDataPointers();
    CGridDlgRenderer renderer(m_pGridData.get());
    if (!renderer.Initialize(m_nSelMode, m_pScopeSet, m_pSelSet, m_pExclSet, m_bAbsNumbers, m_panRowViewSeq))
        return false;
    renderer.DisableCursor();
    renderer.SetShowPrefixes(bXYNumbering);
    const GridDlgRunner& run = GetGridDlgRunner();
    if (!run || !run(renderer, pParentWindow))
        return false;
    CSet picked = renderer.GetSelectedDisplaySet();
    // In single selection a larger result is cut to its lowest number: {4, 7} becomes {4}.
    if (m_nMultiSel == 0 && picked.GetSize() > 1)
        picked = CSet(picked.GetMin(), picked.GetMin());
    pResultSet->SetInterval(picked.GetIntervalString());
    return true;
}

// ---- three-way arrangements ----------------------------------------------------------------------

std::unique_ptr<CMatrixInfo> S3DArrangement::MakeView()
{
    // The view gets the addresses of this object's members, so the arrangement must outlive it and
    // must not move in memory.
    return std::make_unique<CMatrixInfo>(pMatrix.get(), &colNames, &rowNames, &plnNames, &colProps, &rowProps,
                                         false, false);
}

namespace {
std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t");
    // A blank string has no first character to keep, and the substr below needs valid positions.
    if (a == std::string::npos)
        return std::string();
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}
std::string PartBefore(const std::string& s)
{
    // Without a hyphen find returns npos and the whole name is kept.
    return Trim(s.substr(0, s.find('-')));
}
std::string PartAfter(const std::string& s)
{
    const size_t n = s.find('-');
    // Splits at the first hyphen: "A-B-C" gives "B-C" here and "A" in PartBefore. A name without
    // one has no second part.
    return n == std::string::npos ? std::string() : Trim(s.substr(n + 1));
}
} // namespace

// Unfolds the table, whose columns run through all secondary variables within each primary one, so
// that one kind of variable forms the columns and the other is spread over rows. With 2 primary, 3
// secondary variables and 4 samples, the 6 by 4 source becomes 2 columns by 12 rows for bPrimary,
// otherwise 3 by 8. Returns null if the source's width does not fit the variable counts.
std::unique_ptr<S3DArrangement> Build3DArrangement(CRaw3DData& rTable, bool bPrimary)
{
    std::unique_ptr<CMatrixInfo> pSrc = rTable.CreateMatrixInfo(0, true);
    if (!VCHECK_EXPR(pSrc != nullptr, "pMatrixInfo != NULL", "CRaw3DData::SetDataLayout-2"))
        return nullptr;
    const int32_t nP = rTable.GetNumPriVars();
    const int32_t nS = rTable.GetNumSecVars();
    const CMatrix& src = pSrc->GetMatrix();
    const int32_t nO = src.GetHeight();
    // The product is taken in 64 bits, so large counts cannot overflow before the comparison.
    if (!VCHECK(nP >= 1 && nS >= 1 && int64_t(nP) * nS == src.GetWidth(), "CRaw3DData::SetDataLayout-2"))
        return nullptr;
    auto a = std::make_unique<S3DArrangement>();
    const int32_t nCols = bPrimary ? nP : nS;
    const int32_t nPerSam = bPrimary ? nS : nP;
    auto colName = [&](int32_t c) { return pSrc->GetColName(src.GetStartCol() + c - 1); };
    auto colProps = [&](int32_t c) { return pSrc->GetColProps(src.GetStartCol() + c - 1); };
    for (int32_t i = 0; i < nCols; ++i) {
        // Picks a source column that stands for the new one. With nS = 3 and i = 1 that is column
        // 4, the first of the second primary block, or column 2 for a secondary variable.
        const int32_t nSrcCol = bPrimary ? i * nS + 1 : i + 1;
        auto p = std::make_unique<CVarProps>();
        // The props are copied, so the arrangement owns its own; without source props the defaults
        // remain.
        if (const CVarProps* q = colProps(nSrcCol))
            *p = *q;
        a->colProps.push_back(std::move(p));
        const std::string& s = colName(nSrcCol);
        a->colNames.push_back(MakeName(bPrimary ? PartBefore(s) : PartAfter(s)));
    }
    for (int32_t j = 0; j < nO; ++j) {
        const CSamProps* pSam = pSrc->GetRowProps(src.GetStartRow() + j);
        const std::string& sSam = pSrc->GetRowName(src.GetStartRow() + j);
        // All rows of one sample follow each other, and the value loop below must place its rows
        // in the same order.
        for (int32_t k = 0; k < nPerSam; ++k) {
            auto p = std::make_unique<CSamProps>();
            if (pSam)
                *p = *pSam;
            a->rowProps.push_back(std::move(p));
            // The row name joins the sample with the variable not used as column. Secondary names
            // come from the first block, primary names from the first column of block k.
            const std::string sOther = bPrimary ? PartAfter(colName(k + 1)) : PartBefore(colName(k * nS + 1));
            a->rowNames.push_back(MakeName(sSam + "-" + sOther));
        }
    }
    a->plnNames.push_back(MakeName(MatrixID2Name(0)));
    const int32_t nRows = nO * nPerSam;
    a->pMatrix = std::make_unique<CMatrix>(nCols, nRows, 1, src.GetDataSequence(), MDS_MEMORY);
    CMatrix& m = *a->pMatrix;
    m.Initialize();
    m.SetMatrixId(0);
    m.SetMatrixCategory(1);
    m.SetColKind(1);
    m.SetRowKind(3);
    m.SetPlnKind(0);
    m.SetStartCol(1);
    m.SetStartRow(1);
    const int32_t nPln = src.GetStartPln();
    for (int32_t j = 0; j < nO; ++j)
        for (int32_t i = 0; i < nP; ++i)
            for (int32_t k = 0; k < nS; ++k) {
                // Source positions count from the matrix's own start, target positions from 1.
                // With nP = 2, nS = 3 and j = 1, i = 1, k = 2, the value in the sixth column of
                // the second row goes to column 2, row 6 for bPrimary, otherwise to column 3, row
                // 4.
                const float f = src.GetValue(src.GetStartCol() + i * nS + k, src.GetStartRow() + j, nPln);
                if (bPrimary)
                    m.SetValue(f, i + 1, j * nS + k + 1, m.GetStartPln());
                else
                    m.SetValue(f, k + 1, j * nP + i + 1, m.GetStartPln());
            }
    // The columns now hold a single kind of variable, so they all count as primary, while the rows
    // split into samples times nPerSam.
    a->nPriCols = nCols;
    a->nSecCols = 0;
    a->nPriRows = nO;
    a->nSecRows = nPerSam;
    return a;
}

// ---- CDlg3DSelector ------------------------------------------------------------------------------

CDlg3DSelector::CDlg3DSelector(CRaw3DData* pRaw3DData, int32_t nScopeSetType, int32_t nSelMode, int32_t,
                               const CSet* pScopeSet, const CSet* pSelSet, const CSet* pExclSet,
                               bool bAbsNumbers)
    : CDlgSelector(nSelMode, 1, pScopeSet, pSelSet, pExclSet, bAbsNumbers, nullptr), m_pRaw3DData(pRaw3DData),
      m_nScopeSetType(nScopeSetType)
{}

// m_pGridData belongs to the base class and would otherwise be destroyed after m_arrangements,
// leaving its views with dangling pointers for a moment.
CDlg3DSelector::~CDlg3DSelector()
{
    // The grid's views borrow the arrangements: they go first.
    m_pGridData.reset();
}

// Adds the table either unfolded, when the scope asks for one kind of variable, or as it stands
// with its primary and secondary counts. Without a three-way table it acts like the base version.
void CDlg3DSelector::InstallMatrix(CMatrixInfo& rMatrixInfo, const char* sPrefix)
{
    if (!CheckInstall(rMatrixInfo, sPrefix, "CDlgSelector::InstallMatrix-1", "CDlgSelector::InstallMatrix-2",
                      "CDlgSelector::InstallMatrix-3"))
        return;
    CGridData& g = Grid(1);
    const bool bSecVars = m_pRaw3DData && m_pRaw3DData->GetNumSecVars() > 0;
    const bool bPri = m_nScopeSetType == SET_SELECTEDVARS || m_nScopeSetType == SET_ANYPRIVARS;
    const bool bSec = m_nScopeSetType == SET_DESIGNVARS || m_nScopeSetType == SET_ANYSECVARS;
    if (bSecVars && (bPri || bSec)) {
        // The values come from m_pRaw3DData; in this branch rMatrixInfo has just served the
        // checks.
        std::unique_ptr<S3DArrangement> a = Build3DArrangement(*m_pRaw3DData, bPri);
        if (!a)
            return;
        m_nPriCols = a->nPriCols;
        m_nSecCols = a->nSecCols;
        m_nPriRows = a->nPriRows;
        m_nSecRows = a->nSecRows;
        g.AddSubGrid(a->MakeView(), sPrefix, m_nPriCols, m_nSecCols, m_nPriRows, m_nSecRows);
        // Moving the unique_ptr leaves the arrangement at its address, so the view added above
        // stays valid, also when the vector grows later.
        m_arrangements.push_back(std::move(a));
        return;
    }
    if (m_pRaw3DData) {
        m_nPriCols = m_pRaw3DData->GetNumPriVars();
        m_nSecCols = m_pRaw3DData->GetNumSecVars();
        m_nPriRows = m_pRaw3DData->GetNumPriSams();
        m_nSecRows = m_pRaw3DData->GetNumSecSams();
        g.AddSubGrid(SameView(rMatrixInfo), sPrefix, m_nPriCols, m_nSecCols, m_nPriRows, m_nSecRows);
    } else {
        g.AddSubGrid(SameView(rMatrixInfo), sPrefix);
    }
}

// ---- the scopes' requests ------------------------------------------------------------------------

bool RunGridSelectorRequest(const SGridSelectRequest& r, CSet& selection)
{
    if (!r.pTable || !r.pCandidates)
        return false;
    // Declared before the selectors and so destroyed after them, which keeps the names and props
    // handed to the grid alive.
    std::unique_ptr<CMatrixInfo> pView = r.pTable->CreateMatrixInfo(0, true);
    if (!pView)
        return false;
    const CSet* pExcl = r.pExcluded;
    const int32_t nMulti = r.bMultiple ? 1 : 0;
    // A table that is not a CRaw3DData gives null here and goes to the plain selector, even if
    // three-way was requested.
    auto* p3D = r.bThreeWay ? dynamic_cast<CRaw3DData*>(r.pTable) : nullptr;
    // The dialog writes to a copy, because selection also serves as the mark set while it runs,
    // and it must survive a cancelled dialog.
    CSet result = selection;
    bool bOk = false;
    if (p3D) {
        CDlg3DSelector sel(p3D, r.nCandidateSetType, r.nOrientation, 0, r.pCandidates, &selection, pExcl,
                           r.bVecNumbers);
        sel.InstallMatrix(*pView, "");
        bOk = sel.Launch(&result, false, r.pParentWindow);
    } else {
        CDlgSelector sel(r.nOrientation, nMulti, r.pCandidates, &selection, pExcl, r.bVecNumbers,
                         r.pSamSequence);
        sel.InstallMatrix(*pView, "");
        bOk = sel.Launch(&result, r.bSeveralMatrices, r.pParentWindow);
    }
    if (bOk)
        selection = result;
    return bOk;
}

// Asks for columns or rows of one table out of scope. chosen supplies the marks and receives the
// result, and keeps its content when false is returned.
bool SelectTableVectors(CRawData& rTable, int32_t nOrientation, const CSet& scope, CSet& chosen,
                        bool bMultiple, void* pParentWindow)
{
    SGridSelectRequest r;
    r.pTable = &rTable;
    r.nCandidateSetType = scope.GetSetType();
    r.nOrientation = nOrientation;
    r.bMultiple = bMultiple;
    r.pCandidates = &scope;
    // Numbers shown, marked and returned are the table's own vector numbers, not positions within
    // scope.
    r.bVecNumbers = true;
    r.pParentWindow = pParentWindow;
    return RunGridSelectorRequest(r, chosen);
}
