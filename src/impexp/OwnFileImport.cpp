/*
 * Imports matrices from the program's own data and result files into an import target such as a
 * table. DoImportFile loads the file by its type code, builds a list of offered matrices and lets
 * a chooser select among them. It then opens a view of each selected matrix, checks that they fit
 * together, and only after the target accepts the ranges does it write values, properties and
 * names. The helpers above it deal with matrices that exist once per number of components, with
 * filter texts and with dimension kinds. Expected refusals come back as status codes, and file
 * exceptions end as an error message.
 */
#include "impexp/OwnFileImport.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "datatable/Data.h"
#include "impexp/ImportContext.h"
#include "impexp/ImportInterface.h"
#include "impexp/MatrixPlacement.h"
#include "impexp/SpectrumCommon.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixDesc.h"
#include "matrix/MatrixInfo.h"
#include "numeric/Msg.h"
#include "results/Res3DData.h"
#include "results/ResMCRData.h"
#include "sets/SetTypes.h"
#include "store/KestFile.h"
#include "store/KestStdFile.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace {

// These matrices exist once per number of components, so they are opened through ComponentView
// with the number the user entered, not through CreateMatrixInfo.
bool IsComponentItem(int32_t ftc, int32_t id)
{
    return (ftc == FTC_RES_MCR && (id == 157 || id == 158)) ||
           (ftc == FTC_RES_3DPLS && (id == 37 || id == 39 || id == 42));
}

// The per-component view of k components.
std::unique_ptr<CMatrixInfo> ComponentView(CData& data, int32_t ftc, int32_t id, int32_t k)
{
    // An object whose class does not fit the type code falls through to null, which the caller
    // takes as nothing to offer or, after the choice, as a damaged file.
    if (ftc == FTC_RES_MCR)
        if (auto* p = dynamic_cast<CResMCRData*>(&data))
            return p->GetCompMatrixInfo(k, id);
    if (ftc == FTC_RES_3DPLS)
        if (auto* p = dynamic_cast<CRes3DData*>(&data))
            return id == 37 ? p->GetCompMatrixInfo(k, 37) : p->GetRegCoefMatrixInfo(k, id == 42);
    return nullptr;
}

CMatrixItem Item(const std::string& sFile, const CMatrix& m, int32_t id, const std::string& sName)
{
    CMatrixItem it;
    it.sFile = sFile;
    it.sName = sName;
    it.nId = id;
    it.nWidth = m.GetWidth();
    it.nHeight = m.GetHeight();
    it.nDepth = m.GetDepth();
    it.nFirstPlane = m.GetStartPln();
    // A matrix with a single plane gets -1, as it has no plane dimension to describe.
    it.nPlaneKind = m.GetDepth() > 1 ? m.GetPlnKind() : -1;
    return it;
}

// "PCs:" as a whole number, -1 otherwise.
int32_t ParsePCs(const std::string& s)
{
    int32_t n = -1;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), n);
    // The entire text must be a number: "3" gives 3, while "", " 3" and "3a" give -1, as does a
    // number too large for 32 bits. Since -1 lies below every lower limit used later, bad text
    // fails the same range check as a wrong number.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() ? n : -1;
}

// pItem points into the list of offered items, so that list must not grow or be reordered while a
// selection exists. The view is owned here and is released with the selection.
struct SChosen {
    const CMatrixItem* pItem = nullptr;
    std::unique_ptr<CMatrixInfo> mi;
    std::vector<int32_t> planes; ///< absolute plane numbers
};

// The input matrices of a result, and the data matrix of a table, keep what their variables are
// (categories with their levels, designed and mixture variables); other matrices give plain ones.
bool KeepsVariableKinds(int32_t ftc, int32_t id)
{
    return id == 1 || id == 2 || id == 3 || (id == 0 && IsDataFileType(ftc));
}

// KindName takes the first pattern that matches, so the wildcard regression entry must stay last:
// a ".40D" file also fits "*.4?D" but has to be named an MLR result. The data table entry must
// stay first, because KindName reads it by index.
constexpr SOwnImportFilter kOwnFilters[] = {
    {0, "Data Table|*.00D|"},
    {1, "PCA Result|*.11D|"},
    {3, "MLR Result|*.40D|"},
    {4, "Response Surface Result|*.21D|"},
    {5, "Analysis Of Effects Result|*.20D|"},
    {6, "Statistics Result|*.10D|"},
    {7, "Classification Result|*.31D|"},
    {8, "Prediction Result|*.30D|"},
    {9, "MSC Result|*.50D|"},
    {30, "3 Way Prediction Result|*.32D|"},
    {33, "EMSC Result|*.51D|"},
    {34, "MCR Result|*.12D|"},
    {2, "Regression Result|*.4?D|"},
};

std::string_view FilterName(std::string_view f)
{
    return f.substr(0, f.find('|'));
}

std::string_view FilterPattern(std::string_view f)
{
    // The pattern is the text between the first two bars: "PCA Result|*.11D|" gives "*.11D".
    // Without a second bar the rest of the text counts, and without any bar the pattern is empty.
    const size_t a = f.find('|');
    if (a == std::string_view::npos)
        return {};
    const size_t b = f.find('|', a + 1);
    return f.substr(a + 1, b == std::string_view::npos ? std::string_view::npos : b - a - 1);
}

// The name of what a file of the type code holds, as the dialog's title gives it: the handler's
// own filter name when its pattern covers the type, else the name of the filter that does (every
// data table is a "Data Table").
std::string KindName(int32_t ftc, std::string_view sOwnFilter)
{
    std::string sExt;
    FTC2EXT(ftc, sExt);
    // Patterns are matched against file names, so the type's extension is given a dummy stem.
    const std::string sFile = "x" + sExt;
    if (spectrum::MatchesPatterns(sFile, FilterPattern(sOwnFilter)))
        return std::string(FilterName(sOwnFilter));
    if (IsDataFileType(ftc))
        return std::string(FilterName(kOwnFilters[0].sFilter));
    for (const SOwnImportFilter& f : kOwnFilters)
        if (spectrum::MatchesPatterns(sFile, FilterPattern(f.sFilter)))
            return std::string(FilterName(f.sFilter));
    return std::string(FilterName(sOwnFilter));
}

/// The smallest number of components of a resolution's list whose solution holds a value: the
/// entries before it stand for solutions the run did not compute (every value missing). 0 when no
/// entry holds one.
int32_t FirstHeldSolution(const CMatrixList& list)
{
    // Entry i stands for i + 1 components. If the first entry is all missing and the second holds
    // one value, the result is 2. Null and empty entries are skipped, and only the first plane of
    // a matrix is examined.
    for (size_t i = 0; i < list.size(); ++i) {
        const CMatrix* m = list[i].get();
        if (!m || m->IsEmpty())
            continue;
        for (int32_t c = m->GetStartCol(); c < m->GetStartCol() + m->GetWidth(); ++c)
            for (int32_t r = m->GetStartRow(); r < m->GetStartRow() + m->GetHeight(); ++r)
                if (!IsMiss(m->GetValue(c, r, m->GetStartPln())))
                    return static_cast<int32_t>(i) + 1;
    }
    return 0;
}

// Column properties are passed to the target only for these kinds, and row properties only for the
// kinds in IsSamKind; other dimensions contribute just their names.
bool IsVarKind(int32_t k)
{
    return k == 1 || k == 2 || k == 27 || k == 34;
}

bool IsSamKind(int32_t k)
{
    return k == 3 || k == 6;
}

} // namespace

std::span<const SOwnImportFilter> OwnImportFilters()
{
    return kOwnFilters;
}

CVeltWinImpExpHandler::CVeltWinImpExpHandler(const char* sImportFilter)
{
    m_sHandlerName = "KestStdFile";
    m_sImportFilter = sImportFilter ? sImportFilter : "";
    m_nImport = 1;
    m_nExport = 0;
}

std::unique_ptr<CExportInterface> CVeltWinImpExpHandler::GetExportInterface(int32_t, const FORMATETC*)
{
    ReportNotImplemented("CVeltWinImpExpHandler::GetExportInterface-1");
    return nullptr;
}

int32_t CVeltWinImpExpHandler::DoExportFile(const std::string&, CRawData*, CExportInterface*)
{
    ReportNotImplemented("CVeltWinImpExpHandler::DoExportFile-1");
    return IMPEXP_FAILED;
}

int32_t CVeltWinImpExpHandler::DoImportFile(const std::string& sFileName, CImportInterface* pTarget)
{
    if (!VCHECK(pTarget != nullptr && !sFileName.empty(), "CVeltWinImpExpHandler::DoImportFile-1"))
        return IMPEXP_FAILED;
    // Clearing the title keeps one from an earlier import from surviving a failure. The write loop
    // also relies on it being empty, so that the first selected matrix names the document.
    m_sProposedDocTitle.clear();
    try {
        std::error_code ec;
        // This overload reports through ec and does not throw, so a missing path and a directory
        // both end as "file not found".
        if (!std::filesystem::is_regular_file(sFileName, ec))
            throw CExtFileException(plat::CFileException::fileNotFound, sFileName);
        const int32_t ftc = CKestStdFile::GetFileTypeCode(sFileName);
        if (!IsDataFileType(ftc) && !IsResultFileType(ftc))
            throw CExtFileException(FE_NOT_KEST_DATA_FILE, sFileName);
        // obj owns the loaded data for the rest of the import. The matrix views are declared later
        // and are therefore destroyed before it.
        std::unique_ptr<CFIB> obj = CQORAStdFile::NewFileableObject(ftc);
        auto* pData = dynamic_cast<CData*>(obj.get());
        if (!pData)
            throw CExtFileException(FE_NOT_KEST_DATA_FILE, sFileName);
        pData->Initialize();
        pData->FastLoadFromFile(sFileName.c_str(), MDS_MEMORY, true, false, false);
        ImportSetCurFileTypeCode(ftc);

        // The offered matrices, then the per-component ones.
        std::vector<CMatrixItem> items;
        SMatrixDlgSetup setup;
        if (std::unique_ptr<CMatrixDescList> descs = pData->CreateMatrixDescList()) {
            for (const auto& d : *descs) {
                // A matrix without values offers nothing to import.
                const CMatrix* m = d ? pData->FindMatrix(d->GetMatrixId()) : nullptr;
                if (m && !m->IsEmpty())
                    items.push_back(Item(sFileName, *m, d->GetMatrixId(), d->GetName()));
            }
        }
        // nFirst: the smallest number of components offered.
        auto addComponent = [&](int32_t id, size_t count, int32_t nFirst = 1) {
            // The view of the smallest offered number supplies the dimensions shown for the whole
            // list. A list without that view is left out of the offer.
            std::unique_ptr<CMatrixInfo> mi = ComponentView(*pData, ftc, id, nFirst);
            if (!mi || !mi->GetMatrixPtr())
                return;
            CMatrixItem it = Item(sFileName, mi->GetMatrix(), id, mi->GetMatrix().GetName());
            // This changes only the width shown in the offer; the sizes used for placing come from
            // the opened matrix.
            if (id == 158)
                it.nWidth = 1;
            if (ftc == FTC_RES_MCR)
                it.nPlaneKind = 1;
            it.nNumComps = static_cast<int32_t>(count);
            it.nFirstComp = nFirst;
            items.push_back(it);
        };
        if (ftc == FTC_RES_MCR) {
            // A resolution offers its solutions from the smallest it holds.
            if (auto* p = dynamic_cast<CResMCRData*>(pData)) {
                for (const int32_t id : {157, 158}) {
                    const CMatrixList& list =
                        id == 157 ? p->GetEstimatedConcList() : p->GetEstimatedSpecList();
                    // When no solution holds a value the search gives 0, which is raised to 1
                    // because these lists have no entry for 0 components.
                    addComponent(id, list.size(), std::max(FirstHeldSolution(list), 1));
                }
            }
        } else if (ftc == FTC_RES_3DPLS) {
            auto* p = dynamic_cast<CRes3DData*>(pData);
            addComponent(39, p ? p->GetRegCoefList().size() : 0);
            addComponent(42, p ? p->GetRegCoefWList().size() : 0);
            addComponent(37, p ? p->GetXResList().size() : 0);
            setup.bComponentMode = true;
        }
        // The planes columns are shown when some matrix has planes or components to choose.
        setup.b3DMode = std::any_of(items.begin(), items.end(),
                                    [](const CMatrixItem& it) { return it.nDepth > 1 || it.nNumComps > 0; });
        setup.sTitle = "Import from " + KindName(ftc, m_sImportFilter);
        SMatrixChoice choice;
        choice.bInsertNames = true;
        if (!MatrixChooser().ChooseMatrices(setup, items, choice))
            return IMPEXP_NOTHING;

        // The matrices of the chosen items first: every size below comes from what is read.
        std::vector<SChosen> chosen;
        for (const CMatrixItem& it : items) {
            if (!it.bSelected)
                continue;
            SChosen c;
            c.pItem = &it;
            if (IsComponentItem(ftc, it.nId)) {
                // The X residuals are counted from 0 components, the other lists from 1; a
                // resolution's from the smallest it holds.
                const int32_t k = ParsePCs(choice.sPCs);
                // With five list entries, matrix 37 accepts 0 to 4 and the other 3DPLS lists 1 to
                // 5. A resolution with four entries whose first held solution is 2 accepts 2 to 4,
                // as its upper limit is the list length itself.
                const int32_t lo =
                    ftc == FTC_RES_3DPLS && it.nId == 37 ? 0 : (ftc == FTC_RES_MCR ? it.nFirstComp : 1);
                const int32_t hi = ftc == FTC_RES_MCR ? it.nNumComps : lo + it.nNumComps - 1;
                if (k < lo || k > hi) {
                    InformationMsg("Please enter a PC no. between %ld and %ld", static_cast<long>(lo),
                                   static_cast<long>(hi));
                    return IMPEXP_FAILED;
                }
                c.mi = ComponentView(*pData, ftc, it.nId, k);
            } else {
                c.mi = pData->CreateMatrixInfo(it.nId, false);
            }
            // The matrix offered is not there as the file describes it: a damaged file.
            if (!c.mi || !c.mi->GetMatrixPtr())
                throw CExtFileException(FE_NOT_KEST_FILE, sFileName);
            CMatrix& m = c.mi->GetMatrix();
            m.SetDataStorage(MDS_MEMORY);
            if (it.nId == 157 || it.nId == 158) {
                // For these two matrices the planes in the choice are ignored and the first plane
                // is read.
                c.planes = {m.GetStartPln()};
            } else {
                // The entries of one per-component list have the planes of the one offered; a
                // file whose entries differ is damaged.
                for (int32_t p : it.planes)
                    if (p < m.GetStartPln() || p >= m.GetStartPln() + m.GetDepth())
                        throw CExtFileException(FE_NOT_KEST_FILE, sFileName);
                c.planes = it.planes;
            }
            // One selected matrix without a plane ends the whole import, even if others have
            // planes. Nothing has been written to the target yet.
            if (c.planes.empty())
                return IMPEXP_NOTHING;
            chosen.push_back(std::move(c));
        }
        if (chosen.empty())
            return IMPEXP_OK;
        // The sums are 64-bit so that width or height times planes cannot overflow before
        // MatrixBlockRanges sees the totals. Three planes of 10 rows by 4 columns need 10 by 12
        // cells as columns, or 30 by 4 as rows. A zero in the shared dimension means that no
        // matrix has set it yet.
        int64_t rows = 0, cols = 0;
        for (const SChosen& c : chosen) {
            const CMatrix& m = c.mi->GetMatrix();
            const int64_t np = static_cast<int64_t>(c.planes.size());
            if (choice.bAsColumns) {
                cols += static_cast<int64_t>(m.GetWidth()) * np;
                if (rows == 0) {
                    rows = m.GetHeight();
                } else if (rows != m.GetHeight()) {
                    InformationMsg("Matrices placed side by side must have the same number of rows.");
                    return IMPEXP_FAILED;
                }
            } else {
                rows += static_cast<int64_t>(m.GetHeight()) * np;
                if (cols == 0) {
                    cols = m.GetWidth();
                } else if (cols != m.GetWidth()) {
                    InformationMsg(
                        "Matrices placed one below the other must have the same number of columns.");
                    return IMPEXP_FAILED;
                }
            }
        }
        SMatrixBlockRanges ranges;
        if (const int32_t nStatus = MatrixBlockRanges(rows, cols, choice.bInsertNames, ranges);
            nStatus != IMPEXP_OK)
            return nStatus;
        // Only a single matrix has one plane layout to propose as defaults; with several selected
        // this call is skipped.
        if (chosen.size() == 1) {
            const CMatrix& m = chosen[0].mi->GetMatrix();
            const int32_t np = static_cast<int32_t>(chosen[0].planes.size());
            if (choice.bAsColumns)
                pTarget->Set3DModeDefaults(np, m.GetWidth(), m.GetHeight(), 0);
            else
                pTarget->Set3DModeDefaults(m.GetWidth(), 0, np, m.GetHeight());
        }
        // The target is asked before InitImport, so a refusal leaves no import begun.
        if (!pTarget->CanImport(ranges.data, ranges.varNames, ranges.samNames))
            return IMPEXP_FAILED;
        pTarget->InitImport();
        // The guard covers everything between InitImport and Release, so an exception while
        // writing leaves through its destructor and not past an open import.
        CImportGuard guard(pTarget);
        const std::string title = CKestFile::SplitTitle(sFileName);
        int32_t nFormatType = 3, nDecimals = 4;
        ImportEditorFormat(nFormatType, nDecimals);
        SMatrixPlacement place;
        place.bAsColumns = choice.bAsColumns;
        for (const SChosen& c : chosen) {
            // The offsets are copied before Finish receives the placement at the end of the round,
            // so all writes for this matrix use the same origin.
            const int32_t rowOff = place.nRowOff, colOff = place.nColOff;
            const CMatrixItem& it = *c.pItem;
            CMatrixInfo& mi = *c.mi;
            const CMatrix& m = mi.GetMatrix();
            const int32_t W = m.GetWidth(), H = m.GetHeight(), np = static_cast<int32_t>(c.planes.size());
            if (m_sProposedDocTitle.empty()) {
                if (m.GetDepth() > 1 && np == 1) {
                    // When one plane of several was taken, its number goes into the title. With
                    // file title "Run", matrix "Scores" and plane 2 this gives "Run_Scores_2"; the
                    // four matrices listed below show the plane one higher, so 2 becomes 3.
                    int32_t p = c.planes[0];
                    if (it.nId == 159 || it.nId == 160 || it.nId == 162 || it.nId == 163)
                        ++p;
                    m_sProposedDocTitle = title + "_" + it.sName + "_" + std::to_string(p);
                } else if (ftc == FTC_RES_3DPLS &&
                           (it.nId == 37 || it.nId == 39 || it.nId == 40 || it.nId == 42 || it.nId == 43)) {
                    m_sProposedDocTitle = title + "_" + it.sName + "_" + choice.sPCs;
                } else {
                    m_sProposedDocTitle = title + "_" + it.sName;
                }
            }
            // These are the last cells of the whole block, inclusive. With colOff 1, four columns
            // and three planes side by side, lastCol is 1 + 12 - 1 = 12.
            const int32_t lastCol = choice.bAsColumns ? colOff + W * np - 1 : colOff + W - 1;
            const int32_t lastRow = choice.bAsColumns ? rowOff + H - 1 : rowOff + H * np - 1;
            pTarget->m_nFocus = FOCUS_DATA;
            for (int32_t k = 0; k < np; ++k) {
                // k is the position among the selected planes and pl the plane's number in the
                // matrix. Selecting planes 2 and 5 fills blocks 0 and 1 without a gap.
                const int32_t pl = c.planes[static_cast<size_t>(k)];
                for (int32_t col = 0; col < W; ++col)
                    for (int32_t row = 0; row < H; ++row) {
                        // Matrix coordinates need not start at 0, so the start column and row are
                        // added for reading, while the target positions use the plain offsets.
                        const double v = m.GetValue(m.GetStartCol() + col, m.GetStartRow() + row, pl);
                        if (choice.bAsColumns)
                            pTarget->PutValue(rowOff + row, colOff + k * W + col, v);
                        else
                            pTarget->PutValue(rowOff + k * H + row, colOff + col, v);
                    }
            }
            // Properties of variables (plain variables, except for the input matrices) and samples.
            if (IsVarKind(m.GetColKind()) && mi.HasColProps()) {
                // Side by side, each plane has its own copy of the columns and needs the
                // properties again. Stacked planes share their columns, so one pass is enough; for
                // samples below it is the other way round.
                for (int32_t k = 0; k < (choice.bAsColumns ? np : 1); ++k)
                    for (int32_t col = 0; col < W; ++col) {
                        const CVarProps* vp = mi.GetColProps(m.GetStartCol() + col);
                        if (!vp)
                            continue;
                        // The changes go into a copy, which leaves the properties of the loaded
                        // file as they are.
                        CVarProps p(*vp);
                        p.SetFormatType(nFormatType);
                        p.SetFormatPrecision(nDecimals);
                        if (!KeepsVariableKinds(ftc, it.nId)) {
                            p.SetVarType(VAR_RESPONSE);
                            p.SetDataType(DT_CONTINUOUS);
                            p.SetVarLevelType(VL_REAL_VALUE);
                            // A variable turned continuous must not keep category levels, so they
                            // are cleared along with the type change.
                            p.GetLevels().clear();
                        }
                        pTarget->PutVarProps(colOff + k * W + col, p);
                    }
            }
            if (IsSamKind(m.GetRowKind()) && mi.HasRowProps()) {
                for (int32_t k = 0; k < (choice.bAsColumns ? 1 : np); ++k)
                    for (int32_t row = 0; row < H; ++row)
                        if (const CSamProps* sp = mi.GetRowProps(m.GetStartRow() + row))
                            pTarget->PutSamProps(rowOff + k * H + row, *sp);
            }
            // Name lists are indexed from 0, unlike the matrix coordinates. A missing list, a list
            // that is too short or a null entry gives an empty name.
            auto name = [](const CNameList* pList, int32_t i) {
                return pList && i >= 0 && static_cast<size_t>(i) < pList->size() &&
                               (*pList)[static_cast<size_t>(i)]
                           ? (*pList)[static_cast<size_t>(i)]->GetName()
                           : std::string();
            };
            auto label = [&](const std::string& s, int32_t pl, bool bAdd) {
                if (!bAdd)
                    return s;
                // Column "A" of matrix "Scores" becomes "Scores_2:A" for plane 2 of a matrix with
                // several planes, and "Scores:A" for one with a single plane. The plane number
                // here is never raised by one as in the title.
                return m.GetDepth() > 1 ? it.sName + "_" + std::to_string(pl) + ":" + s : it.sName + ":" + s;
            };
            place.Finish(
                pTarget, it.sName, lastRow, lastCol, choice.bInsertNames,
                [&] {
                    // Column names go to row 0 and are repeated for each plane placed side by
                    // side. The matrix name is added only in that layout, where columns of
                    // different planes or matrices would otherwise carry equal names.
                    for (int32_t k = 0; k < (choice.bAsColumns ? np : 1); ++k)
                        for (int32_t col = 0; col < W; ++col)
                            pTarget->PutText(0, colOff + k * W + col,
                                             label(name(mi.GetColNames(), col),
                                                   c.planes[static_cast<size_t>(k)],
                                                   choice.bAsColumns && choice.bAddMatNameToColNames)
                                                 .c_str());
                },
                [&] {
                    // Row names go to column 0 under the mirrored rule: repeated for each stacked
                    // plane, with the matrix name added only when stacking.
                    for (int32_t k = 0; k < (choice.bAsColumns ? 1 : np); ++k)
                        for (int32_t row = 0; row < H; ++row)
                            pTarget->PutText(rowOff + k * H + row, 0,
                                             label(name(mi.GetRowNames(), row),
                                                   c.planes[static_cast<size_t>(k)],
                                                   !choice.bAsColumns && choice.bAddMatNameToRowNames)
                                                 .c_str());
                });
        }
        // Releasing comes first, so that the guard no longer acts once the normal ExitImport ends
        // the import.
        guard.Release();
        pTarget->ExitImport();
        return IMPEXP_OK;
    } catch (const CFileException& e) {
        // Unwinding has already destroyed the guard and the views when this message appears.
        // Exceptions of other types are not caught here and reach the caller.
        KestErrorMsg(&e, CaughtExceptionText("Importing interrupted", e).c_str());
        return IMPEXP_FAILED;
    }
}
