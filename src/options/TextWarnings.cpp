/*
 * Steps through the text warnings of a calculation result, preparing the text, the counter and the
 * previous/next states for a view. The result is either handed in through SetResData, which keeps
 * just the pointer, or loaded and owned by Initialize. Warning numbers start at 1, and
 * ShowTextWarning is the one place that turns a number into text.
 */
#include "options/TextWarnings.h"

#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "base/MatrixNames.h"
#include "options/OutlierList.h"
#include "platform/UserHooks.h"
#include "results/ResData.h"
#include "store/KestStdFile.h"
#include "store/SAQueue.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr const char* kWarningsOff = "No warnings check was performed during calculation of this result.";
constexpr const char* kNoWarnings = "No warnings for this result.";

} // namespace

bool HasTextWarningSource(CResData& res)
{
    // Warnings held in memory decide by their number; otherwise the existence of the warnings file
    // does. The error_code form of exists returns false on a file system error instead of
    // throwing.
    if (res.GetWarningsInMemory())
        return res.GetNumObjWarnings() > 0;
    const std::string sFile = res.GetObjWarnFileName();
    std::error_code ec;
    return !sFile.empty() && std::filesystem::exists(sFile, ec);
}

CTextWarnings::CTextWarnings() = default;
CTextWarnings::~CTextWarnings() = default;

int32_t CTextWarnings::Count() const
{
    return m_pResData ? m_pResData->GetNumTextWarnings() : 0;
}

bool CTextWarnings::NeedsScrollBar() const
{
    // Lines are newlines plus one, so five newlines make six lines and need the bar.
    return std::count(m_sText.begin(), m_sText.end(), '\n') + 1 >= 6;
}

bool CTextWarnings::ShowTextWarning(int32_t n)
{
    const int32_t c = Count();
    // With 3 warnings, number 1 allows only next, 2 allows both and 3 only previous.
    m_bNext = n < c;
    m_bPrevious = n >= 2;
    if (n < 1 || n > c)
        return false;
    const CSet* pNos = m_pResData->GetTextWarnings();
    const int32_t w = pNos ? pNos->GetMemberFromIndex(n) : 0;
    m_sCounter = "Warning " + std::to_string(n) + " of " + std::to_string(c);
    m_sText = TWNo2Str(w) + "  (TW" + std::to_string(w) + ")";
    m_bShowing = true;
    return true;
}

bool CTextWarnings::Next()
{
    // The position moves only after the neighbour was shown, so a refused step keeps the current
    // number.
    if (!ShowTextWarning(m_nCurWarning + 1)) {
        return false;
    }
    ++m_nCurWarning;
    return true;
}

bool CTextWarnings::Previous()
{
    if (!ShowTextWarning(m_nCurWarning - 1)) {
        return false;
    }
    --m_nCurWarning;
    return true;
}

void CTextWarnings::SetResData(CResData* pResData, int32_t nViewKey, int32_t nWarning)
{
    m_pResData = pResData;
    m_nViewKey = nViewKey;
    m_nCurWarning = nWarning;
    m_bShowing = false;
    m_sText.clear();
    try {
        if (pResData && pResData->GetWarningsOn()) {
            if (HasTextWarningSource(*pResData)) {
                if (pResData->GetNumTextWarnings() == 0) {
                    m_sText = kNoWarnings;
                } else {
                    m_sFileName = pResData->GetFileName();
                    // A number out of range, such as 5 of 3, falls back to the first warning.
                    if (!ShowTextWarning(nWarning)) {
                        m_nCurWarning = 1;
                        ShowTextWarning(1);
                    }
                }
            }
        } else if (pResData) {
            m_sText = kWarningsOff;
        }
    } catch (...) {
        ReportCaughtException("Cannot Proceed", std::current_exception());
        m_bShowing = false;
    }
    // Without a shown warning there is nothing to step through. m_sText stays, as it may hold one
    // of the fixed messages.
    if (!m_bShowing) {
        m_bNext = m_bPrevious = false;
        m_sCounter.clear();
    }
}

int32_t CTextWarnings::GetCurWarning(const CResData* pResData, int32_t nViewKey) const
{
    // The position is remembered only for the same result in the same view; others start at 1.
    return pResData && pResData == m_pResData && nViewKey == m_nViewKey ? m_nCurWarning : 1;
}

bool CTextWarnings::Initialize(const std::string& sFileName)
{
    m_pOwned.reset();
    // The pointer may refer to the object just released, so it is cleared too.
    m_pResData = nullptr;
    m_nCurWarning = 1;
    m_bShowing = false;
    if (sFileName.empty())
        return false;
    const int32_t nCode = CKestStdFile::GetFileTypeCode(sFileName);
    if (!COutlierList::IsAcceptedKind(nCode)) {
        m_sFileName.clear();
        return false;
    }
    m_sFileName = sFileName;
    try {
        std::unique_ptr<CFIB> p = CQORAStdFile::NewFileableObject(nCode);
        auto* pRes = dynamic_cast<CResData*>(p.get());
        if (!pRes)
            throw CInternErrException();
        // Ownership moves only after the cast succeeded; until then p frees the object if an
        // exception is thrown.
        p.release();
        m_pOwned.reset(pRes);
        m_pOwned->Initialize();
        m_pOwned->FastLoadFromFile(sFileName.c_str(), MDS_MEMORY, true, true, false);
        unsigned nInfo = plat::MB_OK | plat::MB_ICONINFORMATION;
        if (!m_pOwned->GetWarningsOn()) {
            plat::Hooks().MessageBox(kWarningsOff, nInfo, 0);
        } else if (!HasTextWarningSource(*m_pOwned)) {
            // No warnings file: nothing to show, nothing to say.
        } else if (m_pOwned->GetNumTextWarnings() == 0) {
            plat::Hooks().MessageBox(kNoWarnings, nInfo, 0);
        } else {
            // Set only when there are warnings to show. Every other outcome of loading drops the
            // result below and returns false.
            m_pResData = m_pOwned.get();
            return true;
        }
    } catch (...) {
        ReportCaughtException("Cannot Proceed", std::current_exception());
    }
    m_pOwned.reset();
    return false;
}
