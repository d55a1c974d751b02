#pragma once
// Turns what the user marked in the active pane of a result viewer into a new data table: the
// samples and variables to keep out of a recalculation, or the ones to extract. One utility is
// made per Task command, on the document and its active pane; it reads the document and never
// changes it. The tables it returns belong to the caller.

#include "base/ErrorMsg.h"
#include "datatable/Raw3DData.h"
#include "platform/Object.h"
#include "sets/Set.h"

#include <cstdint>
#include <memory>

class CPreViewerDoc;
class CRawData;
class CResData;
class CSubView;

class CMarkUtil : public plat::CObject {
public:
    /// Checks "CMarkUtil::CMarkUtil 1" to "5" (document, predefined kind, result, pane, plot); a
    /// utility that failed one makes nothing.
    CMarkUtil(CPreViewerDoc* pDoc, CSubView* pSubView);
    ~CMarkUtil() override;

    /// Every result is accepted.
    bool CanUseResult(CResData*) const { return true; }
    /// The items to use when the marked ones are wanted; false after telling the user why.
    bool GetMarked(CSet& ArSams, CSet& ArXVars, CSet& ArYVars, bool AbSilent);
    /// The items to use when the marked ones are left out; false after telling the user why.
    bool GetUnMarked(CSet& ArSams, CSet& ArXVars, CSet& ArYVars);
    /// Adds the main variables of every marked interaction or square term.
    void ValidateXVarInclusion(CSet* ApXVarSubSet) const;
    /// Adds every term built from a main variable of the set.
    void ValidateXVarRemoval(CSet* ApXVarSubSet) const;
    /// A table of the class the result was computed from, filled from the result (Y numbered from
    /// 1); null after the report "CMarkUtil::RestoreRawData-5" for a table kind without a class.
    std::unique_ptr<CRawData> RestoreRawData(const CSet& ArSams, const CSet& ArXVars, const CSet& ArYVars);

    /// The whole table with the marked items flagged kept out (command 42701).
    std::unique_ptr<CRawData> KeepOutMarked() { return KeepOut(false); }
    /// The whole table with the unmarked items flagged kept out (command 42700).
    std::unique_ptr<CRawData> KeepOutUnMarked() { return KeepOut(true); }
    /// A table of the marked (42702) or unmarked (42703) items with the sets "X" and "Y".
    std::unique_ptr<CRawData> ExtractMarked() { return Extract(true); }
    std::unique_ptr<CRawData> ExtractUnMarked() { return Extract(false); }
    /// The whole table with the marked (970) or unmarked (971) variables passified; null after
    /// telling the user why.
    std::unique_ptr<CRawData> PassivateMarked() { return Passivate(false); }
    std::unique_ptr<CRawData> PassivateUnMarked() { return Passivate(true); }
    /// The samples and the variables that stay active when the unmarked (marked) ones do; false
    /// after telling the user why.
    bool GetPassifiedUnMarked(CSet& ArSams, CSet& ArXVars, CSet& ArYVars);
    bool GetPassifiedMarked(CSet& ArSams, CSet& ArXVars, CSet& ArYVars);

    // --- three-way results: an X table of samples by primary by secondary variables and a Y table ---
    /// The samples, primary and secondary X-variables to use when the marked (unmarked) items are
    /// wanted; a pane that gives none falls back to all and answers false. Nothing is shown.
    bool GetMarkedX3D(CSet& ArSams, CSet& ArPriXVars, CSet& ArSecXVars) const;
    bool GetUnMarkedX3D(CSet& ArSams, CSet& ArPriXVars, CSet& ArSecXVars) const;
    /// The same for the samples and Y-variables (numbered from 1).
    bool GetMarkedY3D(CSet& ArSams, CSet& ArYVars) const;
    bool GetUnMarkedY3D(CSet& ArSams, CSet& ArYVars) const;
    /// A three-way table rebuilt from the result's X data; null after a report for a result not
    /// computed from a three-way table ("CMarkUtil::RestoreXRawData3D-5").
    std::unique_ptr<CRaw3DData> RestoreXRawData3D(const CSet& ArSams, const CSet& ArPriXVars,
                                                  const CSet& ArSecXVars);
    /// A two-way table of the result's Y-variables.
    std::unique_ptr<CRawData> RestoreYRawData3D(const CSet& ArSams, const CSet& ArYVars);
    /// The whole X table with the marked (unmarked) samples flagged kept out; the primary and
    /// secondary variables to keep out are stored for the sheet. Sets m_bXFound.
    std::unique_ptr<CRaw3DData> KeepOutXMarked3D() { return KeepOutX3D(false); }
    std::unique_ptr<CRaw3DData> KeepOutXUnMarked3D() { return KeepOutX3D(true); }
    /// The whole Y table with the marked (unmarked) samples and Y-variables flagged. Sets m_bYFound.
    std::unique_ptr<CRawData> KeepOutYMarked3D() { return KeepOutY3D(false); }
    std::unique_ptr<CRawData> KeepOutYUnMarked3D() { return KeepOutY3D(true); }
    /// Tables of the marked (unmarked) items with the sets "Pri-X" and "Sec-X", or "Y".
    std::unique_ptr<CRaw3DData> ExtractXMarked3D() { return ExtractX3D(true); }
    std::unique_ptr<CRaw3DData> ExtractXUnMarked3D() { return ExtractX3D(false); }
    std::unique_ptr<CRawData> ExtractYMarked3D() { return ExtractY3D(true); }
    std::unique_ptr<CRawData> ExtractYUnMarked3D() { return ExtractY3D(false); }
    void SetKeepOutPriXVars(CSet s) { m_KeepOutPriXVars = std::move(s); }
    void SetKeepOutSecXVars(CSet s) { m_KeepOutSecXVars = std::move(s); }
    CSet GetKeepOutPriXVars() const { return m_KeepOutPriXVars; }
    CSet GetKeepOutSecXVars() const { return m_KeepOutSecXVars; }
    int32_t NumPriXVars() const { return m_nP; }

    bool IsValid() const { return m_bValid; }
    bool IsSamOri() const { return m_bSamOri; }
    bool IsXVarOri() const { return m_bXVarOri; }
    bool IsYVarOri() const { return m_bYVarOri; }
    bool NoXMarked() const { return m_bNoXMarked; }
    bool NoYMarked() const { return m_bNoYMarked; }

    /// Whether the last three-way X-table or Y-table operation found its items.
    bool m_bXFound = false, m_bYFound = false;

private:
    /// The result's numbers of the main and interaction X variables and the Y variables as the
    /// restored table numbers them (after the design variables of a designed source); `Main`,
    /// `Int` and `Y` are the members to flag. False when the design variables are missing.
    bool ToTableNumbers(CSet& XMain, CSet& Main, CSet& Int, CSet& YAll, CSet& Y, const char* sTag) const;
    /// Runs one keep-out or extraction; an exception is reported under `sWhat` and gives no table.
    template <class F>
    static auto Reported(const char* sWhat, F f) -> decltype(f())
    {
        try {
            return f();
        } catch (const std::exception& e) {
            ReportCaughtException(sWhat, e);
            return nullptr;
        }
    }

    std::unique_ptr<CRawData> KeepOut(bool bKeepMarked);
    std::unique_ptr<CRawData> Extract(bool bMarked);
    std::unique_ptr<CRawData> Passivate(bool bKeepMarked);
    bool GetPassified(bool bKeepMarked, CSet& ArSams, CSet& ArXVars, CSet& ArYVars);
    std::unique_ptr<CRaw3DData> KeepOutX3D(bool bKeepMarked);
    std::unique_ptr<CRawData> KeepOutY3D(bool bKeepMarked);
    std::unique_ptr<CRaw3DData> ExtractX3D(bool bMarked);
    std::unique_ptr<CRawData> ExtractY3D(bool bMarked);
    /// Samples [1, S], the result's sets' names and flags, the original sets at the head.
    void SetupOriginalSets(CRawData& table, const CSet& XMain, const CSet& YAll) const;
    bool IsDesignedSource() const;
    int32_t NumDesignVars() const;
    static void Tell(const char* sText);

    CPreViewerDoc* m_pDoc = nullptr;
    CResData* m_pRes = nullptr;
    bool m_bValid = false;
    bool m_bSamOri = false, m_bXVarOri = false, m_bYVarOri = false;
    bool m_bExtract = false;
    bool m_bNoXMarked = false, m_bNoYMarked = false;
    bool m_bPriXVarOri = false, m_bSecXVarOri = false;
    int32_t m_nS = 0, m_nX = 0, m_nM = 0, m_nY = 0, m_nP = 0;
    CSet m_KeepOutPriXVars, m_KeepOutSecXVars;
};
