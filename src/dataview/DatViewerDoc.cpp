/*
 * Draws curves or a matrix plot from the table of an editor document, the mother, and keeps the
 * drawing in step with it. Set-up stores a table pointer and two index sets: set 1 names the
 * vectors to draw, set 2 the points along them. FormatPlotVectors turns these into vector
 * specifications, and PerformPlot draws from them, so it has to run second. The link handler takes
 * the mother's notifications and calls back into the document to refresh table, scope,
 * specifications and plot in that order. A two-way viewer borrows the mother's table, while a
 * three-way viewer owns a copied plane; whether m_pOwnData is set tells the two apart throughout.
 */
#include "dataview/DatViewerDoc.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "datatable/Raw3DData.h"
#include "editing/EditorDoc.h"
#include "editing/EditorDocLinkHandler.h"
#include "editing/StdEditorDoc.h"
#include "matrix/MatrixInfo.h"
#include "matrix/NameList.h"
#include "numeric/Msg.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"

#include <utility>

namespace {

// Set kinds told apart without the set's own report for a set of no kind.
bool IsSamSet(const CSet& s)
{
    return s.GetSetType() != SET_ANY && s.IsSampleSet();
}

bool IsVarSet(const CSet& s)
{
    return s.GetSetType() != SET_ANY && s.IsVariableSet();
}

/// The members of a set in order.
std::vector<int32_t> Members(const CSet& s)
{
    std::vector<int32_t> out;
    SETPOS pos = s.GetHeadPosition();
    while (!pos.IsNull()) {
        const int32_t m = s.GetNext(pos);
        // Zero serves as an end mark next to the null position, so it never enters the list;
        // members count from 1.
        if (m == 0)
            break;
        out.push_back(m);
    }
    return out;
}

CNameList StarNames(int32_t n)
{
    CNameList list;
    list.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        list.push_back(MakeName("*"));
    return list;
}

// The type is set even when nLast is below nFirst; the result is then a typed set without members.
CSet TypedInterval(int32_t nFirst, int32_t nLast, int32_t nType)
{
    CSet s;
    s.SetSetType(nType);
    if (nLast >= nFirst)
        s.SetInterval(nFirst, nLast);
    return s;
}

/// A copy of `src` with its members only: the name and type of `kept` stay.
void TakeMembers(CSet& kept, const CSet* src)
{
    // A null src, meaning a set the mother no longer has, is passed on as an empty interval text
    // instead of being dereferenced.
    kept.SetInterval(src ? src->GetIntervalString() : std::string());
}

} // namespace

// ---- the link ---------------------------------------------------------------------------------------

void CDatVwDocLinkHandler::NOTIFY_NewTitle(CDocLinkHandler* pSender, const std::string& sTitle)
{
    // The new title is built from the mother document's own title; sTitle is merely handed on to
    // the base class. The document's messages about itself are skipped here.
    if (pSender != this && VCHECK(GetMother() != nullptr, "CDatVwDocLinkHandler::NOTIFY_NewTitle-1")) {
        const CCoreDoc* pMother = GetMother()->GetDocument();
        const std::string s =
            DataViewerTitle(pMother ? pMother->GetTitle() : std::string(), m_rDoc.m_nPlotType);
        m_rDoc.SetTitle(s);
        // FormatPlotVectors copies m_sFileName into the selections it builds, so it has to follow
        // the title.
        m_rDoc.m_DocData.m_sFileName = s;
        m_rDoc.UpdateViews(HINT_DATVIEW_TITLE);
    }
    CDocLinkHandler::NOTIFY_NewTitle(pSender, sTitle);
}

void CDatVwDocLinkHandler::NOTIFY_NewSize(CDocLinkHandler* pSender, int32_t nNumCols, int32_t nNumRows)
{
    CDocLinkHandler::NOTIFY_NewSize(pSender, nNumCols, nNumRows);
    if (pSender == this)
        return;
    if (!VCHECK_EXPR(m_rDoc.GetMotherDoc() != nullptr,
                     "GetMother()->GetDocument()->IsKindOf( RUNTIME_CLASS( CEditorDoc ))",
                     "CDatVwDocLinkHandler::NOTIFY_NewSize"))
        return;
    // The table pointer comes first because FormatPlotVectors takes the matrix name from it, and
    // the scope comes before the validity test that judges it. Example: a PT_2V viewer whose set 1
    // shrank from two members to one fails IsValidScope and is closed.
    m_rDoc.UpdateRawData();
    m_rDoc.UpdateScope();
    if (m_rDoc.IsValidScope()) {
        m_rDoc.FormatPlotVectors();
        m_rDoc.PerformPlot();
        m_rDoc.UpdateViews(HINT_DATVIEW_PLOT);
        return;
    }
    InformationMsg(
        "The source data for '%s' is no longer valid for plotting.\nThis data viewer will be closed",
        m_rDoc.GetTitle().c_str());
    // The scopes are found through the link to the mother, so they must be removed before closing
    // cuts that link.
    m_rDoc.RemoveScopesFromMother();
    // The document and this handler go now; nothing of them is touched afterwards.
    CloseDocument();
}

// This and the four handlers after it let the base class act first, then pass a change code to
// EdDocChanged, which decides whether the plot is affected. A number that has no meaning for the
// change is passed as 0.
void CDatVwDocLinkHandler::NOTIFY_SamChanged(CDocLinkHandler* pSender, int32_t nSamNo)
{
    CDocLinkHandler::NOTIFY_SamChanged(pSender, nSamNo);
    if (pSender != this)
        m_rDoc.EdDocChanged(1, nSamNo, 0);
}

void CDatVwDocLinkHandler::NOTIFY_VarChanged(CDocLinkHandler* pSender, int32_t nVarNo)
{
    CDocLinkHandler::NOTIFY_VarChanged(pSender, nVarNo);
    if (pSender != this)
        m_rDoc.EdDocChanged(2, 0, nVarNo);
}

void CDatVwDocLinkHandler::NOTIFY_ValueChanged(CDocLinkHandler* pSender, int32_t nSamNo, int32_t nVarNo)
{
    CDocLinkHandler::NOTIFY_ValueChanged(pSender, nSamNo, nVarNo);
    if (pSender != this)
        m_rDoc.EdDocChanged(3, nSamNo, nVarNo);
}

void CDatVwDocLinkHandler::NOTIFY_NewVarName(CDocLinkHandler* pSender, int32_t nVarNo,
                                             const std::string& sName)
{
    CDocLinkHandler::NOTIFY_NewVarName(pSender, nVarNo, sName);
    if (pSender != this)
        m_rDoc.EdDocChanged(5, 0, nVarNo);
}

void CDatVwDocLinkHandler::NOTIFY_NewSamName(CDocLinkHandler* pSender, int32_t nSamNo,
                                             const std::string& sName)
{
    CDocLinkHandler::NOTIFY_NewSamName(pSender, nSamNo, sName);
    if (pSender != this)
        m_rDoc.EdDocChanged(4, nSamNo, 0);
}

void CDatVwDocLinkHandler::NOTIFY_DataChanged(CDocLinkHandler* pSender)
{
    CDocLinkHandler::NOTIFY_DataChanged(pSender);
    if (pSender == this)
        return;
    // Nothing tells which cells changed, so there is no membership test as in EdDocChanged: table,
    // scope and specifications are all renewed before drawing.
    m_rDoc.UpdateRawData();
    m_rDoc.UpdateScope();
    m_rDoc.FormatPlotVectors();
    m_rDoc.PerformPlot();
    m_rDoc.UpdateViews(HINT_DATVIEW_PLOT);
}

void CDatVwDocLinkHandler::OnMotherDetached()
{
    m_rDoc.DropBorrowedData();
}

// ---- the document -----------------------------------------------------------------------------------

CDatViewerDoc::CDatViewerDoc() : m_Link(*this)
{
    CreateSubViews(false);
}

CDatViewerDoc::~CDatViewerDoc()
{
    // The updater goes first, so that UpdateViews does nothing if detaching leads back to it while
    // the document is being destroyed.
    m_ViewUpdater = nullptr;
    m_Link.DetachAll(false);
}

void CDatViewerDoc::CreateSubViews(bool /*bReinit*/)
{
    m_nNoOfSV = 1;
    m_nFirstSV = m_nLastSV = 0;
    m_nSubView = 0;
    m_apSubView[0] = NewPane();
    // The plain pointer may point into m_pOwnData, so it is cleared before the owned plane is
    // released.
    m_DocData.m_pRawData = nullptr;
    m_pOwnData.reset();
    m_nDocType = PM_DATA;
    m_DocData.m_nDocumentType = PM_DATA;
    m_Link.Initialize(DOCID_DATA_VIEWER, this);
    m_asLabel[1].clear();
}

void CDatViewerDoc::UpdateViews(int32_t nHint)
{
    if (m_ViewUpdater)
        m_ViewUpdater(nHint);
}

// Returns null both when no mother is attached and when her document is not an editor; callers
// need not tell the two apart.
CEditorDoc* CDatViewerDoc::GetMotherDoc() const
{
    const CDocLinkHandler* pMother = m_Link.GetMother();
    return pMother ? dynamic_cast<CEditorDoc*>(pMother->GetDocument()) : nullptr;
}

bool CDatViewerDoc::SetupRawDataInfo(CRawData* pRawData, const CSet* pSelSet1, const std::string& sSetName1,
                                     const CSet* pSelSet2, const std::string& sSetName2, int32_t nPlotType)
{
    // All checks come before the first assignment, so a refused call leaves the viewer as it was.
    if (!VCHECK_EXPR(pRawData != nullptr, "pRawData != NULL", "CDatViewerDoc::SetupRawDataInfo 1") ||
        !VCHECK_EXPR(pSelSet1 != nullptr, "pSelSet1 != NULL", "CDatViewerDoc::SetupRawDataInfo 2") ||
        !VCHECK_EXPR(pSelSet2 != nullptr, "pSelSet2 != NULL", "CDatViewerDoc::SetupRawDataInfo 3") ||
        !VCHECK_EXPR(IsValidPT(nPlotType), "IsValidPT( nPlotType )", "CDatViewerDoc::SetupRawDataInfo 4"))
        return false;
    const int32_t nNoOfVec = NoOfVectors(nPlotType);
    const int32_t nEdVectors = pSelSet1->GetSize();
    // Set 1 must be of a definite kind, because its kind decides later which table dimension the
    // vectors run along. Its size must equal the vector count of the plot type, except for PT_1V
    // and PT_MAT: a PT_1V plot of a set of five is accepted and gives five curves.
    if (!VCHECK_EXPR(IsSamSet(*pSelSet1) || IsVarSet(*pSelSet1),
                     "m_EdVectorSet1.IsSampleSet() || m_EdVectorSet1.IsVariableSet()",
                     "CDatViewerDoc::SetupRawDataInfo 5") ||
        !VCHECK_EXPR(nPlotType == PT_1V || nPlotType == PT_MAT || nNoOfVec == nEdVectors,
                     "m_nNoOfVec == m_nEdVectors", "CDatViewerDoc::SetupRawDataInfo 6"))
        return false;
    // The table stays the mother's and is merely pointed to, while the sets are copied. The copies
    // keep their set names, by which UpdateScope and RemoveScopesFromMother find the mother's sets
    // again.
    m_DocData.m_pRawData = pRawData;
    m_EdVectorSet1 = *pSelSet1;
    m_EdVectorSet2 = *pSelSet2;
    m_asLabel[0] = sSetName1;
    m_asLabel[3] = sSetName2;
    m_nPlotType = nPlotType;
    m_nNoOfVec = nNoOfVec;
    m_nEdVectors = nEdVectors;
    return true;
}

bool CDatViewerDoc::SetupRaw3DDataInfo(CRaw3DData* pRawData, int32_t nPlaneNo, int32_t nPlotType)
{
    if (!VCHECK_EXPR(pRawData != nullptr, "ApRawData != NULL", "CDatViewerDoc::SetupRaw3DDataInfo 1") ||
        !VCHECK_EXPR(nPlaneNo >= 1, "AnPlaneNo >= 1", "CDatViewerDoc::SetupRaw3DDataInfo 2") ||
        !VCHECK_EXPR(nPlotType == PT_MAT, "AnPlotType == PT_MAT", "CDatViewerDoc::SetupRaw3DDataInfo 3"))
        return false;
    // In the OV2 layout a plane is one primary sample, with the primary variables as columns and
    // the secondary variables as rows. Otherwise it is one primary variable, with primary samples
    // as columns and secondary samples as rows. With 4 primary and 3 secondary variables, an OV2
    // plane is 4 columns by 3 rows.
    const bool bOV2 = pRawData->IsOV2DataLayout();
    const int32_t N = bOV2 ? pRawData->GetNumPriVars() : pRawData->GetNumPriSams();
    const int32_t M = bOV2 ? pRawData->GetNumSecVars() : pRawData->GetNumSecSams();
    if (!VCHECK_EXPR(nPlaneNo <= (bOV2 ? pRawData->GetNumPriSams() : pRawData->GetNumPriVars()),
                     bOV2 ? "AnPlaneNo <= ApSrcData->GetNumPriSams()"
                          : "AnPlaneNo <= ApSrcData->GetNumPriVars()",
                     "CDatViewerDoc::SetupRaw3DDataInfo 4") ||
        !VCHECK_EXPR(N > 0 && M > 0, "N > 0 && M > 0", "CDatViewerDoc::SetupRaw3DDataInfo 5"))
        return false;
    // The plane is built aside and handed over once filled, so a failing CreateMatrix leaves the
    // viewer's present data in place.
    auto pPlane = std::make_unique<CRawData>();
    pPlane->Initialize();
    CVarProps var;
    var.Initialize();
    var.BuildFormatString();
    CSamProps sam;
    sam.Initialize();
    if (!pPlane->CreateMatrix(N, M, var, sam, StarNames(N), StarNames(M)))
        return false;
    if (CMatrix* m = pPlane->GetRawDataMatrix(); m && m->GetDataStorage() != MDS_MEMORY)
        m->SetDataStorage(MDS_MEMORY);
    pPlane->SetupVarDataBufs();
    Copy3DData(nPlaneNo, pRawData, pPlane.get());

    // The assignment frees an earlier plane, so the plain pointer must be set again at once.
    m_pOwnData = std::move(pPlane);
    m_DocData.m_pRawData = m_pOwnData.get();
    m_nPlaneNo = nPlaneNo;
    // Mode 1 means the plane is fixed by a sample number of the mother, 5 that it is fixed by a
    // variable number. GetPlaneSet and EdDocChanged depend on this.
    m_n3DMode = bOV2 ? 1 : 5;
    // These sets number the plane's own columns and rows, so set 1 is a variable set even where
    // the columns stand for primary samples.
    m_EdVectorSet1 = TypedInterval(1, N, SET_ANYVARS);
    m_EdVectorSet2 = TypedInterval(1, M, SET_ANYSAMS);
    // All labels are cleared first, because the plane number goes into slot 0 or slot 1 depending
    // on the layout and the other slot must not keep an old text.
    m_asLabel = {};
    if (bOV2) {
        m_asLabel[2] = "Primary Variables";
        m_asLabel[3] = "Secondary Variables";
        m_asLabel[0] = std::to_string(nPlaneNo);
    } else {
        m_asLabel[2] = "Primary  Samples";
        m_asLabel[3] = "Secondary Samples";
        m_asLabel[1] = std::to_string(nPlaneNo);
    }
    m_nPlotType = nPlotType;
    m_nNoOfVec = NoOfVectors(nPlotType);
    m_nEdVectors = m_EdVectorSet1.GetSize();
    return true;
}

void CDatViewerDoc::Copy3DData(int32_t nPlaneNo, const CRaw3DData* pSrcData, CRawData* pDstData)
{
    if (!VCHECK_EXPR(pSrcData != nullptr, "ApSrcData != NULL", "CDatViewerDoc::Copy3DData 1") ||
        !VCHECK_EXPR(pDstData != nullptr, "ApDstData != NULL", "CDatViewerDoc::Copy3DData 2"))
        return;
    CRaw3DData& src = const_cast<CRaw3DData&>(*pSrcData);
    const CMatrix* pSrc = src.GetRawDataMatrix();
    const CMatrix* pDst = pDstData->GetRawDataMatrix();
    if (!pSrc || !pDst)
        return;
    CMatrix& dst = *pDstData->GetRawDataMatrix();
    const bool bOV2 = src.IsOV2DataLayout();
    const int32_t N = bOV2 ? src.GetNumPriVars() : src.GetNumPriSams();
    const int32_t M = bOV2 ? src.GetNumSecVars() : src.GetNumSecSams();
    if (bOV2 && !VCHECK_EXPR(nPlaneNo >= 1 && nPlaneNo <= src.GetNumPriSams(),
                             "AnPlaneNo <= ApSrcData->GetNumPriSams()", "CDatViewerDoc::Copy3DData 3"))
        return;
    if (!bOV2 && !VCHECK_EXPR(nPlaneNo >= 1 && nPlaneNo <= src.GetNumPriVars(),
                              "AnPlaneNo <= ApSrcData->GetNumPriVars()", "CDatViewerDoc::Copy3DData 4"))
        return;
    // Both tables must have the plane's shape: nothing is read or written outside them.
    const int64_t nSrcCols = bOV2 ? int64_t(N) * M : nPlaneNo;
    // The three-way table is stored unfolded, one of its sides holding all N x M combinations. For
    // N = 4 and M = 3, plane 2 in the OV2 layout needs at least 12 columns and 2 rows. The product
    // is taken in 64 bits so that large tables cannot overflow it.
    const int64_t nSrcRows = bOV2 ? nPlaneNo : int64_t(N) * M;
    if (!VCHECK_EXPR(dst.GetWidth() == N && dst.GetHeight() == M && pSrc->GetWidth() >= nSrcCols &&
                         pSrc->GetHeight() >= nSrcRows,
                     "sizes of the plane", "CDatViewerDoc::Copy3DData 5"))
        return;
    // Cell addresses count from each matrix's own start values, so these are added to every index
    // below.
    const int32_t sc = pSrc->GetStartCol(), sr = pSrc->GetStartRow(), sp = pSrc->GetStartPln();
    const int32_t dc = dst.GetStartCol(), dr = dst.GetStartRow(), dp = dst.GetStartPln();
    for (int32_t i = 0; i < N; ++i)
        for (int32_t j = 0; j < M; ++j) {
            // The secondary index runs fastest in the unfolded side. With M = 3, plane cell i = 2,
            // j = 1 comes from offset 2 x 3 + 1 = 7, as a column in the OV2 layout and as a row
            // otherwise.
            const float f = bOV2 ? pSrc->GetValue(sc + i * M + j, sr + nPlaneNo - 1, sp)
                                 : pSrc->GetValue(sc + nPlaneNo - 1, sr + i * M + j, sp);
            dst.SetValue(f, dc + i, dr + j, dp);
        }
}

CSet CDatViewerDoc::GetPlaneSet() const
{
    CSet s;
    s.SetSetType(m_n3DMode == 1 ? SET_ANYSAMS : SET_ANYVARS);
    s.Add(m_nPlaneNo);
    return s;
}

bool CDatViewerDoc::InitDocument()
{
    // The title must be in place before FormatPlotVectors runs, since the selections carry it as
    // their file name.
    m_DocData.m_sFileName = GetTitle();
    CViewerDoc::InitDocument();
    FormatPlotVectors();
    for (int32_t i = 0; i < m_nNoOfSV; ++i)
        if (auto* p = dynamic_cast<CSubView*>(m_apSubView[static_cast<size_t>(i)].get()))
            p->AllocSamGrArrays();
    // Of the modes 1 to 5, SG_VALOFVAR alone is left allowed.
    for (int32_t mode = 1; mode <= 5; ++mode)
        m_DocData.m_SGAllows.SetAllowed(mode, mode == SG_VALOFVAR);
    return PerformPlot();
}

bool CDatViewerDoc::OnNewDocument()
{
    // The result is dropped on purpose of the return below: a plot that could not be drawn does
    // not keep the document from opening.
    InitDocument();
    return true;
}

void CDatViewerDoc::PrepareClose()
{
    m_Link.DetachAll(true);
}

void CDatViewerDoc::OnCloseDocument()
{
    // The link is cut while the document is still whole, before the base class closes it.
    PrepareClose();
    CCoreDoc::OnCloseDocument();
}

// Rebuilds the vector specifications from the two sets, the labels and the plot type. It must run
// again whenever one of these changes, as PerformPlot draws from the stored result. On a failed
// check it returns early and the former selection stays.
void CDatViewerDoc::FormatPlotVectors()
{
    CRawData* pData = m_DocData.m_pRawData;
    std::unique_ptr<CMatrixInfo> pMI = pData ? pData->CreateMatrixInfo(0, false) : nullptr;
    if (!VCHECK_EXPR(pMI != nullptr && pMI->GetMatrixPtr() != nullptr, "pMI != NULL",
                     "CDatViewerDoc::FormatPlotVectors 1"))
        return;
    const std::string sMatrixName = pMI->GetMatrix().GetName();
    const bool bMatrix = m_nPlotType == PT_MAT;
    CVectorSel::SDim d1, d2;
    // The kind of set 1 fixes the first dimension: samples run along rows, variables along
    // columns. Set 2 must be of the opposite kind, or the two ranges would address the same
    // dimension.
    if (IsSamSet(m_EdVectorSet1)) {
        d1 = {M_ROW, {}, VEC_SAMPLES};
        d2 = {M_COL, {}, VEC_XVARS};
        if (!VCHECK_EXPR(IsVarSet(m_EdVectorSet2), "m_EdVectorSet2.IsVariableSet()",
                         "CDatViewerDoc::FormatPlotVectors 2"))
            return;
    } else if (IsVarSet(m_EdVectorSet1)) {
        d1 = {M_COL, {}, VEC_XVARS};
        d2 = {M_ROW, {}, VEC_SAMPLES};
        if (!VCHECK_EXPR(IsSamSet(m_EdVectorSet2), "m_EdVectorSet2.IsSampleSet()",
                         "CDatViewerDoc::FormatPlotVectors 3"))
            return;
    } else {
        VCHECK_EXPR(false, "FALSE", "CDatViewerDoc::FormatPlotVectors 4");
        return;
    }
    // The current selection is read first and written back at the end, so vectors the plot type
    // does not use keep their content; a PT_2V plot replaces v[0] and v[1] and leaves v[2].
    CSelVector v[3];
    GetPlotSel(&v[0], &v[1], &v[2]);
    const std::string sRange2 = m_EdVectorSet2.GetIntervalString();
    std::vector<std::string> ranges1;
    // PT_1V and matrix plots get one specification holding the whole of set 1; for PT_1V,
    // SetCurveIndex later picks the member. Other types get one specification per member: members
    // 3 and 7 of a PT_2V plot give the ranges "3" and "7".
    if (m_nPlotType == PT_1V || bMatrix) {
        ranges1.push_back(m_EdVectorSet1.GetIntervalString());
    } else {
        const std::vector<int32_t> members = Members(m_EdVectorSet1);
        // The bound of 3 is the size of v, whatever vector count the plot type reports.
        for (int32_t i = 0; i < m_nNoOfVec && i < 3; ++i) {
            if (!VCHECK_EXPR(static_cast<size_t>(i) < members.size(), "! Pos.IsNull()",
                             "CDatViewerDoc::FormatPlotVectors 5"))
                break;
            ranges1.push_back(std::to_string(members[static_cast<size_t>(i)]));
        }
    }
    for (size_t i = 0; i < ranges1.size(); ++i) {
        CVectorSel sel;
        sel.FileName = m_DocData.m_sFileName;
        sel.nFileType = FT_DATASET;
        sel.MatrixName = sMatrixName;
        sel.MatrixCode = 0;
        sel.matSelType = bMatrix ? MST_SUB_MATRIX : MST_VECTOR;
        sel.nFixedDim = M_PLN;
        sel.nFixedIndex = 0;
        sel.dim[0] = d1;
        sel.dim[0].sIndexRange = ranges1[i];
        sel.dim[1] = d2;
        sel.dim[1].sIndexRange = sRange2;
        CVectorSpec spec(sel);
        if (bMatrix) {
            spec.Set1 = m_asLabel[0];
            spec.SetName1 = m_asLabel[1];
            spec.SetName2.clear();
            spec.sAuxText1 = m_asLabel[2];
            spec.sAuxText2 = m_asLabel[3];
        } else {
            // The vector reads the members of its set text: those of set 2.
            spec.Set1 = sRange2;
            spec.SetName2 = sRange2;
            spec.sAuxText1 = m_asLabel[3];
            spec.sAuxText2.clear();
        }
        m_aVecSpec[i] = spec;
        v[i].m_Spec = spec;
    }
    SetPlotSel(&v[0], &v[1], &v[2]);
}

bool CDatViewerDoc::PerformPlot()
{
    VCHECK_EXPR(m_nSubView == 0, "m_nSubView == SV_POSITION_1", "CDatViewerDoc::PerformPlot 1");
    bool bDone = false;
    if (m_nPlotType < PT_1V || m_nPlotType > PT_CND)
        InformationMsg("Not Implemented");
    else
        bDone = DoDatPlot();
    // The views are told even when nothing was drawn, so they do not go on showing the former
    // state.
    UpdateViews(HINT_DATVIEW_PLOT);
    if (bDone)
        if (auto* p = dynamic_cast<CSubView*>(m_apSubView[0].get()))
            p->UpdateSiblings(0, nullptr);
    return bDone;
}

// Moves the first plot vector to another member of set 1. The member must lie in the range
// FormatPlotVectors stored, and that text is tested for validity before a set is built from it. On
// failure the index is unchanged.
bool CDatViewerDoc::SetCurveIndex(int32_t nMember)
{
    CVectorSpec& spec = m_DocData.m_aSelVector[0].m_Spec;
    if (!VCHECK_EXPR(CSet::IsValid(spec.sIndexRange1) && CSet(spec.sIndexRange1).HasMember(nMember),
                     "HasMember", "CDatViewerDoc::SetCurveIndex"))
        return false;
    spec.nIndex1 = nMember;
    return true;
}

bool CDatViewerDoc::DoDatPlot()
{
    IViewerPane* pPane = m_apSubView[0].get();
    if (!pPane || !m_DocData.m_pRawData)
        return false;
    if (auto* p = dynamic_cast<CSubView*>(pPane)) {
        // Errors are counted afresh for this drawing, not added to those of an earlier one.
        p->m_nErrorCount = 0;
        p->m_nErrorMask = 0;
    }
    int32_t nPlots = 0, nMade = 0;
    // The returned value tells whether to go on, not whether something was drawn. A curve that
    // failed and was counted by the pane still returns true, so the remaining members get their
    // turn; nMade counts the successes.
    auto plot = [&](bool bAdd) {
        const int32_t nFailedBefore = pPane->GetNumFailedPlots();
        ++nPlots;
        if (pPane->DoPlot(m_nPlotType, bAdd, *this)) {
            ++nMade;
            return true;
        }
        // A refusal that is no failed plot (a type without a layout) ends the curves.
        return pPane->GetNumFailedPlots() > nFailedBefore;
    };
    if (m_nPlotType != PT_1V) {
        plot(false);
    } else {
        // One curve per member of set 1: the vector's index moves along the members.
        const CVectorSpec first = m_DocData.m_aSelVector[0].m_Spec;
        const std::vector<int32_t> members = Members(m_EdVectorSet1);
        for (size_t k = 0; k < members.size(); ++k) {
            // The first member starts a new plot and the later ones are added to it.
            if (!SetCurveIndex(members[k]) || !plot(k > 0))
                break;
        }
        // The loop moved the index in the shared selection, so it is put back, also after an early
        // break.
        m_DocData.m_aSelVector[0].m_Spec.nIndex1 = first.nIndex1;
        // Scaling waits until the curves are in, so that it can take account of them together.
        if (nMade > 0)
            pPane->AutoScale();
    }
    // At least one drawn curve is required besides the outcome of CheckDonePlots: of five members
    // with one failed, nPlots is 5 and nMade is 4.
    return CheckDonePlots(nPlots, m_nSubView) >= 1 && nMade > 0;
}

bool CDatViewerDoc::RePlot()
{
    FormatPlotVectors();
    return PerformPlot();
}

// Redraws when a change in the mother touches the plotted cells. Kinds 1 and 4 are a sample's
// content and name, 2 and 5 a variable's, 3 a single value, and 0 redraws unconditionally. S and V
// hold the samples and variables in use, numbered as in the mother.
void CDatViewerDoc::EdDocChanged(int32_t nKind, int32_t nSamNo, int32_t nVarNo)
{
    CSet S, V;
    if (m_pOwnData) {
        // The plane's vectors in the mother's numbering.
        const int32_t n = m_EdVectorSet1.GetSize() * m_EdVectorSet2.GetSize();
        // A plane of 4 x 3 cells in mode 1 uses one sample and the variables 1 to 12 of the
        // unfolded table. In the other mode the roles are swapped.
        if (m_n3DMode == 1) {
            S.Add(m_nPlaneNo);
            if (n > 0)
                V.SetInterval(1, n);
        } else {
            if (n > 0)
                S.SetInterval(1, n);
            V.Add(m_nPlaneNo);
        }
    } else if (IsSamSet(m_EdVectorSet1)) {
        S = m_EdVectorSet1;
        V = m_EdVectorSet2;
    } else {
        S = m_EdVectorSet2;
        V = m_EdVectorSet1;
    }
    bool bRedo = false;
    switch (nKind) {
    case 0:
        bRedo = true;
        break;
    case 1:
    case 4:
        bRedo = S.HasMember(nSamNo);
        break;
    case 2:
    case 5:
        bRedo = V.HasMember(nVarNo);
        break;
    case 3:
        // A single cell matters when both its sample and its variable are plotted; one of them
        // alone is not enough.
        bRedo = S.HasMember(nSamNo) && V.HasMember(nVarNo);
        break;
    default:
        VCHECK_EXPR(false, "FALSE", "CDatViewerDoc::EdDocChanged");
        // An unknown kind is treated as a change to everything, so the plot cannot be left
        // outdated.
        bRedo = true;
        break;
    }
    if (!bRedo)
        return;
    // An owned plane is a copy and must be fetched again before drawing; a borrowed table already
    // shows the new values. The sets are the same, so the specifications need no rebuilding.
    if (m_pOwnData)
        UpdateRawData();
    PerformPlot();
}

// The tag gets " 1" or " 2" appended to tell a missing mother from one that is not an editor. Both
// cases return null, and the callers then leave their data untouched.
CEditorDoc* CDatViewerDoc::CheckedMotherDoc(const char* sTag) const
{
    const CDocLinkHandler* pMother = m_Link.GetMother();
    const std::string tag(sTag);
    if (!VCHECK_EXPR(pMother && pMother->GetDocument(), "GetMother() && GetMother()->GetDocument()",
                     (tag + " 1").c_str()))
        return nullptr;
    CEditorDoc* pDoc = GetMotherDoc();
    VCHECK_EXPR(pDoc != nullptr, "pDoc->IsKindOf( RUNTIME_CLASS( CEditorDoc ))", (tag + " 2").c_str());
    return pDoc;
}

void CDatViewerDoc::UpdateRawData()
{
    CEditorDoc* pDoc = CheckedMotherDoc("CDatViewerDoc::UpdateRawData");
    if (!pDoc)
        return;
    if (m_pOwnData) {
        // If the mother's table is no longer three-way, the cast gives null and Copy3DData refuses
        // it, so the plane keeps its last values.
        Copy3DData(m_nPlaneNo, dynamic_cast<const CRaw3DData*>(pDoc->GetRawData()), m_pOwnData.get());
        return;
    }
    CRawData* pRaw = pDoc->GetRawData();
    if (!VCHECK_EXPR(pRaw != nullptr, "pDoc->GetRawData() != NULL", "CDatViewerDoc::UpdateRawData 3"))
        return;
    // The mother may hold another table object by now, so the pointer is fetched again instead of
    // being kept.
    m_DocData.m_pRawData = pRaw;
}

void CDatViewerDoc::UpdateScope()
{
    CEditorDoc* pDoc = CheckedMotherDoc("CDatViewerDoc::UpdateScope");
    // An owned plane has no scope sets in the mother; its two sets stay as set-up made them.
    if (!pDoc || m_pOwnData)
        return;
    // The kind of set 1 tells which of the mother's two lists holds which scope, for the lookups
    // by name below.
    const bool bVars = IsVarSet(m_EdVectorSet1);
    const std::string s1 = m_EdVectorSet1.GetSetName(), s2 = m_EdVectorSet2.GetSetName();
    TakeMembers(m_EdVectorSet1, bVars ? pDoc->GetVarSet(s1) : pDoc->GetSamSet(s1));
    TakeMembers(m_EdVectorSet2, bVars ? pDoc->GetSamSet(s2) : pDoc->GetVarSet(s2));
    const auto* pStd = dynamic_cast<const CStdEditorDoc*>(pDoc);
    if (pStd && pStd->IsBorrowedDataDoc()) {
        const CRawData* pRaw = pDoc->GetRawData();
        const int32_t n = pRaw ? (bVars ? pRaw->GetNumSam() : pRaw->GetNumVar()) : 0;
        // For a borrowed-data document set 2 covers the full table: with variables in set 1 and 20
        // samples, it becomes 1 to 20. Emptying it first leaves no old members behind when the
        // table has no such vectors.
        m_EdVectorSet2.SetInterval(std::string());
        if (n > 0)
            m_EdVectorSet2.SetInterval(1, n);
    }
    m_nNoOfVec = NoOfVectors(m_nPlotType);
    m_nEdVectors = m_EdVectorSet1.GetSize();
}

// Set 1 must match what the plot type draws: one or more members for PT_1V and PT_MAT, exactly
// two, three or one for the others. Set 2 must have at least one point in each case.
bool CDatViewerDoc::IsValidScope() const
{
    const int32_t n1 = m_EdVectorSet1.GetSize();
    const bool b2 = !m_EdVectorSet2.IsEmpty();
    switch (m_nPlotType) {
    case PT_1V:
    case PT_MAT:
        return n1 > 0 && b2;
    case PT_2V:
        return n1 == 2 && b2;
    case PT_3V:
        return n1 == 3 && b2;
    case PT_HIS:
    case PT_CND:
        return n1 == 1 && b2;
    default:
        VCHECK_EXPR(false, "FALSE", "CDatViewerDoc::IsValidScope-1");
        return false;
    }
}

void CDatViewerDoc::RemoveScopesFromMother()
{
    CEditorDoc* pDoc = GetMotherDoc();
    if (!pDoc || m_pOwnData)
        return;
    const bool bVars = IsVarSet(m_EdVectorSet1);
    // The two sets are of opposite kinds, so one scope sits in the variable list and the other in
    // the sample list.
    const struct {
        const CSet& set;
        bool bVarList;
    } scopes[] = {{m_EdVectorSet1, bVars}, {m_EdVectorSet2, !bVars}};
    for (const auto& s : scopes) {
        const std::string& name = s.set.GetSetName();
        if (name.empty())
            continue;
        // The removed set is handed over and freed at the end of the pass. It should be a hidden
        // one, as a set visible to the user is not the viewer's to remove.
        std::unique_ptr<CSet> pScope = s.bVarList ? pDoc->RemoveVarSet(name) : pDoc->RemoveSamSet(name);
        if (pScope)
            VCHECK_EXPR(pScope->IsHidden(), "pScope->IsHidden()", "CDatVwDocLinkHandler::NOTIFY_NewSize");
    }
}

void CDatViewerDoc::DropBorrowedData()
{
    // An owned plane outlives the mother and can still be drawn. A borrowed table may go with her,
    // so its pointer is cleared, and DoDatPlot then refuses to draw.
    if (!m_pOwnData)
        m_DocData.m_pRawData = nullptr;
}

// ---- set-up by the application core ---------------------------------------------------------------

bool CDatViewerDoc::AttachToMother(CCoreDoc* pMotherDoc, CRawData* pRawData, const CSet& rSelection,
                                   const CSet& rScope, int32_t nPlotType)
{
    auto* pMother = dynamic_cast<CEditorDoc*>(pMotherDoc);
    CDocLinkHandler* pMotherLink = pMother ? pMother->GetDocLinkHandler() : nullptr;
    if (!VCHECK_EXPR(pMotherLink != nullptr, "ApMotherDoc->IsKindOf( RUNTIME_CLASS( CEditorDoc ))",
                     "CDatViewerDoc::AttachToMother-1"))
        return false;
    // The hidden scope sets are prepared first; the mother keeps them only once the viewer took them.
    const bool bSelVars = IsVarSet(rSelection);
    // Whichever kind the selection has, variable numbers go to the variable scope and sample
    // numbers to the sample scope. The scopes carry unique names from the mother, while the labels
    // get the names of the caller's sets.
    auto pVarScope = std::make_unique<CSet>();
    pVarScope->SetSetName(pMother->GetUniqueVarScopeName());
    pVarScope->SetSetType(SET_ANYVARS);
    pVarScope->SetInterval((bSelVars ? rSelection : rScope).GetIntervalString());
    auto pSamScope = std::make_unique<CSet>();
    pSamScope->SetSetName(pMother->GetUniqueSamScopeName());
    pSamScope->SetSetType(SET_ANYSAMS);
    pSamScope->SetInterval((bSelVars ? rScope : rSelection).GetIntervalString());
    const CSet* pSel = bSelVars ? pVarScope.get() : pSamScope.get();
    const CSet* pOther = bSelVars ? pSamScope.get() : pVarScope.get();
    if (!SetupRawDataInfo(pRawData, pSel, rSelection.GetSetName(), pOther, rScope.GetSetName(), nPlotType))
        return false;
    // pSel and pOther point into these two sets; the viewer has copied them by now, so ownership
    // can pass to the mother's lists.
    pMother->GetVarSets().push_back(std::move(pVarScope));
    pMother->GetSamSets().push_back(std::move(pSamScope));
    // Connecting comes last, so that a notification finds the table and the sets already in place.
    m_Link.ConnectMother(pMotherLink);
    return true;
}

bool CDatViewerDoc::AttachToMother3D(CCoreDoc* pMotherDoc, CRaw3DData* pRawData, int32_t nPlaneNo,
                                     int32_t nPlotType)
{
    auto* pMother = dynamic_cast<CEditorDoc*>(pMotherDoc);
    CDocLinkHandler* pMotherLink = pMother ? pMother->GetDocLinkHandler() : nullptr;
    if (!VCHECK_EXPR(pMotherLink != nullptr, "ApMotherDoc->IsKindOf( RUNTIME_CLASS( CEditorDoc ))",
                     "CDatViewerDoc::AttachToMother3D-1") ||
        !SetupRaw3DDataInfo(pRawData, nPlaneNo, nPlotType))
        return false;
    // No scope sets are handed to the mother here, because the viewer works on its own plane; the
    // link serves to follow her changes.
    m_Link.ConnectMother(pMotherLink);
    return true;
}
