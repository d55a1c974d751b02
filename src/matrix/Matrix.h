#pragma once
// The three-dimensional single-precision matrix (columns x rows x planes) that holds every block
// of numbers: the data of a data table, result, model and design matrices.
//
// Numbering: callers address columns, rows and planes by numbers that start at the dimension's
// start number (index = number - start number); inside, indices count from 0. The cell (column
// i, row j, plane k) is element j + H (i + W k) under SEQ_COLUMNVISE (each column contiguous) and
// i + W (j + H k) under SEQ_ROWVISE (each row contiguous).
//
// Storage (GetDataStorage): MDS_MEMORY keeps the numbers in one block; MDS_SCRATCHFILE in a
// private temporary file (the default; deleted with the last holder of its file); MDS_DATAFILE
// reads them in place from the native file the matrix was loaded from (never reshaped or
// initialised; changed only to MDS_MEMORY).
//
// Name lists: each is empty (the document's common names apply) or holds one name per vector.
//
// Image (276 bytes, structure id 11): 0 identifier, 4 name (16 UTF-16 units), 36 title (60 units),
// 156 category, 160 validation code, 164 flag, 168 reserved, 172 width, height, depth, 184 start
// column, row, plane, 196 column, row, plane kind, 208/224/240 record heads of the column, row and
// plane names {12, key, count, 80} (zero when a list is empty), 256 data sequence, 260 record
// head of the numbers {1, key, W x H x D, 4} (zero when the matrix is empty).
//
// Reshaping (ExpandWidth ... DeleteRowVectors) checks its arguments, builds the new numbers and
// name lists beside the old ones and swaps them in only when all is built: a failure (memory,
// file) leaves the matrix as it was. New cells hold the missing-value marker in every storage
// mode.
//
// Pre-treatment kernels (derivatives, smoothing, scatter correction, normalisation, centring and
// scaling, transposition, filling missing values) are members of this class too, kept apart in
// their own source file.

#include "base/Codes.h"
#include "matrix/DimensionKinds.h"
#include "matrix/LabelIterator.h"
#include "matrix/NameList.h"
#include "matrix/VarLevel.h"
#include "store/Chunkable.h"
#include "store/SAQueue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFloatArray;
class CKestFile;
class CSet;

class CMatrix : public CChunkable {
public:
    static constexpr int32_t STRUCT_SIZE = 276;
    /// Largest block a matrix re-allocates in memory while reshaping; larger blocks go through a
    /// disk buffer so that only one full block is held at a time.
    static constexpr int64_t INMEMORY_LIMIT = 1000000;
    /// Blocks of this many elements or more are outside the data model.
    static constexpr int64_t MAX_ELEMENTS = int64_t(1) << 30;
    /// Disk-buffer name used when no temporary name can be had.
    static constexpr const char* DEFAULT_DISKBUF_NAME = "MTRXTEMP.DAT";

    // --- construction ---------------------------------------------------------------------

    /// Empty, scratch-file storage, start numbers 0, column-wise.
    CMatrix();
    /// An empty MDS_MEMORY matrix, then assignment (the source must be in memory: see operator=).
    CMatrix(const CMatrix& src);
    /// Sizes and storage; no storage exists until Initialize. Checks "CMatrix::CMatrix-1" to "-3"
    /// (sizes > 0) and "-4" (AnDataStorage != MDS_DEFAULT; the default mode is then kept).
    CMatrix(int32_t AnWidth, int32_t AnHeight, int32_t AnDepth, int32_t AnDataSequence, int32_t AnDataStorage,
            CNameList colNames = {}, CNameList rowNames = {}, CNameList plnNames = {});
    /// A memory matrix over a caller's block of W x H x D floats in the given sequence, freed by
    /// the matrix only with bOwnsDataBuf (then it must come from AllocDataBuf). Checks
    /// "CMatrix::CMatrix-1" (block given) and "-2" to "-4" (sizes > 0).
    CMatrix(float* ApfDataBuf, int32_t AnWidth, int32_t AnHeight, int32_t AnDepth, int32_t AnDataSequence,
            bool bOwnsDataBuf, CNameList colNames = {}, CNameList rowNames = {}, CNameList plnNames = {});
    /// Frees an owned block; releases the file (deleting a scratch file with its last holder).
    ~CMatrix() override;

    /// Copies sizes, names, numbers and identity; the result is an MDS_MEMORY matrix owning its
    /// block. Check "CMatrix::operator=-1": the source is in memory (a source in a file is still
    /// read correctly when the report is continued). Built completely before anything changes.
    CMatrix& operator=(const CMatrix& src);

    /// A block of n floats from the allocator of the matrix's own blocks (not initialised);
    /// throws CMemoryException. Blocks handed to Update or to the owning constructor come from
    /// here.
    static float* AllocDataBuf(int64_t n);
    /// As AllocDataBuf, null instead of the exception.
    static float* TryAllocDataBuf(int64_t n);
    static void FreeDataBuf(float* p);

    // --- stored object --------------------------------------------------------------------

    /// Gives a non-empty matrix its storage when it has none: zeros in memory, a new zero-filled
    /// scratch file, or the check "CMatrix::Initialize-1" for MDS_DATAFILE.
    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    /// Checks "CMatrix::MakeChunk-1" and "-2".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Takes the storage mode the loader asked of the queue. Checks "CMatrix::UseChunk-1", "-2"
    /// and "-3" (no file yet). Sizes, name counts and the number record that do not fit
    /// together are a damaged file.
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }

    // --- attributes -----------------------------------------------------------------------

    int32_t GetMatrixId() const { return m_nMatrixId; }
    void SetMatrixId(int32_t n) { m_nMatrixId = n; }
    const std::string& GetName() const { return m_sName; }
    void SetName(const std::string& s) { m_sName = s; }
    const std::string& GetTitle() const { return m_sTitle; }
    void SetTitle(const std::string& s) { m_sTitle = s; }
    int32_t GetMatrixCategory() const { return m_nMatrixCategory; }
    void SetMatrixCategory(int32_t n) { m_nMatrixCategory = n; }
    int32_t GetValidationType() const { return m_nValidationType; }
    void SetValidationType(int32_t n) { m_nValidationType = n; }
    int32_t GetMatrixFlag() const { return m_nMatrixFlag; }
    void SetMatrixFlag(int32_t n) { m_nMatrixFlag = n; }

    int32_t GetWidth() const { return m_nWidth; }
    int32_t GetHeight() const { return m_nHeight; }
    int32_t GetDepth() const { return m_nDepth; }
    /// W x H x D.
    int64_t GetNumElements() const { return int64_t(m_nWidth) * m_nHeight * m_nDepth; }
    bool IsEmpty() const { return m_nWidth == 0 || m_nHeight == 0 || m_nDepth == 0; }

    int32_t GetStartCol() const { return m_nStartCol; }
    int32_t GetStartRow() const { return m_nStartRow; }
    int32_t GetStartPln() const { return m_nStartPln; }
    void SetStartCol(int32_t n) { m_nStartCol = n; }
    void SetStartRow(int32_t n) { m_nStartRow = n; }
    void SetStartPln(int32_t n) { m_nStartPln = n; }
    /// Start + size - 1.
    int32_t GetEndCol() const { return m_nStartCol + m_nWidth - 1; }
    int32_t GetEndRow() const { return m_nStartRow + m_nHeight - 1; }
    int32_t GetEndPln() const { return m_nStartPln + m_nDepth - 1; }

    int32_t GetColKind() const { return m_nColKind; }
    int32_t GetRowKind() const { return m_nRowKind; }
    int32_t GetPlnKind() const { return m_nPlnKind; }
    void SetColKind(int32_t n) { m_nColKind = n; }
    void SetRowKind(int32_t n) { m_nRowKind = n; }
    void SetPlnKind(int32_t n) { m_nPlnKind = n; }

    CNameList& GetColNames() { return m_ColNames; }
    CNameList& GetRowNames() { return m_RowNames; }
    CNameList& GetPlnNames() { return m_PlnNames; }
    const CNameList& GetColNames() const { return m_ColNames; }
    const CNameList& GetRowNames() const { return m_RowNames; }
    const CNameList& GetPlnNames() const { return m_PlnNames; }

    int32_t GetDataSequence() const { return m_nDataSequence; }
    int32_t GetDataStorage() const { return m_nDataStorage; }
    /// The block in MDS_MEMORY storage, otherwise null.
    float* GetDataBuf() { return m_nDataStorage == MDS_MEMORY ? m_pDataBuf : nullptr; }
    const float* GetDataBuf() const { return m_nDataStorage == MDS_MEMORY ? m_pDataBuf : nullptr; }
    bool OwnsDataBuf() const { return m_bOwnsDataBuf; }

    /// Format number of the file the numbers came from (999: current). Not stored.
    int32_t GetFormatNumber() const { return m_nFormatNumber; }
    void SetFormatNumber(int32_t n) { m_nFormatNumber = n; }
    /// Whether the last fill of missing values changed a value. Not stored.
    bool isSuccess() const { return m_bFillChanged; }
    void SetFillChanged(bool b) { m_bFillChanged = b; }

    /// The scratch file's path (or the collecting file's), "" without one.
    const std::string& GetScratchFileName() const { return m_sFileName; }
    /// The disk-buffer name of the running reshaping operation ("" between operations).
    const std::string& GetDiskBufferFileName() const { return m_sDiskBufName; }
    /// The file of the two file modes (shared), or null.
    const std::shared_ptr<CKestFile>& GetFileBuf() const { return m_pFileBuf; }
    /// Byte position of element 0 in that file.
    int64_t GetFileOffset() const { return m_nFileOffset; }

    // --- cells ----------------------------------------------------------------------------

    /// One cell by numbers. Checks "CMatrix::GetValue-1" (not empty) to "-4" (column, row,
    /// plane inside); the missing value after a continued report.
    float GetValue(int32_t AnCol, int32_t AnRow, int32_t AnPln) const;
    /// Checks "CMatrix::SetValue-1" to "-4"; nothing is written after a continued report.
    void SetValue(float fValue, int32_t AnCol, int32_t AnRow, int32_t AnPln);

    // --- storage, emptying, resizing ------------------------------------------------------

    /// Makes the matrix empty (sizes 0, names deleted, block or scratch file released); an empty
    /// matrix keeps its name lists. Check "CMatrix::Empty-1" (not MDS_DATAFILE).
    void Empty();
    /// New sizes with zero-filled numbers in the current storage; a name list that is not empty
    /// gets one name per vector with the given text. Checks "CMatrix::Resize-1" to "-7" (sizes >
    /// 0, texts given, not MDS_DATAFILE).
    void Resize(int32_t AnWidth, int32_t AnHeight, int32_t AnDepth, const char* AsColName,
                const char* AsRowName, const char* AsPlnName);
    /// Moves the numbers to another storage mode (MDS_MEMORY or MDS_SCRATCHFILE; a data-file
    /// matrix may go to either). Checks "CMatrix::SetDataStorage" (not MDS_DEFAULT), "-1" (not
    /// MDS_DATAFILE as target), "-2" (no block when leaving a file). An empty matrix only records
    /// the mode. A failure leaves the matrix in its old mode.
    void SetDataStorage(int32_t AnDataStorage);
    /// Copies a scratch matrix's numbers to the current position of an open temporary file and
    /// shares that file from then on (deleted with its last holder). Checks
    /// "CMatrix::CollectScratchFile-1" to "-4".
    void CollectScratchFile(CKestFile& ArFile);
    /// The scratch file name becomes a new, existing, empty temporary file ("" when none can be
    /// made). Check "CMatrix::SetNewScratchFileName-1" (MDS_SCRATCHFILE; the name is set all the
    /// same).
    void SetNewScratchFileName();
    /// A new temporary name for the disk buffer, or "MTRXTEMP.DAT" when none can be had.
    void SetNewDiskBufferFileName();
    void SetNewDiskBufName() { SetNewDiskBufferFileName(); }

    /// Cell text: "%<w>.<d>f" (CFT_NORMAL), "%<w>.<d>e" (CFT_SCIENTIFIC) or "%<w>.<d>g"
    /// (CFT_BEST_FIT) of the value, with a three-digit exponent shortened to two; another format
    /// fails "CMatrix::GetCellString-1" and gives "". Returns sOut's characters.
    static const char* GetCellString(float fValue, int32_t nWidth, int32_t nDecimals, int32_t nFormat,
                                     std::string& sOut);

    // --- reshaping (numbers of the matrix's own numbering) -----------------------------------

    /// Appends AnNumCols columns named AsColName (names only in a list that is not empty).
    /// Nothing happens when the matrix has no rows or planes. Checks "CMatrix::ExpandWidth-1"
    /// (name given), "-2" (not MDS_DATAFILE), "-3" (count > 0).
    void ExpandWidth(int32_t AnNumCols, const char* AsColName);
    /// As ExpandWidth for rows: "CMatrix::ExpandHeight-1" to "-3", "-4" for another storage.
    void ExpandHeight(int32_t AnNumRows, const char* AsRowName);
    /// As ExpandWidth for planes: "CMatrix::ExpandDepth-1" to "-3", "-4" for another storage.
    void ExpandDepth(int32_t AnNumPlns, const char* AsPlnName);
    /// Removes that many columns, rows and planes from the ends; a size below 1 empties the
    /// matrix (sizes 0, storage released; each non-empty name list loses the given number of
    /// names from its tail). Checks "CMatrix::Shrink-1" (not empty), "-2" (not MDS_DATAFILE),
    /// "-3" to "-5" (counts >= 0), "-6" for another storage.
    void Shrink(int32_t AnNumCols, int32_t AnNumRows, int32_t AnNumPlns);
    /// Inserts AnNumNewCols columns in front of column AnRightCol. Checks
    /// "CMatrix::InsertColVectors-1" (not empty), "-2" (not MDS_DATAFILE), "-3" (AnRightCol
    /// inside), "-4" (count >= 1), "-5" for another storage.
    void InsertColVectors(int32_t AnRightCol, const char* AsColName, int32_t AnNumNewCols);
    void InsertColVector(int32_t AnRightCol, const char* AsColName)
    {
        InsertColVectors(AnRightCol, AsColName, 1);
    }
    /// Inserts rows in front of row AnBelowRow ("CMatrix::InsertRowVectors-1" to "-5").
    void InsertRowVectors(int32_t AnBelowRow, const char* AsRowName, int32_t AnNumNewRows);
    void InsertRowVector(int32_t AnBelowRow, const char* AsRowName)
    {
        InsertRowVectors(AnBelowRow, AsRowName, 1);
    }
    /// Deletes one column. Checks "CMatrix::DeleteColVector-1" (not empty), "-2" (not
    /// MDS_DATAFILE), "-3" (inside), "-4" for another storage.
    void DeleteColVector(int32_t AnColOut);
    void DeleteRowVector(int32_t AnRowOut);
    /// Deletes every column whose number is a member. Checks "CMatrix::DeleteColVectors-1" (not
    /// empty), "-2" (set not empty), "-3" (memory or scratch-file storage), "-4" (members
    /// inside), "-5" for another storage.
    void DeleteColVectors(const CSet& ArColsOut);
    void DeleteRowVectors(const CSet& ArRowsOut);

    // --- vector and block transfer (set members are 1-based positions, member m = index m-1) --

    /// Writes the selected rows of one column of one plane from consecutive floats. Checks
    /// "CMatrix::UpdateColVector-1" to "-5".
    void UpdateColVector(const float* ApSrcBuf, int32_t AnTgtCol, const CSet* ApRows, int32_t AnTgtPln);
    /// Writes the selected columns of one row ("CMatrix::UpdateRowVector-1" to "-4").
    void UpdateRowVector(const float* ApSrcBuf, int32_t AnTgtRow, const CSet* ApCols, int32_t AnTgtPln);
    /// Writes the cell (column, row) of every plane ("CMatrix::UpdatePlnVector-1" to "-4").
    void UpdatePlnVector(const float* ApSrcBuf, int32_t AnTgtCol, int32_t AnTgtRow);
    /// Reads the selected rows of one column; plane 0 stands for plane 1 when planes start at 1.
    /// Checks "CMatrix::CopyColVector-1" to "-4".
    void CopyColVector(float* ApTgtBuf, int32_t AnSrcCol, const CSet* ApRows, int32_t AnSrcPln) const;
    void CopyRowVector(float* ApTgtBuf, int32_t AnSrcRow, const CSet* ApCols, int32_t AnSrcPln) const;
    /// Reads the cell (column, row) of the selected planes ("CMatrix::CopyPlnVector-1" to "-4").
    void CopyPlnVector(float* ApTgtBuf, int32_t AnSrcCol, int32_t AnSrcRow, const CSet* ApPlns) const;

    /// The selected rows x columns of one plane into the array (sized to fit, not transposed,
    /// valid; not valid when nothing is selected). A null set stands for all. One plane: the
    /// start plane whatever AnPln; AnPln 0 is the start plane when planes start at 1 or more.
    void CopyToArray(CFloatArray* ApArray, int32_t AnPln, const CSet* ApRows, const CSet* ApCols) const;
    /// The reverse of CopyToArray (the array neither sized nor marked).
    void UpdateFromArray(const CFloatArray* ApArray, int32_t AnPln, const CSet* ApRows, const CSet* ApCols);
    /// The selected rows x columns of the selected planes, plane after plane, into an array of
    /// nRows x (nCols x nPlns).
    void CopyToArray3D(CFloatArray* ApArray, const CSet* ApRows, const CSet* ApCols,
                       const CSet* ApPlns) const;
    /// The per-plane step of CopyToArray3D: one array column per selected column of plane AnPln
    /// from array column rnArrayCol on (advanced).
    void CopyPlaneToArray(CFloatArray* ApArray, int32_t& rnArrayCol, int32_t nRows, int32_t nCols,
                          int32_t AnPln, const CSet* ApCols, const CSet* ApRows) const;
    /// Kind 0: row AnNo of each selected plane; 1: column AnNo of each selected plane; 2: each
    /// selected row of plane AnNo; one array column per vector, into an array sized by the caller.
    void CopySubMatrix(CFloatArray* ApArray, int32_t AnKind, int32_t AnNo, const CSet* ApCols,
                       const CSet* ApRows, const CSet* ApPlns) const;
    /// Kind 0: column AnCol of plane AnPln; 1: row AnRow; 2: cell (AnCol, AnRow) across the
    /// planes; into the array's storage, whose element count must equal the selected length.
    void CopyVector(CFloatArray* ApArray, int32_t AnKind, int32_t AnCol, int32_t AnRow, int32_t AnPln,
                    const CSet* ApSet) const;

    /// Sets a block of one plane, cell by cell ("CMatrix::FillSubMatrix-1" to "-8").
    void FillSubMatrix(float fValue, int32_t AnSubWidth, int32_t AnSubHeight, int32_t AnTgtCol,
                       int32_t AnTgtRow, int32_t AnTgtPln);
    void FillColVector(float fValue, int32_t AnTgtCol, int32_t AnTgtPln);
    void FillRowVector(float fValue, int32_t AnTgtRow, int32_t AnTgtPln);
    /// Renames AnNumCols columns from AnStartCol with consecutive labels.
    void FillColNames(int32_t AnStartCol, int32_t AnNumCols, CLabelIterator* ApLabelIterator);
    void FillRowNames(int32_t AnStartRow, int32_t AnNumRows, CLabelIterator* ApLabelIterator);
    /// Sets the listed columns (matrix numbers; members outside are passed over) to missing in
    /// every plane; 0 instead in the matrices 39 and 42.
    void KeepOutColVectors(const CSet& ArCols);
    void KeepOutRowVectors(const CSet& ArRows);
    void KeepOutPlanes(const CSet& ArPlns);
    /// Replaces sizes, numbers and names of a memory matrix: the block (from AllocDataBuf, W x H x
    /// D floats in the matrix's sequence) becomes owned; the names move out of the given lists.
    /// Checks "Update-1" (MDS_MEMORY), "CMatrix::Update-2" to "-8".
    void Update(float* ApfDataBuf, int32_t AnWidth, int32_t AnHeight, int32_t AnDepth, CNameList* AplColNames,
                CNameList* AplRowNames, CNameList* AplPlnNames);

    // --- cell operations over sets (matrix numbers) -----------------------------------------

    void MultiplyConstant(const CSet* ApCols, const CSet* ApRows, int32_t AnPln, float fFactor);
    void Replace(const CSet* ApCols, const CSet* ApRows, int32_t AnPln, float fOldValue, float fNewValue);
    void ReplaceAbove(const CSet* ApCols, const CSet* ApRows, int32_t AnPln, float fLimit, float fNewValue);
    void ReplaceBelow(const CSet* ApCols, const CSet* ApRows, int32_t AnPln, float fLimit, float fNewValue);
    /// Sum of the cells that are not missing (single precision); the missing value for none.
    float GetSum(const CSet* ApCols, const CSet* ApRows, int32_t AnPln) const;
    float GetMinValue(const CSet* ApCols, const CSet* ApRows, int32_t AnPln) const;
    float GetMaxValue(const CSet* ApCols, const CSet* ApRows, int32_t AnPln) const;
    /// Cells exactly equal to fValue (the marker counts cells holding it exactly).
    int32_t CountValue(float fValue, const CSet* ApCols, const CSet* ApRows, int32_t AnPln) const;
    /// Level indices of a column into the values of the continuous levels.
    void LevelIndexToValue(const CVarLevelList& AplLevels, int32_t AnCol, int32_t AnPln);
    /// 0 becomes -1, 1 stays 1; other values are reported ("CMatrix::LevelIndexToCatCode-1").
    void LevelIndexToCatCode(int32_t AnCol, int32_t AnPln);

    // --- column names ---------------------------------------------------------------------

    /// Sets the column names from a list that runs from the last column to the first.
    void SetColNamesFromList(const CNameList& AlNames);
    /// Rewrites the leading number x of the names of the columns in ArVarScope but not in
    /// ArExcluded as 10,000,000 / x ("%0.2f", with "cm-1" for unit 4 or "nm" for unit 3 when
    /// bAppendUnit).
    void ConvertSpectroscopicColNames(const CSet& ArVarScope, const CSet& ArSamScope, int32_t AnPln,
                                      bool bAppendUnit, int32_t AnTargetUnit, const CSet& ArExcluded);

    // ==== pre-treatments (MatrixPretreat.cpp, MatrixFilters.cpp, MatrixScatter.cpp,
    // MatrixFillMissing.cpp) =====================================================================
    //
    // Each works on a selection: the columns whose numbers are the members of ArCols, the rows of
    // ArRows (member m addresses number m + start - 1) and the plane AnPln, in ascending order;
    // other cells are never touched. Each returns its outcome: PRETREAT_DONE when the selection
    // was transformed; otherwise nothing changed and the value says why: PRETREAT_REFUSED when a
    // check failed (and the report was continued), PRETREAT_BAD_RESULT when a routine reported
    // success but handed back no usable result, PRETREAT_NOT_AVAILABLE when a library or model
    // loader is missing, PRETREAT_EXCEPTION when an exception was reported and swallowed
    // (FillMissing), or a positive value: the status of the routine or library that failed.
    // Unless said otherwise a method needs MDS_MEMORY. Memory exceptions and exceptions of the
    // engine pass to the caller.

    static constexpr int32_t PRETREAT_DONE = 0;
    static constexpr int32_t PRETREAT_REFUSED = -1;
    static constexpr int32_t PRETREAT_BAD_RESULT = -2;
    static constexpr int32_t PRETREAT_NOT_AVAILABLE = -3;
    static constexpr int32_t PRETREAT_EXCEPTION = -4;

    /// Each row divided by the plain sum of its present values (0 for a zero sum).
    [[nodiscard]] int32_t NormalizeArea(const CSet& ArCols, const CSet& ArRows, int32_t AnPln);
    /// Each row divided by its Euclidean length (0 for a zero length).
    [[nodiscard]] int32_t NormalizeUnitVector(const CSet& ArCols, const CSet& ArRows, int32_t AnPln);
    /// Engine: each row divided by the absolute mean of its present values.
    [[nodiscard]] int32_t NormalizeMean(const CSet& ArCols, const CSet& ArRows, int32_t AnPln);
    /// Engine: each row divided by its largest absolute value.
    [[nodiscard]] int32_t NormalizeMaximum(const CSet& ArCols, const CSet& ArRows, int32_t AnPln);
    /// Engine: each row divided by its maximum minus its minimum.
    [[nodiscard]] int32_t NormalizeRange(const CSet& ArCols, const CSet& ArRows, int32_t AnPln);
    /// Each row divided by its value at the AnPeakVar-th selected column (from 1).
    [[nodiscard]] int32_t NormalizePeak(const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                                        int32_t AnPeakVar);
    /// Engine: absorbance to reflectance, reflectance to absorbance, to Kubelka-Munk units.
    [[nodiscard]] int32_t SpectroscopicAbs2Ref(const CSet& ArCols, const CSet& ArRows, int32_t AnPln);
    [[nodiscard]] int32_t SpectroscopicRef2Abs(const CSet& ArCols, const CSet& ArRows, int32_t AnPln);
    [[nodiscard]] int32_t SpectroscopicRef2KM(const CSet& ArCols, const CSet& ArRows, int32_t AnPln);
    /// Engine: proportional (percent) and additive random noise.
    [[nodiscard]] int32_t AddNoise(const CSet& ArCols, const CSet& ArRows, int32_t AnPln, float AfPropNoise,
                                   float AfSDevAdditiveNoise);
    /// Engine: the cells take the value of the expression; its error code when it fails.
    [[nodiscard]] int32_t Compute(const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                                  const char* AsExpression);

    /// Engine: Norris derivative (segment averages, differences over AnDifference points).
    [[nodiscard]] int32_t DerivateNorris(const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                                         int32_t AnSegmentSize, int32_t AnDifference);
    /// Norris-gap derivative of order 1 to 4.
    [[nodiscard]] int32_t DerivateNorrisGap(const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                                            int32_t AnDerivateOrder, int32_t AnGapSize);
    /// Gap-segment derivative of order 1 to 4 (segments of at least 1 point).
    [[nodiscard]] int32_t DerivateGapSegment(const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                                             int32_t AnDerivateOrder, int32_t AnGapSize,
                                             int32_t AnSegmentSize);
    /// Engine: Savitzky-Golay derivative; the edge columns become 0, missing values stay missing.
    [[nodiscard]] int32_t DerivateSGolay(const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                                         int32_t AnIDerivate, int32_t AnNumLeftPoints,
                                         int32_t AnNumRightPoints, int32_t AnOrder);
    /// DerivateSGolay of derivative order 0.
    [[nodiscard]] int32_t SmoothSGolay(const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                                       int32_t AnNumLeftPoints, int32_t AnNumRightPoints, int32_t AnOrder);
    /// Engine: moving average over AnSegmentSize (odd) points.
    [[nodiscard]] int32_t SmoothMovingAverage(const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                                              int32_t AnSegmentSize);
    /// The widest median or Gaussian window, the most the smoothing dialogs give. A wider one (from
    /// a replayed log, say) is refused with status 3 and changes nothing.
    static constexpr int32_t MAX_FILTER_SEGMENT = 32001;
    /// Median over a centred window of AnSegmentSize (odd) points.
    [[nodiscard]] int32_t MedianFilter(const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                                       int32_t AnSegmentSize);
    /// Gaussian smoothing over AnSegmentSize (odd) points.
    [[nodiscard]] int32_t GuassianFilter(const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                                         int32_t AnSegmentSize);

    /// Engine: multiplicative scatter correction. AnMSCType 1 full, 2 offset, 3 slope; AnMSCMode 1
    /// computes the reference into ApfMSCMeanVar (nCols values, written only on success), 2 uses
    /// it with AfMSCMean. ArTestSams and ArOmitVars hold positions within the selection (from 1)
    /// of rows kept out of the reference and columns kept out of the fits.
    [[nodiscard]] int32_t DoSilentMSC(const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                                      int32_t AnMSCType, int32_t AnMSCMode, const CSet& ArTestSams,
                                      const CSet& ArOmitVars, float AfMSCMean, float* ApfMSCMeanVar);
    /// Extended scatter correction with the model stored in AsModelFileName (opened through the
    /// installed EMSC model loader; type and mode are carried by the model). File errors of the
    /// model pass to the caller.
    [[nodiscard]] int32_t DoSilentEMSC(const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                                       int32_t AnMSCType, int32_t AnMSCMode,
                                       const std::string& AsModelFileName);

    /// Estimates the missing values of the selection through the fill-missing library (any
    /// storage mode). AnMethod goes to the library; AbScaleData 1 scales before estimating;
    /// centring is always asked for (AbCenterData has no effect). Never throws: exceptions and
    /// failures of the library are shown to the user and returned; the selection is then
    /// unchanged and isSuccess() false.
    int32_t FillMissing(const CSet& ArCols, const CSet& ArRows, int32_t AnPln, int32_t AnMethod,
                        int32_t AbScaleData, int32_t AbCenterData);
    /// Exchanges columns and rows of a one-plane matrix (memory or scratch-file storage) with
    /// their name lists; the new numbers exist before the old ones are let go. Start numbers,
    /// dimension kinds and the data sequence stay. File and memory exceptions pass to the
    /// caller with the matrix unchanged.
    [[nodiscard]] int32_t Transpose();

    /// Each row minus its smallest present value.
    [[nodiscard]] int32_t BaselineOffset(const CSet& ArCols, const CSet& ArRows, int32_t AnPln);
    /// Each row minus the line through its values at the m_nFirstVarIdx-th and m_nSecondVarIdx-th
    /// selected columns (from 1, either order); a row with a missing anchor becomes missing.
    [[nodiscard]] int32_t LinearBaselineCorr(const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                                             int32_t m_nFirstVarIdx, int32_t m_nSecondVarIdx);
    /// (x - mean) / s of each row; a row with fewer than two present values or no spread becomes
    /// missing.
    [[nodiscard]] int32_t StandardNormalVariate(const CSet& ArCols, const CSet& ArRows, int32_t AnPln);
    /// Each column centred (AnScaleMode 0), scaled by its standard deviation (1) or both (2), from
    /// its present values.
    [[nodiscard]] int32_t CenterScale(const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                                      int32_t AnScaleMode);

    // ==== end of pre-treatments ==================================================================

private:
    friend class CMatrixMemQItem;
    using IndexMap = std::vector<int32_t>;
    struct SRebuildNames {
        const char* col = nullptr;
        const char* row = nullptr;
        const char* pln = nullptr;
    };

    int64_t ElementIndex(int32_t i, int32_t j, int32_t k) const
    {
        return m_nDataSequence == SEQ_COLUMNVISE ? j + int64_t(m_nHeight) * (i + int64_t(m_nWidth) * k)
                                                 : i + int64_t(m_nWidth) * (j + int64_t(m_nHeight) * k);
    }
    /// Releases the file: the last holder of a scratch file deletes it.
    void ReleaseFile();
    /// Frees an owned block; no block afterwards.
    void ReleaseDataBuf();
    /// Reads or writes n consecutive elements from element `first` in the current storage.
    void ReadElements(int64_t first, int64_t n, float* dst) const;
    void WriteElements(int64_t first, int64_t n, const float* src);
    /// The whole block into a new block of the caller.
    std::unique_ptr<float[], void (*)(float*)> ReadAll() const;
    /// Reads (writes) the cells start + stride x i for the selected i (all i < nAll without a
    /// set; member m stands for i = m - 1; members outside are skipped, a skipped cell read as
    /// missing).
    void ReadCells(int64_t start, int64_t stride, const CSet* pSel, int32_t nAll, float* dst) const;
    void WriteCells(int64_t start, int64_t stride, const CSet* pSel, int32_t nAll, const float* src);
    /// A new scratch file of n elements (zero-filled), open in pFile, its path in rsPath.
    static void CreateScratchFile(int64_t n, std::string& rsPath, std::shared_ptr<CKestFile>& pFile);
    /// The reshaping engine: every new vector of each dimension comes from the old index in the
    /// map, or is new (-1, cells missing). Builds, then swaps in.
    void Rebuild(const IndexMap& colMap, const IndexMap& rowMap, const IndexMap& plnMap,
                 const SRebuildNames& names);
    /// The storage report repeated by a reshaping operation that got past its storage check.
    bool CheckReshapeStorage(bool bMemoryOnly, const char* sTag) const;
    /// Releases the block (memory) or the file with its name and offset (the file modes); the
    /// storage mode stays.
    void ReleaseStorage();
    /// A new disk-buffer file, created, its path in rsPath; the disk-buffer name is "" again.
    std::shared_ptr<CKestFile> CreateDiskBuffer(std::string& rsPath);
    /// Aborts a temporary file of a failed or finished step and removes it.
    static void DiscardFile(CKestFile& ArFile, const std::string& sPath);

    /// The dimensions as the reshaping steps number them; sOp below is the operation's name,
    /// whose checks report "<sOp>-<n>".
    enum EDim { DIM_COL, DIM_ROW, DIM_PLN };
    int32_t DimSize(EDim d) const { return d == DIM_COL ? m_nWidth : d == DIM_ROW ? m_nHeight : m_nDepth; }
    int32_t DimStart(EDim d) const
    {
        return d == DIM_COL ? m_nStartCol : d == DIM_ROW ? m_nStartRow : m_nStartPln;
    }
    /// Rebuild with `map` for dimension d (its new vectors named sName), the others kept.
    void RebuildDim(EDim d, IndexMap map, const char* sName);
    /// ExpandWidth, ExpandHeight, ExpandDepth; nStorageCheck numbers the storage check.
    void ExpandDim(EDim d, int32_t nNum, const char* sName, const char* sOp, int nStorageCheck);
    /// InsertColVectors, InsertRowVectors.
    void InsertDimVectors(EDim d, int32_t nBefore, const char* sName, int32_t nNum, const char* sOp);
    /// DeleteColVector, DeleteRowVector.
    void DeleteDimVector(EDim d, int32_t nOut, const char* sOp);
    /// DeleteColVectors, DeleteRowVectors.
    void DeleteDimVectors(EDim d, const CSet& out, const char* sOp);
    template <class Visit>
    void WalkCells(const CSet* ApCols, const CSet* ApRows, int32_t AnPln, Visit visit) const;

    int32_t m_nMatrixId = 0;
    std::string m_sName;
    std::string m_sTitle;
    int32_t m_nMatrixCategory = 0;
    int32_t m_nValidationType = 0;
    int32_t m_nMatrixFlag = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nDepth = 0;
    int32_t m_nStartCol = 0;
    int32_t m_nStartRow = 0;
    int32_t m_nStartPln = 0;
    int32_t m_nColKind = 0;
    int32_t m_nRowKind = 0;
    int32_t m_nPlnKind = 0;
    CNameList m_ColNames;
    CNameList m_RowNames;
    CNameList m_PlnNames;
    int32_t m_nDataSequence = SEQ_COLUMNVISE;
    float* m_pDataBuf = nullptr;
    bool m_bOwnsDataBuf = true;
    std::string m_sDiskBufName;
    std::string m_sFileName;
    int32_t m_nDataStorage = MDS_SCRATCHFILE;
    std::shared_ptr<CKestFile> m_pFileBuf;
    int64_t m_nFileOffset = 0;
    int32_t m_nFormatNumber = 999;
    bool m_bFillChanged = false;
};
