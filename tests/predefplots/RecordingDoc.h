#pragma once
// A result viewer as the builders see it, recording every request: pane, plot ID, the four source
// modes, plot type, the vectors (matrix code, index range, first index) and the add flag.

#include "plotselect/PlotSelRegistry.h"
#include "predefplots/PredefDoc.h"
#include "store/SubOpt.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace predef_test {

struct SVec {
    int32_t code = -1;
    std::string range;
    int32_t index = -1;
    friend bool operator==(const SVec&, const SVec&) = default;
};

/// One pane plotted: UpdateDefaultSubOpt and the DoPrePlot calls that followed it.
struct SReq {
    int32_t pane = -1, id = 0, c = 0, x = 0, v = 0, r = 0;
    int32_t type = -1;
    std::vector<SVec> vecs;
    bool add = false;
    /// "plot", "bi-plot" (DoBiPlot; type stays -1) or "pre" (DoPrePlot without options before).
    std::string kind = "plot";
};

class CRecordingDoc : public IPredefDoc {
public:
    CRecordingDoc();

    void UpdateDefaultSubOpt(int32_t nSubView, int32_t idPlot, int32_t c, int32_t x, int32_t v,
                             int32_t r) override;
    void DoPrePlot(int32_t nPlotType, const CVectorSpec* pVectors, int32_t nVectors, int32_t nSubView,
                   bool bAdd, bool bCheck = true) override;
    void DoBiPlot(int32_t nSubView, const std::array<CVectorSpec, 2>& scores,
                  const std::array<CVectorSpec, 2>& loadings) override;
    void AutoScale(int32_t nSubView) override { autoScaled.push_back(nSubView); }
    void ClearPane(int32_t nSubView) override { cleared.push_back(nSubView); }
    void ResetPlotsDone() override { ++resets; }
    int32_t CheckPlotsDone(int32_t) override { return plotsDone; }
    void SetLoadingWeights(int32_t n, bool b) override { loadingWeights[static_cast<size_t>(n)] = b; }
    bool GetLoadingWeights(int32_t n) const override { return loadingWeights[static_cast<size_t>(n)]; }
    void SetXVarFlags(int32_t n, bool p, bool s) override
    {
        priX[static_cast<size_t>(n)] = p;
        secX[static_cast<size_t>(n)] = s;
    }
    void SetNumComp(int32_t n, int32_t c) override { numComp[static_cast<size_t>(n)] = c; }
    CSubOpt& DocOpt() override { return opt; }
    SResultFacts Facts() const override { return facts; }
    IPlotSelRecord* Record(ESelRecord e) const override;
    void SetPendingXVarMode(int32_t n) override { pendingModes.push_back(n); }
    void SetThreeWaySel(const SThreeWaySel& s) override { threeWay = s; }
    SThreeWaySel GetThreeWaySel() const override { return threeWay; }
    void SetTableChoice(int32_t nResponse, int32_t nComponent) override { table = {nResponse, nComponent}; }
    void Notify(const std::string& s) override { notices.push_back(s); }
    SPlotChoices GetChoices() const override { return choices; }
    void SetChoices(const SPlotChoices& c) override { choices = c; }
    void SetupParametersRS(bool b) override { rsSetups.push_back(b); }
    bool MakeResponseSurface2D() override
    {
        ++surfacesMade;
        return surfaceMadeAnswer;
    }
    /// Recorded as the pane's plot of type PT_MAT without vectors; `surfaceFlagAtMatrix` keeps the
    /// response-surface flag in force then.
    void PlotMatrix(int32_t nSubView, bool bAdd, int32_t nLayout = 0) override;

    /// Makes the record of a family (the registered class), initialised from a result when given.
    template <class T>
    T& Make(ESelRecord e, CResData* pRes = nullptr)
    {
        auto p = MakeSelRecord(e);
        if (pRes)
            p->ReInit("RESULT1", pRes);
        T* t = dynamic_cast<T*>(p.get());
        records[e] = std::move(p);
        return *t;
    }
    /// The panes of the requests, in order.
    std::vector<int32_t> Panes() const;
    std::vector<int32_t> IDs() const;

    SResultFacts facts;
    CSubOpt opt;
    std::map<ESelRecord, std::unique_ptr<IPlotSelRecord>> records;
    std::vector<SReq> reqs;
    std::vector<int32_t> autoScaled, cleared, pendingModes;
    std::array<bool, 7> loadingWeights{}, priX{}, secX{};
    std::array<int32_t, 7> numComp{-1, -1, -1, -1, -1, -1, -1};
    SThreeWaySel threeWay;
    std::array<int32_t, 2> table{-1, -1};
    std::vector<std::string> notices;
    SPlotChoices choices;
    std::vector<bool> rsSetups;
    int surfacesMade = 0;
    bool surfaceMadeAnswer = true;
    std::vector<bool> surfaceFlagAtMatrix;
    std::vector<int32_t> matrixLayouts;
    int32_t plotsDone = 3;
    int resets = 0;

private:
    bool m_bOpen = false;
};

/// Facts of the result kinds the tests use.
SResultFacts PcaFacts();
SResultFacts Pls1Facts();
SResultFacts ThreeWayFacts();

} // namespace predef_test
