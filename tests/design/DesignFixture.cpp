/*
 * Builds small designs in memory, takes them through a file and back, and turns the result into
 * text or an assertion result for tests to compare. The variable builders feed the header's
 * creation template, which registers the design classes before it creates anything. Loading
 * registers them too, so a file can be read before any design was made. The row helpers pair the
 * raw data matrix, offset by its start column, row and plane, with a zero-based list of sample
 * properties.
 */
#include "DesignFixture.h"

#include "base/Codes.h"
#include "base/MissingValue.h"
#include "matrix/Matrix.h"
#include "platform/UserHooks.h"

#include <sstream>

namespace dsg_test {

std::string LastReport()
{
    // The cast gives null when the installed hooks are not the scripted ones; the result is then
    // an empty string.
    auto* h = dynamic_cast<test::ScriptedHooks*>(&plat::Hooks());
    return h ? h->LastInternalError() : std::string();
}

std::unique_ptr<CVarProps> TwoLevelVar(bool bCentre, bool bStars)
{
    auto p = std::make_unique<CVarProps>();
    p->Initialize();
    p->SetVarType(VAR_DESIGNED);
    p->SetDataType(DT_CONTINUOUS);
    p->SetVarLevelType(VL_TWO_LEVEL);
    p->AddContLevel(10.0f);
    p->AddContLevel(20.0f);
    // Stars need the centre as well: it must hold the third position so that the star values land
    // in the fourth and fifth.
    if (bCentre || bStars)
        p->AddContLevel(15.0f);
    if (bStars) {
        // The stars lie 1.68 half-ranges from the centre: 15 - 1.68 * 5 = 6.6 and 15 + 1.68 * 5 =
        // 23.4.
        p->AddContLevel(6.6f);
        p->AddContLevel(23.4f);
    }
    return p;
}

std::unique_ptr<CVarProps> NLevelVar(int n)
{
    auto p = std::make_unique<CVarProps>();
    p->Initialize();
    p->SetVarType(VAR_DESIGNED);
    p->SetDataType(DT_CONTINUOUS);
    p->SetVarLevelType(VL_N_LEVEL);
    for (int i = 1; i <= n; ++i)
        p->AddContLevel(float(i));
    return p;
}

std::unique_ptr<CVarProps> ResponseVar()
{
    auto p = std::make_unique<CVarProps>();
    p->Initialize();
    p->SetVarType(VAR_RESPONSE);
    p->SetDataType(DT_CONTINUOUS);
    p->SetVarLevelType(VL_REAL_VALUE);
    return p;
}

SVars TwoLevelVars(int nDesign, int nResponses, bool bCentre, bool bStars)
{
    SVars v;
    for (int i = 0; i < nDesign; ++i) {
        v.props.push_back(TwoLevelVar(bCentre, bStars));
        // Index 25 gives Z and index 26 gives a, so single letters last for 52 variables.
        v.names.push_back(std::string(1, char(i < 26 ? 'A' + i : 'a' + i - 26)));
    }
    for (int i = 1; i <= nResponses; ++i) {
        v.props.push_back(ResponseVar());
        v.names.push_back("Y" + std::to_string(i));
    }
    return v;
}

CRefPointList RefPoints(const std::vector<std::pair<std::string, int>>& points)
{
    CRefPointList l;
    for (const auto& [name, n] : points) {
        auto r = std::make_unique<CRefPoint>();
        r->Initialize();
        r->SetName(name);
        r->SetNumber(n);
        l.push_back(std::move(r));
    }
    return l;
}

std::unique_ptr<CBaseDesign> Load(const std::string& path, int32_t nCode)
{
    // The class comes from nCode and not from the file, so the caller must pass the code that fits
    // the file.
    RegisterDesignClasses();
    auto x = NewDesignObject(nCode);
    x->Initialize();
    x->FastLoadFromFile(path.c_str(), MDS_MEMORY, true, true, false);
    return x;
}

std::unique_ptr<CBaseDesign> SaveAndLoad(CBaseDesign& d, const test::TempDir& dir, const std::string& name)
{
    const std::string path = dir.File(name);
    d.SaveToFile(path);
    return Load(path, d.GetFileTypeCode());
}

std::vector<std::string> Rows(const CBaseDesign& d)
{
    std::vector<std::string> out;
    const CMatrix* m = d.GetRawDataMatrix();
    const int32_t nD = d.CountDesignVars();
    for (int32_t i = 0; i < d.GetNumSam(); ++i) {
        const CSamProps& p = *d.GetSamPropsList()[size_t(i)];
        std::ostringstream s;
        s << m->GetRowNames()[size_t(i)]->GetName() << '\t' << p.GetSampleType() << '\t' << p.GetDesignPoint()
          << '\t' << p.GetReplicate() << '\t' << p.GetName();
        for (int32_t v = 0; v < nD; ++v) {
            // Reads the first nD columns, which relies on the design variables standing before the
            // responses.
            const float f = m->GetValue(m->GetStartCol() + v, m->GetStartRow() + i, m->GetStartPln());
            s << '\t';
            if (IsMiss(f))
                s << 'm';
            else
                s << f;
        }
        out.push_back(s.str());
    }
    return out;
}

std::vector<std::string> RowNames(const CBaseDesign& d)
{
    std::vector<std::string> out;
    for (const auto& n : d.GetRawDataMatrix()->GetRowNames())
        out.push_back(n->GetName());
    return out;
}

std::vector<std::string> Notations(const CDsgPointArray& a)
{
    std::vector<std::string> out;
    for (int32_t p = 0; p < a.GetNumPoints(); ++p)
        out.push_back(a.GetLIN(p));
    return out;
}

::testing::AssertionResult EveryRowBound(CBaseDesign& d)
{
    if (d.GetNumUnallocSamples() != 0)
        return ::testing::AssertionFailure() << d.GetNumUnallocSamples() << " replicates without a row";
    // Every design row is bound exactly once: the arrays' samples are the design rows.
    std::vector<int> seen(size_t(d.GetNumSam()) + 1, 0);
    // A null array counts as having no points, since a design need not have every kind.
    auto walk = [&](const CDsgPointArray* a) {
        if (!a)
            return;
        for (int32_t p = 0; p < a->GetNumPoints(); ++p)
            for (int32_t r = 0; r < a->GetPoint(p)->GetNumReplicates(); ++r) {
                // Sample indices are one-based: slot 0 of the counters stays unused, and an index
                // out of range is not counted.
                const int32_t s = a->GetPoint(p)->GetSampleIdx(r);
                if (s >= 1 && s <= d.GetNumSam())
                    ++seen[size_t(s)];
            }
    };
    walk(d.GetCenterPoints());
    walk(d.GetReferencePoints());
    if (auto* f = dynamic_cast<CFullFactDsg*>(&d))
        walk(f->GetCubePoints());
    if (auto* c = dynamic_cast<CCentCompDsg*>(&d))
        walk(c->GetStarPoints());
    for (int32_t s = 1; s <= d.GetNumSam(); ++s) {
        const bool bDesign = d.GetSamPropsList()[size_t(s - 1)]->GetSampleType() != 0;
        // Rows of sample type 0 must not be bound at all; other rows exactly once, so a double
        // binding fails as well.
        if (seen[size_t(s)] != (bDesign ? 1 : 0))
            return ::testing::AssertionFailure() << "row " << s << " bound " << seen[size_t(s)] << " times";
    }
    return ::testing::AssertionSuccess();
}

std::string WithoutStamp(std::string bytes)
{
    // Bytes 172 to 247 and 260 to 267 are zeroed and not cut out, so the length and all later
    // offsets stay the same. Input too short for a range keeps it unchanged.
    if (bytes.size() >= 248)
        bytes.replace(172, 76, 76, '\0');
    if (bytes.size() >= 268)
        bytes.replace(260, 8, 8, '\0'); // the save stamp
    return bytes;
}

} // namespace dsg_test
