/*
 * Turns a netCDF file into rows put to an import target, and a cross of two sets back into such a
 * file. On import the missing-value rule is settled first; observations are then read in blocks,
 * each row is normalised to NaN for missing cells and delivered as a run or cell by cell. On
 * export a dry scan first decides how missing cells are written; the sink then gathers
 * observations and appends them block by block. The sink works on a file object it does not own,
 * so its target has to be set before InitExport and cleared before that object is gone.
 */
#include "impexp/MvaCdfHandler.h"
#include "impexp/BuiltinHandlers.h"
#include "impexp/ExportFailure.h"
#include "impexp/MvaCdfFile.h"

#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "matrix/VarProps.h"
#include "platform/SafeSave.h"
#include "scopes/RawDataScopeInfo.h"
#include "sets/Set.h"
#include "sets/SetTypes.h"
#include "store/SmallRecords.h"

#include <netcdf.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

std::unique_ptr<CImpExpHandler> NewMvaCdfHandler()
{
    return std::make_unique<CMVACDFImpExpHandler>();
}

namespace {

// A whole number this small is exact in both float and double, so the comparisons with == below
// match precisely this value.
constexpr double kCdfMissing = -100000.0;

/// What marks a missing value in a file: the declared markers and the fill value of values the file
/// never wrote.
struct SMissingRule {
    bool bNaNMarker = false;     ///< NaN is declared missing
    std::vector<double> markers; ///< numbers declared missing
    std::optional<double> fill;  ///< the value of values never written (may be NaN)
    // NaN equals nothing, itself included, so it can never be found here; that is why a declared
    // NaN is kept in bNaNMarker instead of the list.
    bool IsMarker(double v) const { return std::find(markers.begin(), markers.end(), v) != markers.end(); }
    // Two NaNs compare unequal, so a NaN fill value needs its own test beside the ==.
    bool IsFill(double v) const { return fill && (v == *fill || (std::isnan(v) && std::isnan(*fill))); }
    /// A NaN that nothing declares is a value that cannot be kept, delivered as such.
    bool IsStrayNaN(double v) const { return std::isnan(v) && !bNaNMarker && !IsFill(v); }
};

/// Copies the n values pIn[0], pIn[stride], ... with declared and unwritten ones as NaN, adds the
/// unwritten ones to nUnwritten; false when one of them is a NaN that nothing declares.
bool MissingAsNaN(const double* pIn, size_t n, size_t stride, const SMissingRule& rule, double* pOut,
                  int64_t& nUnwritten)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    size_t i = 0;
    bool bNoStray = true;
#if defined(__SSE2__)
    // The two-lane path needs neighbouring values and at most one marker to compare with. It
    // leaves i at the first value not handled, so the scalar loop below finishes an odd last
    // value, or does the whole job when this path is not taken.
    if (stride == 1 && rule.markers.size() <= 1) {
        // NaN in a lane never equals: no marker or no fill compares false there.
        const __m128d marker = _mm_set1_pd(rule.markers.empty() ? kNaN : rule.markers[0]);
        const __m128d fill = _mm_set1_pd(rule.fill ? *rule.fill : kNaN), nan = _mm_set1_pd(kNaN);
        const bool bNaNFill = rule.fill && std::isnan(*rule.fill);
        __m128d anyNaN = _mm_setzero_pd();
        int64_t nFill = 0;
        for (; i + 2 <= n; i += 2) {
            const __m128d v = _mm_loadu_pd(pIn + i);
            // A value is unordered with itself exactly when it is NaN.
            const __m128d isNaN = _mm_cmpunord_pd(v, v);
            const __m128d isFill = bNaNFill ? isNaN : _mm_cmpeq_pd(v, fill);
            const __m128d m = _mm_or_pd(_mm_cmpeq_pd(v, marker), isFill);
            anyNaN = _mm_or_pd(anyNaN, isNaN);
            // The mask has one bit per lane, so its bit count is the number of fill values in this
            // pair (0 to 2).
            nFill += std::popcount(unsigned(_mm_movemask_pd(isFill)));
            // Selects without a branch: lanes set in m take the NaN bits, the others keep v. A NaN
            // in v passes through as NaN whether it is declared or not.
            _mm_storeu_pd(pOut + i, _mm_or_pd(_mm_and_pd(m, nan), _mm_andnot_pd(m, v)));
        }
        nUnwritten += nFill;
        // Seen NaNs matter only if neither the marker nor the fill value explains them; the test
        // is made once for the whole run.
        bNoStray = rule.bNaNMarker || bNaNFill || _mm_movemask_pd(anyNaN) == 0;
    }
#endif
    for (; i < n; ++i) {
        const double v = pIn[i * stride];
        // Fill is tested before the markers because it alone is counted. MissingRule drops a fill
        // value that is also a marker, so a declared missing value never adds to the count.
        if (rule.IsFill(v)) {
            ++nUnwritten;
            pOut[i] = kNaN;
            continue;
        }
        // The stray NaN is still stored as NaN below, so the output alone cannot tell it from a
        // missing cell; the caller must go back to the input when this turns false.
        bNoStray = bNoStray && !rule.IsStrayNaN(v);
        pOut[i] = rule.IsMarker(v) ? kNaN : v;
    }
    return bNoStray;
}

/// The number a levelled cell is written as; false for a missing cell or another variable kind.
bool LevelledNumber(float fStored, const CVarProps& props, double* pValue, const char* sTag)
{
    // Real values and category codes are the stored float itself, while a continuous level has to
    // be translated by its variable's properties. The translation may itself give a missing value,
    // which also counts as no number. *pValue may have been written even when the result is false.
    if (IsMiss(fStored))
        return false;
    if (props.GetVarLevelType() == VL_REAL_VALUE || props.IsCategoryVar()) {
        *pValue = fStored;
        return true;
    }
    if (props.IsContinuousVar()) {
        *pValue = props.GetFloatFromValue(fStored);
        return !IsMiss(*pValue);
    }
    VCHECK_EXPR(false, "Illegal variable type!", sTag);
    return false;
}

/// Finds out whether the exported block holds a real -100000 (then missing cells are NaN).
class CMarkerScan : public CExportInterface {
public:
    CMarkerScan() : CExportInterface(emFileExport, "MVACDF scan") {}
    void PutValue(int32_t, int32_t, double d) override
    {
        // One hit is enough and the flag is never taken back, so the result does not depend on the
        // order of cells.
        if (d == kCdfMissing)
            m_bFound = true;
    }
    void PutColumnRun(int32_t r, int32_t c, const float* p, int32_t n, const CVarProps& props) override
    {
        // Real columns are compared directly on the stored floats; the other level types need
        // their number worked out first and take the base class's way.
        if (props.GetVarLevelType() != VL_REAL_VALUE) {
            CExportInterface::PutColumnRun(r, c, p, n, props);
            return;
        }
        for (int32_t k = 0; k < n; ++k)
            m_bFound |= p[k] == float(kCdfMissing);
    }
    void PutLevelledValue(int32_t r, int32_t c, float f, const CVarProps& p) override
    {
        double d = 0;
        if (LevelledNumber(f, p, &d, "CMVACDFExpInterface::PutLevelledValue-2"))
            PutValue(r, c, d);
    }
    // Text, names, properties and missing cells cannot hold a real -100000, so the scan ignores
    // them.
    void PutText(int32_t, int32_t, const char*) override {}
    void PutMissing(int32_t, int32_t) override {}
    void PutVarProps(int32_t, const CVarProps&) override {}
    void PutSamProps(int32_t, const CSamProps&) override {}
    void PutVarName(int32_t, const CName&) override {}
    void PutSamName(int32_t, const CName&) override {}
    void PutInstrumentInfo(const CInstrumentInfo&) override {}
    void PutSets(const CSetList&) override {}
    bool m_bFound = false;
};

// Compares byte by byte after a length check, so "nan" and "NaN" match but "NaN " does not. The
// casts to unsigned char are needed because tolower is undefined for negative values.
bool EqualsNoCase(const std::string& a, const char* b)
{
    size_t n = std::char_traits<char>::length(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

/// The file's markers: a numeric "missing_value" names its numbers (NaN among them), a text
/// "NaN" (any case) declares NaN, any other text or none -100000; numbers in the variable's own
/// "missing_value" are markers too. Numbers its type cannot hold mark nothing.
SMissingRule MissingRule(const CMVACDFFile& file)
{
    SMissingRule rule;
    std::vector<double> numbers;
    // A numeric attribute decides alone; the text form is looked up only when no numbers are
    // found.
    if (std::optional<std::vector<double>> global =
            CMVACDFFile::FindAttrNumbers(file.GetNcid(), NC_GLOBAL, "missing_value")) {
        numbers = *global;
        if (numbers.empty()) // it names no number
            numbers.push_back(kCdfMissing);
    } else {
        std::optional<std::string> text = file.FindAddGlobalAttr("missing_value");
        if (text && EqualsNoCase(*text, "NaN"))
            rule.bNaNMarker = true;
        else
            numbers.push_back(kCdfMissing);
    }
    // The variable's own numbers are added to the global ones and do not replace them: a global
    // text "NaN" with an own value of -999 makes both NaN and -999 missing.
    if (std::optional<std::vector<double>> own =
            CMVACDFFile::FindAttrNumbers(file.GetNcid(), file.GetObsVarId(), "missing_value"))
        numbers.insert(numbers.end(), own->begin(), own->end());
    // Markers are compared in the form the observation type gives them, since that is how they
    // appear among the values read. Duplicates are left out, so -100000 declared both globally and
    // on the variable stays one marker and MissingAsNaN can still use its fast path.
    for (double d : numbers) {
        if (std::isnan(d))
            rule.bNaNMarker = true;
        else if (std::optional<double> v = file.AsObsValue(d); v && !rule.IsMarker(*v))
            rule.markers.push_back(*v);
    }
    // Fetched after the markers are complete, because a fill value that is already declared
    // missing must not be counted as unwritten.
    rule.fill = file.GetObsFillValue();
    if (rule.fill && (rule.IsMarker(*rule.fill) || (rule.bNaNMarker && std::isnan(*rule.fill))))
        rule.fill.reset(); // declared missing already
    return rule;
}

void ShowNetCDFFailure(const char* sWhat, const std::string& sFile, const CNetCDFException& e)
{
    std::string msg =
        std::string("Failed to ") + sWhat + " MVACDF file " + sFile + ":\n\n" + e.GetErrorMessage();
    KestErrorMsg(nullptr, msg.c_str());
}

} // namespace

CMVACDFImpExpHandler::CMVACDFImpExpHandler()
{
    m_sHandlerName = "MVACDF 2.0";
    m_sImportFilter = "MVACDF|*.cdf|";
    m_nImport = 1;
    m_sExportFilter = "MVACDF|*.cdf|";
    m_nExport = 1;
}

// DoExportFile accepts only a sink of the type made here, since it hands the open file over
// through SetTarget.
std::unique_ptr<CExportInterface> CMVACDFImpExpHandler::GetExportInterface(int32_t AiMethod, const FORMATETC*)
{
    if (!VCHECK(AiMethod != emClipboardExport, "CMVACDFImpExpHandler::GetExportInterface-1"))
        return nullptr;
    return std::make_unique<CMVACDFExpInterface>(AiMethod, m_sHandlerName.c_str());
}

// Checks the sizes and asks the target before InitImport, so a refusal up to that point leaves no
// import begun. netCDF failures are shown to the user here; other exceptions pass on to the
// caller.
int32_t CMVACDFImpExpHandler::DoImportFile(const std::string& sFileName, CImportInterface* pTarget)
{
    if (!VCHECK(pTarget != nullptr, "CMVACDFImpExpHandler::DoImportFile-1"))
        return IMPEXP_FAILED;
    try {
        // The error code form does not throw. A path that does not exist passes this test and is
        // left for Open to report.
        std::error_code ec;
        auto st = std::filesystem::status(sFileName, ec);
        if (std::filesystem::exists(st) && !std::filesystem::is_regular_file(st))
            throw CNetCDFException(-51); // only regular files are read
        CMVACDFFile file;
        file.SetReadOnly(true);
        SMvaCdfSizes sz = file.Open(sFileName);
        // Every attribute is read before anything reaches the target, and each is optional.
        SMissingRule rule = MissingRule(file);
        SMvaCdfDataSetAttrs attrs = file.ReadGlobalAttr();

        const int64_t C = sz.nofCol, R = sz.nofRowsPerObs, O = sz.nofObs;
        // Multiplied in 64 bits so that too large a table is seen instead of wrapping: 100000
        // observations of 50000 rows give 5000000000 rows, which is refused because rows are
        // numbered in int32_t.
        const int64_t nRows = O * R;
        if (nRows > std::numeric_limits<int32_t>::max() || C > std::numeric_limits<int32_t>::max())
            throw CNetCDFException(-40);
        // The sizes must fit the file: its values and names take at least this many bytes.
        const int t = file.GetDataTypeNC();
        const uint64_t nValueBytes = t == NC_BYTE ? 1 : t == NC_SHORT ? 2 : t == NC_DOUBLE ? 8 : 4;
        // Guards against sizes in the header that the file cannot contain, before memory is taken
        // for them. With 1000 columns, one row, doubles and names of 255 an observation takes 8255
        // bytes; a file of 1048576 bytes has room for 127, so up to 128 observations pass.
        // Dividing the file size avoids a product that could overflow, and the test for 0 protects
        // the division.
        const uint64_t nFileBytes = std::filesystem::file_size(sFileName, ec);
        const uint64_t nPerObs = uint64_t(C) * uint64_t(R) * nValueBytes + uint64_t(sz.stringlen);
        if (ec || uint64_t(sz.stringlen) > std::max<uint64_t>(nFileBytes, 255) ||
            (O > 1 && (nPerObs == 0 || uint64_t(O - 1) > nFileBytes / nPerObs)))
            throw CNetCDFException(NC_ENOTNC);
        // Cell ranges are zero-based and include their last index, hence the - 1.
        CCellRange data(0, int32_t(nRows - 1), 0, int32_t(C - 1));
        CCellRange varNames(0, 0, 0, int32_t(C - 1));
        CCellRange samNames(0, int32_t(nRows - 1), 0, 0);
        if (!pTarget->CanImport(data, varNames, samNames))
            return IMPEXP_FAILED;
        pTarget->InitImport();
        // Covers every early exit from here on; it is released only after ExitImport has run at
        // the end.
        CImportGuard guard(pTarget);

        pTarget->m_nFocus = FOCUS_VARNAMES;
        std::vector<std::string> headers = file.ReadColumnHeaders();
        // Headers beyond the column count are ignored, and with fewer headers the remaining
        // columns get no name.
        for (size_t i = 0; i < headers.size() && int64_t(i) < C; ++i)
            pTarget->PutText(0, int32_t(i), headers[i].c_str());

        std::vector<double> block, row(static_cast<size_t>(C));
        std::vector<std::string> blockNames;
        int64_t nUnwritten = 0;
        // Observations a block at a time, of about 128K values (1 MB): a block is still in the cache
        // when its rows are taken.
        const int64_t nPerBlock =
            std::clamp<int64_t>((int64_t(1) << 17) / std::max<int64_t>(C * R, 1), 1, 4096);
        for (int64_t k0 = 0; k0 < O; k0 += nPerBlock) {
            const int64_t nBlock = std::min(nPerBlock, O - k0);
            // Observations are numbered from 1 in the file class but from 0 in this loop.
            file.ReadObsBlock(int32_t(k0 + 1), int32_t(nBlock), blockNames, block);
            // The pointer steps below rely on exactly these sizes, so a short block must stop the
            // import here.
            if (int64_t(block.size()) != C * R * nBlock || int64_t(blockNames.size()) != nBlock)
                throw CNetCDFException(-40);
            for (int64_t k = k0; k < k0 + nBlock; ++k) {
                const std::string& name = blockNames[size_t(k - k0)];
                // Within an observation the values lie column by column, R apart. With C = 3 and R
                // = 2, row 1 is found at offsets 1, 3 and 5, which is the start values + r and the
                // stride R passed to MissingAsNaN.
                const double* values = block.data() + size_t((k - k0) * C * R);
                for (int64_t r = 0; r < R; ++r) {
                    // Rows of one observation follow each other and share its name: with R = 2,
                    // row 1 of observation 4 (counted from 0) becomes table row 9.
                    const int32_t t = int32_t(k * R + r);
                    // The target's focus is switched before each kind of cell, as names and data
                    // alternate row by row.
                    pTarget->m_nFocus = FOCUS_SAMNAMES;
                    pTarget->PutText(t, 0, name.c_str());
                    pTarget->m_nFocus = FOCUS_DATA;
                    // The row as one run with its missing cells as NaN; a NaN that nothing declares
                    // missing is a value that cannot be kept, delivered cell by cell.
                    if (MissingAsNaN(values + r, size_t(C), size_t(R), rule, row.data(), nUnwritten)) {
                        pTarget->PutValueRun(t, 0, false, row.data(), int32_t(C));
                        continue;
                    }
                    // The row buffer already has NaN for missing cells, but for the stray ones
                    // too. The stray test therefore looks at the raw value first, and only the
                    // remaining NaNs become blanks.
                    for (int64_t c = 0; c < C; ++c) {
                        const double v = values[size_t(c * R + r)];
                        if (rule.IsStrayNaN(v) || !std::isnan(row[size_t(c)]))
                            pTarget->PutValue(t, int32_t(c), v);
                        else
                            pTarget->PutBlank(t, int32_t(c));
                    }
                }
            }
        }
        // Passed on once as the total over all blocks, because MissingAsNaN adds to the same
        // counter for every row.
        pTarget->CountUnwritten(nUnwritten);
        // Both the description number and its column range count from 1, so the last valid end
        // column is C itself. A description without a sensor name gets one from its number, such
        // as "Description 3".
        for (int32_t d = 1; d <= sz.nofVarDescr; ++d) {
            SVarDescription vd = file.ReadVariableDescription(d);
            if (vd.nStartCol < 1 || vd.nStartCol > vd.nEndCol || vd.nEndCol > C)
                continue; // a description outside the columns names no set
            CSet set(vd.nStartCol, vd.nEndCol);
            set.SetSetType(SET_ANYVARS);
            set.SetSetName(vd.sSensorName.empty() ? "Description " + std::to_string(d) : vd.sSensorName);
            pTarget->PutSetUpdate(set);
        }
        // attrs.values and kMvaCdfInstrParams are matched by index, so their order must stay the
        // same.
        for (size_t k = 0; k < 6; ++k) {
            const std::optional<std::string>& v = attrs.values[k];
            if (v && v->find_first_not_of(" \t\r\n") != std::string::npos) // the target takes no empty value
                pTarget->PutInstrParam((std::string(kMvaCdfInstrParams[k]) + " = " + *v).c_str());
        }
        file.Close();
        pTarget->ExitImport();
        guard.Release();
        return IMPEXP_OK;
    } catch (const CNetCDFException& e) {
        ShowNetCDFFailure("import", sFileName, e);
        // The guard was destroyed before this handler began, so the flag is asked whether the
        // import still has to be ended.
        if (pTarget->m_bImportStarted)
            pTarget->ExitImport();
        return IMPEXP_FAILED;
    }
}

// Runs in the order choose, scan, write, commit. Nothing is written before the chooser has agreed
// and both sets are known to exist and to hold something.
int32_t CMVACDFImpExpHandler::DoExportFile(const std::string& sFileName, CRawData* pDoc,
                                           CExportInterface* pSink)
{
    auto* pOwn = dynamic_cast<CMVACDFExpInterface*>(pSink);
    if (!VCHECK(pDoc && pOwn, "CMVACDFImpExpHandler::DoExportFile-1"))
        return IMPEXP_FAILED;
    SMvaCdfExportChoice choice;
    const CInstrumentInfo& info = pDoc->GetInstrumentInfo();
    // Only parameters the table has are prefilled; the others stay empty for the chooser to see.
    for (size_t k = 0; k < 6; ++k)
        if (info.HasInstrParam(kMvaCdfInstrParams[k]))
            choice.attrs[k] = info.GetInstrParam(kMvaCdfInstrParams[k]);
    // Holds the fallback scope for the rest of the function, so pScope stays valid; it is built
    // only if no export scope was given.
    std::optional<CRawDataScopeInfo> ownScope;
    CScopeInfo* pScope = m_pExportScope ? m_pExportScope : &ownScope.emplace(pDoc);
    if (!Chooser().ChooseExport(*pDoc, pScope, choice))
        return IMPEXP_NOTHING;
    // Looked up after the chooser has returned, because it may have changed the names or defined
    // new sets.
    const CSet* pSams = pDoc->GetSamSet(choice.sSamSet.c_str());
    const CSet* pVars = pDoc->GetVarSet(choice.sVarSet.c_str());
    if (!VCHECK(pSams && pVars, "CMVACDFImpExpHandler::DoExportFile-2"))
        return IMPEXP_FAILED;
    const int32_t cx = pVars->GetSize(false), cy = pSams->GetSize(false);
    if (!VCHECK(cx > 0 && cy > 0, "CMVACDFImpExpHandler::DoExportFile-3"))
        return IMPEXP_FAILED;
    try {
        // A real -100000 in the block would read back as missing: NaN marks missing cells then.
        CMarkerScan scan;
        // InitExport wants a file to work on; the scan's own methods write nothing to this one.
        plat::CMemFile none;
        scan.InitExport(&none, "", cy, cx, 0);
        CImpExpHandler::ExportCrossSetByColumn(*pDoc, *pSams, *pVars, &scan);
        scan.ExitExport();
        const bool bNaN = scan.m_bFound;

        // Declared before the netCDF file object, so when an exception unwinds, that object is
        // destroyed first. Commit is reached only after Close, which means a failed export does
        // not get that far.
        plat::CSafeSave save(sFileName, false, plat::ELinkTarget::writeThrough);
        CMVACDFFile file;
        file.Create(ExportWritePath(save.WritePath()), cx, 0, "double", 255, 1);
        int nOldFill = 0; // every value of every record is written: no fill values first
        if (int st = nc_set_fill(file.GetNcid(), NC_NOFILL, &nOldFill); st != NC_NOERR)
            throw CNetCDFException(st);
        file.WriteGlobalAttr(choice.attrs);
        // MissingRule takes any text other than "NaN" as -100000, so both choices read back as
        // they were meant.
        file.WriteAddGlobalAttr("missing_value", bNaN ? "NaN" : "-100000");
        // Has to come before InitExport, which checks that a target is there. The scope below ends
        // the guard while the target is still set, since ExitExport may have a last block to
        // write.
        pOwn->SetTarget(&file, bNaN);
        {
            CExportGuard guard(pSink);
            pSink->InitExport(&save.File(), "", cy, cx, 0);
            CImpExpHandler::ExportCrossSet(*pDoc, *pSams, *pVars, pSink);
            pSink->ExitExport();
        }
        // The sink outlives the local file object, so its pointer is cleared on this path and in
        // every handler below.
        pOwn->SetTarget(nullptr, false);
        file.SetDataMode(); // a file without headers still leaves define mode
        file.Close();
        save.Commit();
        return IMPEXP_OK;
    } catch (const CNetCDFException& e) {
        pOwn->SetTarget(nullptr, false);
        ShowExportFailure("MVACDF", sFileName, e.GetErrorMessage());
        return IMPEXP_FAILED;
    } catch (const plat::CFileException& e) { // the new file could not be made
        pOwn->SetTarget(nullptr, false);
        ShowExportFailure("MVACDF", sFileName, FileFailureReason(e));
        return IMPEXP_FAILED;
    } catch (const CInternErrException&) {
        // An internal error goes on to the caller unchanged instead of becoming a result code; the
        // sink is detached first, as the file object no longer exists.
        pOwn->SetTarget(nullptr, false);
        throw;
    } catch (const std::exception&) {
        // Other failures are reported by the result code alone, without a message from here.
        pOwn->SetTarget(nullptr, false);
        return IMPEXP_GENERAL;
    }
}

// --- the writer ----------------------------------------------------------------------------------

CMVACDFExpInterface::CMVACDFExpInterface(int32_t nMethod, const char* sName)
    : CExportInterface(nMethod, sName)
{}

// Needs both a started export and a target, so the Put methods can use the file pointer without
// testing it again.
bool CMVACDFExpInterface::Started(const char* sTag) const
{
    return VCHECK_EXPR(m_bExportStarted && m_pMVACDFFile, "m_bExportStarted", sTag);
}

// Resets the state left by an earlier export, so one sink can be used again.
int32_t CMVACDFExpInterface::InitExport(plat::CFile* ApFile, const char* sSourceID, int32_t nRows,
                                        int32_t nCols, int32_t nKind)
{
    VCHECK(m_pMVACDFFile != nullptr, "CMVACDFExpInterface::InitExport-1");
    m_nObsLen = size_t(nCols > 0 ? nCols : 0);
    // About four megabytes of values per block.
    m_nBlockObs = std::clamp<size_t>((size_t(1) << 19) / std::max<size_t>(m_nObsLen, 1), 1,
                                     size_t(nRows > 0 ? nRows : 1));
    // m_aObsValues keeps one slot of m_nObsLen values at its end for the observation being filled,
    // after the completed ones. Reserving a full block avoids moving the values as slots are
    // added.
    m_aObsValues.assign(m_nObsLen, 0.0);
    m_aObsValues.reserve(m_nObsLen * m_nBlockObs);
    m_aObsNames.clear();
    m_aObsTimes.clear();
    m_lsVarNames.clear();
    m_sSamName.clear();
    return CExportInterface::InitExport(ApFile, sSourceID, nRows, nCols, nKind);
}

void CMVACDFExpInterface::ExitExport()
{
    // Names are added only for completed observations, so an empty list means nothing is waiting,
    // and a half-filled observation is dropped. Nothing is written while an exception is
    // unwinding, when a second one from WriteBlock could end the program.
    if (m_pMVACDFFile && m_bExportStarted && !m_aObsNames.empty() && std::uncaught_exceptions() == 0)
        WriteBlock();
    m_aObsNames.clear();
    m_aObsTimes.clear();
    CExportInterface::ExitExport();
}

// A single cell is a run of one, so the last column completes the observation here too.
void CMVACDFExpInterface::PutValue(int32_t nRow, int32_t nCol, double dValue)
{
    PutValueRun(nRow, nCol, &dValue, 1);
}

// The row number is not used: values belong to the observation now being filled, so rows must
// arrive one after another with the last column last. A cell that is never put before that keeps
// the 0.0 of its slot and is not marked missing.
void CMVACDFExpInterface::PutValueRun(int32_t /*nRow*/, int32_t nCol, const double* pValues, int32_t n)
{
    if (!Started("CMVACDFExpInterface::PutValue-1"))
        return;
    // Added as size_t so that a large column and count cannot overflow int32_t and slip past the
    // limit.
    if (!VCHECK(nCol >= 0 && n >= 0 && size_t(nCol) + size_t(n) <= m_nObsLen,
                "CMVACDFExpInterface::PutValue-2"))
        return;
    const double dMissing = m_bNaNMissing ? std::numeric_limits<double>::quiet_NaN() : kCdfMissing;
    // Points into the last slot. With 3 columns and 2 completed observations the vector has 9
    // values, the slot starts at 6, and column 1 is written at 7.
    double* out = m_aObsValues.data() + (m_aObsValues.size() - m_nObsLen) + size_t(nCol);
    for (int32_t k = 0; k < n; ++k)
        out[k] = IsMiss(pValues[k]) ? dMissing : pValues[k];
    // An empty run is excluded, since one placed just past the last column would otherwise
    // complete an observation.
    if (n > 0 && size_t(nCol) + size_t(n) == m_nObsLen)
        EndObservation();
}

// Takes the name last given to PutSamName, which therefore has to arrive before the row's last
// value. The name is cut to the length the file allows, and the time's last field is in tenths of
// a millisecond, so 250 ms goes in as 2500.
void CMVACDFExpInterface::EndObservation()
{
    SMvaCdfTime t = MvaCdfNow();
    m_aObsTimes.push_back({t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond * 10});
    m_aObsNames.push_back(CutUtf8(m_sSamName, m_pMVACDFFile->GetStringLen()));
    // Either way one zeroed slot is ready afterwards: WriteBlock starts over with a single slot,
    // the other branch appends one.
    if (m_aObsNames.size() == m_nBlockObs)
        WriteBlock();
    else
        m_aObsValues.resize(m_aObsValues.size() + m_nObsLen, 0.0);
}

void CMVACDFExpInterface::WriteBlock()
{
    // No count is passed along with the value pointer; the names and times have one entry per
    // completed observation, and the open slot at the end of the values has none.
    m_pMVACDFFile->WriteObsBlock(m_aObsNames, m_aObsTimes, m_aObsValues.data());
    m_aObsNames.clear();
    m_aObsTimes.clear();
    // Shrinks the vector to one slot but keeps its reserved memory for the next block.
    m_aObsValues.assign(m_nObsLen, 0.0);
}

void CMVACDFExpInterface::PutLevelledValue(int32_t nRow, int32_t nCol, float fStored, const CVarProps& props)
{
    if (!Started("CMVACDFExpInterface::PutLevelledValue-1"))
        return;
    double d = 0;
    // A cell without a number must still be put: if it is the last column, leaving it out would
    // keep the observation from being completed.
    if (LevelledNumber(fStored, props, &d, "CMVACDFExpInterface::PutLevelledValue-2"))
        PutValue(nRow, nCol, d);
    else
        PutMissing(nRow, nCol);
}

void CMVACDFExpInterface::PutText(int32_t, int32_t, const char*)
{
    ReportNotImplemented("CMVACDFExpInterface::PutText");
}

void CMVACDFExpInterface::PutMissing(int32_t nRow, int32_t nCol)
{
    if (!Started("CMVACDFExpInterface::PutMissing-1"))
        return;
    // Sent as the program's own missing value, which PutValueRun recognises and replaces by NaN or
    // -100000 as SetTarget chose.
    PutValue(nRow, nCol, double(fMissing));
}

void CMVACDFExpInterface::PutVarProps(int32_t, const CVarProps&)
{
    // Properties are not stored in the file; the call just checks that an export is running.
    Started("CMVACDFExpInterface::PutVarProps-1");
}

void CMVACDFExpInterface::PutSamProps(int32_t, const CSamProps&)
{
    Started("CMVACDFExpInterface::PutSamProps-1");
}

void CMVACDFExpInterface::PutVarName(int32_t nCol, const CName& name)
{
    if (!Started("CMVACDFExpInterface::PutVarName-1"))
        return;
    // Names are appended without regard to nCol, so they have to come in column order. The call
    // for the last column writes the whole list at once.
    m_lsVarNames.push_back(name.GetName());
    if (nCol + 1 == m_nCols)
        m_pMVACDFFile->WriteColumnHeaders(m_lsVarNames);
}

void CMVACDFExpInterface::PutSamName(int32_t, const CName& name)
{
    if (!Started("CMVACDFExpInterface::PutSamName-1"))
        return;
    // Kept until EndObservation uses it, so the name comes before the values of its row.
    m_sSamName = name.GetName();
}

void CMVACDFExpInterface::PutInstrumentInfo(const CInstrumentInfo&)
{
    ReportNotImplemented("CMVACDFExpInterface::PutInstrumentInfo");
}

void CMVACDFExpInterface::PutSets(const CSetList&)
{
    ReportNotImplemented("CMVACDFExpInterface::PutSets");
}

namespace {

// Returns a reference to the one slot shared by the whole program, so the setter can assign
// through it and Chooser can read it. It starts out null.
CMvaCdfChooser*& InstalledMvaCdfChooser()
{
    static CMvaCdfChooser* p = nullptr;
    return p;
}

} // namespace

// Only the pointer is kept, so the chooser must live as long as it is installed; passing null
// takes it out again.
void SetInstalledMvaCdfChooser(CMvaCdfChooser* p)
{
    InstalledMvaCdfChooser() = p;
}

// The handler's own chooser wins over the installed one, and the direct one is the fallback, so
// there is always an object to return. The choice is made anew at each call, so a chooser
// installed later still takes effect.
CMvaCdfChooser& CMVACDFImpExpHandler::Chooser()
{
    if (m_pChooser)
        return *m_pChooser;
    if (CMvaCdfChooser* p = InstalledMvaCdfChooser())
        return *p;
    return m_Direct;
}
