#pragma once
// The test-set scheme of one calibration set-up: which selected samples form the test set, picked
// by hand (codes in the sample property list), drawn at random, or all samples of one group of a
// category or design variable, with the count check applied before the analysis runs.
//
// Random test samples are drawn once per scheme: the draw and its seed are kept and reused while
// the samples and the count stay the same (see CCrossValidation).
//
// Archive form: interval text of the samples; int32 marks and method; interval text of the
// hand-picked samples; int32 group variable, operation, level, number of samples, reserved.

#include "platform/Object.h"
#include "sets/Set.h"

#include <cstdint>
#include <string>

class CDirectory;
class CRawData;

namespace opt {
class CVarPropsList;
class CSamPropsList;
} // namespace opt

/// Method values (the set-up dialog's radio button ids).
inline constexpr int32_t TSV_RANDOM = 1096, TSV_MANUAL = 1098, TSV_GROUP = 1101;

/// Message identifiers of the test-set checks.
enum : uint32_t {
    IDS_TS_NO_TEST_SAMPLES = 10036,
    IDS_TS_TOO_MANY_TEST_SAMPLES = 10037,
    IDS_TS_NOT_ENOUGH_SAMPLES = 10087,
};

class CTestSetValidation : public plat::CObject {
    DECLARE_SERIAL(CTestSetValidation)

public:
    static constexpr int32_t TSF_METHOD = 0x01, TSF_GROUP = 0x04, TSF_NUMSAMS = 0x08;
    /// Bits of CheckValues' nFlags.
    static constexpr uint32_t CHECK_COUNT = 0x01, CHECK_GROUP = 0x02, CHECK_ANY_COUNT = 0x04;

    CTestSetValidation() = default;
    CTestSetValidation(const CTestSetValidation& other) { *this = other; }
    /// Copies every member, the pointers and the kept draw included.
    CTestSetValidation& operator=(const CTestSetValidation& other);
    ~CTestSetValidation() override = default;

    void Initialize(CRawData* pRawData, opt::CVarPropsList* pVarPropsList, opt::CSamPropsList* pSamPropsList);
    void SetSamSet(const CSet& samples) { m_SamSet = samples; }
    const CSet& GetSamSet() const { return m_SamSet; }
    void SetFlags(int32_t nFlags) { m_nFlags = nFlags; }
    int32_t GetFlags() const { return m_nFlags; }
    void SetMethod(int32_t nMethod);
    /// The method, TSV_MANUAL when none is set.
    int32_t GetMethod() const;
    /// Stores the text and codes the samples of the scheme's set in the sample property list.
    void SetManualTestSamples(const char* pszInterval);
    void GetManualTestSamples(CSet* pSet) const;
    void SetGroup(int32_t nGroupVariable, int32_t nOperation, int32_t nLevel);
    /// The stored group, or operation 0, level 1 and the smallest member of the first (else
    /// second) set given.
    int32_t GetGroup(const CSet* pFirstVars, const CSet* pSecondVars, int32_t* pnOperation,
                     int32_t* pnLevel) const;
    void SetNumOfSamples(int32_t n);
    /// The number set, else 40 % of the samples (truncated).
    int32_t GetNumOfSamples() const;

    void CreateSamples(CSet& Set);
    bool CreateGroupSamples(CSet& Set) const;
    /// Draws GetNumOfSamples() distinct samples of the set (at most all of them); see the draw above.
    void CreateRandomSamples(CSet& Set);
    int32_t GetNumOfTestSamples();

    bool CheckValues(uint32_t nFlags, bool bAllowChange, bool bSilent);
    bool CheckNumOfTestSamples(int32_t n, bool bSilent, bool bAnyCount) const;

    void SetRandomSeed(uint32_t nSeed);
    uint32_t GetRandomSeed() const { return m_nSeed; }
    bool HasRandomDraw() const { return m_bHasDraw; }
    void ForgetRandomDraw();

    /// The table's data defaults, section "DIALOG\ANALYSIS"; no "nMethod" (manual on opening).
    void LoadContext(const char* pszSection);
    void SaveContext(const char* pszSection);
    /// The given directory and section, "nMethod" included.
    void LoadContext(const char* pszSection, CDirectory* pDir);
    void SaveContext(const char* pszSection, CDirectory* pDir) const;

    void Serialize(plat::CArchive& ar) override;
    /// Takes every value of a scheme just read; the three pointers stay.
    void TakeLoaded(CTestSetValidation& loaded);

private:
    void LoadKeys(const CDirectory& dir, const char* pszSection, bool bWithMethod);
    void SaveKeys(CDirectory& dir, const char* pszSection, bool bWithMethod) const;

    CSet m_SamSet;
    int32_t m_nFlags = 0;
    int32_t m_nMethod = 0;
    CSet m_TestSamSet;
    int32_t m_nGroupVariable = 0;
    int32_t m_nOperation = 0;
    int32_t m_nLevel = 0;
    int32_t m_nNumOfSamples = 0;
    CRawData* m_pRawData = nullptr;
    opt::CVarPropsList* m_pVarPropsList = nullptr;
    opt::CSamPropsList* m_pSamPropsList = nullptr;
    int32_t m_nReserved = 0;

    uint32_t m_nSeed = 0;
    bool m_bSeedFixed = false;
    bool m_bHasDraw = false;
    std::string m_sDrawSamples;
    int32_t m_nDrawCount = 0;
    CSet m_Draw;
};
