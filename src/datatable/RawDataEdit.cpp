// Value edits of the data table: transformations in memory, category variables, transposing,
// reducing, shifting, mixtures, scope validation and transformation buffers.

#include "datatable/RawData.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/Hourglass.h"
#include "base/MissingValue.h"
#include "base/ProgressIndicator.h"
#include "kernels/TransformKernels.h"
#include "numeric/FloatArray.h"
#include "platform/UserHooks.h"
#include "sets/BitSet.h"

#include <algorithm>
#include <cstring>

namespace {

std::vector<int32_t> Members(const CSet& s)
{
    std::vector<int32_t> v;
    SETPOS pos = s.GetHeadPosition();
    for (int32_t n = s.GetNext(pos); n != 0; n = s.GetNext(pos))
        v.push_back(n);
    return v;
}

CNameList NamesOrNumbers(const CNameList& list, int32_t n)
{
    if (!list.empty())
        return CopyNameList(list);
    (void)n;
    return {};
}

CSetList DeepCopySets(const CSetList& list)
{
    CSetList out;
    out.reserve(list.size());
    for (const auto& s : list)
        out.push_back(std::make_unique<CSet>(*s));
    return out;
}

} // namespace

// --- transformations in memory ---------------------------------------------------------------------

int32_t CRawData::RunTransformation(const char* sTag, const std::function<int32_t(CMatrix&, int32_t)>& op)
{
    CMatrix* m = GetRawDataMatrix();
    if (!m)
        return CMatrix::PRETREAT_REFUSED;
    // A continued report leaves the storage to the matrix operation's own check.
    VCHECK_EXPR(m->GetDataStorage() == MDS_MEMORY, "pMatrix->GetDataStorage() == MDS_MEMORY", sTag);
    return op(*m, m->GetStartPln());
}

int32_t CRawData::DerivateNorris(const CSet& rVars, const CSet& rSams, int32_t AnSegmentSize,
                                 int32_t AnDifference)
{
    return RunTransformation("CRawData::DerivateNorris-1", [&](CMatrix& m, int32_t nPln) {
        return m.DerivateNorris(rVars, rSams, nPln, AnSegmentSize, AnDifference);
    });
}

int32_t CRawData::DerivateNorrisGap(const CSet& rVars, const CSet& rSams, int32_t AnDerivateOrder,
                                    int32_t AnGapSize)
{
    return RunTransformation("CRawData::DerivateNorrisGap-1", [&](CMatrix& m, int32_t nPln) {
        return m.DerivateNorrisGap(rVars, rSams, nPln, AnDerivateOrder, AnGapSize);
    });
}

int32_t CRawData::DerivateGapSegment(const CSet& rVars, const CSet& rSams, int32_t AnDerivateOrder,
                                     int32_t AnGapSize, int32_t AnSegmentSize)
{
    return RunTransformation("CRawData::DerivateGapSegment-1", [&](CMatrix& m, int32_t nPln) {
        return m.DerivateGapSegment(rVars, rSams, nPln, AnDerivateOrder, AnGapSize, AnSegmentSize);
    });
}

int32_t CRawData::DerivateSGolay(const CSet& rVars, const CSet& rSams, int32_t AnIDerivate,
                                 int32_t AnNumLeftPoints, int32_t AnNumRightPoints, int32_t AnOrder)
{
    return RunTransformation("CRawData::DerivateSGolay-1", [&](CMatrix& m, int32_t nPln) {
        return m.DerivateSGolay(rVars, rSams, nPln, AnIDerivate, AnNumLeftPoints, AnNumRightPoints, AnOrder);
    });
}

int32_t CRawData::AddNoise(const CSet& rVars, const CSet& rSams, float AfPropNoise, float AfSDevAdditiveNoise)
{
    return RunTransformation("CRawData::AddNoise-1", [&](CMatrix& m, int32_t nPln) {
        return m.AddNoise(rVars, rSams, nPln, AfPropNoise, AfSDevAdditiveNoise);
    });
}

int32_t CRawData::NormalizeArea(const CSet& rVars, const CSet& rSams)
{
    return RunTransformation("CRawData::NormalizeArea-1",
                             [&](CMatrix& m, int32_t nPln) { return m.NormalizeArea(rVars, rSams, nPln); });
}

int32_t CRawData::NormalizeUnitVect(const CSet& rVars, const CSet& rSams)
{
    return RunTransformation("CRawData::NormalizeUnitVect-1", [&](CMatrix& m, int32_t nPln) {
        return m.NormalizeUnitVector(rVars, rSams, nPln);
    });
}

int32_t CRawData::NormalizeMean(const CSet& rVars, const CSet& rSams)
{
    return RunTransformation("CRawData::NormalizeMean-1",
                             [&](CMatrix& m, int32_t nPln) { return m.NormalizeMean(rVars, rSams, nPln); });
}

int32_t CRawData::NormalizeMaximum(const CSet& rVars, const CSet& rSams)
{
    return RunTransformation("CRawData::NormalizeMaximum-1", [&](CMatrix& m, int32_t nPln) {
        return m.NormalizeMaximum(rVars, rSams, nPln);
    });
}

int32_t CRawData::NormalizeRange(const CSet& rVars, const CSet& rSams)
{
    return RunTransformation("CRawData::NormalizeRange-1",
                             [&](CMatrix& m, int32_t nPln) { return m.NormalizeRange(rVars, rSams, nPln); });
}

int32_t CRawData::NormalizePeak(const CSet& rVars, const CSet& rSams, int32_t AnPeakVar)
{
    return RunTransformation("CRawData::NormalizePeak-1", [&](CMatrix& m, int32_t nPln) {
        return m.NormalizePeak(rVars, rSams, nPln, AnPeakVar);
    });
}

int32_t CRawData::SpectroscopicAbs2Ref(const CSet& rVars, const CSet& rSams)
{
    return RunTransformation("CRawData::SpectroscopicAbs2Ref-1", [&](CMatrix& m, int32_t nPln) {
        return m.SpectroscopicAbs2Ref(rVars, rSams, nPln);
    });
}

int32_t CRawData::SpectroscopicRef2Abs(const CSet& rVars, const CSet& rSams)
{
    return RunTransformation("CRawData::SpectroscopicRef2Abs-1", [&](CMatrix& m, int32_t nPln) {
        return m.SpectroscopicRef2Abs(rVars, rSams, nPln);
    });
}

int32_t CRawData::SpectroscopicRef2KM(const CSet& rVars, const CSet& rSams)
{
    return RunTransformation("CRawData::SpectroscopicRef2KM-1", [&](CMatrix& m, int32_t nPln) {
        return m.SpectroscopicRef2KM(rVars, rSams, nPln);
    });
}

int32_t CRawData::SmoothSGolay(const CSet& rVars, const CSet& rSams, int32_t AnNumLeftPoints,
                               int32_t AnNumRightPoints, int32_t AnOrder)
{
    return RunTransformation("CRawData::SmoothSGolay-1", [&](CMatrix& m, int32_t nPln) {
        return m.SmoothSGolay(rVars, rSams, nPln, AnNumLeftPoints, AnNumRightPoints, AnOrder);
    });
}

int32_t CRawData::SmoothMovingAverage(const CSet& rVars, const CSet& rSams, int32_t AnSegmentSize)
{
    return RunTransformation("CRawData::SmoothMovingAverage-1", [&](CMatrix& m, int32_t nPln) {
        return m.SmoothMovingAverage(rVars, rSams, nPln, AnSegmentSize);
    });
}

int32_t CRawData::SmoothMedianFilter(const CSet& rVars, const CSet& rSams, int32_t AnSegmentSize)
{
    return RunTransformation("CRawData::SmoothMedianFilter-1", [&](CMatrix& m, int32_t nPln) {
        return m.MedianFilter(rVars, rSams, nPln, AnSegmentSize);
    });
}

int32_t CRawData::SmoothGaussianFilter(const CSet& rVars, const CSet& rSams, int32_t AnSegmentSize)
{
    return RunTransformation("CRawData::SmoothGaussianFilter-1", [&](CMatrix& m, int32_t nPln) {
        return m.GuassianFilter(rVars, rSams, nPln, AnSegmentSize);
    });
}

int32_t CRawData::BaselineOffset(const CSet& rVars, const CSet& rSams)
{
    return RunTransformation("CRawData::BaselineOffset-1",
                             [&](CMatrix& m, int32_t nPln) { return m.BaselineOffset(rVars, rSams, nPln); });
}

int32_t CRawData::LinearBaselineOffsetCorr(const CSet& rVars, const CSet& rSams, int32_t nFirstVar,
                                           int32_t nSecondVar)
{
    return RunTransformation("CRawData::LinearBaselineOffsetCorr-1", [&](CMatrix& m, int32_t nPln) {
        return m.LinearBaselineCorr(rVars, rSams, nPln, nFirstVar, nSecondVar);
    });
}

int32_t CRawData::CenterScale(const CSet& rVars, const CSet& rSams, int32_t nMode)
{
    return RunTransformation("CRawData::CenterScale-1", [&](CMatrix& m, int32_t nPln) {
        return m.CenterScale(rVars, rSams, nPln, nMode);
    });
}

int32_t CRawData::StandardNormalVariate(const CSet& rVars, const CSet& rSams)
{
    return RunTransformation("CRawData::StandardNormalVariate-1", [&](CMatrix& m, int32_t nPln) {
        return m.StandardNormalVariate(rVars, rSams, nPln);
    });
}

int32_t CRawData::FillMissing(const CSet& rVars, const CSet& rSams, int32_t nMethod, bool bScale,
                              int32_t nCenterData)
{
    return RunTransformation("CRawData::FillMissing-1", [&](CMatrix& m, int32_t nPln) {
        return m.FillMissing(rVars, rSams, nPln, nMethod, bScale ? 1 : 0, nCenterData);
    });
}

int32_t CRawData::Compute(const CSet& rVars, const CSet& rSams, const char* AsExpression)
{
    return RunTransformation("CRawData::Compute-1", [&](CMatrix& m, int32_t nPln) {
        return m.Compute(rVars, rSams, nPln, AsExpression);
    });
}

void CRawData::SpectroscopicUnitConv(const CSet& rVars, const CSet& rSams, bool bAppendUnit,
                                     int32_t nTargetUnit, CSet excluded)
{
    CMatrix* m = GetRawDataMatrix();
    if (!m)
        return;
    // Names only: a continued report converts them in any storage.
    VCHECK_EXPR(m->GetDataStorage() == MDS_MEMORY, "pMatrix->GetDataStorage() == MDS_MEMORY",
                "CRawData::SpectroscopicUnitConv-1");
    m->ConvertSpectroscopicColNames(rVars, rSams, m->GetStartPln(), bAppendUnit, nTargetUnit, excluded);
}

bool CRawData::isSuccess()
{
    CMatrix* m = GetRawDataMatrix();
    if (!m)
        return false;
    VCHECK(m->GetDataStorage() == MDS_MEMORY, "CRawData::isSuccess-1");
    return m->isSuccess();
}

void CRawData::UseMSCArray(const CSet& rVars, const CSet& rSams, const CFloatArray* pMSCArray)
{
    if (!VCHECK(pMSCArray != nullptr, "CRawData::UseMSCArray-1"))
        return;
    UseTransformationBuffer(pMSCArray, rVars, rSams, nullptr);
}

void CRawData::FillColNames(int32_t nFirstVar, int32_t nCount, CLabelIterator* pIter)
{
    if (CMatrix* m = GetRawDataMatrix())
        m->FillColNames(nFirstVar, nCount, pIter);
}

void CRawData::FillRowNames(int32_t nFirstSam, int32_t nCount, CLabelIterator* pIter)
{
    if (CMatrix* m = GetRawDataMatrix())
        m->FillRowNames(nFirstSam, nCount, pIter);
}

// --- scope, buffers ------------------------------------------------------------------------------------

bool CRawData::IsValidScope(const CSet& ArVars, const CSet& ArSams, bool bAllowMissing, bool bAllowLevelVars,
                            bool bAllowMixVars, bool bAllowLocked)
{
    if (!VCHECK(!ArVars.IsEmpty(), "CRawData::IsValidScope-1") ||
        !VCHECK(!ArSams.IsEmpty(), "CRawData::IsValidScope-2") ||
        !VCHECK(ArVars.GetMin() >= 1, "CRawData::IsValidScope-3") ||
        !VCHECK(ArSams.GetMin() >= 1, "CRawData::IsValidScope-4") ||
        !VCHECK(ArVars.GetMax() <= GetNumVar(), "CRawData::IsValidScope-5") ||
        !VCHECK(ArSams.GetMax() <= GetNumSam(), "CRawData::IsValidScope-6"))
        return false;
    const CMatrix* m = GetRawDataMatrix();
    if (!m)
        return false;
    std::vector<float> values = ReadValues();
    size_t h = size_t(GetNumSam());
    CProgressIndicator progress(
        int(std::min<int64_t>(int64_t(ArVars.GetSize()) * ArSams.GetSize(), INT32_MAX)), "Validating scope",
        false);
    std::vector<int32_t> sams = Members(ArSams);
    for (int32_t v : Members(ArVars)) {
        const CVarProps& vp = *m_plVarProps[size_t(v - 1)];
        if (vp.GetVarLevelType() != 3 && !bAllowLevelVars)
            return false;
        if (vp.GetDataType() == DT_MIXTURE && !bAllowMixVars)
            return false;
        const float* col = values.data() + size_t(v - 1) * h;
        for (int32_t s : sams) {
            progress.Tick(1);
            if (!bAllowMissing && IsMiss(col[s - 1]))
                return false;
            if (!bAllowLocked && vp.GetLockLevel() + m_plSamProps[size_t(s - 1)]->GetLockLevel() >= 3)
                return false;
        }
    }
    return true;
}

std::unique_ptr<CFloatArray> CRawData::MakeTransformationBuffer(const CSet& rVars, const CSet& rSams,
                                                                CNameList* plColNames)
{
    if (!VCHECK(!rVars.IsEmpty(), "CRawData::MakeTransformationBuffer-1") ||
        !VCHECK(!rSams.IsEmpty(), "CRawData::MakeTransformationBuffer-2"))
        return nullptr;
    CMatrix* m = MemoryMatrix("CRawData::MakeTransformationBuffer-5");
    if (!m)
        return nullptr;
    auto a = std::make_unique<CFloatArray>();
    m->CopyToArray(a.get(), m->GetStartPln(), &rSams, &rVars);
    if (plColNames) {
        // At the head of the list one after the other: the list runs from the last column.
        CNameList reversed;
        for (auto it = m->GetColNames().rbegin(); it != m->GetColNames().rend(); ++it)
            reversed.push_back(std::make_unique<CName>(**it));
        for (auto& p : *plColNames)
            reversed.push_back(std::move(p));
        *plColNames = std::move(reversed);
    }
    return a;
}

void CRawData::UseTransformationBuffer(const CFloatArray* pArray, const CSet& rVars, const CSet& rSams,
                                       const CNameList* plColNames)
{
    if (!VCHECK(!rVars.IsEmpty(), "CRawData::UseTransformationBuffer-1") ||
        !VCHECK(!rSams.IsEmpty(), "CRawData::UseTransformationBuffer-2"))
        return;
    CMatrix* m = MemoryMatrix("CRawData::UseTransformationBuffer-5");
    if (!m || !pArray)
        return;
    m->UpdateFromArray(pArray, m->GetStartPln(), &rSams, &rVars);
    if (plColNames && !m->GetColNames().empty())
        m->SetColNamesFromList(*plColNames);
}

// --- category variables ----------------------------------------------------------------------------------

void CRawData::SplitImpl(const CVarProps& cat, int32_t nAt, const float* pCatValues, bool bReplace,
                         const std::function<std::string(const std::string&)>& nameOf, int32_t nCatVarNo)
{
    const char* t = "CRawData::SplitCategoryVariable";
    auto tag = [t](int n) { return std::string(t) + "-" + std::to_string(n); };
    CMatrix* old = GetRawDataMatrix();
    if (!old || !VCHECK(old->GetDataStorage() != MDS_DATAFILE, "CMatrix::InsertColVectors-2"))
        return;
    int32_t L = cat.GetNumLevels();
    int32_t n = (L > 2 ? L : 1) - (bReplace ? 1 : 0);
    int32_t w = old->GetWidth(), h = old->GetHeight();
    std::vector<float> catValues(pCatValues, pCatValues + h);
    for (int32_t k = 0; k < L; ++k) {
        const CVarLevel* level = cat.GetLevel(k);
        if (!VCHECK(level != nullptr, tag(7).c_str()))
            return;
        if (!VCHECK(dynamic_cast<const CVarLevelCat*>(level) != nullptr, tag(8).c_str()))
            return;
    }

    // The indicator template.
    CVarProps tmpl;
    tmpl.Initialize();
    tmpl.SetVarType(VAR_RESPONSE);
    tmpl.SetDataType(DT_CONTINUOUS);
    tmpl.SetVarLevelType(3);
    tmpl.SetCellFormat(cat.GetFormatType(), cat.GetFormatWidth(), cat.GetFormatPrecision());
    tmpl.BuildFormatString();
    tmpl.SetPixelWidth(cat.GetPixelWidth());

    std::vector<int32_t> colMap;
    for (int32_t c = 0; c < w; ++c) {
        if (c == nAt - 1)
            colMap.insert(colMap.end(), size_t(std::max(n, 0)), -1);
        colMap.push_back(c);
    }
    int32_t w2 = int32_t(colMap.size());
    std::vector<float> values = ReadValues();
    std::vector<float> block(size_t(w2) * size_t(h), fMissing);
    for (int32_t c = 0; c < w2; ++c)
        if (colMap[size_t(c)] >= 0)
            std::copy_n(values.data() + size_t(colMap[size_t(c)]) * size_t(h), h,
                        block.data() + size_t(c) * size_t(h));
    CNameList colNames;
    if (!old->GetColNames().empty())
        for (int32_t c : colMap)
            colNames.push_back(c >= 0 ? std::make_unique<CName>(*old->GetColNames()[size_t(c)])
                                      : MakeName("*"));
    auto setName = [&](int32_t nVar, const std::string& s) {
        if (!colNames.empty())
            colNames[size_t(nVar - 1)]->SetName(s);
    };
    // The table variable that stands right of the inserted ones.
    int32_t nFollow = nAt + std::max(n, 0);
    if (L > 2) {
        for (int32_t k = 0; k < L; ++k) {
            const auto* level = static_cast<const CVarLevelCat*>(cat.GetLevel(k));
            int32_t nVar = nAt + k;
            setName(nVar, nameOf(level->GetTextValue()));
            float* col = block.data() + size_t(nVar - 1) * size_t(h);
            for (int32_t s = 0; s < h; ++s)
                if (!IsMiss(catValues[size_t(s)]))
                    col[s] = (catValues[size_t(s)] == float(k)) ? 1.0f : 0.0f;
        }
    } else if (!bReplace) {
        const float* src = block.data() + size_t(nFollow - 1) * size_t(h);
        std::copy_n(src, h, block.data() + size_t(nAt - 1) * size_t(h));
        std::string sFollow = colNames.empty() ? std::string() : colNames[size_t(nFollow - 1)]->GetName();
        setName(nAt, sFollow);
    }

    // Everything new is built here; nothing after the matrix is built throws.
    std::vector<std::unique_ptr<CVarProps>> added;
    for (int32_t i = 0; i < n; ++i)
        added.push_back(std::make_unique<CVarProps>(tmpl));
    int32_t nFollowOld = nFollow - std::max(n, 0); // its number before the insertion
    CVarProps followCopy(*m_plVarProps[size_t(nFollowOld - 1)]);
    if (bReplace) {
        followCopy.GetLevels().clear();
        followCopy.SetVarType(VAR_RESPONSE);
        followCopy.SetDataType(DT_CONTINUOUS);
        followCopy.SetVarLevelType(3);
    }
    followCopy.SetSelected(false);
    CSetList varSets = DeepCopySets(m_plVarSets);
    for (auto& s : varSets)
        if (IsTableUserSet(*s))
            for (int32_t i = 0; i < n; ++i)
                s->InsertShift(nAt);
    CVarPropsList records;
    records.reserve(size_t(w2));
    auto pNewMatrix =
        BuildValueMatrix(block, w2, h, std::move(colNames), NamesOrNumbers(old->GetRowNames(), h));

    // The category record: its levels move out by a swap, so no copy is made here.
    CVarProps& follow = *m_plVarProps[size_t(nFollowOld - 1)];
    follow.GetLevels().swap(followCopy.GetLevels());
    follow.SetVarType(followCopy.GetVarType());
    follow.SetDataType(followCopy.GetDataType());
    follow.SetVarLevelType(followCopy.GetVarLevelType());
    follow.SetSelected(false);
    for (size_t i = 0; i < m_plVarProps.size(); ++i) {
        if (int32_t(i) == nAt - 1)
            for (auto& p : added)
                records.push_back(std::move(p));
        records.push_back(std::move(m_plVarProps[i]));
    }
    m_plMatrices.front() = std::move(pNewMatrix);
    m_plVarProps = std::move(records);
    m_plVarSets = std::move(varSets);
    (void)nCatVarNo;
    FinishReshape();
}

void CRawData::SplitCategoryVariable(int32_t nCatVarNo, bool bReplace)
{
    const char* t = "CRawData::SplitCategoryVariable";
    auto tag = [t](int n) { return std::string(t) + "-" + std::to_string(n); };
    if (!VCHECK(nCatVarNo >= 1, tag(1).c_str()) || !VCHECK(nCatVarNo <= GetNumVar(), tag(2).c_str()))
        return;
    const CVarProps* pCat = m_plVarProps[size_t(nCatVarNo - 1)].get();
    if (!VCHECK(pCat != nullptr, tag(4).c_str()))
        return;
    std::vector<float> values = ReadValues();
    size_t h = size_t(GetNumSam());
    std::vector<float> cat(values.begin() + ptrdiff_t(size_t(nCatVarNo - 1) * h),
                           values.begin() + ptrdiff_t(size_t(nCatVarNo) * h));
    CVarProps catCopy(*pCat);
    SplitImpl(
        catCopy, nCatVarNo, cat.data(), bReplace, [](const std::string& s) { return s; }, nCatVarNo);
}

void CRawData::SplitCategoryVariable(const CVarProps* pCatVarProps, bool bReplace, const std::string& sSuffix)
{
    if (!VCHECK(pCatVarProps != nullptr && pCatVarProps->GetColData() != nullptr,
                "CRawData::SplitCategoryVariable-4"))
        return;
    if (!VCHECK(GetNumVar() >= 1 && GetNumSam() >= 1, "CRawData::SplitCategoryVariable-6"))
        return;
    CVarProps catCopy(*pCatVarProps);
    std::vector<float> cat(pCatVarProps->GetColData(), pCatVarProps->GetColData() + GetNumSam());
    SplitImpl(
        catCopy, 1, cat.data(), bReplace, [&](const std::string& s) { return s + sSuffix; }, 0);
}

void CRawData::FillCatVarSetLevels(int32_t AnVarNo)
{
    auto tag = [](int n) { return "CRawData::FillCatVarSetLevels-" + std::to_string(n); };
    if (!VCHECK(AnVarNo >= 1, tag(1).c_str()) || !VCHECK(AnVarNo <= GetNumVar(), tag(2).c_str()))
        return;
    if (!VCHECK(GetRawDataMatrix() != nullptr, tag(3).c_str()))
        return;
    const CVarProps& rCat = *m_plVarProps[size_t(AnVarNo - 1)];
    if (!VCHECK(rCat.GetVarType() == VAR_RESPONSE, tag(4).c_str()) ||
        !VCHECK(rCat.GetDataType() == DT_CATEGORY, tag(5).c_str()))
        return;
    float k = 0.0f;
    for (const auto& pLevel : rCat.GetLevels()) {
        const auto* cat = dynamic_cast<const CVarLevelCat*>(pLevel.get());
        if (VCHECK(cat != nullptr, tag(6).c_str())) {
            CSet* pSamSet = GetSamSet(cat->GetTextValue().c_str());
            if (VCHECK(pSamSet != nullptr, tag(7).c_str()))
                FillData(CSet(AnVarNo, AnVarNo), *pSamSet, k);
        }
        k += 1.0f;
    }
}

void CRawData::FillData(const CSet& rVars, const CSet& rSams, float fValue)
{
    CMatrix* m = GetRawDataMatrix();
    if (!VCHECK(m != nullptr, "CRawData::FillData-1"))
        return;
    std::vector<int32_t> sams = Members(rSams);
    for (int32_t v : Members(rVars)) {
        if (v < 1 || v > GetNumVar())
            continue;
        for (int32_t s : sams)
            if (s >= 1 && s <= GetNumSam())
                m->SetValue(fValue, m->GetStartCol() + v - 1, m->GetStartRow() + s - 1, m->GetStartPln());
    }
}

// --- transposing
// ---------------------------------------------------------------------------------------------

void CRawData::Transpose(const CVarProps& rTemplate)
{
    if (!VCHECK(!IsDesignDataSet(), "CRawData::Transpose-1"))
        return;
    CMatrix* old = GetRawDataMatrix();
    if (!VCHECK(old != nullptr, "CRawData::Transpose-2"))
        return;
    if (!VCHECK(old->GetDataStorage() != MDS_DATAFILE, "CMatrix::Transpose-3"))
        return;
    const int32_t w = old->GetWidth(), h = old->GetHeight();

    // Everything new is made first; the matrix is transposed in its own storage last, so that a
    // failure anywhere leaves the table as it was.
    CVarPropsList vars;
    vars.reserve(size_t(h));
    for (int32_t i = 0; i < h; ++i) {
        auto p = std::make_unique<CVarProps>(rTemplate);
        p->Initialize();
        vars.push_back(std::move(p));
    }
    CSamPropsList sams;
    sams.reserve(size_t(w));
    for (int32_t i = 0; i < w; ++i) {
        auto p = std::make_unique<CSamProps>();
        p->Initialize();
        sams.push_back(std::move(p));
    }
    // The user sets change sides, and the default sets with them: the default sample set becomes
    // the default X-variable set and the default X-variable set the default sample set (the
    // Y-variable default has no counterpart); other sets are dropped.
    auto isMovable = [](const CSet& s) {
        int32_t ty = s.GetSetType();
        return ty == SET_ANY || ty == SET_ANYVARS || ty == SET_ANYSAMS;
    };
    const SDefaultSets d = RememberDefaultSets();
    const CSet* pNewDefX = nullptr;
    const CSet* pNewDefSam = nullptr;
    CSetList newVarSets, newSamSets;
    for (const auto& s : m_plSamSets)
        if (isMovable(*s)) {
            auto c = std::make_unique<CSet>(*s);
            c->SetSetType(SET_ANYVARS);
            if (s.get() == d.pSam)
                pNewDefX = c.get();
            newVarSets.push_back(std::move(c));
        }
    for (const auto& s : m_plVarSets)
        if (isMovable(*s)) {
            auto c = std::make_unique<CSet>(*s);
            c->SetSetType(SET_ANYSAMS);
            if (s.get() == d.pXVar)
                pNewDefSam = c.get();
            newSamSets.push_back(std::move(c));
        }
    newVarSets.reserve(newVarSets.size() + 1);
    newSamSets.reserve(newSamSets.size() + 1);

    if (old->IsEmpty()) {
        auto pNew =
            BuildValueMatrix({}, h, w, CopyNameList(old->GetRowNames()), CopyNameList(old->GetColNames()));
        m_plMatrices.front() = std::move(pNew);
    } else if (old->Transpose() != CMatrix::PRETREAT_DONE) {
        return;
    }
    m_plVarProps = std::move(vars);
    m_plSamProps = std::move(sams);
    m_plVarSets = std::move(newVarSets);
    m_plSamSets = std::move(newSamSets);
    FinishReshape();
    // A default that named no moved set names the whole side.
    const CSet* pAllSams = FindSamSetByType(SET_ALLSAMS);
    const CSet* pAllVars = FindVarSetByType(SET_ALLVARS);
    m_nDefSamSet = PositionOf(m_plSamSets, pNewDefSam ? pNewDefSam : pAllSams);
    m_nDefXVarSet = PositionOf(m_plVarSets, pNewDefX ? pNewDefX : pAllVars);
    m_nDefYVarSet = PositionOf(m_plVarSets, pAllVars);
}

// --- reducing
// --------------------------------------------------------------------------------------------------

void CRawData::ReduceVars(const CSet& rVars, const CSet& rSams, int32_t nReductionFactor)
{
    ReduceImpl(true, rVars, rSams, nReductionFactor);
}

void CRawData::ReduceSams(const CSet& rVars, const CSet& rSams, int32_t nReductionFactor)
{
    ReduceImpl(false, rVars, rSams, nReductionFactor);
}

void CRawData::ReduceImpl(bool bVars, const CSet& rVars, const CSet& rSams, int32_t f)
{
    CHourglass wait;
    std::string t = bVars ? "CRawData::ReduceVars-" : "CRawData::ReduceSams-";
    int32_t nCount = bVars ? GetNumVar() : GetNumSam();
    if (!VCHECK(f >= 2, (t + "1").c_str()) || !VCHECK(f <= nCount, (t + "2").c_str()))
        return;
    if (!bVars && !VCHECK(!IsDesignDataSet(), (t + "3").c_str()))
        return;
    const CSet& sel = bVars ? rVars : rSams;
    if (!VCHECK(!rVars.IsEmpty() && !rSams.IsEmpty() && rVars.GetMin() >= 1 &&
                    rVars.GetMax() <= GetNumVar() && rSams.GetMin() >= 1 && rSams.GetMax() <= GetNumSam(),
                (t + "5").c_str()))
        return;
    CMatrix* old = MemoryMatrix((t + "4").c_str());
    if (!old)
        return;
    int32_t w = old->GetWidth(), h = old->GetHeight();

    plat::Hooks().SetStatusText("Averaging data...");
    std::vector<float> values = ReadValues();
    std::vector<int32_t> vars = Members(rVars), sams = Members(rSams);
    int32_t nR = int32_t(sams.size()), nC = int32_t(vars.size());
    std::vector<float> a(size_t(nR) * size_t(nC));
    for (int32_t c = 0; c < nC; ++c)
        for (int32_t r = 0; r < nR; ++r)
            a[size_t(c) * size_t(nR) + size_t(r)] =
                values[size_t(vars[size_t(c)] - 1) * size_t(h) + size_t(sams[size_t(r)] - 1)];
    int32_t status = 0;
    EDTAVERAGE(a.data(), nR, nC, bVars ? 2 : 1, f, status);
    if (status != 0)
        throw CMemoryException();
    for (int32_t c = 0; c < nC; ++c)
        for (int32_t r = 0; r < nR; ++r)
            values[size_t(vars[size_t(c)] - 1) * size_t(h) + size_t(sams[size_t(r)] - 1)] =
                a[size_t(c) * size_t(nR) + size_t(r)];

    plat::Hooks().SetStatusText(bVars ? "Adjusting variable names..." : "Adjusting sample names...");
    int32_t mid = f / 2 - (f % 2 == 0 ? 1 : 0);
    CNameList colNames = CopyNameList(old->GetColNames());
    CNameList rowNames = CopyNameList(old->GetRowNames());
    CNameList& names = bVars ? colNames : rowNames;
    std::vector<int32_t> members = Members(sel);
    CBitSet deleted(1, nCount);
    int32_t k = 0, first = 0;
    for (size_t i = 0; i < members.size(); ++i) {
        int32_t mbr = members[i];
        k = (k % f) + 1;
        if (k == 1)
            first = mbr;
        else
            deleted.Set(mbr);
        bool bLast = i + 1 == members.size();
        if (!names.empty() && (k - 1 == mid || (k - 1 < mid && bLast)))
            names[size_t(first - 1)]->SetName(names[size_t(mbr - 1)]->GetName());
    }

    // The kept vectors and the new block.
    CSet delSet(deleted);
    std::vector<int32_t> keep;
    for (int32_t i = 1; i <= nCount; ++i)
        if (!delSet.HasMember(i))
            keep.push_back(i - 1);
    int32_t w2 = bVars ? int32_t(keep.size()) : w;
    int32_t h2 = bVars ? h : int32_t(keep.size());
    std::vector<float> block(size_t(w2) * size_t(h2));
    for (int32_t c = 0; c < w2; ++c)
        for (int32_t r = 0; r < h2; ++r) {
            int32_t oc = bVars ? keep[size_t(c)] : c;
            int32_t orow = bVars ? r : keep[size_t(r)];
            block[size_t(c) * size_t(h2) + size_t(r)] = values[size_t(oc) * size_t(h) + size_t(orow)];
        }
    auto subset = [&](const CNameList& list) {
        CNameList out;
        if (!list.empty())
            for (int32_t i : keep)
                out.push_back(std::make_unique<CName>(*list[size_t(i)]));
        return out;
    };
    CNameList newCols = bVars ? subset(colNames) : std::move(colNames);
    CNameList newRows = bVars ? std::move(rowNames) : subset(rowNames);
    auto pNew = BuildValueMatrix(block, w2, h2, std::move(newCols), std::move(newRows));

    CSetList& lst = bVars ? m_plVarSets : m_plSamSets;
    CSetList sets = DeepCopySets(lst);
    for (auto& s : sets)
        if (IsTableUserSet(*s)) {
            s->Segmentize(sel, f);
            if (!delSet.IsEmpty())
                s->RemoveShift(deleted);
        }
    plat::Hooks().SetStatusText(bVars ? "Deleting column vectors..." : "Deleting row vectors...");
    if (bVars) {
        CVarPropsList recs;
        recs.reserve(keep.size());
        for (int32_t i : keep)
            recs.push_back(std::move(m_plVarProps[size_t(i)]));
        m_plVarProps = std::move(recs);
    } else {
        CSamPropsList recs;
        recs.reserve(keep.size());
        for (int32_t i : keep)
            recs.push_back(std::move(m_plSamProps[size_t(i)]));
        m_plSamProps = std::move(recs);
    }
    m_plMatrices.front() = std::move(pNew);
    lst = std::move(sets);
    FinishReshape();
    plat::Hooks().RestoreStatusText();
}

// --- shifting
// -------------------------------------------------------------------------------------------------

namespace {

/// Builds the values of a shift: every column gets nUnits new rows, at the top (bTop) or the
/// bottom; the selected columns keep their old values at the top and are missing below (shift
/// up), or are missing at the top and hold their values below (shift down).
std::vector<float> ShiftedBlock(const std::vector<float>& values, int32_t w, int32_t h, int32_t nUnits,
                                const CSet& rVars, bool bUp)
{
    int32_t h2 = h + nUnits;
    std::vector<float> out(size_t(w) * size_t(h2), fMissing);
    for (int32_t c = 0; c < w; ++c) {
        const float* src = values.data() + size_t(c) * size_t(h);
        float* dst = out.data() + size_t(c) * size_t(h2);
        bool bSel = rVars.HasMember(c + 1);
        // Up: the others move down by nUnits; down: the selected ones do.
        int32_t off = (bUp != bSel) ? nUnits : 0;
        std::copy_n(src, h, dst + off);
    }
    return out;
}

} // namespace

void CRawData::ShiftUpVars(const CSet& rVars, int32_t nUnits, const CSamProps& rTemplate,
                           const char* sSamName)
{
    if (!VCHECK(nUnits >= 1, "CRawData::ShiftUpVars-1") ||
        !VCHECK(sSamName != nullptr, "CRawData::ShiftUpVars-2"))
        return;
    CMatrix* old = GetRawDataMatrix();
    if (!VCHECK(old != nullptr && old->GetDataStorage() != MDS_DATAFILE, "CRawData::ShiftUpVars-3"))
        return;
    int32_t w = old->GetWidth(), h = old->GetHeight();
    std::vector<float> block = ShiftedBlock(ReadValues(), w, h, nUnits, rVars, true);
    CNameList rowNames;
    if (!old->GetRowNames().empty()) {
        for (int32_t i = 0; i < nUnits; ++i)
            rowNames.push_back(MakeName(sSamName));
        for (const auto& p : old->GetRowNames())
            rowNames.push_back(std::make_unique<CName>(*p));
    }
    auto pNew = BuildValueMatrix(block, w, h + nUnits, CopyNameList(old->GetColNames()), std::move(rowNames));
    CSamPropsList recs;
    recs.reserve(size_t(h + nUnits));
    int32_t nType = m_plSamProps.empty() ? 0 : m_plSamProps.front()->GetSampleType();
    for (int32_t i = 0; i < nUnits; ++i) {
        auto p = std::make_unique<CSamProps>(rTemplate);
        p->Initialize();
        p->SetSampleType(nType);
        recs.push_back(std::move(p));
    }
    CSetList sets = DeepCopySets(m_plSamSets);
    for (auto& s : sets)
        if (IsTableUserSet(*s) && !s->IsEmpty())
            s->ShiftRight(nUnits);

    for (auto& p : m_plSamProps)
        recs.push_back(std::move(p));
    m_plMatrices.front() = std::move(pNew);
    m_plSamProps = std::move(recs);
    m_plSamSets = std::move(sets);
    FinishReshape();
}

void CRawData::ShiftDownVars(const CSet& rVars, int32_t nUnits, const CSamProps& rTemplate,
                             const char* sSamName)
{
    if (!VCHECK(nUnits >= 1, "CRawData::ShiftDownVars-1") ||
        !VCHECK(sSamName != nullptr, "CRawData::ShiftDownVars-2"))
        return;
    CMatrix* old = GetRawDataMatrix();
    if (!VCHECK(old != nullptr && old->GetDataStorage() != MDS_DATAFILE, "CRawData::ShiftDownVars-3"))
        return;
    int32_t w = old->GetWidth(), h = old->GetHeight();
    std::vector<float> block = ShiftedBlock(ReadValues(), w, h, nUnits, rVars, false);
    CNameList rowNames = CopyNameList(old->GetRowNames());
    if (!rowNames.empty())
        for (int32_t i = 0; i < nUnits; ++i)
            rowNames.push_back(MakeName(sSamName));
    auto pNew = BuildValueMatrix(block, w, h + nUnits, CopyNameList(old->GetColNames()), std::move(rowNames));
    CSamPropsList added;
    for (int32_t i = 0; i < nUnits; ++i) {
        auto p = std::make_unique<CSamProps>(rTemplate);
        p->Initialize();
        added.push_back(std::move(p));
    }
    m_plSamProps.reserve(m_plSamProps.size() + added.size());

    for (auto& p : added)
        m_plSamProps.push_back(std::move(p));
    m_plMatrices.front() = std::move(pNew);
    FinishReshape();
}

// --- mixtures and sample groups
// ----------------------------------------------------------------------------------

void CRawData::SetMixSum(float fMixSum, bool bUpdateLevels)
{
    m_fMixSum = fMixSum;
    if (!bUpdateLevels)
        return;
    for (auto& p : m_plVarProps)
        if (p->GetDataType() == DT_MIXTURE && !p->GetLevels().empty())
            if (auto* cont = dynamic_cast<CVarLevelCont*>(p->GetLevels().back().get()))
                cont->SetValue(fMixSum);
}

int32_t CRawData::GetNumMixVars() const
{
    return int32_t(std::count_if(m_plVarProps.begin(), m_plVarProps.end(),
                                 [](const auto& p) { return p->GetDataType() == DT_MIXTURE; }));
}

CSet CRawData::GetMixVarSet() const
{
    CSet s;
    s.SetIntervalWhere(GetNumVar(),
                       [&](int32_t i) { return m_plVarProps[size_t(i)]->GetDataType() == DT_MIXTURE; });
    return s;
}

CSet CRawData::GetCatVarSet() const
{
    CSet s;
    s.SetIntervalWhere(GetNumVar(),
                       [&](int32_t i) { return m_plVarProps[size_t(i)]->GetDataType() == DT_CATEGORY; });
    return s;
}

void CRawData::FillMixVars(const CSet& S)
{
    CMatrix* m = GetRawDataMatrix();
    if (!m || S.IsEmpty())
        return;
    CSet R = GetMixVarSet() - S;
    int32_t nS = S.GetSize();
    int32_t p = m->GetStartPln();
    for (int32_t i = 1; i <= GetNumSam(); ++i) {
        CSet row(i, i);
        float A = m->GetSum(&S, &row, p);
        float B = R.IsEmpty() ? fMissing : m->GetSum(&R, &row, p);
        float rest = IsMiss(B) ? m_fMixSum : m_fMixSum - B;
        int32_t n = m->CountValue(0.0f, &S, &row, p);
        if (n == nS)
            m->Replace(&S, &row, p, 0.0f, rest / float(n));
        else if (!IsMiss(A) && A != 0.0f)
            m->MultiplyConstant(&S, &row, p, rest / A);
        // A sum of 0 with some cells missing: nothing sensible to scale; the row stays.
    }
}

std::unique_ptr<CSet> CRawData::MakeGroupSampleSet(const std::vector<int32_t>& anLevels)
{
    SetupRawVectorNumbers();
    auto out = std::make_unique<CSet>();
    out->SetSetType(SET_ANYSAMS);
    std::vector<int32_t> levelVars;
    for (int32_t v = 0; v < GetNumVar(); ++v) {
        const CVarProps& vp = *m_plVarProps[size_t(v)];
        if (vp.GetVarLevelType() != 3 || vp.IsDesignedVar())
            levelVars.push_back(v);
    }
    if (levelVars.empty())
        return out;
    std::vector<float> values = ReadValues();
    size_t h = size_t(GetNumSam());
    out->SetIntervalWhere(GetNumSam(), [&](int32_t s) {
        for (int32_t v : levelVars) {
            int32_t code = size_t(v) < anLevels.size() ? anLevels[size_t(v)] : -1;
            if (code != -1 && values[size_t(v) * h + size_t(s)] != float(code))
                return false;
        }
        return true;
    });
    return out;
}
