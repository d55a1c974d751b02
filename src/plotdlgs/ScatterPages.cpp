/*
 * Carries vector texts between page members and edit controls, limits the edits to the component
 * range, and proposes the following component for a vector not yet set by the user.
 * MakeVectorEdits copies m_nFirstPC and m_nLastPC into the controls, so the range must be taken
 * from the record before it runs.
 */
#include "plotdlgs/ScatterPages.h"

#include <vector>

CGenVectorsPage::CGenVectorsPage(int32_t nTemplate, int32_t nPlotType)
    : CPlotPageModel(nTemplate, "General"), m_nPlotType(nPlotType)
{}

void CGenVectorsPage::MakeVectorEdits()
{
    for (int32_t id : {IDC_SCORES_VEC1, IDC_SCORES_VEC2, IDC_SCORES_VEC3}) {
        SControlState& s = Make(id);
        s.nMin = m_nFirstPC;
        s.nMax = m_nLastPC;
    }
}

void CGenVectorsPage::ExchangeVectors(bool bSave)
{
    CControlSupport& c = Controls();
    const int32_t radios[] = {IDC_SCORES_LINE, IDC_SCORES_2D, IDC_SCORES_3D};
    // The button's index is the plot type; when saving with no button checked, m_nPlotType keeps
    // its value.
    for (int32_t i = 0; i < 3; ++i) {
        if (!bSave)
            c.SetCheck(0, radios[i], m_nPlotType == i ? 1 : 0);
        else if (c.GetCheck(0, radios[i]) != 0)
            m_nPlotType = i;
    }
    Exchange(bSave, {Label(PLOT_IDC_SUGGESTED, m_sSuggestedPCs), Text(IDC_SCORES_VEC1, m_sVector[0]),
                     Text(IDC_SCORES_VEC2, m_sVector[1]), Text(IDC_SCORES_VEC3, m_sVector[2])});
}

void CGenVectorsPage::Next(size_t nFrom, bool bKeep)
{
    // nFrom may only be 0 or 1, since the element after it is written.
    CPlotUtil::SetNextComponent(m_sVector[nFrom], m_sVector[nFrom + 1], bKeep, m_nFirstPC, m_nLastPC);
}

template <size_t N>
std::array<std::string, 2 * N> CScatterPairsPage<N>::Texts() const
{
    std::array<std::string, 2 * N> a;
    for (size_t i = 0; i < N; ++i) {
        // The same interleaving TakeVectors reads: plot 1 (counting from 0) uses elements 2 and 3.
        a[2 * i] = m_sVec1[i];
        a[2 * i + 1] = m_sVec2[i];
    }
    return a;
}

template <size_t N>
void CScatterPairsPage<N>::MakeVectorEdits()
{
    for (size_t i = 0; i < N; ++i)
        for (int32_t id : {kScatterVec1Ids[i], kScatterVec2Ids[i]}) {
            SControlState& s = Make(id);
            s.nMin = m_nFirstPC;
            s.nMax = m_nLastPC;
        }
}

template <size_t N>
void CScatterPairsPage<N>::ExchangeVectors(bool bSave)
{
    for (size_t i = 0; i < N; ++i)
        Exchange(bSave, {Text(kScatterVec1Ids[i], m_sVec1[i]), Text(kScatterVec2Ids[i], m_sVec2[i])});
}

template <size_t N>
int CScatterPairsPage<N>::CheckVector(int32_t nId)
{
    for (size_t i = 0; i < N; ++i) {
        if (nId == kScatterVec1Ids[i]) {
            if (!CheckNum(nId))
                return 0;
            // SetNextComponent works on the members, so the edits are taken in before it and the
            // result is shown after it.
            TakeControls();
            CPlotUtil::SetNextComponent(m_sVec1[i], m_sVec2[i], m_bVector2Set[i], m_nFirstPC, m_nLastPC);
            ShowMembers();
            return 1;
        }
        if (nId == kScatterVec2Ids[i]) {
            // Set before the check, so even a refused entry stops this vector 2 from following its
            // vector 1.
            m_bVector2Set[i] = true;
            return CheckNum(nId);
        }
    }
    return -1;
}

template <size_t N>
bool CScatterPairsPage<N>::VectorsValid()
{
    std::vector<int32_t> order;
    for (size_t i = 0; i < N; ++i)
        order.push_back(kScatterVec1Ids[i]);
    for (size_t i = 0; i < N; ++i)
        order.push_back(kScatterVec2Ids[i]);
    // The first refused edit ends the loop, leaving later ones unchecked.
    for (int32_t id : order)
        if (!CheckNum(id))
            return false;
    return true;
}

// The member bodies live in this source file, so a page with another N would need its own
// instantiation here.
template class CScatterPairsPage<2>;
template class CScatterPairsPage<4>;
