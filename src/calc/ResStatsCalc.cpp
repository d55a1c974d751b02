/*
 * Computes the statistics one sample group at a time: the group's sample numbers become a row mask
 * over the preliminary X, the masked rows are copied into one reused array, and that array yields
 * the figures. Correlations and percentiles are stored as soon as a group is done, one plane per
 * group, while counts, means and deviations are gathered with one row per group and stored after
 * the last one. CSampleGroupInfo gives the group indices their meaning, for the figures as well as
 * for the group names, so its group count has to agree with that of the result data.
 */
#include "calc/ResStatsCalc.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "base/StringTable.h"
#include "calc/RawStatsArray.h"
#include "calc/SampleGroupInfo.h"
#include "matrix/Matrix.h"
#include "matrix/SamProps.h"
#include "numeric/FloatMatrix.h"
#include "results/ResDataSetInfo.h"
#include "store/SmallRecords.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace {

// Progress texts of the statistics analysis.
constexpr SStringEntry kStatsStrings[] = {
    {11601, "Calculation completed."},
    {11602, "Loading data..."},
    {11603, "Calculating..."},
    {11604, "Saving results to file..."},
    {11608, "Group no. %ld of %ld..."},
    {11610, "Calculating Number of Samples (Group %ld of %ld)..."},
    {11611, "Calculating Mean and Standard Deviation (Group %ld of %ld)..."},
    {11612, "Calculating Variable Cross Correlation (Group %ld of %ld)..."},
    {11613, "Calculating Percentiles (Group %ld of %ld)..."},
    {11615, "Saving results for Group %ld of %ld..."},
};

std::string Text(uint32_t nId)
{
    static std::once_flag once;
    return TableText(kStatsStrings, once, nId);
}

/// A text with two "%ld" filled in.
std::string Format2(uint32_t nId, int32_t a, int32_t b)
{
    const std::string pattern = Text(nId);
    std::string out;
    int used = 0;
    // The first "%ld" takes a and a later one b, so text 11608 with 2 and 5 reads "Group no. 2 of
    // 5...". Adding 2 on top of the loop's own step passes the three characters of the marker.
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 3, "%ld") == 0) {
            out += std::to_string(used++ == 0 ? a : b);
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

/// The names of the level variables from the columns of matrix 3.
std::vector<std::string> LevelVarNames(CResData& res)
{
    // A column without a name still adds an empty string, so that position i in the list stays the
    // variable of column i. Without matrix 3 the list is empty, and the group names are then built
    // with an empty variable part.
    std::vector<std::string> names;
    if (CMatrix* p = res.FindResultMatrix(3))
        for (const auto& n : p->GetColNames())
            names.push_back(n ? n->GetName() : std::string());
    return names;
}

} // namespace

CResStatsCalc::CResStatsCalc() : CRegressionCalc(IDS_CAPTION_STATISTICS, &Text) {}

CResStatsCalc::~CResStatsCalc() = default;

void CResStatsCalc::CalcYieldTime()
{
    CCalcFrame::YieldTime();
}

// Decodes the index into a predefined group, one level of one variable, or a combination of
// levels, and builds the set for that case. An index out of range or an unknown kind gives a null
// pointer, which the caller has to test.
std::unique_ptr<CSet> CResStatsCalc::MakeGroupSampleSet(const CSampleGroupInfo& groups, int32_t AnGroupNo)
{
    if (!VCHECK_EXPR(AnGroupNo >= 0 && AnGroupNo < GetNumGroups(), "0 <= AnGroupNo < GetNumGroups()",
                     "CResStatsCalc::MakeGroupSampleSet(),1"))
        return nullptr;
    int32_t pre = -1, var = -1, level = -1;
    std::vector<int32_t> levels;
    const int32_t kind = groups.GroupIndex2Group(AnGroupNo, &pre, &var, &level, &levels);
    switch (kind) {
    case SGT_PREDEFINED:
        switch (pre) {
        case PSG_ALL: {
            auto s = std::make_unique<CSet>();
            // With no samples the set stays empty instead of receiving the reversed interval 1 to
            // 0.
            if (GetNumSam() > 0)
                s->SetInterval(1, GetNumSam());
            return s;
        }
        case PSG_DESIGN:
            return MakeSampleSet(&CResData::IsDesignSample, nullptr, false);
        case PSG_CENTER: {
            static const int32_t type = DPT_CENTER;
            return MakeSampleSet(&CResData::IsSampleType, &type, false);
        }
        case PSG_REFERENCE: {
            static const int32_t type = DPT_REFERENCE;
            return MakeSampleSet(&CResData::IsSampleType, &type, false);
        }
        default:
            VCHECK_EXPR(false, "Unknown predefined sample group type!",
                        "CResStatsCalc::MakeGroupSampleSet(),2");
            return nullptr;
        }
    case SGT_MAIN:
        // The decoded variable position starts at 0, while this call is given a number starting at
        // 1.
        return CResData::MakeGroupSampleSet(var + 1, level, true);
    case SGT_SUB: {
        // The levels hold one entry per variable, with -1 for a variable outside the sub-group.
        // The cast turns -1 into 0xFFFFFFFF and keeps the entry, so each code stays at the
        // position of its variable.
        std::vector<uint32_t> codes;
        for (int32_t l : levels)
            codes.push_back(static_cast<uint32_t>(l));
        return CResData::MakeGroupSampleSet(codes);
    }
    default:
        VCHECK_EXPR(false, "Unknown sample group type!", "CResStatsCalc::MakeGroupSampleSet(),3");
        return nullptr;
    }
}

// When a check fails before the copy, the output array is left as it was, so with a reused array
// the rows of the previous group are still in it.
void CResStatsCalc::GetGroupSamples(const CSampleGroupInfo& groups, int32_t AnGroupNo, CFloatArray* ApafAr)
{
    if (!VCHECK_EXPR(ApafAr != nullptr, "ApafAr != NULL", "CResStatsCalc::GetGroupSamples(),1"))
        return;
    const CFloatArray* pX = GetPreliminaryXRaw();
    if (!VCHECK_EXPR(pX != nullptr, "m_pafPreliminaryXRaw != NULL", "CResStatsCalc::GetGroupSamples(),2"))
        return;
    std::unique_ptr<CSet> pSet = MakeGroupSampleSet(groups, AnGroupNo);
    if (!VCHECK_EXPR(pSet != nullptr, "pSamSet != NULL", "CResStatsCalc::GetGroupSamples(),3"))
        return;
    // Positions of the group's samples among the used (not kept-out) samples.
    const CSet& kept = GetKeepOutSamSet();
    const int32_t n = pX->Rows();
    CDWordArray mask;
    mask.SetSize(n);
    // Sample numbers cannot index the rows directly, because kept-out samples have no row. With
    // four samples of which number 2 is kept out, rows 0 to 2 are samples 1, 3 and 4, and a group
    // holding only sample 3 gives the mask 0, 1, 0.
    int32_t used = 0;
    for (int32_t s = 1; s <= GetNumSam(); ++s) {
        if (kept.HasMember(s))
            continue;
        // The bound keeps the write inside the mask when the table has more used samples than
        // rows; the count still runs on, so that the check after the loop sees the difference.
        if (used < n)
            mask[used] = pSet->HasMember(s) ? 1u : 0u;
        ++used;
    }
    VCHECK_EXPR(used == n, "one row per used sample", "CResStatsCalc::GetGroupSamples(),4");
    ApafAr->CopyRowVectors(*pX, mask);
    ApafAr->SetValid(true);
}

// Runs load, compute and store in one pass and asks for a stop after each step. A stop inside the
// group loop leaves the planes of the finished groups stored in matrices 61 and 62, while matrices
// 58 to 60 are not yet written.
int32_t CResStatsCalc::Calculate()
{
    double p = 0.0;
    CalcProgress(Text(11602), p);
    if (CalcCheckAbort())
        return 1;
    const int32_t K = GetNumUsedMainXVar();
    const int32_t G = GetNumGroups();
    if (!VCHECK_EXPR(GetMatrixBroker() != nullptr, "pMatrixBroker != NULL", "CResStatsCalc::Calculate(),1"))
        return 0;
    CSampleGroupInfo groups(&GetLVarPropsList(), this, nullptr);
    VCHECK_EXPR(groups.CalcNumGroups() == G, "SGI.CalcNumGroups() == nG", "CResStatsCalc::Calculate(),2");
    // L is the number of groups computed and G the number stored. A design file with just the
    // predefined groups still computes all of them.
    const int32_t L =
        (G == NUM_PREDEFINED_GROUPS && !IsDesignFileType(GetDataSetInfo().GetFileTypeCode())) ? 1 : G;

    CRawStatsArray data;
    CFloatMatrix counts, means, sdevs, perc, corr;
    const int32_t nPercRows = GetMatrixBroker()->GetHeight(62);
    CFloatMatrix outN(G, K), outMean(G, K), outSDev(G, K);
    if (m_bCrossCorrelation)
        corr.SetSize(K, K);

    p += 0.02;
    CalcProgress(Text(11603), p);
    if (CalcCheckAbort())
        return 1;
    const double s = 0.9 / L;
    const bool cc = m_bCrossCorrelation;
    // Each set of weights adds up to 1, so a group advances the progress by s and the whole loop
    // by 0.9, from 0.02 to 0.92. Without correlations their share is 0 and the other steps take it
    // over; a changed weight needs a matching change elsewhere in its set.
    const double w[7] = {cc ? 0.10 : 0.12, cc ? 0.10 : 0.12, cc ? 0.20 : 0.25, cc ? 0.20 : 0.0,
                         cc ? 0.20 : 0.25, cc ? 0.10 : 0.12, cc ? 0.10 : 0.14};
    for (int32_t g = 0; g < L; ++g) {
        std::string T = Format2(11608, g + 1, L);
        CalcProgress(T, p);
        GetGroupSamples(groups, g, &data);
        p += s * w[0];
        if (CalcCheckAbort())
            return 1;
        // Up to 25000 elements the group text stays and only the percentage moves; above that each
        // step shows its own text.
        const bool detailed = data.GetNumElements() > 25000;
        auto step = [&](uint32_t nId) {
            if (detailed)
                T = Format2(nId, g + 1, L);
            CalcProgress(T, p);
        };
        step(11610);
        data.CalcNumElements(true, &counts);
        p += s * w[1];
        if (CalcCheckAbort())
            return 1;
        step(11611);
        data.CalcMeanSDev(1, &means, &sdevs);
        p += s * w[2];
        if (CalcCheckAbort())
            return 1;
        if (cc) {
            step(11612);
            data.CalcCorrelation(1, &corr);
            p += s * w[3];
            if (CalcCheckAbort())
                return 1;
        }
        step(11613);
        data.CalcPercentiles(1, &perc);
        p += s * w[4];
        if (CalcCheckAbort())
            return 1;
        CalcProgress(T, p);
        p += s * w[5];
        if (CalcCheckAbort())
            return 1;
        step(11615);
        for (int32_t v = 0; v < K; ++v) {
            // The statistics come with one row per variable and are turned here into one column
            // per variable. A variable without a row counts 0 values but has a missing mean and
            // deviation.
            outN(g, v) = counts.Rows() > v ? counts(v, 0) : 0.0f;
            outMean(g, v) = means.Rows() > v ? means(v, 0) : fMissing;
            outSDev(g, v) = sdevs.Rows() > v ? sdevs(v, 0) : fMissing;
        }
        if (cc)
            SaveResultMatrix(61, corr, GetMatrixBroker()->GetStartPln(61) + g);
        SaveResultMatrix(62, perc, GetMatrixBroker()->GetStartPln(62) + g);
        p += s * w[6];
        if (CalcCheckAbort())
            return 1;
        CalcYieldTime();
    }
    CalcProgress(Text(11604), p);
    if (CalcCheckAbort())
        return 1;
    // The groups not computed still get their planes and rows, filled with missing values. Their
    // count is missing too, unlike the 0 of a computed group without values.
    if (L < G) {
        if (cc) {
            corr.SetSize(K, K);
            corr.Fill(fMissing);
        }
        perc.SetSize(nPercRows, K);
        if (nPercRows > 0 && K > 0)
            perc.Fill(fMissing);
        for (int32_t g = L; g < G; ++g) {
            if (cc && K > 0)
                SaveResultMatrix(61, corr, GetMatrixBroker()->GetStartPln(61) + g);
            SaveResultMatrix(62, perc, GetMatrixBroker()->GetStartPln(62) + g);
            for (int32_t v = 0; v < K; ++v)
                outN(g, v) = outMean(g, v) = outSDev(g, v) = fMissing;
        }
    }
    SaveResultMatrix(58, outN, 0);
    SaveResultMatrix(59, outMean, 0);
    SaveResultMatrix(60, outSDev, 0);
    CalcProgress(Text(11601), 1.0);
    if (CalcCheckAbort())
        return 1;
    return 0;
}

void CResStatsCalc::SetGroupVectorNames(CNameList* ApVecNames)
{
    if (!VCHECK_EXPR(ApVecNames != nullptr, "ApVecNames != NULL", "CResStatsCalc::SetGroupVectorNames(),1"))
        return;
    // The group info keeps only a pointer to this list, so the list must live as long as the
    // object below.
    const std::vector<std::string> names = LevelVarNames(*this);
    CSampleGroupInfo groups(&GetLVarPropsList(), this, &names);
    VCHECK_EXPR(groups.CalcNumGroups() == GetNumGroups(), "SGI.CalcNumGroups() == GetNumGroups()",
                "CResStatsCalc::SetGroupVectorNames(),2");
    // Names are written only when the list has exactly one entry per group; otherwise it is left
    // unchanged.
    if (!VCHECK_EXPR(static_cast<int32_t>(ApVecNames->size()) == GetNumGroups(),
                     "ApVecNames->GetCount() == GetNumGroups()", "CResStatsCalc::SetGroupVectorNames(),3"))
        return;
    for (int32_t i = 0; i < GetNumGroups(); ++i)
        if (auto& pName = (*ApVecNames)[size_t(i)])
            pName->SetName(groups.GetGroupName(i, true, true));
}
