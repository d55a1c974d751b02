// The marking utility on three-way results: the X data rebuilt as a three-way table of samples by
// primary by secondary variables, the Y-variables as a two-way table, each mode numbered from 1.

#include "viewer/MarkUtil.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/MissingValue.h"
#include "datatable/Raw3DData.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "matrix/NameList.h"
#include "results/Res3DData.h"
#include "results/ResData.h"
#include "sets/SetTypes.h"
#include "viewer/PreViewerDoc.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

CSet Range(int32_t a, int32_t b)
{
    return a <= b ? CSet(a, b) : CSet();
}

/// s minus t, where either may be empty.
CSet Minus(const CSet& s, const CSet& t)
{
    CSet r = s;
    if (!t.IsEmpty())
        r -= t;
    return r;
}

/// The members of s within [a, b], moved down by d.
CSet WithinShifted(const CSet& s, int32_t a, int32_t b, int32_t d)
{
    if (a > b || s.IsEmpty())
        return CSet();
    CSet r = s.GetSubSet(a, b);
    if (d > 0 && !r.IsEmpty())
        r.ShiftLeft(d);
    return r;
}

template <class List>
void FlagKeptOut3D(List& list, const CSet& members, const char* sTag)
{
    std::vector<int32_t> all;
    members.FillArray(all);
    for (int32_t n : all)
        if (VCHECK_EXPR(n >= 1 && n <= static_cast<int32_t>(list.size()), "Pos != NULL", sTag))
            list[static_cast<size_t>(n - 1)]->SetKeptOut(true);
}

/// The marked members `marked` as the mode's chosen ones; none marked: the whole mode 1..n and
/// false.
bool TakeMarked(CSet& rChosen, const CSet& marked, int32_t n)
{
    rChosen = marked;
    if (!rChosen.IsEmpty())
        return true;
    rChosen = Range(1, n);
    return false;
}

/// The unmarked members `unmarked` as the mode's chosen ones; none left: false, the whole mode kept.
bool TakeUnmarked(CSet& rChosen, const CSet& unmarked)
{
    if (unmarked.IsEmpty())
        return false;
    rChosen = unmarked;
    return true;
}

/// The set renumbered 1..size, keeping its name, type and spectra flag.
void Renumber(CSet& s)
{
    const std::string name = s.GetSetName();
    const int32_t type = s.GetSetType();
    const int32_t flag = s.GetSpectraFlag();
    s = Range(1, s.GetSize());
    s.SetSetType(type);
    s.SetSetName(name);
    s.SetSpectraFlag(flag);
}

/// A new set of the members with the set type and name.
std::unique_ptr<CSet> NewSet(CSet members, int32_t nType, const char* sName)
{
    auto s = std::make_unique<CSet>(std::move(members));
    s->SetSetType(nType);
    s->SetSetName(sName);
    return s;
}

/// "Original Samples" over every row, at the head of the table's sample sets as set 1.
void AddOriginalSamples(CRawData& table, int32_t nSams)
{
    auto sams = NewSet(Range(1, nSams), SET_ANYSAMS, "Original Samples");
    CSetList& samSets = table.GetSamSets();
    samSets.insert(samSets.begin(), std::move(sams));
    table.SetDefSamSet(1);
}

} // namespace

// --- gatherings ---

bool CMarkUtil::GetMarkedX3D(CSet& ArSams, CSet& ArPriXVars, CSet& ArSecXVars) const
{
    ArSams = Range(1, m_nS);
    ArPriXVars = Range(1, m_nP);
    ArSecXVars = Range(1, m_nX);
    if (!m_bValid)
        return false;
    if (m_bSamOri)
        return TakeMarked(ArSams, m_pDoc->GetMarkedSams().GetSubSet(1, std::max(m_nS, 1)), m_nS);
    if (m_bPriXVarOri && !m_bSecXVarOri)
        return TakeMarked(ArPriXVars, WithinShifted(m_pDoc->GetMarkedPriXVars(), 1, m_nP, 0), m_nP);
    if (m_bSecXVarOri && !m_bPriXVarOri)
        return TakeMarked(ArSecXVars, WithinShifted(m_pDoc->GetMarkedXVars(), 1, m_nX, 0), m_nX);
    return false;
}

bool CMarkUtil::GetUnMarkedX3D(CSet& ArSams, CSet& ArPriXVars, CSet& ArSecXVars) const
{
    ArSams = Range(1, m_nS);
    ArPriXVars = Range(1, m_nP);
    ArSecXVars = Range(1, m_nX);
    if (!m_bValid)
        return false;
    if (m_bSamOri)
        return TakeUnmarked(ArSams, Minus(Range(1, m_nS), m_pDoc->GetMarkedSams()));
    if (m_bPriXVarOri && !m_bSecXVarOri) {
        auto* p3 = dynamic_cast<CRes3DData*>(m_pRes);
        CSet s = Minus(Range(1, m_nP), m_pDoc->GetMarkedPriXVars());
        if (p3)
            s = Minus(s, p3->GetKeepOutPriXVarSet());
        return TakeUnmarked(ArPriXVars, s);
    }
    if (m_bSecXVarOri && !m_bPriXVarOri)
        return TakeUnmarked(
            ArSecXVars, Minus(Minus(Range(1, m_nX), m_pDoc->GetMarkedXVars()), m_pRes->GetKeepOutXVarSet()));
    return false;
}

bool CMarkUtil::GetMarkedY3D(CSet& ArSams, CSet& ArYVars) const
{
    ArSams = Range(1, m_nS);
    ArYVars = Range(1, m_nY);
    if (!m_bValid)
        return false;
    if (m_bSamOri)
        return TakeMarked(ArSams, m_pDoc->GetMarkedSams().GetSubSet(1, std::max(m_nS, 1)), m_nS);
    if (!m_bYVarOri)
        return false;
    // The document numbers the Y-variables after the X-variables.
    return TakeMarked(ArYVars, WithinShifted(m_pDoc->GetMarkedYVars(), m_nX + 1, m_nX + m_nY, m_nX), m_nY);
}

bool CMarkUtil::GetUnMarkedY3D(CSet& ArSams, CSet& ArYVars) const
{
    ArSams = Range(1, m_nS);
    ArYVars = Range(1, m_nY);
    if (!m_bValid)
        return false;
    if (m_bSamOri)
        return TakeUnmarked(ArSams, Minus(Range(1, m_nS), m_pDoc->GetMarkedSams()));
    if (!m_bYVarOri)
        return false;
    return TakeUnmarked(
        ArYVars, Minus(Range(1, m_nY), WithinShifted(m_pDoc->GetMarkedYVars(), m_nX + 1, m_nX + m_nY, m_nX)));
}

// --- rebuilt tables ---

std::unique_ptr<CRaw3DData> CMarkUtil::RestoreXRawData3D(const CSet& ArSams, const CSet& ArPriXVars,
                                                         const CSet& ArSecXVars)
{
    if (!m_pRes || !VCHECK(!ArSams.IsEmpty(), "CMarkUtil::RestoreXRawData3D-3") ||
        !VCHECK(!ArPriXVars.IsEmpty() || !ArSecXVars.IsEmpty(), "CMarkUtil::RestoreXRawData3D-4"))
        return nullptr;
    auto* p3 = dynamic_cast<CRes3DData*>(m_pRes);
    if (m_pRes->GetDataSetInfo().GetFileTypeCode() != FTC_DATA_3D || !p3) {
        VCHECK_EXPR(false, "!\"Unknown raw data type\"", "CMarkUtil::RestoreXRawData3D-5");
        return nullptr;
    }
    auto table = std::make_unique<CRaw3DData>();
    table->Initialize();
    p3->RestoreRawData(table.get(), ArSams, ArPriXVars, ArSecXVars);
    if (!table->GetRawDataMatrix())
        return nullptr;
    return table;
}

std::unique_ptr<CRawData> CMarkUtil::RestoreYRawData3D(const CSet& ArSams, const CSet& ArYVars)
{
    if (!m_pRes || !VCHECK(!ArSams.IsEmpty(), "CMarkUtil::RestoreYRawData3D-3") ||
        !VCHECK(!ArYVars.IsEmpty(), "CMarkUtil::RestoreYRawData3D-4"))
        return nullptr;
    CMatrix* pY = m_pRes->FindResultMatrix(2);
    if (!VCHECK_EXPR(pY != nullptr, "pYMI != NULL", "CMarkUtil::RestoreYRawData3D-5"))
        return nullptr;
    pY->SetDataStorage(MDS_MEMORY);
    std::vector<int32_t> sams, ys;
    ArSams.FillArray(sams);
    ArYVars.FillArray(ys);
    const CSamPropsList& samList = m_pRes->GetSamPropsList();
    const CVarPropsList& yList = m_pRes->GetYVarPropsList();
    // Numbers outside the result are refused: their names and values do not exist.
    for (int32_t s : sams)
        if (!VCHECK_EXPR(s >= 1 && s <= pY->GetHeight() && size_t(s) <= samList.size(),
                         "ArSams within the result", "CMarkUtil::RestoreYRawData3D-3"))
            return nullptr;
    for (int32_t y : ys)
        if (!VCHECK_EXPR(y >= 1 && y <= pY->GetWidth() && size_t(y) <= yList.size(),
                         "ArYVars within the result", "CMarkUtil::RestoreYRawData3D-4"))
            return nullptr;
    auto nameOf = [](const CNameList& own, const CNameList& common, int32_t n) {
        const CNameList& l = own.empty() ? common : own;
        const std::string s =
            n >= 1 && size_t(n) <= l.size() && l[size_t(n - 1)] ? l[size_t(n - 1)]->GetName() : std::string();
        return s.empty() ? std::string("*") : s;
    };
    CNameList samNames, varNames;
    CSamPropsList samProps;
    CVarPropsList varProps;
    for (int32_t s : sams) {
        samNames.push_back(MakeName(nameOf(pY->GetRowNames(), m_pRes->GetSamNameList(), s)));
        samProps.push_back(std::make_unique<CSamProps>(*samList[size_t(s - 1)]));
    }
    for (int32_t y : ys) {
        varNames.push_back(MakeName(nameOf(pY->GetColNames(), m_pRes->GetYVarNameList(), y)));
        auto p = std::make_unique<CVarProps>(*yList[size_t(y - 1)]);
        p->SetKeptOut(false);
        varProps.push_back(std::move(p));
    }
    for (auto& p : samProps)
        p->SetKeptOut(false);
    auto table = std::make_unique<CRawData>();
    table->Initialize();
    std::unique_ptr<CMatrixInfo> pMI = table->CreateMatrix(
        static_cast<int32_t>(ys.size()), static_cast<int32_t>(sams.size()), std::move(varProps),
        std::move(samProps), std::move(varNames), std::move(samNames));
    CMatrix* pT = table->GetRawDataMatrix();
    if (!VCHECK_EXPR(pMI != nullptr && pT != nullptr, "pMI != NULL", "CMarkUtil::RestoreYRawData3D-6"))
        return nullptr;
    pT->SetDataStorage(MDS_MEMORY);
    std::vector<float> src(size_t(pY->GetHeight())), col(sams.size());
    for (size_t j = 0; j < ys.size(); ++j) {
        pY->CopyColVector(src.data(), pY->GetStartCol() + ys[j] - 1, nullptr, pY->GetStartPln());
        for (size_t i = 0; i < sams.size(); ++i)
            col[i] = src[size_t(sams[i] - 1)];
        pT->UpdateColVector(col.data(), pT->GetStartCol() + static_cast<int32_t>(j), nullptr,
                            pT->GetStartPln());
    }
    table->SetupVarDataBufs();
    return table;
}

// --- keep-outs ---

std::unique_ptr<CRaw3DData> CMarkUtil::KeepOutX3D(bool bKeepMarked)
{
    const std::string tag = bKeepMarked ? "CMarkUtil::KeepOutXUnMarked3D" : "CMarkUtil::KeepOutXMarked3D";
    if (!m_bValid)
        return nullptr;
    return Reported("Unable to recalculate", [&]() -> std::unique_ptr<CRaw3DData> {
        CSet Sams, Pri, Sec;
        m_bXFound = bKeepMarked ? GetMarkedX3D(Sams, Pri, Sec) : GetUnMarkedX3D(Sams, Pri, Sec);
        const CSet AllSams = Range(1, m_nS), AllPri = Range(1, m_nP), AllSec = Range(1, m_nX);
        const CSet KSams = Minus(AllSams, Sams);
        SetKeepOutPriXVars(Minus(AllPri, Pri));
        SetKeepOutSecXVars(Minus(AllSec, Sec));
        std::unique_ptr<CRaw3DData> X = RestoreXRawData3D(AllSams, AllPri, AllSec);
        if (!VCHECK_EXPR(X != nullptr, "pRaw3DData != NULL", (tag + "-2").c_str()))
            return nullptr;
        FlagKeptOut3D(X->GetSamPropsList(), KSams, (tag + "-4").c_str());
        AddOriginalSamples(*X, m_nS);
        X->SetupRawVectorNumbers();
        X->UpdatePredefinedSets();
        return X;
    });
}

std::unique_ptr<CRawData> CMarkUtil::KeepOutY3D(bool bKeepMarked)
{
    const std::string tag = bKeepMarked ? "CMarkUtil::KeepOutYUnMarked3D" : "CMarkUtil::KeepOutYMarked3D";
    if (!m_bValid)
        return nullptr;
    return Reported("Unable to recalculate", [&]() -> std::unique_ptr<CRawData> {
        CSet Sams, YVars;
        m_bYFound = bKeepMarked ? GetMarkedY3D(Sams, YVars) : GetUnMarkedY3D(Sams, YVars);
        const CSet AllSams = Range(1, m_nS);
        auto AllY = std::make_unique<CSet>(Range(1, m_nY));
        AllY->SetSetType(SET_ANYVARS);
        AllY->SetSpectraFlag(m_pRes->GetYVarSet().GetSpectraFlag());
        const CSet KSams = Minus(AllSams, Sams);
        const CSet KY = Minus(*AllY, YVars);
        std::unique_ptr<CRawData> T = RestoreYRawData3D(AllSams, *AllY);
        if (!VCHECK_EXPR(T != nullptr, "pRawData != NULL", (tag + "-2").c_str()))
            return nullptr;
        FlagKeptOut3D(T->GetSamPropsList(), KSams, (tag + "-4").c_str());
        FlagKeptOut3D(T->GetVarPropsList(), KY, (tag + "-4").c_str());
        AddOriginalSamples(*T, m_nS);
        if (m_nY > 0) {
            AllY->SetSetName("Original Y-variables");
            CSetList& varSets = T->GetVarSets();
            varSets.insert(varSets.begin(), std::move(AllY));
            T->SetDefYVarSet(1);
        }
        T->SetupRawVectorNumbers();
        T->UpdatePredefinedSets();
        return T;
    });
}

// --- extractions ---

std::unique_ptr<CRaw3DData> CMarkUtil::ExtractX3D(bool bMarked)
{
    const std::string tag = bMarked ? "CMarkUtil::ExtractXMarked3D" : "CMarkUtil::ExtractXUnMarked3D";
    if (!m_bValid)
        return nullptr;
    return Reported("Unable to extract data", [&]() -> std::unique_ptr<CRaw3DData> {
        CSet Sams, Pri, Sec;
        m_bXFound = bMarked ? GetMarkedX3D(Sams, Pri, Sec) : GetUnMarkedX3D(Sams, Pri, Sec);
        auto* p3 = dynamic_cast<CRes3DData*>(m_pRes);
        auto pri = NewSet(WithinShifted(Pri, 1, m_nP, 0), SET_ANYPRIVARS, "Pri-X");
        if (p3)
            pri->SetSpectraFlag(p3->GetPriXVarSet().GetSpectraFlag());
        auto sec = NewSet(WithinShifted(Sec, 1, m_nX, 0), SET_ANYSECVARS, "Sec-X");
        sec->SetSpectraFlag(m_pRes->GetXVarSet().GetSpectraFlag());
        std::unique_ptr<CRaw3DData> X = RestoreXRawData3D(Sams, Pri, Sec);
        if (!VCHECK_EXPR(X != nullptr, "pRaw3DData != NULL", (tag + "-3").c_str()))
            return nullptr;
        for (CSet* s : {pri.get(), sec.get()})
            if (!s->IsEmpty())
                Renumber(*s);
        CSetList& varSets = X->GetVarSets();
        varSets.push_back(std::move(pri));
        varSets.push_back(std::move(sec));
        return X;
    });
}

std::unique_ptr<CRawData> CMarkUtil::ExtractY3D(bool bMarked)
{
    const std::string tag = bMarked ? "CMarkUtil::ExtractYMarked3D" : "CMarkUtil::ExtractYUnMarked3D";
    if (!m_bValid)
        return nullptr;
    return Reported("Unable to extract data", [&]() -> std::unique_ptr<CRawData> {
        CSet Sams, YVars;
        m_bYFound = bMarked ? GetMarkedY3D(Sams, YVars) : GetUnMarkedY3D(Sams, YVars);
        std::unique_ptr<CRawData> T = RestoreYRawData3D(Sams, YVars);
        if (!VCHECK_EXPR(T != nullptr, "pRawData != NULL", (tag + "-3").c_str()))
            return nullptr;
        if (!YVars.IsEmpty()) {
            auto y = NewSet(Range(1, YVars.GetSize()), SET_ANYVARS, "Y");
            y->SetSpectraFlag(m_pRes->GetYVarSet().GetSpectraFlag());
            T->GetVarSets().push_back(std::move(y));
        }
        return T;
    });
}
