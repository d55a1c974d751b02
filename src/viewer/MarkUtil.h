#pragma once
// Turns what the user marked in the active pane of a result viewer into a new data table: the
// samples and variables to keep out of a recalculation, or the ones to extract. One utility is
// made per Task command, on the document and its active pane; it reads the document and never
// changes it. The tables it returns belong to the caller.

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

    bool IsValid() const { return m_bValid; }
    bool IsSamOri() const { return m_bSamOri; }
    bool IsXVarOri() const { return m_bXVarOri; }
    bool IsYVarOri() const { return m_bYVarOri; }
    bool NoXMarked() const { return m_bNoXMarked; }
    bool NoYMarked() const { return m_bNoYMarked; }

    /// Whether the last three-way X-table or Y-table operation found its items.
    bool m_bXFound = false, m_bYFound = false;

private:
    std::unique_ptr<CRawData> KeepOut(bool bKeepMarked);
    std::unique_ptr<CRawData> Extract(bool bMarked);
    std::unique_ptr<CRawData> Passivate(bool bKeepMarked);
    bool GetPassified(bool bKeepMarked, CSet& ArSams, CSet& ArXVars, CSet& ArYVars);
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
    int32_t m_nS = 0, m_nX = 0, m_nM = 0, m_nY = 0;
    CSet m_KeepOutPriXVars, m_KeepOutSecXVars;
};
