/*
 * Builds the texts shown around the result panes as fresh strings on each request. For the
 * identification bar, PlotIdentRows walks the pane's plots and their vectors, and fills a row from
 * each vector's specification and dimension texts; the bar then reads titles and cells by the same
 * column index. The status texts come from the document instead, and an absent optional means that
 * the warnings pane is hidden, which differs from a count of zero.
 */
#include "viewing/ResultPanes.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/Format.h"
#include "base/MatrixNames.h"
#include "plotting/DocData.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/PlotVector.h"
#include "plotting/SubView.h"
#include "results/ResData.h"
#include "store/KestStdFile.h"
#include "viewer/PreViewerDoc.h"
#include "viewer/ViewerDoc.h"

#include <array>
#include <filesystem>

std::string GetSourceDisplayName(const std::string& sPath)
{
    // Either separator ends the folder: names stored on other systems keep theirs.
    const size_t slash = sPath.find_last_of("/\\");
    // The folder goes first, so a dot in a folder name cannot cut the result. "C:\data\run.1.dat"
    // becomes "run.1", as only the last extension is dropped.
    std::string s = slash == std::string::npos ? sPath : sPath.substr(slash + 1);
    // A leading dot is part of the name: ".profile" stays whole instead of becoming empty.
    if (const size_t dot = s.rfind('.'); dot != std::string::npos && dot > 0)
        s.erase(dot);
    return s;
}

const char* PlotIdentColumnTitle(int32_t nColumn)
{
    // This order must match the cases of PlotIdentCell, or cells would appear under the wrong
    // title.
    static const std::array<const char*, kPlotIdentColumns> titles = {
        "Curve", "Axis", "Source", "Matrix/Set", "Row", "Column", "Plane"};
    return nColumn >= 0 && nColumn < kPlotIdentColumns ? titles[static_cast<size_t>(nColumn)] : "";
}

const std::string& PlotIdentCell(const SPlotIdentRow& r, int32_t nColumn)
{
    // The function returns a reference, so the empty text for an unknown column has to outlive the
    // call. The other references are valid only as long as the row.
    static const std::string none;
    switch (nColumn) {
    case 0:
        return r.sCurve;
    case 1:
        return r.sAxis;
    case 2:
        return r.sSource;
    case 3:
        return r.sMatrix;
    case 4:
        return r.sRow;
    case 5:
        return r.sColumn;
    case 6:
        return r.sPlane;
    default:
        return none;
    }
}

namespace {

std::string AxisText(int32_t nPlotType, int32_t nVec)
{
    static const char* const two[] = {"Abscissa", "Ordinate"};
    static const char* const three[] = {"X-axis", "Y-axis", "Z-axis"};
    // Vectors count from 1 and only the upper limit is tested, so nVec must be at least 1. Other
    // plot types get an empty axis.
    if (nPlotType == PT_2V && nVec <= 2)
        return two[nVec - 1];
    if (nPlotType == PT_3V && nVec <= 3)
        return three[nVec - 1];
    return "";
}

/// The file type code under which a result vector's matrix is named: the source file's header,
/// or the pane's own result when the source is not a file.
int32_t SourceFileType(const std::string& sPath, const CDocData* pData)
{
    // With the error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    if (!sPath.empty() && std::filesystem::is_regular_file(sPath, ec))
        if (const int32_t n = CKestStdFile::GetFileTypeCode(sPath); n != 0)
            return n;
    // Reached also when the file exists but reports code 0. A general viewer has no single result
    // to fall back on, so it ends at 0.
    if (pData && pData->m_nDocumentType != PM_GENERAL && pData->ResData())
        return pData->ResData()->GetFileTypeCode();
    return 0;
}

} // namespace

std::vector<SPlotIdentRow> PlotIdentRows(const CSubView& pane)
{
    std::vector<SPlotIdentRow> rows;
    if (!pane.HasPlot())
        return rows;
    const int32_t nType = pane.m_nCurPlotType;
    // The range test relies on the table and effects types staying contiguous in their
    // enumeration.
    if (nType >= PT_NUM_ANOVA && nType <= PT_NUM_CROSSCORR)
        return rows;
    const int32_t nID = pane.GetPlotID();
    if (nID == 53 || nID == 54)
        return rows;
    // Types 9 to 11 draw no listed vectors; they are reported and give one per plot.
    const int32_t nVectors = NoOfVectors(nType);
    const CDocData* pData = pane.GetDocData();
    // In a general viewer each vector names its own file; otherwise every row carries the
    // document's file name.
    const bool bGeneral = pData && pData->m_nDocumentType == PM_GENERAL;
    const std::string sPaneSource = pData ? pData->m_sFileName : std::string();
    const bool bCorr = pane.m_State.m_bShowCorrLoadings;
    int32_t nPlot = 0;
    for (const CPlot* pPlot : pane.m_PlotList) {
        // Counted before the null check, so a skipped entry still uses its number and the curve
        // numbers keep matching list positions.
        ++nPlot;
        if (!VCHECK_EXPR(pPlot != nullptr, "pPlot != NULL", "CPlotIdentDlgBar::Update 2"))
            continue;
        for (int32_t i = 1; i <= nVectors; ++i) {
            const CPlotVector* v = pPlot->GetPlotVector(i);
            // A missing vector gives no row, so a plot may list fewer rows than its type has
            // vectors.
            if (!v)
                continue;
            const CVectorSpec spec = v->GetVectorSpec();
            SPlotIdentRow r;
            r.sCurve = StrFormat("%3d", nPlot);
            r.sAxis = AxisText(nType, i);
            const std::string sSource = bGeneral ? spec.FileName : sPaneSource;
            r.sSource = GetSourceDisplayName(sSource);
            // Only result vectors have a matrix code to look up; the others are named by their
            // first set.
            if (spec.nFileType == FT_RESULT) {
                r.sMatrix = spec.MatrixName;
                const int32_t nFTC = SourceFileType(sSource, pData);
                const std::string sName = MatrixID2Name(spec.MatrixCode, nFTC == FTC_RES_3DPLS);
                // The name looked up from the matrix code wins over the one stored in the
                // specification. The file type matters because three-way PLS results use their own
                // names.
                if (sName != r.sMatrix)
                    r.sMatrix = sName;
                if (bCorr)
                    r.sMatrix += " (Corr)";
            } else {
                r.sMatrix = spec.SetName1;
            }
            r.sRow = v->GetDimText(0);
            r.sColumn = v->GetDimText(1);
            r.sPlane = v->GetDimText(2);
            // For these two identities the second vector shows "  1" in place of the label
            // AxisText gave.
            if ((nID == 38 || nID == 63) && i == 2)
                r.sAxis = StrFormat("%3d", 1);
            // Applied last, so the parentheses also enclose a " (Corr)" suffix.
            if (nID == 82)
                r.sMatrix = "(" + r.sMatrix + ")";
            rows.push_back(std::move(r));
        }
    }
    return rows;
}

std::string ReadOnlyPaneText(const CViewerDoc& doc)
{
    return doc.IsReadOnly() ? "R" : "R/W";
}

std::string WarningsCountText(int32_t n)
{
    // The cast to long matches %ld. Only 1 is singular, so zero reads "0 Warnings".
    return StrFormat("%ld Warning%s", long(n), n == 1 ? "" : "s");
}

std::optional<std::string> WarningsPaneText(const CViewerDoc& doc)
{
    const auto* pre = dynamic_cast<const CPreViewerDoc*>(&doc);
    // Both tests are needed: the class alone does not settle the document type, and the cast gives
    // null for other document classes.
    if (!pre || doc.GetDocType() != PM_PREDEFINED)
        return std::nullopt;
    CResData* r = pre->GetResult();
    // Text warnings exist for a result computed with its warnings on; they are built on demand.
    if (!r || !r->GetWarningsOn())
        return std::nullopt;
    // A count of zero still returns a text, so the pane stays visible for a result with its
    // warnings on.
    return WarningsCountText(r->GetNumTextWarnings());
}
