/*
 * Supplies the shared groundwork for plot selection records: number and set texts, index ranges of
 * matrices, default component choices and the base record itself. ReInit ties a record to a result
 * and caches its type code, which GetOptimalPC later tests, so it has to run first. Ranges go from
 * matrix bounds through TakeRange and MakeInterval into sets. A confirmed dialog comes in through
 * SetPlotSel, CurrentOutcome hands the choice back to the next dialog, and Spec turns choices into
 * vector selections that carry the result's file name.
 */
#include "plotselect/SelPreDefPlot.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "results/ResData.h"

#include <charconv>
#include <limits>

// Reads the number at the start of a text and ignores what follows: "12abc" gives 12. Text without
// a leading number, including one that starts with a blank, gives 0.
int32_t LeadingNumber(std::string_view s)
{
    bool bNeg = false;
    // The sign is taken off by hand because from_chars does not accept a leading plus.
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        bNeg = s.front() == '-';
        s.remove_prefix(1);
    }
    int64_t v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (p == s.data())
        return 0;
    // On overflow from_chars leaves v at 0, so this case must be caught before the clamping below.
    if (ec == std::errc::result_out_of_range)
        return bNeg ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    if (bNeg)
        v = -v;
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// A set with several members fails the check but still yields its smallest; an empty one yields 0.
int32_t SingleMember(const std::string& sText, const char* sTag)
{
    const CSet set(sText);
    VCHECK_EXPR(set.GetSize() == 1, "(tempSet.GetSize() == 1)", sTag);
    return set.IsEmpty() ? 0 : set.GetMin();
}

int32_t SmallestMember(const std::string& sText)
{
    const CSet set(sText);
    return set.GetMin();
}

std::string IntervalText(int32_t nFirst, int32_t nLast)
{
    CSet set;
    CSelPreDefPlot::MakeInterval(set, nFirst, nLast);
    return set.GetIntervalString();
}

std::string NumText(int64_t n)
{
    // A 64-bit number needs at most 20 characters with its sign, so the conversion cannot fail.
    // to_chars writes no terminator, hence the string is built up to p.
    char buf[24];
    const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, n);
    (void)ec;
    return std::string(buf, p);
}

std::string SingleChoiceParam(int32_t nKey, int32_t nMaxKey, int32_t nFirst, int32_t nLast,
                              const std::string& sChosen, const char* sTag, const std::string& s11)
{
    // A key above the limit falls back to the chosen text, so with a limit of 10 the key 11 never
    // reaches s11.
    if (!VCHECK_EXPR(nKey <= nMaxKey, nMaxKey == 11 ? "Akey <= 11" : "Akey <= 10", sTag))
        return sChosen;
    if (nKey == 9)
        return NumText(nFirst);
    if (nKey == 10)
        return NumText(nLast);
    if (nKey == 11)
        return s11;
    return sChosen;
}

// A reversed range is still stored in nFirst and nLast, while the set ends up empty.
void TakeRange(const SBounds& b, int32_t& nFirst, int32_t& nLast, CSet& set)
{
    nFirst = b.nFirst;
    nLast = b.nLast;
    CSelPreDefPlot::MakeInterval(set, b.nFirst, b.nLast);
}

SBounds RowBounds(const CMatrix& m)
{
    // Bounds are inclusive: start 1 and height 5 give 1 to 5. Height 0 gives 1 to 0, which
    // MakeInterval rejects.
    return {m.GetStartRow(), m.GetStartRow() + m.GetHeight() - 1};
}

SBounds ColBounds(const CMatrix& m)
{
    return {m.GetStartCol(), m.GetStartCol() + m.GetWidth() - 1};
}

SBounds PlnBounds(const CMatrix& m)
{
    return {m.GetStartPln(), m.GetStartPln() + m.GetDepth() - 1};
}

namespace {

std::vector<std::string> Texts(const CNameList* pList)
{
    std::vector<std::string> out;
    if (!pList)
        return out;
    out.reserve(pList->size());
    // A null entry becomes an empty text so that later names keep their positions.
    for (const auto& p : *pList)
        out.push_back(p ? p->GetName() : std::string());
    return out;
}

} // namespace

std::vector<std::string> RowNameTexts(const CMatrixInfo& mi)
{
    return Texts(mi.GetRowNames());
}

std::vector<std::string> ColNameTexts(const CMatrixInfo& mi)
{
    return Texts(mi.GetColNames());
}

std::vector<std::string> PlnNameTexts(const CMatrixInfo& mi)
{
    return Texts(mi.GetPlnNames());
}

std::unique_ptr<CMatrixInfo> ResultView(CResData& res, int32_t nMatrixId)
{
    return res.CreateMatrixInfo(nMatrixId, false);
}

const CMatrix* CheckedMatrix(const CMatrixInfo* pView, const char* sInfoExpr, const char* sInfoTag,
                             const char* sMatExpr, const char* sMatTag)
{
    if (!VCHECK_EXPR(pView != nullptr, sInfoExpr, sInfoTag))
        return nullptr;
    const CMatrix* m = pView->GetMatrixPtr();
    if (!VCHECK_EXPR(m != nullptr, sMatExpr, sMatTag))
        return nullptr;
    return m;
}

SDefaultPCs::SDefaultPCs(int32_t nFirstPC, int32_t nCount) : nFirst(nFirstPC)
{
    // The values stay below nCount: two components give a, b, c as 1, 1, 1, three give 1, 2, 2,
    // and four or more give 1, 2, 3.
    if (nCount >= 2) {
        a = 1;
        b = nCount >= 3 ? 2 : 1;
        c = nCount >= 4 ? 3 : b;
        nKind = 1;
    }
}

std::array<std::string, 3> SDefaultPCs::General() const
{
    return {At(0), At(a), At(b)};
}

std::array<std::string, 4> SDefaultPCs::TwoPlot() const
{
    return {At(0), At(a), At(b), At(c)};
}

std::array<std::string, 8> SDefaultPCs::FourPlot() const
{
    return {At(0), At(a), At(b), At(c), At(0), At(b), At(a), At(c)};
}

void CSelPreDefPlot::ReInit(const std::string& sName, CResData* pRes)
{
    // A null result leaves the record as it was.
    if (!VCHECK_EXPR(pRes != nullptr, "pCResData", "CSelPreDefPlot::ReInit"))
        return;
    m_sFileName = sName;
    m_pResData = pRes;
    m_nMode = 0;
    m_nPageId = 0;
    m_nFTC = pRes->GetFileTypeCode();
    m_bHasValidation = pRes->HasValidation();
    m_bHasPCs = pRes->HasComponents();
}

int32_t CSelPreDefPlot::GetPlotId(int32_t i) const
{
    return i >= 0 && i < 4 ? m_nPlotId[static_cast<size_t>(i)] : 0;
}

int32_t CSelPreDefPlot::GetOptimalPC(const CResData& res) const
{
    switch (m_nFTC) {
    case FTC_RES_PCA:
    case FTC_RES_PLS1:
    case FTC_RES_PLS2:
    case FTC_RES_PCR:
    case FTC_RES_3DPLS:
        return res.GetSuggestedNumPCs();
    default:
        // A type without components is reported and gives -1, which callers must not take for a
        // component number.
        ReportAssertion("0", "CSelPreDefPlot::GetOptimalPC - wrong file type", __FILE__, __LINE__);
        return -1;
    }
}

void CSelPreDefPlot::MakeInterval(CSet& set, int32_t nMin, int32_t nMax)
{
    if (!VCHECK(nMin <= nMax, "CSelPreDefPlot::MakeInterval,1")) {
        // Emptying the set keeps members of an earlier interval from surviving a failed call.
        set = CSet();
        return;
    }
    set.SetInterval(nMin, nMax);
}

void CSelPreDefPlot::SetPlotSel(const SPlotOutcome& out)
{
    m_nPageId = out.nTemplateId;
    m_plotFormat = out.nPlotFormat;
    m_nPlotId = out.anPlotId;
}

SPlotOutcome CSelPreDefPlot::CurrentOutcome() const
{
    SPlotOutcome out;
    // A record without a format yet offers the single plot. The page id is not handed back.
    out.nPlotFormat = m_plotFormat == 0 ? PV_SINGLE : m_plotFormat;
    out.anPlotId = m_nPlotId;
    return out;
}

CVectorSpec CSelPreDefPlot::Spec(const char* sMatrix, int32_t nCode, int32_t nSelType, int32_t nFixedDim,
                                 int32_t nFixedIndex, const SDimSel& d1, const SDimSel& d2) const
{
    CVectorSel sel;
    sel.FileName = m_sFileName;
    sel.nFileType = FT_RESULT;
    sel.MatrixName = sMatrix ? sMatrix : "";
    sel.MatrixCode = nCode;
    sel.matSelType = nSelType;
    sel.nFixedDim = nFixedDim;
    sel.nFixedIndex = nFixedIndex;
    sel.dim[0] = {d1.nDim, d1.sRange, d1.nKind};
    sel.dim[1] = {d2.nDim, d2.sRange, d2.nKind};
    sel.dim[2] = {0, std::string(), 0};
    return CVectorSpec(sel);
}
