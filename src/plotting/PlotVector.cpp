/*
 * Holds the values and per-element records behind one plotted vector or block, and fills them from
 * a data table, a result or a plain array. A selection is first parsed into running dimensions,
 * fixed positions and sets. ReadVector then finds the matrix, tests each position against it,
 * sizes and fills the value array and builds one record per element. Callers address elements by
 * logical direction and set index, and RowOrCol maps these to the array's rows and columns, so
 * reading, lookup and blanking must agree on that mapping. The archive pair writes and reads the
 * same state in one fixed field order.
 */
#include "plotting/PlotVector.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "datatable/Data.h"
#include "datatable/Raw3DData.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "matrix/SamProps.h"
#include "plotting/ViewerContext.h"
#include "results/Res3DData.h"
#include "results/ResData.h"
#include "results/ResMCRData.h"
#include "store/KestStdFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

// The archive layout below has no version field of its own, so SerializeStore and SerializeLoad
// must be changed together, field by field.
IMPLEMENT_SERIAL(CPlotVector, plat::CObject, 0)

namespace {

// The level variables of a table or a result: the matrix holding their level indices (one row per
// sample) with the column and properties of each.
struct SLevelSource {
    // Borrowed from the data object, like the properties in cols, so a source must not outlive it.
    // Null means there are no levels, and SampleLevelName then gives an empty text.
    const CMatrix* pMat = nullptr;
    int32_t nRowBase = 0; // matrix row of sample number 1 (results) or of row 0 (tables)
    std::vector<std::pair<int32_t, const CVarProps*>> cols;
};

// Each early return hands back a source with a null matrix, which callers may pass on without a
// test.
SLevelSource LevelSource(CData& data, bool bResult)
{
    SLevelSource src;
    if (bResult) {
        auto* pRes = dynamic_cast<CResData*>(&data);
        if (!pRes || pRes->GetNumLVar() <= 0)
            return src;
        // Column i of this matrix is paired with property i below, so the source is given up when
        // the two counts differ.
        const CMatrix* m = pRes->FindMatrix(3);
        if (!m || m->GetWidth() != pRes->GetNumLVar())
            return src;
        src.pMat = m;
        // The caller adds a sample number counted from 1: with start row 1 the base is 0 and
        // sample 5 is row 5, with start row 0 the base is -1 and sample 5 is row 4.
        src.nRowBase = m->GetStartRow() - 1;
        const CVarPropsList& l = pRes->GetLVarPropsList();
        for (size_t i = 0; i < l.size(); ++i)
            src.cols.emplace_back(m->GetStartCol() + static_cast<int32_t>(i), l[i].get());
        return src;
    }
    // A table passes its matrix row directly, so nRowBase stays 0 on this path.
    auto* pRaw = dynamic_cast<CRawData*>(&data);
    if (!pRaw || dynamic_cast<CRaw3DData*>(&data))
        return src;
    const CMatrix* m = pRaw->GetRawDataMatrix();
    const CVarPropsList& l = pRaw->GetVarPropsList();
    if (!m || static_cast<int32_t>(l.size()) != m->GetWidth())
        return src;
    src.pMat = m;
    // Variables that are skipped still count in i, so the stored column stays the true matrix
    // column after the filtering.
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] && (l[i]->GetVarLevelType() != VL_REAL_VALUE || l[i]->IsDesignedVar()))
            src.cols.emplace_back(m->GetStartCol() + static_cast<int32_t>(i), l[i].get());
    return src;
}

// The texts of a sample's levels in every level variable, joined by a middle dot; a cell that
// holds no valid level index is left out.
std::string SampleLevelName(const SLevelSource& src, int32_t nRow)
{
    std::string out;
    // A row outside the matrix gives an empty text without a failed check, since the caller
    // computes the row from sample numbers.
    if (!src.pMat || nRow < src.pMat->GetStartRow() ||
        nRow >= src.pMat->GetStartRow() + src.pMat->GetHeight())
        return out;
    for (const auto& [col, p] : src.cols) {
        if (!p)
            continue;
        const float v = src.pMat->GetValue(col, nRow, src.pMat->GetStartPln());
        // The range and whole-number tests come before the cast, because casting a float beyond
        // the int32_t range is undefined. A cell of 2.0 asks for level 2, while 2.5 or -1 is left
        // out.
        if (IsMiss(v) || v < 0.0f || v != std::floor(v) || v > 1.0e6f ||
            !p->GetLevel(static_cast<int32_t>(v)))
            continue;
        std::string text = p->FormatCellValue(v, 0, false);
        // Leading blanks are cut off, and a text of blanks alone becomes empty and is skipped, so
        // that no stray dot appears between levels.
        const size_t b = text.find_first_not_of(' ');
        text = b == std::string::npos ? std::string() : text.substr(b);
        if (text.empty())
            continue;
        if (!out.empty())
            out += "\u00B7";
        out += text;
    }
    return out;
}

// The two directions of a block by its fixed matrix dimension: D_ROW's dimension, D_COL's. A
// plane of a data table runs its samples along D_COL. A block of a result runs the matrix's
// columns along D_COL, the axis that the plot's first axis title names.
std::pair<int32_t, int32_t> RunningDims(int32_t nFixed, bool bResult)
{
    using Dims = std::pair<int32_t, int32_t>;
    // With the plane fixed, a table gives (M_COL, M_ROW) and a result (M_ROW, M_COL). A fixed
    // column gives (M_ROW, M_PLN) for both. ParseMatrixSelection assigns lengths, kinds and sets
    // in this order, so a change here turns every block read afterwards.
    switch (nFixed) {
    case M_ROW:
        return bResult ? Dims{M_PLN, M_COL} : Dims{M_COL, M_PLN};
    case M_COL:
        return {M_ROW, M_PLN};
    default:
        return bResult ? Dims{M_ROW, M_COL} : Dims{M_COL, M_ROW};
    }
}

int32_t DimLength(const CMatrix& m, int32_t nMatDim)
{
    return nMatDim == M_ROW ? m.GetHeight() : nMatDim == M_COL ? m.GetWidth() : m.GetDepth();
}

int32_t DimStart(const CMatrix& m, int32_t nMatDim)
{
    return nMatDim == M_ROW ? m.GetStartRow() : nMatDim == M_COL ? m.GetStartCol() : m.GetStartPln();
}

int32_t DimKind(const CMatrix& m, int32_t nMatDim)
{
    return nMatDim == M_ROW ? m.GetRowKind() : nMatDim == M_COL ? m.GetColKind() : m.GetPlnKind();
}

// Matrix indices begin at the dimension's own start, not at 0: start 1 and length 10 accept 1 to
// 10.
bool InDim(const CMatrix& m, int32_t nMatDim, int32_t n)
{
    const int32_t s = DimStart(m, nMatDim);
    return n >= s && n < s + DimLength(m, nMatDim);
}

bool IsXKind(int32_t k)
{
    return k == VEC_XVARS || k == VEC_XVARS2;
}

// Matrices whose X dimension holds the main X variables, and those whose X dimension holds the
// interaction and square terms too.
bool IsMainXMatrix(int32_t c)
{
    // This list and the one in IsAllXMatrix share no code, so the order in which CheckXVarType
    // asks them does not matter. A new matrix with an X dimension must go into one of them, or its
    // selection fails check 3 there.
    return c == 0 || (c >= 58 && c <= 66) || c == 81 || c == 84 || c == 99 || c == 102 || c == 103 ||
           (c >= 157 && c <= 164);
}

bool IsAllXMatrix(int32_t c)
{
    static constexpr int32_t k[] = {-16, -15, 1,   5,   7,   9,   15,  16,  27,  28, 34, 35,
                                    37,  39,  42,  49,  54,  56,  67,  68,  69,  75, 95, 96,
                                    107, 108, 111, 112, 113, 116, 117, 118, 119, 120};
    return std::find(std::begin(k), std::end(k), c) != std::end(k) || (c >= 136 && c <= 140);
}

// A record is at least two string prefixes and eight 32-bit integers in the archive.
constexpr uint64_t kMinPropBytes = 2 + 8 * 4;

} // namespace

// ---- construction and copying ----------------------------------------------------------------------

CPlotVector::CPlotVector() = default;

// The X kinds are corrected in m_MatSel first, because the parsing copies them into m_VecType and
// m_DimType.
CPlotVector::CPlotVector(const CVectorSpec& spec) : m_MatSel(spec)
{
    CheckXVarTypes();
    ParseMatrixSelection(m_MatSel);
}

// Goes through the assignment operator, so a copy follows its exceptions: no auxiliary texts and
// no set pointers.
CPlotVector::CPlotVector(const CPlotVector& src) : plat::CObject(src)
{
    *this = src;
}

CPlotVector::~CPlotVector() = default;

// Copies member by member, and the copy constructor, the array assignments and SerializeLoad all
// pass through here. A new member that is not added to this list is silently lost in each of them.
CPlotVector& CPlotVector::operator=(const CPlotVector& src)
{
    if (this == &src)
        return *this;
    m_Data = src.m_Data;
    m_nNoOfMissing = src.m_nNoOfMissing;
    m_nNoOfValues = src.m_nNoOfValues;
    m_nMatCols = src.m_nMatCols;
    m_nMatRows = src.m_nMatRows;
    m_nMatPlns = src.m_nMatPlns;
    m_nSelType = src.m_nSelType;
    m_MatSel = src.m_MatSel;
    // The auxiliary texts are not carried over; GetSelectedSet fills them again when a block of a
    // table is read.
    m_sAuxText1.clear();
    m_sAuxText2.clear();
    m_sRowSetName = src.m_sRowSetName;
    m_sColSetName = src.m_sColSetName;
    m_nCurPC = src.m_nCurPC;
    m_nCurXVar = src.m_nCurXVar;
    m_nCurYVar = src.m_nCurYVar;
    m_nCurSample = src.m_nCurSample;
    m_nCurGroup = src.m_nCurGroup;
    m_nCurModel = src.m_nCurModel;
    m_nFixedElement = src.m_nFixedElement;
    m_sXVarName = src.m_sXVarName;
    m_sYVarName = src.m_sYVarName;
    m_sSampleName = src.m_sSampleName;
    m_sGroupName = src.m_sGroupName;
    m_sModelName = src.m_sModelName;
    m_sFixedName = src.m_sFixedName;
    m_DimType = src.m_DimType;
    m_DimText = src.m_DimText;
    m_Props = src.m_Props;
    m_nImplicitProps = src.m_nImplicitProps;
    m_bHasProps = src.m_bHasProps;
    m_FirstRawIdx = src.m_FirstRawIdx;
    m_LastRawIdx = src.m_LastRawIdx;
    m_FirstSetIdx = src.m_FirstSetIdx;
    m_LastSetIdx = src.m_LastSetIdx;
    m_VecType = src.m_VecType;
    m_Length = src.m_Length;
    m_MatDim = src.m_MatDim;
    // These point into the m_DimSet of the source object and would dangle once it is gone. Members
    // takes null as the whole dimension, so read a block with ranges through the object that
    // parsed it.
    m_pSet = {nullptr, nullptr};
    m_bSamples = src.m_bSamples;
    m_bXVars = src.m_bXVars;
    m_bYVars = src.m_bYVars;
    m_sFileName = src.m_sFileName;
    m_nFileType = src.m_nFileType;
    m_sMatrixName = src.m_sMatrixName;
    m_nMatrixCode = src.m_nMatrixCode;
    m_nFixedIndex = src.m_nFixedIndex;
    m_nFixedDim = src.m_nFixedDim;
    m_nFixedDimType = src.m_nFixedDimType;
    m_DimIndex = src.m_DimIndex;
    m_DimSet = src.m_DimSet;
    m_eDim = src.m_eDim;
    m_bMatrix = src.m_bMatrix;
    m_nValidationType = src.m_nValidationType;
    m_nNoOfComp = src.m_nNoOfComp;
    m_PriXVarNames = src.m_PriXVarNames;
    m_SecXVarNames = src.m_SecXVarNames;
    return *this;
}

// The result is a stand-alone vector or block with no link to a matrix: earlier names, sets and
// selection are dropped.
CPlotVector& CPlotVector::operator=(const CFloatArray& src)
{
    if (&src == &m_Data) {
        // The source is this object's own array, which the reset below would empty, so the values
        // are saved first.
        const CFloatArray copy = src;
        return *this = copy;
    }
    // Back to a new vector first (cheap: it is empty), then filled in place, so that the values
    // and element records are not built twice.
    *this = CPlotVector();
    m_Data = src;
    LayOutAsArray();
    return *this;
}

CPlotVector& CPlotVector::operator=(CFloatArray&& src)
{
    // Only a plain array that owns its values is taken over; any other is copied as a view.
    if (&src == &m_Data || !src.IsOwner() || src.IsTransposed())
        return *this = static_cast<const CFloatArray&>(src);
    CFloatArray taken(std::move(src));
    *this = CPlotVector();
    m_Data = std::move(taken);
    LayOutAsArray();
    return *this;
}

// Set indices run from 1 and raw indices from 0: five rows by one column give set 1 to 5, raw 0 to
// 4 and length 5 in the row direction, and set 1 to 1 in the other.
void CPlotVector::LayOutAsArray()
{
    const int32_t len[2] = {m_Data.Rows(), m_Data.Cols()};
    for (size_t d = 0; d < 2; ++d) {
        m_FirstSetIdx[d] = 1;
        m_LastSetIdx[d] = len[d];
        m_FirstRawIdx[d] = 0;
        m_LastRawIdx[d] = len[d] - 1;
        m_Length[d] = len[d];
        // All records are defaults: kept implied instead of built one by one.
        m_Props[d].clear();
        // PropCount reports this number while m_Props is empty, and PropRef then answers each
        // position with one shared default record, which carries no number of its own.
        m_nImplicitProps[d] = std::max(0, len[d]);
        m_bHasProps[d] = true;
    }
    // One row or one column counts as a vector, so 5 by 1 and 1 by 5 are no matrix while 2 by 2 is
    // one.
    m_bMatrix = len[0] >= 2 && len[1] >= 2;
    m_nValidationType = 0;
    // With this fixed dimension RowOrCol does not swap, so the logical directions are the rows and
    // columns of the array as it was given.
    m_eDim = M_COL;
    m_MatSel.MatrixCode = -1;
    CountValues();
}

// Brings the X kind in line with what the matrix holds, in place: code 58 turns VEC_XVARS2 into
// VEC_XVARS, and code 1 turns VEC_XVARS into VEC_XVARS2. The kind must be one of these two on
// entry; anything else fails the check and is left unchanged.
void CPlotVector::CheckXVarType(int32_t nMatrixCode, int32_t* pnType)
{
    if (!pnType)
        return;
    if (IsMainXMatrix(nMatrixCode)) {
        if (*pnType == VEC_XVARS2)
            *pnType = VEC_XVARS;
        else
            VCHECK_EXPR(*pnType == VEC_XVARS, "FALSE", "CPlotVector::CheckXVarType 1");
    } else if (IsAllXMatrix(nMatrixCode)) {
        if (*pnType == VEC_XVARS)
            *pnType = VEC_XVARS2;
        else
            VCHECK_EXPR(*pnType == VEC_XVARS2, "FALSE", "CPlotVector::CheckXVarType 2");
    } else {
        VCHECK_EXPR(false, "FALSE", "CPlotVector::CheckXVarType 3");
    }
}

// Kinds other than the two X kinds are skipped, since CheckXVarType would fail on them.
void CPlotVector::CheckXVarTypes()
{
    for (int32_t* p : {&m_MatSel.nElementType1, &m_MatSel.nElementType2, &m_MatSel.nElementType3})
        if (IsXKind(*p))
            CheckXVarType(m_MatSel.MatrixCode, p);
}

// Works from the selection alone, before any matrix is known, so indices and ranges are tested
// later in ReadVector. A failed check returns early and leaves the fields set up to that point.
void CPlotVector::ParseMatrixSelection(const CVectorSpec& s)
{
    m_nSelType = s.matSelType;
    m_bMatrix = true;
    m_sFileName = s.FileName;
    m_nFileType = s.nFileType;
    m_sMatrixName = s.MatrixName;
    m_nMatrixCode = s.MatrixCode;
    m_nFixedIndex = s.nFixedIndex;
    m_nFixedDim = s.nFixedDim;
    for (auto& set : m_DimSet)
        set = CSet();
    // -1 marks a position or kind that is not known yet. DefineNames gives such a fixed dimension
    // an empty text.
    m_DimIndex = {-1, -1, -1};
    m_DimType = {-1, -1, -1};
    // Remembers which element the selection holds fixed, by its kind, so that FetchCurrentNames
    // can look up its name once the data is there.
    auto recordCurrent = [this](int32_t nKind, int32_t nIndex) {
        switch (nKind) {
        case VEC_PCS:
            m_nCurPC = nIndex;
            break;
        case VEC_XVARS:
        case VEC_XVARS2:
            m_nCurXVar = nIndex;
            break;
        case VEC_YVARS:
            m_nCurYVar = nIndex;
            break;
        case VEC_SAMPLES:
            m_nCurSample = nIndex;
            break;
        case VEC_GROUPS:
            m_nCurGroup = nIndex;
            break;
        case VEC_MODELS:
            m_nCurModel = nIndex;
            break;
        default:
            break;
        }
    };
    // The dimension codes index arrays of three entries below, so each one is tested before its
    // first use.
    auto validDim = [](int32_t d) { return d >= M_ROW && d <= M_PLN; };
    auto setRange = [this](int32_t nMatDim, const std::string& sRange) {
        // An invalid range or the text "0" leaves the set empty, which Members reads as the whole
        // dimension.
        if (CSet::IsValid(sRange) && sRange != "0")
            m_DimSet[static_cast<size_t>(nMatDim)].SetInterval(sRange);
    };

    // A vector lies where two positions are fixed, nIndex1 in one dimension and nFixedIndex in
    // another, and runs along nDim2. Its second direction has length 1 and no matrix dimension.
    if (s.matSelType == MST_VECTOR) {
        m_bMatrix = false;
        m_Length = {s.nLength2, 1};
        m_VecType = {s.nElementType2, -1};
        m_MatDim = {s.nDim2, -1};
        m_pSet = {nullptr, nullptr};
        recordCurrent(s.nElementType1, s.nIndex1);
        if (!VCHECK_EXPR(validDim(s.nDim2), "Selections.nDim2 == M_PLN",
                         "CPlotVector::ParseMatrixSelection 1"))
            return;
        if (!VCHECK_EXPR(validDim(s.nFixedDim) && s.nFixedDim != s.nDim2,
                         s.nDim2 == M_PLN ? "Selections.nFixedDim == M_COL" : "Selections.nFixedDim == M_ROW",
                         "CPlotVector::ParseMatrixSelection 2"))
            return;
        m_eDim = s.nDim2;
        m_DimType[static_cast<size_t>(s.nDim2)] = s.nElementType2;
        // The three dimension codes add up to 3, so subtracting the two known ones leaves the
        // third: running 1 and fixed 2 give 0. This relies on the check above that the two differ.
        const int32_t other = 3 - s.nDim2 - s.nFixedDim;
        m_DimIndex[static_cast<size_t>(s.nFixedDim)] = s.nFixedIndex;
        m_DimIndex[static_cast<size_t>(other)] = s.nIndex1;
        m_DimType[static_cast<size_t>(other)] = s.nElementType1;
        return;
    }

    // pRange points into the selection passed in, so a run is valid within this call alone.
    struct SRun {
        int32_t nDim, nLength, nKind;
        const std::string* pRange;
    };
    int32_t nFixed = 0;
    std::vector<SRun> runs;
    // Here the first element is the fixed one and the second and third run. In the other branch
    // nFixedDim is fixed and the first and second run.
    if (s.matSelType == MST_FIXED_ELEMENT) {
        if (!VCHECK_EXPR(validDim(s.nDim1), "Selections.nDim1 == M_PLN",
                         "CPlotVector::ParseMatrixSelection 3"))
            return;
        recordCurrent(s.nElementType1, s.nIndex1);
        nFixed = s.nDim1;
        m_DimIndex[static_cast<size_t>(nFixed)] = s.nIndex1;
        m_DimType[static_cast<size_t>(nFixed)] = s.nElementType1;
        runs = {{s.nDim2, s.nLength2, s.nElementType2, &s.sIndexRange2},
                {s.nDim3, s.nLength3, s.nElementType3, &s.sIndexRange3}};
    } else {
        if (!VCHECK_EXPR(validDim(s.nFixedDim), "Selections.nFixedDim == M_PLN",
                         "CPlotVector::ParseMatrixSelection 4"))
            return;
        nFixed = s.nFixedDim;
        m_DimIndex[static_cast<size_t>(nFixed)] = s.nFixedIndex;
        runs = {{s.nDim1, s.nLength1, s.nElementType1, &s.sIndexRange1},
                {s.nDim2, s.nLength2, s.nElementType2, &s.sIndexRange2}};
    }
    m_eDim = nFixed;
    // The runs are matched by dimension and not by their order in the selection. For a table with
    // the plane fixed, D_ROW wants M_COL, so it takes the second run when the selection names
    // M_ROW first.
    const auto [dRow, dCol] = RunningDims(nFixed, s.nFileType == FT_RESULT);
    const int32_t want[2] = {dRow, dCol};
    for (size_t d = 0; d < 2; ++d) {
        const SRun* pRun = nullptr;
        for (const SRun& r : runs)
            if (r.nDim == want[d])
                pRun = &r;
        if (!VCHECK_EXPR(pRun != nullptr, "Selections.nDim2 == M_COL", "CPlotVector::ParseMatrixSelection 5"))
            return;
        m_Length[d] = pRun->nLength;
        m_VecType[d] = pRun->nKind;
        m_MatDim[d] = want[d];
        m_DimType[static_cast<size_t>(want[d])] = pRun->nKind;
        setRange(want[d], *pRun->pRange);
        // Points into this object's own set, which may still be empty when no range was given.
        m_pSet[d] = &m_DimSet[static_cast<size_t>(want[d])];
    }
}

// ---- reading ------------------------------------------------------------------------------------------

std::vector<int32_t> CPlotVector::Members(const CMatrix& mat, int32_t nMatDim, int32_t eDir) const
{
    // Gives matrix indices in reading order. CopyFromMatrix and GetVectorProperties both call
    // this, which keeps value k and record k on the same element.
    std::vector<int32_t> out;
    const CSet* pSet = m_pSet[static_cast<size_t>(eDir)];
    // Null and empty both mean no restriction. Callers that must refuse an empty selection have to
    // do so before this point, as GetSelectedSet does.
    if (pSet && !pSet->IsEmpty()) {
        SETPOS pos = pSet->GetHeadPosition();
        while (!pos.IsNull()) {
            const int32_t m = pSet->GetNext(pos);
            // A member 0 ends the list, and whatever follows it in the set is not read.
            if (m == 0)
                break;
            out.push_back(m);
        }
        return out;
    }
    const int32_t start = DimStart(mat, nMatDim);
    for (int32_t i = 0; i < DimLength(mat, nMatDim); ++i)
        out.push_back(start + i);
    return out;
}

// Fills the vector from the given object, or from the file named in the selection when the pointer
// is null. A file of the wrong kind throws CExtFileException, while a matrix that cannot be found
// or a selection outside it gives false, possibly with some fields already set.
bool CPlotVector::ReadVector(CData* pData)
{
    if (!VCHECK_EXPR(m_nFileType == FT_RESULT || m_nFileType == FT_DATASET,
                     "m_nFileType == FT_RESULT || m_nFileType == FT_DATASET", "CPlotVector::ReadVector 1"))
        return false;
    // A vector can be read once. One that was already read, assigned from an array or loaded from
    // an archive has its records and is refused.
    if (!VCHECK_EXPR(!m_bHasProps[0] && !m_bHasProps[1], "m_Props == NULL", "CPlotVector::ReadVector 2"))
        return false;
    // Keeps a loaded object alive until the end of this call. Values, names and sets are copied
    // out of it, so nothing refers to it afterwards.
    std::unique_ptr<CFIB> pOwned;
    if (!pData) {
        // Only a regular native file of the kind the vector description names is loaded.
        std::error_code ec;
        // The error-code form keeps a filesystem error from throwing its own exception type; a
        // path that cannot be examined counts as no regular file.
        if (m_sFileName.empty() || !std::filesystem::is_regular_file(m_sFileName, ec))
            throw CExtFileException(FE_NOT_KEST_FILE, m_sFileName);
        const int32_t code = CKestStdFile::GetFileTypeCode(m_sFileName);
        // A result file under a data set description, or the reverse, is refused before any object
        // is created for it.
        const bool bKind = m_nFileType == FT_RESULT ? IsResultFileType(code) : IsDataFileType(code);
        if (!bKind)
            throw CExtFileException(FE_NOT_KEST_FILE, m_sFileName);
        pOwned = CQORAStdFile::NewFileableObject(code);
        pData = dynamic_cast<CData*>(pOwned.get());
        if (!pData)
            throw CExtFileException(FE_NOT_KEST_FILE, m_sFileName);
        pData->Initialize();
        pData->FastLoadFromFile(m_sFileName.c_str(), 3, true, false, false);
    }
    std::unique_ptr<CMatrixInfo> mi = LocateMatrix(*pData);
    // An absent or empty matrix gives false without a failed check.
    if (!mi || !mi->GetMatrixPtr() || mi->GetMatrix().IsEmpty())
        return false;
    const CMatrix& mat = mi->GetMatrix();
    // These are the sizes of the whole matrix, not of the selected part, which m_Length holds.
    m_nMatCols = mat.GetWidth();
    m_nMatRows = mat.GetHeight();
    m_nMatPlns = mat.GetDepth();
    // Has to come before GetVectorProperties, whose naming steps use the current indices and
    // dimension kinds completed here.
    SetFixedDimType(mat);
    // The residual matrices of a curve resolution keep one plane per number of components: the
    // pane's count picks its plane.
    const bool bFixedPlane = m_bMatrix ? m_eDim == M_PLN : m_eDim != M_PLN;
    // A count above the depth takes the last plane: with start 1 and depth 4, three components
    // give plane 3 and nine give plane 4. The new position still passes the range check below.
    if (dynamic_cast<CResMCRData*>(pData) && m_nNoOfComp >= 1 && bFixedPlane &&
        (m_nMatrixCode == 159 || m_nMatrixCode == 160 || m_nMatrixCode == 162 || m_nMatrixCode == 163))
        m_DimIndex[M_PLN] = mat.GetStartPln() + std::min(m_nNoOfComp, mat.GetDepth()) - 1;

    const bool bResult = m_nFileType == FT_RESULT;
    // For a result, index ranges count just for a sub-matrix or selection type 0; the other types
    // read whole dimensions. For a table, GetSelectedSet decides.
    if (bResult) {
        if (m_nSelType != MST_SUB_MATRIX && m_nSelType != 0)
            m_pSet = {nullptr, nullptr};
    } else if (!GetSelectedSet(*pData)) {
        return false;
    }

    // The fixed positions and the selected members must lie in the matrix.
    for (int32_t d = M_ROW; d <= M_PLN; ++d) {
        // Fixed positions are tested here and running ones in the next loop, so together they
        // cover each index that CopyFromMatrix uses.
        const int32_t idx = m_DimIndex[static_cast<size_t>(d)];
        const bool bRuns = m_bMatrix ? d != m_eDim : d == m_eDim;
        if (!bRuns && !VCHECK_EXPR(InDim(mat, d, idx), "IsValidIndex", "CPlotVector::ReadVector 3"))
            return false;
    }
    for (size_t d = 0; d < 2; ++d) {
        // The second direction of a vector has no matrix dimension; it keeps the length 1 given by
        // the parsing.
        if (m_MatDim[d] < 0)
            continue;
        const std::vector<int32_t> members = Members(mat, m_MatDim[d], static_cast<int32_t>(d));
        for (int32_t m : members)
            if (!VCHECK_EXPR(InDim(mat, m_MatDim[d], m), "IsValidIndex", "CPlotVector::ReadVector 4"))
                return false;
        // The length stated in the selection is replaced by the number of members really read, and
        // the array and the records are both sized from it.
        m_Length[d] = static_cast<int32_t>(members.size());
    }
    if (!VCHECK_EXPR(m_Length[D_ROW] > 0, "m_Length[ D_ROW ] > 0", "CPlotVector::SetSize 1") ||
        !VCHECK_EXPR(m_Length[D_COL] > 0, "m_Length[ D_COL ] > 0", "CPlotVector::SetSize 2"))
        return false;
    // In the swapped case the array's rows run along D_COL. This must match the index swap in
    // CopyFromMatrix, or values would land outside the array or in the wrong place.
    if (RowOrCol(D_ROW) == 0)
        m_Data.SetSize(m_Length[D_ROW], m_Length[D_COL]);
    else
        m_Data.SetSize(m_Length[D_COL], m_Length[D_ROW]);
    // Needed before GetVectorProperties, which derives each sample's calibration or validation
    // mark from it.
    m_nValidationType = mat.GetValidationType();
    CopyFromMatrix(mat);
    GetVectorProperties(*pData, *mi, D_ROW, bResult);
    GetVectorProperties(*pData, *mi, D_COL, bResult);
    CountValues();
    // The sets have done their work. Members now would report whole dimensions, so it must not be
    // called for this selection again.
    m_pSet = {nullptr, nullptr};
    if (bResult && dynamic_cast<CRes3DData*>(pData) && !InitializeXraw(*pData))
        return false;
    return true;
}

// Null means the matrix was not found, and ReadVector then gives false. Matrices that exist per
// number of components are fetched with m_nNoOfComp, the rest by code alone.
std::unique_ptr<CMatrixInfo> CPlotVector::LocateMatrix(CData& data) const
{
    // Three-way and curve-resolution results keep one matrix per number of components.
    if (auto* p3 = dynamic_cast<CRes3DData*>(&data)) {
        const int32_t ftc = data.GetFileTypeCode();
        if (ftc == FTC_RES_3DPLS && (m_nMatrixCode == RM_3D_B || m_nMatrixCode == RM_3D_BW))
            return p3->GetRegCoefMatrixInfo(m_nNoOfComp, m_nMatrixCode == RM_3D_BW);
        if ((ftc == FTC_RES_3DPLS || ftc == FTC_RES_3DPREDICTION) && m_nMatrixCode == RM_3D_EIX)
            return p3->GetCompMatrixInfo(m_nNoOfComp, RM_3D_EIX);
    }
    if (auto* pMcr = dynamic_cast<CResMCRData*>(&data))
        if (m_nMatrixCode == 157 || m_nMatrixCode == 158)
            return pMcr->GetCompMatrixInfo(m_nNoOfComp, m_nMatrixCode);
    return data.CreateMatrixInfo(m_nMatrixCode, false);
}

// Settles which elements of a table are read. For a block the sets came from the parsed ranges, so
// just the descriptive texts are copied. For a vector the explicit member list in Set1 goes before
// the named set.
bool CPlotVector::GetSelectedSet(CData& data)
{
    if (m_bMatrix) {
        m_sAuxText1 = m_MatSel.sAuxText1;
        m_sAuxText2 = m_MatSel.sAuxText2;
        // The selection may name its dimensions in either order, so the row set's name is taken
        // from whichever of the two is M_ROW.
        m_sRowSetName = m_MatSel.nDim1 == M_ROW ? m_MatSel.SetName1 : m_MatSel.SetName2;
        m_sColSetName = m_MatSel.nDim1 == M_ROW ? m_MatSel.SetName2 : m_MatSel.SetName1;
        return true;
    }
    // Tables have named variable sets and sample sets but none for planes, so a vector along the
    // planes is refused here.
    if (!VCHECK_EXPR(m_eDim == M_ROW || m_eDim == M_COL, "m_eDim != vPln", "CPlotVector::GetSelectedSet 1"))
        return false;
    CSet& target = m_DimSet[static_cast<size_t>(m_eDim)];
    if (m_MatSel.Set1.empty()) {
        // The table's set of that name (letter case ignored); none: the whole dimension.
        auto* pRaw = dynamic_cast<CRawData*>(&data);
        // Stays null when the object is no CRawData, when no name is given or when the table has
        // no such set; all three read the whole dimension.
        const CSet* pFound = nullptr;
        if (pRaw && !m_MatSel.SetName1.empty())
            pFound = m_eDim == M_COL ? pRaw->GetVarSet(m_MatSel.SetName1.c_str())
                                     : pRaw->GetSamSet(m_MatSel.SetName1.c_str());
        if (!pFound) {
            m_pSet[D_ROW] = nullptr;
            return true;
        }
        // Copied into this object, so that the pointer set below does not depend on the table's
        // own list of sets.
        target = *pFound;
    } else {
        if (!VCHECK_EXPR(CSet::IsValid(m_MatSel.Set1), "CSet::IsValid( Set1 )",
                         "CPlotVector::GetSelectedSet 2"))
            return false;
        target = CSet();
        target.SetInterval(m_MatSel.Set1);
    }
    // An empty selection leaves nothing to read.
    if (!VCHECK_EXPR(!target.IsEmpty(), "m_Length[ D_ROW ] > 0", "CPlotVector::SetSize 1"))
        return false;
    // Reached with at least one member. Without the check above, an empty set would make Members
    // return the whole dimension instead of nothing.
    m_pSet[D_ROW] = &target;
    return true;
}

// Takes the primary X names from the planes of matrix 1 and the secondary ones from its columns. A
// failure here makes ReadVector give false although the values are already in place.
bool CPlotVector::InitializeXraw(CData& data)
{
    std::unique_ptr<CMatrixInfo> mi = data.CreateMatrixInfo(1, false);
    if (!VCHECK_EXPR(mi && mi->GetMatrixPtr(), "pMI != NULL", "CPlotVector::InitializeXraw 1"))
        return false;
    // An entry without a name is stored as an empty text, so that later names keep their positions
    // for GetPriXVarName and GetSecXVarName.
    auto copy = [](const CNameList* pList, std::vector<std::string>& out) {
        out.clear();
        if (pList)
            for (const auto& p : *pList)
                out.push_back(p ? p->GetName() : std::string());
    };
    copy(mi->GetPlnNames(), m_PriXVarNames);
    copy(mi->GetColNames(), m_SecXVarNames);
    return true;
}

namespace {

// The name at a position from 1 of a list; false when the list is too short.
bool ListName(const CNameList& list, int32_t n, std::string& sOut)
{
    if (n < 1 || static_cast<size_t>(n) > list.size())
        return false;
    // An entry that is null counts as found with an empty name; false is kept for a position
    // outside the list.
    const auto& p = list[static_cast<size_t>(n) - 1];
    sOut = p ? p->GetName() : std::string();
    return true;
}

// The row name of a row of matrix nId whose rows are of kind nKind.
bool KindRowName(CData* pData, int32_t nId, int32_t nKind, int32_t nRow, std::string& sOut, const char* sTag)
{
    // Cleared first, so that each failing path leaves an empty name and not the one of an earlier
    // call.
    sOut.clear();
    std::unique_ptr<CMatrixInfo> mi = pData ? pData->CreateMatrixInfo(nId, false) : nullptr;
    if (!VCHECK_EXPR(mi && mi->GetMatrixPtr(), "pMI != NULL", sTag))
        return false;
    const CMatrix& m = mi->GetMatrix();
    // The row kind is compared so that the name of some other kind of row is not given out as a
    // group or model name.
    if (!VCHECK_EXPR(m.GetRowKind() == nKind, "RowKind", sTag))
        return false;
    const CNameList* pNames = mi->GetRowNames();
    // Taken in 64 bits so that an extreme row number cannot overflow. The offset serves the bounds
    // test, while GetRowName below takes the row number itself.
    const int64_t k = static_cast<int64_t>(nRow) - m.GetStartRow();
    if (!VCHECK_EXPR(nRow >= 1 && k >= 0 && k < m.GetHeight() && pNames &&
                         k < static_cast<int64_t>(pNames->size()),
                     "IsInRange", sTag))
        return false;
    sOut = mi->GetRowName(nRow);
    return true;
}

} // namespace

bool CPlotVector::GetGroupName(CData* pData, std::string& sOut, int32_t nGroupNo)
{
    // The names are the row names of matrix 59, whose rows have to be of kind VEC_GROUPS.
    return KindRowName(pData, 59, VEC_GROUPS, nGroupNo, sOut, "CPlotVector::GetGroupName");
}

bool CPlotVector::GetModelName(CData* pData, std::string& sOut, int32_t nModelNo)
{
    // As for groups, but from matrix 92 with rows of kind VEC_MODELS.
    return KindRowName(pData, 92, VEC_MODELS, nModelNo, sOut, "CPlotVector::GetModelName");
}

// Looks up a name for each current index above 0; -1 means that the selection fixed no such
// element. GetVectorProperties calls this for results alone.
void CPlotVector::FetchCurrentNames(CData& data)
{
    if (m_nCurXVar > 0) {
        // The list with the interaction and square terms begins with the main variables.
        if (!ListName(data.GetXVarNameList(), m_nCurXVar, m_sXVarName))
            VCHECK_EXPR(ListName(data.GetMainXVarNameList(), m_nCurXVar, m_sXVarName), "pName != NULL",
                        "CPlotVector::GetXVarName");
    }
    if (m_nCurYVar > 0)
        VCHECK_EXPR(ListName(data.GetYVarNameList(), m_nCurYVar, m_sYVarName), "pName != NULL",
                    "CPlotVector::GetYVarName");
    // A sample without a usable name shows its number: sample 4 named "*" becomes "4".
    if (m_nCurSample > 0 && VCHECK_EXPR(ListName(data.GetSamNameList(), m_nCurSample, m_sSampleName),
                                        "pName != NULL", "CPlotVector::GetSampleName"))
        if (m_sSampleName.empty() || m_sSampleName == "*")
            m_sSampleName = std::to_string(m_nCurSample);
    if (m_nCurGroup > 0)
        GetGroupName(&data, m_sGroupName, m_nCurGroup);
    if (m_nCurModel > 0)
        GetModelName(&data, m_sModelName, m_nCurModel);
}

// The parsing knows nFixedDim by its index alone, so its kind is taken from the matrix here. A
// fixed-element selection brought its kind along and returns at once.
void CPlotVector::SetFixedDimType(const CMatrix& mat)
{
    if (m_nSelType == MST_FIXED_ELEMENT || m_nFixedDim < M_ROW || m_nFixedDim > M_PLN)
        return;
    const int32_t k = DimKind(mat, m_nFixedDim);
    int32_t* pCur = nullptr;
    if (IsXKind(k))
        pCur = &m_nCurXVar;
    else if (k == VEC_YVARS)
        pCur = &m_nCurYVar;
    else if (k == VEC_SAMPLES)
        pCur = &m_nCurSample;
    else if (k == VEC_PCS)
        pCur = &m_nCurPC;
    // An index recorded by the parsing goes first. If the selection already fixed PC 2, a fixed
    // dimension that also holds PCs leaves m_nCurPC at 2.
    if (pCur && *pCur == -1)
        *pCur = m_nFixedIndex;
    m_nFixedDimType = k;
    m_DimType[static_cast<size_t>(m_nFixedDim)] = k;
}

void CPlotVector::CopyFromMatrix(const CMatrix& mat)
{
    // GetValue takes column, row, plane, while the index arrays are addressed by M_ROW, M_COL and
    // M_PLN. The reordering is kept in this one place.
    auto value = [&mat](std::array<int32_t, 3> idx) {
        return mat.GetValue(idx[M_COL], idx[M_ROW], idx[M_PLN]);
    };
    if (!m_bMatrix) {
        const std::vector<int32_t> members = Members(mat, m_eDim, D_ROW);
        // Starts from the fixed positions, and the loop overwrites the running entry alone.
        std::array<int32_t, 3> idx = m_DimIndex;
        for (size_t k = 0; k < members.size(); ++k) {
            idx[static_cast<size_t>(m_eDim)] = members[k];
            m_Data(static_cast<int32_t>(k), 0) = value(idx);
        }
        return;
    }
    const std::vector<int32_t> rows = Members(mat, m_MatDim[D_ROW], D_ROW);
    const std::vector<int32_t> cols = Members(mat, m_MatDim[D_COL], D_COL);
    const bool bSwap = RowOrCol(D_ROW) != 0;
    std::array<int32_t, 3> idx = m_DimIndex;
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t j = 0; j < cols.size(); ++j) {
            idx[static_cast<size_t>(m_MatDim[D_ROW])] = rows[i];
            idx[static_cast<size_t>(m_MatDim[D_COL])] = cols[j];
            // Places the value as RowOrCol maps it: with a swap, logical row 2 and column 5 go to
            // array row 5, column 2.
            const int32_t r = static_cast<int32_t>(bSwap ? j : i), c = static_cast<int32_t>(bSwap ? i : j);
            m_Data(r, c) = value(idx);
        }
    }
}

// Takes a matrix index, not a position in the selection. An index outside the matrix or an absent
// name list gives an empty text without a failed check, and the callers supply a substitute.
std::string CPlotVector::DimName(CMatrixInfo& mi, int32_t nMatDim, int32_t n)
{
    const CMatrix& m = mi.GetMatrix();
    if (!InDim(m, nMatDim, n))
        return {};
    switch (nMatDim) {
    case M_ROW:
        return mi.GetRowNames() && !mi.GetRowNames()->empty() ? mi.GetRowName(n) : std::string();
    case M_COL:
        return mi.GetColNames() && !mi.GetColNames()->empty() ? mi.GetColName(n) : std::string();
    default:
        return mi.GetPlnNames() && !mi.GetPlnNames()->empty() ? mi.GetPlnName(n) : std::string();
    }
}

// Supplies the words for a fixed element that has no name, as in "PC 2" or "Sample 4".
std::string CPlotVector::KindName(int32_t nKind)
{
    switch (nKind) {
    case VEC_XVARS:
    case VEC_XVARS2:
        return "X-variable";
    case VEC_YVARS:
        return "Y-variable";
    case VEC_SAMPLES:
        return "Sample";
    case VEC_PCS:
        return "PC";
    case VEC_GROUPS:
        return "Group";
    case VEC_MODELS:
        return "Model";
    default:
        return {};
    }
}

// Builds the records of one direction, one per member in the order of Members. ReadVector calls it
// for D_ROW and then D_COL, after the lengths and the validation type are set.
void CPlotVector::GetVectorProperties(CData& data, CMatrixInfo& mi, int32_t eDir, bool bResult)
{
    const size_t d = static_cast<size_t>(eDir);
    std::vector<SVecProp> props(static_cast<size_t>(std::max(0, m_Length[d])));
    const int32_t kind = m_VecType[d];
    m_bSamples[d] = kind == VEC_SAMPLES;
    m_bXVars[d] = IsXKind(kind);
    m_bYVars[d] = kind == VEC_YVARS;
    // The second direction of a vector has nothing to describe and keeps its one default record.
    const bool bFill = m_bMatrix || eDir == D_ROW;
    if (bFill && m_MatDim[d] >= 0) {
        const CMatrix& mat = mi.GetMatrix();
        const std::vector<int32_t> members = Members(mat, m_MatDim[d], eDir);
        CResData* pRes = bResult ? dynamic_cast<CResData*>(&data) : nullptr;
        const int32_t nValMethod = pRes ? pRes->GetValidationMethod() : 0;
        const bool bNumbers = ViewerUseNumbersForBlankMarkers();
        const int32_t start = DimStart(mat, m_MatDim[d]);
        // Built once ahead of the loop, since each sample reads the same level variables.
        const SLevelSource levels = m_bSamples[d] ? LevelSource(data, bResult) : SLevelSource{};
        for (size_t k = 0; k < members.size() && k < props.size(); ++k) {
            SVecProp& p = props[k];
            const int32_t m = members[k];
            // Members 3 and 7 of a dimension that starts at 0 give set indices 1, 2 and raw
            // indices 3, 7 for a result, but set indices 0, 1 and raw indices 4, 8 for a table.
            // Set indices stay consecutive in both, which PropAt relies on.
            p.nSetIdx = bResult ? static_cast<int32_t>(k) + 1 : start + static_cast<int32_t>(k);
            p.nRawIdx = bResult ? m : m - start + 1;
            p.sName = DimName(mi, m_MatDim[d], m);
            // The substitute is the set index, so it counts within the selection and not in the
            // whole matrix.
            if (bNumbers && (p.sName.empty() || p.sName == "*"))
                p.sName = std::to_string(p.nSetIdx);
            // For a result, -99 stays in place unless the cross-validation branch below stores the
            // sample's run code.
            p.nCVSeg = bResult ? -99 : 0;
            if (m_bSamples[d])
                p.sLevelName = SampleLevelName(levels, bResult ? levels.nRowBase + m : m);
            if (pRes && m_bSamples[d]) {
                // The sample numbers are tested first; a member outside them keeps the default
                // marks, which CheckCalVal does not blank.
                if (CSamProps* sp = (m >= 1 && m <= pRes->GetNumSam()) ? pRes->GetSamProps(m) : nullptr) {
                    const int32_t run = sp->GetSampleRunCode(nValMethod);
                    // The mark decides what CheckCalVal keeps: 1 stays when calibration is asked
                    // for, 2 when validation is, and 3 in both cases. Types 5 and 6 mix samples in
                    // one vector, so there the mark comes from the sample's run code.
                    switch (m_nValidationType) {
                    case 0:
                        p.nCalVal = 3;
                        break;
                    case 1:
                    case 2:
                        p.nCalVal = 1;
                        break;
                    case 3:
                    case 4:
                        p.nCalVal = 2;
                        break;
                    case 5:
                        p.nCalVal = (nValMethod == VM_CROSSVAL && run == -4) ? 1 : 3;
                        break;
                    case 6:
                        p.nCalVal = run == 1 ? 1 : 2;
                        break;
                    default:
                        VCHECK_EXPR(false, "FALSE", "CPlotVector::GetVectorProperties 3");
                        break;
                    }
                    // Under another validation method the run code is no segment number, so it is
                    // not stored.
                    if (nValMethod == VM_CROSSVAL)
                        p.nCVSeg = run;
                    p.nPointType = sp->GetSampleType();
                    p.nTestFlag = sp->GetTestSampleCode() == -1 ? 1 : 0;
                }
            }
        }
    }
    if (!props.empty()) {
        // The first and last records give the bounds, which is valid because set indices rise by
        // one per record. GetValue-style lookups subtract m_FirstSetIdx to get a position.
        m_FirstRawIdx[d] = props.front().nRawIdx;
        m_LastRawIdx[d] = props.back().nRawIdx;
        m_FirstSetIdx[d] = bFill ? props.front().nSetIdx : 1;
        m_LastSetIdx[d] = bFill ? props.back().nSetIdx : m_Length[d];
    }
    m_Props[d] = std::move(props);
    // Real records take over from implied ones. PropCount would go by this number again if the
    // vector were empty.
    m_nImplicitProps[d] = 0;
    m_bHasProps[d] = true;
    // Names that belong to the whole vector are made once, in the second of the two calls.
    if (eDir == D_COL) {
        if (bResult)
            FetchCurrentNames(data);
        SetFixedName(mi);
        DefineNames(mi, mi.GetMatrix());
    }
}

// Picks the one fixed element that a plot would name. For a vector or a fixed-element selection
// this is nIndex1, otherwise nFixedIndex.
void CPlotVector::SetFixedName(CMatrixInfo& mi)
{
    int32_t nDim = m_nFixedDim, nIdx = m_nFixedIndex;
    if (m_nSelType == MST_VECTOR || m_nSelType == MST_FIXED_ELEMENT) {
        nIdx = m_MatSel.nIndex1;
        nDim = m_nSelType == MST_FIXED_ELEMENT ? m_MatSel.nDim1 : -1;
        // A vector has two fixed dimensions. The one belonging to nIndex1 is neither the running
        // one nor nFixedDim.
        if (nDim < 0)
            for (int32_t d = M_ROW; d <= M_PLN; ++d)
                if (d != m_eDim && d != m_nFixedDim)
                    nDim = d;
    }
    m_nFixedElement = nIdx;
    if (nDim < M_ROW || nDim > M_PLN)
        return;
    m_sFixedName = DimName(mi, nDim, nIdx);
    if (ViewerUseNumbersForBlankMarkers() && (m_sFixedName.empty() || m_sFixedName == "*")) {
        // The letter tells the dimension when there is no name, so column 3 becomes "c3".
        const char c = nDim == M_ROW ? 'r' : nDim == M_COL ? 'c' : 'p';
        m_sFixedName = std::string(1, c) + std::to_string(nIdx);
    }
}

// Makes one text per dimension: the range for a running one, the element's name for a fixed one.
void CPlotVector::DefineNames(CMatrixInfo& mi, const CMatrix& mat)
{
    for (int32_t d = M_ROW; d <= M_PLN; ++d) {
        const size_t i = static_cast<size_t>(d);
        const bool bRuns = m_bMatrix ? d != m_eDim : d == m_eDim;
        if (bRuns) {
            if (!m_DimSet[i].IsEmpty())
                m_DimText[i] = m_DimSet[i].GetIntervalString();
            else {
                // With no set the whole dimension is described, last index included: start 1 and
                // length 25 give "1-25".
                const int32_t s = DimStart(mat, d);
                m_DimText[i] = std::to_string(s) + "-" + std::to_string(s + DimLength(mat, d) - 1);
            }
        } else if (m_DimType[i] >= 0) {
            m_DimText[i] = DimName(mi, d, m_DimIndex[i]);
            // Falls back to kind and index when the matrix has no name for the position.
            if (m_DimText[i].empty())
                m_DimText[i] = KindName(m_DimType[i]) + " " + std::to_string(m_DimIndex[i]);
        } else {
            m_DimText[i].clear();
        }
    }
}

// The band is worked out on the first call and then reused. It relies on the values that IsMiss
// accepts around fMissing being adjacent floats, since each walk stops at the first one it
// rejects.
const SMissingFloats& MissingFloats()
{
    // The first and last float that IsMiss calls missing, found from their nearest neighbours.
    static const SMissingFloats band = [] {
        const auto next = [](float f, bool up) {
            return std::nextafter(f, up ? std::numeric_limits<float>::infinity()
                                        : -std::numeric_limits<float>::infinity());
        };
        float lo = fMissing, hi = fMissing;
        while (IsMiss(next(lo, false)))
            lo = next(lo, false);
        while (IsMiss(next(hi, true)))
            hi = next(hi, true);
        return SMissingFloats{lo, hi};
    }();
    return band;
}

// Must be called after any change to m_Data, as the two counts are stored and not worked out on
// request.
void CPlotVector::CountValues()
{
    int64_t nMiss = 0;
    const int64_t n = m_Data.GetNumElements();
    // Every stored element is one of the view's: count them in storage order.
    const SMissingFloats miss = MissingFloats();
    // Without a buffer nothing is counted as missing.
    if (const float* p = m_Data.GetBuffer(); p && n > 0)
        // 32-bit counts of pieces, which the compiler adds up several at a time.
        for (int64_t i0 = 0; i0 < n; i0 += int64_t{1} << 30) {
            // A piece holds at most 2 to the power 30 elements, so its count fits in 32 bits.
            // Three times that many elements are done in three rounds and added up in 64 bits.
            const int64_t i1 = std::min(n, i0 + (int64_t{1} << 30));
            int32_t nPiece = 0;
            for (int64_t i = i0; i < i1; ++i)
                nPiece += miss(p[i]) ? 1 : 0;
            nMiss += nPiece;
        }
    m_nNoOfMissing = static_cast<int32_t>(nMiss);
    m_nNoOfValues = static_cast<int32_t>(n - nMiss);
}

// Blanks the samples that do not belong to the requested view by overwriting their values, so
// getting them back means reading the vector again. True means that something was blanked and the
// rest is worth showing; false can also follow after values were overwritten.
bool CPlotVector::CheckCalVal(bool bCal, bool bVal)
{
    if (!VCHECK_EXPR(bCal || bVal, "bCal || bVal", "CPlotVector::CheckCalVal"))
        return false;
    // With both views requested nothing has to go, so the values stay as they are.
    if (bCal && bVal)
        return false;
    // Asking for calibration removes mark 2 and asking for validation removes mark 1. Marks 0 and
    // 3 match neither and stay.
    const int32_t nBlank = bCal ? 2 : 1;
    bool bBlanked = false;
    // One direction at most is blanked, and D_ROW goes first when both hold samples.
    int32_t dir = -1;
    if (m_bSamples[D_ROW])
        dir = D_ROW;
    else if (m_bMatrix && m_bSamples[D_COL])
        dir = D_COL;
    if (dir >= 0) {
        const auto& props = m_Props[static_cast<size_t>(dir)]; // implied records are all 0
        // The samples may lie along the array's rows or its columns, depending on the fixed
        // dimension, so a whole row or a whole column is cleared.
        const bool bPhysRows = RowOrCol(dir) == 0;
        for (size_t k = 0; k < props.size(); ++k) {
            if (props[k].nCalVal != nBlank)
                continue;
            const int32_t i = static_cast<int32_t>(k);
            if (bPhysRows && i < m_Data.Rows()) {
                for (int32_t c = 0; c < m_Data.Cols(); ++c)
                    m_Data(i, c) = fMissing;
                bBlanked = true;
            } else if (!bPhysRows && i < m_Data.Cols()) {
                for (int32_t r = 0; r < m_Data.Rows(); ++r)
                    m_Data(r, i) = fMissing;
                bBlanked = true;
            }
        }
    }
    if (!bBlanked)
        return false;
    CountValues();
    // With everything blanked there is nothing left to show, except that matrix code 38 and
    // validation type 2 still count as a valid outcome.
    if (m_nNoOfValues == 0)
        return m_nMatrixCode == 38 || m_nValidationType == 2;
    return true;
}

// ---- queries -----------------------------------------------------------------------------------------

int32_t CPlotVector::RowOrCol(int32_t eLogDir) const
{
    // Maps a logical direction to the array: 0 stands for its rows and 1 for its columns. The
    // mapping is its own inverse. SetSize and CopyFromMatrix in the reading path lay the values
    // out by it.
    if (!VCHECK_EXPR(eLogDir == D_ROW || eLogDir == D_COL, "FALSE", "CPlotVector::RowOrCol"))
        return 0;
    // A vector is stored as a single column whatever its running dimension, so the swap applies to
    // blocks alone.
    const bool bSwap = m_bMatrix && (m_eDim == M_ROW || m_eDim == M_PLN);
    return bSwap ? 1 - eLogDir : eLogDir;
}

// The common ending for a bad index: the check fails and the caller goes on with a missing value.
float CPlotVector::GetValueFailed() const
{
    VCHECK_EXPR(false, "IsValidSetIdx", "CPlotVector::GetValue");
    return fMissing;
}

// Takes set indices, not positions. With both first indices at 1, (3, 2) becomes offset 2, 1,
// which is read from array row 1, column 2 when the directions are swapped.
float CPlotVector::operator()(int32_t nRow, int32_t nCol) const
{
    if (!VCHECK_EXPR(m_bMatrix, "m_bMatrix", "CPlotVector::operator() 1"))
        return fMissing;
    const int32_t r = nRow - m_FirstSetIdx[D_ROW];
    const int32_t c = nCol - m_FirstSetIdx[D_COL];
    // The same condition as in RowOrCol, written out here after the m_bMatrix test; the two have
    // to stay alike.
    const bool bSwap = m_eDim == M_ROW || m_eDim == M_PLN;
    const int32_t pr = bSwap ? c : r, pc = bSwap ? r : c;
    if (!VCHECK_EXPR(pr >= 0 && pr < m_Data.Rows() && pc >= 0 && pc < m_Data.Cols(), "IsValidSetIdx",
                     "CPlotVector::operator() 2"))
        return fMissing;
    return m_Data(pr, pc);
}

// Both ends belong to the range. It asks the stored bounds and does not look at the records.
bool CPlotVector::IsValidSetIdx(int32_t nSetIdx, int32_t eLogDir) const
{
    const size_t d = Dir(eLogDir);
    return nSetIdx >= m_FirstSetIdx[d] && nSetIdx <= m_LastSetIdx[d];
}

bool CPlotVector::HasSamples() const
{
    // The second direction of a vector describes no elements, so its flag is left out; the next
    // two queries do the same.
    return m_bMatrix ? (m_bSamples[0] || m_bSamples[1]) : m_bSamples[0];
}
bool CPlotVector::HasXVars() const
{
    return m_bMatrix ? (m_bXVars[0] || m_bXVars[1]) : m_bXVars[0];
}
bool CPlotVector::HasYVars() const
{
    return m_bMatrix ? (m_bYVars[0] || m_bYVars[1]) : m_bYVars[0];
}

// An index outside the range gives an empty text without a failed check, unlike the GetProp
// queries below.
std::string CPlotVector::GetElementName(int32_t nSetIdx, int32_t eLogDir) const
{
    std::string s;
    GetProperty(0, s, nSetIdx, eLogDir);
    return s;
}

// Saves copying the name. The reference points into the record, so it is valid until the records
// are replaced; for an unknown index it refers to a shared empty text.
const std::string& CPlotVector::ElementNameRef(int32_t nSetIdx, int32_t eLogDir) const
{
    static const std::string kNone;
    const SVecProp* p = PropAt(nSetIdx, eLogDir);
    return p ? p->sName : kNone;
}

// Kind 0 is the name, 1 the level text, 2 the raw index in brackets such as "(7)", and 3 the set
// index. An index outside the range clears the text and is no failure, but an unknown kind is.
void CPlotVector::GetProperty(int32_t nKind, std::string& sOut, int32_t nSetIdx, int32_t eLogDir) const
{
    sOut.clear();
    const SVecProp* pProp = PropAt(nSetIdx, eLogDir);
    if (!pProp)
        return;
    const SVecProp& p = *pProp;
    switch (nKind) {
    case 0:
        sOut = p.sName;
        break;
    case 1:
        sOut = p.sLevelName;
        break;
    case 2:
        sOut = "(" + std::to_string(p.nRawIdx) + ")";
        break;
    case 3:
        sOut = std::to_string(p.nSetIdx);
        break;
    default:
        VCHECK_EXPR(false, "FALSE", "CPlotVector::GetProperty");
        break;
    }
}

// The mark as set in GetVectorProperties. An invalid index fails the check and gives 0.
int32_t CPlotVector::GetPropCalVal(int32_t nSetIdx, int32_t eLogDir) const
{
    const SVecProp* p = PropAt(nSetIdx, eLogDir);
    if (!VCHECK_EXPR(p != nullptr, "IsValidSetIdx", "CPlotVector::GetPropCalVal"))
        return 0;
    return p->nCalVal;
}

int32_t CPlotVector::GetPropCVS(int32_t nSetIdx, int32_t eLogDir) const
{
    const SVecProp* p = PropAt(nSetIdx, eLogDir);
    if (!VCHECK_EXPR(p != nullptr, "IsValidSetIdx", "CPlotVector::GetPropCVS"))
        return 0;
    return p->nCVSeg;
}

bool CPlotVector::GetPropRefSample(int32_t nSetIdx, int32_t eLogDir) const
{
    const SVecProp* p = PropAt(nSetIdx, eLogDir);
    if (!VCHECK_EXPR(p != nullptr, "IsValidSetIdx", "CPlotVector::GetPropRefSample"))
        return false;
    // Point type 2 marks a reference sample.
    return p->nPointType == 2;
}

// Null for an index outside the records, so callers must test the result. For implied records it
// is the address of the shared default.
const CPlotVector::SVecProp* CPlotVector::PropAt(int32_t nSetIdx, int32_t eLogDir) const
{
    const size_t d = Dir(eLogDir);
    // Widened before subtracting, so that an extreme index becomes a position out of range and not
    // an overflow.
    const int64_t k = static_cast<int64_t>(nSetIdx) - m_FirstSetIdx[d];
    if (k < 0 || k >= PropCount(d))
        return nullptr;
    return &PropRef(d, static_cast<size_t>(k));
}

// Real records count if there are any, otherwise the implied number, which is 0 after a read or a
// load.
int64_t CPlotVector::PropCount(size_t d) const
{
    return m_Props[d].empty() ? m_nImplicitProps[d] : static_cast<int64_t>(m_Props[d].size());
}

// Offers a whole run at once, both ends included: with first set index 1, the run 3 to 5 covers
// positions 2 to 4. True with a null pRun means that each record of the run is the default, so
// callers must test the pointer before using it.
bool CPlotVector::PropsOfRun(int32_t first, int32_t last, int32_t eLogDir, const SVecProp*& pRun) const
{
    const size_t d = Dir(eLogDir);
    const int64_t k0 = static_cast<int64_t>(first) - m_FirstSetIdx[d];
    const int64_t k1 = static_cast<int64_t>(last) - m_FirstSetIdx[d];
    if (first > last || k0 < 0 || k1 >= PropCount(d))
        return false;
    pRun = m_Props[d].empty() ? nullptr : m_Props[d].data() + k0;
    return true;
}

// Does no bounds check; k must be below PropCount(d).
const CPlotVector::SVecProp& CPlotVector::PropRef(size_t d, size_t k) const
{
    static const SVecProp kDefault{};
    return m_Props[d].empty() ? kDefault : m_Props[d][k];
}

int32_t CPlotVector::GetPropPointType(int32_t nSetIdx, int32_t eLogDir) const
{
    const SVecProp* p = PropAt(nSetIdx, eLogDir);
    if (!VCHECK_EXPR(p != nullptr, "IsValidSetIdx", "CPlotVector::GetPropPointType"))
        return 0;
    return p->nPointType;
}

int32_t CPlotVector::GetPropTestFlag(int32_t nSetIdx, int32_t eLogDir) const
{
    const SVecProp* p = PropAt(nSetIdx, eLogDir);
    if (!VCHECK_EXPR(p != nullptr, "IsValidSetIdx", "CPlotVector::GetPropTestFlag"))
        return 0;
    return p->nTestFlag;
}

// Counts positions from 0, unlike the queries by set index. A position outside gives 0 without a
// failed check.
int32_t CPlotVector::GetRawNoAt(int32_t nPos, int32_t eLogDir) const
{
    const size_t d = Dir(eLogDir);
    return nPos >= 0 && nPos < PropCount(d) ? PropRef(d, static_cast<size_t>(nPos)).nRawIdx : 0;
}

int32_t CPlotVector::GetSetNoAt(int32_t nPos, int32_t eLogDir) const
{
    const size_t d = Dir(eLogDir);
    return nPos >= 0 && nPos < PropCount(d) ? PropRef(d, static_cast<size_t>(nPos)).nSetIdx : 0;
}

// Replaces the values and their counts alone. Lengths, set ranges and records stay, so the new
// array has to have the shape of the old one for lookups to remain valid.
void CPlotVector::SetData(const CFloatArray& data)
{
    m_Data = data;
    CountValues();
}

// Gives direct access to the values from a set index on, up to the last one of the vector. The
// pointer is valid until m_Data is changed, and null follows a failed check.
const float* CPlotVector::Offset(int32_t nSetIdx) const
{
    // Stepping through the pointer works just for one untransposed column, where neighbouring set
    // indices are neighbours in memory.
    if (!VCHECK_EXPR(!m_bMatrix && m_Data.Cols() == 1 && !m_Data.IsTransposed(), "!m_bMatrix",
                     "CPlotVector::Offset 1") ||
        !VCHECK_EXPR(nSetIdx >= m_FirstSetIdx[D_ROW], "nSetIdx >= m_FirstSetIdx[ D_ROW ]",
                     "CPlotVector::Offset 2") ||
        !VCHECK_EXPR(nSetIdx <= m_LastSetIdx[D_ROW] && nSetIdx - m_FirstSetIdx[D_ROW] < m_Data.Rows(),
                     "nSetIdx <= m_LastSetIdx[ D_ROW ]", "CPlotVector::Offset 3"))
        return nullptr;
    return m_Data.GetBuffer() + (nSetIdx - m_FirstSetIdx[D_ROW]);
}

// Compares the ends with the length: raw indices 3 to 7 with length 5 have no gap, while 3 and 7
// with length 2 do. This presumes that the indices rise without repeats.
bool CPlotVector::IsContiguous(int32_t eLogDir) const
{
    const size_t d = Dir(eLogDir);
    return static_cast<int64_t>(m_LastRawIdx[d]) - m_FirstRawIdx[d] + 1 == m_Length[d];
}

// nIndex is a position from 0 in the array, not a set index. One outside gives a missing value
// quietly, while a wrong direction fails the check.
float CPlotVector::GetMin(int32_t eLogDir, int32_t nIndex) const
{
    if (!VCHECK_EXPR(eLogDir == D_ROW || eLogDir == D_COL, "FALSE", "CPlotVector::GetMin"))
        return fMissing;
    const bool bColumn = TranslateDir(eLogDir) == 1;
    if (nIndex < 0 || nIndex >= (bColumn ? m_Data.Cols() : m_Data.Rows()))
        return fMissing;
    return m_Data.Min(bColumn, nIndex);
}

float CPlotVector::GetMax(int32_t eLogDir, int32_t nIndex) const
{
    if (!VCHECK_EXPR(eLogDir == D_ROW || eLogDir == D_COL, "FALSE", "CPlotVector::GetMax"))
        return fMissing;
    const bool bColumn = TranslateDir(eLogDir) == 1;
    if (nIndex < 0 || nIndex >= (bColumn ? m_Data.Cols() : m_Data.Rows()))
        return fMissing;
    return m_Data.Max(bColumn, nIndex);
}

namespace {

// A block of the value array by logical set-index bounds; false when it lies (partly) outside.
bool RangeBlock(const CFloatArray& a, bool bSwap, int64_t r0, int64_t r1, int64_t c0, int64_t c1,
                std::array<int32_t, 4>& out)
{
    // The bounds arrive as offsets from 0 in logical directions and are exchanged as pairs, first
    // with first and last with last, to become array bounds.
    if (bSwap) {
        std::swap(r0, c0);
        std::swap(r1, c1);
    }
    // A block that is partly outside is refused and not cut to size. The bounds are 64-bit up to
    // here, so the casts below cannot lose digits.
    if (r0 > r1 || c0 > c1 || r0 < 0 || c0 < 0 || r1 >= a.Rows() || c1 >= a.Cols())
        return false;
    out = {static_cast<int32_t>(r0), static_cast<int32_t>(r1), static_cast<int32_t>(c0),
           static_cast<int32_t>(c1)};
    return true;
}

} // namespace

// The limits are set indices with both ends included: with a first set index of 1, rows 2 to 4
// become offsets 1 to 3. Reversed or outside limits give a missing value.
float CPlotVector::GetRangeMin(int32_t nFirstRow, int32_t nLastRow, int32_t nFirstCol, int32_t nLastCol) const
{
    const int64_t fr = m_FirstSetIdx[D_ROW], fc = m_FirstSetIdx[D_COL];
    std::array<int32_t, 4> b{};
    if (!RangeBlock(m_Data, RowOrCol(D_ROW) != 0, nFirstRow - fr, nLastRow - fr, nFirstCol - fc,
                    nLastCol - fc, b))
        return fMissing;
    return m_Data.Min(b[0], b[1], b[2], b[3]);
}

float CPlotVector::GetRangeMax(int32_t nFirstRow, int32_t nLastRow, int32_t nFirstCol, int32_t nLastCol) const
{
    const int64_t fr = m_FirstSetIdx[D_ROW], fc = m_FirstSetIdx[D_COL];
    std::array<int32_t, 4> b{};
    if (!RangeBlock(m_Data, RowOrCol(D_ROW) != 0, nFirstRow - fr, nLastRow - fr, nFirstCol - fc,
                    nLastCol - fc, b))
        return fMissing;
    return m_Data.Max(b[0], b[1], b[2], b[3]);
}

// Looks in D_ROW first and reports the direction as TranslateDir maps it, not the logical one.
// pnDir is left unchanged when false is returned.
bool CPlotVector::GetPercentileDir(int32_t* pnDir) const
{
    for (int32_t d : {D_ROW, D_COL}) {
        if (m_VecType[static_cast<size_t>(d)] == VEC_PERCENTILES) {
            if (pnDir)
                *pnDir = TranslateDir(d);
            return true;
        }
    }
    return false;
}

bool CPlotVector::GetModelIndex(int32_t* pnModel) const
{
    // Three blocks of one hundred codes each number their models from 1: 1000 gives 1, 1099 gives
    // 100, 1105 gives 6 and 1200 gives 1. Any other code leaves -1 and fails the check.
    int32_t n = -1;
    if (m_nMatrixCode >= 1000 && m_nMatrixCode <= 1099)
        n = m_nMatrixCode - 999;
    else if (m_nMatrixCode >= 1100 && m_nMatrixCode <= 1199)
        n = m_nMatrixCode - 1099;
    else if (m_nMatrixCode >= 1200 && m_nMatrixCode <= 1299)
        n = m_nMatrixCode - 1199;
    if (!VCHECK_EXPR(n > 0, "FALSE", "CPlotVector::GetModelIndex"))
        return false;
    if (pnModel)
        *pnModel = n;
    return true;
}

// Depends on m_nFixedDimType, which is known after a read or a load but not after the parsing
// alone.
bool CPlotVector::GetModelIndices(int32_t* pnFirst, int32_t* pnSecond) const
{
    if (!VCHECK_EXPR(m_MatSel.MatrixCode == midDISCRPOWER && m_nFixedDimType == VEC_MODELS &&
                         m_MatSel.nElementType1 == VEC_MODELS,
                     "m_MatSel.MatrixCode == midDISCRPOWER", "CPlotVector::GetModelIndices 1"))
        return false;
    int32_t first = 0, second = 0;
    // The model held in the plane dimension is the second one, whether the selection gives it as
    // nFixedDim or as nDim1.
    if (m_nFixedDim == M_PLN) {
        first = m_MatSel.nIndex1;
        second = m_nFixedIndex;
    } else if (m_MatSel.nDim1 == M_PLN) {
        first = m_nFixedIndex;
        second = m_MatSel.nIndex1;
    } else {
        VCHECK_EXPR(false, "FALSE", "CPlotVector::GetModelIndices 2");
        return false;
    }
    if (pnFirst)
        *pnFirst = first;
    if (pnSecond)
        *pnSecond = second;
    return true;
}

// Numbers count from 1. The names come from InitializeXraw and are not archived, so a loaded
// vector gives empty texts here.
std::string CPlotVector::GetPriXVarName(int32_t n) const
{
    return n >= 1 && static_cast<size_t>(n) <= m_PriXVarNames.size()
               ? m_PriXVarNames[static_cast<size_t>(n) - 1]
               : std::string();
}

std::string CPlotVector::GetSecXVarName(int32_t n) const
{
    return n >= 1 && static_cast<size_t>(n) <= m_SecXVarNames.size()
               ? m_SecXVarNames[static_cast<size_t>(n) - 1]
               : std::string();
}

std::string CPlotVector::GetVecTypeName(int32_t eLogDir) const
{
    std::string s;
    const int32_t k = GetVecType(eLogDir);
    // A kind of -1, as in the second direction of a vector, has no name and leaves the text empty.
    if (k >= 0)
        VectorKind2Str(k, s, true);
    return s;
}

std::string CPlotVector::GetFixedDimTypeName() const
{
    std::string s;
    if (m_nFixedDimType >= 0)
        VectorKind2Str(m_nFixedDimType, s, true);
    return s;
}

// ---- archive ------------------------------------------------------------------------------------------

namespace {
// Pass k of the dimension records: m_DimIndex and m_DimSet in the order column, row, plane.
constexpr int32_t kColRowPln[3] = {M_COL, M_ROW, M_PLN};
} // namespace

void CPlotVector::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring())
        SerializeStore(ar);
    else
        SerializeLoad(ar);
}

// The order and width of the fields are the file format, and SerializeLoad repeats them exactly.
void CPlotVector::SerializeStore(plat::CArchive& ar)
{
    for (size_t d = 0; d < 2; ++d) {
        ar << m_FirstRawIdx[d] << m_LastRawIdx[d] << m_FirstSetIdx[d] << m_LastSetIdx[d] << m_VecType[d]
           << m_Length[d] << m_MatDim[d];
        ar.WriteBool32(m_bSamples[d]);
        ar.WriteBool32(m_bXVars[d]);
        ar.WriteBool32(m_bYVars[d]);
    }
    ar << m_nNoOfMissing << m_nNoOfValues;
    for (size_t d = 0; d < 2; ++d) {
        // Records as many as the stored length says; missing ones are written empty.
        const int32_t n = std::max(0, m_Length[d]);
        // No record count is written, because the loader derives it from m_Length. Exactly that
        // many must follow, so implied records are written out as default ones.
        for (int32_t k = 0; k < n; ++k) {
            const SVecProp p =
                static_cast<size_t>(k) < m_Props[d].size() ? m_Props[d][static_cast<size_t>(k)] : SVecProp{};
            ar << p.sName << p.sLevelName << p.nRawIdx << p.nSetIdx << p.nCalVal << p.nCVSeg << p.nPointType
               << p.nTestFlag << p.nReserved1 << p.nReserved2;
        }
    }
    // The matrix code, the fixed dimension and the selection type are stored in 16 bits, so their
    // values have to fit that width.
    ar << m_sFileName << m_nFileType << m_sMatrixName << static_cast<int16_t>(m_nMatrixCode);
    ar << m_nFixedIndex << m_nFixedDim << m_nFixedDimType;
    ar.WriteBool32(m_bMatrix);
    ar << m_nValidationType << static_cast<int16_t>(m_eDim);
    // In one pass the index and set belong to dimension kColRowPln[k], while the text and kind are
    // those of entry k. The loader pairs them in the same way.
    for (int k = 0; k < 3; ++k) {
        const size_t cr = static_cast<size_t>(kColRowPln[k]);
        // An empty set is written as "0", which the loader turns back into an empty set.
        const std::string sSet = m_DimSet[cr].IsEmpty() ? std::string("0") : m_DimSet[cr].GetIntervalString();
        ar << m_DimIndex[cr] << sSet << m_DimText[static_cast<size_t>(k)]
           << m_DimType[static_cast<size_t>(k)];
    }
    ar << m_nMatCols << m_nMatRows << m_nMatPlns << static_cast<int16_t>(m_nSelType);
    ar << m_nCurPC << m_nCurXVar << m_nCurYVar << m_nCurSample << m_nCurGroup << m_nCurModel
       << m_nFixedElement;
    ar << m_sXVarName << m_sYVarName << m_sSampleName << m_sGroupName << m_sModelName << m_sFixedName
       << m_sRowSetName << m_sColSetName;
    m_Data.Serialize(ar);
    m_MatSel.Serialize(ar);
}

// Reads into a separate vector and takes it over at the end, so an exception on the way leaves
// this object as it was.
void CPlotVector::SerializeLoad(plat::CArchive& ar)
{
    CPlotVector v;
    auto bad = [&ar]() { ar.Throw(plat::CArchiveException::badIndex); };
    for (size_t d = 0; d < 2; ++d) {
        ar >> v.m_FirstRawIdx[d] >> v.m_LastRawIdx[d] >> v.m_FirstSetIdx[d] >> v.m_LastSetIdx[d] >>
            v.m_VecType[d] >> v.m_Length[d] >> v.m_MatDim[d];
        v.m_bSamples[d] = ar.ReadBool32();
        v.m_bXVars[d] = ar.ReadBool32();
        v.m_bYVars[d] = ar.ReadBool32();
        // -1 is allowed since it stands for a direction that is not used. Dimension codes index
        // arrays of three, so larger ones are refused here.
        if (v.m_Length[d] < -1 || v.m_MatDim[d] < -1 || v.m_MatDim[d] > M_PLN)
            bad();
    }
    ar >> v.m_nNoOfMissing >> v.m_nNoOfValues;
    for (size_t d = 0; d < 2; ++d) {
        const int32_t n = std::max(0, v.m_Length[d]);
        // Tests the claimed length against what the archive still holds before memory is taken:
        // 1000 records need at least 34000 bytes.
        ar.CheckAvailable(static_cast<uint64_t>(n) * kMinPropBytes);
        std::vector<SVecProp> props(static_cast<size_t>(n));
        for (SVecProp& p : props)
            ar >> p.sName >> p.sLevelName >> p.nRawIdx >> p.nSetIdx >> p.nCalVal >> p.nCVSeg >>
                p.nPointType >> p.nTestFlag >> p.nReserved1 >> p.nReserved2;
        v.m_Props[d] = std::move(props);
        v.m_nImplicitProps[d] = 0;
        v.m_bHasProps[d] = true;
    }
    int16_t code = 0, eDim = 0, selType = 0;
    ar >> v.m_sFileName >> v.m_nFileType >> v.m_sMatrixName >> code;
    // Kept signed, because some matrix codes are negative.
    v.m_nMatrixCode = code;
    ar >> v.m_nFixedIndex >> v.m_nFixedDim >> v.m_nFixedDimType;
    v.m_bMatrix = ar.ReadBool32();
    ar >> v.m_nValidationType >> eDim;
    v.m_eDim = eDim;
    // A valid dimension is needed because m_eDim serves as an array index in later calls.
    if (v.m_eDim < M_ROW || v.m_eDim > M_PLN)
        bad();
    for (int k = 0; k < 3; ++k) {
        const size_t cr = static_cast<size_t>(kColRowPln[k]);
        std::string sSet;
        ar >> v.m_DimIndex[cr] >> sSet >> v.m_DimText[static_cast<size_t>(k)] >>
            v.m_DimType[static_cast<size_t>(k)];
        // Both "0" and an empty text stand for no set; any other text must be a valid interval
        // before it is handed to SetInterval.
        if (sSet != "0" && !sSet.empty()) {
            if (!CSet::IsValid(sSet))
                bad();
            v.m_DimSet[cr].SetInterval(sSet);
        }
    }
    ar >> v.m_nMatCols >> v.m_nMatRows >> v.m_nMatPlns >> selType;
    // Goes through the unsigned type so that a value with the top bit set is not sign-extended:
    // stored bits of 32768 come back as 32768 and not as -32768.
    v.m_nSelType = static_cast<uint16_t>(selType);
    ar >> v.m_nCurPC >> v.m_nCurXVar >> v.m_nCurYVar >> v.m_nCurSample >> v.m_nCurGroup >> v.m_nCurModel >>
        v.m_nFixedElement;
    ar >> v.m_sXVarName >> v.m_sYVarName >> v.m_sSampleName >> v.m_sGroupName >> v.m_sModelName >>
        v.m_sFixedName >> v.m_sRowSetName >> v.m_sColSetName;
    v.m_Data.Serialize(ar);
    v.m_MatSel.Serialize(ar);

    // The values must be what the lengths and set ranges say, so that every index stays inside.
    const int64_t len0 = std::max(0, v.m_Length[0]), len1 = std::max(0, v.m_Length[1]);
    // The product is formed in 64 bits, since two large lengths would overflow 32.
    if (v.m_Data.GetNumElements() != len0 * len1)
        bad();
    // Offset and the column layout of a vector depend on this shape; 1 row by n columns has the
    // right number of values but would be read wrongly.
    if (!v.m_bMatrix && len0 > 0 && (v.m_Data.Rows() != len0 || v.m_Data.Cols() != 1))
        bad();
    for (size_t d = 0; d < 2; ++d) {
        const int64_t n = std::max(0, v.m_Length[d]);
        // Both ends count, so set indices 1 to 5 require a length of 5.
        if (n > 0 && static_cast<int64_t>(v.m_LastSetIdx[d]) - v.m_FirstSetIdx[d] + 1 != n)
            bad();
    }
    // The counts read from the archive are replaced by a fresh count of the loaded values, so the
    // two cannot disagree.
    v.CountValues();
    *this = v;
    // Records of the archive are taken as read (the copy operator leaves the in-memory texts).
}
