#pragma once
// What the layout tests share: plot vectors built through their stored form (with sample names,
// segments and calibration codes), a pane that answers from its state record, and a drawing
// context on the recording surface (7 x 13 pixel characters) with options and document data.

#include "base/MissingValue.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "plotting/DocData.h"
#include "plotting/Layout.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/RecordingSurface.h"
#include "plotting/UserDC.h"
#include "store/SubOpt.h"
#include "support/ScriptedHooks.h"

#include <array>
#include <cstring>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace plotting_test {

using Rec = CRecordingSurface::SRecord;
using Kind = CRecordingSurface::EKind;
/// Properties of one sample of a test vector.
struct SSample {
    std::string name;
    int32_t cvs = 0;
    int32_t calVal = 1;
};

inline std::vector<uint8_t> Store(CPlotVector& v)
{
    plat::CMemFile f;
    plat::CArchive ar(&f, plat::CArchive::store);
    v.Serialize(ar);
    ar.Close();
    return f.Data();
}

inline std::vector<uint8_t> PropBytes(const std::vector<SSample>& samples)
{
    plat::CMemFile f;
    plat::CArchive ar(&f, plat::CArchive::store);
    for (const SSample& s : samples)
        ar << s.name << std::string() << int32_t{0} << int32_t{0} << s.calVal << s.cvs << int32_t{0}
           << int32_t{0} << int32_t{0} << int32_t{0};
    ar.Close();
    return f.Data();
}

/// A column of values at set indices 1, 2, ...; with samples, the rows are result samples with
/// names, cross-validation segments and calibration codes (built through the stored form).
inline CPlotVector* Vec(const std::vector<float>& values, const std::vector<SSample>& samples = {})
{
    CFloatArray a(static_cast<int32_t>(values.size()), 1);
    for (size_t i = 0; i < values.size(); ++i)
        a(static_cast<int32_t>(i), 0) = values[i];
    auto* v = new CPlotVector;
    *v = a;
    if (samples.empty())
        return v;
    std::vector<uint8_t> bytes = Store(*v);
    const int32_t one = 1;
    std::memcpy(bytes.data() + 28, &one, 4); // rows are samples
    const size_t head = 88;
    const std::vector<uint8_t> blank = PropBytes(std::vector<SSample>(values.size(), SSample{"", 0, 0}));
    const std::vector<uint8_t> mine = PropBytes(samples);
    std::vector<uint8_t> out(bytes.begin(), bytes.begin() + head);
    out.insert(out.end(), mine.begin(), mine.end());
    const size_t rest = head + blank.size();
    out.insert(out.end(), bytes.begin() + static_cast<long>(rest), bytes.end());
    // After the row and column records: the file name (empty, one byte) and the file type.
    const int32_t result = FT_RESULT;
    const size_t colRecords = PropBytes(std::vector<SSample>(1, SSample{"", 0, 0})).size();
    std::memcpy(out.data() + head + mine.size() + colRecords + 1, &result, 4);
    plat::CMemFile f(out);
    plat::CArchive ar(&f, plat::CArchive::load);
    v->Serialize(ar);
    return v;
}

/// A pane that answers from its state record and a few test settings.
class CTestPane : public ILayoutPane {
public:
    CSubViewState* GetState() override { return &state; }
    int32_t GetHeaderCode() const override { return 0; }
    int32_t GetPlotID() const override { return plotID; }
    int32_t ResetBrowserEntries() override
    {
        for (auto& p : state.m_BrowserList) {
            p->m_bHidden = true;
            p->m_bInside = false;
            p->m_nProperty = 0;
        }
        return state.m_nPickTolerance;
    }
    std::string GetSamGrName(int32_t i) const override
    {
        return static_cast<size_t>(i) < groupNames.size() ? groupNames[static_cast<size_t>(i)] : "";
    }
    int32_t GetSamGrIndex(int32_t i) const override
    {
        return static_cast<size_t>(i) < groupIndex.size() ? groupIndex[static_cast<size_t>(i)] : -1;
    }
    float GetSamGrValue(int32_t i) const override
    {
        return static_cast<size_t>(i) < groupValues.size() ? groupValues[static_cast<size_t>(i)] : fMissing;
    }
    bool GetValOfVarLimits(float* pMin, float* pMax) override
    {
        if (groupValues.empty())
            return false;
        *pMin = limits[0];
        *pMax = limits[1];
        return true;
    }
    bool DrawConnectionLine() const override { return connect; }
    bool AllowRegressionLine() const override { return regression; }
    bool AllowTargetLine() const override { return regression; }

    /// Browser records for n elements.
    void MakeBrowserList(int32_t n)
    {
        state.m_BrowserList.clear();
        for (int32_t i = 0; i < n; ++i)
            state.m_BrowserList.push_back(std::make_unique<CBrowserInfo>());
    }
    void SetRanges(float x0, float x1, float y0, float y1)
    {
        state.m_fCurMin = state.m_fDataMin = state.m_fFullMin = {x0, y0, 0.0f};
        state.m_fCurMax = state.m_fDataMax = state.m_fFullMax = {x1, y1, 0.0f};
    }

    CSubViewState state;
    int32_t plotID = 0;
    std::vector<std::string> groupNames;
    std::vector<int32_t> groupIndex;
    std::vector<float> groupValues;
    std::array<float, 2> limits{0.0f, 10.0f};
    bool connect = false;
    bool regression = false;
};

/// A drawing context on a recording surface with a pane, options and document data.
struct SDrawing {
    explicit SDrawing(int32_t w = 400, int32_t h = 300, bool bPrinter = false)
        : surface(w, h, bPrinter ? 600 : 96, bPrinter), scope(bPrinter ? ODEV_PRINTER : ODEV_SCREEN),
          dc(surface, bPrinter, w, h, 1, 0)
    {
        CUserDC::ResetColorTable();
        opt.Initialize(PT_2V);
        doc.m_nDocumentType = PM_GENERAL;
    }
    void Bind(CLayout& l)
    {
        l.Init(&pane, &doc, &plots, &opt);
        l.m_pDC = &dc;
        l.m_nNoOfPlots = static_cast<int32_t>(plots.size());
    }
    std::vector<Rec> Texts() const { return surface.Of(Kind::Text); }
    bool HasText(const std::string& s) const
    {
        for (const Rec& r : surface.Of(Kind::Text))
            if (r.text == s)
                return true;
        return false;
    }
    /// The marker pixels drawn, as a set.
    std::set<std::pair<int32_t, int32_t>> Pixels() const
    {
        std::set<std::pair<int32_t, int32_t>> out;
        for (const Rec& r : surface.Of(Kind::Pixel))
            out.insert({r.pts[0].x, r.pts[0].y});
        return out;
    }

    test::ScriptedHooks hooks;
    CRecordingSurface surface;
    COutDeviceScope scope;
    CUserDC dc;
    CTestPane pane;
    CSubOpt opt;
    CDocData doc;
    std::list<CPlot*> plots;
};

} // namespace plotting_test
