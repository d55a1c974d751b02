/*
 * Reads and writes sample codes through the element records of the base list, and settles with the
 * user which kept-out samples come back into an analysis. The methods that work on a scope walk it
 * with ForEachMember, capped at the element count, and look up each sample through GetSamProps.
 * The two Check methods show messages, call the chooser for a group of several and edit the
 * caller's keep-out set; they change no element. Row names are a separate list that InitRowNames
 * must attach before GetRowName can answer, while replicate matching compares the names held in
 * the elements.
 */
#include "options/SamPropsList.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "options/CrossValidation.h"
#include "options/OptionFiles.h"
#include "platform/Archive.h"
#include "platform/UserHooks.h"

namespace opt {

IMPLEMENT_SERIAL(CSamPropsList, CPropsList, 0)

CSamPropsList::CSamPropsList()
{
    // Zero marks a sample list: IsVarProps then answers false, and only sample records may be
    // merged in.
    m_bVarProps = 0;
}

CSamPropsList::~CSamPropsList() = default;

// Attach the names after the table's records have been merged, because MergeLists requires that no
// names are attached.
void CSamPropsList::InitRowNames(const CMatrixInfo* pMI)
{
    if (!VCHECK(pMI != nullptr, "CSamPropsList::InitRowNames-1"))
        return;
    if (!VCHECK(pMI->GetRowNames() != nullptr, "CSamPropsList::InitRowNames-2"))
        return;
    // The new list is completed before it replaces the old one. It holds copies of the texts, so
    // later lookups do not go back to the matrix view.
    auto names = std::make_unique<std::vector<std::string>>();
    for (const auto& p : *pMI->GetRowNames())
        names->push_back(p ? p->GetName() : std::string());
    m_pRowNames = std::move(names);
}

std::string CSamPropsList::GetRowName(int32_t nSamNo) const
{
    if (!VCHECK(m_pRowNames != nullptr, "CSamPropsList::GetRowName-1"))
        return {};
    if (!VCHECK(nSamNo >= 1 && static_cast<size_t>(nSamNo) <= m_pRowNames->size(),
                "CSamPropsList::GetRowName-2"))
        return {};
    return (*m_pRowNames)[static_cast<size_t>(nSamNo) - 1];
}

int32_t CSamPropsList::GetSamplesOfType(int32_t nType, bool bOthers, const CSet* pScope, CSet& rOut) const
{
    rOut.SetInterval("");
    int32_t nFound = 0;
    auto visit = [&](int32_t n) {
        // The n >= 1 test keeps set members below 1 away from the element lookup, whose numbers
        // start at 1.
        const CSamProps* p = n >= 1 ? GetSamProps(n) : nullptr;
        if (!p)
            return;
        // The comparison with bOthers works as an exclusive or. With nType DPT_CENTER, a cube
        // sample gives false != false, so it is left out; with bOthers set it gives false != true
        // and is added.
        if ((p->GetSampleType() == nType) != bOthers) {
            rOut.Add(n);
            ++nFound;
        }
    };
    if (pScope)
        ForEachMember(*pScope, visit, GetNumOfElements());
    else
        for (int32_t n = 1; n <= GetNumOfElements(); ++n)
            visit(n);
    return nFound;
}

void CSamPropsList::GetTestSamples(const CSet& rScope, CSet& rTest) const
{
    // rTest is emptied before rScope is walked, so the two must be different objects.
    rTest.SetInterval("");
    ForEachMember(
        rScope,
        [&](int32_t n) {
            const CSamProps* p = n >= 1 ? GetSamProps(n) : nullptr;
            if (p && p->GetTestSampleCode() == SRC_TEST_SAMPLE)
                rTest.Add(n);
        },
        GetNumOfElements());
}

void CSamPropsList::SetTestSamples(const CSet& rScope, const CSet& rTest)
{
    ForEachMember(
        rScope,
        [&](int32_t n) {
            // Samples outside rScope keep their code. With rScope 1-5 and rTest {2, 9}, sample 2
            // gets the test code, samples 1, 3, 4 and 5 get 1, and sample 9 is not touched.
            if (CSamProps* p = n >= 1 ? GetSamProps(n) : nullptr)
                p->SetTestSampleCode(rTest.HasMember(n) ? SRC_TEST_SAMPLE : 1);
        },
        GetNumOfElements());
}

namespace {

void ShowInfo(uint32_t nId, const std::string& sArg = {})
{
    OptionMessage(nId, plat::MB_OK | plat::MB_ICONINFORMATION, sArg);
}

/// Lets the user take members of a wholly kept-out group back in. False on Cancel. A chooser that
/// answers members outside the group, or all of it, is held to the group minus one member.
bool ChooseReplicates(const ReplicateChooser& choose, const CSet& group, CSet& keepOut)
{
    // The chooser starts with the whole group as its proposal. An empty chooser counts as Cancel,
    // and keepOut is still unchanged at that point.
    CSet stay = group;
    if (!choose || !choose(group, stay))
        return false;
    stay = CSet::Intersection(stay, group);
    // At least one member has to come back. If the group is {3, 7, 9} and the chooser answers all
    // three, 3 is removed from stay, so keepOut loses 3 and retains 7 and 9.
    if (stay.GetSize() >= group.GetSize())
        stay.Remove(stay.GetMin());
    keepOut -= (group - stay);
    return true;
}

uint32_t ReplicateGroupMessage(int32_t nType)
{
    switch (nType) {
    case DPT_CUBE:
        return 10061;
    case DPT_STAR:
        return 10065;
    case DPT_CENTER:
        return 10064;
    default:
        return 0;
    }
}

uint32_t SingleReplicateMessage(int32_t nType)
{
    switch (nType) {
    case DPT_CUBE:
        return 10060;
    case DPT_STAR:
        return 10063;
    case DPT_CENTER:
        return 10062;
    default:
        return 0;
    }
}

} // namespace

bool CSamPropsList::CheckForCenterReplicates(const CSet* pSet, CSet* pKeepOut, const CSet* pCenterSampleSet,
                                             const ReplicateChooser& choose, bool* pbChanged)
{
    // Cleared before the first return, so the caller finds a defined value on every path,
    // including a failed check or a Cancel.
    if (pbChanged)
        *pbChanged = false;
    if (!VCHECK(pSet && pKeepOut && pCenterSampleSet, "CSamPropsList::CheckForCenterReplicates-1"))
        return false;
    // Without any centre samples there is nothing to enforce, which is success. Centre samples
    // that exist but lie outside the selection are refused just below.
    if (pCenterSampleSet->IsEmpty())
        return true;
    const CSet C = CSet::Intersection(*pSet, *pCenterSampleSet);
    if (C.IsEmpty()) {
        ShowInfo(10118);
        return false;
    }
    const CSet K = CSet::Intersection(*pKeepOut, C);
    // K is a subset of C, so a smaller size means that some selected centre sample is still in.
    // With C = {4, 5, 6} and keep-out {4, 5}, the sizes are 2 and 3 and nothing needs to change;
    // with {4, 5, 6} kept out the user is asked.
    if (K.IsEmpty() || K.GetSize() < C.GetSize())
        return true;
    if (C.GetSize() > 1) {
        ShowInfo(10064);
        CSet keep = *pKeepOut;
        if (!ChooseReplicates(choose, K, keep))
            return false;
        *pKeepOut = keep;
    } else {
        // A sole centre sample leaves nothing to choose, so it is taken back with a message and no
        // Cancel is possible.
        ShowInfo(10062, K.GetIntervalString());
        *pKeepOut -= K;
    }
    if (pbChanged)
        *pbChanged = true;
    return true;
}

bool CSamPropsList::CheckForReplicates(CSet* pKeepOut, const ReplicateChooser& choose, int32_t nType)
{
    if (!VCHECK(pKeepOut != nullptr, "CSamPropsList::CheckForReplicates-1"))
        return false;
    // The message lookup also validates nType: a type other than cube, star or centre gives 0 and
    // fails the next check.
    const uint32_t nGroupMsg = ReplicateGroupMessage(nType);
    if (!VCHECK(nGroupMsg != 0, "CSamPropsList::CheckForReplicates-2"))
        return false;
    // R is a working copy that shrinks as groups are dealt with, so edits made to *pKeepOut during
    // the loop do not affect which samples are visited.
    CSet R = *pKeepOut;
    CSet single;
    const int32_t nElements = GetNumOfElements();
    if (nElements < 1)
        return true;
    // Flags count from 0 and samples from 1, hence the s - 1 and t - 1 below.
    CBitMark visited(nElements);
    for (int32_t s = 1; s <= nElements; ++s) {
        if (!R.HasMember(s))
            continue;
        const CSamProps* p = GetSamProps(s);
        if (!VCHECK(p != nullptr, "CSamPropsList::CheckForReplicates-3"))
            continue;
        if (p->GetSampleType() != nType || visited.IsFlagSet(s - 1))
            continue;
        CSet G;
        for (int32_t t = s; t <= nElements; ++t) {
            const CSamProps* q = GetSamProps(t);
            if (q && (t == s || q->GetName() == p->GetName())) {
                G.Add(t);
                visited.SetFlag(t - 1);
            }
        }
        if (G.IsSubSetOf(R)) {
            if (G.GetSize() > 1) {
                ShowInfo(nGroupMsg);
                if (!ChooseReplicates(choose, G, *pKeepOut))
                    return false;
            } else {
                // Groups of one are gathered here and reported together after the loop, instead of
                // one message for each sample.
                single += G;
            }
        }
        R -= G;
    }
    if (!single.IsEmpty()) {
        ShowInfo(SingleReplicateMessage(nType), single.GetIntervalString());
        *pKeepOut -= single;
    }
    return true;
}

bool CSamPropsList::HasSampleMissingValues(const CMatrix* pMatrix, int32_t nSamNo, const CSet* pVarSet)
{
    if (!VCHECK(pMatrix != nullptr, "CSamPropsList::HasSampleMissingValues-1"))
        return false;
    const int32_t nCols = pMatrix->GetWidth();
    if (nCols < 1 || nSamNo < 1 || nSamNo > pMatrix->GetHeight())
        return false;
    // The whole row is copied once and then scanned. Columns count from 1 in the matrix and in
    // pVarSet but from 0 in the buffer; a null pVarSet means every column.
    std::vector<float> row(static_cast<size_t>(nCols));
    pMatrix->CopyRowVector(row.data(), nSamNo, nullptr, 0);
    for (int32_t c = 1; c <= nCols; ++c)
        if ((!pVarSet || pVarSet->HasMember(c)) && IsMiss(row[static_cast<size_t>(c) - 1]))
            return true;
    return false;
}

bool CSamPropsList::HasSampleOkReplicates(CRawData* pRawData, bool bAll, int32_t nType, const CSet* pSamSet,
                                          const CSet* pVarSet) const
{
    if (!VCHECK(pRawData != nullptr, "CSamPropsList::HasSampleOkReplicates-1"))
        return false;
    const CMatrix* pMatrix = pRawData->GetRawDataMatrix();
    if (!VCHECK(pMatrix != nullptr, "CSamPropsList::HasSampleOkReplicates-2"))
        return false;
    const int32_t nElements = GetNumOfElements();
    int32_t s = 1;
    // Works on runs of neighbouring samples with equal names. The same name turning up again after
    // a different one starts a new run.
    while (s <= nElements) {
        const CSamProps* p = GetSamProps(s);
        if (!p || (pSamSet && !pSamSet->HasMember(s)) || p->GetSampleType() != nType) {
            ++s;
            continue;
        }
        int32_t nRun = 0, nMissing = 0;
        int32_t t = s;
        for (; t <= nElements; ++t) {
            const CSamProps* q = GetSamProps(t);
            if (!q || q->GetName() != p->GetName())
                break;
            ++nRun;
            if (HasSampleMissingValues(pMatrix, t, pVarSet))
                ++nMissing;
        }
        // True reports missing values, not their absence. For a run of four samples of which two
        // have a gap, the answer is true without bAll and false with it.
        if (bAll ? nMissing == nRun : nMissing > 0)
            return true;
        // The first pass of the inner loop compares sample s with itself, so t is at least s + 1
        // and the outer loop moves on.
        s = t;
    }
    return false;
}

void CSamPropsList::Serialize(plat::CArchive& ar)
{
    // The class record has to come before the base part, in reading as in writing. Row names are
    // not part of it, so a newly created list that was read this way needs InitRowNames before its
    // names are asked for.
    ar.SerializeClass(RUNTIME_CLASS(CPropsList));
    SerializeBase(ar);
}

} // namespace opt
