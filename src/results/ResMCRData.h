#pragma once
// The result of a multivariate curve resolution (file type 1012): the resolution settings, one
// list of estimated concentrations (matrix 157) and one of estimated spectra (158) with an entry
// per number of components, the residual matrices of the resolution and of a PCA (159 to 164),
// the library's first four recommendation texts and a model descriptor of the analysed data.
//
// Entry k (from 1) of each list is the k-component solution: concentrations with one row per
// sample and k columns, spectra with one row per main X variable and k columns (rows of kept-out
// samples or variables hold the missing value). Entries the library did not compute are
// placeholders full of missing values, so that the positions always count components.
//
// Image (29,176 bytes): 0 the result base (16,620), 16620/16636 the heads of the two matrix
// lists ({11, key, n, 276} or zeros), 16652 initial-guess switch, 16656 its kind, 16660/21796 the
// sets of the initial-guess samples and variables (5,136 each), 26932 to 26948 the four
// constraints and the sensitivity, 26952 the model descriptor (1,200), 28152 + 256 k the texts.

#include "numeric/FloatArray.h"
#include "results/Model.h"
#include "results/ResData.h"
#include "results/ResMSCData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CMatrixInfo;

/// Run status of a curve resolution whose library call threw.
inline constexpr int32_t MCR_STATUS_CALL_FAILED = -1;

class CResMCRData : public CResData {
public:
    static constexpr int32_t STRUCT_SIZE = 29176;
    static constexpr size_t TEXT_BYTES = 256;

    CResMCRData() = default;
    ~CResMCRData() override;

    // --- stored object ---
    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    /// Checks "CResMCRData::MakeChunk-1".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CResMCRData::UseChunk-1".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    void PostLoadFromFile(const std::string& sFileName) override;
    void PreSaveToFile(const std::string& sFileName, CUser* pUser) override;
    void BuildSpecificObjectInfo(CStringList* AplText) override;
    void BuildDetailedObjectInfo(CStringList* AplText) override;

    // --- analysis ---
    /// Leaves the level-variable matrix out, then the base's, then the data set into the model.
    void InitAnalysis(CRawData* pRawData, const CSet& rSelectedSamSet, const CSet& rSelectedXVarSet,
                      const CSet& rSelectedYVarSet, const CSet& rKeepOutSamSet, const CSet& rKeepOutXVarSet,
                      const CSet& rKeepOutYVarSet, const CSet& rKeepOutRefSamSet) override;
    /// The resolution: calls the library, shows a failure in a warning box (false), stores the
    /// lists and residual matrices (true). Checks "CResMCRData::RunAnalysis-1".
    bool RunAnalysis() override;
    std::unique_ptr<CMatrixBroker> CreateMatrixBroker() override;
    int32_t GetSuggestedNumPCs() const override { return m_MCRModel.GetSuggestedNumPCs(); }
    bool HasYVars() const override { return false; }
    bool IsDesignAnalysis() const override { return false; }
    bool IsEffectsCalculator() const override { return false; }

    /// The data record of the run: the used samples (rows) by used main X variables (columns) of
    /// matrix 1, in `store` (the record points into it). Checks "pXRawMatrix != NULL" and
    /// "XRawData.aData != NULL" ("CResMCRData::GetXRawData-1", "-2").
    FloatArrayRec GetXRawData(CFloatArray& store);
    /// The text of a library error code (or of MCR_STATUS_CALL_FAILED); codes without a text of
    /// their own give the unknown-error text.
    static std::string GetErrorMessage(int32_t nCode);
    /// The text of a guess refused for its number of components, with the guess's count and the
    /// estimated one.
    static std::string GetGuessCountMessage(int32_t nGuess, int32_t nEstimated);

    /// A new view of entry k of list 157 or 158 (the last entry for a k beyond the list), or null
    /// when the result has no matrices or the entry holds none. The caller owns it.
    std::unique_ptr<CMatrixInfo> GetCompMatrixInfo(int32_t k, int32_t nID);

    // --- settings ---
    void SetNonNegConc(int32_t b) { m_bNonNegConc = b; }
    int32_t GetNonNegConc() const { return m_bNonNegConc; }
    void SetNonNegSpectra(int32_t b) { m_bNonNegSpectra = b; }
    int32_t GetNonNegSpectra() const { return m_bNonNegSpectra; }
    void SetClosure(int32_t b) { m_bClosure = b; }
    int32_t GetClosure() const { return m_bClosure; }
    void SetUnimodality(int32_t b) { m_bUnimodality = b; }
    int32_t GetUnimodality() const { return m_bUnimodality; }
    void SetSensitivity(int32_t n) { m_nSensitivity = n; }
    int32_t GetSensitivity() const { return m_nSensitivity; }
    void SetInitGuess(int32_t b) { m_bInitGuess = b; }
    int32_t GetInitGuess() const { return m_bInitGuess; }
    void SetInitGuessKind(int32_t n) { m_nInitGuessKind = n; }
    int32_t GetInitGuessKind() const { return m_nInitGuessKind; }
    void SetSpectraGuess(const CFloatArray& a) { m_SpectraGuess = a; }
    void SetConcGuess(const CFloatArray& a) { m_ConcGuess = a; }
    CFloatArray& GetSpectraGuess() { return m_SpectraGuess; }
    CFloatArray& GetConcGuess() { return m_ConcGuess; }
    void SetInitGuessSamples(const std::string& s) { m_sInitGuessSamples = s; }
    const std::string& GetInitGuessSamples() const { return m_sInitGuessSamples; }
    void SetInitGuessVars(const std::string& s) { m_sInitGuessVars = s; }
    const std::string& GetInitGuessVars() const { return m_sInitGuessVars; }
    int32_t GetNumComponents() const { return m_nNumComponents; }
    CMatrixList& GetEstimatedConcList() { return m_EstimatedConcList; }
    CMatrixList& GetEstimatedSpecList() { return m_EstimatedSpecList; }
    const std::string& GetMCRText(size_t i) const { return m_szMCRText[i]; }
    CStringList& GetMCRTextList() { return m_MCRTextList; }
    CModel& GetMCRModel() { return m_MCRModel; }

protected:
    /// Stores an array of n records as list 157 or 158 (placeholders for the solutions the
    /// library did not compute).
    void SaveResultMatrixList(int32_t nID, int32_t n, FloatArrayRec* pRecs);
    /// Stores planes 1..nPlanes of a residual matrix: each plane the top-left nNumRowSave x
    /// nNumColSave block of the next nAllocHeight x nAllocWidth floats. Checks
    /// "CResData::SaveResultMatrix(<id>)-1" to "-5".
    void SaveResultMatrixPlanes(int32_t nID, const float* pfData, int32_t nAllocHeight, int32_t nAllocWidth,
                                int32_t nNumRowSave, int32_t nNumColSave, int32_t nPlanes);
    /// A new memory matrix of nID with the given size, the catalogue's kinds and start numbers,
    /// and its kept-out rows set to the missing value.
    std::unique_ptr<CMatrix> NewSizedMatrix(int32_t nID, int32_t nWidth, int32_t nHeight, int32_t nDepth);
    /// Gives each empty name list of a kind the table does not name the catalogue's labels.
    static void NameOwnDimensions(CMatrix& m);

    int32_t m_bNonNegConc = 0;
    int32_t m_bNonNegSpectra = 0;
    int32_t m_bClosure = 0;
    int32_t m_bUnimodality = 0;
    int32_t m_nSensitivity = 0;
    int32_t m_bInitGuess = 0;
    int32_t m_nInitGuessKind = 0;
    CFloatArray m_SpectraGuess;
    CFloatArray m_ConcGuess;
    int32_t m_nNumComponents = 0;
    CMatrixList m_EstimatedConcList;
    CMatrixList m_EstimatedSpecList;
    std::string m_sInitGuessSamples;
    std::string m_sInitGuessVars;
    std::array<std::string, 4> m_szMCRText;
    CStringList m_MCRTextList;
    CModel m_MCRModel;
};

/// Registers the result class with the file factory (1012). Calling it again does no harm.
void RegisterMCRResultClasses();
