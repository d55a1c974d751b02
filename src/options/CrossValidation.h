#pragma once
// The cross-validation scheme of one calibration set-up: the samples to distribute over
// segments, the method (SS_RANDOM .. SS_CATVAR, base/Codes.h), the number of segments, the
// category variable of the category method, and the checks and fallbacks that run before an
// analysis. The set-up dialog edits a copy; the sheet writes segment k + 1 as the segment code of
// the samples of the k-th segment into its sample property list.
//
// Random segments are drawn once per scheme: the first random build draws with a fresh seed and
// keeps the draw and the seed; later builds over the same samples and segment count give the same
// segments. ForgetRandomDraw asks for a new draw, SetRandomSeed reproduces one.
//
// Archive form: interval text of the samples; int32 marks; uint16 count and the interval text of
// every kept segment; uint16 count and the int32 entries of the category levels; int32 method,
// number of segments, manual segment count, category index, method used, category variable,
// leverage-correction flag. Reading checks every count against the bytes left and every text,
// and changes the scheme only when all was read.

#include "platform/Object.h"
#include "sets/Set.h"

#include <cstdint>
#include <string>
#include <vector>

class CDirectory;
class CRawData;

namespace opt {
class CVarPropsList;
class CSamPropsList;
} // namespace opt

/// Message identifiers of the cross-validation checks.
enum : uint32_t {
    IDS_CV_MORE_SEGMENTS_THAN_SAMPLES = 10089,
    IDS_CV_SEGMENTS_MUST_BE_ABOVE_ONE = 10090,
    IDS_CV_NOT_ENOUGH_SAMPLES = 10091,
    IDS_CV_ONE_MANUAL_SEGMENT = 10094,
    IDS_CV_USING_FULL = 10095,
    IDS_CV_USING_RANDOM_ONE_EACH = 10096,
    IDS_CV_CATVAR_NOT_FOUND = 10097,
    IDS_CV_TOO_FEW_IN_SEGMENT = 10104,
    IDS_CV_TOO_FEW_SEGMENTS = 10109,
    IDS_CV_REDUCING_SEGMENTS = 10110,
    IDS_CV_TOO_FEW_IN_SEGMENT_CHANGE = 10111,
    IDS_CV_CHANGE_TO_LEVERAGE = 10112,
    IDS_CV_USING_RANDOM_PER_SEGMENT = 10183,
    IDS_CV_USING_RANDOM_MAX_20 = 10184,
    IDS_CV_OUT_OF_LEVEL = 10950,
};

class CCrossValidation : public plat::CObject {
    DECLARE_SERIAL(CCrossValidation)

public:
    /// Marks of m_nFlags.
    static constexpr int32_t CVF_METHOD = 0x02, CVF_NUMSEG = 0x04, CVF_MANSEG = 0x08, CVF_CATVAR = 0x10;
    /// Bits of CheckValues' nFlags.
    static constexpr uint32_t CHECK_SEGMENTS = 0x01, CHECK_CATVAR = 0x02;

    CCrossValidation() = default;
    /// Copies what the set-up dialog edits and the draw; not the segment and level arrays nor
    /// the leverage-correction flag.
    CCrossValidation(const CCrossValidation& other) { *this = other; }
    CCrossValidation& operator=(const CCrossValidation& other);
    ~CCrossValidation() override = default;

    // --- set-up and access ---
    /// Checks "pRawData != NULL", "pVarPropsList != NULL", "pSamPropsList != NULL"; stored anyway.
    void Initialize(CRawData* pRawData, opt::CVarPropsList* pVarPropsList, opt::CSamPropsList* pSamPropsList);
    /// The samples to distribute: samples minus excluded.
    void SetSamSet(const CSet& samples, const CSet& excluded);
    const CSet& GetSamSet() const { return m_SamSet; }
    /// Sets the method; SS_FULL also stores the number of samples as segment count (no mark).
    void SetMethod(int32_t nMethod);
    /// The method, or (none set) the default stored: SS_RANDOM above 20 samples, else SS_FULL.
    int32_t GetMethod();
    void SetNumberOfSegments(int32_t n);
    int32_t GetNumberOfSegments();
    void SetNumOfManSegments(int32_t n);
    int32_t GetNumOfManSegmentsSet() const { return m_nNumOfManSeg; }
    void SetCategoryVar(int32_t nVar);
    int32_t GetCategoryVar() const { return (m_nFlags & CVF_CATVAR) ? m_nCategoryVar : 0; }
    void SetFlags(int32_t nFlags) { m_nFlags = nFlags; }
    int32_t GetFlags() const { return m_nFlags; }
    bool IsChangedToLevCorr() const { return m_bChangedToLevCorr; }

    /// Written by the set-up dialog, read by the sheet.
    int32_t m_nCatVarIndex = 0;
    int32_t m_nMethodUsed = 1;

    // --- segments ---
    /// Builds the segments of the current method into SetArray[0 .. n-1] and returns n.
    int32_t CreateSamples(std::vector<CSet>& SetArray);
    int32_t CreateSamples_111222333(std::vector<CSet>& SetArray, int32_t nNumberOfSegments);
    int32_t CreateSamples_123123123(std::vector<CSet>& SetArray, int32_t nNumberOfSegments);
    int32_t CreateSamples_Random(std::vector<CSet>& SetArray, int32_t nNumberOfSegments);
    int32_t CreateSamples_Manual(std::vector<CSet>& SetArray);
    /// Segments by the levels of category variable nCategoryVar. A sample whose value is not a
    /// level index of the variable is left out of every segment and counted (GetNumOutOfLevel).
    int32_t InsertSamples_CatVar(std::vector<CSet>& SetArray, int32_t nCategoryVar);
    int32_t GetNumOfManualSegments();
    int32_t GetMaxSegmentSize();
    /// Writes code i + 1 for the samples of element i; false at the first empty element, and
    /// (after telling which) when a sample of the scheme is then in no segment.
    bool ApplyManualSegments(const std::vector<CSet>& SetArray);
    /// Writes code k + 1 for the samples of SetArray[k], k < n, into the sample property list;
    /// after a category build the samples left out (GetOutOfLevelSamples) get
    /// SRC_FROZEN_CAL_SAMPLE, so that they are calibrated on and never validated. False, after
    /// telling which, when a sample of the scheme is then in no segment.
    bool ApplySegmentCodes(const std::vector<CSet>& SetArray, int32_t n);
    /// Every sample of the scheme carries a segment (code 1 or above) or is a frozen calibration
    /// sample; otherwise the first that does not is named (unless bSilent) and the answer is false.
    bool CheckSegmentCodes(bool bSilent) const;
    /// The category level of each segment of the last category build (-1: missing values).
    const std::vector<int32_t>& GetCatLevelArray() const { return m_CatLevelArray; }
    /// Samples of the last category build whose value was no level index of the variable.
    const CSet& GetOutOfLevelSamples() const { return m_OutOfLevel; }
    std::vector<CSet>& GetSegmentArray() { return m_SegmentArray; }

    // --- the random draw ---
    /// Fixes the seed of the next random draw and forgets the kept draw.
    void SetRandomSeed(uint32_t nSeed);
    /// The seed of the kept draw (or of the next one after SetRandomSeed); 0 when none.
    uint32_t GetRandomSeed() const { return m_nSeed; }
    bool HasRandomDraw() const { return m_bHasDraw; }
    /// The next random build draws again, with a fresh seed.
    void ForgetRandomDraw();

    // --- checks ---
    /// True when cross validation can run, possibly after a change the user accepted.
    bool CheckValues(uint32_t nFlags, const CSet* pCatVarSet, bool bAllowChange, bool bSilent);
    bool CheckNumberOfSegments(int32_t nSegments, bool bAllowChange, bool bSilent);
    bool ChangeToFullOrRandom(uint32_t nReasonId, bool bAllowChange, bool bSilent);

    // --- settings ---
    /// The table's data defaults, section "DIALOG\ANALYSIS" (the argument is not used).
    void LoadContext(const char* pszSection);
    void SaveContext(const char* pszSection);
    /// The given directory and section.
    void LoadContext(const char* pszSection, CDirectory* pDir);
    void SaveContext(const char* pszSection, CDirectory* pDir) const;

    void Serialize(plat::CArchive& ar) override;
    /// Takes every value of a scheme just read; the three pointers stay.
    void TakeLoaded(CCrossValidation& loaded);

private:
    /// Empties SetArray and gives it max(100, n) empty sets.
    static void PrepareArray(std::vector<CSet>& SetArray, int32_t n);
    int32_t N() const { return m_SamSet.GetSize(); }

    CSet m_SamSet;
    int32_t m_nFlags = 0;
    std::vector<CSet> m_SegmentArray;
    std::vector<int32_t> m_CatLevelArray;
    int32_t m_nCVSMethod = 0;
    int32_t m_nNumOfSeg = 0;
    int32_t m_nNumOfManSeg = 0;
    int32_t m_nCategoryVar = 0;
    bool m_bChangedToLevCorr = false;
    CRawData* m_pRawData = nullptr;
    opt::CVarPropsList* m_pVarPropsList = nullptr;
    opt::CSamPropsList* m_pSamPropsList = nullptr;
    CSet m_OutOfLevel;

    // The kept random draw and what it was drawn for.
    uint32_t m_nSeed = 0;
    bool m_bSeedFixed = false;
    bool m_bHasDraw = false;
    std::string m_sDrawSamples;
    int32_t m_nDrawSegments = 0;
    std::vector<CSet> m_Draw;
};

/// Shows a message of the option checks by identifier, with up to two numbers or a text in place
/// of its "%i" or "%s"; returns the button. Used by the schemes and their dialogs.
int OptionMessage(uint32_t nId, unsigned nType, const std::string& sArg = {});
/// The text of an option message identifier ("" when unknown).
std::string OptionText(uint32_t nId);
/// The text with its "%i" and "%s" replaced by the arguments in order.
std::string FormatOptionText(uint32_t nId, const std::vector<std::string>& args);
