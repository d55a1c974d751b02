#pragma once
// The plot-selection records of the result viewer: per family of predefined plots the bounds and
// defaults taken from the result, the choices of each confirmed page or dialog, and the vector
// specifications each pane reads. This is their base and the helpers they share.
//
// A record borrows its result between ReInit and the next ReInit; it keeps no pointer into the
// result's matrices or names (name lists are copies). Records are never stored.

#include "plotselect/SelChoices.h"

#include "plotting/VectorSpec.h"
#include "sets/Set.h"
#include "viewer/PlotDispatch.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CResData;
class CMatrix;
class CMatrixInfo;

/// Selection types beyond those of the vector records: a slice drawn as a matrix plot, a block
/// with index ranges in all three dimensions.
inline constexpr int32_t MST_SLICE = 3, MST_BLOCK = MST_FIXED_ELEMENT;

/// Reads the decimal number at the start of a text, after an optional sign, in the C locale;
/// 0 without digits; saturates at the 32-bit limits.
int32_t LeadingNumber(std::string_view s);

/// The single member of a text that must name exactly one item: a set of another size fails
/// `sTag` ("(tempSet.GetSize() == 1)"); its smallest member is used, 0 for an empty set.
int32_t SingleMember(const std::string& sText, const char* sTag);

/// The smallest member of an interval text; an empty or invalid text is reported by the set and
/// gives 0.
int32_t SmallestMember(const std::string& sText);

/// The interval text of first..last.
std::string IntervalText(int32_t nFirst, int32_t nLast);

/// Decimal text of a number.
std::string NumText(int64_t n);

/// The general parameter of a single-choice record: key 9 the first and 10 the last component,
/// key 11 (where nMaxKey is 11) s11, any other key the chosen component text. A key above nMaxKey
/// fails sTag ("Akey <= 10" or "Akey <= 11") and gives the chosen text.
std::string SingleChoiceParam(int32_t nKey, int32_t nMaxKey, int32_t nFirst, int32_t nLast,
                              const std::string& sChosen, const char* sTag, const std::string& s11 = {});

/// First and last number of one dimension of a matrix (first + count - 1).
struct SBounds {
    int32_t nFirst = 0;
    int32_t nLast = -1;
    int32_t Count() const { return nLast - nFirst + 1; }
};
/// First, last and the set of a range (an empty set after the report of a reversed range).
void TakeRange(const SBounds& b, int32_t& nFirst, int32_t& nLast, CSet& set);
SBounds RowBounds(const CMatrix& m);
SBounds ColBounds(const CMatrix& m);
SBounds PlnBounds(const CMatrix& m);

/// The text copies of a view's row, column and plane names.
std::vector<std::string> RowNameTexts(const CMatrixInfo& mi);
std::vector<std::string> ColNameTexts(const CMatrixInfo& mi);
std::vector<std::string> PlnNameTexts(const CMatrixInfo& mi);

/// A new view of a result matrix (null when the result has none).
std::unique_ptr<CMatrixInfo> ResultView(CResData& res, int32_t nMatrixId);
/// The matrix behind a view: a missing view fails sInfoExpr with sInfoTag, a view without a matrix
/// sMatExpr with sMatTag; null after either.
const CMatrix* CheckedMatrix(const CMatrixInfo* pView, const char* sInfoExpr, const char* sInfoTag,
                             const char* sMatExpr, const char* sMatTag);

/// The default component choices of the component families: from the first component and the
/// count n, offsets (a, b, c) = (0, 0, 0) for n <= 1, (1, 1, 1) for 2, (1, 2, 2) for 3, (1, 2, 3)
/// above.
struct SDefaultPCs {
    SDefaultPCs(int32_t nFirst, int32_t nCount);
    int32_t a = 0, b = 0, c = 0;
    int32_t nFirst = 0;
    int32_t nKind = 0; ///< 1 (two-dimensional) when there are two or more components, else 0
    std::array<std::string, 3> General() const;
    std::array<std::string, 4> TwoPlot() const;
    std::array<std::string, 8> FourPlot() const;

private:
    std::string At(int32_t off) const { return NumText(int64_t(nFirst) + off); }
};

/// One dimension of a vector selection: dimension, index range text, element kind.
struct SDimSel {
    int32_t nDim = 0;
    std::string sRange;
    int32_t nKind = 0;
};

class CSelPreDefPlot : public IPlotSelRecord {
public:
    CSelPreDefPlot() = default;
    ~CSelPreDefPlot() override = default;
    CSelPreDefPlot(const CSelPreDefPlot&) = delete;
    CSelPreDefPlot& operator=(const CSelPreDefPlot&) = delete;

    /// Takes name, result, file type code and the two result flags; resets mode and page id. A
    /// null result fails "CSelPreDefPlot::ReInit" and changes nothing. Subclasses call it first.
    void ReInit(const std::string& sName, CResData* pRes) override;
    int32_t GetMode() const override { return m_nMode; }
    void SetMode(int32_t n) override { m_nMode = n; }
    /// Nothing in the base.
    virtual void ValidatePage() {}

    int32_t GetPageId() const { return m_nPageId; }
    const std::string& GetFileName() const { return m_sFileName; }
    CResData* GetResult() const { return m_pResData; }
    int32_t GetFTC() const { return m_nFTC; }
    bool GetHasValidation() const { return m_bHasValidation; }
    bool GetHasPCs() const { return m_bHasPCs; }
    int32_t GetPlotFormat() const { return m_plotFormat; }
    /// The plot id of pane i (0 to 3); 0 for another index.
    int32_t GetPlotId(int32_t i) const;
    bool IsBiPlotFamily() const { return m_bBiPlotFamily; }
    bool IsBiPlotDialog() const { return m_bBiPlotDialog; }
    void SetBiPlotDialog(bool b) { m_bBiPlotDialog = b; }
    bool IsVarStandalone() const { return m_bVarStandalone; }
    void SetVarStandalone(bool b) { m_bVarStandalone = b; }
    bool IsSamStandalone() const { return m_bSamStandalone; }
    void SetSamStandalone(bool b) { m_bSamStandalone = b; }

    /// The suggested number of components of a component model (PCA, PLS1, PLS2, PCR, three-way
    /// PLS); another kind fails "CSelPreDefPlot::GetOptimalPC - wrong file type" and gives -1.
    int32_t GetOptimalPC(const CResData& res) const;

    /// Makes the set nMin..nMax; nMin > nMax fails "CSelPreDefPlot::MakeInterval,1" and leaves
    /// the set empty.
    static void MakeInterval(CSet& set, int32_t nMin, int32_t nMax);

protected:
    /// The start of a subclass's ReInit: the base's; false without a result (nothing more is
    /// read).
    bool TakeResult(const std::string& sName, CResData* pRes)
    {
        CSelPreDefPlot::ReInit(sName, pRes);
        return pRes != nullptr;
    }
    /// The base part of every page's or dialog's confirmation: page id, plot format, pane ids.
    void SetPlotSel(const SPlotOutcome& out);
    /// The current outcome (format and pane ids as last confirmed), for a page handed out.
    SPlotOutcome CurrentOutcome() const;

    /// A vector specification of this record's result.
    CVectorSpec Spec(const char* sMatrix, int32_t nCode, int32_t nSelType, int32_t nFixedDim,
                     int32_t nFixedIndex, const SDimSel& d1, const SDimSel& d2) const;
    /// The same with the one-vector selection type.
    CVectorSpec Vec(const char* sMatrix, int32_t nCode, int32_t nFixedDim, int32_t nFixedIndex,
                    const SDimSel& d1, const SDimSel& d2) const
    {
        return Spec(sMatrix, nCode, MST_VECTOR, nFixedDim, nFixedIndex, d1, d2);
    }

    int32_t m_nMode = 0;
    int32_t m_nPageId = 0;
    std::string m_sFileName;
    CResData* m_pResData = nullptr;
    int32_t m_nFTC = 0;
    bool m_bHasValidation = false;
    bool m_bHasPCs = false;
    int32_t m_plotFormat = 0;
    std::array<int32_t, 4> m_nPlotId{};
    bool m_bBiPlotFamily = false;
    bool m_bBiPlotDialog = false;
    bool m_bVarStandalone = true;
    bool m_bSamStandalone = true;
};

/// The per-variable records of the effects, response-surface and design records.
struct CVarValueRec {
    int32_t nVarNo = 0;
    int32_t n2 = 0;
    float f1 = 0.0f, f2 = 0.0f, f3 = 0.0f;
};
struct CVarNameRec {
    int32_t n1 = 0;
    int32_t n2 = 0;
    uint32_t nBits = 0; ///< the bit pattern of a single-precision value
    std::string sName;
};
struct CVarIndexRec {
    int32_t n1 = 0, n2 = 0, n3 = 0;
};
