/*
 * Makes an editor document the target of a data import. CanImport has to succeed first: it creates
 * the grid data when the document has none and settles on a renderer. InitImport then takes the
 * target size from that renderer, and the getters use it to turn the import's zero-based positions
 * into grid rows and columns. ExitImport marks a changed design before the base class finishes.
 */
#include "editing/EditorImpInterface.h"

#include "base/Assert.h"
#include "datatable/Raw3DData.h"
#include "datatable/RawDesignData.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridRenderer.h"
#include "numeric/Msg.h"

#include <limits>

// The identity text is read once, here, so a later change of the document does not alter m_sTgtID.
CEditorImpInterface::CEditorImpInterface(int32_t nImportMode, CStdEditorDoc* ApTgtDoc, const CSize* pStart,
                                         int32_t nCompareMode)
    : CDataCntrImpInterface(nImportMode, pStart, nCompareMode), m_pTgtDoc(ApTgtDoc)
{
    VCHECK(ApTgtDoc != nullptr, "CEditorImpInterface::CEditorImpInterface-1");
    if (ApTgtDoc)
        m_sTgtID = ApTgtDoc->GetIdentityText();
}

CEditorImpInterface::~CEditorImpInterface() = default;

// The order matters: grid data comes first because a renderer needs it, and the bounds check comes
// last because it needs the renderer's size. A refused or absent data range sets m_nFailedRange to
// FOCUS_DATA. When called again, it finds the grid data made earlier and skips the creation.
bool CEditorImpInterface::CanImport(const CCellRange& data, const CCellRange& varNames,
                                    const CCellRange& samNames)
{
    if (!CDataCntrImpInterface::CanImport(data, varNames, samNames))
        return false;
    if (!VCHECK(m_pTgtDoc != nullptr, "CEditorImpInterface::CanImport-1"))
        return false;
    // An empty data range creates nothing, so an import of names alone needs a document that
    // already has grid data.
    if (!data.IsEmpty()) {
        m_DataRange = data;
        if (!m_pTgtDoc->GetGridData()) {
            // The limit is 1,073,741,824 cells, counted in 64 bits. A range of 40,000 by 40,000 is
            // refused at 1.6 billion cells although each side would fit; 30,000 by 30,000 passes.
            // The separate limits on rows and columns keep the casts below from losing digits.
            constexpr int64_t kMaxCells = int64_t(1) << 30;
            if (data.GetNumCells() > kMaxCells ||
                data.GetNumRows() > std::numeric_limits<int32_t>::max() - 1 ||
                data.GetNumCols() > std::numeric_limits<int32_t>::max() - 1) {
                InformationMsg("The data range of %lld rows by %lld columns is too large for a data table.",
                               static_cast<long long>(data.GetNumRows()),
                               static_cast<long long>(data.GetNumCols()));
                m_nFailedRange = FOCUS_DATA;
                return false;
            }
            const int32_t nCols = int32_t(data.GetNumCols());
            const int32_t nRows = int32_t(data.GetNumRows());
            if (m_bResizeTarget) {
                // Starts as a flat table: 12 columns by 20 rows give 12 primary variables, 1
                // secondary variable and 20 samples. With three-way defaults, a nonzero secondary
                // variable count selects OV2, for example 4 by 3 variables over the same 20 rows.
                // Otherwise the samples are split and the 12 columns stay as variables.
                SImport3DRequest req;
                req.nRangeCols = nCols;
                req.nRangeRows = nRows;
                req.nPriVars = nCols;
                req.nSecVars = 1;
                req.nPriSams = nRows;
                req.nSecSams = 1;
                req.bOV2 = true;
                if (m_b3DDefaults) {
                    req.bThreeWaySource = true;
                    if (m_nNumSecVars != 0) {
                        req.bOV2 = true;
                        req.nPriVars = m_nNumPriVars;
                        req.nSecVars = m_nNumSecVars;
                    } else {
                        req.bOV2 = false;
                        req.nPriSams = m_nNumPriSams;
                        req.nSecSams = m_nNumSecSams;
                    }
                }
                // Without an installed asker the request is used as filled in. The layout is read
                // from it after the question, and a refusal creates nothing.
                const auto& ask = ImportAskers().import3D;
                if (ask && !ask(req)) {
                    m_nFailedRange = FOCUS_DATA;
                    return false;
                }
                if (req.bOV2)
                    m_pTgtDoc->Create3DGridData(req.nPriVars, req.nSecVars, req.nPriSams, 0, true);
                else
                    m_pTgtDoc->Create3DGridData(req.nPriVars, 0, req.nPriSams, req.nSecSams, true);
            } else {
                m_pTgtDoc->CreateGridData(nCols, nRows, true);
            }
            m_bTgtCreated = true;
        }
    }
    if (!m_pTgtDoc->GetGridData()) {
        InformationMsg("No data range was specified");
        m_nFailedRange = FOCUS_DATA;
        return false;
    }
    // The current view's renderer is preferred, so positions follow that view. Without one, the
    // interface builds and owns a renderer over the same grid data, which the getters need.
    IGridRenderer* r = m_pTgtDoc->GetCurrentGridRenderer();
    m_pTgtGridRenderer = r ? r->GetCoreRenderer() : nullptr;
    if (!m_pTgtGridRenderer) {
        m_pOwnRenderer = std::make_unique<CGridRenderer>(m_pTgtDoc->GetGridData());
        m_pOwnRenderer->Initialize();
        m_pTgtGridRenderer = m_pOwnRenderer.get();
    }
    // An empty name range leaves the stored one as it was.
    if (!varNames.IsEmpty())
        m_VarNamesRange = varNames;
    if (!samNames.IsEmpty())
        m_SamNamesRange = samNames;
    if (!CheckBounds(
            m_pTgtGridRenderer->GetNumCols(), m_pTgtGridRenderer->GetNumRows(),
            "The selected source data has different dimensions than the current Editor.\nDo you want to "
            "compare anyway?",
            "The source data exceeds the Editor bounds with "))
        return false;
    VCHECK(m_pTgtDoc->GetGridData() != nullptr, "CEditorImpInterface::CanImport-2");
    return true;
}

void CEditorImpInterface::InitImport()
{
    // The target size is set before the base class starts, so it is in place when the base's
    // InitImport runs.
    if (VCHECK(m_pTgtGridRenderer != nullptr, "CEditorImpInterface::InitImport-1")) {
        m_nTgtWidth = m_pTgtGridRenderer->GetNumCols();
        m_nTgtHeight = m_pTgtGridRenderer->GetNumRows();
    }
    CDataCntrImpInterface::InitImport();
}

void CEditorImpInterface::ExitImport()
{
    if (m_bDesignVarChanged) {
        CRawData* pRawData = m_pTgtDoc->GetRawData();
        if (VCHECK(pRawData != nullptr, "CEditorImpInterface::ExitImport-1") &&
            VCHECK(pRawData->IsDesignDataSet(), "CEditorImpInterface::ExitImport-2"))
            if (auto* d = dynamic_cast<CRawDesignData*>(pRawData))
                MarkDesignImported(*d);
    }
    CDataCntrImpInterface::ExitImport();
}

// Turns a zero-based import row into a cell address. Row 4 is grid row 5; if the renderer maps
// that to data row 9, the result points at element 8 of the column. The row is checked before and
// after the mapping, and a failed check or a column without data gives null.
float* CEditorImpInterface::GetTgtCellValuePtr(CVarProps* pTgtVarProps, int32_t nRow)
{
    if (!VCHECK(m_pTgtGridRenderer != nullptr, "CEditorImpInterface::GetTgtCellValuePtr-1") || !pTgtVarProps)
        return nullptr;
    const CGridData* g = m_pTgtDoc->GetGridData();
    if (!g || nRow < 0 || nRow >= g->GetNumRows())
        return nullptr;
    const int32_t nDataRow = m_pTgtGridRenderer->RemapRowNo(nRow + 1);
    float* p = pTgtVarProps->GetColData();
    if (!p || nDataRow < 1 || nDataRow > g->GetNumRows())
        return nullptr;
    return p + (nDataRow - 1);
}

// This getter and the three after it add 1 because the renderer counts from one. They use the grid
// data unchecked, so they may be called only once CanImport has succeeded.
CVarProps* CEditorImpInterface::GetTgtColInfo(int32_t nCol)
{
    if (!VCHECK(m_pTgtGridRenderer != nullptr, "CEditorImpInterface::GetTgtColInfo-1"))
        return nullptr;
    return m_pTgtDoc->GetGridData()->GetColProps(m_pTgtGridRenderer->RemapColNo(nCol + 1));
}

CSamProps* CEditorImpInterface::GetTgtRowInfo(int32_t nRow)
{
    if (!VCHECK(m_pTgtGridRenderer != nullptr, "CEditorImpInterface::GetTgtRowInfo-1"))
        return nullptr;
    return m_pTgtDoc->GetGridData()->GetRowProps(m_pTgtGridRenderer->RemapRowNo(nRow + 1));
}

CName* CEditorImpInterface::GetTgtColName(int32_t nCol)
{
    if (!VCHECK(m_pTgtGridRenderer != nullptr, "CEditorImpInterface::GetTgtColName-1"))
        return nullptr;
    return m_pTgtDoc->GetGridData()->GetColName(m_pTgtGridRenderer->RemapColNo(nCol + 1));
}

CName* CEditorImpInterface::GetTgtRowName(int32_t nRow)
{
    if (!VCHECK(m_pTgtGridRenderer != nullptr, "CEditorImpInterface::GetTgtRowName-1"))
        return nullptr;
    return m_pTgtDoc->GetGridData()->GetRowName(m_pTgtGridRenderer->RemapRowNo(nRow + 1));
}

CSet* CEditorImpInterface::GetTgtVarSet(const std::string& sName)
{
    return m_pTgtDoc->GetVarSet(sName);
}

CSet* CEditorImpInterface::GetTgtSamSet(const std::string& sName)
{
    return m_pTgtDoc->GetSamSet(sName);
}

// Returns a reference to the document's list, so changes made through it reach the document
// directly.
CSetList& CEditorImpInterface::GetTgtVarSets()
{
    return m_pTgtDoc->GetVarSets();
}

CSetList& CEditorImpInterface::GetTgtSamSets()
{
    return m_pTgtDoc->GetSamSets();
}

CInstrumentInfo& CEditorImpInterface::GetTgtInstrumentInfo()
{
    return m_pTgtDoc->GetInstrumentInfo();
}

bool CEditorImpInterface::TgtIsDesign()
{
    const CRawData* t = m_pTgtDoc->GetRawData();
    return t && t->IsDesignDataSet();
}

// True without a table and for tables that are not three-way. A three-way table qualifies only in
// the O2V layout, where the samples are split and not the variables.
bool CEditorImpInterface::TgtCanCreateCatVars()
{
    const CRawData* t = m_pTgtDoc->GetRawData();
    if (!t || !t->Is3DDataSet())
        return true;
    const auto* p = dynamic_cast<const CRaw3DData*>(t);
    return p && p->IsO2VDataLayout();
}
