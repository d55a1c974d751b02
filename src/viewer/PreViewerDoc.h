#pragma once
// The viewer of one analysis result. A result reaches it from a finished analysis (handed over in
// memory) or from a result file; the document owns it from then on, knows which variables the
// result kept, guards the result's companion files against other writers while it is open and
// prepares what the predefined plots need.

#include "base/FileLock.h"
#include "platform/Archive.h"
#include "plotting/ResDepOpt.h"
#include "store/SubOpt.h"
#include "viewer/ViewerDoc.h"

#include <cstdint>
#include <memory>
#include <string>

class CResData;

/// A variable range: the used members, their count and the smallest and largest one (an empty
/// range is (empty, 0, -1, -1)).
struct SVarRange {
    CSet m_Set;
    int32_t m_nCount = 0;
    int32_t m_nFirst = -1;
    int32_t m_nLast = -1;
    /// The members 1..n minus the kept-out set; a count below 1 gives the empty range.
    void Fill(int32_t n, const CSet& keptOut);
    void Clear() { *this = SVarRange(); }
};

class CPreViewerDoc : public CViewerDoc {
public:
    CPreViewerDoc();
    ~CPreViewerDoc() override;

    /// The document takes the result over (a null result fails "CPreViewerDoc::SetResultDataPtr").
    void SetResultDataPtr(std::unique_ptr<CResData> pResData);
    CResData* GetResult() const { return m_DocData.m_pResData; }

    /// A result from memory titled sTitle: never written, warnings locked, then InitDocument.
    bool OnNewDocument(const std::string& sTitle);
    /// Opens a result file; false (after telling the user, or after the user's No) when it cannot.
    /// Nothing of a failed open remains: no result, no lock.
    bool OnOpenDocument(const std::string& sPath);
    /// Once: counts, variable ranges, look-ups, result options, panes. A failure is reported
    /// ("Initialization of document failed") and the result deleted.
    bool InitDocument() override;
    /// Releases every companion file.
    void OnCloseDocument();
    void CreateSubViews(bool bFlag) override;
    bool IsReadOnly() const override { return m_bReadOnly; }
    int32_t GetNumXVar() const { return m_DocData.m_nNumXVar; }

    /// The viewer's own stored fields: the file type code and the result class, both as 32-bit
    /// integers (a class of -1 comes back as -1). Loading changes nothing unless both were read.
    void SerializeViewerFields(plat::CArchive& ar);
    void SetResultClass(int32_t n) { m_nResultClass = n; }

    bool IsInitialized() const { return m_bIsInitialized; }
    int32_t GetFTC() const { return m_nFTC; }
    int32_t GetResultClass() const { return m_nResultClass; }
    int32_t GetNoOfY() const { return m_nNoOfY; }
    bool HasAnovaTable() const { return m_bHasAnovaTable; }
    const SVarRange& GetXVarRange() const { return m_XVarRange; }
    const SVarRange& GetYVarRange() const { return m_YVarRange; }
    const SVarRange& GetPriXVarRange() const { return m_PriXVarRange; }
    const SVarRange& GetXVarRange3D() const { return m_XVarRange3D; }
    CResDepOpt& GetResDepOpt() { return m_ResDepOpt; }
    CSubOpt& GetSubOpt() { return m_SubOpt; }
    const CFileLock& GetNotesLock() const { return m_NotesLock; }
    const CFileLock& GetLogLock() const { return m_LogLock; }
    const CFileLock& GetResultLock() const { return m_ResultLock; }
    const CFileLock& GetWarningsLock() const { return m_WarningsLock; }
    const CFileLock& GetDefaultsLock() const { return m_DefaultsLock; }

    /// Chooses the significance level (0 none, 1 to 6: 0.1, 0.5, 1, 5, 10, 25 %); a classification
    /// result's class limits are computed anew.
    void SetSignificanceLevel(int32_t nLevel);
    /// The class limits of a classification result at the chosen level, one row per class model in
    /// the result's order: leverage limit, residual-distance limit and that limit relative to the
    /// model's S0 (missing when S0 is 0).
    void CalcClassSignificance();

    /// The existing file of a name, found ignoring the letter case of its last component; "" when
    /// there is none.
    static std::string FindCompanionFile(const std::string& sExactName);

private:
    bool DoOpen(const std::string& sPath);
    void DoInit();
    void UnlockAll();
    void DropResult();

    bool m_bHasAnovaTable = false;
    SVarRange m_XVarRange, m_PriXVarRange, m_XVarRange3D, m_YVarRange;
    int32_t m_nResultClass = -1;
    int32_t m_nFTC = 0;
    CResDepOpt m_ResDepOpt;
    CSubOpt m_SubOpt;
    int32_t m_nNoOfY = 0;
    bool m_bXAllowed = false, m_bYAllowed = false;
    bool m_bIsInitialized = false;
    CFileLock m_NotesLock, m_LogLock, m_ResultLock, m_WarningsLock, m_DefaultsLock;
    bool m_bReadOnly = false;
    CSet m_WorkSet1, m_WorkSet2;
    std::unique_ptr<CResData> m_pResult;
};
