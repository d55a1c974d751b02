/*
 * Answers questions about the variables, samples and sets of an open table by passing them on to
 * the editor document, its grid data or its current renderer. Only the document pointer is held
 * and the rest is fetched on each call, so the answers follow the document's present state. In the
 * plain queries a missing table or grid gives false, 0 or null. The two dialog methods fill a
 * request, run the dialog and turn an exception into a reported failure and false.
 */
#include "editing/EditorScopeInfo.h"

#include "base/Assert.h"
#include "datatable/RawDesignData.h"
#include "editing/EditorDoc.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridData.h"
#include "grid/GridRenderer.h"

namespace {

constexpr uint32_t kSetsModified = 128;

} // namespace

// The document is borrowed and not deleted here, so it must outlive this object. The other methods
// use the pointer without testing it, which makes a non-null document a precondition for them all.
CEditorScopeInfo::CEditorScopeInfo(CEditorDoc* ApEditorDoc) : m_pEditorDoc(ApEditorDoc)
{
    VCHECK_EXPR(ApEditorDoc != nullptr, "ApEditorDoc != NULL", "CEditorScopeInfo::CEditorScopeInfo-1");
}

CSet* CEditorScopeInfo::GetVarSet(const std::string& sName)
{
    return m_pEditorDoc->GetVarSet(sName);
}

const CSet* CEditorScopeInfo::GetVarSet(const std::string& sName) const
{
    return m_pEditorDoc->GetVarSet(sName);
}

CSet* CEditorScopeInfo::GetSamSet(const std::string& sName)
{
    return m_pEditorDoc->GetSamSet(sName);
}

const CSet* CEditorScopeInfo::GetSamSet(const std::string& sName) const
{
    return m_pEditorDoc->GetSamSet(sName);
}

CSetList& CEditorScopeInfo::GetVarSets()
{
    return m_pEditorDoc->GetVarSets();
}

const CSetList& CEditorScopeInfo::GetVarSets() const
{
    return m_pEditorDoc->GetVarSets();
}

CSetList& CEditorScopeInfo::GetSamSets()
{
    return m_pEditorDoc->GetSamSets();
}

const CSetList& CEditorScopeInfo::GetSamSets() const
{
    return m_pEditorDoc->GetSamSets();
}

// The request holds plain pointers to the candidates, the table and this scope, so it is valid
// only during this call. False can mean a failed check, a caught exception or the selector's own
// answer; the caller cannot tell them apart.
bool CEditorScopeInfo::SelectFromEditorDlg(int32_t nOrientation, bool bMultiple, const CSet& candidates,
                                           CSet& selection, const CSet* pExcluded, bool bVecNumbers,
                                           int32_t nMode)
{
    try {
        SGridSelectRequest r;
        CRawData* pTable = m_pEditorDoc->GetRawData();
        if (nMode == 1) {
            if (!VCHECK_EXPR(dynamic_cast<CStdEditorDoc*>(m_pEditorDoc) != nullptr,
                             "m_pEditorDoc->IsKindOf( RUNTIME_CLASS( CStdEditorDoc ) )",
                             "CEditorScopeInfo::SelectFromEditorDlg-1"))
                return false;
            if (!VCHECK_EXPR(pTable != nullptr, "m_pEditorDoc->GetDocData() != NULL",
                             "CEditorScopeInfo::SelectFromEditorDlg-2"))
                return false;
            if (!VCHECK_EXPR(pTable->IsDesignDataSet(), "m_pEditorDoc->GetDocData()->IsDesignDataSet()",
                             "CEditorScopeInfo::SelectFromEditorDlg-3"))
                return false;
            // The cast is tested on its own because the view sequence is read through
            // CRawDesignData, and the table's design flag alone does not prove that type.
            auto* pDesign = dynamic_cast<CRawDesignData*>(pTable);
            if (!VCHECK_EXPR(pDesign != nullptr, "panSamSeq != NULL",
                             "CEditorScopeInfo::SelectFromEditorDlg-4"))
                return false;
            r.pSamSequence = &pDesign->GetSamViewSequence();
        }
        CGridData* pGrid = m_pEditorDoc->GetGridData();
        if (!VCHECK_EXPR(pGrid != nullptr && pGrid->GetNumSubGrids() > 0, "Pos != NULL",
                         "CEditorScopeInfo::SelectFromEditorDlg-5"))
            return false;
        r.pScope = this;
        r.pTable = pTable;
        r.bThreeWay = m_pEditorDoc->Is3DDataSet();
        // A three-way table drops the sequence that mode 1 may have set above, so a sample
        // sequence reaches the selector only for a two-way designed table.
        if (r.bThreeWay)
            r.pSamSequence = nullptr;
        r.nCandidateSetType = candidates.GetSetType();
        r.nOrientation = nOrientation;
        r.bMultiple = bMultiple;
        r.pCandidates = &candidates;
        r.pExcluded = pExcluded;
        r.bVecNumbers = bVecNumbers;
        r.bSeveralMatrices = pGrid->GetNumSubGrids() >= 2;
        r.pParentWindow = GetParentWindow();
        return RunGridSelector(r, selection);
    } catch (...) {
        ReportScopeFailure("Unable to launch editor dialog", std::current_exception());
        return false;
    }
}

// rsSetName is input and output: it supplies the default name and is overwritten only after the
// dialog has returned true, so a cancel leaves the caller's name as it was.
bool CEditorScopeInfo::RunSetEditor(int32_t nDefaultSetType, std::string& rsSetName)
{
    try {
        int32_t nType = nDefaultSetType;
        // The three-way test comes first, so the secondary variables are counted only on a
        // three-way table. With 0 of them, or with another set type, the caller's type goes
        // through unchanged.
        if (m_pEditorDoc->Is3DDataSet() && nType == SET_ANYVARS && m_pEditorDoc->GetNumSecVars() > 0)
            nType = SET_ANYPRIVARS;
        SSetEditorRequest r;
        r.pScope = this;
        r.nDefaultSetType = nType;
        r.sDefaultSetName = rsSetName;
        r.pParentWindow = GetParentWindow();
        SSetEditorAnswer a;
        if (!RunSetEditorDialog(r, a))
            return false;
        // OK without changes skips this block and so keeps the undo history, but the chosen name
        // is still returned.
        if (a.bSetsChanged) {
            m_pEditorDoc->SetModified(kSetsModified);
            m_pEditorDoc->DeleteUndoHistory();
        }
        rsSetName = a.sChosenSetName;
        return true;
    } catch (...) {
        ReportScopeFailure("Unable to launch set editor", std::current_exception());
        return false;
    }
}

bool CEditorScopeInfo::CanSaveSetInterval(const char* AsSetInterval) const
{
    if (!VCHECK_EXPR(AsSetInterval != nullptr, "AsSetInterval != NULL",
                     "CEditorScopeInfo::CanSaveSetInterval-1"))
        return false;
    if (!dynamic_cast<const CStdEditorDoc*>(m_pEditorDoc))
        return true;
    return scope::IntervalFits(AsSetInterval);
}

bool CEditorScopeInfo::IsValidScope(const CSet& vars, const CSet& sams, bool bAllowMissing,
                                    bool bAllowLevelled, bool bAllowMixture, bool bAllowLocked)
{
    CGridData* pGrid = m_pEditorDoc->GetGridData();
    return pGrid &&
           pGrid->IsValidScope(vars, sams, bAllowMissing, bAllowLevelled, bAllowMixture, bAllowLocked);
}

bool CEditorScopeInfo::IsValidColName(const CSet& vars, const CSet& sams, CSet& result)
{
    CGridData* pGrid = m_pEditorDoc->GetGridData();
    return pGrid && pGrid->IsValidColName(vars, sams, result);
}

int32_t CEditorScopeInfo::GetMaxCol() const
{
    const CGridData* pGrid = m_pEditorDoc->GetGridData();
    return pGrid ? pGrid->GetNumCols() : 0;
}

int32_t CEditorScopeInfo::GetMaxRow() const
{
    const CGridData* pGrid = m_pEditorDoc->GetGridData();
    return pGrid ? pGrid->GetNumRows() : 0;
}

// The caller owns the result and gets a set even without a view, so a missing selection shows as
// an empty set, not as null. Columns win when both columns and rows are selected; the rows are
// then ignored.
std::unique_ptr<CSet> CEditorScopeInfo::CreateSelectionSet()
{
    auto p = std::make_unique<CSet>();
    IGridRenderer* pRenderer = m_pEditorDoc->GetCurrentGridRenderer();
    const CSet cols = pRenderer ? pRenderer->GetSelectedCols() : CSet();
    const CSet rows = pRenderer ? pRenderer->GetSelectedRows() : CSet();
    if (!cols.IsEmpty()) {
        *p = cols;
        p->SetSetType(SET_ANYVARS);
    } else if (!rows.IsEmpty()) {
        *p = rows;
        p->SetSetType(SET_ANYSAMS);
    } else {
        p->SetSetType(SET_ANYVARS);
    }
    p->SetSetName("");
    return p;
}

bool CEditorScopeInfo::HasData() const
{
    return m_pEditorDoc->GetRawData() != nullptr;
}

bool CEditorScopeInfo::IsDesignDataSet() const
{
    const CRawData* p = m_pEditorDoc->GetRawData();
    return p && p->IsDesignDataSet();
}

int32_t CEditorScopeInfo::GetNumDesignVars() const
{
    const CRawData* p = m_pEditorDoc->GetRawData();
    return p ? scope::NumDesignVars(*p) : 0;
}

CStringArrayPtr CEditorScopeInfo::BuildInteractionNameList(const CSet& vars, const CInteractionTermSet& terms,
                                                           int32_t nMaxLen, int32_t nMaxSubLen)
{
    CRawData* p = m_pEditorDoc->GetRawData();
    return p ? scope::InteractionNames(*p, vars, terms, nMaxLen, nMaxSubLen) : nullptr;
}

CStringArrayPtr CEditorScopeInfo::BuildEffectNameList(const CInteractionTermSet& terms, int32_t nMaxLen)
{
    CRawData* p = m_pEditorDoc->GetRawData();
    return p ? scope::EffectNames(*p, terms, nMaxLen) : nullptr;
}

CStringArrayPtr CEditorScopeInfo::GetCatVarNameList(CSet* pResult)
{
    const CGridData* pGrid = m_pEditorDoc->GetGridData();
    if (!pGrid)
        return nullptr;
    auto out = std::make_unique<std::vector<std::string>>();
    // A category variable "Colour" in column 3 gives the entry "Colour (3)", and 3 is added to
    // pResult. The number keeps entries apart when names repeat. pResult is not cleared first, so
    // numbers already in it remain.
    for (int32_t i = 1; i <= GetMaxCol(); ++i) {
        const CVarProps* pProps = pGrid->GetColProps(i);
        if (!pProps || !pProps->IsCategoryVar())
            continue;
        const CName* pName = pGrid->GetColName(i);
        out->push_back((pName ? pName->GetName() : std::string()) + " (" + std::to_string(i) + ")");
        if (pResult)
            pResult->Add(i);
    }
    // No category variable gives null, the same answer as no grid data, so callers need only one
    // test.
    if (out->empty())
        return nullptr;
    return out;
}

// Appends one sample set per level to the document's list; a second call adds further sets and
// replaces none. All checks come before the first change, so a refused call adds nothing.
void CEditorScopeInfo::CreateSamSetsFromCatVarLevels(int32_t AnCatVarNo)
{
    if (!VCHECK(AnCatVarNo >= 1, "CEditorScopeInfo::CreateSamSetsFromCatVarLevels-1"))
        return;
    // GetMaxCol is 0 without grid data, so this check stops that case too, the number being at
    // least 1 by now.
    if (!VCHECK(AnCatVarNo <= GetMaxCol(), "CEditorScopeInfo::CreateSamSetsFromCatVarLevels-2"))
        return;
    const CGridData* pGrid = m_pEditorDoc->GetGridData();
    const CVarProps* pCatVar = pGrid ? pGrid->GetColProps(AnCatVarNo) : nullptr;
    if (!VCHECK(pCatVar != nullptr, "CEditorScopeInfo::CreateSamSetsFromCatVarLevels-3"))
        return;
    if (!VCHECK(pCatVar->IsCategoryVar(), "CEditorScopeInfo::CreateSamSetsFromCatVarLevels-4"))
        return;
    const float* pfColData = pCatVar->GetColData();
    if (!VCHECK(pfColData != nullptr, "CEditorScopeInfo::CreateSamSetsFromCatVarLevels-5"))
        return;
    CSetList& list = m_pEditorDoc->GetSamSets();
    const int32_t nRows = GetMaxRow();
    // k is the level's index from 0, kept as float to compare directly with the cells. With cells
    // 0, 1, 0 and two levels, the first set gets samples 1 and 3 and the second gets sample 2. A
    // cell that equals no index joins no set, and a level without cells still gets an empty set.
    float k = 0;
    for (const auto& pLevel : pCatVar->GetLevels()) {
        auto s = std::make_unique<CSet>();
        s->SetSetType(SET_ANYSAMS);
        const auto* pCat = dynamic_cast<const CVarLevelCat*>(pLevel.get());
        // The list already holds the sets of the earlier levels here, because each is pushed
        // before the next name is asked for. A level that is not a CVarLevelCat passes an empty
        // text.
        s->SetSetName(scope::FreeSetName(list, pCat ? pCat->GetTextValue() : std::string()));
        for (int32_t r = 0; r < nRows; ++r)
            if (pfColData[r] == k)
                s->Add(r + 1);
        list.push_back(std::move(s));
        k += 1;
    }
}

bool CEditorScopeInfo::Is3D() const
{
    return m_pEditorDoc->Is3DDataSet();
}

int32_t CEditorScopeInfo::GetDefXVarSet() const
{
    return m_pEditorDoc->GetDefXVarSet();
}

int32_t CEditorScopeInfo::GetDefYVarSet() const
{
    return m_pEditorDoc->GetDefYVarSet();
}

int32_t CEditorScopeInfo::GetDefSamSet() const
{
    return m_pEditorDoc->GetDefSamSet();
}

void CEditorScopeInfo::SetDefXVarSet(int32_t n)
{
    m_pEditorDoc->SetDefXVarSet(n);
}

void CEditorScopeInfo::SetDefYVarSet(int32_t n)
{
    m_pEditorDoc->SetDefYVarSet(n);
}

void CEditorScopeInfo::SetDefSamSet(int32_t n)
{
    m_pEditorDoc->SetDefSamSet(n);
}

CSet* CEditorScopeInfo::GetPriVarSet(const std::string& sName)
{
    // Goes through the virtual GetVarSet, so a primary-variable set is looked up just like any
    // variable set, and an override of GetVarSet applies here too.
    return GetVarSet(sName);
}

const CSet* CEditorScopeInfo::GetPriVarSet(const std::string& sName) const
{
    return GetVarSet(sName);
}

int32_t CEditorScopeInfo::GetNumPriVars() const
{
    return m_pEditorDoc->GetNumPriVars();
}

int32_t CEditorScopeInfo::GetNumSecVars() const
{
    return m_pEditorDoc->GetNumSecVars();
}
