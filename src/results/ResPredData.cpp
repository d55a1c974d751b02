/*
 * Holds, reloads and describes the results of applying calibration models to new samples: a
 * prediction with one regression model and a classification with one model per class. Each class
 * hands its sizes and model descriptors to a matrix catalogue (the broker) and gives new result
 * matrices their names from the models. RunAnalysis computes nothing here. After a load,
 * PostLoadFromFile rejects incomplete files before the text builders read the matrices, and for
 * old classification files it also rebuilds the membership matrix. The text builders expect filled
 * matrices and turn them into fixed-width tables.
 */
#include "results/ResPredData.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "kernels/Distributions.h"
#include "matrix/DimensionKinds.h"
#include "numeric/Text.h"
#include "results/ModelUsedInfo.h"
#include "store/KestFile.h"
#include "store/KestStdFile.h"
#include "store/Record.h"
#include "store/SAQueue.h"

#include <algorithm>
#include <array>
#include <ctime>

namespace {

// Follows the size of the base image, so growth of the base moves this field and changes the
// stored layout.
constexpr size_t OFF_INCLUDE_YREF = CResModelData::STRUCT_SIZE;
// In the old layout the switch also follows the 16-byte model head: 3012 + 16 = 3028.
constexpr size_t OLD_OFF_INCLUDE_YREF = 3028;
// Fractions, indexed by significance level type minus 1, so type 4 is 0.05. The planes of the
// membership matrix follow the same order, so reordering the entries would put the wrong
// percentage above stored memberships.
constexpr std::array<float, 6> kSignifLevels = {0.001f, 0.005f, 0.01f, 0.05f, 0.10f, 0.25f};

// Builds the check name for one matrix: base "X", id 86 and check 2 give "X(86)-2".
std::string Tag(const char* sBase, int32_t n, int nCheck)
{
    return StrFormat("%s(%ld)-%d", sBase, static_cast<long>(n), nCheck);
}

} // namespace

// ---- prediction -----------------------------------------------------------------------------------

void CResPredData::Initialize()
{
    CResModelData::Initialize();
    SetResultFileTypeCode(FTC_RES_PREDICTION);
    // GetModelUsed throws unless the list holds exactly one descriptor, so a new prediction gets
    // its own here, before anything asks for PCs or segments.
    auto m = std::make_unique<CModel>();
    m->Initialize();
    m_plModels.push_back(std::move(m));
}

int64_t CResPredData::GetChunkSize(bool bOwnRecord) const
{
    // The base is asked without its own record because STRUCT_SIZE already includes the base's
    // bytes; passing bOwnRecord on would count them twice.
    return CResModelData::GetChunkSize(false) + (bOwnRecord ? STRUCT_SIZE : 0);
}

void CResPredData::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(AppChunk != nullptr, "AppChunk != NULL", "CResPredData::MakeChunk-1"))
        return;
    // Allocated before the base is called, so that the buffer has room for the four bytes this
    // class adds. A buffer passed in by a derived class or caller must hold at least STRUCT_SIZE
    // bytes.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    CResModelData::MakeChunk(AppChunk, ApSAQueue);
    rec::PutI32(*AppChunk, OFF_INCLUDE_YREF, m_bIncludeYRef ? 1 : 0);
}

void CResPredData::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    // The base runs first even with null arguments, so that its checks report them; this method
    // then returns quietly and keeps the switch as it was.
    CResModelData::UseChunk(ApChunk, ApSAQueue);
    if (!ApChunk || !ApSAQueue)
        return;
    // Format 13 reads the switch at 3028, format 14 at 16636. MakeChunk writes the new position
    // only.
    const size_t off = ApSAQueue->GetFormatNumber() < 14 ? OLD_OFF_INCLUDE_YREF : OFF_INCLUDE_YREF;
    m_bIncludeYRef = rec::GetI32(ApChunk, off) != 0;
}

bool CResPredData::RunAnalysis()
{
    return VCHECK_EXPR(m_pMatrixBroker != nullptr, "pMatrixBroker != NULL", "CResPredData::RunAnalysis-1");
}

void CResPredData::BuildSpecificObjectInfo(CStringList* AplText)
{
    if (!VCHECK_EXPR(AplText != nullptr, "AplText != NULL", "CResPredData::BuildSpecificObjectInfo-1"))
        return;
    CResData::BuildSpecificObjectInfo(AplText);
    // GetModelUsed throws when there is not exactly one model; the base's lines are already in the
    // list by then.
    AddModelUsedInfo(*AplText, GetModelUsed(), m_bIncludeYRef);
    BuildDataSetInfo(AplText, false, false, false);
}

void CResPredData::BuildDetailedObjectInfo(CStringList* AplText)
{
    if (!VCHECK_EXPR(AplText != nullptr, "AplText != NULL", "CResPredData::BuildDetailedObjectInfo-1"))
        return;
    CResData::BuildDetailedObjectInfo(AplText);
    AplText->push_back(" ");
    CMatrix* pPred = FindResultMatrix(RM_YPREDICTED);
    CMatrix* pDev = FindResultMatrix(RM_YDEVIATION);
    if (!VCHECK_EXPR(pPred != nullptr, "pYPredMatrix != NULL", "CResPredData::BuildDetailedObjectInfo-2") ||
        !VCHECK_EXPR(pDev != nullptr, "pYDevMatrix != NULL", "CResPredData::BuildDetailedObjectInfo-3"))
        return;
    // The table below reads both matrices value by value. The storage kind is not set back
    // afterwards.
    pPred->SetDataStorage(MDS_MEMORY);
    pDev->SetDataStorage(MDS_MEMORY);
    const int32_t nPC = GetModelUsed().GetNumPCsUsed();
    // Value of Y variable y (from 1) for sample s (from 1) at nPC components.
    auto value = [&](const CMatrix& m, int32_t y, int32_t s) {
        // Planes stand for components: with a first plane of 1 and 3 PCs used, plane 3 is read.
        // The clamp gives the first plane for 0 PCs and the last one when the matrix has fewer
        // planes than PCs used.
        const int32_t pln = std::clamp(m.GetStartPln() + nPC - 1, m.GetStartPln(), m.GetEndPln());
        // A matrix may have its samples as columns or as rows. GetValue takes column, row, plane,
        // so the sample and Y indexes change places with the orientation, which is decided for
        // each matrix separately.
        return m.GetColKind() == DK_SAMPLES
                   ? m.GetValue(m.GetStartCol() + s - 1, m.GetStartRow() + y - 1, pln)
                   : m.GetValue(m.GetStartCol() + y - 1, m.GetStartRow() + s - 1, pln);
    };
    // A row label "%-15.15s/%4ld " takes 15 + 1 + 4 + 1 = 21 characters, and so does a value
    // "%20.20s ". Both heading lines use the same step of 21; change one width and the others must
    // follow.
    std::string h1(21, ' '), h2 = "Samples              ";
    const CNameList& yNames = GetYVarNameList();
    // The counts come from the predicted matrix and are used for the deviations too, so both
    // matrices must cover the same samples and Y variables.
    const int32_t nY = pPred->GetColKind() == DK_SAMPLES ? pPred->GetHeight() : pPred->GetWidth();
    for (int32_t y = 1; y <= nY; ++y) {
        // A missing name becomes an empty string, so the column is still labelled by its number.
        const std::string name = size_t(y) <= yNames.size() && yNames[size_t(y - 1)]
                                     ? yNames[size_t(y - 1)]->GetName()
                                     : std::string();
        h1 += "Predicted            Deviation            ";
        const std::string label = StrFormat("%-15.15s/%4ld ", name.c_str(), static_cast<long>(y));
        // Added twice, once above the predicted value and once above its deviation.
        h2 += label + label;
    }
    AplText->push_back("  ");
    AplText->push_back(h1);
    AplText->push_back(h2);
    const CNameList& samNames = GetSamNameList();
    const int32_t nSam = pPred->GetColKind() == DK_SAMPLES ? pPred->GetWidth() : pPred->GetHeight();
    for (int32_t s = 1; s <= nSam; ++s) {
        const std::string name = size_t(s) <= samNames.size() && samNames[size_t(s - 1)]
                                     ? samNames[size_t(s - 1)]->GetName()
                                     : std::string();
        std::string line = StrFormat("%-15.15s/%4ld ", name.c_str(), static_cast<long>(s));
        for (int32_t y = 1; y <= nY; ++y) {
            line += StrFormat("%20.20s ", FormatFloat(value(*pPred, y, s), 10, 4).c_str());
            line += StrFormat("%20.20s ", FormatFloat(value(*pDev, y, s), 10, 4).c_str());
        }
        AplText->push_back(line);
    }
    BuildTextWarningsInfo(AplText);
}

void CResPredData::PostLoadFromFile(const std::string& sFileName)
{
    if (m_plModels.size() != 1 || !m_plModels.front())
        throw CExtFileException(FE_NOT_KEST_FILE, sFileName);
    CResModelData::PostLoadFromFile(sFileName);
}

// Returns a reference into the model list, so it cannot report failure by a null and throws
// instead. The reference lasts only as long as the descriptor stays in the list.
CModel& CResPredData::GetModelUsed()
{
    if (!VCHECK(!m_plModels.empty(), "CResPredData::GetModelUsed()-1") ||
        !VCHECK(m_plModels.size() == 1 && m_plModels.front(), "CResPredData::GetModelUsed()-2"))
        throw CInternErrException();
    return *m_plModels.front();
}

const CModel& CResPredData::GetModelUsed() const
{
    // Casting const away lets both versions share the checks; the other version changes nothing.
    return const_cast<CResPredData*>(this)->GetModelUsed();
}

std::unique_ptr<CMatrixBroker> CResPredData::CreateMatrixBroker()
{
    // The sizes are read at the time of the call, so the model descriptor and the Y reference
    // switch must be set first: with the switch off, 0 Y variables are passed even if the data has
    // some. The descriptors are borrowed from this object, so the catalogue must not outlive it.
    const CModel& m = GetModelUsed();
    auto p = std::make_unique<CMatrixBroker>(
        0, GetNumSam(), 0, m_bIncludeYRef ? GetNumYVar() : 0, GetNumMainXVar(), GetNumXVar(), GetNumLVar(), 0,
        0, m.GetNumPCsUsed(), 0, 1, m.GetNumCVS(), 0, 0, 0, false, BrokerModels(), MDS_SCRATCHFILE, false);
    p->RegisterMatrices();
    return p;
}

std::unique_ptr<CMatrix> CResPredData::CreateResultMatrix(int32_t nID)
{
    std::unique_ptr<CMatrix> p = CResData::CreateResultMatrix(nID);
    if (!VCHECK(p != nullptr, Tag("CResPredData::CreateResultMatrix", nID, 1).c_str()))
        return p;
    // Names the Y variables after the open model, so OpenModel must have run before a matrix with
    // Y columns or planes is created; otherwise the check reports it and the names stay as the
    // base left them.
    auto takeModelNames = [&](CNameList& own, int nCheck) {
        if (!VCHECK(m_pCurrentModel != nullptr, Tag("CResPredData::CreateResultMatrix", nID, nCheck).c_str()))
            return;
        // Emptied on each call, because several matrices ask for the same names and would
        // otherwise append duplicates. Common names and properties are refilled together, one of
        // each per variable, so they stay parallel.
        own.clear();
        m_plCommonYVarNames.clear();
        m_plYVarProps.clear();
        const CNameList& names = m_pCurrentModel->GetYVarNameList();
        const CSet& kept = m_pCurrentModel->GetKeepOutYVarSet();
        for (int32_t v = 1; v <= m_pCurrentModel->GetNumYVar(); ++v) {
            // Variables kept out of the model have no predicted column. With Y variables 1 to 4
            // and 2 kept out, the second name is that of variable 3.
            if (kept.HasMember(v))
                continue;
            const std::string s = size_t(v) <= names.size() && names[size_t(v - 1)]
                                      ? names[size_t(v - 1)]->GetName()
                                      : std::string();
            m_plCommonYVarNames.push_back(MakeName(s));
            auto props = std::make_unique<CVarProps>();
            props->Initialize();
            m_plYVarProps.push_back(std::move(props));
        }
    };
    if (p->GetColKind() == DK_YVARS)
        takeModelNames(p->GetColNames(), 2);
    if (p->GetPlnKind() == DK_YVARS)
        takeModelNames(p->GetPlnNames(), 3);
    return p;
}

int32_t CResPredData::GetSuggestedNumPCs() const
{
    return GetModelUsed().GetSuggestedNumPCs();
}

int32_t CResPredData::GetRecommendedPC() const
{
    // A wrong model count gives 0 here instead of the exception that GetModelUsed would throw.
    if (!VCHECK(m_plModels.size() == 1, "CResPredData::GetRecommendedPC"))
        return 0;
    const int32_t s = GetSuggestedNumPCs(), u = GetModelUsed().GetNumPCsUsed();
    // Takes the suggested number only if it lies within the PCs used: suggested 3 of 5 used gives
    // 3, while suggested 7 or 0 gives 5.
    return s >= 1 && u >= s ? s : u;
}

int32_t CResPredData::GetDimSize(int32_t nDimKind)
{
    switch (nDimKind) {
    case DK_PCS:
        return GetModelUsed().GetNumPCsUsed();
    case DK_SEGMENTS:
        return GetModelUsed().GetNumCVS();
    case DK_MODELS:
        return 1;
    default:
        return CResData::GetDimSize(nDimKind);
    }
}

// ---- classification ---------------------------------------------------------------------------------

void CResClassData::Initialize()
{
    // Unlike the prediction, no descriptor is added here, since the number of classes is not
    // fixed.
    CResModelData::Initialize();
    SetResultFileTypeCode(FTC_RES_CLASSIFICATION);
}

bool CResClassData::RunAnalysis()
{
    return VCHECK_EXPR(m_pMatrixBroker != nullptr, "pMatrixBroker != NULL", "CResClassData::RunAnalysis-1");
}

std::unique_ptr<CMatrixBroker> CResClassData::CreateMatrixBroker()
{
    // The model count is passed where the prediction passes 1. PCs and segments are 0, because
    // they belong to the single models and not to the result. The model list must be complete
    // before this call.
    auto p = std::make_unique<CMatrixBroker>(
        0, GetNumSam(), 0, GetNumYVar(), GetNumMainXVar(), GetNumXVar(), GetNumLVar(), 0, 0, 0, 0,
        static_cast<int32_t>(m_plModels.size()), 0, 0, 0, 0, false, BrokerModels(), MDS_SCRATCHFILE, false);
    p->RegisterMatrices();
    return p;
}

std::unique_ptr<CMatrix> CResClassData::CreateResultMatrix(int32_t nID)
{
    std::unique_ptr<CMatrix> p = CResData::CreateResultMatrix(nID);
    if (!VCHECK(p != nullptr, Tag("CResClassData::CreateResultMatrix", nID, 1).c_str()))
        return p;
    // Ids from 1000 to 1099 stand for one model each, counted from 0, so 1002 belongs to the third
    // model.
    if (nID >= RM_MODDIST_FIRST && nID <= RM_MODDIST_FIRST + 99) {
        const size_t n = static_cast<size_t>(nID - RM_MODDIST_FIRST);
        // Loaded into a local pointer, apart from the open model, and released at the end of this
        // block. If it fails, the check reports it and the matrix is still returned with the names
        // from the base.
        std::unique_ptr<CResData> pModel =
            n < m_plModels.size() && m_plModels[n] ? LoadModelResult(*m_plModels[n]) : nullptr;
        if (VCHECK(pModel != nullptr, Tag("CResClassData::CreateResultMatrix", nID, 2).c_str())) {
            p->GetColNames().clear();
            const CNameList& names = pModel->GetSamNameList();
            // Samples kept out of the calibration are skipped, so a column's position can differ
            // from the sample's number in the model.
            for (int32_t s = 1; s <= pModel->GetNumSam(); ++s)
                if (!pModel->GetKeepOutSamSet().HasMember(s) && size_t(s) <= names.size() &&
                    names[size_t(s - 1)])
                    p->GetColNames().push_back(MakeName(names[size_t(s - 1)]->GetName()));
        }
    }
    // Renames existing entries in place, so the list must already have one per model; the first
    // gap ends the renaming. The check number tells which direction failed: 4 columns, 5 rows, 6
    // planes.
    auto nameModels = [&](CNameList& names, int nCheck) {
        for (size_t i = 0; i < m_plModels.size(); ++i) {
            if (!VCHECK(i < names.size() && names[i],
                        Tag("CResClassData::CreateResultMatrix", nID, nCheck).c_str()))
                return;
            names[i]->SetName(CKestFile::SplitTitle(m_plModels[i]->GetName()));
        }
    };
    if (p->GetColKind() == DK_MODELS)
        nameModels(p->GetColNames(), 4);
    if (p->GetRowKind() == DK_MODELS)
        nameModels(p->GetRowNames(), 5);
    if (p->GetPlnKind() == DK_MODELS)
        nameModels(p->GetPlnNames(), 6);
    return p;
}

void CResClassData::BuildSpecificObjectInfo(CStringList* AplText)
{
    const char* sTag = "CResClassData::BuildSpecificObjectInfo";
    if (!VCHECK_EXPR(AplText != nullptr, "AplText != NULL", (std::string(sTag) + "-1").c_str()))
        return;
    CResData::BuildSpecificObjectInfo(AplText);
    AplText->push_back("Models:");
    AplText->push_back(" ");
    int32_t k = 0;
    for (const auto& m : m_plModels) {
        // Counted before the null test, so the number shown is the position in the list even after
        // an empty entry.
        ++k;
        if (!m)
            continue;
        std::string sMethod;
        RegressionMethod2Str(m->GetCalibrationMethod(), sMethod);
        const std::string title = CKestFile::SplitTitle(m->GetName());
        // The title is cut to 16 characters and a '*' marks the cut: a title of 20 shows its first
        // 16 and the star.
        AplText->push_back(StrFormat("   #%ld: %-4.4s %-16.16s%c %2ld PCs used", static_cast<long>(k),
                                     sMethod.c_str(), title.c_str(), title.size() > 16 ? '*' : ' ',
                                     static_cast<long>(m->GetNumPCsUsed())));
    }
    BuildDataSetInfo(AplText, false, false, false);
    // The base's detailed lines are placed here, and this class's BuildDetailedObjectInfo adds
    // only the warnings; calling the base there as well would repeat them.
    CResData::BuildDetailedObjectInfo(AplText);
    AplText->push_back(" ");
    // A sample line starts with 4 + 1 + 15 = 20 characters, and each model adds 9: a blank, the
    // mark and 7 blanks. The heading starts with 21 and also adds 9 per model, which puts the mark
    // under the first letter of the title.
    std::string heading = "  No Sample          ", rule = "---------------------";
    k = 0;
    for (const auto& m : m_plModels) {
        ++k;
        if (!m)
            continue;
        std::string sMethod, sDate;
        RegressionMethod2Str(m->GetCalibrationMethod(), sMethod);
        FormatDateTime(sDate, static_cast<std::time_t>(m->GetUserTime().GetTime()), true);
        const std::string title = CKestFile::SplitTitle(m->GetName());
        AplText->push_back(StrFormat("Model %ld", static_cast<long>(k)));
        AplText->push_back("-------------------------");
        AplText->push_back(StrFormat("   Name:                  %s", title.c_str()));
        AplText->push_back(StrFormat("   Creator:               %s", m->GetUserTime().GetUserName().c_str()));
        AplText->push_back(StrFormat("   Date:                  %s", sDate.c_str()));
        AplText->push_back(
            StrFormat("   Raw Data:              %s", CKestFile::SplitTitle(m->GetDataName()).c_str()));
        AplText->push_back(StrFormat("   Method:                %s", sMethod.c_str()));
        AplText->push_back(StrFormat("   Number of PCs:         %ld", static_cast<long>(m->GetNumPCs())));
        AplText->push_back(
            StrFormat("   Optimal Number of PCs: %ld", static_cast<long>(m->GetSuggestedNumPCs())));
        AplText->push_back("-------------------------");
        AplText->push_back(" ");
        heading += StrFormat("%-8.8s ", title.c_str());
        rule += "---------";
    }
    if (GetFormatNumber() <= 7)
        return;
    // One number picks both the percentage and the plane: type 4 prints 5.0% and reads the fourth
    // plane. The clamp keeps an out-of-range type from indexing past the six levels.
    const int32_t nLevel = std::clamp(GetSignificanceLevelType(), 1, 6);
    AplText->push_back("Classification Results:");
    AplText->push_back(" ");
    AplText->push_back(StrFormat("Significance = %4.1f%%", kSignifLevels[size_t(nLevel - 1)] * 100.0));
    AplText->push_back(" ");
    AplText->push_back(heading);
    AplText->push_back(rule);
    CMatrix* pMembers = FindResultMatrix(RM_MEMBERS);
    if (!VCHECK_EXPR(pMembers != nullptr, "pMembersMatrix != NULL", (std::string(sTag) + "-2").c_str()))
        return;
    pMembers->SetDataStorage(MDS_MEMORY);
    const CNameList& names = GetSamNameList();
    const int32_t nSam = GetNumSam();
    const int32_t nPln =
        std::clamp(pMembers->GetStartPln() + nLevel - 1, pMembers->GetStartPln(), pMembers->GetEndPln());
    for (int32_t i = 1; i <= std::min(nSam, MAX_LISTED_SAMPLES); ++i) {
        const std::string name = size_t(i) <= names.size() && names[size_t(i - 1)]
                                     ? names[size_t(i - 1)]->GetName()
                                     : std::string();
        std::string line = StrFormat("%4ld %-15.15s", static_cast<long>(i), name.c_str());
        for (int32_t c = 0; c < pMembers->GetWidth(); ++c) {
            // A sample beyond the rows of the matrix counts as missing and shows 'm'.
            const float v =
                i <= pMembers->GetHeight()
                    ? pMembers->GetValue(pMembers->GetStartCol() + c, pMembers->GetStartRow() + i - 1, nPln)
                    : fMissing;
            // The codes are those ConvertOldMembership writes: 1 member '*', 0 not a member
            // (blank), -1 no limit available '?', missing 'm'. Any other value raises check 3 and
            // prints a blank.
            char ch = ' ';
            if (IsMiss(v))
                ch = 'm';
            else if (v == -1.0f)
                ch = '?';
            else if (v == 1.0f)
                ch = '*';
            else if (!VCHECK_EXPR(v == 0.0f, "fValue == 0.0f", (std::string(sTag) + "-3").c_str()))
                ch = ' ';
            line += StrFormat(" %c       ", ch);
        }
        AplText->push_back(line);
    }
    // With 130 samples, 100 are listed and the note speaks of the remaining 30.
    if (nSam > MAX_LISTED_SAMPLES) {
        AplText->push_back(
            StrFormat("List cut at %ld samples. To view results for the remaining %ld samples,",
                      static_cast<long>(MAX_LISTED_SAMPLES), static_cast<long>(nSam - MAX_LISTED_SAMPLES)));
        AplText->push_back("open the result and print the Classification Table from the Viewer.");
    }
    AplText->push_back(rule);
}

void CResClassData::BuildDetailedObjectInfo(CStringList* AplText)
{
    if (!VCHECK_EXPR(AplText != nullptr, "AplText != NULL", "CResClassData::BuildDetailedObjectInfo-1"))
        return;
    BuildTextWarningsInfo(AplText);
}

int32_t CResClassData::GetDimSize(int32_t nDimKind)
{
    switch (nDimKind) {
    case DK_PCS:
        // Each model has its own number of PCs, so there is no common size to return.
        return -1;
    case DK_MODELS:
        return static_cast<int32_t>(m_plModels.size());
    default:
        return CResData::GetDimSize(nDimKind);
    }
}

void CResClassData::PostLoadFromFile(const std::string& sFileName)
{
    CResModelData::PostLoadFromFile(sFileName);
    // The memberships are kept in one matrix, in older files made from the class distances and
    // leverages of every model: a file without those matrices is damaged.
    const int32_t nModels = static_cast<int32_t>(m_plModels.size());
    const int32_t nSam = GetNumSam();
    // Tests for at least the given size, so 0 by 0 asks only whether the matrix exists.
    auto has = [this](int32_t nId, int32_t nWidth, int32_t nHeight) {
        const CMatrix* m = FindResultMatrix(nId);
        return m && m->GetWidth() >= nWidth && m->GetHeight() >= nHeight;
    };
    bool bWhole = true;
    if (GetFormatNumber() > 7) {
        bWhole = has(RM_MEMBERS, 0, 0);
    } else {
        // ConvertOldMembership reads by position and dereferences every descriptor, so all of that
        // is proved here first. For 20 samples and 3 models, S0 must have 3 rows, Si 20 columns
        // and 3 rows, and matrices 1200 to 1202 must each have 20 columns and a row.
        bWhole = has(RM_MOSIHI, 0, 0) && has(RM_S0, 1, nModels) && has(RM_SI, nSam, nModels);
        for (int32_t k = 1; bWhole && k <= nModels; ++k)
            bWhole = m_plModels[size_t(k - 1)] != nullptr && has(RM_HICLASS_FIRST + k - 1, nSam, 1);
    }
    if (!bWhole)
        throw CExtFileException(FE_NOT_KEST_FILE, sFileName);
    if (GetFormatNumber() > 7)
        return;
    ConvertOldMembership();
}

void CResClassData::ConvertOldMembership()
{
    const char* sTag = "CResClassData::PostLoadFromFile";
    // MakeInstance below needs a catalogue that knows this result's samples and models, so a
    // temporary one takes the member's place during the conversion.
    std::unique_ptr<CMatrixBroker> pOwn = CreateMatrixBroker();
    std::swap(pOwn, m_pMatrixBroker);
    // Swaps the previous catalogue back on every way out, early returns and exceptions included.
    // It is declared after pOwn and so destroyed before it, which means pOwn then frees the
    // temporary catalogue and not the previous one.
    struct SRestore {
        std::unique_ptr<CMatrixBroker>& a;
        std::unique_ptr<CMatrixBroker>& b;
        ~SRestore() { std::swap(a, b); }
    } restore{pOwn, m_pMatrixBroker};

    auto& list = GetMatrixList();
    auto itMoSiHi = std::find_if(list.begin(), list.end(), [](const std::unique_ptr<CMatrix>& m) {
        return m && m->GetMatrixId() == RM_MOSIHI;
    });
    if (!VCHECK(itMoSiHi != list.end(), (std::string(sTag) + "-1").c_str()))
        return;
    // Destroys the matrix, so no pointer to it may be kept beyond this line. The other matrices
    // are held by pointer in the list, so pS0 and pSi stay valid when the list changes.
    list.erase(itMoSiHi);
    CMatrix* pS0 = FindResultMatrix(RM_S0);
    CMatrix* pSi = FindResultMatrix(RM_SI);
    if (!VCHECK(pS0 != nullptr, (std::string(sTag) + "-3").c_str()) ||
        !VCHECK(pSi != nullptr, (std::string(sTag) + "-4").c_str()))
        return;
    const int32_t nModels = static_cast<int32_t>(m_plModels.size());
    // Parallel arrays, entry k - 1 for model k, in the plain form SIGLIMCLAS takes.
    std::vector<int32_t> pcs, sams, tests, cents, valids;
    std::vector<float> s0;
    for (int32_t k = 1; k <= nModels; ++k) {
        const CModel& m = *m_plModels[size_t(k - 1)];
        pcs.push_back(m.GetNumPCsUsed());
        sams.push_back(m.GetNumUsedSam());
        tests.push_back(m.GetNumTestSam());
        cents.push_back(m.GetCenteringMethod());
        valids.push_back(m.GetValidationMethod());
        s0.push_back(pS0->GetValue(pS0->GetStartCol(), pS0->GetStartRow() + k - 1, pS0->GetStartPln()));
    }
    const int32_t nVar = GetNumUsedXVar();
    std::unique_ptr<CMatrix> pMembers = m_pMatrixBroker->MakeInstance(RM_MEMBERS, MDS_MEMORY);
    if (!pMembers)
        return;
    // At least one element, so that data() points to real storage even without models.
    std::vector<float> limit(size_t(std::max(nModels, 1))), levlim(size_t(std::max(nModels, 1)));
    for (int32_t j = 1; j <= 6; ++j) {
        // Takes the level in percent, so 0.05 goes in as 5. Both limit arrays are overwritten for
        // each level, so all samples must be judged before the next call.
        SIGLIMCLAS(limit.data(), levlim.data(), pcs.data(), nVar, sams.data(), tests.data(), nModels,
                   kSignifLevels[size_t(j - 1)] * 100.0f, s0.data(), cents.data(), valids.data());
        for (int32_t k = 1; k <= nModels; ++k) {
            CMatrix* pHi = FindResultMatrix(RM_HICLASS_FIRST + k - 1);
            if (!VCHECK(pHi != nullptr, (std::string(sTag) + "-5").c_str()))
                return;
            for (int32_t i = 1; i <= GetNumSam(); ++i) {
                const float si =
                    pSi->GetValue(pSi->GetStartCol() + i - 1, pSi->GetStartRow() + k - 1, pSi->GetStartPln());
                // The rows of the leverage matrix stand for components, and the row of the PCs
                // used is read; 0 PCs falls back to row 1. PostLoadFromFile has made sure there is
                // at least one row, which the clamp needs.
                const int32_t nPC = std::clamp(pcs[size_t(k - 1)], 1, pHi->GetHeight());
                const float hi = pHi->GetValue(pHi->GetStartCol() + i - 1, pHi->GetStartRow() + nPC - 1,
                                               pHi->GetStartPln());
                float v;
                // Tested first, so a class without a limit gets -1 for every sample, even where
                // the distance is missing. Otherwise both distance and leverage must be within
                // their limits: 0.8 against 1.0 passes, but a leverage of 0.3 against 0.25 still
                // gives 0.
                if (limit[size_t(k - 1)] == -1.0f)
                    v = -1.0f;
                else if (IsMiss(si))
                    v = fMissing;
                else
                    v = si <= limit[size_t(k - 1)] && hi <= levlim[size_t(k - 1)] ? 1.0f : 0.0f;
                // Models become columns and samples rows, the reverse of Si, with one plane per
                // level. BuildSpecificObjectInfo reads the same layout.
                pMembers->SetValue(v, pMembers->GetStartCol() + k - 1, pMembers->GetStartRow() + i - 1,
                                   pMembers->GetStartPln() + j - 1);
            }
        }
    }
    // The list takes ownership, and FindResultMatrix can find the memberships from here on.
    list.push_back(std::move(pMembers));
}

void RegisterModelResultClasses()
{
    // The factories only construct the object. Initialize, which adds the prediction's descriptor,
    // is not called here.
    RegisterFileableFactory(FTC_RES_PREDICTION, [] { return std::unique_ptr<CFIB>(new CResPredData); });
    RegisterFileableFactory(FTC_RES_CLASSIFICATION, [] { return std::unique_ptr<CFIB>(new CResClassData); });
}
