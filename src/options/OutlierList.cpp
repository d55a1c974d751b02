/*
 * Turns the object warnings of a bound result into rows that can be shown as text and sorted by
 * column. Initialize binds the result, ShowOutliers reads the rows from memory or from the
 * warnings file, and CellText and OnColumnClick then work on those rows. ShowOutliers also decides
 * whether the first column is left out, so column heads and column numbers are right only after it
 * has run. Shown column numbers pass through FullColumn before use. Read errors are reported to
 * the user here and do not reach the caller.
 */
#include "options/OutlierList.h"

#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "calc/ObjectWarner.h"
#include "numeric/Text.h"
#include "results/ResData.h"
#include "results/ResMCRData.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

std::string Number(int32_t n)
{
    return n == -1 ? std::string() : std::to_string(n);
}

std::string Lower(std::string s)
{
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 can have.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

template <class T>
int Cmp(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A warning may carry its variable in either of two fields; the second counts only when the first
// is -1. If both are -1, the cell stays empty.
int32_t VarOf(const OBJWARNING& w)
{
    return w.nVarNo == -1 ? w.nVarNo2 : w.nVarNo;
}

/// Reports a failure to read the warnings in the program's forms.
void ReportReadFailure(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const CExtFileException& f) {
        ReportCaughtException("Cannot Proceed", f);
    } catch (const std::exception& x) {
        KestErrorMsg(&x, nullptr);
    } catch (...) {
        ReportCaughtException("Cannot Proceed", std::current_exception());
    }
}

} // namespace

bool COutlierList::IsAcceptedKind(int32_t n)
{
    return (n >= 1010 && n <= 1012) || n == 1020 || n == 1021 || (n >= 1030 && n <= 1032) ||
           (n >= 1040 && n <= 1044) || n == 1050 || n == 1051;
}

// The count is asked for only when warnings are on. A failure while reading is reported and counts
// as no warnings.
bool COutlierList::HasObjectWarnings(CResData* p)
{
    if (!p)
        return false;
    try {
        return p->GetWarningsOn() && p->GetNumObjWarnings() > 0;
    } catch (...) {
        ReportReadFailure(std::current_exception());
        return false;
    }
}

bool COutlierList::Initialize(CResData* p, const std::string& sFileName)
{
    if (!p || !IsAcceptedKind(p->GetFileTypeCode())) {
        // The rows already read and the old file name stay; the next ShowOutliers clears the rows
        // and stops, as no result is bound.
        m_pResData = nullptr;
        return false;
    }
    m_pResData = p;
    m_sFileName = sFileName;
    return true;
}

std::vector<std::string> COutlierList::GetColumnHeads() const
{
    std::vector<std::string> h = {"PCs", "Spls", "Vars", "OW#", "Description", "Limit", "Value"};
    if (m_bNoPCsColumn)
        h.erase(h.begin());
    return h;
}

void COutlierList::ShowOutliers()
{
    m_rows.clear();
    if (!m_pResData)
        return;
    m_bNoPCsColumn = m_pResData->GetFileTypeCode() == 1040;
    const bool bInMemory = m_pResData->GetWarningsInMemory();
    bool bOpened = false;
    try {
        int32_t n = 0;
        if (bInMemory) {
            n = m_pResData->GetNumObjWarnings();
        } else {
            const std::string sFile = m_pResData->GetObjWarnFileName();
            // Returning here needs no close, because the file was not opened.
            if (sFile.empty() || !m_pResData->OpenObjWarningsFile(sFile))
                return;
            bOpened = true;
            n = m_pResData->GetNumObjWarnings();
            // The count must not exceed the records present: a cut file ends the list with an error.
            std::error_code ec;
            const auto nBytes = std::filesystem::file_size(sFile, ec);
            // An unreadable size counts as 0 records, so any positive count then ends in the error
            // below with no rows.
            const int64_t nRecords = ec ? 0 : static_cast<int64_t>(nBytes / OBJWARNING::RECORD_SIZE);
            if (n > nRecords) {
                // With a count of 10 and room for only 7 records, 7 rows are kept and then the
                // error is thrown and reported by the handler below.
                for (int64_t i = 0; i < nRecords; ++i) {
                    SOutlierRow r;
                    m_pResData->GetObjWarning(&r.w, 0);
                    m_rows.push_back(r);
                }
                throw CExtFileException(FE_NOT_KEST_FILE, sFile);
            }
        }
        if (n > 0)
            m_Limits = m_pResData->GetObjectWarnLimits();
        for (int32_t i = 0; i < n; ++i) {
            SOutlierRow r;
            // Warnings in memory are numbered from 1. For the file the number is 0 each time, and
            // the records are taken one after another as they come.
            m_pResData->GetObjWarning(&r.w, bInMemory ? i + 1 : 0);
            m_rows.push_back(r);
        }
    } catch (...) {
        ReportReadFailure(std::current_exception());
    }
    // Placed after the handler so that an opened file is closed on success and on failure alike.
    if (bOpened)
        m_pResData->CloseObjWarningsFile();
    // Description and limit are worked out once here, also for rows kept from a short file, so
    // sorting and display need not compute them again.
    for (SOutlierRow& r : m_rows) {
        r.sDescription = CObjectWarner::OWID2Str(r.w);
        r.fLimit = CObjectWarner::OWID2OWLimit(r.w.nWarning, m_Limits);
    }
}

std::string COutlierList::CellText(size_t nRow, int32_t nShown) const
{
    if (nRow >= m_rows.size())
        return {};
    const SOutlierRow& r = m_rows[nRow];
    // Without the first column, shown column 5 becomes full column 6, the value.
    switch (FullColumn(nShown)) {
    case 0:
        return Number(r.w.nExtra);
    case 1:
        return Number(r.w.nSamNo);
    case 2:
        return Number(VarOf(r.w));
    case 3:
        return std::to_string(r.w.nWarning);
    case 4:
        return r.sDescription;
    case 5:
        return FormatFloat(r.fLimit, 1, 2);
    case 6:
        return FormatFloat(r.w.fValue, 1, 2);
    default:
        return {};
    }
}

// Works on the stored numbers, not the cell text, so 9 sorts before 10 and an empty cell (-1)
// comes before both. Descriptions ignore case.
int COutlierList::Compare(const SOutlierRow& a, const SOutlierRow& b, int32_t nFull, int32_t nOrder)
{
    int c = 0;
    switch (nFull) {
    case 0:
        c = Cmp(a.w.nExtra, b.w.nExtra);
        break;
    case 1:
        c = Cmp(a.w.nSamNo, b.w.nSamNo);
        break;
    case 2:
        c = Cmp(VarOf(a.w), VarOf(b.w));
        break;
    case 3:
        c = Cmp(a.w.nWarning, b.w.nWarning);
        break;
    case 4:
        c = Cmp(Lower(a.sDescription), Lower(b.sDescription));
        break;
    case 5:
        c = Cmp(a.fLimit, b.fLimit);
        break;
    case 6:
        c = Cmp(a.w.fValue, b.w.fValue);
        break;
    default:
        return 0;
    }
    // Negating leaves ties at 0, so equal rows keep their order in both directions.
    return nOrder == OUTLIER_SORT_DESCENDING ? -c : c;
}

void COutlierList::OnColumnClick(int32_t nShown)
{
    if (nShown == m_nSortColumn) {
        m_nSortOrder =
            m_nSortOrder == OUTLIER_SORT_ASCENDING ? OUTLIER_SORT_DESCENDING : OUTLIER_SORT_ASCENDING;
    } else {
        // The shown number is stored, not the full one, as the test above compares it with the
        // next click.
        m_nSortColumn = nShown;
        m_nSortOrder = OUTLIER_SORT_ASCENDING;
    }
    const int32_t nFull = FullColumn(nShown), nOrder = m_nSortOrder;
    // The sort is stable, so earlier clicks still count: sorting by variable and then by sample
    // leaves the variables in order within each sample.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const SOutlierRow& a, const SOutlierRow& b) {
        return Compare(a, b, nFull, nOrder) < 0;
    });
}

std::vector<SRecommendationRow> MCRRecommendationRows(CResData* p)
{
    std::vector<SRecommendationRow> rows;
    // The cast also gives null for a null pointer, so that case returns no rows too.
    auto* mcr = dynamic_cast<CResMCRData*>(p);
    if (!mcr)
        return rows;
    const std::string sSens = std::to_string(mcr->GetSensitivity());
    // Types are shown as 1 to 4 while the texts are numbered 0 to 3. The first three rows show the
    // sensitivity as the previous setting; the fourth leaves it blank.
    for (size_t i = 0; i < 4; ++i)
        rows.push_back({std::to_string(i + 1), i < 3 ? sSens : std::string(), mcr->GetMCRText(i)});
    return rows;
}
