#pragma once
// Scatter-correction models stored as results: the multiplicative (MSC, file type 1050) and the
// extended multiplicative (EMSC, 1051) scatter-correction model. A model holds its settings, the
// variables left out of the fit and the result matrices of the correction (98 to 101 for MSC, 146
// to 156 for EMSC); a later correction whose result type is "coefficients only" opens a saved
// model as its used model and reads the reference from it.
//
// Image of CResMSCData (21,764 bytes): 0 the result base (16,620), 16620 model type, 16624 result
// type, 16628 the omitted-variable set (5,136). Files of format 13 and below carry the older base
// of 3,012 bytes: the model type at 3012, the result type at 3016, the set at 3020.
//
// Image of CResEMSCData (37,208 bytes): the MSC image, 21764 the nine option words (36 bytes, the
// two weights as floats at 21792 and 21796), 21800/26936/32072 the reference, good and bad
// spectra sample sets. The spectrum arrays themselves live in matrices 153 to 156.

#include "matrix/EMSCModelSource.h"
#include "numeric/FloatArray.h"
#include "platform/emsc/VeltEMSCTrans.h"
#include "results/ResData.h"
#include "sets/Set.h"

#include <cstdint>
#include <memory>
#include <string>

/// MSC model types.
inline constexpr int32_t MSC_FULL_MODEL = 1, MSC_COMMON_OFFSET = 2, MSC_COMMON_AMPLIFICATION = 3;
/// MSC result types.
inline constexpr int32_t MSC_RES_COMPLETE = 1, MSC_RES_COEFFS_ONLY = 2;

/// The record in which matrices cross to the EMSC and curve-resolution libraries: nDim1 columns,
/// nDim2 rows, nDim3 planes, the floats column by column; all three sizes 0 means absent.
using FloatArrayRec = VeltEMSCNs::FloatArrayRec;

class CResMSCData : public CResData {
public:
    static constexpr int32_t STRUCT_SIZE = 21764;

    CResMSCData() = default;
    ~CResMSCData() override;

    // --- stored object ---
    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    /// Checks "CResMSCData::MakeChunk-1".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CResMSCData::UseChunk-1".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    /// The texts of the model (MSC or EMSC, with the EMSC spectra sets); checks
    /// "<class>::BuildSpecificObjectInfo-1" with the class's own name.
    void BuildSpecificObjectInfo(CStringList* AplText) override;
    /// The result's detailed information and the text warnings ("<class>::BuildDetailedObjectInfo-1").
    void BuildDetailedObjectInfo(CStringList* AplText) override;

    // --- the used model ---
    /// Opens the file named by SetUsedMSCModelFileName as the used model (a result of this class,
    /// matrices left in the file). Checks "...::OpenModel-1" (a model is open already) and "-2"
    /// (result type is not coefficients only). A file that is not a native model file of this
    /// class is refused (CExtFileException, cause FE_WRONG_FILE_TYPE) before it is opened.
    void OpenModel(int32_t nModel) override;
    /// Checks "CResMSCData::CloseModel-1" and "-2".
    void CloseModel() override;
    /// Copies rows nFromRow..nToRow and columns nFromCol..nToCol of plane nPlnLoad of matrix nID
    /// of the used model (of this result when none is open) into pfData. For 99 and 153 to 156 a
    /// request wider than the stored matrix is refused with CExtFileException (cause endOfFile,
    /// naming the model file): the model has fewer variables than the data.
    void LoadResultMatrix(int32_t nID, float* pfData, int32_t nAllocHeight, int32_t nAllocWidth,
                          int32_t nFromRow, int32_t nToRow, int32_t nFromCol, int32_t nToCol,
                          int32_t nPlnLoad, bool bNoKeptOutSams, bool bNoKeptOutXVars,
                          bool bNoKeptOutYVars) override;
    /// The index ranges of matrix nID of the used model (of this result when none is open);
    /// "CResMSCData::LoadResultMatrixDim(<id>)-1" when there is none.
    void LoadResultMatrixDim(int32_t nID, int32_t& firstRow, int32_t& lastRow, int32_t& firstCol,
                             int32_t& lastCol, int32_t& firstPlane, int32_t& lastPlane) override;
    /// LoadResultMatrix with the three kept-out flags set to bNoKeptOut.
    void LoadResultMatrixPart(int32_t nID, float* pfData, int32_t nAllocHeight, int32_t nAllocWidth,
                              int32_t nFromRow, int32_t nToRow, int32_t nFromCol, int32_t nToCol,
                              int32_t nPlnLoad, bool bNoKeptOut);

    // --- analysis ---
    /// A stored model does not run (the calculators override this).
    bool RunAnalysis() override { return false; }
    std::unique_ptr<CMatrixBroker> CreateMatrixBroker() override;
    bool HasYVars() const override { return false; }
    bool IsDesignAnalysis() const override { return false; }
    bool IsEffectsCalculator() const override { return false; }

    // --- settings ---
    void SetModelType(int32_t n) { m_nModelType = n; }
    int32_t GetModelType() const { return m_nModelType; }
    void SetResultType(int32_t n) { m_nResultType = n; }
    int32_t GetResultType() const { return m_nResultType; }
    /// Check "CResMSCData::SetUsedMSCModelFileName-1" for a null name.
    void SetUsedMSCModelFileName(const char* AsUsedMSCModelFileName);
    void SetUsedMSCModelFileName(const std::string& s) { m_sUsedMSCModelFileName = s; }
    const std::string& GetUsedMSCModelFileName() const { return m_sUsedMSCModelFileName; }
    CSet& GetVarSet() { return m_OmittedVarSet; }
    const CSet& GetVarSet() const { return m_OmittedVarSet; }
    /// The open used model, or null.
    CResMSCData* GetUsedMSCModel() { return m_pUsedMSCModel.get(); }

    /// Throws CExtFileException(FE_WRONG_FILE_TYPE, path) unless the path names a regular file
    /// that is a native file of type nFileTypeCode.
    static void CheckModelFile(const std::string& sPath, int32_t nFileTypeCode);

protected:
    /// The model the matrices are read from: the open used model, else this result.
    virtual CResData* ModelSource();
    /// A new object of this class (the used model of a coefficients-only run).
    virtual std::unique_ptr<CResMSCData> NewModelObject() const;
    /// The file type code of a model file of this class.
    virtual int32_t ModelFileType() const { return FTC_RES_MSC; }
    /// "CResMSCData" or "CResEMSCData" (by the model file type), for the checks' tags.
    const char* ClassName() const;
    /// Loads the used model: a new initialised object of this class filled from the file.
    std::unique_ptr<CResMSCData> LoadUsedModel(const char* sTag);
    /// The object texts with the EMSC background-spectra lines when bEMSC.
    void BuildScatterInfo(CStringList* AplText, const char* sKind, bool bEMSC);
    /// Reads the MSC fields of an image (format-dependent offsets).
    void UseMSCFields(const uint8_t* ApChunk, CSAQueue* ApSAQueue);

    int32_t m_nModelType = MSC_FULL_MODEL;
    int32_t m_nResultType = MSC_RES_COMPLETE;
    CSet m_OmittedVarSet;
    std::string m_sUsedMSCModelFileName;
    std::unique_ptr<CResMSCData> m_pUsedMSCModel;
};

class CResEMSCData : public CResMSCData {
public:
    static constexpr int32_t STRUCT_SIZE = 37208;

    CResEMSCData() = default;
    ~CResEMSCData() override;

    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    /// Checks "CResEMSCData::MakeChunk-1".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CResEMSCData::UseChunk-1".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    /// Opens the used EMSC model; it stays open for the life of the result.
    void OpenModel(int32_t nModel) override;

    // --- option words ---
    void SetOffsetTerm(int32_t n) { m_Options.nOffsetTerm = n; }
    int32_t GetOffsetTerm() const { return m_Options.nOffsetTerm; }
    void SetChannelTerm(int32_t n) { m_Options.nChannelTerm = n; }
    int32_t GetChannelTerm() const { return m_Options.nChannelTerm; }
    void SetSqChannelTerm(int32_t n) { m_Options.nSqChannelTerm = n; }
    int32_t GetSqChannelTerm() const { return m_Options.nSqChannelTerm; }
    void SetSqSpectrumTerm(int32_t n) { m_Options.nSqSpectrumTerm = n; }
    int32_t GetSqSpectrumTerm() const { return m_Options.nSqSpectrumTerm; }
    void SetSlopeTerm(int32_t n) { m_Options.nSlopeTerm = n; }
    int32_t GetSlopeTerm() const { return m_Options.nSlopeTerm; }
    void SetReservedTerm(int32_t n) { m_Options.nReservedTerm = n; }
    int32_t GetReservedTerm() const { return m_Options.nReservedTerm; }
    void SetNumReweightings(int32_t n) { m_Options.nNumReweightings = n; }
    int32_t GetNumReweightings() const { return m_Options.nNumReweightings; }
    void SetGoodSpectraWeight(float f) { m_Options.fGoodSpectraWeight = f; }
    float GetGoodSpectraWeight() const { return m_Options.fGoodSpectraWeight; }
    void SetBadSpectraWeight(float f) { m_Options.fBadSpectraWeight = f; }
    float GetBadSpectraWeight() const { return m_Options.fBadSpectraWeight; }
    const SEMSCOptions& GetOptions() const { return m_Options; }
    void SetOptions(const SEMSCOptions& o) { m_Options = o; }

    // --- spectra and their sample sets ---
    void SetRefSpectrum(const CFloatArray& a) { m_RefSpectrum = a; }
    void SetGoodSpectra(const CFloatArray& a) { m_GoodSpectra = a; }
    void SetBadSpectra(const CFloatArray& a) { m_BadSpectra = a; }
    void SetChannelWeights(const CFloatArray& a) { m_ChannelWeights = a; }
    CFloatArray& GetRefSpectrum() { return m_RefSpectrum; }
    CFloatArray& GetGoodSpectra() { return m_GoodSpectra; }
    CFloatArray& GetBadSpectra() { return m_BadSpectra; }
    CFloatArray& GetChannelWeights() { return m_ChannelWeights; }
    void SetRefSpectrumSamSet(const CSet& s) { m_RefSpectrumSamSet = s; }
    void SetGoodSpectraSamSet(const CSet& s) { m_GoodSpectraSamSet = s; }
    void SetBadSpectraSamSet(const CSet& s) { m_BadSpectraSamSet = s; }
    const CSet& GetRefSpectrumSamSet() const { return m_RefSpectrumSamSet; }
    const CSet& GetGoodSpectraSamSet() const { return m_GoodSpectraSamSet; }
    const CSet& GetBadSpectraSamSet() const { return m_BadSpectraSamSet; }
    /// Samples kept out of the transformation (run-time only).
    CSet KeptOutOfTransSamSet;

    /// From the open used model: a copy of the first plane of matrix nID, or an empty array when
    /// the model has no such matrix (or no model is open).
    void GetUsedModelMatrix(CFloatArray& out, int32_t nID);
    /// The open used model, or null.
    CResEMSCData* GetUsedEMSCModel() { return m_pUsedEMSCModel.get(); }
    /// Frees the record's floats (allocated with new[]) and zeroes its sizes.
    static void FreeArrayRec(FloatArrayRec& rec);

    /// Work records of the good and bad spectra (filled by the EMSC run).
    FloatArrayRec GoodSpectraRec;
    FloatArrayRec BadSpectraRec;

protected:
    CResData* ModelSource() override;
    std::unique_ptr<CResMSCData> NewModelObject() const override;
    int32_t ModelFileType() const override { return FTC_RES_EMSC; }

    SEMSCOptions m_Options;
    CFloatArray m_RefSpectrum;
    CFloatArray m_GoodSpectra;
    CFloatArray m_BadSpectra;
    CFloatArray m_ChannelWeights;
    CSet m_RefSpectrumSamSet;
    CSet m_GoodSpectraSamSet;
    CSet m_BadSpectraSamSet;
    std::unique_ptr<CResEMSCData> m_pUsedEMSCModel;
};

/// Registers the two model classes with the file factory (1050, 1051) and installs the model
/// loaders through which re-applied MSC events and silent EMSC corrections open saved models.
/// Calling it again does no harm.
void RegisterScatterResultClasses();
