// The one-vector plots: line and bar plots of one vector, the histogram, the cumulative normal
// distribution and the box plot.

#include "plotting/Plot.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "engine/AxisScale.h"
#include "numeric/MathUtils.h"
#include "platform/Archive.h"
#include "plotting/DocData.h"
#include "plotting/PlotParts.h"
#include "plotting/PlotVector.h"
#include "results/ResData.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace plot_parts;

// Reads the vector and then runs CalculatePlot, whose status is passed on: 0 for a usable plot,
// anything else for failure. The order matters because the calculations of the plots below work on
// m_pVector1 and fail with 2 while it is null. Missing document data ends the call with 1 before
// anything is read.
int32_t COneVectorPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    CPlot::Initialize(pDocData, nPlotNo);
    if (!VCHECK_EXPR(m_pDocData != nullptr, "m_pDocData", "COneVectorPlot::Initialize 1"))
        return 1;
    SetPlotVector(1, ReadNewVector(0, "COneVectorPlot::Initialize 2", "COneVectorPlot::Initialize 3", true));
    return CalculatePlot();
}

C1VPlot::C1VPlot()
{
    m_nPlotType = PT_1V;
}

// Axis 0 gets the range of set indices and axis 1 the range of the present values; axis 2 is held
// at 0. The limits and counts are written before the emptiness test, so a return of 2 still leaves
// the members changed.
int32_t C1VPlot::CalculatePlot()
{
    if (!VCHECK_EXPR(m_pVector1 != nullptr, "m_pVector1", "C1VPlot::CalculatePlot"))
        return 2;
    const CPlotVector& v = *m_pVector1;
    m_fMin[0] = static_cast<float>(v.GetFirstSetIdx(D_ROW));
    m_fMax[0] = static_cast<float>(v.GetLastSetIdx(D_ROW));
    PresentMinMax(v, m_fMin[1], m_fMax[1]);
    m_fMin[2] = m_fMax[2] = 0.0f;
    m_fFirstSetIdx = m_fMin[0];
    m_fLastSetIdx = m_fMax[0];
    m_nMissing = v.GetNoOfMissing();
    m_nPresent = v.GetNoOfValues();
    // Missing elements count as elements: 8 present and 2 missing values give 10.
    m_nElements = m_nMissing + m_nPresent;
    return m_nPresent <= 0 ? 2 : 0;
}

void C1VPlot::Serialize(plat::CArchive& ar)
{
    CPlot::Serialize(ar);
}

CHisPlot::CHisPlot()
{
    m_nPlotType = PT_HIS;
}

// Self-assignment and a source of another plot type leave the object as it is. The type check must
// stay ahead of the static_cast, which does no checking of its own. A field added to the class has
// to be added here as well, or copies lose it.
CPlot& CHisPlot::operator=(const CPlot& src)
{
    if (this == &src || !CheckSameType(src, PT_HIS, "CHisPlot::operator=", "ASrc.GetType() == PT_HIS"))
        return *this;
    CPlot::operator=(src);
    const auto& h = static_cast<const CHisPlot&>(src);
    m_fMaxBarCount = h.m_fMaxBarCount;
    m_nNoOfBars = h.m_nNoOfBars;
    m_nElements = h.m_nElements;
    m_fBarWidth = h.m_fBarWidth;
    m_fTotalArea = h.m_fTotalArea;
    m_bMomentsValid = h.m_bMomentsValid;
    m_fMean = h.m_fMean;
    m_fSDev = h.m_fSDev;
    m_fVariance = h.m_fVariance;
    m_fKurtosis = h.m_fKurtosis;
    m_fSkewness = h.m_fSkewness;
    m_anBarCount = h.m_anBarCount;
    return *this;
}

// Here the values run along axis 0 and the bar counts along axis 1, so the upper limit of axis 1
// is known only after CountBars. CalcMoments needs the index range and m_nPresent set above it.
// Returns 2 for a null vector or one without present values.
int32_t CHisPlot::CalculatePlot()
{
    if (!VCHECK_EXPR(m_pVector1 != nullptr, "m_pVector1", "CHisPlot::CalculatePlot"))
        return 2;
    const CPlotVector& v = *m_pVector1;
    PresentMinMax(v, m_fMin[0], m_fMax[0]);
    m_fMin[1] = m_fMin[2] = m_fMax[2] = 0.0f;
    m_fFirstSetIdx = static_cast<float>(v.GetFirstSetIdx(D_ROW));
    m_fLastSetIdx = static_cast<float>(v.GetLastSetIdx(D_ROW));
    m_nElements = v.GetLength(D_ROW);
    m_nMissing = v.GetNoOfMissing();
    m_nPresent = m_nElements - m_nMissing;
    if (m_nPresent < 1)
        return 2;
    // CountBars divides this range into bars, so it has to be settled before the counting starts.
    AXWIDEN(m_fMin[0], m_fMax[0]);
    // A bar count that is already positive survives a recalculation; otherwise it is a tenth of
    // the present values, but at least 11. So 250 values give 25 bars, and 60 values give 6,
    // raised to 11. CountBars may lower the number again, as there are never more bars than
    // present values.
    if (m_nNoOfBars <= 0) {
        const int32_t n = nint(0.1f * static_cast<float>(m_nPresent));
        m_nNoOfBars = n >= 11 ? n : 11;
    }
    m_nNoOfBars = std::min(m_nNoOfBars, MAX_BARS);
    CountBars();
    m_fMax[1] = m_fMaxBarCount;
    CalcMoments();
    return 0;
}

// Recounts from the vector already held. The axis 1 limit has to follow the new tallest bar, while
// the moments stay valid because they come from the values and not from the bars. The count in
// effect afterwards can be lower than nBars when fewer values are present.
void CHisPlot::SetNoOfBars(int32_t nBars)
{
    // The bar table has 100 entries.
    m_nNoOfBars = std::clamp(nBars, 1, MAX_BARS);
    CountBars();
    m_fMax[1] = m_fMaxBarCount;
}

// Splits the range of axis 0 into m_nNoOfBars bars of equal width and counts the present values in
// each. Callers must set the axis 0 limits, the index range and m_nPresent first, and must copy
// m_fMaxBarCount to the axis 1 limit afterwards.
void CHisPlot::CountBars()
{
    if (m_nNoOfBars < 1)
        m_nNoOfBars = 1;
    if (m_nNoOfBars > m_nPresent)
        m_nNoOfBars = m_nPresent;
    // With no present values the line above sets the count to 0; this clamp brings it back to 1,
    // which keeps the division below away from zero.
    m_nNoOfBars = std::clamp(m_nNoOfBars, 1, MAX_BARS);
    m_fBarWidth = (m_fMax[0] - m_fMin[0]) / static_cast<float>(m_nNoOfBars);
    // Equals the sum of count times width over the bars, since each present value falls into
    // exactly one bar.
    m_fTotalArea = static_cast<float>(m_nPresent) * m_fBarWidth;
    // Resets just the bars in use. Entries from m_nNoOfBars on may hold counts of an earlier,
    // finer division, so loops over the table must stop at m_nNoOfBars.
    std::fill(m_anBarCount.begin(), m_anBarCount.begin() + m_nNoOfBars, 0);
    if (m_pVector1) {
        for (int32_t i = static_cast<int32_t>(m_fFirstSetIdx); static_cast<float>(i) <= m_fLastSetIdx; ++i) {
            const float x = m_pVector1->GetValue(i);
            if (IsMiss(x))
                continue;
            int32_t j = 0;
            // Finds the first bar whose upper edge is not below x, so a value on an edge belongs
            // to the bar on its left. With a minimum of 0 and a width of 2, x = 4 fails against
            // edge 2 and stops at edge 4, giving j = 1; x = 4.5 gives j = 2.
            while (j < m_nNoOfBars && !(x <= m_fMin[0] + static_cast<float>(j + 1) * m_fBarWidth))
                ++j;
            // Rounding can put the computed last edge slightly below the maximum. The search then
            // runs off the end with j equal to m_nNoOfBars, and the min puts the value into the
            // last bar instead of past it.
            ++m_anBarCount[static_cast<size_t>(std::min(j, m_nNoOfBars - 1))];
        }
    }
    int32_t nMax = 0;
    for (int32_t j = 0; j < m_nNoOfBars; ++j)
        nMax = std::max(nMax, m_anBarCount[static_cast<size_t>(j)]);
    m_fMaxBarCount = static_cast<float>(nMax);
}

// Works in two passes, as the deviations in the second need the finished mean from the first.
// m_bMomentsValid turns true only at the very end. With a single present value just the mean is
// new and the other moments keep their former contents, so readers must look at the flag first.
void CHisPlot::CalcMoments()
{
    m_bMomentsValid = false;
    if (!m_pVector1 || m_nPresent < 1)
        return;
    const float n = static_cast<float>(m_nPresent);
    const int32_t first = static_cast<int32_t>(m_fFirstSetIdx);
    float sum = 0.0f;
    for (int32_t i = first; static_cast<float>(i) <= m_fLastSetIdx; ++i) {
        const float x = m_pVector1->GetValue(i);
        // Dividing each term by n keeps the running sum in the size range of the values rather
        // than of their total.
        if (!IsMiss(x))
            sum += x / n;
    }
    m_fMean = sum;
    if (m_nPresent < 2)
        return;
    float s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;
    for (int32_t i = first; static_cast<float>(i) <= m_fLastSetIdx; ++i) {
        const float x = m_pVector1->GetValue(i);
        if (IsMiss(x))
            continue;
        const float d = x - m_fMean;
        // The variance divides by n - 1, the third and fourth moments by n. For the values 1, 2, 3
        // the mean is 2, s2 is 1, s3 is 0 and s4 is 2/3.
        s2 += d * d / (n - 1.0f);
        s3 += d * d * d / n;
        s4 += d * d * d * d / n;
    }
    m_fVariance = s2;
    m_fSDev = std::sqrt(s2);
    int32_t ok3 = 0, ok4 = 0;
    // Equal values make the standard deviation 0 and with it both divisors, hence the guarded
    // divisions with a status for each.
    m_fSkewness = SAFEDIVIDE(s3, m_fSDev * m_fSDev * m_fSDev, ok3);
    m_fKurtosis = SAFEDIVIDE(s4, m_fSDev * m_fSDev * m_fSDev * m_fSDev, ok4);
    // Subtracting 3 gives the excess kurtosis, which is 0 for a normal distribution; the values 1,
    // 2, 3 end at 2/3 - 3, about -2.33. If either division fails, the flag stays false and the 3
    // is not taken off.
    if (ok3 && ok4) {
        m_bMomentsValid = true;
        m_fKurtosis -= 3.0f;
    }
}

// The order of the fields is the stored format, so both branches must change together. All
// MAX_BARS counts are written whatever the number of bars in use, which keeps the length of this
// part constant. Reading goes through locals, so a read that throws leaves the histogram fields
// untouched, although the base part has been replaced by then.
void CHisPlot::Serialize(plat::CArchive& ar)
{
    CPlot::Serialize(ar);
    if (ar.IsStoring()) {
        for (int32_t c : m_anBarCount)
            ar << c;
        ar << m_fMaxBarCount << m_nNoOfBars << m_fBarWidth << m_fTotalArea;
        ar.WriteBool32(m_bMomentsValid);
        ar << m_fMean << m_fSDev << m_fVariance << m_fKurtosis << m_fSkewness;
        return;
    }
    std::array<int32_t, MAX_BARS> counts{};
    for (int32_t& c : counts)
        ar >> c;
    float fMaxCount = 0, fWidth = 0, fArea = 0;
    int32_t nBars = 0;
    ar >> fMaxCount >> nBars >> fWidth >> fArea;
    const bool bValid = ar.ReadBool32();
    float mean = 0, sdev = 0, var = 0, kurt = 0, skew = 0;
    ar >> mean >> sdev >> var >> kurt >> skew;
    // A larger number would send loops over the bars past the end of the count table, so it is
    // refused before any histogram field is assigned.
    if (nBars > MAX_BARS)
        throw plat::CArchiveException(plat::CArchiveException::badIndex);
    m_anBarCount = counts;
    m_fMaxBarCount = fMaxCount;
    m_nNoOfBars = nBars;
    m_fBarWidth = fWidth;
    m_fTotalArea = fArea;
    m_bMomentsValid = bValid;
    m_fMean = mean;
    m_fSDev = sdev;
    m_fVariance = var;
    m_fKurtosis = kurt;
    m_fSkewness = skew;
}

CCNDPlot::CCNDPlot()
{
    m_nPlotType = PT_CND;
}

CPlot& CCNDPlot::operator=(const CPlot& src)
{
    if (this == &src || !CheckSameType(src, PT_CND, "CCNDPlot::operator=", "ASrc.GetType() == PT_CND"))
        return *this;
    CPlot::operator=(src);
    const auto& c = static_cast<const CCNDPlot&>(src);
    m_NormScore = c.m_NormScore;
    m_CumPercent = c.m_CumPercent;
    m_OrgSetSeq = c.m_OrgSetSeq;
    return *this;
}

// Without document data the reading step is skipped and the vector already held is used. Returns 2
// for no vector or no present value, 1 for a single value, and 0 once the scores are made.
int32_t CCNDPlot::CalculatePlot()
{
    // The sort reorders the vector: every calculation starts from freshly read values.
    if (m_pDocData) {
        SetPlotVector(
            1, ReadNewVector(0, "COneVectorPlot::Initialize 2", "COneVectorPlot::Initialize 3", false));
        // Option 5 feeds bVal and option 6 bCal, whereas CheckCalVal takes bCal first; mind the
        // order when editing.
        const bool bVal = m_pDocData->m_anPlotOption[5] != 0, bCal = m_pDocData->m_anPlotOption[6] != 0;
        if (bCal || bVal)
            m_pVector1->CheckCalVal(bCal, bVal);
    }
    if (!VCHECK_EXPR(m_pVector1 != nullptr, "m_pVector1", "CCNDPlot::CalculatePlot"))
        return 2;
    const CPlotVector& v = *m_pVector1;
    PresentMinMax(v, m_fMin[0], m_fMax[0]);
    m_fMin[2] = m_fMax[2] = 0.0f;
    // MakeCND relies on this index range and on m_nMissing, so they are set before it runs.
    m_fFirstSetIdx = static_cast<float>(v.GetFirstSetIdx(D_ROW));
    m_fLastSetIdx = static_cast<float>(v.GetLastSetIdx(D_ROW));
    m_nMissing = v.GetNoOfMissing();
    m_nPresent = v.GetNoOfValues();
    m_nElements = m_nMissing + m_nPresent;
    if (m_nPresent < 1)
        return 2;
    // One value would get the single cumulative share 0.5 and no spread along either axis. The
    // user is told, and the status 1 sets this case apart from an empty vector.
    if (m_nPresent == 1) {
        InfoBox("Cannot do Normal Probability plot with only one element!");
        return 1;
    }
    // The limits of axis 1 are those of the normal scores, which exist only after this call.
    MakeCND();
    m_fMin[1] = m_NormScore.Min();
    m_fMax[1] = m_NormScore.Max();
    return 0;
}

// Sorts the values, writes them back into the vector and fills three arrays parallel to the sorted
// rows: the normal score, the cumulative percentage and the original set index. The vector must be
// present and its index range set.
void CCNDPlot::MakeCND()
{
    CPlotVector& v = *m_pVector1;
    const int32_t n = v.GetLength(D_ROW);
    m_NormScore.SetSize(n, 1);
    m_CumPercent.SetSize(n, 1);
    m_OrgSetSeq.SetSize(n, 1);
    const int32_t first = nint(m_fFirstSetIdx), last = nint(m_fLastSetIdx);
    // At first row r simply stands for set index first + r; the sort below rearranges these
    // numbers together with the values.
    for (int32_t r = 0; r < n && first + r <= last; ++r)
        m_OrgSetSeq(r, 0) = static_cast<float>(first + r);
    std::vector<float> values(static_cast<size_t>(n));
    for (int32_t r = 0; r < n; ++r)
        values[static_cast<size_t>(r)] = v.GetValue(first + r);
    // Ascending, equal values in their order before sorting; the marker sorts first.
    std::vector<int32_t> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return values[static_cast<size_t>(a)] < values[static_cast<size_t>(b)];
    });
    // Row r of both arrays comes from row order[r] of the unsorted data. With a first index of 1
    // and the values 5, 3, 4 the order is 1, 2, 0, so sorted becomes 3, 4, 5 and seq becomes 2, 3,
    // 1.
    CFloatArray sorted(n, 1), seq(n, 1);
    for (int32_t r = 0; r < n; ++r) {
        sorted(r, 0) = values[static_cast<size_t>(order[static_cast<size_t>(r)])];
        seq(r, 0) = m_OrgSetSeq(order[static_cast<size_t>(r)], 0);
    }
    // The element records stay in set-index order; GetOrgSetSeq leads back to them.
    v.SetData(sorted);
    // Replaced only now because the loop above still reads the unsorted sequence from it.
    m_OrgSetSeq = seq;
    const int32_t nPresent = n - m_nMissing;
    if (!VCHECK_EXPR(nPresent > 0, "fDiv > 0.0f", "CCNDPlot::MakeCND"))
        return;
    // Ranks present values only, so missing ones at the front do not shift the percentages.
    int32_t k = 0;
    for (int32_t r = 0; r < n; ++r) {
        const float x = sorted(r, 0);
        if (IsMiss(x)) {
            m_NormScore(r, 0) = fMissing;
            m_CumPercent(r, 0) = fMissing;
            continue;
        }
        ++k;
        // The half step centres each value in its share: four values get 12.5, 37.5, 62.5 and 87.5
        // percent. It also keeps p off 0 and 1, where the normal score would be infinite.
        const float p = (static_cast<float>(k) - 0.5f) / static_cast<float>(nPresent);
        m_CumPercent(r, 0) = 100.0f * p;
        // The normal distribution is symmetric, so the look-up is made for the smaller tail and
        // the sign is added afterwards. Of four values the first (p = 0.125) and the last (p =
        // 0.875) both use q = 0.125, and get -z and z.
        const float q = p > 0.5f ? 1.0f - p : p;
        float z = 0.0f;
        NORMPROBTAB(q, z);
        m_NormScore(r, 0) = m_CumPercent(r, 0) < 50.0f ? -z : z;
    }
}

// Translates a position in the sorted vector into the set index the value had before sorting. With
// 5, 3, 4 stored from index 1, position 1 holds 3 and leads back to 2. An index out of range is
// returned unchanged.
int32_t CCNDPlot::GetOrgSetSeq(int32_t nSetIdx) const
{
    const int32_t first = GetFirstSetIndex(0, D_ROW), last = GetLastSetIndex(0, D_ROW);
    bool bOk =
        VCHECK_EXPR(nSetIdx >= first, "nSetIdx >= GetFirstSetIndex( AX_X )", "CCNDPlot::GetOrgSetSeq 1");
    // The check stands before bOk so that it runs even when the first one has failed.
    bOk =
        VCHECK_EXPR(nSetIdx <= last, "nSetIdx <= GetLastSetIndex( AX_X )", "CCNDPlot::GetOrgSetSeq 2") && bOk;
    const int32_t r = nSetIdx - first;
    // Also covers an array shorter than the index range, such as one not filled yet.
    if (!bOk || r < 0 || r >= m_OrgSetSeq.Rows())
        return nSetIdx;
    return nint(m_OrgSetSeq(r, 0));
}

// All three arrays are read into temporaries before the first is assigned. A read that throws in
// between thus cannot leave scores, percentages and indices from different plots side by side.
void CCNDPlot::Serialize(plat::CArchive& ar)
{
    CPlot::Serialize(ar);
    if (ar.IsStoring()) {
        m_NormScore.Serialize(ar);
        m_CumPercent.Serialize(ar);
        m_OrgSetSeq.Serialize(ar);
        return;
    }
    CFloatArray a, b, c;
    a.Serialize(ar);
    b.Serialize(ar);
    c.Serialize(ar);
    m_NormScore = a;
    m_CumPercent = b;
    m_OrgSetSeq = c;
}

CBoxPlot::CBoxPlot()
{
    m_nPlotType = PT_BOX;
}

CPlot& CBoxPlot::operator=(const CPlot& src)
{
    if (this == &src || !CheckSameType(src, PT_BOX, "CBoxPlot::operator=", "ASrc.GetType() == PT_BOX"))
        return *this;
    CPlot::operator=(src);
    const auto& b = static_cast<const CBoxPlot&>(src);
    m_eXVarDir = b.m_eXVarDir;
    m_PercMin = b.m_PercMin;
    m_Perc25 = b.m_Perc25;
    m_PercMedium = b.m_PercMedium;
    m_Perc75 = b.m_Perc75;
    m_PercMax = b.m_PercMax;
    m_StatNSamp = b.m_StatNSamp;
    return *this;
}

// Expects a two-way vector with five percentiles along one direction and the plotted variables
// along the other. Splits it into one array per percentile, indexed by variable, and takes the
// axis 1 range from the outer two. Returns 2 for no vector or no complete box, and 1 for a missing
// percentile direction or percentiles out of order.
int32_t CBoxPlot::CalculatePlot()
{
    if (!VCHECK_EXPR(m_pVector1 != nullptr, "m_pVector1", "CBoxPlot::CalculatePlot() 1"))
        return 2;
    const CPlotVector& v = *m_pVector1;
    int32_t ePercDir = -1;
    // The direction obtained here serves just as a test that one exists; the orientation used
    // below comes from the vector type of the rows.
    if (!VCHECK_EXPR(v.GetPercDirection(ePercDir), "m_pVector1->GetPercDirection( ePercDir )",
                     "CBoxPlot::CalculatePlot() 1"))
        return 1;
    const bool bStatsAlongFirst = v.GetVecType(D_ROW) == VEC_PERCENTILES;
    // The variables lie along the direction the percentiles do not use: 1 when the percentiles run
    // along the rows' direction, otherwise 0.
    m_eXVarDir = bStatsAlongFirst ? 1 : 0;
    const int32_t n = v.GetLength(m_eXVarDir);
    const int32_t first = v.GetFirstSetIdx(m_eXVarDir);
    m_fFirstSetIdx = static_cast<float>(first);
    m_fLastSetIdx = static_cast<float>(v.GetLastSetIdx(m_eXVarDir));
    CFloatArray* arrays[5] = {&m_PercMin, &m_Perc25, &m_PercMedium, &m_Perc75, &m_PercMax};
    for (CFloatArray* a : arrays)
        a->SetSize(n, 1);
    // The five statistics must follow each other from this index in the order of the arrays table:
    // minimum, 25, median, 75, maximum.
    const int32_t firstStat = v.GetFirstSetIdx(bStatsAlongFirst ? D_ROW : D_COL);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t l = first + i;
        for (int32_t k = 0; k < 5; ++k) {
            // The statistic is the first subscript when the percentiles run along the first
            // direction, and the second subscript otherwise.
            const int32_t s = firstStat + k;
            (*arrays[k])(i, 0) = bStatsAlongFirst ? v(s, l) : v(l, s);
        }
        // The first variable with percentiles out of order ends the whole calculation, leaving the
        // arrays partly filled.
        if (const int32_t status = CheckPercentiles(i))
            return status;
    }
    m_fMin[0] = m_fFirstSetIdx;
    m_fMax[0] = m_fLastSetIdx;
    m_fMin[2] = m_fMax[2] = 0.0f;
    // Starting from the opposite extremes lets the first complete box set both limits.
    m_fMin[1] = kFltMax;
    m_fMax[1] = -kFltMax;
    m_nMissing = m_nPresent = 0;
    for (int32_t i = 0; i < n; ++i) {
        const float lo = m_PercMin(i, 0), hi = m_PercMax(i, 0);
        // A box lacking either end counts as missing and does not affect the range; the three
        // inner percentiles are not looked at here.
        if (IsMiss(lo) || IsMiss(hi)) {
            ++m_nMissing;
            continue;
        }
        if (hi > m_fMax[1])
            m_fMax[1] = hi;
        if (lo < m_fMin[1])
            m_fMin[1] = lo;
        ++m_nPresent;
    }
    if (m_nPresent < 1)
        return 2;
    m_nElements = m_nMissing + m_nPresent;
    CResData* pRes = m_pDocData ? m_pDocData->ResData() : nullptr;
    if (pRes) {
        // A failed read raises the check but does not stop the plot, which still returns 0.
        // Without result data m_StatNSamp keeps its former contents.
        const bool bRet =
            ReadResultData(pRes, 58, 1, m_pVector1->GetCurGroup(), 16, 0, 1, 0, 0, &m_StatNSamp);
        VCHECK_EXPR(bRet, "bRet", "CBoxPlot::CalculatePlot() 3");
    }
    return 0;
}

// Requires the five percentiles of row i to be in ascending order. Equal neighbours pass, so 1, 2,
// 2, 4, 9 is accepted while 1, 3, 2, 4, 9 shows the message and returns 1.
int32_t CBoxPlot::CheckPercentiles(int32_t i)
{
    const float a = m_PercMin(i, 0), b = m_Perc25(i, 0), c = m_PercMedium(i, 0), d = m_Perc75(i, 0),
                e = m_PercMax(i, 0);
    if (!(a > b) && !(b > c) && !(c > d) && !(d > e))
        return 0;
    InfoBox("Invalid percentile data - Box plot is aborted!");
    return 1;
}

// Common look-up of the five getters: takes a set index, not a row, and subtracts the first index.
// The suffixes 1 and 2 on the tag tell which bound was broken. Out of range gives fMissing, which
// callers must test for.
float CBoxPlot::Perc(const CFloatArray& a, int32_t nSetIdx, const char* sTag) const
{
    const std::string t = sTag;
    const int32_t first = static_cast<int32_t>(m_fFirstSetIdx), last = static_cast<int32_t>(m_fLastSetIdx);
    bool bOk =
        VCHECK_EXPR(nSetIdx >= first, "nSetIdx >= GetFirstSetIndex( AX_X, m_eXVarDir )", (t + " 1").c_str());
    bOk =
        VCHECK_EXPR(nSetIdx <= last, "nSetIdx <= GetLastSetIndex( AX_X, m_eXVarDir )", (t + " 2").c_str()) &&
        bOk;
    const int32_t r = nSetIdx - first;
    if (!bOk || r < 0 || r >= a.Rows())
        return fMissing;
    return a(r, 0);
}

float CBoxPlot::GetPercMin(int32_t nSetIdx) const
{
    return Perc(m_PercMin, nSetIdx, "CBoxPlot::GetPercMin");
}
float CBoxPlot::GetPerc25(int32_t nSetIdx) const
{
    return Perc(m_Perc25, nSetIdx, "CBoxPlot::GetPerc25");
}
float CBoxPlot::GetPercMedium(int32_t nSetIdx) const
{
    return Perc(m_PercMedium, nSetIdx, "CBoxPlot::GetPercMedium");
}
float CBoxPlot::GetPerc75(int32_t nSetIdx) const
{
    return Perc(m_Perc75, nSetIdx, "CBoxPlot::GetPerc75");
}
float CBoxPlot::GetPercMax(int32_t nSetIdx) const
{
    return Perc(m_PercMax, nSetIdx, "CBoxPlot::GetPercMax");
}

void CBoxPlot::Serialize(plat::CArchive& ar)
{
    CPlot::Serialize(ar);
    // This order is the stored order for both writing and reading, so changing it changes the
    // format.
    CFloatArray* arrays[6] = {&m_PercMin, &m_Perc25, &m_PercMedium, &m_Perc75, &m_PercMax, &m_StatNSamp};
    if (ar.IsStoring()) {
        ar << static_cast<int16_t>(m_eXVarDir);
        for (CFloatArray* a : arrays)
            a->Serialize(ar);
        return;
    }
    uint16_t dir = 0;
    // Reads back the two bytes written as int16_t; the directions 0 and 1 look the same in both
    // types.
    ar >> dir;
    std::array<CFloatArray, 6> read;
    for (auto& a : read)
        a.Serialize(ar);
    m_eXVarDir = dir;
    // Assigned only after all six arrays have been read, so a failing read leaves the box data as
    // it was.
    for (size_t i = 0; i < 6; ++i)
        *arrays[i] = read[i];
}
