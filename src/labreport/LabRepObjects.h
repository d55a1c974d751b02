#pragma once
// The blocks of a lab report. Each block is a grid of cells (X objects across, Y objects down),
// tells how wide and high a range of its cells must be, takes the cells and the rectangle it has
// on each page, and draws its share of a page inside a clip rectangle. Sizes are device units.

#include "labreport/FontSupport.h"
#include "labreport/LabCanvas.h"
#include "sets/Set.h"

#include <cstdint>
#include <string>
#include <vector>

class CMatrix;
class CRawDesignData;

inline constexpr const char* kArial = "Arial";
inline constexpr const char* kCourier = "Courier New";

class CLabRepObject {
public:
    CLabRepObject() { CLabRepObject::Reset(); }
    virtual ~CLabRepObject() = default;
    CLabRepObject(const CLabRepObject&) = delete;
    CLabRepObject& operator=(const CLabRepObject&) = delete;

    virtual void Initialize(const CRawDesignData* pRawDesignData, ILabCanvas* pDC,
                            CFontSupport* pFontSupport);
    void QuickInit(ILabCanvas* pDC);
    virtual void Reset();
    virtual void DrawOnPage(int32_t /*nPage*/, SLabRect /*clip*/) {}
    virtual int32_t GetMinXSize(int32_t /*nFromObj*/, int32_t /*nToObj*/) { return 0; }
    virtual int32_t GetMinYSize(int32_t /*nFromObj*/, int32_t /*nToObj*/) { return 0; }

    void SetPageObjRange(int32_t nPage, int32_t nFirstX, int32_t nLastX, int32_t nFirstY, int32_t nLastY);
    void SetPageRect(int32_t nPage, int32_t nLeft, int32_t nTop, int32_t nRight, int32_t nBottom);
    int32_t GetFirstXObject(int32_t nPage) const { return At(m_FirstX, nPage); }
    int32_t GetLastXObject(int32_t nPage) const { return At(m_LastX, nPage); }
    int32_t GetFirstYObject(int32_t nPage) const { return At(m_FirstY, nPage); }
    int32_t GetLastYObject(int32_t nPage) const { return At(m_LastY, nPage); }
    SLabRect GetPageRect(int32_t nPage) const;
    int32_t GetNumXObjects() const { return m_nNumXObjects; }
    int32_t GetNumYObjects() const { return m_nNumYObjects; }

    int32_t m_nMinXSize = 0;

protected:
    /// The common start of drawing: false when the block is not on the page or the page's
    /// rectangle misses the clip rectangle.
    bool BeginDraw(int32_t nPage, const SLabRect& clip, const char* tag) const;
    void DrawClippedText(int32_t x, int32_t y, int32_t w, int32_t h, const std::string& s, bool bCenter);
    int32_t TextWidth(const std::string& s) { return m_pDC ? m_pDC->TextExtent(s).cx : 0; }
    int32_t AvgW() const { return m_pFontSupport ? m_pFontSupport->GetCurCharWidth() : 0; }
    int32_t LineH() const { return m_pFontSupport ? m_pFontSupport->GetCurTextHeight() : 0; }
    void Font(const char* sFace, int32_t nPoints)
    {
        if (m_pFontSupport)
            m_pFontSupport->SelectFont(sFace, nPoints);
    }

    ILabCanvas* m_pDC = nullptr;
    int32_t m_nNumXObjects = 0;
    int32_t m_nNumYObjects = 0;
    int32_t m_nLeftMargin = 0, m_nRightMargin = 0, m_nTopMargin = 0;
    int32_t m_nLinesPerRow = 0;
    const CRawDesignData* m_pRawDesignData = nullptr;
    CFontSupport* m_pFontSupport = nullptr;

private:
    static int32_t At(const std::vector<int32_t>& v, int32_t n)
    {
        return n >= 0 && size_t(n) < v.size() ? v[size_t(n)] : 0;
    }
    std::vector<int32_t> m_FirstX, m_LastX, m_FirstY, m_LastY;
    std::vector<int32_t> m_Left, m_Right, m_Top, m_Bottom;
};

/// The design summary box at the top of the first row band.
class CLabRepHeading : public CLabRepObject {
public:
    CLabRepHeading() { CLabRepHeading::Reset(); }
    void Initialize(const CRawDesignData* pRawDesignData, ILabCanvas* pDC,
                    CFontSupport* pFontSupport) override;
    void Reset() override;
    void DrawOnPage(int32_t nPage, SLabRect clip) override;
    int32_t GetMinXSize(int32_t, int32_t) override { return 50 * AvgW(); }
    int32_t GetMinYSize(int32_t, int32_t) override;
    /// The first line of the right column ("2(IV 5-1) Fractional Factorial Design with 3 ...").
    std::string DesignLine() const;

private:
    int32_t m_nNumDesVars = 0;
    int32_t m_nNumContNonDesVars = 0;
    int32_t m_nFileTypeCode = 0;
};

/// The title over a variable group: the longest of four titles that fits, and a second line.
class CLabRepGroupHeading : public CLabRepObject {
public:
    explicit CLabRepGroupHeading(bool bDesVars) : m_bDes(bDesVars) { CLabRepGroupHeading::Reset(); }
    void Reset() override;
    void DrawOnPage(int32_t nPage, SLabRect clip) override;
    int32_t GetMinXSize(int32_t, int32_t) override;
    int32_t GetMinYSize(int32_t, int32_t) override;

private:
    const char* const* Titles() const;
    bool m_bDes;
};

class CLabRepExpNumHeading : public CLabRepObject {
public:
    CLabRepExpNumHeading() { CLabRepExpNumHeading::Reset(); }
    void Reset() override;
    void DrawOnPage(int32_t nPage, SLabRect clip) override;
    int32_t GetMinXSize(int32_t, int32_t) override;
    int32_t GetMinYSize(int32_t, int32_t) override;
};

class CLabRepComments : public CLabRepObject {
public:
    CLabRepComments() { CLabRepComments::Reset(); }
    void Reset() override;
    void DrawOnPage(int32_t nPage, SLabRect clip) override;
    int32_t GetMinXSize(int32_t, int32_t) override { return 50 * AvgW(); }
    int32_t GetMinYSize(int32_t, int32_t) override;
};

class CLabRepNotes : public CLabRepObject {
public:
    CLabRepNotes() { CLabRepNotes::Reset(); }
    /// The notes of the data file (blank lines dropped), or with an empty name the table's own
    /// notes (blank lines kept).
    void InitializeNotes(const CRawDesignData* pRawDesignData, ILabCanvas* pDC, const std::string& sFileName,
                         CFontSupport* pFontSupport);
    void Reset() override;
    bool HasLines() const { return !m_asLines.empty(); }
    const std::vector<std::string>& Lines() const { return m_asLines; }
    void DrawOnPage(int32_t nPage, SLabRect clip) override;
    int32_t GetMinYSize(int32_t nFromObj, int32_t nToObj) override;

private:
    std::vector<std::string> m_asLines;
};

/// The blocks that show the table: names, experiment numbers and values of one variable group
/// (the design variables, or the continuous non-design variables).
class CLabRepData : public CLabRepObject {
public:
    CLabRepData() { CLabRepData::Reset(); }
    virtual void InitializeData(const CRawDesignData* pRawDesignData, ILabCanvas* pDC, bool bDesVars,
                                std::vector<int32_t>* pColumnWidthArray, CFontSupport* pFontSupport);
    void Reset() override;
    int32_t GetMinXSize(int32_t nFromObj, int32_t nToObj) override;
    int32_t GetMinYSize(int32_t nFromObj, int32_t nToObj) override;
    int32_t GetMinColumnWidth(int32_t nXObject) const;
    void CalcColumnWidths(std::vector<int32_t>& rWidths);
    /// The text of a cell: variable v (from 1), table row r (from 1).
    std::string GetCellText(int32_t v, int32_t r) const;
    /// The mixture-component unit of the editor defaults the cells are written in.
    int32_t m_nMixUnit = 0;

protected:
    bool IsRefRow(int32_t r) const;
    std::string RowName(int32_t r) const;
    bool m_bDesVars = false;
    int32_t m_nRefNameWidth = 0;
    CSet m_VarSet;
    const CMatrix* m_pMatrix = nullptr;
    std::vector<int32_t>* m_pColumnWidthArray = nullptr;
};

class CLabRepVarNames : public CLabRepData {
public:
    CLabRepVarNames() { CLabRepVarNames::Reset(); }
    void InitializeData(const CRawDesignData* pRawDesignData, ILabCanvas* pDC, bool bDesVars,
                        std::vector<int32_t>* pColumnWidthArray, CFontSupport* pFontSupport) override;
    void Reset() override;
    void DrawOnPage(int32_t nPage, SLabRect clip) override;
};

class CLabRepExpNum : public CLabRepData {
public:
    CLabRepExpNum() { CLabRepExpNum::Reset(); }
    void InitializeData(const CRawDesignData* pRawDesignData, ILabCanvas* pDC, bool bDesVars,
                        std::vector<int32_t>* pColumnWidthArray, CFontSupport* pFontSupport) override;
    void Reset() override;
    void DrawOnPage(int32_t nPage, SLabRect clip) override;
    int32_t GetMinXSize(int32_t, int32_t) override;
};

class CLabRepVars : public CLabRepData {
public:
    CLabRepVars() { CLabRepVars::Reset(); }
    void InitializeData(const CRawDesignData* pRawDesignData, ILabCanvas* pDC, bool bDesVars,
                        std::vector<int32_t>* pColumnWidthArray, CFontSupport* pFontSupport) override;
    void Reset() override;
    void DrawOnPage(int32_t nPage, SLabRect clip) override;
    const std::vector<int32_t>& RunOrder() const { return m_anRunOrder; }

private:
    std::vector<int32_t> m_anRunOrder;
};

/// The number of experiments of a design: cube, star and centre samples and the replicates of
/// the reference points.
int32_t LabReportExperiments(const CRawDesignData& d);
