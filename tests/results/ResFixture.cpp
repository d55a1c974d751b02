/*
 * Provides the calculation result, the tables and the selections that the result tests share. The
 * result extends the base image with a list of models, and its analysis expands the interaction
 * terms and, when a component count is set, runs a PCA in the engine. The tables are filled column
 * by column, and the mixed selection uses the variable and sample numbers of the mixed table.
 * RunCalc takes a result through setup, run and exit in that order.
 */
#include "ResFixture.h"

#include "base/MissingValue.h"
#include "datatable/InteractionArray.h"
#include "engine/Calibrat.h"
#include "engine/EngineHost.h"
#include "numeric/FloatArray.h"
#include "store/Record.h"
#include "store/SAQueue.h"
#include "support/ContinuousTable.h"

namespace res_test {

// The file type code is taken from m_nFtc here, so a test that wants another code must set it
// before this call.
void CTestCalc::Initialize()
{
    CResData::Initialize();
    SetResultFileTypeCode(m_nFtc);
}

int64_t CTestCalc::GetChunkSize(bool bOwnRecord) const
{
    // The base is asked without its own record because STRUCT_SIZE already includes the base part;
    // passing true would count it twice.
    return CResData::GetChunkSize(false) + (bOwnRecord ? STRUCT_SIZE : 0) + GetListChunkSize(m_Models);
}

void CTestCalc::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    // The full size is allocated before the base sees the pointer, since the head of the model
    // list is written behind the base part. A buffer passed in by a caller is kept and must be
    // that large.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    CResData::MakeChunk(AppChunk, ApSAQueue);
    SaveListHead(*ApSAQueue, *AppChunk, CResData::STRUCT_SIZE, SID_MODEL, m_Models, CModel::STRUCT_SIZE);
}

void CTestCalc::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    CResData::UseChunk(ApChunk, ApSAQueue);
    // Models from an earlier load are dropped, so the list ends up with those of this image only.
    m_Models.clear();
    LoadListHead(*ApSAQueue, ApChunk, CResData::STRUCT_SIZE, m_Models);
}

std::unique_ptr<CMatrixBroker> CTestCalc::CreateMatrixBroker()
{
    // Without a component count the broker is still set up for 3 components, so its matrices have
    // a valid size when no PCA is run.
    auto p = std::make_unique<CMatrixBroker>(1, GetNumSam(), GetNumRefSam(), GetNumYVar(), GetNumMainXVar(),
                                             GetNumXVar(), GetNumLVar(), 0, 0, m_nPCs > 0 ? m_nPCs : 3, 0, 0,
                                             0, 0, 0, 0, false, nullptr, MDS_MEMORY, false);
    p->RegisterMatrices();
    return p;
}

// Fails when there is no preliminary X matrix. With neither terms nor components there is nothing
// to calculate, and the run counts as successful.
bool CTestCalc::RunAnalysis()
{
    const CFloatArray* pX = GetPreliminaryXRaw();
    if (!pX)
        return false;
    if (GetNumTerms() > 0) {
        CInteractionArray a;
        a.ExpandQuadratic(*pX, GetIntTermSet(), nullptr, nullptr, nullptr);
        SaveResultMatrix(1, a, 0);
    }
    if (m_nPCs > 0) {
        const int32_t n = pX->Rows(), m = pX->Cols();
        // The engine gets a writable copy, which leaves the result's own X matrix as it was. The
        // product is formed in 64 bits, so a large matrix can't overflow it.
        std::vector<float> x(pX->GetBuffer(), pX->GetBuffer() + int64_t(n) * m);
        std::vector<int32_t> codes(size_t(n), 1), wc(size_t(m), m_nXWeight), yc(1, WC_CONSTANT);
        std::vector<float> wa(size_t(m), 1.0f), wb(size_t(m), 0.0f), ya(1, 1.0f), yb(1, 0.0f);
        const float limits[14] = {3, 6, 2, 50, 0.5f, 20, 1.3f, 3, 2.6f, 3, 3, 0.75f, 3, 2.6f};
        // The status starts at -1 and only 0 means success, so a run that never sets it counts as
        // failed.
        int32_t kept = 0, suggested = 0, status = -1;
        CEngineRun run(this);
        CALIBRAT(x.data(), nullptr, m, m, 0, n, limits, MC_MEAN, CAL_PCA, VAL_LEVERAGE, 0, 0, codes.data(),
                 m_nPCs, kept, suggested, wc.data(), wa.data(), wb.data(), yc.data(), ya.data(), yb.data(),
                 GetWarningsOn() ? 1 : 0, 0, nullptr, nullptr, 0, -1, status);
        return status == 0;
    }
    return true;
}

namespace {

constexpr int kSams = 6;
// Column-major values of the mixed table (variables x1, x2, cat3, dv, x5, y).
const float kMixed[6][kSams] = {
    {1.0f, 2.0f, 4.0f, 3.0f, 7.0f, 5.0f},       // x1
    {2.0f, 1.0f, 0.5f, 3.5f, 9.0f, 2.5f},       // x2
    {0.0f, 1.0f, 2.0f, 1.0f, 0.0f, 2.0f},       // cat3: level indices
    {0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f},       // dv: level indices
    {5.0f, 4.0f, 3.0f, 2.0f, 1.0f, 0.0f},       // x5
    {10.0f, 11.0f, 12.5f, 13.0f, 14.0f, 15.5f}, // y
};

} // namespace

// Variable and sample numbers start at 1. For cat3 and dv the value is the level index: variable
// 3, sample 2 gives 1, the level "mid".
float MixedValue(int v, int s)
{
    return kMixed[v - 1][s - 1];
}

// The values hold all samples of the first variable, then all of the second, and so on, nSams *
// nVars in total.
std::unique_ptr<CRawData> MakePlainTable(int nSams, int nVars, const std::vector<float>& values)
{
    auto t = test::ContinuousTable(test::Numbered("V", nVars), nSams, values);
    t->SetupVarDataBufs();
    return t;
}

std::unique_ptr<CRawData> MakeMixedTable(bool bTerms)
{
    std::vector<float> v;
    for (const auto& col : kMixed)
        v.insert(v.end(), std::begin(col), std::end(col));
    auto t = MakePlainTable(kSams, 6, v);
    const char* names[] = {"x1", "x2", "cat3", "dv", "x5", "y"};
    CMatrix* m = t->GetRawDataMatrix();
    for (int i = 0; i < 6; ++i)
        m->GetColNames()[size_t(i)]->SetName(names[i]);
    CVarProps& cat = *t->GetVarPropsList()[2];
    cat.SetDataType(DT_CATEGORY);
    cat.SetVarLevelType(VL_N_LEVEL);
    // The order matters, because the cells hold indices into this list: 0 is "low" and 2 is
    // "high".
    for (const char* l : {"low", "mid", "high"})
        cat.GetLevels().push_back(std::make_unique<CVarLevelCat>(l));
    CVarProps& dv = *t->GetVarPropsList()[3];
    dv.SetVarType(VAR_DESIGNED);
    dv.SetDataType(DT_CONTINUOUS);
    dv.SetVarLevelType(VL_TWO_LEVEL);
    // The cells of dv hold 0 or 1, which stand for the level values 10 and 20.
    dv.GetLevels().push_back(std::make_unique<CVarLevelCont>(10.0f));
    dv.GetLevels().push_back(std::make_unique<CVarLevelCont>(20.0f));
    t->GetVarPropsList()[5]->SetVarType(VAR_RESPONSE);
    // The terms x1*x2 and x1**2 as the table's interaction variables.
    for (int i = 0; i < (bTerms ? 2 : 0); ++i) {
        auto p = std::make_unique<CVarProps>();
        p->Initialize();
        p->SetVarLevelType(VL_REAL_VALUE);
        t->GetIntVarPropsList().push_back(std::move(p));
    }
    // Sample 5 is the reference sample.
    auto ref = std::make_unique<CSet>("5");
    ref->SetSetType(SET_REFERENCESAMS);
    ref->SetSetName("Reference");
    t->GetSamSets().push_back(std::move(ref));
    return t;
}

// Sample 5, the reference sample, is left out of the selection, and sample 2 and X variable 5 are
// selected but kept out. One cross term and one square make two terms, as many as the table has
// interaction records with bTerms.
SSelection MixedSelection()
{
    SSelection s;
    s.sams = CSet("1-4,6");
    s.xvars = CSet("1-5");
    CInteractionTermSet terms;
    terms.Initialize(CSet("1-2"), 5);
    terms.AddAllCrossTerms();
    terms.AddSquareTerm(1);
    s.xvars.SetIntSquTerms(terms);
    s.yvars = CSet("6");
    s.keptSams = CSet("2");
    s.keptX = CSet("5");
    return s;
}

bool RunCalc(CTestCalc& calc, CRawData& table, const SSelection& s)
{
    calc.InitAnalysis(&table, s.sams, s.xvars, s.yvars, s.keptSams, s.keptX, s.keptY, s.keptRef);
    const bool ok = calc.RunAnalysis();
    // The exit also follows a failed run and is told the outcome, so the analysis never stays
    // open.
    calc.ExitAnalysis(ok);
    return ok;
}

float Cell(const CMatrix& m, int32_t c, int32_t r, int32_t p)
{
    // Column and row count from 1 relative to the matrix's own start, while a plane is used as
    // given; a negative one means the first plane.
    return m.GetValue(m.GetStartCol() + c - 1, m.GetStartRow() + r - 1, p < 0 ? m.GetStartPln() : p);
}

} // namespace res_test
