/*
 * Fills the four result tables from a document's result matrices, and copies, stores, reloads and
 * swaps them. Initialize fixes the row and column counts, then the value array and the names are
 * read, and a value that could not be read holds the missing value instead of stopping the table.
 * Column 0 of a table is the row name and has no place in the array, so array column c is table
 * column c + 1. ReadColumn and ReadMembersMx note a matrix of the wrong shape in m_bShapeError,
 * which TellShapeError turns into a report. The prediction and measured tables can lend their
 * array's memory through m_Lender, so it is taken back before that array is sized, assigned,
 * loaded or swapped.
 */
#include "tableplots/ResultTables.h"

#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "plotting/DocData.h"
#include "plotting/VectorSpec.h"
#include "results/ResData.h"
#include "tableplots/PlotChoices.h"

#include <algorithm>
#include <array>
#include <utility>

IMPLEMENT_SERIAL(CPredTabPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(CMeasPredPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(CClassTabPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(CCrossCorrPlot, plat::CObject, 0)

namespace tableplots {

// Tells whether the selected component picks the plane of a predicted matrix. For other file types
// CMeasPredPlot::Fill uses plane 0 and expects plane kind 0.
bool IsComponentModel(int32_t nFileType)
{
    static constexpr std::array<int32_t, 9> kTypes{1011, 1012, 1030, 1031, 1032, 1041, 1042, 1043, 1044};
    return std::find(kTypes.begin(), kTypes.end(), nFileType) != kTypes.end();
}

} // namespace tableplots

namespace {

// The same code stands in the list of IsComponentModel, so the two have to be changed together.
constexpr int32_t kFtc3DPls = 1044;

/// Names of rows 0 .. nRows - 1 of a view ("" past the matrix's rows): the block of the view's
/// names when the matrix has that many rows.
CNameColumn RowNamesOf(const CMatrixInfo& mi, int32_t nRows)
{
    const CMatrix& m = mi.GetMatrix();
    const int32_t n = std::min(nRows, m.GetHeight());
    // Only a full match takes the block. With 10 rows wanted and 7 in the matrix, n is 7: the
    // first seven strings are copied below and the last three stay empty.
    if (n > 0 && n == nRows)
        return CNameColumn(mi.RowNameBlock(m.GetStartRow(), n));
    std::vector<std::string> names(static_cast<size_t>(std::max(0, nRows)));
    if (n > 0)
        mi.CopyRowNames(m.GetStartRow(), n, names.data());
    return names;
}

/// Blank names where none were read.
void PadRowNames(CNameColumn& names, int32_t nRows)
{
    // A list of the wrong length is replaced as a whole, not extended, so afterwards there is
    // exactly one name for each row.
    if (names.size() != static_cast<size_t>(std::max(0, nRows)))
        names = std::vector<std::string>(static_cast<size_t>(std::max(0, nRows)));
}

/// The names of a view by index from the matrix's first column or plane ("" outside).
std::string ColNameAt(const CMatrixInfo& mi, int32_t i)
{
    const CMatrix& m = mi.GetMatrix();
    // i counts from 0 while GetColName takes the matrix's own numbering: with a start column of 1,
    // i = 0 asks for column 1.
    return i >= 0 && i < m.GetWidth() ? mi.GetColName(m.GetStartCol() + i) : std::string();
}
std::string PlnNameAt(const CMatrixInfo& mi, int32_t i)
{
    const CMatrix& m = mi.GetMatrix();
    return i >= 0 && i < m.GetDepth() ? mi.GetPlnName(m.GetStartPln() + i) : std::string();
}

/// The plane index of a plane number: 0 is the first plane.
int32_t PlaneIndex(const CMatrix& m, int32_t nPln)
{
    // A number above 0 is already a matrix index and is not shifted by the start: with a start
    // plane of 1, both 0 and 1 give plane 1.
    return nPln <= 0 ? m.GetStartPln() : nPln;
}

bool HasCol(const CMatrix& m, int32_t nCol)
{
    // nCol is in the matrix's own numbering: with start 1 and width 3, columns 1 to 3 pass and 0
    // and 4 do not.
    return nCol >= m.GetStartCol() && nCol < m.GetStartCol() + m.GetWidth();
}

bool HasPln(const CMatrix& m, int32_t nPln)
{
    // Number 0 passes whenever the matrix has at least one plane, since it is mapped to the start
    // plane first.
    const int32_t p = PlaneIndex(m, nPln);
    return p >= m.GetStartPln() && p < m.GetStartPln() + m.GetDepth();
}

/// Column c of a table array set to the missing value.
void BlankColumn(CFloatArray& a, int32_t c)
{
    if (a.Rows() <= 0 || !a.IsValidCol(c))
        return;
    // In an array that is not transposed, columns follow each other at a distance of GetTotRows(),
    // not Rows(): with 8 total rows, column 2 begins at element 16. The cast keeps the product
    // from overflowing 32 bits.
    if (a.GetBuffer() && !a.IsTransposed())
        std::fill_n(a.GetBuffer() + static_cast<int64_t>(c) * a.GetTotRows(), a.Rows(), fMissing);
    else
        for (int32_t r = 0; r < a.Rows(); ++r)
            a(r, c) = fMissing;
}

/// Sets the columns of a table array that were not read whole to the missing value when it goes
/// (also when a read throws).
class CBlankUnread {
public:
    // The number of flags is taken from the array here, so the array must have its final size
    // before this object is made, and it must outlive it. All columns start as unread.
    explicit CBlankUnread(CFloatArray& a) : m_a(a), m_bRead(static_cast<size_t>(std::max(0, a.Cols())), false)
    {}
    ~CBlankUnread()
    {
        // A column without a flag counts as unread, so columns added after construction are
        // blanked too.
        for (int32_t c = 0; c < m_a.Cols(); ++c)
            if (static_cast<size_t>(c) >= m_bRead.size() || !m_bRead[static_cast<size_t>(c)])
                BlankColumn(m_a, c);
    }
    // A copy would have its own flags, and its destructor would blank columns whose read was noted
    // only in the other object.
    CBlankUnread(const CBlankUnread&) = delete;
    CBlankUnread& operator=(const CBlankUnread&) = delete;
    /// Column c was read whole when bRead.
    bool Read(int32_t c, bool bRead)
    {
        // The result is passed through so that a ReadColumn call can be wrapped in place. A false
        // result leaves the flag alone, so a later successful read of the same column still
        // counts; Fill uses this for column 2.
        if (bRead && c >= 0 && static_cast<size_t>(c) < m_bRead.size())
            m_bRead[static_cast<size_t>(c)] = true;
        return bRead;
    }

private:
    CFloatArray& m_a;
    std::vector<bool> m_bRead;
};

/// The table array sized and filled with the missing value.
void Blank(CFloatArray& a, int32_t nRows, int32_t nCols)
{
    // Negative counts become 0. A table with rows but no columns gets its size and nothing is
    // filled.
    a.SetSize(std::max(0, nRows), std::max(0, nCols));
    if (nRows > 0 && nCols > 0 && a.GetBuffer() && !a.IsTransposed())
        std::fill_n(a.GetBuffer(), a.GetNumElements(), fMissing);
    else if (nRows > 0 && nCols > 0)
        a.Fill(fMissing);
}

bool SameSize(const CFloatArray& a, int32_t nRows, int32_t nCols)
{
    // Without rows the column count is not looked at. With rows, surplus columns are accepted: a
    // prediction table without references has three array columns where two are asked for, and the
    // cross-correlation array is one column wider than its data.
    return nRows <= 0 ? a.Rows() == 0 || nRows == a.Rows() : a.Rows() == nRows && a.Cols() >= nCols;
}

/// Columns 0 .. nCols - 1 of a plain table array lent through the plot's lender (null otherwise).
std::shared_ptr<CLentValues> LendColumns(CValueLender& lender, const CFloatArray& tab, int32_t nCols)
{
    // Lending hands out a bare pointer with a column distance, so it works only for column-wise
    // memory that really has nCols columns. On null the table copies the values instead.
    if (tab.IsTransposed() || !tab.GetBuffer() || nCols <= 0 || nCols > tab.Cols() || tab.Rows() <= 0)
        return nullptr;
    return lender.Lend(tab.GetBuffer(), tab.Rows(), nCols, tab.GetTotRows());
}

template <class T>
const T* SourceAs(const CPlot& src, int32_t nType, const char* sText, const char* sTag)
{
    // The type number is checked before the cast. A source that carries the number but is of
    // another class still gives null, so callers need to test only the pointer.
    if (!VCHECK_EXPR(src.GetType() == nType, sText, sTag))
        return nullptr;
    return dynamic_cast<const T*>(&src);
}

} // namespace

// ---- common --------------------------------------------------------------------------------------------

std::unique_ptr<CMatrixInfo> CResultTablePlot::NamesInfo(CResData* pResult, int32_t nId)
{
    // The caller owns the returned object. A document without results gives null, which each
    // caller checks with its own tag.
    return pResult ? pResult->GetResultMatrixInfo(nId) : nullptr;
}

// Copies one matrix column into column nDataCol of the table array. nCol and nPln are in the
// matrix's numbering, with plane 0 as the first plane, while nDataCol counts from 0. m_nRows must
// be set and tab sized beforehand. On false the column has not been written, so the caller must
// see that it becomes missing.
bool CResultTablePlot::ReadColumn(CResData* pResult, int32_t nId, int32_t nRowKind, int32_t nCol,
                                  int32_t nColKind, int32_t nPln, int32_t nPlnKind, CFloatArray& tab,
                                  int32_t nDataCol)
{
    const CMatrix* m = pResult ? pResult->FindResultMatrix(nId) : nullptr;
    if (!m)
        return false;
    // The three kinds are checked one after another, and each check stands left of the &&, so it
    // runs even when an earlier one has failed.
    bool bOk =
        VCHECK_EXPR(m->GetRowKind() == nRowKind, "pMat->GetRowType() == nRowType", "CPlot::ReadResultData 4");
    bOk = VCHECK_EXPR(m->GetColKind() == nColKind, "pMat->GetColType() == nColType",
                      "CPlot::ReadResultData 5") &&
          bOk;
    bOk = VCHECK_EXPR(m->GetPlnKind() == nPlnKind, "pMat->GetPlnType() == nPlnType",
                      "CPlot::ReadResultData 6") &&
          bOk;
    if (!bOk)
        return false;
    // The result's own shapes are not trusted: rows are the table's rows, the column and plane exist.
    if (m->GetHeight() != m_nRows || !HasCol(*m, nCol) || !HasPln(*m, nPln) || !tab.IsValidCol(nDataCol) ||
        tab.Rows() != m_nRows) {
        // This separates a misshapen matrix from one that is absent or of another kind. The
        // callers' own checks accept a false result while the flag is set, so the shape error is
        // told once, by TellShapeError.
        m_bShapeError = true;
        return false;
    }
    const int32_t p = PlaneIndex(*m, nPln);
    // An empty column counts as read, but only after the kinds and shape have passed. A result
    // without samples can therefore still have a reference or standard error column.
    if (m_nRows <= 0)
        return true;
    if (!tab.IsTransposed()) {
        // a data column is contiguous in the array
        m->CopyColVector(tab.GetBuffer() + static_cast<int64_t>(nDataCol) * tab.GetTotRows(), nCol, nullptr,
                         p);
        return true;
    }
    // The cells of a column are not adjacent in a transposed array, so the column is read into a
    // buffer and set cell by cell.
    std::vector<float> column(static_cast<size_t>(m_nRows));
    m->CopyColVector(column.data(), nCol, nullptr, p);
    for (int32_t i = 0; i < m_nRows; ++i)
        tab(i, nDataCol) = column[static_cast<size_t>(i)];
    return true;
}

template <class F>
void CResultTablePlot::GuardNames(F&& f)
{
    // Names are not essential: after a failure here Initialize carries on with the names set so
    // far. Exceptions that do not derive from std::exception pass through.
    try {
        f();
    } catch (const CInternErrException&) {
        // The user declined to go on: the whole operation stops.
        throw;
    } catch (const std::exception& e) {
        ReportCaughtException(Phrase(), e);
    }
}

// The exception is only built to be reported, never thrown. Called after all reads, it gives one
// report however many columns were misshapen. It leaves the flag set, so the flag must be cleared
// before the next round of reads.
void CResultTablePlot::TellShapeError()
{
    if (!m_bShapeError)
        return;
    const CExtFileException e(CFileException::invalidFile,
                              m_pDocData ? m_pDocData->m_sFileName : std::string());
    ReportCaughtException(Phrase(), e);
}

float CResultTablePlot::Cell(const CFloatArray& tab, int32_t nRow, int32_t nCol, const char* sTag1,
                             const char* sText1, const char* sTag2, const char* sText2) const
{
    // Both indices are checked before either result is used, so a cell that is outside in both
    // directions fails both checks.
    const bool bRow = VCHECK_EXPR(tab.IsValidRow(nRow), sText1, sTag1);
    const bool bCol = VCHECK_EXPR(tab.IsValidCol(nCol), sText2, sTag2);
    if (!bRow || !bCol)
        return fMissing;
    return tab(nRow, nCol);
}

// ---- prediction ----------------------------------------------------------------------------------------

CPredTabPlot::CPredTabPlot()
{
    m_nPlotType = PT_NUM_PREDICTION;
}

// Returns 1 only when there is no document. Without results it still returns 0 and leaves a table
// of no rows.
int32_t CPredTabPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    CPlot::Initialize(pDocData, nPlotNo);
    if (!VCHECK_EXPR(m_pDocData != nullptr, "m_pDocData", "CPredTabPlot::Initialize 1"))
        return 1;
    CResData* pResult = m_pDocData->ResData();
    // A table may still be reading the lent memory of m_PredTab, which is sized anew further down.
    m_Lender.TakeBack();
    m_bShapeError = false;
    m_nYVar = tableplots::SelYVar(*m_pDocData);
    m_nIndexPC = tableplots::SelPC(*m_pDocData);
    m_nNumSam = m_nRows = pResult ? pResult->GetNumSam() : 0;
    // One name column and three value columns. The array is sized to m_nCols - 1 = 3 before it is
    // known whether references exist.
    m_nCols = 4;
    m_RowNames.clear();
    m_ColNames.assign(static_cast<size_t>(m_nCols), std::string());
    m_sPCName.clear();
    m_sSelYVarName.clear();
    ReadNames(pResult);
    PadRowNames(m_RowNames, m_nRows);
    // Each column is read whole or left missing.
    m_PredTab.SetSizeForOverwrite(std::max(0, m_nRows), std::max(0, m_nCols - 1));
    {
        // The inner block ends this object's life, so unread columns are blanked before the code
        // goes on. Nothing else gives them a value.
        CBlankUnread read(m_PredTab);
        bool bRet = read.Read(0, ReadColumn(pResult, midYPREDICTED, VEC_SAMPLES, m_nYVar, VEC_YVARS,
                                            m_nIndexPC, VEC_PCS, m_PredTab, 0));
        VCHECK_EXPR(bRet || m_bShapeError, "bRet", "CPredTabPlot::Initialize 2");
        bRet = read.Read(1, ReadColumn(pResult, midYDEVIATION, VEC_SAMPLES, m_nYVar, VEC_YVARS, m_nIndexPC,
                                       VEC_PCS, m_PredTab, 1));
        VCHECK_EXPR(bRet || m_bShapeError, "bRet", "CPredTabPlot::Initialize 3");
        // References are optional, so a failed read is not checked; it only decides whether the
        // column is shown. They are read with plane 0 and plane kind 0, as they do not depend on
        // the component.
        m_bHasReference = read.Read(
            2, ReadColumn(pResult, midYREFPRED, VEC_SAMPLES, m_nYVar, VEC_YVARS, 0, 0, m_PredTab, 2));
    }
    // This comes after ReadNames, which sets four heads; the resize drops "Reference". The array
    // keeps its third column, filled with the missing value.
    if (!m_bHasReference) {
        m_nCols = 3;
        m_ColNames.resize(3);
    }
    TellShapeError();
    return 0;
}

// Takes the row, component and Y variable names from the predicted matrix. Each kind is checked by
// itself, so a wrong one costs only its own name. The heads are set last and stay blank when an
// earlier check returns.
void CPredTabPlot::ReadNames(CResData* pResult)
{
    GuardNames([&] {
        if (!VCHECK_EXPR(pResult != nullptr, "pResult != NULL", "CPredTabPlot::ReadNames 1"))
            return;
        const std::unique_ptr<CMatrixInfo> pMI = NamesInfo(pResult, midYPREDICTED);
        if (!VCHECK_EXPR(pMI != nullptr, "pMI != NULL", "CPredTabPlot::ReadNames 2"))
            return;
        const CMatrix* pMat = pMI->GetMatrixPtr();
        if (!VCHECK_EXPR(pMat != nullptr, "pMat != NULL", "CPredTabPlot::ReadNames 3"))
            return;
        if (VCHECK_EXPR(pMat->GetRowKind() == VEC_SAMPLES, "pMat->GetRowType() == VEC_SAMPLES",
                        "CPredTabPlot::ReadNames 4") &&
            m_nRows > 0 && pMat->GetHeight() > 0)
            m_RowNames = RowNamesOf(*pMI, m_nRows);
        // PlnNameAt counts from 0, so the start plane is subtracted here and added again there:
        // with start 1, component 3 becomes index 2 and then plane 3.
        if (VCHECK_EXPR(pMat->GetPlnKind() == VEC_PCS, "pMat->GetPlnType() == VEC_PCS",
                        "CPredTabPlot::ReadNames 5"))
            m_sPCName = PlnNameAt(*pMI, PlaneIndex(*pMat, m_nIndexPC) - pMat->GetStartPln());
        if (VCHECK_EXPR(pMat->GetColKind() == VEC_YVARS, "pMat->GetColType() == VEC_YVARS",
                        "CPredTabPlot::ReadNames 6"))
            m_sSelYVarName = ColNameAt(*pMI, m_nYVar - pMat->GetStartCol());
        m_ColNames = {"Sample", "Predicted", "Deviation", "Reference"};
    });
}

std::shared_ptr<CLentValues> CPredTabPlot::LendValues(int32_t nCols)
{
    return LendColumns(m_Lender, m_PredTab, nCols);
}

// nCol counts the value columns: 0 is predicted, 1 deviation, 2 reference. An index outside the
// array gives the missing value.
float CPredTabPlot::PredTab(int32_t nRow, int32_t nCol) const
{
    return Cell(m_PredTab, nRow, nCol, "CPredTabPlot::PredTab 1", "m_PredTab.IsValidRow( nRow )",
                "CPredTabPlot::PredTab 2", "m_PredTab.IsValidCol( nCol )");
}

// A source of another type, or the plot itself, leaves everything unchanged.
CPlot& CPredTabPlot::operator=(const CPlot& src)
{
    const auto* s = SourceAs<CPredTabPlot>(src, PT_NUM_PREDICTION, "ASrc.GetType() == PT_NUM_PREDICTION",
                                           "CPredTabPlot::operator=");
    if (!s || s == this)
        return *this;
    CPlot::operator=(src);
    CopyNumeric(*s);
    m_nYVar = s->m_nYVar;
    m_bHasReference = s->m_bHasReference;
    // Assigning the array may replace its memory, so the lent values have to be back first.
    m_Lender.TakeBack();
    m_PredTab = s->m_PredTab;
    return *this;
}

// The order of these writes is the stored format, and LoadOwn must read in the same order.
void CPredTabPlot::StoreOwn(plat::CArchive& ar) const
{
    ar << m_nYVar;
    ar.WriteBool32(m_bHasReference);
    // Serialize serves both storing and loading and so is not const; the cast lets this const
    // method use it.
    const_cast<CFloatArray&>(m_PredTab).Serialize(ar);
}

void CPredTabPlot::LoadOwn(plat::CArchive& ar)
{
    ar >> m_nYVar;
    m_bHasReference = ar.ReadBool32();
    // Loading overwrites the array, so no lent view may still refer to it.
    m_Lender.TakeBack();
    m_PredTab.Serialize(ar);
}

void CPredTabPlot::SwapOwn(CNumericPlot& other)
{
    // The cast is unchecked: the caller must pass a plot of this same class.
    auto& o = static_cast<CPredTabPlot&>(other);
    // Both arrays change owner below, so both plots take their values back. The lenders themselves
    // are not swapped.
    m_Lender.TakeBack();
    o.m_Lender.TakeBack();
    std::swap(m_nYVar, o.m_nYVar);
    std::swap(m_bHasReference, o.m_bHasReference);
    std::swap(m_PredTab, o.m_PredTab);
}

// Guards against stored counts that do not fit the stored array, which would leave table cells
// without a value.
bool CPredTabPlot::CheckLoaded() const
{
    return CNumericPlot::CheckLoaded() && SameSize(m_PredTab, m_nRows, m_nCols - 1);
}

// ---- measured and predicted ----------------------------------------------------------------------------

CMeasPredPlot::CMeasPredPlot()
{
    m_nPlotType = PT_NUM_MEAS_PRED;
}

int32_t CMeasPredPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    // This runs before the base class has taken the document, so it works on the argument and
    // allows null; Fill then does the check for a missing document.
    const CResData* pResult = pDocData ? pDocData->ResData() : nullptr;
    if (pResult && pResult->GetFileTypeCode() == kFtc3DPls)
        return Initialize3D(pDocData, nPlotNo);
    return Fill(pDocData, nPlotNo, false);
}

int32_t CMeasPredPlot::Initialize3D(CDocData* pDocData, int32_t nPlotNo)
{
    return Fill(pDocData, nPlotNo, true);
}

// Common to both model forms. The three-way form has no X columns and marks this with
// m_nNumMainXVar = -1; the other form adds one column for each main X variable.
int32_t CMeasPredPlot::Fill(CDocData* pDocData, int32_t nPlotNo, bool bThreeWay)
{
    CPlot::Initialize(pDocData, nPlotNo);
    if (!VCHECK_EXPR(m_pDocData != nullptr, "m_pDocData", "CMeasPredPlot::Initialize 1"))
        return 1;
    CResData* pResult = m_pDocData->ResData();
    m_Lender.TakeBack();
    m_bShapeError = false;
    m_nYVar = tableplots::SelYVar(*m_pDocData);
    const bool bPCModel = bThreeWay || (pResult && tableplots::IsComponentModel(pResult->GetFileTypeCode()));
    m_nIndexPC = bPCModel ? tableplots::SelPC(*m_pDocData) : 0;
    const int32_t nPlnKind = bPCModel ? VEC_PCS : 0;
    const int32_t p = bThreeWay || !pResult ? 0 : pResult->GetNumMainXVar();
    m_nNumMainXVar = bThreeWay ? -1 : p;
    m_nNumSam = m_nRows = pResult ? pResult->GetNumSam() : 0;
    // Sized as if standard errors exist. With 5 X variables this gives 9 table columns and 8 array
    // columns: measured, predicted, standard error and X in 3 to 7.
    m_nCols = p + 4;
    m_RowNames.clear();
    m_ColNames.assign(static_cast<size_t>(m_nCols), std::string());
    m_sPCName.clear();
    m_sSelYVarName.clear();
    // Each column is read whole or left missing.
    m_PredMeasTab.SetSizeForOverwrite(std::max(0, m_nRows), std::max(0, m_nCols - 1));
    {
        CBlankUnread read(m_PredMeasTab);
        bool bRet = read.Read(
            0, ReadColumn(pResult, midYRAW, VEC_SAMPLES, m_nYVar, VEC_YVARS, 0, 0, m_PredMeasTab, 0));
        VCHECK_EXPR(bRet || m_bShapeError, "bRet", "CMeasPredPlot::Initialize 3");
        bRet = read.Read(1, ReadColumn(pResult, midYPREDCAL, VEC_SAMPLES, m_nYVar, VEC_YVARS, m_nIndexPC,
                                       nPlnKind, m_PredMeasTab, 1));
        VCHECK_EXPR(bRet || m_bShapeError, "bRet", "CMeasPredPlot::Initialize 4");
        m_bHasStdErr = read.Read(2, ReadColumn(pResult, midYPREDSTDERR, VEC_SAMPLES, m_nYVar, VEC_YVARS,
                                               m_nIndexPC, nPlnKind, m_PredMeasTab, 2));
        // This has to be settled before the X columns are placed. Without standard errors the 5 X
        // variables of the example go to array columns 2 to 6, m_nCols drops to 8, and array
        // column 7 is left missing.
        if (!m_bHasStdErr) {
            --m_nCols;
            m_ColNames.resize(static_cast<size_t>(m_nCols));
        }
        const int32_t nFirstX = m_bHasStdErr ? 3 : 2;
        const CMatrix* pX = pResult ? pResult->FindResultMatrix(midXRAW) : nullptr;
        for (int32_t k = 1; k <= p; ++k) {
            // k counts from 1 and the matrix from its own start column: with start 1, k = 1 reads
            // column 1. Without the matrix the number does not matter, since ReadColumn returns
            // false.
            const int32_t nCol = pX ? pX->GetStartCol() + k - 1 : k;
            bRet = read.Read(nFirstX + k - 1, ReadColumn(pResult, midXRAW, VEC_SAMPLES, nCol, VEC_XVARS2, 0,
                                                         0, m_PredMeasTab, nFirstX + k - 1));
            VCHECK_EXPR(bRet || m_bShapeError, "bRet", "CMeasPredPlot::Initialize 2");
        }
    }
    // The names come after the values because the heads depend on m_bHasStdErr.
    ReadNames(pResult, bThreeWay);
    PadRowNames(m_RowNames, m_nRows);
    TellShapeError();
    return 0;
}

void CMeasPredPlot::ReadNames(CResData* pResult, bool bThreeWay)
{
    GuardNames([&] {
        if (!VCHECK_EXPR(pResult != nullptr, "pResult != NULL", "CMeasPredPlot::ReadNames 1"))
            return;
        std::vector<std::string> heads{"Sample", "Measured", "Predicted"};
        if (m_bHasStdErr)
            heads.emplace_back("Pred STDErr");
        for (size_t i = 0; i < heads.size() && i < m_ColNames.size(); ++i)
            m_ColNames[i] = heads[i];
        // The X names begin right behind the fixed heads, at 4 with standard errors and at 3
        // without.
        const size_t h = heads.size();
        const std::unique_ptr<CMatrixInfo> pMI = NamesInfo(pResult, midXRAW);
        const CMatrix* pMat = pMI ? pMI->GetMatrixPtr() : nullptr;
        // A failure here does not return, because the component and Y variable names below come
        // from another matrix.
        if (VCHECK_EXPR(pMI != nullptr, "pMI1 != NULL", "CMeasPredPlot::ReadNames 2") &&
            VCHECK_EXPR(pMat != nullptr, "pMat != NULL", "CMeasPredPlot::ReadNames 3")) {
            const bool bRows = VCHECK_EXPR(pMat->GetRowKind() == VEC_SAMPLES,
                                           "pMat->GetRowType() == VEC_SAMPLES", "CMeasPredPlot::ReadNames 4");
            const bool bCols =
                bThreeWay ? VCHECK_EXPR(pMat->GetColKind() == VEC_SECXVARS,
                                        "pMat->GetColType() == VEC_SECXVARS", "CMeasPredPlot::ReadNames 5")
                          : VCHECK_EXPR(pMat->GetColKind() == VEC_XVARS2, "pMat->GetColType() == VEC_XVARS2",
                                        "CMeasPredPlot::ReadNames 5");
            if (bRows && m_nRows > 0 && pMat->GetHeight() > 0)
                m_RowNames = RowNamesOf(*pMI, m_nRows);
            // The three-way form holds -1 here, which becomes 0.
            const int32_t p = std::max(0, m_nNumMainXVar);
            if (bCols && !bThreeWay)
                for (int32_t k = 0; k < p && h + static_cast<size_t>(k) < m_ColNames.size(); ++k)
                    m_ColNames[h + static_cast<size_t>(k)] = ColNameAt(*pMI, k);
        }
        const std::unique_ptr<CMatrixInfo> pMI2 = NamesInfo(pResult, midYPREDCAL);
        if (!VCHECK_EXPR(pMI2 != nullptr, "pMI2 != NULL", "CMeasPredPlot::ReadNames 6"))
            return;
        const CMatrix* pPred = pMI2->GetMatrixPtr();
        if (!VCHECK_EXPR(pPred != nullptr, "pMat != NULL", "CMeasPredPlot::ReadNames 7"))
            return;
        // Index 0 means that no component was selected, or that the model has none, so no
        // component name is shown.
        if (m_nIndexPC > 0) {
            if (VCHECK_EXPR(pPred->GetPlnKind() == VEC_PCS, "pMat->GetPlnType() == VEC_PCS",
                            "CMeasPredPlot::ReadNames 8"))
                m_sPCName = PlnNameAt(*pMI2, m_nIndexPC - pPred->GetStartPln());
        } else {
            m_sPCName.clear();
        }
        if (VCHECK_EXPR(pPred->GetColKind() == VEC_YVARS, "pMat->GetColType() == VEC_YVARS",
                        "CMeasPredPlot::ReadNames 9"))
            m_sSelYVarName = ColNameAt(*pMI2, m_nYVar - pPred->GetStartCol());
    });
}

std::shared_ptr<CLentValues> CMeasPredPlot::LendValues(int32_t nCols)
{
    return LendColumns(m_Lender, m_PredMeasTab, nCols);
}

// nCol is 0 for measured and 1 for predicted; the standard error is 2 when present, and the X
// values follow.
float CMeasPredPlot::PredMeasTab(int32_t nRow, int32_t nCol) const
{
    return Cell(m_PredMeasTab, nRow, nCol, "CMeasPredPlot::PredMeasTab 1", "m_PredMeasTab.IsValidRow( nRow )",
                "CMeasPredPlot::PredMeasTab 2", "m_PredMeasTab.IsValidCol( nCol )");
}

CPlot& CMeasPredPlot::operator=(const CPlot& src)
{
    const auto* s = SourceAs<CMeasPredPlot>(src, PT_NUM_MEAS_PRED, "ASrc.GetType() == PT_NUM_MEAS_PRED",
                                            "CMeasPredPlot::operator=");
    if (!s || s == this)
        return *this;
    CPlot::operator=(src);
    CopyNumeric(*s);
    m_nYVar = s->m_nYVar;
    m_bHasStdErr = s->m_bHasStdErr;
    // As in the prediction plot, lent values must be back before the array is replaced.
    m_Lender.TakeBack();
    m_PredMeasTab = s->m_PredMeasTab;
    return *this;
}

void CMeasPredPlot::StoreOwn(plat::CArchive& ar) const
{
    ar << m_nYVar;
    ar.WriteBool32(m_bHasStdErr);
    const_cast<CFloatArray&>(m_PredMeasTab).Serialize(ar);
}

void CMeasPredPlot::LoadOwn(plat::CArchive& ar)
{
    ar >> m_nYVar;
    m_bHasStdErr = ar.ReadBool32();
    m_Lender.TakeBack();
    m_PredMeasTab.Serialize(ar);
}

void CMeasPredPlot::SwapOwn(CNumericPlot& other)
{
    auto& o = static_cast<CMeasPredPlot&>(other);
    m_Lender.TakeBack();
    o.m_Lender.TakeBack();
    std::swap(m_nYVar, o.m_nYVar);
    std::swap(m_bHasStdErr, o.m_bHasStdErr);
    std::swap(m_PredMeasTab, o.m_PredMeasTab);
}

// m_nCols is already reduced when standard errors are absent, so the wider array passes as well.
bool CMeasPredPlot::CheckLoaded() const
{
    return CNumericPlot::CheckLoaded() && SameSize(m_PredMeasTab, m_nRows, m_nCols - 1);
}

// ---- classification ------------------------------------------------------------------------------------

CClassTabPlot::CClassTabPlot()
{
    m_nPlotType = PT_NUM_CLASS;
}

// The members matrix decides the number of columns, one for each of its columns plus the names.
// The counts must be set before ReadMembersMx, which compares the matrix with them and does not
// change them.
int32_t CClassTabPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    CPlot::Initialize(pDocData, nPlotNo);
    if (!VCHECK_EXPR(m_pDocData != nullptr, "m_pDocData", "CClassTabPlot::Initialize 1"))
        return 1;
    CResData* pResult = m_pDocData->ResData();
    const int32_t nSigLevel = tableplots::SigLevel(*m_pDocData);
    VCHECK_EXPR(nSigLevel >= 0, "nSigLevel >= 0", "CClassTabPlot::Initialize 3");
    VCHECK_EXPR(nSigLevel <= 6, "nSigLevel <= 6", "CClassTabPlot::Initialize 4");
    const std::unique_ptr<CMatrixInfo> pMI = NamesInfo(pResult, midMEMBERS);
    const CMatrix* pMat = pMI ? pMI->GetMatrixPtr() : nullptr;
    m_nNumSam = m_nRows = pResult ? pResult->GetNumSam() : 0;
    m_RowNames.assign(static_cast<size_t>(m_nRows), std::string());
    if (!VCHECK_EXPR(pMat != nullptr, "pMI != NULL", "CClassTabPlot::Initialize 5")) {
        // Without a members matrix the table still lists its rows: one blank-named row for each
        // sample and no value columns. This counts as success.
        m_ClassTab.SetSize(0, 0);
        m_nCols = 1;
        m_ColNames = {"Sample"};
        Blank(m_ClassTab, m_nRows, 0);
        return 0;
    }
    m_nCols = pMat->GetWidth() + 1;
    m_ColNames.assign(static_cast<size_t>(m_nCols), std::string());
    m_RowNames = RowNamesOf(*pMI, m_nRows);
    m_ColNames[0] = "Sample";
    for (int32_t c = 0; c < pMat->GetWidth(); ++c)
        m_ColNames[static_cast<size_t>(c + 1)] = ColNameAt(*pMI, c);
    ReadMembersMx(nSigLevel);
    return 0;
}

// Fills the codes for one significance level, which selects the plane. It changes neither names
// nor counts and relies on those already set.
void CClassTabPlot::ReadMembersMx(int32_t nSigLevel)
{
    CResData* pResult = m_pDocData ? m_pDocData->ResData() : nullptr;
    if (!VCHECK_EXPR(pResult != nullptr, "pResult != NULL", "CClassTabPlot::ReadMembersMx-1"))
        return;
    const CMatrix* pMat = pResult->FindResultMatrix(midMEMBERS);
    if (!VCHECK_EXPR(pMat != nullptr, "pMI != NULL", "CClassTabPlot::ReadMembersMx-2"))
        return;
    // The table keeps the shape Initialize gave it; a matrix of other rows, columns or without the
    // plane is a file error and leaves every code missing.
    const bool bShape =
        pMat->GetHeight() == m_nRows && pMat->GetWidth() == m_nCols - 1 && HasPln(*pMat, nSigLevel);
    if (!bShape) {
        Blank(m_ClassTab, m_nRows, m_nCols - 1);
        m_bShapeError = true;
        TellShapeError();
        // Initialize of this class does not clear the flag, so it is cleared here once the error
        // has been told.
        m_bShapeError = false;
        return;
    }
    pMat->CopyToArray(&m_ClassTab, PlaneIndex(*pMat, nSigLevel), nullptr, nullptr);
}

float CClassTabPlot::ClassTab(int32_t nRow, int32_t nCol) const
{
    return Cell(m_ClassTab, nRow, nCol, "CClassTabPlot::ClassTab 1", "m_ClassTab.IsValidRow( nRow )",
                "CClassTabPlot::ClassTab 2", "m_ClassTab.IsValidCol( nCol )");
}

CPlot& CClassTabPlot::operator=(const CPlot& src)
{
    const auto* s = SourceAs<CClassTabPlot>(src, PT_NUM_CLASS, "ASrc.GetType() == PT_NUM_CLASS",
                                            "CClassTabPlot::operator=");
    if (!s || s == this)
        return *this;
    CPlot::operator=(src);
    CopyNumeric(*s);
    m_ExtraNames = s->m_ExtraNames;
    m_ClassTab = s->m_ClassTab;
    return *this;
}

// The extra names come before the codes, and LoadOwn reads them back in that order.
void CClassTabPlot::StoreOwn(plat::CArchive& ar) const
{
    WriteNames(ar, m_ExtraNames);
    const_cast<CFloatArray&>(m_ClassTab).Serialize(ar);
}

void CClassTabPlot::LoadOwn(plat::CArchive& ar)
{
    m_ExtraNames = ReadNames(ar);
    m_ClassTab.Serialize(ar);
}

void CClassTabPlot::SwapOwn(CNumericPlot& other)
{
    auto& o = static_cast<CClassTabPlot&>(other);
    m_ExtraNames.swap(o.m_ExtraNames);
    std::swap(m_ClassTab, o.m_ClassTab);
}

bool CClassTabPlot::CheckLoaded() const
{
    return CNumericPlot::CheckLoaded() && SameSize(m_ClassTab, m_nRows, m_nCols - 1);
}

// ---- cross-correlation ---------------------------------------------------------------------------------

CCrossCorrPlot::CCrossCorrPlot()
{
    m_nPlotType = PT_NUM_CROSSCORR;
}

// Builds a square table of the main X variables. The values are optional: without the matrix all
// cells stay missing, and the row and column counts still come from the variable count.
int32_t CCrossCorrPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    CPlot::Initialize(pDocData, nPlotNo);
    if (!VCHECK_EXPR(m_pDocData != nullptr, "m_pDocData", "CCrossCorrPlot::Initialize 1"))
        return 1;
    CResData* pResult = m_pDocData->ResData();
    m_bShapeError = false;
    const int32_t n = pResult ? pResult->GetNumMainXVar() : 0;
    m_nNumMainXVar = m_nRows = n;
    m_nCols = n + 1;
    m_RowNames.clear();
    m_ColNames.assign(static_cast<size_t>(n + 1), std::string());
    // Everything is blanked in advance, so a column that ReadColumn does not write is already
    // missing and needs no CBlankUnread. The array is one column wider than the n columns read,
    // and that last one stays missing.
    Blank(m_CrossCorrTab, n, n + 1);
    const CMatrix* pMat = pResult ? pResult->FindResultMatrix(midSTATCORR) : nullptr;
    // A failed read leaves its column missing without a report; a matrix that is not n x n is a
    // file error.
    if (pMat && pMat->GetWidth() != n)
        m_bShapeError = true;
    // Only the width was compared above. The height is compared in ReadColumn, which sets the
    // flag, and the loop then ends at the first column.
    for (int32_t k = 1; k <= n && pMat && !m_bShapeError; ++k)
        ReadColumn(pResult, midSTATCORR, VEC_XVARS, pMat->GetStartCol() + k - 1, VEC_XVARS, 1, VEC_GROUPS,
                   m_CrossCorrTab, k - 1);
    ReadNames(pResult);
    PadRowNames(m_RowNames, m_nRows);
    TellShapeError();
    return 0;
}

void CCrossCorrPlot::ReadNames(CResData* pResult)
{
    GuardNames([&] {
        if (!VCHECK_EXPR(pResult != nullptr, "pResult != NULL", "CCrossCorrPlot::ReadNames 1"))
            return;
        m_ColNames[0].clear();
        const std::unique_ptr<CMatrixInfo> pMI = NamesInfo(pResult, midSTATCORR);
        if (!VCHECK_EXPR(pMI != nullptr, "pMI1 != NULL", "CCrossCorrPlot::ReadNames 2"))
            return;
        const CMatrix* pMat = pMI->GetMatrixPtr();
        if (!VCHECK_EXPR(pMat != nullptr, "pMat != NULL", "CCrossCorrPlot::ReadNames 3"))
            return;
        const bool bRows = VCHECK_EXPR(pMat->GetRowKind() == VEC_XVARS, "pMat->GetRowType() == VEC_XVARS",
                                       "CCrossCorrPlot::ReadNames 4");
        const bool bCols = VCHECK_EXPR(pMat->GetColKind() == VEC_XVARS, "pMat->GetColType() == VEC_XVARS",
                                       "CCrossCorrPlot::ReadNames 5");
        // Rows and columns are named independently, so a wrong kind on one side leaves only that
        // side blank.
        if (bRows)
            m_RowNames = RowNamesOf(*pMI, m_nRows);
        // Entry 0 belongs to the row names, hence k + 1. The smaller of the two counts keeps the
        // index inside m_ColNames, which has m_nRows + 1 entries.
        if (bCols)
            for (int32_t k = 0; k < std::min(m_nRows, pMat->GetWidth()); ++k)
                m_ColNames[static_cast<size_t>(k + 1)] = ColNameAt(*pMI, k);
    });
}

float CCrossCorrPlot::PredMeasTab(int32_t nRow, int32_t nCol) const
{
    return Cell(m_CrossCorrTab, nRow, nCol, "CCrossCorrPlot::PredMeasTab 1",
                "m_CrossCorrTab.IsValidRow( nRow )", "CCrossCorrPlot::PredMeasTab 2",
                "m_CrossCorrTab.IsValidCol( nCol )");
}

// The shared fields are listed here one by one, while the other three plots call CopyNumeric, so a
// new shared table field has to be considered here separately.
CPlot& CCrossCorrPlot::operator=(const CPlot& src)
{
    const auto* s = SourceAs<CCrossCorrPlot>(src, PT_NUM_CROSSCORR, "ASrc.GetType() == PT_NUM_CROSSCORR",
                                             "CCrossCorrPlot::operator=");
    if (!s || s == this)
        return *this;
    CPlot::operator=(src);
    m_nRows = s->m_nRows;
    m_nCols = s->m_nCols;
    m_nNumSam = s->m_nNumSam;
    m_nNumXVar = s->m_nNumXVar;
    m_nNumMainXVar = s->m_nNumMainXVar;
    m_sSelXVarName = s->m_sSelXVarName;
    m_RowNames = s->m_RowNames;
    m_ColNames = s->m_ColNames;
    m_CrossCorrTab = s->m_CrossCorrTab;
    return *this;
}

void CCrossCorrPlot::StoreOwn(plat::CArchive& ar) const
{
    const_cast<CFloatArray&>(m_CrossCorrTab).Serialize(ar);
}

void CCrossCorrPlot::LoadOwn(plat::CArchive& ar)
{
    m_CrossCorrTab.Serialize(ar);
}

// This plot lends no values, so there is nothing to take back before the swap.
void CCrossCorrPlot::SwapOwn(CNumericPlot& other)
{
    std::swap(m_CrossCorrTab, static_cast<CCrossCorrPlot&>(other).m_CrossCorrTab);
}

// Asks for n columns, which the array of n + 1 columns from Initialize satisfies.
bool CCrossCorrPlot::CheckLoaded() const
{
    return CNumericPlot::CheckLoaded() && SameSize(m_CrossCorrTab, m_nRows, m_nCols - 1);
}
