#pragma once
// What the columns, rows or planes of a matrix count (the dimension kind stored with every
// matrix). Display names: VectorKind2Str (base/CodeTexts.h); default labels:
// CMatrixBroker::MakeNames.

#include <cstdint>

enum DimensionKind : int32_t {
    DK_NONE = 0,               ///< a single vector, or vectors named after the matrix
    DK_MAINXVARS = 1,          ///< main X variables
    DK_YVARS = 2,              ///< Y variables
    DK_SAMPLES = 3,            ///< samples
    DK_PCS = 4,                ///< components
    DK_SEGMENTS = 5,           ///< cross-validation segments
    DK_REFSAMPLES = 6,         ///< reference samples
    DK_BSTATS = 8,             ///< regression-coefficient statistics (6)
    DK_EIGENVALUES = 9,        ///< eigenvalues
    DK_MODELSAMPLES = 10,      ///< samples of one model
    DK_MODELPCS = 11,          ///< components of one model
    DK_SQUSUMS = 14,           ///< square sums (6)
    DK_GROUPS = 16,            ///< sample groups
    DK_PERCENTILES = 17,       ///< percentiles (5)
    DK_LEVELS = 18,            ///< levels
    DK_TFPVALUES = 19,         ///< t, F and p values (3)
    DK_SIGNIFTESTMETHODS = 20, ///< significance-test methods (5)
    DK_PREDSTATS = 21,         ///< prediction statistics (9)
    DK_ANOVACOLS = 22,         ///< columns of an analysis-of-variance table (5)
    DK_ANOVASUMROWS = 23,      ///< rows of the analysis-of-variance summary (3)
    DK_LACKOFFITROWS = 24,     ///< rows of the lack-of-fit table (3)
    DK_MODCHECKROWS = 25,      ///< rows of the model check by degree (3)
    DK_MODCHECK2ROWS = 26,     ///< rows of the model check by term type (5)
    DK_XVARS = 27,             ///< X variables with their interaction and square terms
    DK_MODELS = 28,            ///< models
    DK_MODSIHI = 29,           ///< classification results for two models (6)
    DK_SIGNIFLEVELS = 30,      ///< significance levels (6)
    DK_LEVELVARS = 34,         ///< design and category variables
    DK_ROTPCS = 35,            ///< rotated components of the uncertainty test
    DK_PRIXVARS = 36,          ///< primary X variables of three-way data
    DK_SECXVARS = 37,          ///< secondary X variables of three-way data
};

/// True for the kinds whose names come from the data table (no default labels are made).
inline bool IsDataNamedKind(int32_t nKind)
{
    return nKind == DK_SAMPLES || nKind == DK_MAINXVARS || nKind == DK_XVARS || nKind == DK_YVARS ||
           nKind == DK_PRIXVARS || nKind == DK_SECXVARS;
}
