#pragma once
// The grid selector: the user picks samples or variables by selecting whole rows or columns of a
// table in a modal grid dialog. The caller installs one or more matrices, launches the selector
// with a preselection and reads back the picked vectors, numbered by their data numbers or by their
// positions within the caller's scope. A three-way table can first be rearranged so that its
// columns are its primary or its secondary variables.
//
// The dialog itself is shown through a runner that the window layer installs (tests install
// scripted ones); without one a launch answers "cancelled".

#include "grid/GridData.h"
#include "grid/GridRenderer.h"
#include "sets/Set.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CRaw3DData;
struct SGridSelectRequest;

/// The renderer of the grid dialog: shows only the vectors of the caller's scope that are not
/// excluded, numbers them as the caller wants and keeps the column widths, the display numbers
/// and the preselection to itself (the caller's records are never written).
class CGridDlgRenderer : public CGridRenderer {
public:
    explicit CGridDlgRenderer(CGridData* pGridData);

    /// Refused: reports "Don't call this method, use the other Initialize() method!"
    /// ("CGridDlgRenderer::Initialize-1") and does nothing.
    void Initialize() override;
    /// Builds the maps: in the orientation being picked (1 columns, 2 rows) the members of the
    /// scope (data numbers) whose positions within it are not in the exclusion set, numbered by
    /// data number (bAbsNumbers) or by position, those of ApMarkSet (in that numbering) selected;
    /// the other orientation shows every vector under its data number. Rows are shown in the
    /// order of panRowViewSeq when given (entry i: the data row of screen row i + 1). Checks
    /// "CGridDlgRenderer::Initialize-1" (the order has one entry per row) and "-2" (its entries
    /// are distinct rows of the grid); false, with nothing shown, after either.
    bool Initialize(int32_t nSelMode, const CSet* pScopeSet, const CSet* pMarkSet, const CSet* pExclSet,
                    bool bAbsNumbers, const std::vector<int32_t>* panRowViewSeq);

    int32_t GetNumCols() const override { return static_cast<int32_t>(m_anColRemap.size()); }
    int32_t GetNumRows() const override { return static_cast<int32_t>(m_anRowRemap.size()); }
    int32_t GetColPixWidth(int32_t nScreenColNo) const override;
    void SetColPixWidth(int32_t nScreenColNo, int32_t nPixels) override;
    int32_t GetColDisplayNo(int32_t nScreenColNo) const override;
    int32_t GetRowDisplayNo(int32_t nScreenRowNo) const override;

    /// The display numbers of the selected vectors: of the selected columns when any is selected,
    /// else of the selected rows (the "&Current:" field and the selector's answer).
    CSet GetSelectedDisplaySet() const;

private:
    std::vector<int32_t> m_anColWidths;
    std::vector<int32_t> m_anColDisplayNo; ///< by screen column
    std::vector<int32_t> m_anRowDisplayNo; ///< by screen row
};

/// The "&Current:" text of a grid dialog: the interval text of the selected vectors' display
/// numbers ("" when nothing is selected).
std::string GridDlgCurrentText(const CGridRenderer& r);

/// The caption of a grid dialog: "Select Variables" when its grid lets columns be selected, else
/// "Select Samples" (rows); any other grid is a failed check ("CEditorDlg::OnInitDialog-2").
std::string GridDlgCaption(const CGridData& g);

/// Shows the grid dialog over a renderer modally; true after OK (the pick is the renderer's
/// selection), false otherwise. `pParentWindow` may be null (the active window).
using GridDlgRunner = std::function<bool(CGridDlgRenderer& renderer, void* pParentWindow)>;
/// Installs the handler; returns the one it replaces.
GridDlgRunner SetGridDlgRunner(GridDlgRunner runner);
const GridDlgRunner& GetGridDlgRunner();

/// The selector of two-way data.
class CDlgSelector {
public:
    /// nSelMode 1 picks variables (columns), 2 samples (rows); nMultiSel 1 lets several be picked.
    /// The sets and the row order are borrowed; pSelSet is the preselection (in the numbering the
    /// caller asked for). pExclSet may be null.
    CDlgSelector(int32_t nSelMode, int32_t nMultiSel, const CSet* pScopeSet, const CSet* pSelSet,
                 const CSet* pExclSet, bool bAbsNumbers, const std::vector<int32_t>* panRowViewSeq = nullptr);
    CDlgSelector(int32_t nSelMode, const CSet* pScopeSet, const CSet* pSelSet, const CSet* pExclSet,
                 bool bAbsNumbers, const std::vector<int32_t>* panRowViewSeq = nullptr)
        : CDlgSelector(nSelMode, 1, pScopeSet, pSelSet, pExclSet, bAbsNumbers, panRowViewSeq)
    {}
    virtual ~CDlgSelector();
    CDlgSelector(const CDlgSelector&) = delete;
    CDlgSelector& operator=(const CDlgSelector&) = delete;

    /// Adds the matrix as a sub-grid with the prefix (a new view over the same matrix, names and
    /// records; the matrix is switched to memory storage and stays so). Checks
    /// "CDlgSelector::InstallMatrix-1" (prefix given), "-2" (column records), "-3" (row records).
    virtual void InstallMatrix(CMatrixInfo& rMatrixInfo, const char* sPrefix);
    /// Runs the dialog; true after OK with the pick in *pResultSet (emptied first), false with
    /// *pResultSet untouched. bXYNumbering: column numbers carry their matrix's prefix. Checks
    /// "CDlgSelector::Launch-1" (a matrix installed).
    bool Launch(CSet* pResultSet, bool bXYNumbering, void* pParentWindow = nullptr);

    CGridData* GetGridData() const { return m_pGridData.get(); }

protected:
    /// The grid data, made on the first installation.
    CGridData& Grid(int32_t nMultiSel);

    const CSet* m_pSelSet;
    const CSet* m_pScopeSet;
    const CSet* m_pExclSet;
    std::unique_ptr<CGridData> m_pGridData;
    int32_t m_nSelMode;
    int32_t m_nMultiSel;
    bool m_bAbsNumbers;
    const std::vector<int32_t>* m_panRowViewSeq;
};

/// A three-way table arranged as a two-way grid: columns are its primary (or secondary)
/// variables; rows are (primary sample, the other kind of variable) pairs, sample-major.
struct S3DArrangement {
    std::unique_ptr<CMatrix> pMatrix;
    CNameList colNames, rowNames, plnNames;
    CVarPropsList colProps;
    CSamPropsList rowProps;
    int32_t nPriCols = 0, nSecCols = 0, nPriRows = 0, nSecRows = 0;
    /// A view over the arrangement (borrowing it).
    std::unique_ptr<CMatrixInfo> MakeView();
};
/// Builds the primary-variable (bPrimary) or secondary-variable arrangement of a table with
/// secondary variables. Checks "CRaw3DData::SetDataLayout-2" (the table's matrix view); null
/// after it.
std::unique_ptr<S3DArrangement> Build3DArrangement(CRaw3DData& rTable, bool bPrimary);

/// The selector of three-way data.
class CDlg3DSelector : public CDlgSelector {
public:
    /// nScopeSetType chooses the arrangement: SET_SELECTEDVARS or SET_ANYPRIVARS primary
    /// variables, SET_DESIGNVARS or SET_ANYSECVARS secondary variables, any other the table as it
    /// is. A table without secondary variables is always shown as it is.
    CDlg3DSelector(CRaw3DData* pRaw3DData, int32_t nScopeSetType, int32_t nSelMode, int32_t nIgnored,
                   const CSet* pScopeSet, const CSet* pSelSet, const CSet* pExclSet, bool bAbsNumbers);
    ~CDlg3DSelector() override;

    void InstallMatrix(CMatrixInfo& rMatrixInfo, const char* sPrefix) override;

    int32_t GetNumPriCols() const { return m_nPriCols; }
    int32_t GetNumSecCols() const { return m_nSecCols; }
    int32_t GetNumPriRows() const { return m_nPriRows; }
    int32_t GetNumSecRows() const { return m_nSecRows; }

private:
    CRaw3DData* m_pRaw3DData;
    int32_t m_nScopeSetType;
    int32_t m_nPriCols = 0, m_nSecCols = 0, m_nPriRows = 0, m_nSecRows = 0;
    std::vector<std::unique_ptr<S3DArrangement>> m_arrangements;
};

/// The grid selector of the scopes' requests: a two-way or three-way selector over the request's
/// table, launched with the selection as preselection. Installed by the window layer with
/// SetGridSelectorRunner.
bool RunGridSelectorRequest(const SGridSelectRequest& request, CSet& selection);

/// "&Select..." over a table: the grid selector of its variables (nOrientation 1) or samples (2)
/// restricted to the scope (data numbers), with `chosen` (data numbers) preselected; true after
/// OK with the pick in `chosen`.
bool SelectTableVectors(CRawData& rTable, int32_t nOrientation, const CSet& scope, CSet& chosen,
                        bool bMultiple = true, void* pParentWindow = nullptr);
