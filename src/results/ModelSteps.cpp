/*
 * Formats the residual and explained variance tables of a component result and supplies small
 * checks and look-ups to the set-ups. The tables are built in two stages: four variance curves are
 * read from the result's matrices and their lengths compared, and then text is appended. The
 * curves a result without Y variables lacks stay empty and are skipped by every row format. The
 * checks report through ReportAssertion and return false, so the caller decides how to stop.
 */
#include "results/ModelSteps.h"

#include "base/Assert.h"
#include "base/Format.h"
#include "kernels/ColumnStats.h"
#include "matrix/Matrix.h"
#include "numeric/Text.h"

#include <vector>

namespace modelres {

// Reads everything before adding text, so a length mismatch leaves pText as it was. Entry p of
// each curve belongs to a model with p PCs, so a curve for 3 PCs has 4 entries.
bool AppendVarianceTables(CResData& result, CStringList* pText, const std::string& sClass,
                          bool bAcrossPCColumns)
{
    // Reads one curve from the first row or the first column of the matrix. A missing matrix
    // reports its check and gives an empty curve, which the length comparison below then sees.
    auto variances = [&](int32_t nID, const char* sExpr, int nCheck) {
        std::vector<float> v;
        CMatrix* m = result.FindResultMatrix(nID);
        const std::string tag = sClass + "::BuildDetailedObjectInfo-" + std::to_string(nCheck);
        if (!VCHECK_EXPR(m != nullptr, sExpr, tag.c_str()))
            return v;
        m->SetDataStorage(MDS_MEMORY);
        // Both conditions are needed: a matrix whose columns are not PCs is read down its rows
        // even when the caller allows reading across.
        const bool bCols = bAcrossPCColumns && m->GetColKind() == DK_PCS;
        const int32_t n = bCols ? m->GetWidth() : m->GetHeight();
        for (int32_t p = 0; p < n; ++p)
            v.push_back(bCols ? m->GetValue(m->GetStartCol() + p, m->GetStartRow(), m->GetStartPln())
                              : m->GetValue(m->GetStartCol(), m->GetStartRow() + p, m->GetStartPln()));
        return v;
    };
    auto explained = [](const std::vector<float>& r) {
        std::vector<float> e(r.size());
        // The count passed is the highest PC number, not the number of entries: 4 entries pass 3.
        // An empty curve must be skipped, since its count would be -1.
        if (!r.empty())
            CALCEXPLVAR(r.data(), e.data(), static_cast<int32_t>(r.size()) - 1, 1);
        return e;
    };
    const bool bY = result.HasYVars();
    const std::vector<float> xc = variances(11, "pResXCalTotMatrix != NULL", 2),
                             xv = variances(12, "pResXValTotMatrix != NULL", 3),
                             yc = bY ? variances(13, "pResYCalTotMatrix != NULL", 4) : std::vector<float>(),
                             yv = bY ? variances(14, "pResYValTotMatrix != NULL", 5) : std::vector<float>();
    const size_t n = xc.size();
    // The rows index all curves with one p, so equal lengths keep those reads in range. Without Y
    // variables the Y curves are empty and left out of the comparison.
    if (xv.size() != n || (bY && (yc.size() != n || yv.size() != n)))
        return false;
    const std::vector<float> exc = explained(xc), exv = explained(xv), eyc = explained(yc),
                             eyv = explained(yv);
    auto f10 = [](float v) { return FormatFloat(v, 10, 4); };
    auto f5 = [](float v) { return FormatFloat(v, 5, 1); };
    auto add = [&](const std::string& s) { pText->push_back(s); };
    add(" ");
    add("Residual Variance:");
    add(" ");
    add("  PC       Calibration Variance    Validation Variance");
    add(bY ? "Number      X(res)      Y(res)      X(res)      Y(res)"
           : "Number      X(res)                  X(res)");
    add(std::string(55, '-'));
    // The first row is PC 0, the variance before any component. The precision in %10.10s cuts
    // longer numbers, which keeps the columns aligned.
    for (size_t p = 0; p < n; ++p)
        add(bY ? StrFormat("  %2ld    %10.10s  %10.10s  %10.10s  %10.10s", static_cast<long>(p),
                           f10(xc[p]).c_str(), f10(yc[p]).c_str(), f10(xv[p]).c_str(), f10(yv[p]).c_str())
               : StrFormat("  %2ld    %10.10s              %10.10s", static_cast<long>(p), f10(xc[p]).c_str(),
                           f10(xv[p]).c_str()));
    add(" ");
    add(" ");
    add("Explained Variance in %:");
    add(" ");
    add("  PC       Calibration Variance    Validation Variance");
    add(bY ? "Number   % X(expl) % Y(expl)     % X(expl) % Y(expl)"
           : "Number   % X(expl)               % X(expl)");
    add(std::string(56, '-'));
    for (size_t p = 0; p < n; ++p)
        add(bY ? StrFormat("  %2ld      %5.5s     %5.5s         %5.5s     %5.5s", static_cast<long>(p),
                           f5(exc[p]).c_str(), f5(eyc[p]).c_str(), f5(exv[p]).c_str(), f5(eyv[p]).c_str())
               : StrFormat("  %2ld      %5.5s                   %5.5s", static_cast<long>(p),
                           f5(exc[p]).c_str(), f5(exv[p]).c_str()));
    return true;
}

bool InitCheck(const char* sClass, bool b, const char* sExpr, int n)
{
    if (b)
        return true;
    // This tag has a single colon after the class name, unlike the double colon of the other
    // checks.
    const std::string tag = std::string(sClass) + ":InitAnalysis-" + std::to_string(n);
    ReportAssertion(sExpr, tag.c_str(), __FILE__, __LINE__);
    return false;
}

bool TaggedCheck(bool b, const char* sExpr, const std::string& sTag, int n)
{
    if (b)
        return true;
    const std::string tag = sTag + "-" + std::to_string(n);
    ReportAssertion(sExpr, tag.c_str(), __FILE__, __LINE__);
    return false;
}

bool IsLevelVar(const CVarProps& v)
{
    // A design variable counts as a level variable even when its level type is a real value.
    return v.GetVarLevelType() != VL_REAL_VALUE || v.IsDesignedVar();
}

std::string NameAt(const CNameList& names, size_t i)
{
    // The range test must come first, as it guards the element access that follows it.
    return i < names.size() && names[i] ? names[i]->GetName() : std::string();
}

} // namespace modelres
