// The plot frame over a result viewer, and the registration of the builders.

#include "predefplots/DocHost.h"

#include "base/Assert.h"
#include "platform/UserHooks.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelDesigned.h"
#include "plotting/DocData.h"
#include "plotting/PlotLookUp.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "plotting/ViewerContext.h"
#include "predefplots/Builders.h"
#include "predefplots/PlotCommands.h"
#include "predefplots/Restore.h"
#include "results/ResData.h"
#include "store/Directory.h"
#include "store/ViewerDefs.h"
#include "viewer/PreViewerDoc.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace {

// The map is a local static, built on first use, so it does not depend on the order in which other
// static objects are set up. Its key is the document's address, which says nothing about whether
// that document still exists; ForgetFrameState removes the entry.
std::map<const CPreViewerDoc*, std::unique_ptr<SFrameState>>& States()
{
    static std::map<const CPreViewerDoc*, std::unique_ptr<SFrameState>> m;
    return m;
}

// Gives null for a number outside the document's pane range and also for a pane that is not a
// CSubView, so callers need one test for both.
CSubView* SubViewOf(const CPreViewerDoc& doc, int32_t n)
{
    if (n < doc.GetFirstSV() || n > doc.GetLastSV())
        return nullptr;
    return dynamic_cast<CSubView*>(doc.GetSubView(n));
}

} // namespace

// The state lasts as long as the document shows the same result: a missing entry or a different
// result pointer gives a fresh one. That destroys the old state, so a reference from an earlier
// call must not be kept across a change of result.
SFrameState& CDocHost::StateOf(const CPreViewerDoc& doc)
{
    auto& p = States()[&doc];
    if (!p || p->pResult != doc.GetResult()) {
        p = std::make_unique<SFrameState>();
        p->pResult = doc.GetResult();
    }
    return *p;
}

// Forgetting a document without an entry does nothing. References from StateOf for this document
// are invalid afterwards.
void CDocHost::ForgetFrameState(const CPreViewerDoc& doc)
{
    States().erase(&doc);
}

// Applies the same range test as SubViewOf but accepts whatever kind of pane is there, as PanePlot
// needs no more than the pane interface.
IViewerPane* CDocHost::Pane(int32_t n) const
{
    if (n < m_Doc.GetFirstSV() || n > m_Doc.GetLastSV())
        return nullptr;
    return m_Doc.GetSubView(n);
}

IViewerDocument& CDocHost::Doc()
{
    return m_Doc;
}

CDocData& CDocHost::Data()
{
    return m_Doc.m_DocData;
}

CSubOpt& CDocHost::DocOpt()
{
    return m_Doc.GetSubOpt();
}

SResultFacts CDocHost::Facts() const
{
    SResultFacts f;
    f.nKind = m_Doc.GetResultClass();
    f.nFTC = m_Doc.GetFTC();
    f.bXAllowed = m_Doc.IsXAllowed();
    f.bYAllowed = m_Doc.IsYAllowed();
    // Without a result the two facts keep the values that SResultFacts starts with; the other
    // facts come from the document itself.
    if (const CResData* p = m_Doc.GetResult()) {
        f.bHasValidation = p->HasValidation();
        f.bHasComponents = p->HasComponents();
    }
    f.nNoOfY = m_Doc.GetNoOfY();
    f.nNumXVar = m_Doc.GetNumXVar();
    return f;
}

IPlotSelRecord* CDocHost::Record(ESelRecord e) const
{
    return m_Doc.GetSelRecord(e);
}

SFrameState& CDocHost::State()
{
    return StateOf(m_Doc);
}

// Picks the look-up for the kind of conversion. bLW and nMode matter for XVar and XVar3D alone;
// the other kinds ignore them. A value outside the enumeration leaves spec untouched and gives
// false.
bool CDocHost::Convert(EConv e, CVectorSpec& spec, bool* pbChanged, bool bLW, int32_t nMode)
{
    CMatrixLookUp& m = m_Doc.m_DocData.m_MatrixLookUp;
    switch (e) {
    case EConv::XVar:
        return m.GetAssXvar(spec, pbChanged, bLW, nMode);
    case EConv::YVar:
        return m.GetAssYvar(spec, pbChanged);
    case EConv::XVar3D:
        return m.GetAssXvar3D(spec, pbChanged, bLW, nMode);
    case EConv::Cal:
        return m.GetAssCal(spec, pbChanged);
    case EConv::Val:
        return m.GetAssVal(spec, pbChanged);
    case EConv::ExpVar:
        return m.GetAssExpVar(spec, pbChanged);
    case EConv::ResVar:
        return m.GetAssResVar(spec, pbChanged);
    case EConv::YRes:
        return m.GetAssYRes(spec, pbChanged);
    case EConv::StudRes:
        return m.GetAssStudRes(spec, pbChanged);
    }
    return false;
}

// Lends the pane's options to the viewer as its defaults while the pane plots. The order matters:
// the current defaults are saved first and put back last, otherwise the options of this pane would
// carry over to later plots.
void CDocHost::PanePlot(int32_t nPane, int32_t nPlotType, bool bAdd)
{
    IViewerPane* p = Pane(nPane);
    if (!p)
        return;
    CViewerDefs& defs = ViewerCurViewerDefs();
    CSubOpt saved;
    defs.GetDefaultOptions(saved, PT_1V, true, true);
    defs.SetDefaultOptions(p->GetSubOpt(), PT_1V, true, false, false, false);
    p->DoPlot(nPlotType, bAdd, m_Doc);
    defs.SetDefaultOptions(saved, PT_1V, true, false, false, false);
}

bool CDocHost::IsPlotPossible(int32_t)
{
    // The pane refuses residual plots of a result without residuals itself, with its message.
    return true;
}

int32_t CDocHost::CheckDonePlots(int32_t nPlots, int32_t nPane)
{
    return m_Doc.CheckDonePlots(nPlots, nPane);
}

void CDocHost::RemoveAllPlots(int32_t nPane)
{
    if (CSubView* p = SubViewOf(m_Doc, nPane))
        p->RemoveAllPlots();
}

void CDocHost::SetupViewMenu(int32_t nPane)
{
    m_Doc.SetupViewMenu(nPane);
}

void CDocHost::StartOptions(CSubOpt& opt)
{
    ViewerCurViewerDefs().GetDefaultOptions(opt, PT_1V, true, true);
}

// The answer is true unless a stored setting says otherwise: no result, no settings directory or
// an unsuccessful read all give true.
bool CDocHost::ReadPlotDlg()
{
    bool b = true;
    if (CResData* p = m_Doc.GetResult()) {
        const std::string sSettings = std::string(DIR_VIEWER_DEFAULTS) + "\\SETTINGS";
        CDirectory& dir = p->GetDefaultsDirectory();
        // Setting b again discards whatever an unsuccessful read may have left in it.
        if (dir.DirectoryExists(sSettings) && !dir.GetDirItemBool(sSettings, "PlotDlg", b))
            b = true;
    }
    return b;
}

// A source command is offered when the plot's properties allow it and, for some sources, the
// result can supply it. A plot that allows validation gets 0 there if the result has none. A pane
// that is not a CSubView or an unknown plot id changes nothing.
void CDocHost::SetAvailability(int32_t nPane, int32_t idPlot)
{
    CSubView* p = SubViewOf(m_Doc, nPane);
    if (!p)
        return;
    const CPlotProperties* pPP = m_Doc.m_DocData.m_PlotLookUp.Find(idPlot);
    if (!VCHECK_EXPR(pPP != nullptr, "pPP != NULL", "CPreViewerDoc::UpdateDefaultSubOpt 2"))
        return;
    const SResultFacts f = Facts();
    const auto b = [](bool v) { return v ? 1 : 0; };
    const bool bX = pPP->m_bXVarAllowed && f.bXAllowed;
    const bool bY = pPP->m_bYVarAllowed && f.bYAllowed;
    // The values are matched by position, so their order must stay the one SetSourceCommands
    // expects. The combined X and Y entry needs both kinds of variable in the result, not just
    // one.
    p->SetSourceCommands({b(bX), b(bY), b(pPP->m_bXYVarAllowed && f.bXAllowed && f.bYAllowed),
                          b(pPP->m_bCalAllowed), b(pPP->m_bValAllowed && f.bHasValidation),
                          b(pPP->m_bValAllowed2 && f.bHasValidation), b(pPP->m_bResVarAllowed),
                          b(pPP->m_bExpVarAllowed && f.bHasComponents), b(pPP->m_bYResAllowed),
                          b(pPP->m_bStudResAllowed), b(pPP->m_bXYGroup), b(pPP->m_bCalValGroup),
                          b(pPP->m_bVarGroup), b(pPP->m_bYResGroup)});
    // Overlays the pane cannot show are switched off, also in the document's options.
    if (!p->AllowHotEllipse()) {
        p->GetSubOpt().Set_bHotEllipse(false);
        m_Doc.GetSubOpt().Set_bHotEllipse(false);
    }
    if (!p->AllowCorrelationLoadings()) {
        p->GetSubOpt().Set_bCorrLoadings(false);
        m_Doc.GetSubOpt().Set_bCorrLoadings(false);
    }
}

// Refreshes the overlays after a plot is made. The ellipse belongs to plot 2 and needs both the
// pane's permission and the option. Where jack-knife segments are not allowed, their display flag
// is cleared, so that one left from an earlier plot does not linger.
void CDocHost::PostProcess(int32_t nPane, int32_t idPlot)
{
    CSubView* p = SubViewOf(m_Doc, nPane);
    if (!p)
        return;
    if (idPlot == 2 && p->AllowHotEllipse() && p->GetSubOpt().Get_bHotEllipse())
        p->UpdateHotellingT2Ellipse();
    if (!p->AllowJackKnifeSegments())
        p->m_State.m_bShowJKSegments = false;
    else if (p->GetSubOpt().Get_bJackKnifeSegments())
        p->UpdateJackKnifeSegments();
    // A loadings plot shows what its overlay asks (the loadings are read afresh either way).
    if ((idPlot == 6 || idPlot == 7 || idPlot == 8) && p->AllowCorrelationLoadings())
        p->UpdateCorrelationLoadings();
    // The switch to the numeric view comes last, after the overlays have been updated.
    if (p->GetSubOpt().Get_bNumeric())
        p->ShowNumeric();
}

void CDocHost::DoBiPlot(int32_t nPane, const std::array<CVectorSpec, 2>& scores,
                        const std::array<CVectorSpec, 2>& loadings)
{
    // The document's bi-plot flag is set before the pane plots, and stays as it was when there is
    // no such pane.
    if (CSubView* p = SubViewOf(m_Doc, nPane)) {
        m_Doc.m_DocData.m_bBiPlot = true;
        p->DoBiPlot(scores[0], scores[1], loadings[0], loadings[1], m_Doc);
        p->AutoScale();
        // A remembered bi-plot comes back as the table it was saved as.
        if (p->GetSubOpt().Get_bNumeric())
            p->ShowNumeric();
    }
}

void CDocHost::Notify(const std::string& sText)
{
    plat::Hooks().MessageBox(sText, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
}

// Copies the record's choices into a plain structure, so the document's set-up works without the
// record's own types. The lists keep the record's order, so entry k still describes the same item.
// A missing record is reported and the document's parameters stay unchanged.
void CDocHost::SetupParametersRS(bool bOverview)
{
    const auto* r = dynamic_cast<const CSelRSurfPlot*>(m_Doc.GetSelRecord(ESelRecord::ResponseSurface));
    if (!VCHECK_EXPR(r != nullptr, "m_selRSurf", "CPreViewerDoc::SetupParametersRS"))
        return;
    SRSurfChoices s;
    s.nSurfaceType = r->m_nSurfaceType;
    s.nX1 = r->m_nAxis1;
    s.nX2 = r->m_nAxis2;
    s.nX3 = r->m_nAxis3;
    s.nYVar = r->m_nYVar;
    s.bUsePC = r->m_bUsesPCs;
    s.nPC = r->m_nNoPCs;
    s.fMixSum = r->m_fMixSum;
    s.pMLConstraints = r->m_pMLConstraints;
    s.xVarNames = r->m_lXVarNames;
    s.xVarProps = r->m_xVarProps;
    for (const CVarValueRec& v : r->m_pVarRanges)
        s.varRanges.push_back({v.f1, v.f2});
    for (const CVarNameRec& v : r->m_pVarSettings) {
        float f = 0.0f;
        // nBits holds the bit pattern of a float, not a number to convert: 0x3F800000 becomes 1.0.
        // Copying the bytes keeps the pattern, while a cast would turn it into about 1.07e9.
        std::memcpy(&f, &v.nBits, sizeof f);
        s.fixedValues.push_back({v.n2 == 1, v.n1, f});
    }
    for (const CVarValueRec& v : r->m_pVarValues)
        s.overviewRanges.push_back({v.f1, v.f2, v.f3});
    for (const CVarIndexRec& v : r->m_pMSProcVars)
        s.defaultAxes.push_back({v.n1, v.n2});
    for (const CVarIndexRec& v : r->m_pMSMixVars)
        s.defaultMixAxes.push_back({v.n1, v.n2, v.n3});
    m_Doc.SetupParametersRS(s, bOverview);
}

bool CDocHost::MakeResponseSurface2D()
{
    return m_Doc.MakeResponseSurface2D();
}

// Needs a pane that already has a plot. The option is stored before ChangeLayout is called, and
// the scale is fitted after the layout has changed.
void CDocHost::SetPaneLayout(int32_t nPane, int32_t nLayout)
{
    CSubView* p = SubViewOf(m_Doc, nPane);
    if (!p || !p->HasPlot())
        return;
    p->GetSubOpt().Set_nPlotLayout(nLayout);
    p->ChangeLayout();
    p->AutoScale();
}

namespace {

// Adapts a builder that works on a frame to the registry's signature. Host and frame live for one
// call; the frame is built on the host, so the host must be declared first and is destroyed last.
PlotBuilder BuilderOf(PredefBuilder build)
{
    return [build](CPreViewerDoc& doc, int32_t nSubView, bool bAdd) {
        CDocHost host(doc);
        CPlotFrame frame(host);
        return build(frame, nSubView, bAdd);
    };
}

/// A PCA result opens on its overview.
int32_t PcaDefaultPlot(CPreViewerDoc& doc, int32_t, int32_t, int32_t)
{
    if (auto* r = dynamic_cast<CSelPcaOviewPlot*>(doc.GetSelRecord(ESelRecord::PcaOverview)))
        r->SetPlotSel(r->GetDialog());
    CDocHost host(doc);
    CPlotFrame frame(host);
    const int32_t nFormat = DoPlotPCAOverview(frame, 3, false);
    doc.SetInitialSV(3);
    return nFormat;
}

/// The default plot of a result class through its Plot-menu command: the record takes its own
/// choice of a page of the sheet (nPage; -1 the page of the record's mode), then the builder fills
/// the class's pane.
DefaultPlotMaker DefaultThrough(int32_t nCommand, int32_t nPlot, int32_t nPage)
{
    return [nCommand, nPlot, nPage](CPreViewerDoc& doc, int32_t nSubView, int32_t, int32_t) {
        const SPlotSheet sheet = PlotSheetOf(doc, nCommand);
        if (IPlotSelRecord* r = sheet.bHasRecord ? doc.GetSelRecord(sheet.eRecord) : nullptr)
            TakeRecordChoice(*r, sheet, nPage >= 0 ? nPage : std::max(0, r->GetMode()));
        CDocHost host(doc);
        CPlotFrame frame(host);
        // The builder is called without a test for null, so each plot number in kDefaults must be
        // one that FindPredefBuilder knows.
        const int32_t nFormat = FindPredefBuilder(nPlot)(frame, nSubView, false);
        doc.SetInitialSV(nSubView);
        return nFormat;
    };
}

/// Result classes and the commands of their default plots: statistics the compressed page, PCR,
/// PLS and three-way PLS the regression overview, MLR regression and prediction, two-level effects
/// the page of the record's mode, other effects the analysis of variance, response surfaces their
/// overview, prediction and three-way prediction the predictions with their table,
/// classification its plot.
struct SDefault {
    int32_t nClass, nCommand, nPlot, nPage;
};
// Class 1 has no row because PcaDefaultPlot is registered for it separately. The row for class 5
// is the one with page -1, so its page follows the record's mode.
constexpr SDefault kDefaults[] = {{0, 42607, 8, 1},   {2, 42623, 22, 0},  {3, 42623, 22, 0},
                                  {4, 42621, 20, 0},  {5, 42610, 13, -1}, {6, 42608, 9, 0},
                                  {7, 42624, 23, 0},  {8, 42613, 16, 0},  {9, 42614, 17, 0},
                                  {10, 42623, 22, 0}, {11, 42613, 16, 0}, {12, 42706, 28, 0}};

} // namespace

// Tries the plot numbers 1 to 29 and skips those without a builder. A builder with a higher number
// is not registered until this limit and the one in ScopedPredefinedPlots are raised.
void RegisterPredefinedPlots()
{
    for (int32_t n = 1; n <= 29; ++n)
        if (const PredefBuilder build = FindPredefBuilder(n))
            RegisterPlotBuilder(n, RC_ANY, BuilderOf(build));
    RegisterDefaultPlot(1, PcaDefaultPlot);
    for (const SDefault& d : kDefaults)
        RegisterDefaultPlot(d.nClass, DefaultThrough(d.nCommand, d.nPlot, d.nPage));
    RegisterPaneRestorers();
}

// Makes the same set of registrations as RegisterPredefinedPlots, but hands them to the caller as
// objects. The two functions must be changed together, or a plot would be known in one set-up and
// not in the other.
std::vector<CScopedRegistration> ScopedPredefinedPlots()
{
    std::vector<CScopedRegistration> v;
    for (int32_t n = 1; n <= 29; ++n)
        if (const PredefBuilder build = FindPredefBuilder(n))
            v.push_back(ScopedPlotBuilder(n, RC_ANY, BuilderOf(build)));
    v.push_back(ScopedDefaultPlot(1, PcaDefaultPlot));
    for (const SDefault& d : kDefaults)
        v.push_back(ScopedDefaultPlot(d.nClass, DefaultThrough(d.nCommand, d.nPlot, d.nPage)));
    // The pane restorers are added one id at a time here, so that each has its own entry in the
    // returned list.
    for (int32_t id : PaneRestorerIDs())
        v.push_back(ScopedPaneRestorer(id, RestorePredefinedPane));
    return v;
}
