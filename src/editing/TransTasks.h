#pragma once
// The tasks that change values in a block of the table (variables x samples) but never its
// shape. Each stores the block before it changes anything and writes it back on Undo; the change
// itself is done by a data event applied to the table, which then goes into the table's log.

#include "editing/EditorTask.h"
#include "matrix/NameList.h"
#include "sets/Set.h"

#include <cstdint>
#include <memory>
#include <string>

class CDataEvent;
class CFloatArray;
class CRawData;

class CEdTransTask : public CEditorTask {
public:
    CEdTransTask(const CSet& ArVarSet, const CSet& ArSamSet);
    ~CEdTransTask() override;

    /// Stores the block, applies the member's event and logs it. A refusal of the table (a
    /// non-zero status) throws CTaskStatusException; any failure puts the stored block back
    /// before it passes on, so the table is as it was.
    void Do(CStdEditorDoc* pDoc) override;
    void Undo(CStdEditorDoc* pDoc) override;
    /// Hint 113 with the variable set.
    void UpdateViews(CStdEditorDoc* pDoc) override;
    bool DoChangesDimensions() const override { return false; }
    bool UndoChangesDimensions() const override { return false; }

    /// Stores the block (and, for the unit conversions, every column name). Checks
    /// "CEdTransTask::PrepUndoData-1" (a table), "-2" (no block held), "-3" (a block made).
    void PrepUndoData(CStdEditorDoc* pDoc);

    const CSet& GetVarSet() const { return m_VarSet; }
    const CSet& GetSamSet() const { return m_SamSet; }
    bool HasUndoData() const { return m_pOriginalRawData != nullptr; }

protected:
    /// The member's event over the two sets, with the current user and time.
    virtual std::unique_ptr<CDataEvent> MakeEvent() = 0;
    /// Whether the undo data include the column names.
    virtual bool KeepsColNames() const { return false; }
    /// Applies the event (or does the member's own change); the table operation's status.
    virtual int32_t Apply(CRawData& rTable, CDataEvent* pEvent);
    /// The text that tells the user about a refusal of the table.
    virtual std::string RefusalText(int32_t nStatus) const { return TaskStatusText(nStatus); }
    /// Writes the stored block (and names) back without touching the log.
    void RestoreBlock(CStdEditorDoc* pDoc);
    /// The table of the document. Checks "<sTag>" (document and table given).
    static CRawData* TableOf(CStdEditorDoc* pDoc, const char* sTag);

    CSet m_VarSet;
    CSet m_SamSet;
    std::unique_ptr<CFloatArray> m_pOriginalRawData;
    std::unique_ptr<CNameList> m_plOriginalColNames;
};

// ---- members without parameters ---------------------------------------------------------------

#define VELT_PLAIN_TRANS_TASK(cls)                                                                           \
    class cls : public CEdTransTask {                                                                        \
    public:                                                                                                  \
        cls(const CSet& v, const CSet& s) : CEdTransTask(v, s) {}                                            \
        std::string GetName() const override;                                                                \
                                                                                                             \
    protected:                                                                                               \
        std::unique_ptr<CDataEvent> MakeEvent() override;                                                    \
    };

VELT_PLAIN_TRANS_TASK(CTransNormAreaTask)
VELT_PLAIN_TRANS_TASK(CTransNormUnitVectTask)
VELT_PLAIN_TRANS_TASK(CTransNormMeanTask)
VELT_PLAIN_TRANS_TASK(CTransNormMaxTask)
VELT_PLAIN_TRANS_TASK(CTransNormRangeTask)
VELT_PLAIN_TRANS_TASK(CTransSNVTask)
#undef VELT_PLAIN_TRANS_TASK

// ---- members with parameters -------------------------------------------------------------------

class CTransDerivNorTask : public CEdTransTask {
public:
    CTransDerivNorTask(const CSet& v, const CSet& s, int32_t nSegSize, int32_t nDiff)
        : CEdTransTask(v, s), m_nSegSize(nSegSize), m_nDiff(nDiff)
    {}
    std::string GetName() const override { return "Norris Derivation"; }

protected:
    std::unique_ptr<CDataEvent> MakeEvent() override;
    int32_t m_nSegSize, m_nDiff;
};

class CTransDerivNorGapTask : public CEdTransTask {
public:
    CTransDerivNorGapTask(const CSet& v, const CSet& s, int32_t nOrder, int32_t nGap)
        : CEdTransTask(v, s), m_nOrder(nOrder), m_nGap(nGap)
    {}
    std::string GetName() const override { return "Norris-Gap"; }

protected:
    std::unique_ptr<CDataEvent> MakeEvent() override;
    int32_t m_nOrder, m_nGap;
};

class CTransDerivGapSegmentTask : public CEdTransTask {
public:
    CTransDerivGapSegmentTask(const CSet& v, const CSet& s, int32_t nOrder, int32_t nGap, int32_t nSeg)
        : CEdTransTask(v, s), m_nOrder(nOrder), m_nGap(nGap), m_nSeg(nSeg)
    {}
    std::string GetName() const override { return "Gap-Segment"; }

protected:
    std::unique_ptr<CDataEvent> MakeEvent() override;
    int32_t m_nOrder, m_nGap, m_nSeg;
};

class CTransDerivSGoTask : public CEdTransTask {
public:
    CTransDerivSGoTask(const CSet& v, const CSet& s, int32_t nDeriv, int32_t nLeft, int32_t nRight,
                       int32_t nOrder)
        : CEdTransTask(v, s), m_nDeriv(nDeriv), m_nLeft(nLeft), m_nRight(nRight), m_nOrder(nOrder)
    {}
    std::string GetName() const override { return "S. Golay Derivation"; }

protected:
    std::unique_ptr<CDataEvent> MakeEvent() override;
    int32_t m_nDeriv, m_nLeft, m_nRight, m_nOrder;
};

/// Noise draws new numbers at every run: the task keeps the block its first Do produced and a
/// Redo writes that block again, so that Redo repeats Do exactly.
class CTransNoiseTask : public CEdTransTask {
public:
    CTransNoiseTask(const CSet& v, const CSet& s, float fPropNoise, float fSDevAddNoise);
    ~CTransNoiseTask() override;
    std::string GetName() const override { return "Noise"; }

protected:
    std::unique_ptr<CDataEvent> MakeEvent() override;
    int32_t Apply(CRawData& rTable, CDataEvent* pEvent) override;
    float m_fPropNoise, m_fSDevAddNoise;
    std::unique_ptr<CFloatArray> m_pNoisyBlock;
};

class CTransNormPeakTask : public CEdTransTask {
public:
    CTransNormPeakTask(const CSet& v, const CSet& s, int32_t nPeakVar)
        : CEdTransTask(v, s), m_nPeakVar(nPeakVar)
    {}
    std::string GetName() const override { return "Peak Normalize"; }
    /// The peak variable's position within the variable set (1 for its first member).
    void SetPeakVarPos(int32_t n) { m_nPeakVarPos = n; }
    int32_t GetPeakVar() const { return m_nPeakVar; }
    int32_t GetPeakVarPos() const { return m_nPeakVarPos; }

protected:
    std::unique_ptr<CDataEvent> MakeEvent() override;
    int32_t m_nPeakVar;
    int32_t m_nPeakVarPos = 1;
};

class CTransSpectTask : public CEdTransTask {
public:
    /// nType 0 absorbance to reflectance, 1 reflectance to absorbance, 2 Kubelka-Munk, 3
    /// wavenumbers to nanometres, 4 nanometres to wavenumbers.
    CTransSpectTask(const CSet& v, const CSet& s, int32_t nType, bool bUnitInName, const CSet& excluded)
        : CEdTransTask(v, s), m_nType(nType), m_bUnitInName(bUnitInName), m_Excluded(excluded)
    {}
    std::string GetName() const override { return "Spectroscopic Transformation"; }
    int32_t GetType() const { return m_nType; }

protected:
    /// Checks "CTransSpectTask::Do-1" (type 0 to 4).
    std::unique_ptr<CDataEvent> MakeEvent() override;
    bool KeepsColNames() const override { return m_nType == 3 || m_nType == 4; }
    int32_t m_nType;
    bool m_bUnitInName;
    CSet m_Excluded;
};

class CTransSmoothSGoTask : public CEdTransTask {
public:
    CTransSmoothSGoTask(const CSet& v, const CSet& s, int32_t nLeft, int32_t nRight, int32_t nOrder)
        : CEdTransTask(v, s), m_nLeft(nLeft), m_nRight(nRight), m_nOrder(nOrder)
    {}
    std::string GetName() const override { return "S. Golay Smoothing"; }

protected:
    std::unique_ptr<CDataEvent> MakeEvent() override;
    int32_t m_nLeft, m_nRight, m_nOrder;
};

#define VELT_SEGMENT_TRANS_TASK(cls)                                                                         \
    class cls : public CEdTransTask {                                                                        \
    public:                                                                                                  \
        cls(const CSet& v, const CSet& s, int32_t nSegSize) : CEdTransTask(v, s), m_nSegSize(nSegSize) {}    \
        std::string GetName() const override;                                                                \
                                                                                                             \
    protected:                                                                                               \
        std::unique_ptr<CDataEvent> MakeEvent() override;                                                    \
        int32_t m_nSegSize;                                                                                  \
    };

VELT_SEGMENT_TRANS_TASK(CTransSmoothMAvTask)
VELT_SEGMENT_TRANS_TASK(CTransSmoothMFTask)
VELT_SEGMENT_TRANS_TASK(CTransSmoothGaussianTask)
#undef VELT_SEGMENT_TRANS_TASK

class CTransComputeTask : public CEdTransTask {
public:
    /// Checks "CTransComputeTask::CTransComputeTask-1" (expression given).
    CTransComputeTask(const CSet& v, const CSet& s, const char* AsExpression);
    std::string GetName() const override { return "Compute"; }

protected:
    std::unique_ptr<CDataEvent> MakeEvent() override;
    std::string RefusalText(int32_t nStatus) const override;
    std::string m_sExpression;
};

class CTransBaselineTask : public CEdTransTask {
public:
    /// nMethod 0 offset, 1 linear correction, 2 both; the correction variables' numbers.
    CTransBaselineTask(const CSet& v, const CSet& s, int32_t nMethod, int32_t nFirstVar, int32_t nSecondVar)
        : CEdTransTask(v, s), m_nMethod(nMethod), m_nFirstVar(nFirstVar), m_nSecondVar(nSecondVar)
    {}
    std::string GetName() const override { return "Baseline"; }
    /// The positions of the two correction variables within the variable set.
    void SetFirstVarPos(int32_t n) { m_nFirstVarPos = n; }
    void SetSecondVarPos(int32_t n) { m_nSecondVarPos = n; }
    int32_t GetMethod() const { return m_nMethod; }

protected:
    std::unique_ptr<CDataEvent> MakeEvent() override;
    int32_t m_nMethod, m_nFirstVar, m_nSecondVar;
    int32_t m_nFirstVarPos = 1;
    int32_t m_nSecondVarPos = 2;
};

class CFillMissingTask : public CEdTransTask {
public:
    /// nMethod 1 principal components, 0 row and column means.
    CFillMissingTask(const CSet& v, const CSet& s, int32_t nMethod, bool bScale, bool bCenter)
        : CEdTransTask(v, s), m_nMethod(nMethod), m_bScale(bScale), m_bCenter(bCenter)
    {}
    std::string GetName() const override { return "Fill Missing"; }

protected:
    std::unique_ptr<CDataEvent> MakeEvent() override;
    /// The library's failures were shown where they happened: nothing more to say for them.
    std::string RefusalText(int32_t nStatus) const override;
    int32_t m_nMethod;
    bool m_bScale, m_bCenter;
};

class CTransCenterScaleTask : public CEdTransTask {
public:
    /// nMethod 0 mean centring, 1 standard-deviation scaling, 2 both.
    CTransCenterScaleTask(const CSet& v, const CSet& s, int32_t nMethod)
        : CEdTransTask(v, s), m_nMethod(nMethod)
    {}
    std::string GetName() const override { return "Center and Scale"; }

protected:
    std::unique_ptr<CDataEvent> MakeEvent() override;
    int32_t m_nMethod;
};

/// The set-up of an EMSC run: the background spectra's samples and the samples kept out of the
/// transformation (positions within the sample set).
struct SEMSCInfo {
    CSet refSams, goodSams, badSams;
    CSet keptOut;
};

/// Corrects the block with the model array of an MSC or EMSC run (the event is logged, not
/// applied).
class CTransMSCTask : public CEdTransTask {
public:
    /// Takes the model array over. Checks "CTransMSCTask::CTransMSCTask-1" (array given) and "-2"
    /// (model file name given).
    CTransMSCTask(const CSet& v, const CSet& s, std::unique_ptr<CFloatArray> ApMSCArray, int32_t nModel,
                  int32_t nTask, const CSet& testSams, const CSet& omitVars, const char* AsUseModel);
    ~CTransMSCTask() override;
    std::string GetName() const override { return m_bEMSC ? "EMSC" : "MSC"; }
    /// The EMSC set-up (null for an MSC run).
    virtual const SEMSCInfo* GetEMSCInfo() const { return m_bEMSC ? &m_EMSCInfo : nullptr; }
    /// Makes the task an EMSC run with a copy of the set-up (null: an MSC run).
    virtual void SetEMSCInfo(const SEMSCInfo* p)
    {
        m_bEMSC = p != nullptr;
        m_EMSCInfo = p ? *p : SEMSCInfo{};
    }
    /// Checks "CTransMSCTask::SetResultFileName-1" (name given).
    void SetResultFileName(const char* AsResultFileName);

protected:
    std::unique_ptr<CDataEvent> MakeEvent() override;
    int32_t Apply(CRawData& rTable, CDataEvent* pEvent) override;
    std::unique_ptr<CFloatArray> m_pMSCArray;
    int32_t m_nModel, m_nTask;
    CSet m_TestSams, m_OmitVars;
    std::string m_sUseModel;
    std::string m_sResultFileName;
    bool m_bEMSC = false;
    SEMSCInfo m_EMSCInfo;
};

/// Sets every cell of the block to one value; logs nothing.
class CTransFillTask : public CEdTransTask {
public:
    CTransFillTask(const CSet& v, const CSet& s, float fValue) : CEdTransTask(v, s), m_fValue(fValue) {}
    std::string GetName() const override { return "Fill"; }

protected:
    std::unique_ptr<CDataEvent> MakeEvent() override { return nullptr; }
    int32_t Apply(CRawData& rTable, CDataEvent* pEvent) override;
    float m_fValue;
};
