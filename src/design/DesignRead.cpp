// Reading an existing design into the settings record, for a modification or an extension.

#include "design/DesignDlgs.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/MissingValue.h"
#include "design/DesignClasses.h"
#include "matrix/Matrix.h"
#include "matrix/VarLevel.h"
#include "store/KestStdFile.h"
#include "store/SAQueue.h"

#include <cmath>
#include <functional>

namespace {

// Reads a level as a number. A level that is null or not of the continuous class yields the
// missing value, so callers have to test with IsMiss before they calculate.
float LevelValue(const CVarProps& p, int32_t i)
{
    auto* l = dynamic_cast<const CVarLevelCont*>(p.GetLevel(i));
    return l ? l->GetValue() : fMissing;
}

} // namespace

// Looks for a sample whose non-design values are all missing. One filled value clears a sample:
// with 3.1 and a missing value it passes, with both missing the answer is true at once.
bool CDesignDlgs::CheckForMissingValues(const CRawDesignData* ApRawDesignData)
{
    if (!VCHECK_EXPR(ApRawDesignData != nullptr, "ApRawDesignData != NULL",
                     "CDesignDlgs::CheckForMissingValues() 1"))
        return false;
    const CRawDesignData& d = *ApRawDesignData;
    // The non-design variables follow the design variables in the matrix, so their columns run
    // from nFirst up to nVars.
    const int32_t nFirst = d.GetNumDesignVar(), nVars = d.GetNumVar();
    if (d.GetNumNonDesignVar() <= 0 || nFirst >= nVars)
        return false;
    const CMatrix* m = d.GetRawDataMatrix();
    if (!VCHECK_EXPR(m != nullptr, "pMatrix != NULL", "CDesignDlgs::CheckForMissingValues() 2"))
        return false;
    for (int32_t s = 0; s < d.GetNumSam() && s < m->GetHeight(); ++s) {
        bool bAllMissing = true;
        // The loop stops at the first value that is present. A matrix too narrow to hold one of
        // these columns leaves the flag set, so its first sample already counts as empty.
        for (int32_t v = nFirst; v < nVars && v < m->GetWidth() && bAllMissing; ++v)
            bAllMissing = IsMiss(m->GetValue(m->GetStartCol() + v, m->GetStartRow() + s, m->GetStartPln()));
        if (bAllMissing)
            return true;
    }
    return false;
}

// Makes an object of the class that matches the type code and fills it from m_sExistingDesign. An
// unknown type or a refused file ends in an exception, not in null, and ReadExistingFile catches
// it.
std::unique_ptr<CBaseDesign> CDesignDlgs::LoadExistingDesign(int32_t nFileTypeCode) const
{
    RegisterDesignClasses();
    auto d = NewDesignObject(nFileTypeCode);
    if (!d)
        throw CExtFileException(FE_WRONG_FILE_TYPE, m_sExistingDesign);
    d->Initialize();
    d->FastLoadFromFile(m_sExistingDesign.c_str(), MDS_MEMORY, true, true, false);
    // A load can return normally and still leave the design marked as refused, so the flag is read
    // before the object is handed out.
    if (d->GetRefuseOpen())
        throw CExtFileException(FE_NOT_KEST_FILE, m_sExistingDesign);
    return d;
}

// The members a reading writes; a failed reading puts them back.
#define DESIGN_READ_STATE(X)                                                                                 \
    X(m_nNumCenterNew)                                                                                       \
    X(m_nNumCenterExisting)                                                                                  \
    X(m_nNumReplicates)                                                                                      \
    X(m_nNumReplicatesExisting)                                                                              \
    X(m_nNumCubeExisting)                                                                                    \
    X(m_nNumCubeKept)                                                                                        \
    X(m_nNumStarExisting)                                                                                    \
    X(m_nNumSamExisting)                                                                                     \
    X(m_nNumDesVarsExisting)                                                                                 \
    X(m_nNumNonDesVarsExisting)                                                                              \
    X(m_nResolution)                                                                                         \
    X(m_nNumCubeSamples)                                                                                     \
    X(m_fStarDistance)                                                                                       \
    X(m_DesVarArray)                                                                                         \
    X(m_NonDesVarArray)                                                                                      \
    X(m_RefPointArray)                                                                                       \
    X(m_ProcVarNames)                                                                                        \
    X(m_MixVarNames)                                                                                         \
    X(m_bHasEmptyResponses)                                                                                  \
    X(m_ModelTerms)                                                                                          \
    X(m_nSlackVariable)                                                                                      \
    X(m_nExiDesignOption)                                                                                    \
    X(m_nExiDoptOption1)                                                                                     \
    X(m_nExiDoptOption2)                                                                                     \
    X(m_nDoptOption1)                                                                                        \
    X(m_nDoptOption2)                                                                                        \
    X(m_bUseConstraints)                                                                                     \
    X(m_ConstrArray)                                                                                         \
    X(m_bSettingsChanged)                                                                                    \
    X(m_MixAndDOptDes.m_MixVarArray)                                                                         \
    X(m_MixAndDOptDes.m_ConstrArray)                                                                         \
    X(m_MixAndDOptDes.m_bUseConstraints)                                                                     \
    X(m_MixAndDOptDes.m_fMixSum)                                                                             \
    X(m_MixAndDOptDes.m_nLatticeDegree)                                                                      \
    X(m_MixAndDOptDes.m_bInteriorPoints)                                                                     \
    X(m_MixAndDOptDes.m_bEndPoints)                                                                          \
    X(m_MixAndDOptDes.m_bAllCombinations)                                                                    \
    X(m_MixAndDOptDes.m_nMixPurpose)                                                                         \
    X(m_MixAndDOptDes.m_nMixDesignKind)                                                                      \
    X(m_MixAndDOptDes.m_nExiMixDesignKind)                                                                   \
    X(m_MixAndDOptDes.m_nExiLatticeDegree)                                                                   \
    X(m_MixAndDOptDes.m_bExiInteriorPoints)                                                                  \
    X(m_MixAndDOptDes.m_bExiEndPoints)                                                                       \
    X(m_MixAndDOptDes.m_nExiPointsPerReplicate)

// Runs the reading as a transaction on this record: the listed members are saved first, and a
// false result or a std::exception puts them back. With bMemoryOnly set it returns false, with
// nothing touched, unless a design is already held in memory.
bool CDesignDlgs::ReadExistingFile(bool bMemoryOnly)
{
    // Owns a design loaded here until the function returns. pDesign only borrows it, or the one in
    // memory, so nothing may keep that pointer after the reading.
    std::unique_ptr<CBaseDesign> pLoaded;
    CRawDesignData* pDesign = m_pExiRawDesignData;
    if (!pDesign && bMemoryOnly)
        return false;
    std::vector<std::function<void()>> restore;
// Each closure holds a copy of one member and moves it back, so it is good for a single call. A
// member that ReadExisting newly starts to write has to join the list above, or a failed reading
// would leave it changed.
#define SAVE_MEMBER(m) restore.push_back([this, v = m]() mutable { m = std::move(v); });
    DESIGN_READ_STATE(SAVE_MEMBER)
#undef SAVE_MEMBER
    auto savedGenerators = std::move(m_pGeneratorList);
    bool bOk = false;
    try {
        if (!pDesign) {
            pLoaded = LoadExistingDesign(CKestStdFile::GetFileTypeCode(m_sExistingDesign));
            pDesign = pLoaded.get();
        }
        bOk = ReadExisting(*pDesign, pDesign == m_pExiRawDesignData);
    } catch (const std::exception& e) {
        ShowRoadError(e);
        bOk = false;
    }
    if (!bOk) {
        for (auto& f : restore)
            f();
        // The generator list is held by a unique pointer, which a std::function cannot capture
        // because it must be copyable. It was therefore moved aside before the reading and is
        // moved back by hand.
        m_pGeneratorList = std::move(savedGenerators);
        return false;
    }
    // Only the extension of a fractional factorial builds a new list. After any other reading the
    // pointer is still empty and the former list returns.
    if (!m_pGeneratorList)
        m_pGeneratorList = std::move(savedGenerators);
    m_bExiNotRead = false;
    return true;
}
#undef DESIGN_READ_STATE

// Fills the record from d in steps that depend on each other: counts, variables, reference points,
// model terms, and then the constraints, whose rows are split by the sizes of the variable arrays
// just filled. The variable and reference point arrays are appended to without being cleared, so
// they need to be empty on entry. It can stop halfway and relies on ReadExistingFile to undo what
// it wrote.
bool CDesignDlgs::ReadExisting(CRawDesignData& d, bool /*bInMemory*/)
{
    const char* tag = "CDesignDlgs::ReadExistingFile()";
    const std::string sFile = d.GetFileName().empty() ? m_sExistingDesign : d.GetFileName();
    // An extension takes precedence over a modification. Only a modification on its own files the
    // counts, the levels and the reference points as new.
    const int32_t nKind = m_bExtend ? NUM_EXISTING : (m_bModify ? NUM_NEW : NUM_EXISTING);
    const bool bNew = !m_bExtend && m_bModify;
    const int32_t nReps = d.GetNumReplicates();
    // A design without a replicate is damaged: every count below is per replicate.
    if (nReps < 1)
        throw CExtFileException(FE_NOT_KEST_FILE, sFile);
    if (m_bExtend && m_nExiType == IDCD_FRACTFACT) {
        m_pGeneratorList = std::make_unique<CGeneratorList>();
        for (const auto& g : d.GetGenerators()) {
            if (!VCHECK_EXPR(g != nullptr, "pGenerator != NULL", tag))
                continue;
            // Each generator is rebuilt from its text, not shared, because the design that holds
            // the original may be released when ReadExistingFile returns.
            auto p = std::make_unique<CGenerator>();
            p->Initialize();
            p->SetText(g->GetText());
            m_pGeneratorList->push_back(std::move(p));
        }
    }
    SetNumReplicates(nReps, nKind);
    SetNumReplicates(nReps, NUM_TOTAL);
    SetNumCenterPoints(d.GetNumCenterSam(), nKind);
    SetNumCenterPoints(d.GetNumCenterSam(), NUM_TOTAL);
    if (m_bExtend) {
        // The divisor is held at 1 or more so that the divisions below cannot meet a zero. 24 cube
        // samples in 3 replicates give 8 per replicate.
        const int64_t r = std::max<int64_t>(GetNumReplicates(NUM_EXISTING), 1);
        if (m_nExiType == IDCD_MIXTURE || m_nExiType == IDCD_D_OPTIMAL_NON_MIX) {
            m_MixAndDOptDes.m_nExiPointsPerReplicate = int32_t(d.GetNumCubeSam() / r);
        } else {
            m_nNumCubeExisting = m_nNumCubeKept = int32_t(d.GetNumCubeSam() / r);
            m_nNumStarExisting = int32_t(d.GetNumStarSam() / r);
        }
    }
    // Unlike the counts above, this one covers all replicates. The sum is formed in 64 bits so
    // that the additions cannot overflow. Rerandomize later uses it to find the first added
    // sample.
    m_nNumSamExisting = int32_t(int64_t(d.GetNumCubeSam()) + d.GetNumStarSam() + d.GetNumCenterSam() +
                                d.GetNumRefSamReplicates());

    const CMatrix* m = d.GetRawDataMatrix();
    if (!VCHECK_EXPR(m != nullptr, "pMI != NULL", tag))
        return false;
    const CNameList& names = m->GetColNames();
    m_ProcVarNames.clear();
    m_MixVarNames.clear();
    m_nDoptOption1 = m_nDoptOption2 = 0;
    m_nExiDoptOption1 = d.GetResInfoValue();
    m_nResolution = d.GetResolution();
    m_nNumCubeSamples = int32_t(d.GetNumCubeSam() / nReps);
    m_nExiDoptOption2 = d.GetDesignSetting();
    m_nExiDesignOption = d.GetDesignSetting();

    bool bStarTaken = false;
    CVar tmp;
    tmp.Initialize();
    const auto& props = d.GetVarPropsList();
    for (size_t c = 0; c < props.size() && c < names.size(); ++c) {
        if (!VCHECK_EXPR(props[c] != nullptr, "pVarProps != NULL", tag))
            return false;
        tmp = static_cast<const CVarProps&>(*props[c]);
        // tmp is reused for every column, so the flags and the name are set afresh here and do not
        // carry over from the column before.
        tmp.m_bIsNew = bNew;
        tmp.m_NewLevelFlags.clear();
        tmp.m_sName = names[c]->GetName();
        if (tmp.GetVarType() == VAR_DESIGNED) {
            const bool bMix = tmp.GetDataType() == DT_MIXTURE;
            if (bMix) {
                tmp.m_nVarIndex = int32_t(m_MixVarNames.size());
                m_MixVarNames.push_back(tmp.m_sName);
            } else {
                // Process variables are numbered after the mixture variables: with 3 mixture
                // variables in the design, the first process variable gets index 3.
                tmp.m_nVarIndex = int32_t(m_ProcVarNames.size()) + d.GetNumMixVars();
                m_ProcVarNames.push_back(tmp.m_sName);
            }
            if (tmp.GetVarLevelType() == VL_TWO_LEVEL && tmp.GetNumLevels() > 2) {
                if (!bStarTaken && tmp.GetNumLevels() == 5) {
                    // The star distance is measured in units of the distance from centre to low.
                    // Low 10, centre 20 and low star 6 give (6 - 20) / (10 - 20) = 1.4. The first
                    // variable with a usable result decides, and later ones are not consulted.
                    const float low = LevelValue(tmp, LVL_2L_LOW), centre = LevelValue(tmp, LVL_2L_CENTER),
                                star = LevelValue(tmp, LVL_2L_LOWSTAR);
                    // A centre equal to the low level gives no distance: the rotatable one stays.
                    const float den = low - centre;
                    if (den != 0.0f && !IsMiss(low) && !IsMiss(centre) && !IsMiss(star)) {
                        const float f = (star - centre) / den;
                        if (std::isfinite(f)) {
                            m_fStarDistance = f;
                            bStarTaken = true;
                        }
                    }
                }
                // The cut to two levels has to wait until the star distance is taken, which needs
                // levels that go here. It comes before the flags are sized, so there is one flag
                // for each remaining level.
                tmp.GetLevels().resize(2);
            }
            tmp.m_NewLevelFlags.assign(size_t(tmp.GetNumLevels()), bNew ? 1 : 0);
            if (bMix) {
                m_MixAndDOptDes.m_MixVarArray.push_back(tmp);
            } else {
                m_DesVarArray.push_back(tmp);
                if (m_bExtend)
                    ++m_nNumDesVarsExisting;
            }
        } else {
            tmp.m_nVarIndex = int32_t(m_NonDesVarArray.size());
            // For an extension the variable's count is taken from the first reserved slot of its
            // properties.
            if (m_bExtend)
                tmp.m_nVarCount = tmp.GetReserved(0);
            m_NonDesVarArray.push_back(tmp);
            if (m_bExtend)
                ++m_nNumNonDesVarsExisting;
        }
    }
    // Only after the loop is it known that no variable gave a usable distance, be it for missing
    // values, another number of levels or a zero denominator.
    if (m_nDesignType == IDCD_CENCOMP && !bStarTaken)
        m_fStarDistance = GetStarDistance(0);
    GetDefaultNumCenterPoints(true);

    for (const auto& r : d.GetRefPoints()) {
        if (!VCHECK_EXPR(r != nullptr, "pRefPoint != NULL", tag))
            continue;
        m_RefPointArray.emplace_back(r->GetName(), r->GetNumber(), bNew, m_bExtend ? r->GetNumber() : 0);
    }
    m_bHasEmptyResponses = CheckForMissingValues(&d);

    CMixAndDOptDes& mx = m_MixAndDOptDes;
    mx.m_fMixSum = d.GetMixSum();
    // A stored degree of 0 is raised to 1 here, while m_nExiLatticeDegree below takes the value as
    // stored.
    mx.m_nLatticeDegree = std::max(d.GetLatticeDegree(), 1);
    mx.m_bInteriorPoints = d.GetAxialPts();
    mx.m_bEndPoints = d.GetEndPts();
    // Emptied first, so that terms of an earlier model do not mix with those of the design.
    m_ModelTerms.RemoveAll();
    d.GetVarInteractions().ReadSelectedInteractions(d.GetNumDesignVar(), &m_ModelTerms);
    if (m_bExtend)
        m_nSlackVariable = d.GetMixOption();
    mx.m_bAllCombinations = d.GetPredefinedSetsFlag();

    // Constraints: a column belongs to the group of its first coefficient that is not zero.
    const int32_t nMix = int32_t(mx.m_MixVarArray.size()), nProc = int32_t(m_DesVarArray.size());
    // Each column is one constraint. Rows 0 to h - 2 hold the coefficients, mixture variables
    // before process variables, and row h - 1 holds a closing value that goes along with the
    // column.
    const CMatrix& c = d.GetMixConstraints();
    const int32_t h = c.GetHeight(), w = c.GetWidth();
    std::vector<int32_t> mixCols, procCols;
    if (h >= 1)
        for (int32_t j = 0; j < w; ++j)
            for (int32_t i = 0; i < h - 1; ++i) {
                const float f = c.GetValue(c.GetStartCol() + j, c.GetStartRow() + i, c.GetStartPln());
                // A coefficient below this threshold counts as zero. With 3 mixture variables, a
                // column that starts in row 1 is a mixture constraint and one that starts in row 4
                // is a process constraint. The break keeps a column out of the second group, and a
                // column of zeros joins neither.
                if (std::fabs(f) >= 1.1920929e-07f) {
                    (i < nMix ? mixCols : procCols).push_back(j);
                    break;
                }
            }
    // Copies a block of coefficient rows for the chosen columns and puts the matrix's last row
    // beneath it. With 3 mixture variables, 2 process variables and h = 6, the process constraints
    // take rows 3 and 4, and row 5 becomes their row 2. The resulting row count, variables plus
    // one, is what InitializeDoptArray checks for.
    auto copy = [&](CFloatArray& a, const std::vector<int32_t>& cols, int32_t nFirstRow, int32_t nRows) {
        a.FreeArray();
        a.SetSize(nRows + 1, int32_t(cols.size()));
        // Coefficients beyond the height of the matrix are not copied and stay at this zero.
        if (!cols.empty())
            a.Fill(0.0f);
        for (size_t k = 0; k < cols.size(); ++k) {
            const int32_t j = c.GetStartCol() + cols[k];
            for (int32_t i = 0; i < nRows && nFirstRow + i < h - 1; ++i)
                a.ElementAt(i, int32_t(k)) = c.GetValue(j, c.GetStartRow() + nFirstRow + i, c.GetStartPln());
            a.ElementAt(nRows, int32_t(k)) = c.GetValue(j, c.GetStartRow() + h - 1, c.GetStartPln());
        }
    };
    copy(mx.m_ConstrArray, mixCols, 0, nMix);
    copy(m_ConstrArray, procCols, nMix, nProc);
    // The two flags are only raised here. A design without constraints leaves the setting as it
    // was.
    if (!mixCols.empty())
        mx.m_bUseConstraints = true;
    if (!procCols.empty())
        m_bUseConstraints = true;

    if (m_nDesignType == IDCD_MIXTURE) {
        // The file type decides the existing kind and, except for the D-optimal mixture, the
        // purpose too. The two numberings differ: kind 2 goes with purpose 3, and kind 3 with
        // purpose 2.
        switch (d.GetFileTypeCode()) {
        case FTC_DATA_DES_LATTICE:
            mx.m_nExiMixDesignKind = 1;
            mx.m_nMixPurpose = 1;
            mx.m_nExiLatticeDegree = d.GetLatticeDegree();
            break;
        case FTC_DATA_DES_CENTROID:
            mx.m_nExiMixDesignKind = 2;
            mx.m_nMixPurpose = 3;
            mx.m_bExiInteriorPoints = d.GetAxialPts();
            break;
        case FTC_DATA_DES_AXIAL:
            mx.m_nExiMixDesignKind = 3;
            mx.m_nMixPurpose = 2;
            mx.m_bExiEndPoints = d.GetEndPts();
            break;
        case FTC_DATA_DES_DOPTMIXTURE:
            mx.m_nExiMixDesignKind = 4;
            break;
        default:
            VCHECK_EXPR(false, "FALSE", tag);
            break;
        }
        // Extending to a centroid or a lattice changes the target kind, while the existing kind
        // keeps describing the file. Otherwise the target copies the existing kind, so this has to
        // follow the switch.
        if (m_nExtend == DES_EXT_TO_CENTROID) {
            mx.m_nMixDesignKind = 2;
            mx.m_nMixPurpose = 3;
        } else if (m_nExtend == DES_EXT_TO_LATTICE) {
            mx.m_nMixDesignKind = 1;
            mx.m_nMixPurpose = 1;
        } else {
            mx.m_nMixDesignKind = mx.m_nExiMixDesignKind;
        }
    }
    // Done last, so that what the reading itself has written does not count as a changed setting.
    m_bSettingsChanged = false;
    return true;
}
