#pragma once
// The document base of every data table and every analysis result: a file information block with
// the document's matrices, the common name lists that stand in for matrices without names of
// their own, the notes (companion file ending in T) and the data event log (companion file ending
// in L).
//
// Image (408 bytes): 0 the file information record, 260 the save stamp (64 bits, low half first;
// zero when none), 268 reserved (72 zero bytes), 340/356/372/388
// the record heads of the matrices {11, key, count, 276} and of the common sample, X-variable and
// Y-variable names {12, key, count, 80} (zero when a list is empty), 404 the change count.
// Subclasses append their fields behind these 408 bytes.
//
// Saving refuses a file name whose companions would coincide with the document itself (an
// extension whose last letter is already a companion letter, or a name too short to have
// companions). Only the current record layouts are written: a document read from a file of a
// format number below 14 (the older set and name layouts) is stamped with the current format
// number when it is saved, so that the file is read back in the layout it was written in.

#include "datatable/DataEventLog.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixDesc.h"
#include "matrix/MatrixInfo.h"
#include "matrix/NameList.h"
#include "matrix/SamProps.h"
#include "matrix/VarProps.h"
#include "store/FIB.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CKestStdFile;
class CSet;

using CMatrixList = std::vector<std::unique_ptr<CMatrix>>;

/// The property list of one dimension kind: variable records, sample records or none.
struct SVectorPropsRef {
    CVarPropsList* pVarProps = nullptr;
    CSamPropsList* pSamProps = nullptr;
    bool IsNull() const { return pVarProps == nullptr && pSamProps == nullptr; }
    int32_t GetCount() const
    {
        return pVarProps ? static_cast<int32_t>(pVarProps->size())
                         : (pSamProps ? static_cast<int32_t>(pSamProps->size()) : 0);
    }
};

class CData : public CFIB {
public:
    static constexpr int32_t STRUCT_SIZE = 408;
    /// Largest line read from the notes and from old plain-text log files.
    static constexpr int NOTES_MAX_LINE = 511;
    /// The first format number whose files hold the current record layouts.
    static constexpr int32_t FIRST_CURRENT_LAYOUT_FORMAT = 14;

    CData() = default;
    /// File information part; empty name lists; copies of the matrices (which must be in
    /// memory), the notes and the log.
    CData(const CData& src);
    CData& operator=(const CData& src);
    ~CData() override;

    // --- stored object ---
    /// The file information block's initialisation and record size.
    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    /// Checks "CData::MakeChunk-1" and "-2".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CData::UseChunk-1" and "-2".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }

    // --- loading and saving ---
    /// Removes the leftovers of stopped saves in the file's folder
    /// (plat::RemoveSaveLeftoversIfChanged).
    void PreLoadFromFile(const std::string& sFileName) override;
    /// Empties notes and log, then (when companions are read) reads the notes and, by the file's
    /// format number, the log: below 4 its plain text is moved into the notes under a heading, 4
    /// and 5 leave a remark in the notes, 6 and above load the event log. A missing or empty log
    /// file leaves the log empty; a damaged one too, and it is reported naming the log file
    /// (GetLogLoadError).
    void PostLoadFromFile(const std::string& sFileName) override;
    /// Why the event log companion could not be read at the last load ("" when it could).
    const std::string& GetLogLoadError() const { return m_sLogLoadError; }
    /// Refuses a file name whose companion files would coincide with it (CExtFileException,
    /// cause badPath, before anything is written), then saves. A name that is a link of this
    /// user's is saved as the file it names, with that file's companions beside it (the document
    /// is then named by that file); other links are refused as plat::ResolveSaveTarget says. A
    /// format number below FIRST_CURRENT_LAYOUT_FORMAT becomes the current one (999) for the save;
    /// a failed save puts the old number back.
    void SaveToFile(const std::string& sFileName, CKestStdFile* pFile = nullptr, CUser* pUser = nullptr,
                    bool bShowProgress = false) override;
    void PostSaveToFile(const std::string& sFileName, CUser* pUser) override;
    /// The notes and the event log companions (the log also when empty), written with the file
    /// and put in place together with it.
    void AddCompanionFiles(const std::string& sFileName, CUser* pUser, plat::CSafeSaveGroup& group) override;
    /// The companions a save writes beside a document's file.
    enum class ECompanion { notes, log, defaults };
    /// Refuses, before anything is written, a companion that a save of sFileName may not replace
    /// (CExtFileException naming the companion): a symbolic link (FE_TARGET_IS_LINK), or a file
    /// that is not the document's (FE_NOT_A_COMPANION): a native file or an event log under a
    /// name that is not its kind's, and a file of no companion's form (notes with a save stamp, an
    /// event log, a defaults store) beside a name that holds no table or result of this program.
    /// An empty file, and one of no form beside a table or result (the notes or log of an older
    /// program, notes the file dialogs wrote), are the document's.
    static void CheckCompanionTarget(const std::string& sFileName, const std::string& sCompanion,
                                     ECompanion kind);
    /// CheckCompanionTarget for the notes, the log and the defaults of sFileName.
    static void CheckCompanionTargets(const std::string& sFileName);
    /// Whether the file begins as an event log file.
    static bool IsEventLogFile(const std::string& sPath);
    /// Whether the file is a native file of this program (an event log is not).
    static bool IsNativeFile(const std::string& sPath);
    /// The notes half of PostSaveToFile (nothing for a name without a notes companion); refused
    /// as CheckCompanionTarget says.
    void SaveNotes(const std::string& sFileName) const;
    /// The log half of PostSaveToFile; refused as CheckCompanionTarget says.
    void SaveEventLog(const std::string& sFileName) const;

    void BuildCommonObjectInfo(CStringList* AplText) override;
    void BuildSpecificObjectInfo(CStringList* AplText) override;
    void BuildDetailedObjectInfo(CStringList* AplText) override;

    /// Loads the document from its native file in one call. nDataStorage 1, 2 or 3 says where the
    /// matrices keep their numbers (another value fails "CData::FastLoadFromFile-2" and 2 is
    /// used); MDS_DATAFILE without bReadOnly opens the file read-write and exclusive. A file that
    /// cannot be opened throws CExtFileException naming it. Load into a fresh object: after a
    /// failure the object may be partly filled.
    virtual void FastLoadFromFile(const char* AsFileName, int32_t nDataStorage, bool bReadOnly,
                                  bool bReadCompanionFiles, bool bShowProgress);

    /// True when a file of this name could not be saved with its companions: a name of 3
    /// characters or fewer, or one whose defaults, log, notes or warnings companion is the name
    /// itself (letter case ignored).
    static bool IsCompanionClash(const std::string& sFileName);

    // --- the generic document questions ---
    /// The primary X-variable names of a three-way result; null for the other documents (a
    /// file's matrix may still say its dimension is of that kind).
    virtual CNameList* GetCommonPriXVarNames();
    virtual const CNameList* GetCommonPriXVarNames() const;
    /// Points every variable record at its column of values.
    virtual void SetupVarDataBufs() = 0;
    /// The document's matrix with that identifier, or null.
    virtual CMatrix* FindMatrix(int32_t nMatrixId) = 0;
    const CMatrix* FindMatrix(int32_t nMatrixId) const
    {
        return const_cast<CData*>(this)->FindMatrix(nMatrixId);
    }
    /// The common names of a dimension kind: 1 main X, 2 Y, 3 samples, 27 and 37 X with terms, 36
    /// primary X; another kind fails "CData::GetCommonNameList-1" and gives null.
    virtual CNameList* GetCommonNameList(int32_t nDimensionKind);
    /// The property records of a dimension kind, or none.
    virtual SVectorPropsRef GetVectorProps(int32_t nDimensionKind) = 0;

    /// A new view of the matrix with that identifier, owned by the caller; null when the document
    /// has no matrices or none with that identifier. Names: the matrix's own list of each
    /// dimension, or, where that is empty, the document's common list of the dimension's kind
    /// (GetCommonNameList; an empty list owned by the view when there is none). Column records:
    /// the variable records of GetVectorProps(column kind); row records: the sample records of
    /// GetVectorProps(row kind); both may be absent. With bWithProps an absent list becomes one
    /// new initialised default record per column (row), owned by the view. The matrices 161 and
    /// 164 get column and row names "1", "2", ... owned by the view. The view borrows the matrix
    /// and the document's lists: it must not outlive them or a change of the table's shape.
    std::unique_ptr<CMatrixInfo> CreateMatrixInfo(int32_t nMatrixId, bool bWithProps);
    /// One description per matrix, in list order, owned by the caller; null when the document
    /// holds no matrix. The flag is for result documents, which add descriptions of their
    /// explained-variance matrices with it; the base does not use it.
    virtual std::unique_ptr<CMatrixDescList> CreateMatrixDescList(bool bWithExplainedVariances = false);

    /// The texts of the names (all, or those at the 1-based positions of the set's members).
    /// Checks "CData::CopyNames,1" (array given), ",2" (set within the list), ",3".
    static void CopyNames(std::vector<std::string>* ApasNames, const CNameList& ArlNameList,
                          const CSet* ApUsedNames);

    // --- accessors ---
    CMatrixList& GetMatrixList() { return m_plMatrices; }
    const CMatrixList& GetMatrixList() const { return m_plMatrices; }
    CMatrixList& GetDerivedMatrixList() { return m_plDerivedMatrices; }
    CNameList& GetSamNameList() { return m_plCommonSamNames; }
    const CNameList& GetSamNameList() const { return m_plCommonSamNames; }
    CNameList& GetXVarNameList() { return m_plCommonXVarNames; }
    const CNameList& GetXVarNameList() const { return m_plCommonXVarNames; }
    /// The main X-variable names (not stored; filled by result documents with copies).
    CNameList& GetMainXVarNameList() { return m_plCommonMainXVarNames; }
    const CNameList& GetMainXVarNameList() const { return m_plCommonMainXVarNames; }
    CNameList& GetYVarNameList() { return m_plCommonYVarNames; }
    const CNameList& GetYVarNameList() const { return m_plCommonYVarNames; }
    CStringList& GetNotes() { return m_plNotes; }
    const CStringList& GetNotes() const { return m_plNotes; }
    /// A number given to this document object alone: no other document, earlier or later, has it
    /// (a copy gets a number of its own). Events that wait for an unsaved result hold it.
    uint64_t GetDocumentSerial() const { return m_nDocumentSerial; }

    CDataEventLog& GetEventLog() { return m_EventLog; }
    const CDataEventLog& GetEventLog() const { return m_EventLog; }
    void IncChangeCount() { ++m_nChangeCount; }
    int32_t GetChangeCount() const { return m_nChangeCount; }
    bool GetReadCompanionFiles() const { return m_bReadCompanionFiles; }
    /// The stamp of the save that wrote the file this document was read from or last saved to
    /// (0: none, a file of an older program). Companions written by the same save carry it.
    uint64_t GetSaveStamp() const { return m_nSaveStamp; }
    void SetSaveStamp(uint64_t n) { m_nSaveStamp = n; }
    /// A new non-zero stamp, different for every save.
    static uint64_t MakeSaveStamp();
    /// The stamp a companion file carries (0: none, a file of an older program or of a file
    /// system that keeps no stamp). The notes file, plain text, carries it as the extended
    /// attribute "user.veltrane.savestamp"; the log after its archive (CDataEventLog::Save).
    static uint64_t NotesFileStamp(const std::string& sPath);
    /// Stamps the open notes file with `nStamp` (nothing for 0 or where the file system keeps no
    /// attributes).
    static void StampNotesFile(plat::CFile& file, uint64_t nStamp);
    /// The companions the last load left out because another save wrote them, with the
    /// paragraph that tells the user ("" when none was left out).
    const std::string& GetForeignCompanionText() const { return m_sForeignCompanions; }

protected:
    CMatrixList m_plMatrices;
    CMatrixList m_plDerivedMatrices;
    CNameList m_plCommonSamNames;
    CNameList m_plCommonXVarNames;
    CNameList m_plCommonMainXVarNames;
    CNameList m_plCommonYVarNames;
    CStringList m_plNotes;
    CDataEventLog m_EventLog;
    int32_t m_nChangeCount = 0;
    uint64_t m_nSaveStamp = 0;
    bool m_bReadCompanionFiles = false;
    std::string m_sLogLoadError;

    /// A companion the load leaves out: it was written by another save than the file's (a save
    /// stopped between its renames, a file copied over another's). `sWhat` says what the user
    /// does without it. Collected until ReportForeignCompanions shows them in one message.
    void NoteForeignCompanion(const std::string& sCompanion, const std::string& sFileName, const char* sWhat);
    /// A companion the load leaves out because reading it would follow a symbolic link of another
    /// user (plat::FollowedLinkOfAnotherUser): its text in the same message, returned; empty when
    /// the companion is read.
    std::string LeaveOutLinkOfAnotherUser(const std::string& sCompanion, const char* sWhat);
    void ReportForeignCompanions();
    /// Whether a companion stamped `nStamp` belongs to another save than the file's. An unstamped
    /// companion (0) is read as it is: it comes from an older program.
    bool IsForeignStamp(uint64_t nStamp) const
    {
        return m_nSaveStamp != 0 && nStamp != 0 && nStamp != m_nSaveStamp;
    }

private:
    void LoadEventLog(const std::string& sLog, const std::string& sFileName);
    static uint64_t NextDocumentSerial();
    std::string m_sForeignCompanions;
    bool m_bForeignPending = false;
    uint64_t m_nDocumentSerial = NextDocumentSerial();
};
