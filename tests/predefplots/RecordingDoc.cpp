/*
 * Records what the plot builders ask of a viewer instead of drawing it, so tests can compare the
 * requests. UpdateDefaultSubOpt opens a request and the next DoPrePlot for that pane completes it,
 * with m_bOpen linking the two calls. The facts functions build on one another, from PCA through
 * PLS1 to three-way, so a change to an earlier one reaches the later ones.
 */
#include "RecordingDoc.h"

#include "plotting/PlotTypes.h"

namespace predef_test {

namespace {

SVec Of(const CVectorSpec& s)
{
    return {s.MatrixCode, s.sIndexRange1, s.nIndex1};
}

} // namespace

CRecordingDoc::CRecordingDoc()
{
    RegisterPlotSelRecords();
    facts = PcaFacts();
    opt.Set_bCalibration(true);
    opt.Set_bXVariables(true);
    opt.Set_bYVariables(false);
    opt.Set_nResiduals(1);
}

void CRecordingDoc::UpdateDefaultSubOpt(int32_t nSubView, int32_t idPlot, int32_t c, int32_t x, int32_t v,
                                        int32_t r)
{
    SReq q;
    q.pane = nSubView;
    q.id = idPlot;
    q.c = c;
    q.x = x;
    q.v = v;
    q.r = r;
    reqs.push_back(q);
    m_bOpen = true;
}

void CRecordingDoc::DoPrePlot(int32_t nPlotType, const CVectorSpec* pVectors, int32_t nVectors,
                              int32_t nSubView, bool bAdd, bool)
{
    // An open request is completed once. A second DoPrePlot on the same pane, such as an added
    // curve, finds m_bOpen false and gets its own "pre" entry with id 0.
    if (!m_bOpen || reqs.empty() || reqs.back().pane != nSubView || reqs.back().type >= 0) {
        SReq q;
        q.pane = nSubView;
        q.kind = "pre";
        reqs.push_back(q);
    }
    m_bOpen = false;
    SReq& q = reqs.back();
    q.type = nPlotType;
    q.add = bAdd;
    // A null pVectors leaves the list empty whatever nVectors says.
    for (int32_t i = 0; i < nVectors && pVectors; ++i)
        q.vecs.push_back(Of(pVectors[i]));
}

void CRecordingDoc::DoBiPlot(int32_t nSubView, const std::array<CVectorSpec, 2>& scores,
                             const std::array<CVectorSpec, 2>& loadings)
{
    // Tests the pane alone, not m_bOpen, so a last request for the same pane is turned into the
    // bi-plot.
    if (reqs.empty() || reqs.back().pane != nSubView)
        reqs.push_back(SReq{});
    SReq& q = reqs.back();
    q.pane = nSubView;
    q.kind = "bi-plot";
    q.vecs = {Of(scores[0]), Of(scores[1]), Of(loadings[0]), Of(loadings[1])};
    m_bOpen = false;
}

void CRecordingDoc::PlotMatrix(int32_t nSubView, bool bAdd, int32_t nLayout)
{
    // Copied now because the builder may change the choices after this call.
    surfaceFlagAtMatrix.push_back(choices.bResponseSurface);
    matrixLayouts.push_back(nLayout);
    DoPrePlot(PT_MAT, nullptr, 0, nSubView, bAdd);
    // DoPrePlot leaves its request last in the list, so this replaces "plot" or "pre" there.
    reqs.back().kind = "matrix";
}

// Null for a family that no test has made; the map keeps ownership.
IPlotSelRecord* CRecordingDoc::Record(ESelRecord e) const
{
    auto it = records.find(e);
    return it == records.end() ? nullptr : it->second.get();
}

std::vector<int32_t> CRecordingDoc::Panes() const
{
    std::vector<int32_t> v;
    for (const SReq& q : reqs)
        v.push_back(q.pane);
    return v;
}

std::vector<int32_t> CRecordingDoc::IDs() const
{
    std::vector<int32_t> v;
    for (const SReq& q : reqs)
        v.push_back(q.id);
    return v;
}

SResultFacts PcaFacts()
{
    SResultFacts f;
    f.nKind = 1;
    f.nFTC = 1011;
    f.bXAllowed = true;
    f.bHasComponents = true;
    f.bHasValidation = true;
    f.nNumXVar = 5;
    return f;
}

SResultFacts Pls1Facts()
{
    SResultFacts f = PcaFacts();
    f.nKind = 3;
    f.nFTC = 1041;
    f.bYAllowed = true;
    f.nNoOfY = 1;
    f.nNumXVar = 4;
    return f;
}

SResultFacts ThreeWayFacts()
{
    SResultFacts f = Pls1Facts();
    f.nKind = 10;
    f.nFTC = 1044;
    return f;
}

} // namespace predef_test
