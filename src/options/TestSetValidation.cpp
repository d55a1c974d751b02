/*
 * Decides which samples of a calibration form its test set: hand-picked ones, one group of a
 * variable, or a random draw. SetSamSet supplies the samples to choose from, and the hand-picked
 * and group methods also need the pointers from Initialize. The current method steers checking,
 * counting and creating alike. Bits in m_nFlags tell which settings were made, and getters fall
 * back to defaults for the rest. Settings travel through directory keys or an archive, neither of
 * which carries the random draw or its seed.
 */
#include "options/TestSetValidation.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "options/CrossValidation.h"
#include "options/SamPropsList.h"
#include "options/SchemeSteps.h"
#include "options/VarPropsList.h"
#include "platform/Archive.h"
#include "platform/UserHooks.h"
#include "store/Directory.h"

#include <charconv>
#include <random>

IMPLEMENT_SERIAL(CTestSetValidation, plat::CObject, 0)

namespace {

std::string ToText(int64_t n)
{
    // An int64_t needs at most 20 characters with its sign. to_chars writes no terminating zero,
    // so the string is built from the end pointer.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof(buf), n);
    return std::string(buf, r.ptr);
}

} // namespace

CTestSetValidation& CTestSetValidation::operator=(const CTestSetValidation& other)
{
    if (this == &other)
        return *this;
    m_SamSet = other.m_SamSet;
    m_nFlags = other.m_nFlags;
    m_nMethod = other.m_nMethod;
    m_TestSamSet = other.m_TestSamSet;
    m_nGroupVariable = other.m_nGroupVariable;
    m_nOperation = other.m_nOperation;
    m_nLevel = other.m_nLevel;
    m_nNumOfSamples = other.m_nNumOfSamples;
    m_pRawData = other.m_pRawData;
    m_pVarPropsList = other.m_pVarPropsList;
    m_pSamPropsList = other.m_pSamPropsList;
    m_nReserved = other.m_nReserved;
    m_nSeed = other.m_nSeed;
    m_bSeedFixed = other.m_bSeedFixed;
    m_bHasDraw = other.m_bHasDraw;
    m_sDrawSamples = other.m_sDrawSamples;
    m_nDrawCount = other.m_nDrawCount;
    m_Draw = other.m_Draw;
    return *this;
}

void CTestSetValidation::TakeLoaded(CTestSetValidation& loaded)
{
    // The loaded scheme comes from an archive and has null pointers, so this object's own are put
    // aside before the assignment and restored after it. The assignment also replaces the kept
    // draw, so a random scheme draws afresh after loading.
    CRawData* pRaw = m_pRawData;
    opt::CVarPropsList* pVar = m_pVarPropsList;
    opt::CSamPropsList* pSam = m_pSamPropsList;
    *this = loaded;
    m_pRawData = pRaw;
    m_pVarPropsList = pVar;
    m_pSamPropsList = pSam;
}

void CTestSetValidation::Initialize(CRawData* pRawData, opt::CVarPropsList* pVarPropsList,
                                    opt::CSamPropsList* pSamPropsList)
{
    VCHECK_EXPR(pRawData != nullptr, "pRawData != NULL", "CTestSetValidation::Initialize-1");
    VCHECK_EXPR(pVarPropsList != nullptr, "pVarPropsList != NULL", "CTestSetValidation::Initialize-2");
    VCHECK_EXPR(pSamPropsList != nullptr, "pSamPropsList != NULL", "CTestSetValidation::Initialize-3");
    m_pRawData = pRawData;
    m_pVarPropsList = pVarPropsList;
    m_pSamPropsList = pSamPropsList;
}

void CTestSetValidation::SetMethod(int32_t nMethod)
{
    m_nMethod = nMethod;
    m_nFlags |= TSF_METHOD;
}

int32_t CTestSetValidation::GetMethod() const
{
    // Without the mark m_nMethod may still be 0, which is none of the three methods.
    return (m_nFlags & TSF_METHOD) ? m_nMethod : TSV_MANUAL;
}

void CTestSetValidation::SetManualTestSamples(const char* pszInterval)
{
    // The text is kept for the archive, while the codes in the property list are what
    // GetManualTestSamples reads back. The samples must be set first, because the coding is done
    // relative to m_SamSet.
    m_TestSamSet.SetInterval(pszInterval ? pszInterval : "");
    if (VCHECK_EXPR(m_pSamPropsList != nullptr, "pSamPropsList != NULL",
                    "CTestSetValidation::SetManualTestSamples-1"))
        m_pSamPropsList->SetTestSamples(m_SamSet, m_TestSamSet);
}

void CTestSetValidation::GetManualTestSamples(CSet* pSet) const
{
    if (!pSet)
        return;
    // Emptied first, so that a missing property list yields no test samples instead of the
    // caller's old content.
    pSet->SetInterval("");
    if (VCHECK_EXPR(m_pSamPropsList != nullptr, "pSamPropsList != NULL",
                    "CTestSetValidation::GetManualTestSamples-1"))
        m_pSamPropsList->GetTestSamples(m_SamSet, *pSet);
}

void CTestSetValidation::SetGroup(int32_t nGroupVariable, int32_t nOperation, int32_t nLevel)
{
    m_nGroupVariable = nGroupVariable;
    m_nOperation = nOperation;
    m_nLevel = nLevel;
    m_nFlags |= TSF_GROUP;
}

int32_t CTestSetValidation::GetGroup(const CSet* pFirstVars, const CSet* pSecondVars, int32_t* pnOperation,
                                     int32_t* pnLevel) const
{
    if (m_nFlags & TSF_GROUP) {
        if (pnOperation)
            *pnOperation = m_nOperation;
        if (pnLevel)
            *pnLevel = m_nLevel;
        return m_nGroupVariable;
    }
    if (pnOperation)
        *pnOperation = 0;
    if (pnLevel)
        *pnLevel = 1;
    // No group was stored, so a default is offered. With an empty first set and a second set of 4
    // and 7, the result is variable 4, operation 0, level 1. If neither set has a member the
    // result is 0, which CreateGroupSamples does not accept as a variable.
    if (pFirstVars && !pFirstVars->IsEmpty())
        return pFirstVars->GetMin();
    if (pSecondVars && !pSecondVars->IsEmpty())
        return pSecondVars->GetMin();
    return 0;
}

void CTestSetValidation::SetNumOfSamples(int32_t n)
{
    m_nNumOfSamples = n;
    m_nFlags |= TSF_NUMSAMS;
}

int32_t CTestSetValidation::GetNumOfSamples() const
{
    if (m_nFlags & TSF_NUMSAMS)
        return m_nNumOfSamples;
    // Doubling in 64 bits cannot overflow. The division truncates: 7 samples give 14 / 5 = 2, and
    // 2 samples give 0.
    return static_cast<int32_t>(static_cast<int64_t>(m_SamSet.GetSize()) * 2 / 5);
}

void CTestSetValidation::CreateSamples(CSet& Set)
{
    switch (GetMethod()) {
    case TSV_RANDOM:
        CreateRandomSamples(Set);
        break;
    case TSV_MANUAL:
        GetManualTestSamples(&Set);
        break;
    case TSV_GROUP:
        CreateGroupSamples(Set);
        break;
    // An unknown method is reported and Set keeps whatever the caller passed in.
    default:
        VCHECK_EXPR(false, "FALSE", "CTestSetValidation::CreateSamples-1");
        break;
    }
}

bool CTestSetValidation::CreateGroupSamples(CSet& Set) const
{
    // Cleared before the checks, so a false return from any of them leaves an empty set.
    Set.SetInterval("");
    if (!VCHECK_EXPR(m_nGroupVariable > 0, "nGroupVariable > 0", "CTestSetValidation::CreateGroupSamples-1"))
        return false;
    if (!VCHECK_EXPR(m_pRawData != nullptr, "pMI != NULL", "CTestSetValidation::CreateGroupSamples-2"))
        return false;
    const CMatrix* pMatrix = m_pRawData->GetRawDataMatrix();
    if (!VCHECK_EXPR(pMatrix != nullptr, "pMatrix != NULL", "CTestSetValidation::CreateGroupSamples-3"))
        return false;
    const float fLevel = static_cast<float>(m_nLevel);
    // Operation 0 takes the samples at the level; any other value takes the rest, and a missing
    // value counts as not being at the level. With level 2 and values 1, 2, missing, operation 0
    // picks the second sample and operation 1 the first and third.
    return opt::ForEachSampleValue(*pMatrix, m_nGroupVariable, m_SamSet, [&](int32_t s, float v) {
        const bool bMiss = IsMiss(v);
        if (m_nOperation == 0 ? (!bMiss && v == fLevel) : (bMiss || v != fLevel))
            Set.Add(s);
    });
}

void CTestSetValidation::CreateRandomSamples(CSet& Set)
{
    Set.SetInterval("");
    // The interval text serves as the key that tells whether the kept draw still belongs to the
    // current samples.
    const std::string sSamples = m_SamSet.GetIntervalString();
    // The count the check approved (the member, or 40 % when none was set).
    const int32_t nCount = std::max(0, std::min(GetNumOfSamples(), m_SamSet.GetSize()));
    // Repeated calls must return the same test set, so a new draw is made only when there is none
    // or when the samples or the count have changed.
    if (!m_bHasDraw || m_sDrawSamples != sSamples || m_nDrawCount != nCount) {
        if (!m_bSeedFixed) {
            std::random_device rd;
            m_nSeed = rd();
        }
        // A seed given through SetRandomSeed serves one draw. A later redraw, for example after
        // the count changes, takes a new seed from random_device. m_nSeed keeps the value used, so
        // GetRandomSeed can report it and the draw can be repeated.
        m_bSeedFixed = false;
        std::mt19937 engine(m_nSeed);
        std::vector<int32_t> pool;
        m_SamSet.FillArray(pool);
        CSet draw;
        for (int32_t k = 0; k < nCount && !pool.empty(); ++k) {
            draw.Add(opt::TakeRandomMember(pool, engine));
        }
        // The draw is stored together with the samples and count it was made for; the test above
        // compares against these.
        m_Draw = std::move(draw);
        m_sDrawSamples = sSamples;
        m_nDrawCount = nCount;
        m_bHasDraw = true;
    }
    Set = m_Draw;
}

void CTestSetValidation::SetRandomSeed(uint32_t nSeed)
{
    m_nSeed = nSeed;
    m_bSeedFixed = true;
    // The kept draw must go, or CreateRandomSamples would return it and the new seed would have no
    // effect.
    m_bHasDraw = false;
    m_Draw.SetInterval("");
}

void CTestSetValidation::ForgetRandomDraw()
{
    // Dropping a pending fixed seed as well makes the next draw start from a fresh one.
    m_bSeedFixed = false;
    m_bHasDraw = false;
    m_Draw.SetInterval("");
}

int32_t CTestSetValidation::GetNumOfTestSamples()
{
    switch (GetMethod()) {
    case TSV_RANDOM:
        // The requested count is returned without drawing and without a limit. A request for 12
        // out of 10 samples gives 12 here, so the count check can refuse it, although a draw would
        // stop at 10.
        return GetNumOfSamples();
    case TSV_MANUAL: {
        CSet s;
        GetManualTestSamples(&s);
        return s.GetSize();
    }
    case TSV_GROUP: {
        CSet s;
        // An unset group variable counts as no test samples, without raising the check inside
        // CreateGroupSamples.
        if (m_nGroupVariable > 0)
            CreateGroupSamples(s);
        return s.GetSize();
    }
    default:
        return 0;
    }
}

bool CTestSetValidation::CheckNumOfTestSamples(int32_t n, bool bSilent, bool bAnyCount) const
{
    const int32_t nTotal = m_SamSet.GetSize();
    const unsigned info = plat::MB_OK | plat::MB_ICONINFORMATION;
    // At least two samples must stay outside the test set, so with 2 or fewer no count can be
    // valid. This comes first and therefore also applies when bAnyCount is set.
    if (nTotal <= 2) {
        if (!bSilent)
            OptionMessage(IDS_TS_NOT_ENOUGH_SAMPLES, info);
        return false;
    }
    // With 10 samples, counts 1 to 8 pass. A count of 9 leads to the message with the numbers 9
    // and 8.
    if (n >= 1 && n <= nTotal - 2)
        return true;
    // Lifts only the limits on n, and does so before any message is shown.
    if (bAnyCount)
        return true;
    if (!bSilent) {
        if (n < 1)
            OptionMessage(IDS_TS_NO_TEST_SAMPLES, info);
        else
            plat::Hooks().MessageBox(
                FormatOptionText(IDS_TS_TOO_MANY_TEST_SAMPLES, {ToText(n), ToText(int64_t{nTotal} - 2)}),
                info, 0);
    }
    return false;
}

bool CTestSetValidation::CheckValues(uint32_t nFlags, bool /*bAllowChange*/, bool bSilent)
{
    const int32_t m = GetMethod();
    if (m == TSV_GROUP) {
        // The group is built into a throwaway set just to see whether it can be built; the scheme
        // itself is not changed.
        if (nFlags & CHECK_GROUP) {
            CSet scratch;
            // A group variable beyond the table's columns is an internal fault of the caller.
            VCHECK_EXPR(m_nGroupVariable > 0 && CreateGroupSamples(scratch), "CreateGroupSamples(Set)",
                        "CTestSetValidation::CheckValues-1");
        }
    } else if (m != TSV_RANDOM && m != TSV_MANUAL) {
        VCHECK_EXPR(false, "FALSE", "CTestSetValidation::CheckValues-2");
        return false;
    }
    if (nFlags & CHECK_COUNT)
        return CheckNumOfTestSamples(GetNumOfTestSamples(), bSilent, (nFlags & CHECK_ANY_COUNT) != 0);
    return true;
}

// ---- settings

void CTestSetValidation::LoadKeys(const CDirectory& dir, const char* pszSection, bool bWithMethod)
{
    // Only the marks are cleared. The values stay, so a key absent from the directory leaves the
    // earlier value in its member.
    m_nFlags = 0;
    const CDirHandle h = dir.GetDirectoryHandle(pszSection);
    const CDirEntry* e = h.IsNull() ? nullptr : h.GetEntry();
    int32_t n = 0;
    // The group variable is the leading key: operation and level are read only when it exists, and
    // one mark covers all three.
    if (e && e->GetItemInt("nGroupVariable", n)) {
        m_nGroupVariable = n;
        m_nFlags |= TSF_GROUP;
        if (e->GetItemInt("nOperation", n))
            m_nOperation = n;
        if (e->GetItemInt("nLevel", n))
            m_nLevel = n;
    }
    if (bWithMethod) {
        if (e && e->GetItemInt("nMethod", n))
            m_nMethod = n;
        // A value from a file that is none of the three methods is not used.
        if (m_nMethod == TSV_RANDOM || m_nMethod == TSV_GROUP || m_nMethod == TSV_MANUAL)
            SetMethod(m_nMethod);
        else
            SetMethod(TSV_MANUAL);
    }
    if (e && e->GetItemInt("nNumOfSamples", n)) {
        m_nNumOfSamples = n;
        m_nFlags |= TSF_NUMSAMS;
    }
    if (!bWithMethod)
        SetMethod(TSV_MANUAL);
}

void CTestSetValidation::SaveKeys(CDirectory& dir, const char* pszSection, bool bWithMethod) const
{
    if (!dir.DirectoryExists(pszSection))
        dir.CreateDirectory(pszSection);
    const CDirHandle h = dir.GetDirectoryHandle(pszSection);
    if (h.IsNull())
        return;
    CDirEntry& e = *h.GetEntry();
    // Only settings that were made are written. Keys already in the section for other settings are
    // left as they are.
    if (m_nFlags & TSF_GROUP) {
        e.SetItemInt("nGroupVariable", m_nGroupVariable);
        e.SetItemInt("nOperation", m_nOperation);
        e.SetItemInt("nLevel", m_nLevel);
    }
    if (m_nFlags & TSF_NUMSAMS)
        e.SetItemInt("nNumOfSamples", m_nNumOfSamples);
    // GetMethod turns an unset method into TSV_MANUAL, so the raw 0 is not stored.
    if (bWithMethod)
        e.SetItemInt("nMethod", GetMethod());
}

void CTestSetValidation::LoadContext(const char* /*pszSection*/)
{
    // Cleared before the check, so the getters return their defaults even when there is no table
    // to load from.
    m_nFlags = 0;
    if (!VCHECK_EXPR(m_pRawData != nullptr, "pRawData != NULL", "CTestSetValidation::LoadContext-1"))
        return;
    LoadKeys(m_pRawData->GetDataDefsDirectory(), "DIALOG\\ANALYSIS", false);
}

void CTestSetValidation::SaveContext(const char* /*pszSection*/)
{
    if (!VCHECK_EXPR(m_pRawData != nullptr, "pRawData != NULL", "CTestSetValidation::SaveContext-1"))
        return;
    SaveKeys(m_pRawData->GetDataDefsDirectory(), "DIALOG\\ANALYSIS", false);
}

void CTestSetValidation::LoadContext(const char* pszSection, CDirectory* pDir)
{
    m_nFlags = 0;
    if (!VCHECK(pDir != nullptr && pszSection != nullptr, "CTestSetValidation::LoadContext-2"))
        return;
    LoadKeys(*pDir, pszSection, true);
}

void CTestSetValidation::SaveContext(const char* pszSection, CDirectory* pDir) const
{
    if (!VCHECK(pDir != nullptr && pszSection != nullptr, "CTestSetValidation::SaveContext-2"))
        return;
    SaveKeys(*pDir, pszSection, true);
}

// ---- archive form

void CTestSetValidation::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        // The order of the fields is the stored format and must match the reading below.
        ar << m_SamSet.GetIntervalString() << m_nFlags << m_nMethod << m_TestSamSet.GetIntervalString()
           << m_nGroupVariable << m_nOperation << m_nLevel << m_nNumOfSamples << m_nReserved;
        return;
    }
    // Reading goes into a temporary, so an exception halfway through leaves this scheme unchanged.
    CTestSetValidation loaded;
    opt::ReadStoredSet(ar, loaded.m_SamSet);
    ar >> loaded.m_nFlags >> loaded.m_nMethod;
    opt::ReadStoredSet(ar, loaded.m_TestSamSet);
    ar >> loaded.m_nGroupVariable >> loaded.m_nOperation >> loaded.m_nLevel >> loaded.m_nNumOfSamples >>
        loaded.m_nReserved;
    TakeLoaded(loaded);
}
