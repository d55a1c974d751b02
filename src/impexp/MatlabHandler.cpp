/*
 * Moves one numeric array, with optional sample and variable names, between a MAT-file and a
 * table. On import a MatlabImp lists the arrays, a chooser picks among them, and names and then
 * values go to the import target column by column. On export the chosen cross of samples and
 * variables is first gathered whole in a CMatCollect, then handed to the MAT-file plug-in, which
 * writes to the path of a safe save that is committed last. A second sink, CMatlabExpInterface,
 * fills in-memory buffers reached through free functions instead, so those buffers are shared
 * state and not part of the object.
 */
#include "impexp/MatlabHandler.h"
#include "impexp/BuiltinHandlers.h"

#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "impexp/ExportFailure.h"
#include "kernels/LargeBlocks.h"
#include "matrix/VarProps.h"
#include "numeric/Msg.h"
#include "platform/SafeSave.h"
#include "plugins/matexp/MatExpInterface.h"
#include "scopes/RawDataScopeInfo.h"
#include "sets/Set.h"
#include "store/SmallRecords.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

std::unique_ptr<CImpExpHandler> NewMatlabHandler()
{
    return std::make_unique<CMatlabImpExpHandler>();
}

// --- the reader ----------------------------------------------------------------------------------

MatlabImp::~MatlabImp() = default;

std::unique_ptr<MatlabImp> MatlabImpNs::MatlabImpFactory::create()
{
    return std::make_unique<MatlabImp>();
}

// The count covers the arrays the listing reports as nArrays, which need not equal the number of
// candidates GetArrayInfo returns. A null file name is read as an empty one.
int32_t MatlabImp::ReadDirectory(const char* sFile, int32_t* pnCount)
{
    try {
        m_listing = impListMatrices(sFile ? sFile : "");
        if (pnCount)
            *pnCount = m_listing.nArrays;
        return 0;
    } catch (const CMatComException& e) {
        m_sLastError = e.m_sMessage;
        return MATLABIMP_FAILED;
    }
}

// Lists the file afresh and does not rely on an earlier ReadDirectory. The entries borrow their
// names from m_listing, which ReadDirectory replaces as well, so a caller must finish with the
// list before calling either method again.
int32_t MatlabImp::GetArrayInfo(const char* sFile, int32_t* pnCount, const MatlabArrayInfo** ppList)
{
    try {
        m_listing = impListMatrices(sFile ? sFile : "");
    } catch (const CMatComException& e) {
        m_sLastError = e.m_sMessage;
        return MATLABIMP_FAILED;
    }
    m_infos.clear();
    for (size_t k = 0; k < m_listing.inOrder.size(); ++k) {
        const CMatlabMatrixInfo& i = m_listing.inOrder[k];
        m_infos.push_back({i.GetNumRows(), i.GetNumCols(), i.GetNumPlanes(), i.GetName().c_str(),
                           m_listing.isTextInOrder[k] ? 1 : 0});
    }
    if (pnCount)
        *pnCount = int32_t(m_infos.size());
    if (ppList)
        *ppList = m_infos.empty() ? nullptr : m_infos.data();
    // Tested after the outputs are set, so the caller receives the list of usable arrays even with
    // this result. The message names the first offending array.
    if (!m_listing.tooManyDims.empty()) {
        m_sLastError = "The array " + m_listing.tooManyDims.front() + " has more than three dimensions";
        return MATLABIMP_TOO_MANY_DIMS;
    }
    return 0;
}

// On success the pointers in pOut refer to memory held by m_values and last until the next
// ReadArray or the end of this object. On failure pOut is left as it was.
int32_t MatlabImp::ReadArray(const char* sFile, const char* sArrayName, MatlabArrayData* pOut)
{
    if (!pOut)
        return MATLABIMP_FAILED;
    try {
        // Drops the previous array before the next is read, so that two large arrays need not be
        // in memory together. It also ends the life of pointers handed out earlier, even if the
        // new read fails.
        m_values = SMatlabArray();
        m_values = impReadDataMatrix(sFile ? sFile : "", sArrayName ? sArrayName : "");
        *pOut = {m_values.nRows, m_values.nCols, m_values.nPlanes, m_values.pDoubles, m_values.pFloats};
        return 0;
    } catch (const CMatComException& e) {
        m_sLastError = e.m_sMessage;
        return MATLABIMP_FAILED;
    } catch (const std::bad_alloc&) {
        m_sLastError = "Not enough memory for the array";
        return MATLABIMP_FAILED;
    }
}

// The texts are gathered in a local list and appended after the read has succeeded, so a failed
// read adds nothing to pOut.
int32_t MatlabImp::ReadLabels(const char* sFile, const char* sArrayName, std::vector<std::string>* pOut,
                              size_t nMaxRows)
{
    if (!pOut)
        return MATLABIMP_FAILED;
    try {
        std::vector<std::string> l =
            impLoadTextMatrix(sFile ? sFile : "", sArrayName ? sArrayName : "", nMaxRows);
        pOut->insert(pOut->end(), l.begin(), l.end());
        return 0;
    } catch (const CMatComException& e) {
        m_sLastError = e.m_sMessage;
        return MATLABIMP_FAILED;
    }
}

// --- the handler ---------------------------------------------------------------------------------

namespace {

constexpr const char* kCannotRead = "Cannot read Matrix Information";

/// The program's message, then the reader's reason on a line of its own.
void TellFailure(const char* sMessage, const MatlabImp& imp)
{
    const std::string& why = imp.GetLastError();
    if (why.empty())
        InformationMsg("%s", sMessage);
    else
        InformationMsg("%s\n%s", sMessage, why.c_str());
}

/// Collects the exported block column-major (missing cells as NaN) and the names.
class CMatCollect : public CExportInterface {
public:
    CMatCollect() : CExportInterface(emFileExport, "Matlab collect") {}
    // The cell count is formed in size_t because a product of two 32-bit counts can overflow:
    // 50000 rows by 50000 columns are 2500000000 cells.
    int32_t InitExport(plat::CFile* f, const char* id, int32_t nRows, int32_t nCols, int32_t nKind) override
    {
        // Cells never written stay NaN. The fill on several threads also has the system clear the
        // fresh pages on several.
        const size_t n = size_t(nRows > 0 ? nRows : 0) * size_t(nCols > 0 ? nCols : 0);
        // A null result becomes bad_alloc, which DoExportFile turns into IMPEXP_GENERAL.
        values.reset(static_cast<double*>(AllocLargeBlock(n * sizeof(double))));
        if (!values)
            throw std::bad_alloc();
        FillParallel(values.get(), n, std::numeric_limits<double>::quiet_NaN(), FillThreads());
        samNames.assign(size_t(nRows), std::string());
        varNames.assign(size_t(nCols), std::string());
        return CExportInterface::InitExport(f, id, nRows, nCols, nKind);
    }
    // Cells outside the block are dropped silently. With 3 rows, row 1 of column 2 lands at index
    // 2 * 3 + 1 = 7.
    void PutValue(int32_t r, int32_t c, double v) override
    {
        if (r >= 0 && c >= 0 && r < m_nRows && c < m_nCols)
            Column(c)[r] = Stored(v);
    }
    // The quick path for variables stored as real values: a run is widened straight into its
    // column without a virtual call for each cell. Other level types, and runs with a bad start or
    // length, go to the base class.
    void PutColumnRun(int32_t r, int32_t c, const float* p, int32_t n, const CVarProps& props) override
    {
        if (props.GetVarLevelType() != VL_REAL_VALUE || r < 0 || r >= m_nRows || c < 0 || c >= m_nCols ||
            n < 0) {
            CExportInterface::PutColumnRun(r, c, p, n, props);
            return;
        }
        // Cuts the run at the last row: with 10 rows, a run of 5 starting at row 8 writes 2
        // values.
        const int32_t e = std::min(m_nRows - r, n);
        double* out = Column(c) + r;
        for (int32_t k = 0; k < e; ++k)
            out[k] = IsMiss(p[k]) ? std::numeric_limits<double>::quiet_NaN() : double(p[k]);
    }
    // Missing is tested first, so that the missing code is never converted as if it were a level.
    // Real and category variables keep their stored number, while continuous ones are turned back
    // into a value by GetFloatFromValue.
    void PutLevelledValue(int32_t r, int32_t c, float f, const CVarProps& p) override
    {
        if (IsMiss(f))
            PutMissing(r, c);
        else if (p.GetVarLevelType() == VL_REAL_VALUE || p.IsCategoryVar())
            PutValue(r, c, f);
        else if (p.IsContinuousVar())
            PutValue(r, c, p.GetFloatFromValue(f));
        else
            VCHECK_EXPR(false, "Illegal variable type!", "CMatlabExpInterface::PutLevelledValue-2");
    }
    void PutText(int32_t, int32_t, const char*) override {}
    // Passes the missing code through PutValue, where Stored turns it into NaN.
    void PutMissing(int32_t r, int32_t c) override { PutValue(r, c, double(fMissing)); }
    void PutVarProps(int32_t, const CVarProps&) override {}
    void PutSamProps(int32_t, const CSamProps&) override {}
    void PutVarName(int32_t c, const CName& n) override
    {
        if (c >= 0 && c < m_nCols)
            varNames[size_t(c)] = n.GetName();
    }
    void PutSamName(int32_t r, const CName& n) override
    {
        if (r >= 0 && r < m_nRows)
            samNames[size_t(r)] = n.GetName();
    }
    void PutInstrumentInfo(const CInstrumentInfo&) override {}
    void PutSets(const CSetList&) override {}

    /// The values column after column.
    const double* Values() const { return values.get(); }
    // Indexed by row and by column. A name that never arrives stays an empty string, so the lists
    // keep one entry for each row and column.
    std::vector<std::string> samNames, varNames;

private:
    // Does no range check: callers test the column first. The offset is computed in size_t for the
    // same reason as the block size.
    double* Column(int32_t c) { return values.get() + size_t(c) * size_t(m_nRows); }

    /// Every table value is a single-precision number: kept as one; a missing one is NaN.
    static double Stored(double v)
    {
        // Narrowing to float gives PutValue the same result as PutColumnRun: 0.1 given as a double
        // is kept as about 0.100000001.
        return IsMiss(v) ? std::numeric_limits<double>::quiet_NaN() : double(float(v));
    }

    // The block comes from AllocLargeBlock, so it must go back through FreeLargeBlock and not
    // through delete[].
    struct SFree {
        void operator()(double* p) const noexcept { FreeLargeBlock(p); }
    };
    std::unique_ptr<double[], SFree> values;
};

/// Destroys the plug-in's object (closing a file it holds) on every way out.
struct CMatExpObject {
    // May be null, which DoExportFile tests. The destructor calls destroy in that case too, and
    // since destroy takes no pointer, this struct must not be copied or destroy would run twice.
    VeltMatlabExpNs::IVeltMatExp* p = VeltMatlabExpNs::VeltMatExpFactory::create();
    ~CMatExpObject() { VeltMatlabExpNs::VeltMatExpFactory::destroy(); }
};

// The pointer array borrows the characters of names, which must stay unchanged during the call.
// Returns the plug-in's result, 0 for success.
int32_t PutNames(VeltMatlabExpNs::IVeltMatExp* p, const char* sName, const std::vector<std::string>& names)
{
    std::vector<const char*> ptrs;
    for (const std::string& s : names)
        ptrs.push_back(s.c_str());
    return p->PutStrings(sName, ptrs.data(), int32_t(ptrs.size()));
}

} // namespace

CMatlabImpExpHandler::CMatlabImpExpHandler()
{
    m_sHandlerName = "Matlab 4.0/5.0";
    m_sImportFilter = "Matlab|*.mat|";
    m_nImport = 1;
    m_sExportFilter = "Matlab|*.mat|";
    m_nExport = 1;
}

// DoExportFile does not use the sink made here: it leaves its sink argument unnamed and collects
// into a CMatCollect.
std::unique_ptr<CExportInterface> CMatlabImpExpHandler::GetExportInterface(int32_t AiMethod, const FORMATETC*)
{
    if (!VCHECK(AiMethod != emClipboardExport, "CMatlabImpExpHandler::GetExportInterface-1"))
        return nullptr;
    return std::make_unique<CMatlabExpInterface>(AiMethod, m_sHandlerName.c_str());
}

// Messages are shown here, at the point of failure, except for a cancelled choice, a target that
// refuses the ranges and the internal checks. Each reader call gets the file name again, so the
// file may change between listing and reading.
int32_t CMatlabImpExpHandler::DoImportFile(const std::string& sFileName, CImportInterface* pTarget)
{
    if (!VCHECK(pTarget != nullptr, "CMatlabImpExpHandler::DoImportFile-1"))
        return IMPEXP_FAILED;
    // Cleared first so that a failed import does not leave the title of an earlier one. The
    // failures after the title is set below clear it again.
    m_sProposedDocTitle.clear();
    std::unique_ptr<MatlabImp> imp = MatlabImpNs::MatlabImpFactory::create();
    const char* sFile = sFileName.c_str();
    int32_t nCount = 0;
    // A first test that the file can be read at all. The count is replaced by that of
    // GetArrayInfo.
    if (imp->ReadDirectory(sFile, &nCount) != 0) {
        TellFailure("Cannot read directory", *imp);
        return IMPEXP_FAILED;
    }
    const MatlabArrayInfo* pList = nullptr;
    int32_t rc = imp->GetArrayInfo(sFile, &nCount, &pList);
    // One array with too many dimensions refuses the whole file, even if the others could be
    // imported.
    if (rc == MatlabImp::MATLABIMP_TOO_MANY_DIMS) {
        InformationMsg("%s", kCannotRead);
        InformationMsg("Cannot read Matrix Information for Dimensions greater than 3");
        return IMPEXP_FAILED;
    }
    if (rc != 0) {
        TellFailure(kCannotRead, *imp);
        return IMPEXP_FAILED;
    }
    // Splits the list by kind for the chooser. CMatlabMatrixInfo takes columns before rows, the
    // reverse of MatlabArrayInfo.
    std::vector<CMatlabMatrixInfo> texts, data;
    for (int32_t k = 0; pList && k < nCount; ++k)
        (pList[k].bText ? texts : data)
            .emplace_back(pList[k].nCols, pList[k].nRows, pList[k].pszName, pList[k].nPlanes);
    if (data.empty()) {
        InformationMsg("The Matlab file %s does not contain any 2-D matrices with floating point data",
                       sFile);
        return IMPEXP_NOTHING;
    }
    SMatlabImportChoice choice;
    if (!Chooser().ChooseImport(data, texts, choice))
        return IMPEXP_NOTHING;
    // Finds the listed entry again by name, as the chooser returns nothing but names. If two
    // entries share a name the last one wins. The pointer leads into data, which must not change
    // from here on.
    const CMatlabMatrixInfo* pInfo = nullptr;
    for (const CMatlabMatrixInfo& i : data)
        if (i.GetName() == choice.sData)
            pInfo = &i;
    if (!VCHECK(pInfo != nullptr, "CMatlabImpExpHandler::DoImportFile-2"))
        return IMPEXP_FAILED;
    const int32_t R = pInfo->GetNumRows(), C = pInfo->GetNumCols(), P = pInfo->GetNumPlanes();
    // A plane count of -1 marks a two-dimensional array. The product is formed in 64 bits and
    // tested before it is narrowed for the cell ranges: 50000 columns by 50000 planes would not
    // fit in 32 bits.
    const int64_t nCols = int64_t(C) * (P == -1 ? 1 : P);
    if (nCols > std::numeric_limits<int32_t>::max()) {
        InformationMsg("%s", kCannotRead);
        return IMPEXP_FAILED;
    }
    // The unfolded columns of a three-dimensional array all belong to the table.
    CCellRange dataRange(0, R - 1, 0, int32_t(nCols - 1));
    // Names take one row across the columns and one column down the rows. A 4 by 3 by 2 array
    // gives data rows 0 to 3 and columns 0 to 5, with 6 variable names and 4 sample names.
    CCellRange varNames(0, 0, 0, int32_t(nCols - 1));
    CCellRange samNames(0, R - 1, 0, 0);
    if (P != -1) {
        pTarget->SetResizeTarget();
        pTarget->Set3DModeDefaults(P, C, R, 0);
    }
    if (!pTarget->CanImport(dataRange, varNames, samNames))
        return IMPEXP_FAILED;
    pTarget->InitImport();
    // Covers the returns between InitImport and ExitImport. It is released once ExitImport has
    // run.
    CImportGuard guard(pTarget);
    // Takes the file name without folder and last extension: "data/run.v2.mat" proposes "run.v2".
    m_sProposedDocTitle = std::filesystem::path(sFileName).stem().string();
    // Reads one name array and puts it into the target under the given focus. An empty array name
    // means no names were chosen and counts as success. A list shorter than the table names just
    // the first rows or columns.
    auto names = [&](const std::string& sArray, int32_t nFocus) {
        if (sArray.empty())
            return true;
        pTarget->m_nFocus = nFocus;
        std::vector<std::string> list;
        // Limits the read to the names the table has room for, so a long character array cannot
        // put text past the ranges given to CanImport.
        const size_t nNames = size_t(nFocus == FOCUS_VARNAMES ? nCols : R);
        if (imp->ReadLabels(sFile, sArray.c_str(), &list, nNames) != 0) {
            TellFailure(kCannotRead, *imp);
            return false;
        }
        for (size_t i = 0; i < list.size(); ++i)
            if (nFocus == FOCUS_VARNAMES)
                pTarget->PutText(0, int32_t(i), list[i].c_str());
            else
                pTarget->PutText(int32_t(i), 0, list[i].c_str());
        return true;
    };
    // Variable names go first, and if they fail the sample names are not read.
    if (!names(choice.sVarNames, FOCUS_VARNAMES) || !names(choice.sSamNames, FOCUS_SAMNAMES)) {
        m_sProposedDocTitle.clear();
        return IMPEXP_FAILED;
    }
    // The names lambda leaves the focus on names, so it must be set to the data before any value
    // is put.
    pTarget->m_nFocus = FOCUS_DATA;
    MatlabArrayData out;
    // The array must still have the size it was listed with.
    if (imp->ReadArray(sFile, choice.sData.c_str(), &out) != 0) {
        TellFailure(kCannotRead, *imp);
        m_sProposedDocTitle.clear();
        return IMPEXP_FAILED;
    }
    // The loops below step through the values using the listed R and nCols, so a smaller array
    // would be read past its end.
    if (out.nRows != R || out.nCols != C || out.nPlanes != P || (!out.pValues && !out.pFloats)) {
        InformationMsg("%s\nThe array %s no longer has the size it was listed with", kCannotRead,
                       choice.sData.c_str());
        m_sProposedDocTitle.clear();
        return IMPEXP_FAILED;
    }
    // Column after column: the order in which the values lie (NaN is an empty cell).
    if (out.pValues) {
        // Doubles already lie in the layout the target takes, so they go over in one call.
        pTarget->PutColumnRuns(0, 0, out.pValues, R, int32_t(nCols));
    } else {
        // Single-precision values are widened through a buffer of one column, which avoids a
        // second copy of the whole array as doubles. With 4 rows, column 2 starts at value 8, and
        // the planes simply follow one another.
        std::vector<double> column(static_cast<size_t>(R));
        for (int64_t j = 0; j < nCols; ++j) {
            const size_t nFirst = size_t(R) * size_t(j);
            std::copy(out.pFloats + nFirst, out.pFloats + nFirst + size_t(R), column.begin());
            pTarget->PutValueRun(0, int32_t(j), true, column.data(), R);
        }
    }
    pTarget->ExitImport();
    guard.Release();
    return IMPEXP_OK;
}

// The order is fixed: choose the sets, collect the block, open, put the matrix, put the names,
// close, commit. A return before the commit leaves the save uncommitted.
int32_t CMatlabImpExpHandler::DoExportFile(const std::string& sFileName, CRawData* pDoc, CExportInterface*)
{
    if (!VCHECK(pDoc != nullptr, "CMatlabImpExpHandler::DoExportFile-1"))
        return IMPEXP_FAILED;
    std::string sSamSet, sVarSet;
    bool bNames = true;
    // Built when no export scope was set. It is declared out here because pScope points into it
    // and the chooser uses it.
    std::optional<CRawDataScopeInfo> ownScope;
    CScopeInfo* pScope = m_pExportScope ? m_pExportScope : &ownScope.emplace(pDoc);
    if (!Chooser().ChooseExport(*pDoc, pScope, sSamSet, sVarSet, bNames))
        return IMPEXP_NOTHING;
    const CSet* pSams = pDoc->GetSamSet(sSamSet.c_str());
    const CSet* pVars = pDoc->GetVarSet(sVarSet.c_str());
    if (!VCHECK(pSams && pVars, "CMatlabImpExpHandler::DoExportFile-2"))
        return IMPEXP_FAILED;
    const int32_t cx = pVars->GetSize(false), cy = pSams->GetSize(false);
    // Also keeps the block and both name lists from being empty further down.
    if (!VCHECK(cx > 0 && cy > 0, "CMatlabImpExpHandler::DoExportFile-3"))
        return IMPEXP_FAILED;
    try {
        CMatCollect block;
        // InitExport expects a file, but CMatCollect keeps its data in memory, so this one merely
        // fills the argument.
        plat::CMemFile none;
        {
            // The inner scope ends the guard before the plug-in starts, while block lives on
            // because its values and names are still to be written.
            CExportGuard g(&block);
            block.InitExport(&none, "", cy, cx, 0);
            CImpExpHandler::ExportCrossSetByColumn(*pDoc, *pSams, *pVars, &block);
            block.ExitExport();
        }
        const double* pValues = block.Values();
        plat::CSafeSave save(sFileName, false, plat::ELinkTarget::writeThrough);
        // Declared after save and so destroyed before it: on an early return the plug-in closes
        // its file before the safe save is wound up.
        CMatExpObject obj;
        if (!obj.p)
            return IMPEXP_GENERAL;
        // The library writes the file itself and tells only that a step failed: the reason is the
        // last error the system reported to it (its writes may fail before the step that tells
        // it), or what the disk and the folder say.
        const std::string sWritePath = ExportWritePath(save.WritePath());
        // Prefers the system's reason for the error number. When there is none, the reason comes
        // from examining the place of the temporary file.
        auto failed = [&](int nErrno) {
            std::string sReason = SystemErrorReason(nErrno);
            ShowExportFailure("Matlab", sFileName,
                              sReason.empty() ? WriteFailureReason(ExportWritePath(save.TempPath()))
                                              : sReason);
            return IMPEXP_FAILED;
        };
        // Cleared because successful calls do not reset errno, and an old value would be shown as
        // the reason. It is not cleared between the later steps, so that an error from an earlier
        // write is still there when a later step reports it.
        errno = 0;
        if (obj.p->Open(sWritePath.c_str()) != 0)
            return failed(errno);
        // The matrix borrows the block's values, which lie column after column with samples as
        // rows.
        VeltMatlabExpNs::MatExpMatrix m;
        m.nCols = cx;
        m.nRows = cy;
        m.pValues = pValues;
        // Lack of memory is told apart because errno or the state of the disk would give the wrong
        // reason for it.
        if (const int32_t r = obj.p->PutMatrix("Matrix", &m); r == VeltMatlabExpNs::kMatExpNoMemory) {
            ShowExportFailure("Matlab", sFileName, "There is not enough memory to write the matrix");
            return IMPEXP_FAILED;
        } else if (r != 0) {
            return failed(errno);
        }
        if (bNames && (PutNames(obj.p, "ObjLabels", block.samNames) != 0 ||
                       PutNames(obj.p, "VarLabels", block.varNames) != 0))
            return failed(errno);
        // Closing can still fail, as the last buffered data may be written then, so it has to
        // succeed before the commit.
        if (obj.p->Close() != 0)
            return failed(errno);
        save.Commit();
        return IMPEXP_OK;
    } catch (const plat::CFileException& e) { // the new file could not be made or put in place
        ShowExportFailure("Matlab", sFileName, FileFailureReason(e));
        return IMPEXP_FAILED;
    } catch (const CInternErrException&) {
        // Must stand before the general handler, so that an internal error travels on to the
        // caller and is not reduced to a return code.
        throw;
    } catch (const std::exception&) {
        return IMPEXP_GENERAL;
    }
}

// --- the export sink over the in-memory buffers --------------------------------------------------

CMatlabExpInterface::~CMatlabExpInterface()
{
    // Ends an export that was abandoned before ExitExport. Both tests are needed because the
    // buffers are shared: this object must have started an export, and one must still be running.
    if (m_bExportStarted && expIsExportRunning())
        expExitMatlabExport();
}

// The buffers are set up before the base class starts the export, so they exist by the time the
// first value arrives.
int32_t CMatlabExpInterface::InitExport(plat::CFile* ApFile, const char* sSourceID, int32_t nRows,
                                        int32_t nCols, int32_t nKind)
{
    expInitMatlabExport(nRows, nCols);
    return CExportInterface::InitExport(ApFile, sSourceID, nRows, nCols, nKind);
}

// Whatever is to be kept must be saved before this call, as it ends the buffers' life. The test
// allows for buffers that were already ended elsewhere.
void CMatlabExpInterface::ExitExport()
{
    if (expIsExportRunning())
        expExitMatlabExport();
    CExportInterface::ExitExport();
}

// The buffer functions take the column first: row 4, column 2 here becomes expSetDataValue(2, 4,
// value).
void CMatlabExpInterface::PutValue(int32_t nRow, int32_t nCol, double dValue)
{
    if (!VCHECK(m_bExportStarted, "CMatlabExpInterface::PutValue-1"))
        return;
    if (IsMiss(dValue))
        PutMissing(nRow, nCol);
    else
        expSetDataValue(nCol, nRow, dValue);
}

// Follows the same rules for levels as CMatCollect, but sends the result on through PutValue to
// the shared buffers.
void CMatlabExpInterface::PutLevelledValue(int32_t nRow, int32_t nCol, float fStored, const CVarProps& props)
{
    if (!VCHECK(m_bExportStarted, "CMatlabExpInterface::PutLevelledValue-1"))
        return;
    if (IsMiss(fStored))
        PutMissing(nRow, nCol);
    else if (props.GetVarLevelType() == VL_REAL_VALUE || props.IsCategoryVar())
        PutValue(nRow, nCol, fStored);
    else if (props.IsContinuousVar())
        PutValue(nRow, nCol, props.GetFloatFromValue(fStored));
    else
        VCHECK_EXPR(false, "Illegal variable type!", "CMatlabExpInterface::PutLevelledValue-2");
}

// Text cells are reported as not implemented here, whereas CMatCollect ignores them silently.
void CMatlabExpInterface::PutText(int32_t, int32_t, const char*)
{
    ReportNotImplemented("CMatlabExpInterface::PutText");
}

// Writes to the buffer directly. Going through PutValue with a missing code would come straight
// back here without end.
void CMatlabExpInterface::PutMissing(int32_t nRow, int32_t nCol)
{
    if (!VCHECK(m_bExportStarted, "CMatlabExpInterface::PutMissing-1"))
        return;
    expSetDataMissing(nCol, nRow);
}

void CMatlabExpInterface::PutVarName(int32_t nCol, const CName& name)
{
    if (VCHECK(m_bExportStarted, "CMatlabExpInterface::PutVarName-1"))
        expSetVarName(nCol, name.GetName().c_str());
}

void CMatlabExpInterface::PutSamName(int32_t nRow, const CName& name)
{
    if (VCHECK(m_bExportStarted, "CMatlabExpInterface::PutSamName-1"))
        expSetSamName(nRow, name.GetName().c_str());
}

void CMatlabExpInterface::PutInstrumentInfo(const CInstrumentInfo&)
{
    ReportNotImplemented("CMatlabExpInterface::PutInstrumentInfo");
}

void CMatlabExpInterface::PutSets(const CSetList&)
{
    ReportNotImplemented("CMatlabExpInterface::PutSets");
}

namespace {

// A static inside a function is set up on first use, so a chooser can be installed even while
// other global objects are still being constructed. Returning a reference lets one function serve
// both reading and setting.
CMatlabChooser*& InstalledMatlabChooser()
{
    static CMatlabChooser* p = nullptr;
    return p;
}

} // namespace

// The chooser must outlive its installation: pass null before destroying it.
void SetInstalledMatlabChooser(CMatlabChooser* p)
{
    InstalledMatlabChooser() = p;
}

// Looked up at each call, so a chooser installed or removed later takes effect with the next
// import or export. The handler's own chooser comes first, then the installed one, then the direct
// one, so there is always an answer.
CMatlabChooser& CMatlabImpExpHandler::Chooser()
{
    if (m_pChooser)
        return *m_pChooser;
    if (CMatlabChooser* p = InstalledMatlabChooser())
        return *p;
    return m_Direct;
}
