#pragma once
// The three-way data table (file type 1070): a two-way table whose value matrix unfolds one pair
// of modes. P primary variables, S secondary variables, N primary samples, T secondary samples;
// at most one of S and T is non-zero.
//
//   DL_OV2 (T = 0): P x S columns, column of (p, s) = (p - 1) S + s; N rows.
//   DL_O2V (S = 0): P columns; N x T rows, row of (n, t) = (n - 1) T + t.
//
// Numbers count from 1; the primary number is the slow index. The matrix is P x max(S, 1) wide
// and N x max(T, 1) high, one property record per column and row. Names of unfolded vectors are
// normally "<primary>-<secondary>" (split at the first "-").
//
// Predefined sets: in DL_OV2 the variable sets "All Primary Variables" (type 17, 1..P) and "All
// Secondary Variables" (18, 1..S); in DL_O2V the sample sets "All Primary Samples" (36, 1..N)
// and "All Secondary Samples" (37, 1..T). The sets of the other layout are removed by type.
//
// Image (784 bytes): the two-way table's 768 bytes, then P, S, N, T at 768, 772, 776, 780. A file
// whose counts do not fit its matrix is refused as damaged.
//
// Every operation that changes the shape checks its arguments and the layout first, builds the
// new matrix, records and sets beside the old ones and swaps them in only when all is built: a
// refused check, memory or a file error leaves the table as it was. The two-way shape operations
// act only on the mode that is not unfolded (variables in DL_O2V, samples in DL_OV2); the
// unfolded mode changes through the primary and secondary vector operations.

#include "datatable/RawData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

/// Layouts of a three-way table.
inline constexpr int32_t DL_OV2 = 1;
inline constexpr int32_t DL_O2V = 5;

class CRaw3DData : public CRawData {
public:
    static constexpr int32_t STRUCT_SIZE = 784;

    CRaw3DData();
    /// A copy of the two-way part; the counts too when src is a three-way table (else 0, for the
    /// caller to set).
    explicit CRaw3DData(const CRawData& src);
    CRaw3DData(const CRaw3DData& src);
    /// The two-way part and the four counts; the default secondary set number is not copied.
    CRaw3DData& operator=(const CRaw3DData& src);
    ~CRaw3DData() override;

    // --- stored object ------------------------------------------------------------------------
    /// The two-way initialisation, then file type 1070 and record size 784.
    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    /// Checks "CRaw3DData::MakeChunk-1" and "-2".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CRaw3DData::UseChunk-1" and "-2".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    bool IsFileTypeAccepted(int32_t nFileTypeCode) const override;
    /// Refuses counts that do not fit the loaded matrix (CExtFileException, cause 100), then the
    /// two-way hooks.
    void PostLoadFromFile(const std::string& sFileName) override;
    /// The two-way lines, a blank line, the layout and the counts.
    void BuildSpecificObjectInfo(CStringList* AplText) override;
    void BuildDetailedObjectInfo(CStringList* AplText) override;

    /// A new two-way table of this table's two-way part (values, names, records, user sets),
    /// initialised with its data pointers set up; the caller owns it.
    std::unique_ptr<CRawData> CreateRaw2DData() const;

    // --- counts and layout ----------------------------------------------------------------------
    int32_t GetNumPriVars() const { return m_nNumPriVars; }
    int32_t GetNumSecVars() const { return m_nNumSecVars; }
    int32_t GetNumPriSams() const { return m_nNumPriSams; }
    int32_t GetNumSecSams() const { return m_nNumSecSams; }
    /// Store without a check: for a caller that has reshaped the table itself.
    void SetNumPriVars(int32_t n) { m_nNumPriVars = n; }
    void SetNumSecVars(int32_t n) { m_nNumSecVars = n; }
    void SetNumPriSams(int32_t n) { m_nNumPriSams = n; }
    void SetNumSecSams(int32_t n) { m_nNumSecSams = n; }
    /// The variable set the three-way set-up offers as default secondary X-variables (not saved,
    /// not copied).
    int32_t GetDefSecXVarSet() const { return m_nDefSecXVarSet; }
    void SetDefSecXVarSet(int32_t n) { m_nDefSecXVarSet = n; }

    /// DL_O2V when S is 0, else DL_OV2 when T is 0; otherwise reports "CRaw3DData::GetDataLayout-1"
    /// and answers 0.
    int32_t GetDataLayout() const;
    bool IsOV2DataLayout() const { return m_nNumSecSams == 0; }
    bool IsO2VDataLayout() const { return m_nNumSecVars == 0; }
    bool Is3DDataSet() const override { return true; }

    // --- creating ---------------------------------------------------------------------------------
    /// Stores the counts and creates a matrix of P x max(S, 1) by N x max(T, 1). Checks
    /// "CRaw3DData::CreateMatrix-1" (P > 0), "-2" (N > 0), "-3" (P + S > 0), "-4" (N + T > 0) and
    /// "-7" (not both S and T): refused; "-5" (S = 0 needs T > 0) and "-6" (T = 0 needs S > 0) go
    /// on. The answer is that of the two-way CreateMatrix (null when refused).
    std::unique_ptr<CMatrixInfo> CreateMatrix(int32_t AnNumPriVars, int32_t AnNumSecVars,
                                              int32_t AnNumPriSams, int32_t AnNumSecSams,
                                              const CVarProps& ArVarProps, const CSamProps& ArSamProps,
                                              CNameList AplVarNames, CNameList AplSamNames,
                                              bool bMatrixInfo = false);
    /// The same taking over one record per column and row.
    std::unique_ptr<CMatrixInfo> CreateMatrix(int32_t AnNumPriVars, int32_t AnNumSecVars,
                                              int32_t AnNumPriSams, int32_t AnNumSecSams,
                                              CVarPropsList AplVarProps, CSamPropsList AplSamProps,
                                              CNameList AplVarNames, CNameList AplSamNames);
    using CRawData::CreateMatrix;

    // --- one vector number (from 1; a zero S or T counts as 1) ----------------------------------
    int32_t Col2PriVar(int32_t c) const { return (c - 1) / SecVars() + 1; }
    int32_t Col2SecVar(int32_t c) const { return (c - 1) % SecVars() + 1; }
    int32_t PriVar2Col(int32_t p) const { return (p - 1) * SecVars() + 1; }
    int32_t SecVar2Col(int32_t s) const { return s; }
    int32_t Row2PriSam(int32_t r) const { return (r - 1) / SecSams() + 1; }
    int32_t Row2SecSam(int32_t r) const { return (r - 1) % SecSams() + 1; }
    int32_t PriSam2Row(int32_t n) const { return (n - 1) * SecSams() + 1; }
    int32_t SecSam2Row(int32_t t) const { return t; }

    // --- sets of vector numbers: add to the destination (not emptied first) ---------------------
    /// Checks "CRaw3DData::ColSet2PriVarSet-1" and likewise (destination given).
    void ColSet2PriVarSet(const CSet& ArCols, CSet* ApPriVars) const;
    void ColSet2SecVarSet(const CSet& ArCols, CSet* ApSecVars) const;
    void RowSet2PriSamSet(const CSet& ArRows, CSet* ApPriSams) const;
    void RowSet2SecSamSet(const CSet& ArRows, CSet* ApSecSams) const;
    /// All columns of each primary variable.
    void PriVarSet2ColSet(const CSet& ArPriVars, CSet* ApCols) const;
    void PriSamSet2RowSet(const CSet& ArPriSams, CSet* ApRows) const;
    /// The column of each secondary variable in every block.
    void SecVarSet2ColSet(const CSet& ArSecVars, CSet* ApCols) const;
    void SecSamSet2RowSet(const CSet& ArSecSams, CSet* ApRows) const;

    // --- predefined sets and two-way shape operations --------------------------------------------
    void UpdatePredefinedSets() override;
    /// Variable operations need DL_O2V ("CRaw3DData::ExpandWidth-1" and so on), sample operations
    /// DL_OV2; refused otherwise. Then the two-way operation and P (or N) := the new count.
    void ExpandWidth(int32_t nNumVars, const CVarProps& rTemplate, const char* sVarName) override;
    void ExpandHeight(int32_t nNumSams, const CSamProps& rTemplate, const char* sSamName) override;
    void InsertVars(int32_t a, std::unique_ptr<CVarProps> pVarProps, const char* sVarName,
                    const float* pfValues, int32_t nNumNewVars) override;
    void InsertSams(int32_t a, std::unique_ptr<CSamProps> pSamProps, const char* sSamName,
                    const float* pfValues, int32_t nNumNewSams) override;
    void DeleteVar(int32_t n) override;
    void DeleteVars(const CSet& rVars) override;
    void DeleteSam(int32_t n) override;
    void DeleteSams(const CSet& rSams) override;

    // --- layouts ------------------------------------------------------------------------------------
    /// Moves the secondary mode between the variables (DL_OV2) and the samples (DL_O2V). Check
    /// "CRaw3DData::SetDataLayout-1" (one of the two; refused otherwise). Nothing happens when the
    /// table has the layout already. User sets lose members beyond the new counts.
    void SetDataLayout(int32_t AnDataLayout);
    /// Exchanges two modes of a DL_OV2 table: 2 primary and secondary variables, 3 primary
    /// variables and samples, 4 secondary variables and samples. Checks
    /// "CRaw3DData::Swap3DOV2Layout-1" (the layout) and "-3" (the mode); refused otherwise. Each
    /// mode is its own inverse. Mode 2 renumbers the user variable sets by the permutation; modes 3
    /// and 4 clip the user sets to the new counts.
    void Swap3DOV2Layout(int32_t AnMode);
    /// The same for a DL_O2V table: 6 primary and secondary samples, 7 primary samples and
    /// variables, 8 secondary samples and variables ("CRaw3DData::Swap3DO2VLayout-1", "-3").
    void Swap3DO2VLayout(int32_t AnMode);

    // --- primary and secondary vectors ---------------------------------------------------------------
    // Checks "CRaw3DData::<operation>-1" to "-3" as listed with each, and "-4" for the numbers
    // given (inside the counts); a refused check changes nothing. New cells are missing; user sets
    // follow their vectors; the predefined three-way sets follow the counts.

    /// Appends n primary variables of S columns each (copies of the template, named sVarName).
    /// Checks -1 n > 0, -2 name given, -3 DL_OV2.
    void AppendPriVar(int32_t AnNumNewPriVars, const CVarProps& ArTemplate, const char* AsVarName);
    /// Appends n secondary variables at the end of every block: a block whose first column is a
    /// category variable gets copies of that record, the others copies of the template (which is
    /// not changed). Checks as AppendPriVar.
    void AppendSecVar(int32_t AnNumNewSecVars, const CVarProps& ArTemplate, const char* AsVarName);
    /// Appends n primary samples of T rows each. Checks -1 n > 0, -2 name, -3 DL_O2V.
    void AppendPriSam(int32_t AnNumNewPriSams, const CSamProps& ArTemplate, const char* AsSamName);
    /// Appends n secondary samples at the end of every block; the new records of each block but
    /// the last take the design point type of the block's last row.
    void AppendSecSam(int32_t AnNumNewSecSams, const CSamProps& ArTemplate, const char* AsSamName);
    /// Inserts a primary variable before primary variable p (1..P): the record becomes the first
    /// new column's, copies the others'. Checks -1 record, -2 name, -3 DL_OV2, -4 p inside.
    void InsertPriVar(int32_t AnPriVarNo, std::unique_ptr<CVarProps> ApVarProps, const char* AsVarName);
    /// Inserts a secondary variable before s (1..S) in every block: copies of the block's first
    /// record when it is a category variable, else copies of the given record.
    void InsertSecVar(int32_t AnSecVarNo, std::unique_ptr<CVarProps> ApVarProps, const char* AsVarName);
    /// Inserts a primary sample before n (1..N); the new records take the design point type of the
    /// row above (of the row that follows at the top).
    void InsertPriSam(int32_t AnPriSamNo, std::unique_ptr<CSamProps> ApSamProps, const char* AsSamName);
    /// Inserts a secondary sample before t (1..T) in every block, design point types as above.
    void InsertSecSam(int32_t AnSecSamNo, std::unique_ptr<CSamProps> ApSamProps, const char* AsSamName);
    /// Deletes the primary variables of the set. Checks -1 DL_OV2, -2 not empty, -3 a column
    /// remains, -4 members inside 1..P.
    void DeletePriVar(const CSet& ArPriVars);
    void DeleteSecVar(const CSet& ArSecVars);
    void DeletePriSam(const CSet& ArPriSams);
    void DeleteSecSam(const CSet& ArSecSams);

    /// The primary part of an unfolded name (before the first "-"; "" without one) and the
    /// secondary part (after it; the whole name without one).
    static std::string PrimaryPart(const std::string& sName);
    static std::string SecondaryPart(const std::string& sName);

private:
    int32_t SecVars() const { return m_nNumSecVars > 0 ? m_nNumSecVars : 1; }
    int32_t SecSams() const { return m_nNumSecSams > 0 ? m_nNumSecSams : 1; }

    struct SRebuild;
    /// Swaps a completely built table in; renumbers or clips the user sets as it says.
    void Install(SRebuild& r);
    /// A rebuild with the table's counts, or with the counts given.
    SRebuild Begin() const;
    SRebuild Begin(int32_t P, int32_t S, int32_t N, int32_t T) const;
    void Exchange(int32_t AnMode);
    void InsertVectors(bool bVars, const std::vector<int32_t>& newPositions,
                       const std::function<void(int32_t nNewIndex, int32_t nOrdinal, SRebuild&)>& makeRecord,
                       const char* sName, int32_t nNewP, int32_t nNewS, int32_t nNewN, int32_t nNewT);
    void DeleteVectors(bool bVars, const CSet& ArDeleted, int32_t nNewP, int32_t nNewS, int32_t nNewN,
                       int32_t nNewT);
    /// What inserting and deleting share: the table rebuilt from `map` (new index of the mode,
    /// variables with `bVars`, to its old index, -1 for a new vector: missing values, named
    /// sName) with the other mode as it is, then installed; check `sTag` on the new counts.
    void InstallMapped(SRebuild& r, bool bVars, const std::vector<int32_t>& map, const char* sTag,
                       const char* sName);
    /// Checks the counts of a new table and keeps them.
    bool TakeCounts(int32_t P, int32_t S, int32_t N, int32_t T);
    /// Runs a two-way edit of the variables (`bVars`) or the samples when the layout allows it
    /// (check `sTag` otherwise), then counts the edited mode anew and updates the predefined sets.
    void TwoWayEdit(bool bVars, const char* sTag, const std::function<void()>& edit);

    int32_t m_nNumPriVars = 0;
    int32_t m_nNumSecVars = 0;
    int32_t m_nNumPriSams = 0;
    int32_t m_nNumSecSams = 0;
    int32_t m_nDefSecXVarSet = 0;
};
