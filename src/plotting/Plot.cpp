// The plot base: its vectors and their selections, the names and numbers of their cells, reading
// result data, storing, the element properties and models, and what a pane asks of its plots.

#include "plotting/Plot.h"

#include "base/Assert.h"
#include "datatable/Data.h"
#include "matrix/Matrix.h"
#include "numeric/Msg.h"
#include "platform/Archive.h"
#include "plotting/AllowedCommands.h"
#include "plotting/DocData.h"
#include "plotting/PlotParts.h"
#include "plotting/PlotVector.h"
#include "plotting/SubViewState.h"
#include "results/ResData.h"

using namespace plot_parts;

// Implements the plot base, which owns up to three heap-allocated vectors and answers questions
// about their cells, selections and samples by passing them on to the vector concerned. Initialize
// takes the selections from the document, ReadNewVector builds a vector from one of them, and
// SetPlotVector hands a vector over to the plot. Lookups go through two helpers with different
// numbering: VecAt counts vectors from 0 and VecNo from 1, so a number passed to the wrong family
// reaches the neighbouring vector. Storing and loading share one field order, and loading changes
// the plot only after everything was read and checked.
IMPLEMENT_SERIAL(CPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(C1VPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(CHisPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(CCNDPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(CBoxPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(C2VPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(CMnSPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(CPwDPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(C3VPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(CMatPlot, plat::CObject, 0)

namespace {

// The pointer is passed on unchecked, null included, so storing makes the same three calls
// whichever vectors the plot has.
void WriteVector(plat::CArchive& ar, const CPlotVector* p)
{
    ar.WriteObject(p);
}

} // namespace

// Bounds the loops over the vectors: a plot of type PT_2V has vectors 1 and 2 examined, and vector
// 3 is ignored even if it is set.
int32_t NoOfVectors(int32_t nPlotType)
{
    switch (nPlotType) {
    case PT_1V:
    case PT_HIS:
    case PT_MAT:
    case PT_CND:
    case PT_BOX:
        return 1;
    case PT_2V:
    case PT_PWD:
    case PT_MNS:
        return 2;
    case PT_3V:
        return 3;
    default:
        // An unknown type is reported but still counts as 1, so callers go on and look at vector
        // 1.
        VCHECK_EXPR(false, "FALSE", "NoOfVectors");
        return 1;
    }
}

// --- CPlot ---

CPlot::CPlot() : m_pTextSource(std::make_shared<SBrowserTextSource>(SBrowserTextSource{this})) {}

CPlot::~CPlot()
{
    // The text source is shared and may outlive the plot through other holders. Clearing its back
    // pointer first keeps them from reaching a plot that is being destroyed.
    m_pTextSource->pPlot = nullptr;
    delete m_pVector1;
    delete m_pVector2;
    delete m_pVector3;
    // The document is only referenced, so it is not deleted here.
    m_pDocData = nullptr;
}

// The selections are copied, so later changes to the document's own do not reach this plot.
// Without a document the present selections stay. No vector is read at this level, and the answer
// is 0 in both cases.
int32_t CPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    m_pDocData = pDocData;
    m_nPlotNo = nPlotNo;
    if (pDocData)
        m_aSelVector = pDocData->m_aSelVector;
    return 0;
}

CPlot& CPlot::operator=(const CPlot& src)
{
    // Assigning a plot to itself would otherwise replace its vectors with needless copies and
    // invalidate pointers handed out by GetPlotVector.
    if (this == &src)
        return *this;
    CPlotVector** dst[3] = {&m_pVector1, &m_pVector2, &m_pVector3};
    const CPlotVector* from[3] = {src.m_pVector1, src.m_pVector2, src.m_pVector3};
    for (size_t i = 0; i < 3; ++i)
        if (from[i]) {
            // The copy is made before the old vector is deleted, so an exception while copying
            // leaves this slot with a valid vector. A slot that is null in the source is skipped,
            // and the target keeps what it had there.
            auto* p = new CPlotVector(*from[i]);
            delete *dst[i];
            *dst[i] = p;
        }
    // The document is shared between both plots, unlike the vectors.
    m_pDocData = src.m_pDocData;
    m_fMin = src.m_fMin;
    m_fMax = src.m_fMax;
    m_aSelVector = src.m_aSelVector;
    m_fFirstSetIdx = src.m_fFirstSetIdx;
    m_fLastSetIdx = src.m_fLastSetIdx;
    m_nMissing = src.m_nMissing;
    m_nPresent = src.m_nPresent;
    m_nElements = src.m_nElements;
    m_nPlotType = src.m_nPlotType;
    m_nPlotNo = src.m_nPlotNo;
    m_bPropCalVal = src.m_bPropCalVal;
    m_bPropCVS = src.m_bPropCVS;
    m_bPropRefSample = src.m_bPropRefSample;
    return *this;
}

// The two halves must list the fields in the same order and with the same types, because the
// stream carries no field names here. The document pointer and m_nReadParam are not stored.
void CPlot::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        WriteVector(ar, m_pVector1);
        WriteVector(ar, m_pVector2);
        WriteVector(ar, m_pVector3);
        // Minimum and maximum alternate axis by axis; the reading loop relies on this
        // interleaving.
        for (size_t i = 0; i < 3; ++i)
            ar << m_fMin[i] << m_fMax[i];
        ar << m_fFirstSetIdx << m_fLastSetIdx << m_nMissing << m_nPresent << m_nElements << m_nPlotType
           << m_nPlotNo;
        ar.WriteBool32(m_bPropCalVal);
        ar.WriteBool32(m_bPropCVS);
        ar.WriteBool32(m_bPropRefSample);
        for (auto& s : m_aSelVector)
            s.Serialize(ar);
        return;
    }
    // Everything is read into locals and taken over only when the whole part was read.
    std::unique_ptr<CPlotVector> v1(ReadVector(ar));
    std::unique_ptr<CPlotVector> v2(ReadVector(ar));
    std::unique_ptr<CPlotVector> v3(ReadVector(ar));
    std::array<float, 3> fMin{}, fMax{};
    for (size_t i = 0; i < 3; ++i)
        ar >> fMin[i] >> fMax[i];
    float fFirst = 0, fLast = 0;
    int32_t nMissing = 0, nPresent = 0, nElements = 0, nType = 0, nNo = 0;
    ar >> fFirst >> fLast >> nMissing >> nPresent >> nElements >> nType >> nNo;
    // Initializers in one declaration run from left to right, so the flags arrive in the order
    // they were written.
    const bool b1 = ar.ReadBool32(), b2 = ar.ReadBool32(), b3 = ar.ReadBool32();
    std::array<CSelVector, 3> sel;
    for (auto& s : sel)
        s.Serialize(ar);
    // The type must lie in 0 to NO_OF_PLOT_TYPES - 1 and the counts must not be negative. The
    // throw comes before any member is touched, so the plot keeps its former state.
    if (nType < 0 || nType >= NO_OF_PLOT_TYPES || nMissing < 0 || nPresent < 0 || nElements < 0)
        throw plat::CArchiveException(plat::CArchiveException::badIndex);
    // From here on the old vectors are gone and the locals give up their ownership to the members.
    delete m_pVector1;
    delete m_pVector2;
    delete m_pVector3;
    m_pVector1 = v1.release();
    m_pVector2 = v2.release();
    m_pVector3 = v3.release();
    m_fMin = fMin;
    m_fMax = fMax;
    m_fFirstSetIdx = fFirst;
    m_fLastSetIdx = fLast;
    m_nMissing = nMissing;
    m_nPresent = nPresent;
    m_nElements = nElements;
    m_nPlotType = nType;
    m_nPlotNo = nNo;
    m_bPropCalVal = b1;
    m_bPropCVS = b2;
    m_bPropRefSample = b3;
    m_aSelVector = std::move(sel);
}

CVectorSpec CPlot::GetVectorSpec(int32_t nVecNo) const
{
    if (!VCHECK_EXPR(nVecNo >= 1 && nVecNo <= 3, "nVecNo >= 1 && nVecNo <= 3", "CPlot::GetVectorSpec"))
        return {};
    // The vector number starts at 1 and the array at 0, so vector 3 reads element 2.
    return m_aSelVector[static_cast<size_t>(nVecNo - 1)].m_Spec;
}

const CSelVector* CPlot::GetSelVector(int32_t nVecNo) const
{
    if (!VCHECK_EXPR(nVecNo >= 1 && nVecNo <= 3, "nVecNo >= 1 && nVecNo <= 3", "CPlot::GetSelVector"))
        return nullptr;
    return &m_aSelVector[static_cast<size_t>(nVecNo - 1)];
}

// The plot keeps ownership of the result. A slot without a vector gives null with no report, so
// callers must test for it.
CPlotVector* CPlot::GetPlotVector(int32_t nVecNo) const
{
    if (!VCHECK_EXPR(nVecNo >= 1 && nVecNo <= 3, "nVecNo >= 1 && nVecNo <= 3", "CPlot::GetPlotVector"))
        return nullptr;
    return nVecNo == 1 ? m_pVector1 : nVecNo == 2 ? m_pVector2 : m_pVector3;
}

void CPlot::SetPlotVector(int32_t nVecNo, CPlotVector* pVector)
{
    if (!VCHECK_EXPR(nVecNo >= 1 && nVecNo <= 3, "nVecNo >= 1 && nVecNo <= 3", "CPlot::SetPlotVector")) {
        // Ownership passes to the plot with the call itself, so a vector with a bad number is
        // deleted here and the caller must not use it afterwards.
        delete pVector;
        return;
    }
    CPlotVector*& p = nVecNo == 1 ? m_pVector1 : nVecNo == 2 ? m_pVector2 : m_pVector3;
    // Setting the vector that is already in place must not delete it, or the slot would be left
    // with a dangling pointer. Passing null empties the slot.
    if (p != pVector)
        delete p;
    p = pVector;
}

// Two failures are told apart by the tag: " 1" for a number outside 0 to 2 and " 2" for an empty
// slot. Both give null, which callers turn into an empty name or 0.
const CPlotVector* CPlot::VecAt(int32_t nVec, const char* sTag) const
{
    // The tags are only built for a report: this runs for every drawn point.
    if (nVec < 0 || nVec > 2) {
        VCHECK_EXPR(false, "nVec >= 0 && nVec <= 2", (std::string(sTag) + " 1").c_str());
        return nullptr;
    }
    const CPlotVector* p = nVec == 0 ? m_pVector1 : nVec == 1 ? m_pVector2 : m_pVector3;
    if (!p) {
        VCHECK_EXPR(false, "pVector", (std::string(sTag) + " 2").c_str());
        return nullptr;
    }
    return p;
}

// Unlike VecAt, an empty slot is not reported here, so asking for the index or selected name of a
// vector the plot lacks quietly yields -1 or an empty string.
const CPlotVector* CPlot::VecNo(int32_t nVecNo, const char* sTag) const
{
    if (nVecNo < 1 || nVecNo > 3) {
        const std::string t = sTag;
        // One bad number makes two reports, with the tags " 0" and " 1".
        VCHECK_EXPR(false, "nVecNo >= 1 && nVecNo <= 3", (t + " 0").c_str());
        VCHECK_EXPR(false, "nVecNo >= 1 && nVecNo <= 3", (t + " 1").c_str());
        return nullptr;
    }
    return nVecNo == 1 ? m_pVector1 : nVecNo == 2 ? m_pVector2 : m_pVector3;
}

// The getter comes in as a member pointer, so the index family shares one range check and one
// fallback. A new index query needs only its tag and its getter.
int32_t CPlot::IndexOf(int32_t nVecNo, const char* sTag, int32_t (CPlotVector::*get)() const) const
{
    const CPlotVector* p = VecNo(nVecNo, sTag);
    return p ? (p->*get)() : -1;
}

void CPlot::SelNameOf(std::string& sOut, int32_t nVecNo, const char* sTag,
                      const std::string& (CPlotVector::*get)() const) const
{
    const CPlotVector* p = VecNo(nVecNo, sTag);
    // The output is assigned in every case, so no earlier content of the caller's string survives.
    sOut = p ? (p->*get)() : std::string();
}

std::string CPlot::CellProperty(int32_t nVec, int32_t nIndex, int32_t nAxis, int32_t nKind,
                                const char* sTag) const
{
    std::string s;
    // GetProperty fills the string in place; without a vector it stays empty.
    if (const CPlotVector* p = VecAt(nVec, sTag))
        p->GetProperty(nKind, s, nIndex, nAxis);
    return s;
}

int32_t CPlot::GetIndexPC(int32_t nVecNo) const
{
    return IndexOf(nVecNo, "CPlot::GetIndexPC", &CPlotVector::GetCurPC);
}
int32_t CPlot::GetIndexSam(int32_t nVecNo) const
{
    return IndexOf(nVecNo, "CPlot::GetIndexSam", &CPlotVector::GetCurSample);
}

int32_t CPlot::GetIndexXVar(int32_t nVecNo) const
{
    return IndexOf(nVecNo, "CPlot::GetIndexXVar", &CPlotVector::GetCurXVar);
}
int32_t CPlot::GetIndexYVar(int32_t nVecNo) const
{
    return IndexOf(nVecNo, "CPlot::GetIndexYVar", &CPlotVector::GetCurYVar);
}
int32_t CPlot::GetIndexGroup(int32_t nVecNo) const
{
    return IndexOf(nVecNo, "CPlot::GetIndexGroup", &CPlotVector::GetCurGroup);
}
int32_t CPlot::GetIndexModel(int32_t nVecNo) const
{
    return IndexOf(nVecNo, "CPlot::GetIndexModel", &CPlotVector::GetCurModel);
}
void CPlot::GetSelXVarName(std::string& sOut, int32_t nVecNo) const
{
    SelNameOf(sOut, nVecNo, "CPlot::GetSelXVarName", &CPlotVector::GetSelXVarName);
}
void CPlot::GetSelYVarName(std::string& sOut, int32_t nVecNo) const
{
    SelNameOf(sOut, nVecNo, "CPlot::GetSelYVarName", &CPlotVector::GetSelYVarName);
}
void CPlot::GetSelSamName(std::string& sOut, int32_t nVecNo) const
{
    SelNameOf(sOut, nVecNo, "CPlot::GetSelSamName", &CPlotVector::GetSelSamName);
}
void CPlot::GetSelGroupName(std::string& sOut, int32_t nVecNo) const
{
    SelNameOf(sOut, nVecNo, "CPlot::GetSelGroupName", &CPlotVector::GetSelGroupName);
}
void CPlot::GetSelModelName(std::string& sOut, int32_t nVecNo) const
{
    SelNameOf(sOut, nVecNo, "CPlot::GetSelModelName", &CPlotVector::GetSelModelName);
}
void CPlot::GetSelPriXVarName(std::string& sOut, int32_t nVecNo, int32_t nKind, int32_t nArg) const
{
    // Cleared before the lookup, so a missing vector and an nKind other than 1 or 2 both leave it
    // empty.
    sOut.clear();
    const CPlotVector* p = VecNo(nVecNo, "CPlot::GetSelPriXVarName");
    if (!p)
        return;
    if (nKind == 1)
        sOut = p->GetPriXVarName(nArg);
    else if (nKind == 2)
        sOut = p->GetSecXVarName(nArg);
}
void CPlot::GetSelectName(std::string& sOut, int32_t nVec) const
{
    const CPlotVector* p = VecAt(nVec, "CPlot::GetSelectName");
    sOut = p ? p->GetSelectName() : std::string();
}
int32_t CPlot::GetVectorProperty(int32_t n) const
{
    // Takes the first vector with calibration codes, not necessarily vector 1, and answers 0
    // without a report when there is none.
    const CPlotVector* p = CalValVector();
    return p ? p->GetPropPointType(n, D_ROW) : 0;
}

void CPlot::GetVectorName(std::string& sOut, int32_t nVec, int32_t nAxis) const
{
    sOut.clear();
    // Axis 0 stands for the rows of the vector, and any other axis value for its columns.
    if (const CPlotVector* p = VecAt(nVec, "CPlot::GetVectorName"))
        sOut = p->GetVecTypeName(nAxis == 0 ? D_ROW : D_COL);
}

std::string CPlot::GetCellName(int32_t nVec, int32_t nIndex, int32_t nAxis) const
{
    const CPlotVector* p = VecAt(nVec, "CPlot::GetCellName");
    return p ? p->GetElementName(nIndex, nAxis) : std::string();
}
const std::string& CPlot::CellNameRef(int32_t nVec, int32_t nIndex, int32_t nAxis, std::string& sBuf) const
{
    // Reports under the tag of GetCellName, so both ways of asking for a name look alike in a
    // report.
    if (const CPlotVector* p = VecAt(nVec, "CPlot::GetCellName"))
        return p->ElementNameRef(nIndex, nAxis);
    // The result may refer to the caller's buffer, which must therefore live as long as the
    // reference is used.
    sBuf.clear();
    return sBuf;
}
std::string CPlot::GetCellLevelName(int32_t nVec, int32_t nIndex, int32_t nAxis) const
{
    return CellProperty(nVec, nIndex, nAxis, 1, "CPlot::GetCellLevelName");
}
std::string CPlot::GetCellNumRaw(int32_t nVec, int32_t nIndex, int32_t nAxis) const
{
    return CellProperty(nVec, nIndex, nAxis, 2, "CPlot::GetCellNumRaw");
}
std::string CPlot::GetCellNumSet(int32_t nVec, int32_t nIndex, int32_t nAxis) const
{
    return CellProperty(nVec, nIndex, nAxis, 3, "CPlot::GetCellNumSet");
}
int32_t CPlot::GetVectorLength(int32_t nVec, int32_t nAxis) const
{
    const CPlotVector* p = VecAt(nVec, "CPlot::GetVectorLength");
    return p ? p->GetLength(nAxis) : 0;
}
int32_t CPlot::GetFirstSetIndex(int32_t nVec, int32_t nAxis) const
{
    const CPlotVector* p = VecAt(nVec, "CPlot::GetFirstSetIndex");
    return p ? p->GetFirstSetIdx(nAxis) : 0;
}
int32_t CPlot::GetLastSetIndex(int32_t nVec, int32_t nAxis) const
{
    const CPlotVector* p = VecAt(nVec, "CPlot::GetLastSetIndex");
    return p ? p->GetLastSetIdx(nAxis) : 0;
}

bool CPlot::ReadResultData(CResData* pResult, int32_t nMatrixId, int32_t nDir, int32_t nIndex1,
                           int32_t nRowType, int32_t nIndex2, int32_t nColType, int32_t nIndex3,
                           int32_t nPlnType, CFloatArray* pData)
{
    if (!VCHECK_EXPR(pResult != nullptr, "pResult != NULL", "CPlot::ReadResultData 1"))
        return false;
    if (!VCHECK_EXPR(pData != nullptr, "pData != NULL", "CPlot::ReadResultData 2"))
        return false;
    // A result without this matrix is an ordinary case and gives false without a report, leaving
    // pData untouched.
    const CMatrix* pMat = pResult->FindResultMatrix(nMatrixId);
    if (!pMat)
        return false;
    // Each check is evaluated before it is combined with bOk, so a matrix that differs in several
    // kinds gets a report for each one. Putting bOk first would stop at the first mismatch.
    bool bOk = VCHECK_EXPR(pMat->GetRowKind() == nRowType, "pMat->GetRowType() == nRowType",
                           "CPlot::ReadResultData 4");
    bOk = VCHECK_EXPR(pMat->GetColKind() == nColType, "pMat->GetColType() == nColType",
                      "CPlot::ReadResultData 5") &&
          bOk;
    bOk = VCHECK_EXPR(pMat->GetPlnKind() == nPlnType, "pMat->GetPlnType() == nPlnType",
                      "CPlot::ReadResultData 6") &&
          bOk;
    if (!bOk)
        return false;
    // The array takes the length of the direction that is read: along the rows of a matrix with 20
    // rows and 5 columns it gets 20 values, along the columns 5. Any nDir other than 0 or 1 counts
    // as planes.
    const int32_t n = nDir == 0 ? pMat->GetHeight() : nDir == 1 ? pMat->GetWidth() : pMat->GetDepth();
    pData->SetSize(n, 1);
    // Kind 0 copies a column (the rows), 1 a row (the columns), 2 a cell across the planes.
    const int32_t kind = nDir == 0 ? 0 : nDir == 1 ? 1 : 2;
    // The column index goes in ahead of the row index here, the reverse of this function's own
    // parameter order.
    pMat->CopyVector(pData, kind, nIndex2, nIndex1, nIndex3, nullptr);
    return true;
}

// nSel counts from 0 and is not checked, so it must be 0 to 2. The caller receives ownership of
// the vector.
CPlotVector* CPlot::ReadNewVector(int32_t nSel, const char* sCreateTag, const char* sReadTag, bool bReadParam)
{
    auto p = std::make_unique<CPlotVector>(m_aSelVector[static_cast<size_t>(nSel)].m_Spec);
    CData* pData = m_pDocData ? m_pDocData->FileData() : nullptr;
    (void)sCreateTag;
    if (bReadParam && pData) {
        // Only these file types take the component count from m_nReadParam. It has to be set
        // before ReadVector is called below.
        const int32_t ftc = pData->GetFileTypeCode();
        if (ftc == 1044 || ftc == 1032 || ftc == 1012)
            p->SetNoOfComp(m_nReadParam);
    }
    if (!VCHECK_EXPR(p->ReadVector(pData), "m_pVector->Initialize( pDD->FileData() )", sReadTag))
        return p.release();
    return p.release();
}

bool CPlot::CheckSameType(const CPlot& src, int32_t nType, const char* sTag, const char* sText) const
{
    return VCHECK_EXPR(src.GetType() == nType, sText, sTag);
}

// --- element properties and models ---

const CPlotVector* CPlot::CalValVector() const
{
    // Only the slots belonging to the plot type are searched, in order, so vector 1 wins when
    // several carry codes. Empty slots are skipped.
    const CPlotVector* v[3] = {m_pVector1, m_pVector2, m_pVector3};
    const int32_t nv = NoOfVectors(m_nPlotType);
    for (int32_t i = 0; i < nv; ++i)
        if (v[i] && v[i]->HasPropCalVal())
            return v[i];
    return nullptr;
}

int32_t CPlot::GetPropCalVal(int32_t n) const
{
    const CPlotVector* p = CalValVector();
    if (!VCHECK_EXPR(p != nullptr, "FALSE", "CPlot::GetPropCalVal"))
        return -1;
    return p->GetPropCalVal(n, D_ROW);
}

int32_t CPlot::GetPropCVS(int32_t n) const
{
    const CPlotVector* p = CalValVector();
    // The fallback is -99 here, while the calibration code and the reference flag use -1.
    if (!VCHECK_EXPR(p != nullptr, "FALSE", "CPlot::GetPropCVS"))
        return -99;
    return p->GetPropCVS(n, D_ROW);
}

int32_t CPlot::GetPropRefSample(int32_t n) const
{
    const CPlotVector* p = CalValVector();
    if (!VCHECK_EXPR(p != nullptr, "FALSE", "CPlot::GetPropRefSample"))
        return -1;
    // The answer has three states: 1 or 0 for the flag and -1 when no vector can tell. Testing it
    // as a plain truth value would take -1 for a reference sample.
    return p->GetPropRefSample(n, D_ROW) ? 1 : 0;
}

bool CPlot::GetCalValText(int32_t n, std::string& s) const
{
    s.clear();
    // The flag guards the lookup, so a plot without calibration codes gives an empty text instead
    // of the report GetPropCalVal would make.
    if (m_bPropCalVal) {
        const int32_t c = GetPropCalVal(n);
        // Any code besides 1 and 2, including the -1 fallback, gives an empty text and so the
        // answer false.
        s = c == 1 ? "Cal" : c == 2 ? "Val" : "";
    }
    return !s.empty();
}

void CPlot::GetModelName(std::string& s) const
{
    s.clear();
    int32_t nModel = -1;
    // Only matrix codes 1000 to 1299 are looked up, both ends included: 1299 gets a name, while
    // 1300 leaves the string empty. GetModelIndex runs last, once the vector and the document are
    // known to exist.
    if (m_pVector1 && m_pDocData && m_pVector1->GetMatrixCode() >= 1000 &&
        m_pVector1->GetMatrixCode() <= 1299 && m_pVector1->GetModelIndex(&nModel))
        CPlotVector::GetModelName(m_pDocData->FileData(), s, nModel);
}

void CPlot::GetModelNames(std::string& s1, std::string& s2) const
{
    s1.clear();
    s2.clear();
    int32_t a = -1, b = -1;
    // Matrix code 96 is the one case with two models. The names are filled in only when both
    // indices were found, otherwise both stay empty.
    if (m_pVector1 && m_pDocData && m_pVector1->GetMatrixCode() == 96 &&
        m_pVector1->GetModelIndices(&a, &b)) {
        CPlotVector::GetModelName(m_pDocData->FileData(), s1, a);
        CPlotVector::GetModelName(m_pDocData->FileData(), s2, b);
    }
}

// --- what a pane asks of its plots ---

bool CPlot::IsSampleOriented() const
{
    // Vector 1 alone decides the orientation; a plot without it is not oriented in any of the
    // three ways.
    return m_pVector1 && m_pVector1->HasSamples();
}

bool CPlot::IsXVarOriented() const
{
    return m_pVector1 && m_pVector1->HasXVars();
}

bool CPlot::IsYVarOriented() const
{
    return m_pVector1 && m_pVector1->HasYVars();
}

bool CPlot::HasCalValSamples() const
{
    const int32_t n = NoOfVectors(m_nPlotType);
    for (int32_t i = 1; i <= n && i <= 3; ++i) {
        const CPlotVector* p = GetPlotVector(i);
        // Both conditions must hold for the same vector; type 6 in one and samples in another do
        // not count.
        if (p && p->GetValidationType() == 6 && p->HasSamples())
            return true;
    }
    return false;
}

bool CPlot::CheckCalVal(bool bCal, bool bVal, bool* pbChanged, CAllowedCommands* pAllowed, bool bAdjust)
{
    // Taken before the vectors are blanked, since it decides both the menu adjustment and the
    // return value. A missing vector 1 counts as type 0.
    const int32_t nType = m_pVector1 ? m_pVector1->GetValidationType() : 0;
    bool bChanged = false;
    const int32_t n = NoOfVectors(m_nPlotType);
    // The call stands before the "or", so each vector is blanked even after an earlier one has
    // changed. With the operands swapped, the first change would keep the rest from being treated.
    for (int32_t i = 1; i <= n && i <= 3; ++i)
        if (CPlotVector* p = GetPlotVector(i))
            bChanged = p->CheckCalVal(bCal, bVal) || bChanged;
    // Only ever turns the flag on, so a caller can pass one flag through several plots and learn
    // whether any of them changed. It must be initialized beforehand.
    if (pbChanged)
        *pbChanged = *pbChanged || bChanged;
    if (bAdjust && pAllowed && pAllowed->Has(MENU_SOURCE_CALVAL) &&
        (nType == 0 || nType == 5 || nType == 2 || nType == 4)) {
        // Type 2 is expected with calibration samples only and type 4 with validation samples
        // only. A mismatch is reported, but the menu is still adjusted.
        if (nType == 2)
            VCHECK_EXPR(bCal && !bVal, "bCal && !bVal", "CPlot::CheckCalVal 1");
        else if (nType == 4)
            VCHECK_EXPR(!bCal && bVal, "!bCal && bVal", "CPlot::CheckCalVal 2");
        pAllowed->SetSourceCalVal(1, 0, 0, 0);
    }
    // The ranges and counts are recomputed only when something changed; answer 2 means that
    // blanking left nothing to draw.
    if (bChanged && CalculatePlot() == 2)
        InformationMsg("All elements were missing in plot");
    return nType == 0 || nType == 5;
}
