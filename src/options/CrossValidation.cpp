/*
 * Splits a sample set into cross-validation segments at random, in two systematic patterns, by
 * stored segment codes or by the levels of a category variable, and checks that the split can be
 * used. CreateSamples dispatches on the method and segment count; the getters for these are not
 * const and may store a default or a freshly counted value. Initialize and SetSamSet must run
 * before a build, because the builders read the sample set, the raw data and the property lists. A
 * category build also leaves the level list and the out-of-level samples in members, which
 * ApplySegmentCodes and CheckValues read afterwards. The checks may replace an unusable method by
 * full or random validation, so callers must read the method again after them.
 */
#include "options/CrossValidation.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "base/StringTable.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "options/SamPropsList.h"
#include "options/SchemeSteps.h"
#include "options/VarPropsList.h"
#include "platform/Archive.h"
#include "platform/UserHooks.h"
#include "store/Directory.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>
#include <random>

IMPLEMENT_SERIAL(CCrossValidation, plat::CObject, 0)

// ---- texts

namespace {

// Texts are looked up by the number in front. Those with "%i", such as 10037, need
// FormatOptionText, because OptionMessage fills just the first "%s".
const SStringEntry kOptionStrings[] = {
    {10036, "No test samples selected."},
    {10037, "Too many test samples selected (=%i). \nThe maximum number of test samples is %i."},
    {10060,
     "You are not allowed to keep cube samples with no replicates out of this analysis.\n\nThe following "
     "samples will be removed from the keep out list:\n    %s"},
    {10061,
     "All replicates of a cube sample are kept out of analysis.\nAt least one need to be included.\nPlease "
     "select which one to include."},
    {10062, "You are not allowed to keep center samples with no replicates out of this analysis.\n\nThe "
            "following samples will be removed from the keep out list:\n    %s"},
    {10063,
     "You are not allowed to keep star samples with no replicates out of this analysis.\n\nThe following "
     "samples will be removed from the keep out list:\n    %s"},
    {10064, "All center samples are kept out of analysis.\nAt least one need to be included.\nPlease select "
            "which one to include."},
    {10065,
     "All replicates of a star sample are kept out of analysis.\nAt least one need to be included.\nPlease "
     "select which one to include."},
    {10087,
     "There are not enough samples in the selected sample set (or too many samples kept out)\nto create a "
     "legal number of test samples.\n\nMake sure at least three samples are left after selecting samples "
     "to keep out."},
    {10089,
     "There are more cross validation segments than selected samples.\nRemove samples from the keep out "
     "list or enter the cross validation setup dialog to reduce the number of segments."},
    {10090, "Number of cross validation segments must be greater than 1."},
    {10091,
     "There are not enough samples in the selected sample set (or too many samples kept out)\nto create "
     "cross validation segments.\n\nMake sure at least three samples are left after selecting samples to "
     "keep out."},
    {10094, "Only one manually specified cross validation segment found.\n\n%s"},
    {10095, "Using full cross validation instead."},
    {10096, "Using random cross validation instead.\n(One sample in each segment.)"},
    {10097, "The following category variable used to define cross validation segments is not found\n    %s"},
    {10104,
     "Too few samples found in one of the segments.\nMake sure at least two samples are found in each cross "
     "validation segment."},
    {10109, "Too few segments ( < 2 ) defined using the current cross validation method.\n%s"},
    {10110,
     "There are more cross validation segments than selected samples.\nReducing the number of segments."},
    {10111,
     "Too few samples found in one of the cross validation segments.\nEach segment must contain at least "
     "two samples.\n%s"},
    {10112,
     "There are not enough samples in the selected sample set (or too many samples kept out)\nto create "
     "cross validation segments.\n\nChanging to leverage correction."},
    {10118, "At least one center sample must be included in the selected sample set."},
    {10183, "Using random selection of samples per segment instead."},
    {10184, "Using random cross validation with max 20 segments instead."},
    {IDS_CV_OUT_OF_LEVEL,
     "The category variable holds values that are none of its levels for these samples:\n    "
     "%s\n\nThey stay in the calibration of every segment and are not validated."},
};

void EnsureOptionStrings()
{
    // Registration waits for the first text lookup, so it does not depend on the start-up order of
    // static objects, and call_once keeps it to a single run even with several threads.
    static std::once_flag once;
    std::call_once(once, [] { RegisterStrings(kOptionStrings); });
}

/// Replaces the first occurrence of `what` in `s` by `with`.
void ReplaceFirst(std::string& s, std::string_view what, const std::string& with)
{
    // The search runs once, so a `with` that itself contains `what` is not expanded again. A text
    // without the placeholder stays as it is.
    const size_t pos = s.find(what);
    if (pos != std::string::npos)
        s.replace(pos, what.size(), with);
}

/// A fresh seed for a random draw.
uint32_t FreshSeed()
{
    std::random_device rd;
    uint32_t s = rd();
    // Zero is swapped for a fixed non-zero value because GetRandomSeed uses 0 to say that there is
    // no seed.
    return s != 0 ? s : 0x9E3779B9u;
}

} // namespace

std::string OptionText(uint32_t nId)
{
    EnsureOptionStrings();
    std::string s;
    LoadResString(nId, s);
    return s;
}

std::string FormatOptionText(uint32_t nId, const std::vector<std::string>& args)
{
    std::string s = OptionText(nId);
    for (const std::string& a : args) {
        // Each argument takes the leftmost placeholder of either kind. npos is the largest size_t,
        // so min picks the one that was found. With the arguments "7" and "5", text 10037 reads
        // "(=7)" and then "is 5". Surplus arguments are dropped and surplus placeholders stay in
        // the text.
        const size_t pi = s.find("%i");
        const size_t ps = s.find("%s");
        const size_t pos = std::min(pi, ps);
        if (pos == std::string::npos)
            break;
        s.replace(pos, 2, a);
    }
    return s;
}

int OptionMessage(uint32_t nId, unsigned nType, const std::string& sArg)
{
    std::string s = OptionText(nId);
    // The second condition covers an empty argument: the "%s" is then removed instead of being
    // shown to the user.
    if (!sArg.empty() || s.find("%s") != std::string::npos)
        ReplaceFirst(s, "%s", sArg);
    return plat::Hooks().MessageBox(s, nType, 0);
}

// ---- CCrossValidation

CCrossValidation& CCrossValidation::operator=(const CCrossValidation& other)
{
    if (this == &other)
        return *this;
    m_SamSet = other.m_SamSet;
    m_nFlags = other.m_nFlags;
    m_nCVSMethod = other.m_nCVSMethod;
    m_nNumOfSeg = other.m_nNumOfSeg;
    m_nCatVarIndex = other.m_nCatVarIndex;
    m_nMethodUsed = other.m_nMethodUsed;
    m_nNumOfManSeg = other.m_nNumOfManSeg;
    m_nCategoryVar = other.m_nCategoryVar;
    // The three pointers are copied as they are, so both schemes refer to the same table and
    // property lists, and segment codes written through either one land in the same list.
    m_pRawData = other.m_pRawData;
    m_pVarPropsList = other.m_pVarPropsList;
    m_pSamPropsList = other.m_pSamPropsList;
    m_nSeed = other.m_nSeed;
    m_bSeedFixed = other.m_bSeedFixed;
    // The draw travels together with the samples and segment count it was made for. A copy
    // therefore returns the same random segments as the source without drawing again.
    m_bHasDraw = other.m_bHasDraw;
    m_sDrawSamples = other.m_sDrawSamples;
    m_nDrawSegments = other.m_nDrawSegments;
    m_Draw = other.m_Draw;
    return *this;
}

void CCrossValidation::TakeLoaded(CCrossValidation& loaded)
{
    // The assignment below also overwrites the pointers, and a scheme just read from an archive
    // holds null ones, so the current pointers are set aside here and put back at the end.
    CRawData* pRaw = m_pRawData;
    opt::CVarPropsList* pVar = m_pVarPropsList;
    opt::CSamPropsList* pSam = m_pSamPropsList;
    *this = loaded;
    // operator= leaves out these arrays and the flag below, so they are taken over separately.
    // Moving them empties the arrays of `loaded`, which should not be used for its segments
    // afterwards.
    m_SegmentArray = std::move(loaded.m_SegmentArray);
    m_CatLevelArray = std::move(loaded.m_CatLevelArray);
    m_bChangedToLevCorr = loaded.m_bChangedToLevCorr;
    m_pRawData = pRaw;
    m_pVarPropsList = pVar;
    m_pSamPropsList = pSam;
}

void CCrossValidation::Initialize(CRawData* pRawData, opt::CVarPropsList* pVarPropsList,
                                  opt::CSamPropsList* pSamPropsList)
{
    VCHECK_EXPR(pRawData != nullptr, "pRawData != NULL", "CCrossValidation::Initialize-1");
    VCHECK_EXPR(pVarPropsList != nullptr, "pVarPropsList != NULL", "CCrossValidation::Initialize-2");
    VCHECK_EXPR(pSamPropsList != nullptr, "pSamPropsList != NULL", "CCrossValidation::Initialize-3");
    // The scheme keeps bare pointers and does not delete the objects, so they must stay alive for
    // as long as the scheme builds segments or writes codes.
    m_pRawData = pRawData;
    m_pVarPropsList = pVarPropsList;
    m_pSamPropsList = pSamPropsList;
}

void CCrossValidation::SetSamSet(const CSet& samples, const CSet& excluded)
{
    // Method, segment count and kept draw are not reset here. GetNumberOfSegments caps a marked
    // count at the new sample count, and CreateSamples_Random notices other samples by comparing
    // their interval text.
    m_SamSet = samples - excluded;
}

void CCrossValidation::SetMethod(int32_t nMethod)
{
    m_nCVSMethod = nMethod;
    m_nFlags |= CVF_METHOD;
    if (nMethod == SS_FULL)
        m_nNumOfSeg = N();
}

int32_t CCrossValidation::GetMethod()
{
    if (m_nFlags & CVF_METHOD)
        return m_nCVSMethod;
    // Storing the default also sets CVF_METHOD, so the choice stays even if the sample set later
    // grows or shrinks; ChangeToFullOrRandom clears the mark to choose anew. 20 samples give
    // SS_FULL, 21 give SS_RANDOM.
    SetMethod(N() > 20 ? SS_RANDOM : SS_FULL);
    return m_nCVSMethod;
}

void CCrossValidation::SetNumberOfSegments(int32_t n)
{
    m_nNumOfSeg = n;
    m_nFlags |= CVF_NUMSEG;
}

int32_t CCrossValidation::GetNumberOfSegments()
{
    // For the manual and category methods the count follows from the data, so a full build runs
    // and its result replaces any stored count, possibly with 0.
    const int32_t m = GetMethod();
    if (m == SS_MANUALLY) {
        const int32_t n = GetNumOfManualSegments();
        SetNumberOfSegments(n);
        return n;
    }
    if (m == SS_CATVAR) {
        // The segments are thrown away, but the build still refreshes m_CatLevelArray and
        // m_OutOfLevel, so this getter changes what GetCatLevelArray and GetOutOfLevelSamples
        // return.
        std::vector<CSet> scratch;
        const int32_t n = InsertSamples_CatVar(scratch, GetCategoryVar());
        SetNumberOfSegments(n);
        return n;
    }
    // Just the answer is capped, not the stored value: 25 stored segments over 12 samples give 12
    // here, and 25 again once enough samples are selected.
    if (m_nFlags & CVF_NUMSEG)
        return std::min(m_nNumOfSeg, N());
    return N() > 20 ? 20 : N();
}

void CCrossValidation::SetNumOfManSegments(int32_t n)
{
    m_nNumOfManSeg = n;
    m_nFlags |= CVF_MANSEG;
}

void CCrossValidation::SetCategoryVar(int32_t nVar)
{
    m_nCategoryVar = nVar;
    m_nFlags |= CVF_CATVAR;
}

// ---- segments

void CCrossValidation::PrepareArray(std::vector<CSet>& SetArray, int32_t n)
{
    // Clearing first matters, since resize alone would keep the samples of an earlier build. For n
    // = 5 the array holds 100 sets, so callers must go by the returned count and not by size().
    SetArray.clear();
    SetArray.resize(static_cast<size_t>(std::max(100, n)));
}

int32_t CCrossValidation::CreateSamples(std::vector<CSet>& SetArray)
{
    const int32_t n = GetNumberOfSegments();
    switch (GetMethod()) {
    case SS_RANDOM:
        return CreateSamples_Random(SetArray, n);
    case SS_MANUALLY:
        return CreateSamples_Manual(SetArray);
    case SS_SYS_111222333:
        return CreateSamples_111222333(SetArray, n);
    case SS_SYS_123123123:
    // With as many segments as samples, dealing the samples out in turn puts exactly one in each
    // segment, so full validation needs no builder of its own.
    case SS_FULL:
        return CreateSamples_123123123(SetArray, n);
    case SS_CATVAR:
        return InsertSamples_CatVar(SetArray, GetCategoryVar());
    default:
        // An unknown method ends here with 0, and SetArray keeps whatever the caller passed in.
        VCHECK_EXPR(false, "FALSE", "CCrossValidation::CreateSamples-1");
        return 0;
    }
}

int32_t CCrossValidation::CreateSamples_111222333(std::vector<CSet>& SetArray, int32_t nNumberOfSegments)
{
    // The count is checked before it is used as a divisor below. A failed check gives an empty
    // array and 0, which callers must read as no segments.
    if (!VCHECK_EXPR(nNumberOfSegments > 0, "nNumberOfSegments > 0",
                     "CCrossValidation::CreateSamples_111222333-2") ||
        !VCHECK_EXPR(!m_SamSet.IsEmpty(), "!m_SamSet.IsEmpty()",
                     "CCrossValidation::CreateSamples_111222333-3")) {
        SetArray.clear();
        return 0;
    }
    PrepareArray(SetArray, nNumberOfSegments);
    std::vector<int32_t> members;
    m_SamSet.FillArray(members);
    const int64_t nTotal = static_cast<int64_t>(members.size());
    // The first r segments take one sample more than the rest, so sizes differ by at most one: 10
    // samples over 3 segments give q = 3, r = 1 and sizes 4, 3, 3. With more segments than samples
    // q is 0 and the last segments stay empty.
    const int64_t q = nTotal / nNumberOfSegments;
    const int64_t r = nTotal - q * nNumberOfSegments;
    size_t next = 0;
    for (int32_t i = 0; i < nNumberOfSegments; ++i) {
        CSet seg;
        const int64_t size = q + (i < r ? 1 : 0);
        // `next` runs on across the segments, which makes each one a consecutive run of the member
        // list.
        for (int64_t k = 0; k < size && next < members.size(); ++k)
            seg.Add(members[next++]);
        SetArray[static_cast<size_t>(i)] = std::move(seg);
    }
    return nNumberOfSegments;
}

int32_t CCrossValidation::CreateSamples_123123123(std::vector<CSet>& SetArray, int32_t nNumberOfSegments)
{
    if (!VCHECK_EXPR(nNumberOfSegments > 0, "nNumberOfSegments > 0",
                     "CCrossValidation::CreateSamples_123123123-2") ||
        !VCHECK_EXPR(!m_SamSet.IsEmpty(), "!m_SamSet.IsEmpty()",
                     "CCrossValidation::CreateSamples_123123123-3")) {
        SetArray.clear();
        return 0;
    }
    PrepareArray(SetArray, nNumberOfSegments);
    // Dealing in turn puts the 1st, 4th and 7th of seven samples in the first of three segments,
    // with sizes 3, 2, 2. These are the same sizes as in the consecutive split, which
    // GetMaxSegmentSize relies on.
    int32_t i = 0;
    opt::ForEachMember(m_SamSet, [&](int32_t s) {
        SetArray[static_cast<size_t>(i)].Add(s);
        i = (i + 1) % nNumberOfSegments;
    });
    return nNumberOfSegments;
}

int32_t CCrossValidation::CreateSamples_Random(std::vector<CSet>& SetArray, int32_t nNumberOfSegments)
{
    if (!VCHECK_EXPR(nNumberOfSegments > 0, "nNumberOfSegments > 0",
                     "CCrossValidation::CreateSamples_Random-2") ||
        !VCHECK_EXPR(!m_SamSet.IsEmpty(), "!m_SamSet.IsEmpty()",
                     "CCrossValidation::CreateSamples_Random-3")) {
        SetArray.clear();
        return 0;
    }
    // The interval text serves as the key of the draw: comparing it shows whether the kept
    // segments still belong to the present samples.
    const std::string sSamples = m_SamSet.GetIntervalString();
    if (!m_bHasDraw || m_sDrawSamples != sSamples || m_nDrawSegments != nNumberOfSegments) {
        // A seed set by SetRandomSeed is good for one draw. The mark is cleared right after, so a
        // later draw for other samples or another count gets a fresh seed. m_nSeed keeps the value
        // used, so it can be given to SetRandomSeed to repeat this draw.
        if (!m_bSeedFixed)
            m_nSeed = FreshSeed();
        m_bSeedFixed = false;
        // The same seed gives the same segments only while the pool order and the sequence of
        // draws stay the same. Reordering the loops below would change what a noted seed
        // reproduces.
        std::mt19937 engine(m_nSeed);
        std::vector<int32_t> pool;
        m_SamSet.FillArray(pool);
        const int64_t nTotal = static_cast<int64_t>(pool.size());
        const int64_t q = nTotal / nNumberOfSegments;
        const int64_t r = nTotal - q * nNumberOfSegments;
        std::vector<CSet> draw(static_cast<size_t>(nNumberOfSegments));
        for (int32_t i = 0; i < nNumberOfSegments; ++i) {
            const int64_t size = q + (i < r ? 1 : 0);
            for (int64_t k = 0; k < size && !pool.empty(); ++k) {
                // The split relies on the taken member leaving the pool; otherwise a sample could
                // end up in two segments.
                draw[static_cast<size_t>(i)].Add(opt::TakeRandomMember(pool, engine));
            }
        }
        // The draw is built in a local array and stored together with its key, so the samples and
        // segment count kept always describe the segments beside them.
        m_Draw = std::move(draw);
        m_sDrawSamples = sSamples;
        m_nDrawSegments = nNumberOfSegments;
        m_bHasDraw = true;
    }
    PrepareArray(SetArray, nNumberOfSegments);
    // The kept draw is copied, not moved, because later builds over the same samples must find it
    // again. PrepareArray has made at least as many sets as the draw holds.
    for (size_t i = 0; i < m_Draw.size(); ++i)
        SetArray[i] = m_Draw[i];
    return nNumberOfSegments;
}

void CCrossValidation::SetRandomSeed(uint32_t nSeed)
{
    m_nSeed = nSeed;
    m_bSeedFixed = true;
    // Without dropping the draw, a build over the same samples and count would return the old
    // segments and ignore the new seed.
    m_bHasDraw = false;
    m_Draw.clear();
}

void CCrossValidation::ForgetRandomDraw()
{
    // This also cancels a seed that was set but not yet used. m_nSeed itself keeps its old value
    // until the next draw replaces it.
    m_bSeedFixed = false;
    m_bHasDraw = false;
    m_Draw.clear();
}

int32_t CCrossValidation::CreateSamples_Manual(std::vector<CSet>& SetArray)
{
    SetArray.clear();
    if (m_SamSet.IsEmpty())
        return 0;
    if (!VCHECK_EXPR(m_pSamPropsList != nullptr, "pSamPropsList != NULL",
                     "CCrossValidation::CreateSamples_Manual-1"))
        return 0;
    const int32_t nTotal = N();
    CSet frozen;
    m_pSamPropsList->GetCrossValSegCode(m_SamSet, frozen, SRC_FROZEN_CAL_SAMPLE);
    // Frozen calibration samples count as placed from the start, since they carry
    // SRC_FROZEN_CAL_SAMPLE instead of a segment number and the loop over codes would wait for
    // them in vain.
    int64_t total = frozen.GetSize();
    if (nTotal > frozen.GetSize()) {
        // Each code is looked up once; the loop ends as soon as every sample is placed.
        for (int64_t c = 1; c <= int64_t{nTotal} + 1 && total < nTotal; ++c) {
            CSet S;
            m_pSamPropsList->GetCrossValSegCode(m_SamSet, S, static_cast<int32_t>(c));
            // Gaps in the codes are closed, so a position in SetArray is not the code. Five
            // samples with codes 1, 1, 3, 3, 3 give two segments, and the second one holds the
            // samples with code 3.
            if (S.IsEmpty())
                continue;
            total += S.GetSize();
            SetArray.push_back(std::move(S));
        }
        // One sample without a code in the searched range makes the whole manual split void. The
        // result is 0 rather than a split that silently lacks samples.
        if (total < nTotal) {
            SetArray.clear();
            return 0;
        }
    }
    // The frozen samples go after the coded segments, so these keep their positions; the set is
    // included in the returned count.
    if (!frozen.IsEmpty())
        SetArray.push_back(std::move(frozen));
    return static_cast<int32_t>(SetArray.size());
}

int32_t CCrossValidation::InsertSamples_CatVar(std::vector<CSet>& SetArray, int32_t nCategoryVar)
{
    // GetCategoryVar answers 0 when no variable is set, so an index below 1 means there is nothing
    // to split by and the result is 0.
    const CVarProps* p =
        (m_pVarPropsList && nCategoryVar >= 1) ? m_pVarPropsList->GetVarProps(nCategoryVar) : nullptr;
    if (!p)
        return 0;
    const int32_t L = p->GetNumLevels();
    SetArray.clear();
    m_CatLevelArray.clear();
    m_OutOfLevel.SetInterval("");
    PrepareArray(SetArray, L);
    // Entry i names the level of SetArray[i]. Both arrays must be extended and erased together, or
    // segments would be reported under the wrong level.
    for (int32_t i = 0; i < L; ++i)
        m_CatLevelArray.push_back(i);
    int32_t count = L;
    if (!VCHECK_EXPR(m_pRawData != nullptr, "pMI != NULL", "CCrossValidation::InsertSamples_CatVar-1"))
        return 0;
    const CMatrix* pMatrix = m_pRawData->GetRawDataMatrix();
    if (!VCHECK_EXPR(pMatrix != nullptr, "pMatrix != NULL", "CCrossValidation::InsertSamples_CatVar-2"))
        return 0;
    bool bMissingSeg = false;
    const bool bRead = opt::ForEachSampleValue(*pMatrix, nCategoryVar, m_SamSet, [&](int32_t s, float v) {
        if (IsMiss(v)) {
            if (!bMissingSeg) {
                bMissingSeg = true;
                // Samples with missing values share one extra segment at index L, opened at the
                // first such value and listed as level -1. PrepareArray makes at least 100 sets,
                // so with 3 levels the slot exists already; with 100 levels the indexes end at 99
                // and the array must grow.
                if (SetArray.size() <= static_cast<size_t>(L))
                    SetArray.resize(static_cast<size_t>(L) + 1);
                SetArray[static_cast<size_t>(L)] = CSet();
                m_CatLevelArray.push_back(-1);
                count = L + 1;
            }
            SetArray[static_cast<size_t>(L)].Add(s);
        } else if (std::isfinite(v) && v > -1.0f && v < static_cast<float>(L)) {
            // The cast drops the fraction, so 2.7 counts as level 2 and -0.4 as level 0. The
            // bounds tested before it keep the index within 0 to L - 1; with three levels a value
            // of 3 is already out of level.
            SetArray[static_cast<size_t>(static_cast<int32_t>(v))].Add(s);
        } else {
            // Not a level index of the variable: no segment takes it.
            m_OutOfLevel.Add(s);
        }
    });
    if (!bRead)
        return 0;
    // Levels without samples are removed from the back, so an erase does not shift entries still
    // to be visited. With three levels, none at level 1 and some missing values, the level list 0,
    // 1, 2, -1 becomes 0, 2, -1 and the count 3. Segment k is therefore not level k;
    // m_CatLevelArray gives the level.
    for (int32_t j = count - 1; j >= 0; --j) {
        if (SetArray[static_cast<size_t>(j)].IsEmpty()) {
            SetArray.erase(SetArray.begin() + j);
            m_CatLevelArray.erase(m_CatLevelArray.begin() + j);
            --count;
        }
    }
    return count;
}

int32_t CCrossValidation::GetNumOfManualSegments()
{
    // The number is known only after the codes have been collected, so each call repeats the whole
    // manual build and drops the segments. It is 0 when some sample has no usable code.
    std::vector<CSet> scratch;
    return CreateSamples_Manual(scratch);
}

int32_t CCrossValidation::GetMaxSegmentSize()
{
    // Looks at the first n sets at most and stops at the end of the array, so an empty build gives
    // 0.
    auto largest = [](const std::vector<CSet>& a, int32_t n) {
        int32_t m = 0;
        for (int32_t i = 0; i < n && static_cast<size_t>(i) < a.size(); ++i)
            m = std::max(m, a[static_cast<size_t>(i)].GetSize());
        return m;
    };
    // Manual and category segments can have any size, so they are built and measured; the other
    // methods have sizes that follow from the counts alone.
    const int32_t m = GetMethod();
    if (m == SS_MANUALLY) {
        std::vector<CSet> scratch;
        const int32_t n = CreateSamples_Manual(scratch);
        return largest(scratch, n);
    }
    if (m == SS_CATVAR) {
        if (GetCategoryVar() == 0)
            return 0;
        std::vector<CSet> scratch;
        const int32_t n = InsertSamples_CatVar(scratch, GetCategoryVar());
        return largest(scratch, n);
    }
    const int32_t n = GetNumberOfSegments();
    if (n <= 0)
        return 0;
    // Rounds the quotient up, as the even builders give the remainder to the first segments: 10
    // samples over 3 segments have a largest segment of 4.
    return N() / n + (N() % n != 0 ? 1 : 0);
}

bool CCrossValidation::ApplyManualSegments(const std::vector<CSet>& SetArray)
{
    if (!VCHECK_EXPR(m_pSamPropsList != nullptr, "pSamPropsList != NULL",
                     "CCrossValidation::ApplyManualSegments-1"))
        return false;
    // The array must hold real segments alone. One padded to 100 sets by PrepareArray fails at the
    // first empty set, and ApplySegmentCodes with its count n is meant for those. Codes written
    // before the empty element stay in the list.
    for (size_t i = 0; i < SetArray.size(); ++i) {
        if (SetArray[i].IsEmpty())
            return false;
        m_pSamPropsList->SetCrossValSegCode(m_SamSet, SetArray[i], static_cast<int32_t>(i + 1));
    }
    return CheckSegmentCodes(false);
}

bool CCrossValidation::ApplySegmentCodes(const std::vector<CSet>& SetArray, int32_t n)
{
    if (!VCHECK_EXPR(m_pSamPropsList != nullptr, "pSamPropsList != NULL",
                     "CCrossValidation::ApplySegmentCodes-1"))
        return false;
    for (int32_t i = 0; i < n && static_cast<size_t>(i) < SetArray.size(); ++i)
        m_pSamPropsList->SetCrossValSegCode(m_SamSet, SetArray[static_cast<size_t>(i)], i + 1);
    // m_OutOfLevel comes from the last category build, so SetArray must stem from that same build.
    // Without this code the samples left out would keep their earlier codes.
    if (GetMethod() == SS_CATVAR && !m_OutOfLevel.IsEmpty())
        m_pSamPropsList->SetCrossValSegCode(m_SamSet, m_OutOfLevel, SRC_FROZEN_CAL_SAMPLE);
    return CheckSegmentCodes(false);
}

bool CCrossValidation::CheckSegmentCodes(bool bSilent) const
{
    // With no property list there are no codes to judge, and the answer is true. Samples without
    // an entry in the list are passed over below in the same way.
    if (!m_pSamPropsList)
        return true;
    // Members are fetched by position counted from 1, so the loop includes GetSize().
    for (int32_t k = 1; k <= m_SamSet.GetSize(); ++k) {
        const int32_t s = m_SamSet.GetMemberFromIndex(k);
        const CSamProps* p = s >= 1 ? m_pSamPropsList->GetSamProps(s) : nullptr;
        if (!p)
            continue;
        const int32_t code = p->GetCrossValSegment();
        if (code >= 1 || code == SRC_FROZEN_CAL_SAMPLE)
            continue;
        // The name and its brackets are put in only when there is a name, as in "Sample 7 (A3) is
        // in no". The first bad sample ends the search, so the user sees one message and not one
        // per sample.
        if (!bSilent)
            plat::Hooks().MessageBox(
                StrFormat("Sample %ld%s%s%s is in no cross-validation segment (its segment code is %ld).\n\n"
                          "Set up the cross validation again.",
                          static_cast<long>(s), p->GetName().empty() ? "" : " (", p->GetName().c_str(),
                          p->GetName().empty() ? "" : ")", static_cast<long>(code)),
                plat::MB_OK | plat::MB_ICONWARNING, 0);
        return false;
    }
    return true;
}

// ---- checks

bool CCrossValidation::ChangeToFullOrRandom(uint32_t nReasonId, bool bAllowChange, bool bSilent)
{
    // Full or random validation needs three samples or more; CheckNumberOfSegments deals with two
    // or fewer by itself.
    if (!VCHECK_EXPR(N() > 2, "m_SamSet.GetSize() > 2", "CCrossValidation::ChangeToFullOrRandom-1"))
        return false;
    if (!bAllowChange)
        return false;
    // In silent mode the change counts as accepted and is made without a question.
    if (!bSilent) {
        uint32_t nSentence = IDS_CV_USING_FULL;
        if (N() > 20) {
            if (nReasonId == IDS_CV_TOO_FEW_IN_SEGMENT_CHANGE)
                nSentence = IDS_CV_USING_RANDOM_PER_SEGMENT;
            else if (nReasonId == IDS_CV_ONE_MANUAL_SEGMENT)
                nSentence = IDS_CV_USING_RANDOM_MAX_20;
            else
                nSentence = IDS_CV_USING_RANDOM_ONE_EACH;
        }
        // The sentence about the replacement goes into the "%s" of the reason text, so a reason
        // passed here needs that placeholder. Any answer but OK leaves the scheme unchanged.
        if (OptionMessage(nReasonId, plat::MB_OKCANCEL | plat::MB_ICONWARNING, OptionText(nSentence)) !=
            plat::IDOK)
            return false;
    }
    // Both marks must go, or the getters would return the rejected method and count. 12 samples
    // then give SS_FULL with 12 segments, and 50 give SS_RANDOM with 20. The new count is stored
    // right away.
    m_nFlags &= ~(CVF_NUMSEG | CVF_METHOD);
    GetMethod();
    SetNumberOfSegments(GetNumberOfSegments());
    return true;
}

bool CCrossValidation::CheckNumberOfSegments(int32_t nSegments, bool bAllowChange, bool bSilent)
{
    const int32_t nTotal = N();
    const unsigned info = plat::MB_OK | plat::MB_ICONINFORMATION;
    const unsigned question = plat::MB_OKCANCEL | plat::MB_ICONWARNING;
    if (nTotal <= 1) {
        if (!bSilent)
            OptionMessage(IDS_CV_NOT_ENOUGH_SAMPLES, info);
        return false;
    }
    // Leaving out one of two samples keeps a single one for calibration, so the way on is leverage
    // correction. The segments are not touched: after a true answer callers must still ask
    // IsChangedToLevCorr.
    if (nTotal == 2) {
        if (!bAllowChange)
            return false;
        if (!bSilent && OptionMessage(IDS_CV_CHANGE_TO_LEVERAGE, question) != plat::IDOK)
            return false;
        m_bChangedToLevCorr = true;
        return true;
    }
    if (nSegments <= 1) {
        if (bAllowChange)
            return ChangeToFullOrRandom(IDS_CV_TOO_FEW_SEGMENTS, bAllowChange, bSilent);
        if (!bSilent)
            OptionMessage(IDS_CV_SEGMENTS_MUST_BE_ABOVE_ONE, info);
        return false;
    }
    if (nSegments == 2) {
        // With two segments the model is calibrated on the other one, so at least two samples must
        // remain when the larger is left out. Five samples split 3 and 2 leave 2 and pass; three
        // split 2 and 1 leave 1 and fail.
        if (nTotal - GetMaxSegmentSize() >= 2)
            return true;
        if (bAllowChange)
            return ChangeToFullOrRandom(IDS_CV_TOO_FEW_IN_SEGMENT_CHANGE, bAllowChange, bSilent);
        if (!bSilent)
            OptionMessage(IDS_CV_TOO_FEW_IN_SEGMENT, info);
        return false;
    }
    if (nSegments <= nTotal)
        return true;
    if (bAllowChange) {
        if (!bSilent && OptionMessage(IDS_CV_REDUCING_SEGMENTS, question) != plat::IDOK)
            return false;
        // Reducing to the number of samples leaves one sample per segment: 30 segments over 12
        // samples become 12.
        SetNumberOfSegments(nTotal);
        return true;
    }
    if (!bSilent)
        OptionMessage(IDS_CV_MORE_SEGMENTS_THAN_SAMPLES, info);
    return false;
}

bool CCrossValidation::CheckValues(uint32_t nFlags, const CSet* pCatVarSet, bool bAllowChange, bool bSilent)
{
    // Cleared first, so the flag tells about this check and not about an earlier one.
    m_bChangedToLevCorr = false;
    const int32_t m = GetMethod();
    auto segmentCheck = [&] {
        const int32_t n = GetNumberOfSegments();
        const bool ok = CheckNumberOfSegments(n, bAllowChange, bSilent);
        // The check may have changed the method or the count, so the number is read again instead
        // of storing n. Without permission to change, this final store is skipped.
        if (ok && bAllowChange)
            SetNumberOfSegments(GetNumberOfSegments());
        return ok;
    };
    if (m == SS_MANUALLY) {
        if (!(nFlags & CHECK_SEGMENTS))
            return true;
        // The fallback refuses two samples or fewer, so those go straight to the segment check,
        // which has its own answers for them. After an accepted fallback that check judges the new
        // method.
        if (N() > 2 && GetNumberOfSegments() <= 1 &&
            !ChangeToFullOrRandom(IDS_CV_ONE_MANUAL_SEGMENT, bAllowChange, bSilent))
            return false;
        return segmentCheck();
    }
    if (m == SS_CATVAR) {
        // With too few samples the segment check below says so; no fallback is possible.
        if ((nFlags & CHECK_CATVAR) && pCatVarSet && !pCatVarSet->HasMember(GetCategoryVar()) && N() > 2 &&
            !ChangeToFullOrRandom(IDS_CV_CATVAR_NOT_FOUND, bAllowChange, bSilent))
            return false;
        if (!(nFlags & CHECK_SEGMENTS))
            return true;
        const bool ok = segmentCheck();
        // The method is read again because `m` still holds the one from before a possible
        // fallback, and the notice makes sense only while the category method is in use.
        if (ok && !bSilent && GetMethod() == SS_CATVAR) {
            std::vector<CSet> scratch;
            // Built once more to be sure that m_OutOfLevel belongs to the current variable and
            // samples. The notice is information and does not change the result.
            InsertSamples_CatVar(scratch, GetCategoryVar());
            if (!m_OutOfLevel.IsEmpty())
                OptionMessage(IDS_CV_OUT_OF_LEVEL, plat::MB_OK | plat::MB_ICONINFORMATION,
                              m_OutOfLevel.GetIntervalString());
        }
        return ok;
    }
    if (nFlags & CHECK_SEGMENTS)
        return segmentCheck();
    return true;
}

// ---- settings

namespace {

constexpr const char* kAnalysisSection = "DIALOG\\ANALYSIS";

} // namespace

void CCrossValidation::LoadContext(const char* /*pszSection*/)
{
    // Cleared before the check, so that even without a table no marks of earlier settings remain
    // and the getters fall back to their defaults.
    m_nFlags = 0;
    if (!VCHECK_EXPR(m_pRawData != nullptr, "pRawData != NULL", "CCrossValidation::LoadContext-1"))
        return;
    LoadContext(kAnalysisSection, &m_pRawData->GetDataDefsDirectory());
}

void CCrossValidation::SaveContext(const char* /*pszSection*/)
{
    if (!VCHECK_EXPR(m_pRawData != nullptr, "pRawData != NULL", "CCrossValidation::SaveContext-1"))
        return;
    SaveContext(kAnalysisSection, &m_pRawData->GetDataDefsDirectory());
}

void CCrossValidation::LoadContext(const char* pszSection, CDirectory* pDir)
{
    m_nFlags = 0;
    if (!VCHECK(pDir != nullptr && pszSection != nullptr, "CCrossValidation::LoadContext-2"))
        return;
    const CDirHandle h = pDir->GetDirectoryHandle(pszSection);
    // A missing section is no error: with no marks set, method and segment count come from the
    // sample count.
    if (h.IsNull())
        return;
    const CDirEntry& e = *h.GetEntry();
    int32_t n = 0;
    // The count sits in a field of the bool kind, so it is read through the bool accessor,
    // matching how SaveContext writes it.
    if (const CDirEntryField* f = e.FindField("nNumOfSeg"); f && f->GetBoolValue(n)) {
        m_nNumOfSeg = n;
        m_nFlags |= CVF_NUMSEG;
    }
    if (e.GetItemInt("nCategoryVar", n)) {
        m_nCategoryVar = n;
        m_nFlags |= CVF_CATVAR;
    }
    if (e.GetItemInt("nCatVarIndex", n)) {
        m_nCatVarIndex = n;
        m_nFlags |= CVF_CATVAR;
    }
    if (e.GetItemInt("nMethodUsed", n)) {
        m_nMethodUsed = n;
        m_nFlags |= CVF_METHOD;
    }
    if (e.GetItemInt("nCVSMethod", n)) {
        m_nCVSMethod = n;
        m_nFlags |= CVF_METHOD;
    }
    // Settings come from a file: a method outside the known codes is not used.
    if ((m_nFlags & CVF_METHOD) && (m_nCVSMethod < SS_RANDOM || m_nCVSMethod > SS_CATVAR))
        m_nFlags &= ~CVF_METHOD;
}

void CCrossValidation::SaveContext(const char* pszSection, CDirectory* pDir) const
{
    if (!VCHECK(pDir != nullptr && pszSection != nullptr, "CCrossValidation::SaveContext-2"))
        return;
    // The section must exist before its handle is asked for, so the first save creates it.
    if (!pDir->DirectoryExists(pszSection))
        pDir->CreateDirectory(pszSection);
    const CDirHandle h = pDir->GetDirectoryHandle(pszSection);
    if (h.IsNull())
        return;
    CDirEntry& e = *h.GetEntry();
    // Only marked values are written; entries of unmarked ones keep what the directory already
    // held. The manual segment count goes to the archive but not here.
    if (m_nFlags & CVF_NUMSEG) {
        // Two steps are needed: the first makes sure that a field of the bool kind exists, the
        // second puts the actual count in place of the true value.
        e.SetItemBool("nNumOfSeg", true);
        if (CDirEntryField* f = e.FindField("nNumOfSeg"))
            f->SetBoolValue(m_nNumOfSeg);
    }
    if (m_nFlags & CVF_CATVAR) {
        e.SetItemInt("nCategoryVar", m_nCategoryVar);
        e.SetItemInt("nCatVarIndex", m_nCatVarIndex);
    }
    if (m_nFlags & CVF_METHOD) {
        e.SetItemInt("nMethodUsed", m_nMethodUsed);
        e.SetItemInt("nCVSMethod", m_nCVSMethod);
    }
}

// ---- archive form

void CCrossValidation::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_SamSet.GetIntervalString();
        ar << m_nFlags;
        // The count is stored in 16 bits, so the list is cut to 65535 as well. Otherwise 65537
        // segments would be announced as 1, and the reader would take the remaining texts for the
        // next fields.
        const size_t nSeg = std::min<size_t>(m_SegmentArray.size(), 0xFFFF);
        ar << static_cast<uint16_t>(nSeg);
        for (size_t i = 0; i < nSeg; ++i)
            ar << m_SegmentArray[i].GetIntervalString();
        const size_t nLev = std::min<size_t>(m_CatLevelArray.size(), 0xFFFF);
        ar << static_cast<uint16_t>(nLev);
        for (size_t i = 0; i < nLev; ++i)
            ar << m_CatLevelArray[i];
        // The order and width of these values are the file format and must match the reading
        // branch below. Seed and draw are not stored, so a scheme read back draws its random
        // segments anew.
        ar << m_nCVSMethod << m_nNumOfSeg << m_nNumOfManSeg << m_nCatVarIndex << m_nMethodUsed
           << m_nCategoryVar << static_cast<int32_t>(m_bChangedToLevCorr ? 1 : 0);
        return;
    }
    // Reading goes into a separate object, so an exception halfway leaves this scheme as it was.
    CCrossValidation loaded;
    opt::ReadStoredSet(ar, loaded.m_SamSet);
    ar >> loaded.m_nFlags;
    uint16_t nSeg = 0;
    ar >> nSeg;
    ar.CheckAvailable(nSeg); // an interval text takes at least one byte
    loaded.m_SegmentArray.resize(nSeg);
    for (auto& s : loaded.m_SegmentArray)
        opt::ReadStoredSet(ar, s);
    uint16_t nLev = 0;
    ar >> nLev;
    // Each entry takes four bytes. Testing the count against the remaining data before the resize
    // keeps a damaged count from allocating room for entries that are not there.
    ar.CheckAvailable(uint64_t{nLev} * 4);
    loaded.m_CatLevelArray.resize(nLev);
    for (auto& v : loaded.m_CatLevelArray)
        ar >> v;
    // The flag was written as a 32-bit number and must be read as one; reading it into a bool
    // would not match the stored width.
    int32_t bLev = 0;
    ar >> loaded.m_nCVSMethod >> loaded.m_nNumOfSeg >> loaded.m_nNumOfManSeg >> loaded.m_nCatVarIndex >>
        loaded.m_nMethodUsed >> loaded.m_nCategoryVar >> bLev;
    loaded.m_bChangedToLevCorr = bLev != 0;
    // A method the scheme does not know, or no segments, is a damaged file.
    if (((loaded.m_nFlags & CVF_METHOD) &&
         (loaded.m_nCVSMethod < SS_RANDOM || loaded.m_nCVSMethod > SS_CATVAR)) ||
        ((loaded.m_nFlags & CVF_NUMSEG) && loaded.m_nNumOfSeg < 1) ||
        ((loaded.m_nFlags & CVF_MANSEG) && loaded.m_nNumOfManSeg < 0))
        ar.Throw(plat::CArchiveException::badIndex);
    TakeLoaded(loaded);
}
