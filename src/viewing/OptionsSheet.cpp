/*
 * Gathers the state behind an options sheet, runs its two page models over one options object and
 * writes the outcome back to the pane. ReadOptionsInputs takes the snapshot that every later
 * decision rests on, and SampleGroupingApplies judges from it whether grouping is possible. The
 * two pages share marker settings, so these are handed from one to the other at each page change
 * and once more in Apply before anything is written. The snapshot holds plain pointers into the
 * document, which therefore has to outlive the sheet model. GiveSampleGroups is a separate last
 * step that moves the computed groups into the pane's state.
 */
#include "viewing/OptionsSheet.h"

#include "base/Codes.h"
#include "datatable/RawData.h"
#include "plotting/DocData.h"
#include "plotting/Layout.h"
#include "plotting/Plot.h"
#include "plotting/SubView.h"
#include "results/ResData.h"
#include "results/ResDataSetInfo.h"
#include "sets/Set.h"
#include "store/ViewerDefs.h"

#include <algorithm>

// Without a plot or a document the defaults come back: both data pointers null and bSamples false,
// which SampleGroupingApplies answers with false.
SOptionsInputs ReadOptionsInputs(CSubView& sv)
{
    SOptionsInputs in;
    const CPlot* p = sv.HasPlot() ? sv.GetFirstPlot() : nullptr;
    const CDocData* d = sv.GetDocData();
    if (!p || !d)
        return in;
    in.nPlotType = p->GetType();
    in.nDocType = d->GetDocType();
    in.nPlots = sv.GetNoOfPlots();
    in.bSamples = p->IsSampleOriented();
    in.pRes = in.nDocType == PM_PREDEFINED ? d->ResData() : nullptr;
    in.pTable = in.nDocType == PM_DATA ? d->RawData() : nullptr;
    in.bDesign = in.pRes && IsDesignFileType(in.pRes->GetDataSetInfo().GetFileTypeCode());
    const auto* mat = dynamic_cast<const CMatPlot*>(p);
    in.bRespSurf = in.nPlotType == PT_MAT && mat && mat->m_bRespSurf;
    in.bConnLine = sv.AllowConnectionLine();
    // Bars of a data viewer's line plot over samples can be coloured by the samples' groups.
    in.nBarGrouping = in.nDocType == PM_DATA && in.bSamples ? 1 : 0;
    in.allows = d->m_SGAllows;
    return in;
}

// In a result viewer the one-vector types need to be alone in the pane: PT_1V with nPlots 2 gives
// false, while PT_2V gives true for any number of plots.
bool SampleGroupingApplies(const SOptionsInputs& in)
{
    const int32_t T = in.nPlotType;
    if (!in.bSamples)
        return false;
    if (in.nDocType == PM_DATA)
        return T != PT_HIS && T != PT_MAT && CSamGroupOptionsModel(T).IsApplicable();
    if (in.nDocType != PM_PREDEFINED || !in.pRes)
        return false;
    const bool bType = T == PT_2V || T == PT_3V || T == PT_CND ||
                       ((T == PT_1V || T == PT_MNS || T == PT_BOX || T == PT_TABLE) && in.nPlots == 1);
    const int32_t ftc = in.pRes->GetFileTypeCode();
    if (ftc == FTC_RES_MCR)
        return false;
    if (ftc == FTC_RES_PREDICTION && !in.pRes->GetIncludeYRef())
        return false;
    return bType;
}

COptionsSheetModel::COptionsSheetModel(CSubOpt& o, const SOptionsInputs& in)
    : m_In(in), m_General(in.nPlotType), m_Grouping(in.nPlotType)
{
    // Read before the pages are initialised, as they may adjust the options; Apply compares
    // against this value.
    m_nLayoutBefore = o.Get_nPlotLayout();
    const bool bResult = in.nDocType == PM_PREDEFINED;
    m_General.Initialize(o, bResult && in.bSamples, in.bDesign, in.bConnLine, in.bRespSurf, in.nBarGrouping);
    m_bGroupingShown = SampleGroupingApplies(in) && (in.pRes || in.pTable);
    if (m_bGroupingShown && in.nDocType == PM_DATA && in.pTable) {
        // The matrices grouping by a variable reads: the ordinary variables and the levelled ones.
        CRawData& t = *in.pTable;
        CSet sams, plain, levelled;
        for (int32_t s = 1; s <= t.GetNumSam(); ++s)
            sams.Add(s);
        for (int32_t v = 1; v <= t.GetNumVar(); ++v) {
            // A variable without properties counts as an ordinary one.
            const CVarProps* p = t.GetXVarProps(v);
            (p && p->GetVarLevelType() != VL_REAL_VALUE ? levelled : plain).Add(v);
        }
        // An empty set adds no matrix, and a null result is not recorded, so m_Added holds only
        // what the destructor has to take out.
        if (!sams.IsEmpty() && !plain.IsEmpty())
            if (const CMatrix* m = t.AddXRawIntMatrix(sams, plain))
                m_Added.push_back(m);
        if (!sams.IsEmpty() && !levelled.IsEmpty())
            if (const CMatrix* m = t.AddLevelledVarsMatrix(sams, levelled))
                m_Added.push_back(m);
        m_Grouping.Initialize(o, in.nPlots, in.pTable, in.allows, in.bDesign, in.nBarGrouping);
    } else if (m_bGroupingShown && in.pRes) {
        m_Grouping.Initialize(o, in.nPlots, in.pRes, in.allows, in.bDesign);
    }
    m_Grouping.TakeFromGeneral(m_General);
    m_nFirstPage = o.Get_bSGEnable() && HasGroupingPage() && o.Get_nPlotLayout() != PL_1V_CURVE ? 1 : 0;
    // Starting from page 0 makes the call below a real change when the first page is 1, with its
    // hand-over; for page 0 it returns at once.
    m_nActive = 0;
    ActivatePage(m_nFirstPage);
}

COptionsSheetModel::~COptionsSheetModel()
{
    if (m_Added.empty() || !m_In.pTable)
        return;
    CMatrixList& l = m_In.pTable->GetMatrixList();
    // Matched by address, so the table's other matrices stay. Erasing the owning pointer destroys
    // the matrix.
    std::erase_if(l, [&](const std::unique_ptr<CMatrix>& m) {
        return std::find(m_Added.begin(), m_Added.end(), m.get()) != m_Added.end();
    });
}

bool COptionsSheetModel::HasGroupingPage() const
{
    return m_bGroupingShown && (m_In.nPlotType != PT_1V || m_General.LayoutAllowsGrouping());
}

void COptionsSheetModel::ActivatePage(int32_t nPage)
{
    if (nPage == 1 && !HasGroupingPage())
        nPage = 0;
    // Activating the page already in front must do nothing: a second hand-over would replace its
    // newer edits with the other page's older ones.
    if (nPage == m_nActive)
        return;
    if (nPage == 1)
        m_Grouping.TakeFromGeneral(m_General);
    else
        m_Grouping.GiveToGeneral(m_General);
    m_nActive = nPage;
}

bool COptionsSheetModel::AsksAboutSegments(int32_t nSegments) const
{
    return HasGroupingPage() && m_Grouping.AsksAboutSegments(nSegments);
}

bool COptionsSheetModel::Apply(CSubOpt& o, SSampleGroups& out, CViewerDefs* pDefs)
{
    // The page in front has the latest shared settings, so it passes them on before either page is
    // written out.
    if (m_nActive == 1)
        m_Grouping.GiveToGeneral(m_General);
    else
        m_Grouping.TakeFromGeneral(m_General);
    // The general page writes first, so that the grouping page and the adjustments below work on
    // options that already hold its choices.
    m_General.GetOptions(o);
    if (HasGroupingPage())
        m_Grouping.GetOptions(o, out);
    else if (o.Get_nSGMarkerLayout() != ML_VALUE_OF_VAR && o.Get_nSGMarkerLayout() != o.Get_nMarkerLayout())
        o.Set_nSGMarkerLayout(o.Get_nMarkerLayout());
    if (o.Get_bSGEnable() && HasGroupingPage() && m_Grouping.HasMarkers())
        o.Set_MarkerName(o.Get_SGName1());
    if (pDefs)
        pDefs->SetDefaultOptions(o, m_In.nPlotType, true, true, true, false);
    return o.Get_nPlotLayout() != m_nLayoutBefore;
}

void GiveSampleGroups(CSubView& sv, SSampleGroups&& g)
{
    CSubViewState& s = sv.m_State;
    const CDocData* d = sv.GetDocData();
    int32_t n = 0;
    if (d && d->GetDocType() == PM_PREDEFINED)
        n = d->ResData() ? d->ResData()->GetNumSam() : d->GetNumSam();
    else if (d && d->RawData())
        n = d->RawData()->GetNumSam();
    // A negative sample count becomes 0. Both arrays get exactly one entry per sample, whatever
    // length the groups have: with 10 samples and 8 groups the last two stay at -1 and missing,
    // with 12 groups only the first 10 are copied.
    const auto size = size_t(std::max(n, 0));
    s.m_SamGrIndex.assign(size, -1);
    s.m_SamGrValues.assign(size, fMissing);
    std::copy_n(g.anGroups.begin(), std::min(size, g.anGroups.size()), s.m_SamGrIndex.begin());
    std::copy_n(g.afValues.begin(), std::min(size, g.afValues.size()), s.m_SamGrValues.begin());
    s.m_SamGrNames = std::move(g.asGroupNames);
    s.m_nGroupFlag = g.bCategory ? 1 : 0;
    s.m_MarkerNames = std::move(g.asMarkerNames);
    s.m_nMarkerFlag = g.bMarkerCategory ? 1 : 0;
}
