// Extending an existing design: the new design object of the class the extension needs, the
// wizard's changes of variables, levels and reference points, the samples kept, and completion.
//
// A conversion into another design class goes through a copy of the existing design in the
// process's private temporary folder; the user's folder is only read.

#include "design/DesignDlgs.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/Hourglass.h"
#include "base/MissingValue.h"
#include "design/DesignClasses.h"
#include "design/DoptDsg.h"
#include "design/FracFactDsg.h"
#include "design/SimplexDsg.h"
#include "matrix/Matrix.h"
#include "platform/TempFiles.h"
#include "sets/BitSet.h"
#include "store/FIB.h"
#include "store/KestStdFile.h"
#include "store/SAQueue.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

// The only two extension kinds for which the code below picks samples to keep and drops rows.
// Callers pass either the member m_nExtend or the kind the wizard asked for, and the two can
// differ once CreateNewDesignFromExistingDesign() has changed the member.
bool IsToFullOrCcd(int32_t n)
{
    return n == DES_EXT_TO_FULL || n == DES_EXT_TO_CCD;
}

/// "Cube" + the point number in three digits ("XXX" outside 0..999) + the replicate letters.
std::string CubeName(int64_t nPoint, int32_t nRepl)
{
    std::string s = "Cube";
    if (nPoint < 0 || nPoint > 999) {
        s += "XXX";
    } else {
        // The range check above leaves one to three digits, so 3 - n.size() cannot wrap below
        // zero. Point 7 gives "Cube007" and point 42 gives "Cube042", each followed by its
        // replicate letters.
        const std::string n = std::to_string(nPoint);
        s += std::string(3 - n.size(), '0') + n;
    }
    return s + ReplicateLetters(nRepl);
}

/// Removes the temporary copy and its companions when it goes out of scope.
struct STempCopy {
    std::string path;
    // An empty path means no copy was made. The error_code form of remove() reports failure
    // without throwing, which a destructor needs, and a companion file that was never written is
    // not an error.
    ~STempCopy()
    {
        if (path.empty())
            return;
        std::error_code ec;
        for (const std::string& p : {path, CFIB::GetNotesFileName(path), CFIB::GetLogFileName(path)})
            if (!p.empty())
                std::filesystem::remove(p, ec);
    }
};

} // namespace

// Rewrites a run order for the numbering that holds once the dropped samples are gone. below[s]
// counts the dropped samples up to and including s, and each survivor moves down by that count.
// With seq {4, 1, 3, 2} and sample 2 dropped, the result is {3, 1, 2}. Entries below 1 are left
// out, and an empty sequence gives an empty result.
std::vector<int32_t> CorrectRunOrder(const std::vector<int32_t>& seq, const CSet& dropped)
{
    int32_t nMax = 0;
    for (int32_t v : seq)
        nMax = std::max(nMax, v);
    std::vector<int32_t> below(size_t(nMax) + 2, 0);
    for (int32_t s = 1; s <= nMax; ++s)
        below[size_t(s)] = below[size_t(s - 1)] + (dropped.HasMember(s) ? 1 : 0);
    std::vector<int32_t> out;
    for (int32_t v : seq)
        if (v >= 1 && !dropped.HasMember(v))
            out.push_back(v - below[size_t(v)]);
    return out;
}

// --- samples to keep and the wizard's changes --------------------------------------------------------------

CSet CDesignDlgs::GetSamplesToKeep(const CBaseDesign* pExiDesign, bool bCubeSamplesOnly) const
{
    const char* tag = "CDesignDlgs::GetSamplesToKeep";
    if (!VCHECK_EXPR(pExiDesign != nullptr, "pExiDesign", (std::string(tag) + "-1").c_str()) ||
        !VCHECK_EXPR(GetExiType() == IDCD_FRACTFACT, "GetExiType() == IDCD_FRACTFACT",
                     (std::string(tag) + "-2").c_str()) ||
        !VCHECK_EXPR(IsToFullOrCcd(GetExtend()),
                     "GetExtend() == DES_EXT_TO_FULL || GetExtend() == DES_EXT_TO_CCD",
                     (std::string(tag) + "-3").c_str()))
        return CSet();
    const int32_t N = pExiDesign->GetNumSam();
    CSet keep;
    if (N > 0)
        keep.AddInterval(1, N);
    const CMatrix* m = pExiDesign->GetRawDataMatrix();
    if (!VCHECK_EXPR(m != nullptr, "pMatrix", (std::string(tag) + "-5").c_str()))
        return keep;
    for (size_t i = 0; i < m_DesVarArray.size(); ++i) {
        const CVar& v = m_DesVarArray[i];
        // The index in m_DesVarArray doubles as the matrix column offset, so this must run while
        // the deleted variables still have their columns.
        if (!v.m_bDelete || v.m_KeepOutLevels.empty() || int32_t(i) >= m->GetWidth())
            continue;
        for (int32_t r = 0; r < m->GetHeight() && r < N; ++r) {
            const float f =
                m->GetValue(m->GetStartCol() + int32_t(i), m->GetStartRow() + r, m->GetStartPln());
            // Design columns hold zero-based level indices as floats, while keep-out levels count
            // from 1: a stored 1.0 is tested as level 2. The range test comes before the cast
            // because converting a float that does not fit an int32_t is undefined. Matrix rows
            // count from 0 and samples from 1, hence r + 1.
            if (!IsMiss(f) && f >= 0.0f && f < 1e6f && v.IsKeepOutLevel(int32_t(f) + 1))
                keep.Remove(r + 1);
        }
    }
    if (bCubeSamplesOnly) {
        CSet cube;
        for (int32_t s = 1; s <= N; ++s)
            if (pExiDesign->GetSamPropsList()[size_t(s - 1)]->GetSampleType() == DPT_CUBE)
                cube.Add(s);
        keep = CSet::Intersection(keep, cube);
    }
    return keep;
}

// Applies the wizard's deletions and new non-design variables to the loaded design, so that its
// columns line up with the wizard's arrays before UpdateVariableProperties() walks both. A
// deletion that fails its check is skipped and the others still go ahead.
void CDesignDlgs::PreOperations(CBaseDesign* pExiDesign)
{
    if (!VCHECK_EXPR(pExiDesign != nullptr, "pExiDesign", "CDesignDlgs::PreOperations() 1"))
        return;
    // In a mixture design the mixture variables come first, so the positions of the design
    // variables are shifted by their number.
    const int32_t nOffset = m_nDesignType == IDCD_MIXTURE ? int32_t(m_MixAndDOptDes.m_MixVarArray.size()) : 0;
    // Runs from the last variable to the first, because each deletion moves the later columns down
    // and would make the remaining indices wrong.
    for (int32_t i = int32_t(m_DesVarArray.size()) - 1; i >= 0; --i) {
        const CVar& v = m_DesVarArray[size_t(i)];
        if (!v.m_bDelete)
            continue;
        if (!VCHECK_EXPR(!v.IsNew(), "!DesVarArray[nIndex].IsNew()", "CDesignDlgs::PreOperations() 2") ||
            !VCHECK_EXPR(pExiDesign->ExtDeleteVariablesAllowed(), "pExiDesign->ExtDeleteVariablesAllowed()",
                         "CDesignDlgs::PreOperations() 3"))
            continue;
        // The two calls count differently: DeleteVar() takes a position from 1 and
        // ExtDeleteVariable() an index from 0. With three mixture variables and i = 1 they receive
        // 5 and 4 for the same variable.
        pExiDesign->DeleteVar(nOffset + i + 1);
        pExiDesign->ExtDeleteVariable(nOffset + i);
    }
    for (const CVar& v : m_NonDesVarArray)
        if (v.m_bIsNew)
            pExiDesign->ExpandWidth(1, v, v.m_sName.c_str());
}

// Hands the reference points to the design in two groups. Points it already has go first, with
// only the number of samples to add; points new in the wizard follow with their full number.
void CDesignDlgs::UpdateReferenceSamples(CBaseDesign* ApNewDesign)
{
    if (!VCHECK_EXPR(ApNewDesign != nullptr, "ApNewDesign", "CDesignDlgs::UpdateReferenceSamples()-1"))
        return;
    CRefPointList list;
    for (const CDesRefPoint& r : m_RefPointArray)
        if (!r.m_bIsNew) {
            auto p = std::make_unique<CRefPoint>();
            p->Initialize();
            p->SetName(r.GetName());
            // Only the increase is passed on: a point raised from 2 samples to 5 asks for 3 more.
            // An unchanged point stays in the list with 0.
            p->SetNumber(r.GetNumber() - r.m_nOrgNumber);
            list.push_back(std::move(p));
        }
    if (!list.empty())
        ApNewDesign->ExtAddReferenceSamples(list);
    list.clear();
    for (const CDesRefPoint& r : m_RefPointArray)
        if (r.m_bIsNew) {
            auto p = std::make_unique<CRefPoint>();
            p->Initialize();
            p->SetName(r.GetName());
            p->SetNumber(r.GetNumber());
            list.push_back(std::move(p));
        }
    if (!list.empty())
        ApNewDesign->ExtAddReferencePoints(list);
}

// Copies the wizard's variable records over the properties and column names of the new design. The
// mixture variables at the front are left alone; after them d walks the designed variables and e
// the non-design ones, so the relative order in the design and in the wizard's arrays must agree.
void CDesignDlgs::UpdateVariableProperties(CBaseDesign* ApNewDesign)
{
    const char* tag = "CDesignDlgs::UpdateVariableProperties()";
    if (!VCHECK_EXPR(ApNewDesign != nullptr, "ApNewDesign", tag))
        return;
    CVarPropsList& props = ApNewDesign->GetVarPropsList();
    CMatrix* m = ApNewDesign->GetRawDataMatrix();
    if (!VCHECK_EXPR(m != nullptr, "pMI", tag))
        return;
    CNameList& names = m->GetColNames();
    const size_t nMix = m_MixAndDOptDes.m_MixVarArray.size();
    if (!VCHECK_EXPR(props.size() >= nMix && names.size() >= nMix, "pos != NULL", tag))
        return;
    const bool bTwoLevel = AllDesVarsTwoLevel();
    size_t d = 0, e = 0;
    for (size_t k = 0; nMix + k < props.size() && nMix + k < names.size(); ++k) {
        CVarProps* p = props[nMix + k].get();
        if (!VCHECK_EXPR(p != nullptr, "pVarProps", tag))
            return;
        if (p->GetVarType() == VAR_DESIGNED) {
            // PreOperations() has removed deleted variables from the design, but the wizard's
            // array still lists them. With A, B and C where B is deleted, the second designed
            // column must pair with C.
            while (d < m_DesVarArray.size() && m_DesVarArray[d].m_bDelete)
                ++d;
            if (!VCHECK_EXPR(d < m_DesVarArray.size(), "nDesVar < m_DesVarArray.GetSize()", tag))
                return;
            const CVar& rec = m_DesVarArray[d];
            // A two-level variable listing more than two levels carries a centre level as well.
            // This has to be read before the assignment below overwrites the properties;
            // AppendCentreLevel() then puts the centre back for mixture and D-optimal designs,
            // also when the wizard asks for centre points.
            const bool bHadCentre = p->GetVarLevelType() == VL_TWO_LEVEL && p->GetNumLevels() > 2;
            *p = static_cast<const CVarProps&>(rec);
            if ((m_nDesignType == IDCD_MIXTURE || m_nDesignType == IDCD_D_OPTIMAL_NON_MIX) &&
                p->GetVarLevelType() == VL_TWO_LEVEL &&
                (bHadCentre || GetNumCenterPoints(NUM_TOTAL, false) > 0))
                AppendCentreLevel(*p);
            names[nMix + k]->SetName(rec.m_sName);
            // The other design classes get their star and centre levels here, since the copied
            // record holds just the wizard's own levels. This applies only to continuous
            // variables, and only when every design variable has two levels.
            if (bTwoLevel && p->GetDataType() == DT_CONTINUOUS && m_nDesignType != IDCD_MIXTURE &&
                m_nDesignType != IDCD_D_OPTIMAL_NON_MIX)
                InsertStarAndCenterSamples(p);
            if (bTwoLevel) {
                VCHECK_EXPR(rec.GetVarLevelType() == VL_TWO_LEVEL || rec.GetVarLevelType() == VL_REAL_VALUE,
                            "VL_TWO_LEVEL || VL_REAL_VALUE", tag);
                VCHECK_EXPR(rec.GetNumLevels() == 2, "GetNumLevels() == 2", tag);
            }
            // Each flagged level is announced to the design by zero-based column and level index,
            // after the record with the enlarged level list has been copied in.
            if (rec.CountNewLevels() != 0) {
                if (m_nDesignType != IDCD_D_OPTIMAL_NON_MIX && m_nDesignType != IDCD_MIXTURE)
                    p->SetVarLevelType(VL_N_LEVEL);
                for (size_t l = 0; l < rec.m_NewLevelFlags.size(); ++l)
                    if (rec.m_NewLevelFlags[l] != 0)
                        ApNewDesign->ExtAddLevel(int32_t(nMix + k), int32_t(l));
            }
            ++d;
        } else {
            // A variable new in the wizard got its properties and name from ExpandWidth() in
            // PreOperations(), so it is passed over, but e still has to advance to keep the
            // pairing.
            if (e < m_NonDesVarArray.size() && !m_NonDesVarArray[e].m_bIsNew) {
                *p = static_cast<const CVarProps&>(m_NonDesVarArray[e]);
                names[nMix + k]->SetName(m_NonDesVarArray[e].m_sName);
            }
            ++e;
        }
    }
}

// --- the new design object
// ----------------------------------------------------------------------------------

std::unique_ptr<CBaseDesign> CDesignDlgs::CreateNewDesignFromExistingDesign(CSet& ArSamplesToKeep)
{
    const char* tag = "CDesignDlgs::CreateNewDesignFromExistingDesign()";
    ArSamplesToKeep = CSet();
    // Declared before pNew so that on an early return the design object is destroyed first and the
    // file it was loaded from is removed afterwards.
    STempCopy temp;
    std::unique_ptr<CBaseDesign> pNew;
    try {
        int32_t nExiCode = 0;
        switch (GetExiType()) {
        case IDCD_FRACTFACT:
            nExiCode = FTC_DATA_DES_FRACFACTORIAL;
            break;
        case IDCD_FULLFACT:
            nExiCode = FTC_DATA_DES_FULLFACTORIAL;
            break;
        case IDCD_CENCOMP:
            nExiCode = FTC_DATA_DES_CENTRALCOMPOSITE;
            break;
        case IDCD_D_OPTIMAL_NON_MIX:
            nExiCode = FTC_DATA_DES_DOPTIMAL;
            break;
        case IDCD_MIXTURE: {
            // One mixture type covers several file types, so the code is read from the file
            // itself. A code outside these four leaves nExiCode at 0 and the check below ends the
            // function.
            const int32_t c = CKestStdFile::GetFileTypeCode(m_sExistingDesign);
            if (c == FTC_DATA_DES_LATTICE || c == FTC_DATA_DES_CENTROID || c == FTC_DATA_DES_AXIAL ||
                c == FTC_DATA_DES_DOPTMIXTURE)
                nExiCode = c;
            break;
        }
        default:
            break;
        }
        if (!VCHECK_EXPR(nExiCode != 0, "pExiDesign != NULL", tag))
            return nullptr;
        std::unique_ptr<CBaseDesign> pExi = LoadExistingDesign(nExiCode);
        // Must come before PreOperations(), which deletes the very columns whose levels decide the
        // selection. It also precedes the switch from higher resolution to full factorial below,
        // so in that case the set stays empty and no rows are dropped later.
        if (GetExiType() == IDCD_FRACTFACT && IsToFullOrCcd(GetExtend()))
            ArSamplesToKeep = GetSamplesToKeep(pExi.get(), false);
        // Builds a fresh set on each call, because the design takes ownership of the one it is
        // given while m_OrgSams needs its own copy. A design without samples gives an empty set
        // instead of the interval 1..0.
        auto before = [&] {
            auto s = std::make_unique<CSet>();
            s->SetSetType(SET_BEFOREEXTENDSAMS);
            if (pExi->GetNumSam() > 0)
                s->AddInterval(1, pExi->GetNumSam());
            return s;
        };
        m_OrgSams = *before();
        // A resolution raised all the way is a full factorial, which is another class and so needs
        // the conversion route. The member is changed here, which is why nExtend is read only
        // afterwards and why DoExtendDesign() restores the old value at its end.
        if (GetExtend() == DES_EXT_HIGHER_RES && GetResolution() == FULL_FACT_RESOLUTION)
            m_nExtend = DES_EXT_TO_FULL;
        const int32_t nExtend = GetExtend();
        const int32_t nExiFile = pExi->GetFileTypeCode();
        if (nExtend == DES_EXT_TO_FULL || nExtend == DES_EXT_TO_CCD || nExtend == DES_EXT_TO_CENTROID ||
            nExtend == DES_EXT_TO_LATTICE) {
            // The set and the variable changes go into pExi before it is saved, so that the
            // converted design receives both through the copy.
            CBaseDesign::AddSetConditional(pExi->GetSamSets(), before());
            PreOperations(pExi.get());
            int32_t nNewCode = 0;
            bool bOk = false;
            // Each case sets the class to convert into and whether the wizard's design type and
            // the existing file type permit it. The result is tested once after the switch, before
            // anything is written to disk.
            switch (nExtend) {
            case DES_EXT_TO_FULL:
                bOk = ((m_nDesignType == IDCD_FRACTFACT && m_nResolution == FULL_FACT_RESOLUTION) ||
                       m_nDesignType == IDCD_FULLFACT) &&
                      nExiFile == FTC_DATA_DES_FRACFACTORIAL;
                nNewCode = FTC_DATA_DES_FULLFACTORIAL;
                break;
            case DES_EXT_TO_CCD:
                bOk = m_nDesignType == IDCD_CENCOMP &&
                      (nExiFile == FTC_DATA_DES_FRACFACTORIAL || nExiFile == FTC_DATA_DES_FULLFACTORIAL);
                nNewCode = FTC_DATA_DES_CENTRALCOMPOSITE;
                break;
            case DES_EXT_TO_CENTROID:
                bOk = m_nDesignType == IDCD_MIXTURE &&
                      (nExiFile == FTC_DATA_DES_LATTICE || nExiFile == FTC_DATA_DES_AXIAL);
                nNewCode = FTC_DATA_DES_CENTROID;
                break;
            default:
                bOk = m_nDesignType == IDCD_MIXTURE && nExiFile == FTC_DATA_DES_CENTROID;
                nNewCode = FTC_DATA_DES_LATTICE;
                break;
            }
            if (!VCHECK_EXPR(bOk, "existing and new design types", tag))
                return nullptr;
            // The converted copy lives in the private temporary folder, never beside the user's file.
            static const std::map<int32_t, const char*> kExt = {{FTC_DATA_DES_FULLFACTORIAL, ".02D"},
                                                                {FTC_DATA_DES_CENTRALCOMPOSITE, ".04D"},
                                                                {FTC_DATA_DES_CENTROID, ".61D"},
                                                                {FTC_DATA_DES_LATTICE, ".60D"}};
            {
                // Only the path is kept: t ends with this block, before SaveToFile() writes to the
                // same place.
                plat::CTempFile t = plat::CreateTempFile("dsg", kExt.at(nNewCode));
                temp.path = t.path;
            }
            pExi->SetCreator(CFIB::CREATOR_PROGRAM, CFIB::CREATOR_VERSION, true);
            pExi->SaveToFile(temp.path);
            RegisterDesignClasses();
            // The class codes must be registered before an object can be made from one. The new
            // class then decides through CanExtendFrom() whether it accepts the existing design,
            // before any data is loaded.
            pNew = NewDesignObject(nNewCode);
            pNew->Initialize();
            if (!VCHECK_EXPR(pNew->CanExtendFrom(*pExi), "pNewDesign->CanExtendFrom(*pExiDesign)", tag))
                return nullptr;
            // The design outlives the copy, which temp deletes on return, so the data has to be
            // held in memory rather than read from the file later.
            pNew->FastLoadFromFile(temp.path.c_str(), MDS_MEMORY, true, true, false);
        } else if (nExtend == DES_EXT_HIGHER_RES) {
            if (!VCHECK_EXPR((m_nDesignType == IDCD_FRACTFACT || m_nDesignType == IDCD_FULLFACT) &&
                                 nExiFile == FTC_DATA_DES_FRACFACTORIAL,
                             "GetDesignType() == IDCD_FRACTFACT", tag))
                return nullptr;
            // Still a fractional factorial, so no conversion is needed. A second object is loaded
            // to be changed, and pExi serves only for the checks and the sample count.
            pNew = LoadExistingDesign(FTC_DATA_DES_FRACFACTORIAL);
            CBaseDesign::AddSetConditional(pNew->GetSamSets(), before());
            PreOperations(pNew.get());
        } else if (nExtend == DES_EXT_ADD_SAMPLES || nExtend == DES_EXT_ADD_LEVELS ||
                   nExtend == DES_EXT_INC_LATTICE_DEGREE || nExtend == DES_EXT_ADD_ENDPOINTS ||
                   nExtend == DES_EXT_ADD_INTPOINTS) {
            if (!VCHECK_EXPR(m_nDesignType == m_nExiType, "GetDesignType() == GetExiType()", tag))
                return nullptr;
            bool bAllowed = false;
            // Lists which extension kinds each existing file type accepts within its own class.
            // Adding samples is open to all the types listed, while the other kinds depend on the
            // type; an unlisted type keeps bAllowed false.
            switch (nExiFile) {
            case FTC_DATA_DES_FRACFACTORIAL:
            case FTC_DATA_DES_CENTRALCOMPOSITE:
            case FTC_DATA_DES_DOPTIMAL:
            case FTC_DATA_DES_DOPTMIXTURE:
                bAllowed = nExtend == DES_EXT_ADD_SAMPLES;
                break;
            case FTC_DATA_DES_FULLFACTORIAL:
                bAllowed = nExtend == DES_EXT_ADD_SAMPLES || nExtend == DES_EXT_ADD_LEVELS;
                break;
            case FTC_DATA_DES_LATTICE:
                bAllowed = nExtend == DES_EXT_ADD_SAMPLES || nExtend == DES_EXT_INC_LATTICE_DEGREE ||
                           nExtend == DES_EXT_ADD_LEVELS;
                break;
            case FTC_DATA_DES_CENTROID:
                bAllowed = nExtend == DES_EXT_ADD_SAMPLES || nExtend == DES_EXT_ADD_INTPOINTS ||
                           nExtend == DES_EXT_ADD_LEVELS;
                break;
            case FTC_DATA_DES_AXIAL:
                bAllowed = nExtend == DES_EXT_ADD_SAMPLES || nExtend == DES_EXT_ADD_ENDPOINTS ||
                           nExtend == DES_EXT_ADD_LEVELS;
                break;
            default:
                break;
            }
            if (!VCHECK_EXPR(bAllowed, "extension kind of the existing design", tag))
                return nullptr;
            pNew = LoadExistingDesign(nExiFile);
            CBaseDesign::AddSetConditional(pNew->GetSamSets(), before());
            PreOperations(pNew.get());
        } else {
            VCHECK_EXPR(false, "FALSE", tag);
            return nullptr;
        }
    } catch (const std::exception& e) {
        ShowRoadError(e);
        return nullptr;
    }
    return pNew;
}

// Creates the new design and applies the wizard's changes up to, but not including, the filling in
// of samples, randomization and sample sets, which CompleteCreationOfExtendedDesign() does.
// AnExtend is the kind the user asked for, while m_nExtend may have been changed by the creation
// step. Returns null on failure; an error has by then been shown if an exception caused it.
std::unique_ptr<CBaseDesign> CDesignDlgs::FirstPartOfExtendingADesign(int32_t AnExtend, CSet& ArSamplesToKeep)
{
    CHourglass wait;
    if (!VCHECK_EXPR(m_pNewDesign == nullptr, "m_pNewDesign == NULL",
                     "CDesignDlgs::FirstPartOfExtendingADesign()-1"))
        return nullptr;
    ArSamplesToKeep = CSet();
    std::unique_ptr<CBaseDesign> d;
    try {
        d = CreateNewDesignFromExistingDesign(ArSamplesToKeep);
        if (!d)
            return nullptr;
        UpdateReferenceSamples(d.get());
        // Unequal sizes mean that at least one existing sample sits at a keep-out level. The
        // conversion runs before ExtAddCenterSamples() below, so that the centre samples about to
        // be added cannot be turned into reference samples.
        if (m_bDropExistingCenter && GetExiType() == IDCD_FRACTFACT && IsToFullOrCcd(AnExtend) &&
            m_OrgSams.GetSize() != ArSamplesToKeep.GetSize())
            d->ConvertCenterSamplesToReference(true, true);
        UpdateVariableProperties(d.get());
        // A design built in two steps gets its centre samples with the chosen points.
        const int32_t n =
            IsDesignCreatedInTwoSteps() ? 0 : GetNumCenterPoints(NUM_NEW, !m_bDropExistingCenter);
        if (n > 0 && VCHECK_EXPR(d->CenterSamplesAllowed(), "pNewDesign->CenterSamplesAllowed()",
                                 "CDesignDlgs::FirstPartOfExtendingADesign()-2"))
            d->ExtAddCenterSamples(n);
        if (m_nExtend == DES_EXT_ADD_SAMPLES) {
            const int64_t r = GetNumReplicates(NUM_NEW);
            // The count is 64 bits wide and is capped at MAX_DESIGN_SAMPLES before it is narrowed
            // to the 32 bits the call takes.
            if (r > 0)
                d->ExtAddReplicates(int32_t(std::min<int64_t>(r, MAX_DESIGN_SAMPLES)));
        }
        // The steps from here on exist only in particular mixture classes. If the object is of
        // another class the cast gives null and the step is passed over without an error.
        if (m_nExtend == DES_EXT_ADD_ENDPOINTS && m_MixAndDOptDes.m_bEndPoints) {
            if (auto* a = dynamic_cast<CAxialDsg*>(d.get()))
                a->ExtAddEndPoints();
        }
        if ((m_nExtend == DES_EXT_ADD_INTPOINTS ||
             (m_nExtend == DES_EXT_TO_CENTROID && m_MixAndDOptDes.m_nExiMixDesignKind == 1)) &&
            m_MixAndDOptDes.m_bInteriorPoints) {
            if (auto* c = dynamic_cast<CCentroidDsg*>(d.get()))
                c->ExtAddIntPoints();
        }
        if (m_nExtend == DES_EXT_INC_LATTICE_DEGREE) {
            if (auto* l = dynamic_cast<CLatticeDsg*>(d.get()))
                l->ExtIncLatticeDegree(m_MixAndDOptDes.m_nLatticeDegree);
        }
        // Set only after every step has succeeded; CompleteCreationOfExtendedDesign() refuses to
        // run without it.
        m_bDesignCreationStarted = true;
    } catch (const std::exception& e) {
        ShowRoadError(e);
        return nullptr;
    }
    return d;
}

// Runs both parts of an extension in one go, for designs that do not need the user to pick points
// in between. m_pNewDesign must be empty on entry and holds the finished design when the result is
// true.
bool CDesignDlgs::DoExtendDesign()
{
    if (!VCHECK_EXPR(m_pNewDesign == nullptr, "m_pNewDesign == NULL", "CDesignDlgs::DoExtendDesign()-1") ||
        !VCHECK_EXPR(!IsDesignCreatedInTwoSteps(), "!IsDesignCreatedInTwoSteps()",
                     "CDesignDlgs::DoExtendDesign()-2"))
        return false;
    CSet keep;
    CHourglass wait;
    const int32_t nExtend = m_nExtend;
    bool bResult = false;
    try {
        if (auto d = FirstPartOfExtendingADesign(nExtend, keep)) {
            CompleteCreationOfExtendedDesign(std::move(d), nExtend, keep);
            // The completion returns nothing and can leave early on a failed check, so success is
            // read from whether it stored a design.
            bResult = m_pNewDesign != nullptr;
        }
    } catch (const std::exception& e) {
        ShowRoadError(e);
        // An exception during completion would otherwise leave the flag set from the first part,
        // although the half-built design is already destroyed.
        m_bDesignCreationStarted = false;
        bResult = false;
    }
    m_nExtend = nExtend;
    return bResult;
}

// --- completion
// --------------------------------------------------------------------------------------------------

void CDesignDlgs::CompleteCreationOfExtendedDesign(std::unique_ptr<CBaseDesign> ApDsg, int32_t AnExtend,
                                                   CSet& ArSamplesToKeep)
{
    CHourglass wait;
    if (!VCHECK_EXPR(ApDsg != nullptr, "ApDsg", "CDesignDlgs::CompleteCreationOfExtendedDesign()-1") ||
        !VCHECK_EXPR(m_bDesignCreationStarted, "m_bDesignCreationStarted",
                     "CDesignDlgs::CompleteCreationOfExtendedDesign()-2"))
        return;
    if ((m_nDesignType == IDCD_MIXTURE || m_nDesignType == IDCD_D_OPTIMAL_NON_MIX) &&
        IsDesignCreatedInTwoSteps())
        ApDsg->SetDOptimalPoints(m_MixAndDOptDes.m_DoptPoints.m_anPickedPoints,
                                 m_MixAndDOptDes.m_DoptPoints.m_nSlackVariable,
                                 m_MixAndDOptDes.m_DoptPoints.m_fConditionNo);
    ApDsg->AllocMissingSamples();
    Randomize(ApDsg.get());
    if (m_ModelTerms.GetCrossTerms().GetCount() > 0 || m_ModelTerms.GetNumSquareTerms() > 0)
        ApDsg->GetVarInteractions().WriteSelectedInteractions(m_ModelTerms);
    // The samples that did not come from the existing design (numbered before any is dropped).
    auto pNewSams = std::make_unique<CSet>();
    // Everything beyond the original samples counts as new: with 8 existing samples and 19 now,
    // the set is 9..19.
    pNewSams->SetSetType(SET_DURINGEXTENDSAMS);
    if (ApDsg->GetNumSam() > 0)
        pNewSams->AddInterval(1, ApDsg->GetNumSam());
    *pNewSams -= m_OrgSams;
    if (GetExiType() == IDCD_FRACTFACT && IsToFullOrCcd(AnExtend) && !ArSamplesToKeep.IsEmpty()) {
        // PostOperations() can return early without touching these two members, so values from an
        // earlier extension must be cleared first.
        m_bRebuildStructure = false;
        m_DroppedSams = CSet();
        PostOperations(ApDsg.get(), ArSamplesToKeep);
        if (m_bRebuildStructure) {
            // Rows were dropped: the points are built again from the rows that remain, through a
            // copy in the private temporary folder.
            m_bRebuildStructure = false;
            STempCopy temp;
            {
                plat::CTempFile t = plat::CreateTempFile("dsg", ".02D");
                temp.path = t.path;
            }
            ApDsg->SaveToFile(temp.path);
            RegisterDesignClasses();
            auto fresh = NewDesignObject(ApDsg->GetFileTypeCode());
            fresh->Initialize();
            fresh->FastLoadFromFile(temp.path.c_str(), MDS_MEMORY, true, true, false);
            // The former object is destroyed here, so pointers or references into it must not be
            // used past this line.
            ApDsg = std::move(fresh);
        }
        // The set still uses the numbers from before the deletion. If 5..8 were new and samples 3
        // and 6 were dropped, the new samples are now 4, 5 and 6.
        if (!m_DroppedSams.IsEmpty())
            pNewSams->RemoveShift(CBitSet(m_DroppedSams));
    }
    ApDsg->UpdatePredefinedSets();
    // Detaches the design from the file it was loaded from, be it the user's existing design or a
    // temporary copy that gets removed.
    ApDsg->ClearFileName();
    CBaseDesign::AddSetConditional(ApDsg->GetSamSets(), std::move(pNewSams));
    m_pNewDesign = std::move(ApDsg);
    m_bDesignCreationStarted = false;
}

// Tops up the set of samples to keep until each cube point has m_nNumReplicatesExisting of them.
// It only adds samples and never takes one out. Nothing happens if the design has no more
// replicates than that.
void CDesignDlgs::SelectCorrectNumberOfReplicates(CBaseDesign* ApNewDesign, CSet& ArSamplesToKeep)
{
    const char* tag = "CDesignDlgs::SelectCorrectNumberOfReplicates";
    if (!VCHECK_EXPR(ApNewDesign != nullptr, "ApNewDesign", tag) ||
        !VCHECK_EXPR(GetExiType() == IDCD_FRACTFACT, "GetExiType() == IDCD_FRACTFACT", tag) ||
        !VCHECK_EXPR(IsToFullOrCcd(GetExtend()), "DES_EXT_TO_FULL || DES_EXT_TO_CCD", tag) ||
        !VCHECK_EXPR(ArSamplesToKeep.GetSize() <= ApNewDesign->GetNumSam(),
                     "ArSamplesToKeep.GetSize() <= ApNewDesign->GetNumSam()", tag))
        return;
    const int32_t nRep = m_nNumReplicatesExisting;
    if (nRep >= ApNewDesign->GetNumReplicates())
        return;
    std::map<int32_t, std::vector<int32_t>> points;
    const auto& props = ApNewDesign->GetSamPropsList();
    for (size_t i = 0; i < props.size(); ++i) {
        const int32_t n = int32_t(i) + 1;
        const CSamProps& p = *props[i];
        // Cube samples are collected by design point for the second loop. All others are kept at
        // once, except star samples of surplus replicates: replicates count from 0, so with nRep =
        // 2 stars of replicates 0 and 1 are added and those of replicate 2 are not.
        if (p.GetSampleType() == DPT_CUBE)
            points[p.GetDesignPoint()].push_back(n);
        else if (p.GetSampleType() != DPT_STAR || p.GetReplicate() < nRep)
            ArSamplesToKeep.Add(n);
    }
    for (auto& [pt, sams] : points) {
        int32_t nNumber = 0;
        for (int32_t s : sams)
            nNumber += ArSamplesToKeep.HasMember(s) ? 1 : 0;
        VCHECK_EXPR(nNumber <= ApNewDesign->GetNumReplicates(), "nNumber <= ApNewDesign->GetNumReplicate()",
                    tag);
        // Fills up in sample order. For a point with samples 3, 11 and 19, nRep = 2 and only 11
        // kept so far, sample 3 is added and 19 is left to be dropped.
        for (size_t k = 0; k < sams.size() && nNumber < nRep; ++k)
            if (!ArSamplesToKeep.HasMember(sams[k])) {
                ArSamplesToKeep.Add(sams[k]);
                ++nNumber;
            }
    }
}

// Voids the responses of cube samples that were not kept and, if the design has more replicates
// than the existing one had, deletes the surplus rows. The deletion is reported through
// m_DroppedSams and m_bRebuildStructure, on which the caller reloads the design and renumbers its
// set.
void CDesignDlgs::PostOperations(CBaseDesign* ApNewDesign, const CSet& ArSamplesToKeep)
{
    const char* tag = "CDesignDlgs::PostOperations";
    if (!VCHECK_EXPR(ApNewDesign != nullptr, "ApNewDesign", tag) ||
        !VCHECK_EXPR(GetExiType() == IDCD_FRACTFACT, "GetExiType() == IDCD_FRACTFACT", tag) ||
        !VCHECK_EXPR(IsToFullOrCcd(GetExtend()), "DES_EXT_TO_FULL || DES_EXT_TO_CCD", tag))
        return;
    const int32_t N = ApNewDesign->GetNumSam();
    if (ArSamplesToKeep.GetSize() >= N)
        return;
    // Two sets are needed: kept holds the samples whose measurements remain valid, while selected
    // also gains the rows chosen to fill up the replicates. A row in selected but not in kept
    // stays in the design with its responses voided.
    const CSet kept = ArSamplesToKeep;
    CSet selected = ArSamplesToKeep;
    const int32_t nRep = m_nNumReplicatesExisting;
    CMatrix* m = ApNewDesign->GetRawDataMatrix();
    if (!VCHECK_EXPR(m != nullptr, "pMatrix", tag))
        return;
    const int32_t W = m->GetWidth();
    auto& props = ApNewDesign->GetSamPropsList();
    const bool bReduce = nRep >= 1 && nRep < ApNewDesign->GetNumReplicates();
    if (bReduce) {
        SelectCorrectNumberOfReplicates(ApNewDesign, selected);
        // The kept cube samples of one point become its replicates a, b, ... in sample order.
        std::map<int32_t, std::vector<int32_t>> groups;
        for (int32_t s = 1; s <= N; ++s)
            if (selected.HasMember(s) && props[size_t(s - 1)]->GetSampleType() == DPT_CUBE)
                groups[props[size_t(s - 1)]->GetDesignPoint()].push_back(s);
        for (const auto& [pt, sams] : groups)
            for (size_t k = 0; k < sams.size(); ++k) {
                const int32_t s = sams[k];
                // Design points count from 0 and names from 1. If samples 3 and 11 remain of point
                // 4, both are named Cube005, with the letters for replicates 0 and 1.
                m->GetRowNames()[size_t(s - 1)]->SetName(CubeName(int64_t(pt) + 1, int32_t(k)));
                props[size_t(s - 1)]->SetReplicate(int32_t(k));
            }
    }
    // Responses of the cube samples not kept (a dropped level, or added now) are voided.
    for (int32_t s = 1; s <= N; ++s) {
        if (props[size_t(s - 1)]->GetSampleType() != DPT_CUBE || kept.HasMember(s))
            continue;
        // Starts after the design variables, so the settings of the sample stay and only the
        // columns behind them are blanked.
        for (int32_t v = ApNewDesign->GetNumDesignVar(); v < W; ++v)
            m->SetValue(fMissing, m->GetStartCol() + v, m->GetStartRow() + s - 1, m->GetStartPln());
    }
    if (bReduce) {
        CSet drop;
        for (int32_t s = 1; s <= N; ++s)
            if (!selected.HasMember(s))
                drop.Add(s);
        // The run order loses the dropped samples; the others keep their order, renumbered.
        const std::vector<int32_t> out = CorrectRunOrder(ApNewDesign->GetSamViewSequence(), drop);
        if (!drop.IsEmpty())
            ApNewDesign->DeleteSams(drop);
        m_DroppedSams = drop;
        ApNewDesign->SetNumReplicates(nRep);
        ApNewDesign->GetSamViewSequence() = out;
        m_bRebuildStructure = true;
    }
}

// Updates the number of cube samples expected to remain when the user turns level selection on or
// off. Turning it on loads the existing design to count them; if that fails with a file error, the
// error is shown and the former count stays.
void CDesignDlgs::SetUseSelectLevel(bool bUse)
{
    m_bUseSelectLevel = bUse;
    if (!bUse) {
        m_nNumCubeKept = m_nNumCubeExisting;
        return;
    }
    try {
        std::unique_ptr<CBaseDesign> d = LoadExistingDesign(CKestStdFile::GetFileTypeCode(m_sExistingDesign));
        const CSet keep = GetSamplesToKeep(d.get(), true);
        // The count is per replicate: 8 kept cube samples in a design with 2 replicates give 4.
        // The lower bound of 1 prevents a division by zero.
        m_nNumCubeKept = keep.GetSize() / std::max(d->GetNumReplicates(), 1);
    } catch (const CExtFileException& e) {
        ShowRoadError(e);
    }
}
