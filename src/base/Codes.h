#pragma once
// The program's shared code values: file type codes, creator codes and the named enumerations.
// Their texts are in base/CodeTexts.h.

#include <cstdint>

// --- File type codes (the 32-bit code of a native file's information block) ---
inline constexpr int32_t FTC_SYSTEM = 101;
inline constexpr int32_t FTC_PROJECT = 102;
inline constexpr int32_t FTC_SESSION = 103;
inline constexpr int32_t FTC_USERDEFAULTS = 104;
inline constexpr int32_t FTC_DATADEFAULTS = 105;
inline constexpr int32_t FTC_DATA = 1000;
inline constexpr int32_t FTC_DATA_DES_FRACFACTORIAL = 1001;
inline constexpr int32_t FTC_DATA_DES_FULLFACTORIAL = 1002;
inline constexpr int32_t FTC_DATA_DES_COMBINED = 1003;
inline constexpr int32_t FTC_DATA_DES_CENTRALCOMPOSITE = 1004;
inline constexpr int32_t FTC_DATA_DES_PLACKETTBURMAN = 1005;
inline constexpr int32_t FTC_DATA_DES_BOXBEHNKEN = 1006;
inline constexpr int32_t FTC_DATA_DES_DOPTIMAL = 1007;
inline constexpr int32_t FTC_RES_STATISTICS = 1010;
inline constexpr int32_t FTC_RES_PCA = 1011;
inline constexpr int32_t FTC_RES_MCR = 1012;
inline constexpr int32_t FTC_RES_ANALYSIS_OF_EFFECTS = 1020;
inline constexpr int32_t FTC_RES_RESPONSE_SURFACE = 1021;
inline constexpr int32_t FTC_RES_PREDICTION = 1030;
inline constexpr int32_t FTC_RES_CLASSIFICATION = 1031;
inline constexpr int32_t FTC_RES_3DPREDICTION = 1032;
inline constexpr int32_t FTC_RES_MLR = 1040;
inline constexpr int32_t FTC_RES_PLS1 = 1041;
inline constexpr int32_t FTC_RES_PLS2 = 1042;
inline constexpr int32_t FTC_RES_PCR = 1043;
inline constexpr int32_t FTC_RES_3DPLS = 1044;
inline constexpr int32_t FTC_RES_MSC = 1050;
inline constexpr int32_t FTC_RES_EMSC = 1051;
inline constexpr int32_t FTC_DATA_DES_LATTICE = 1060;
inline constexpr int32_t FTC_DATA_DES_CENTROID = 1061;
inline constexpr int32_t FTC_DATA_DES_AXIAL = 1062;
inline constexpr int32_t FTC_DATA_DES_DOPTMIXTURE = 1063;
inline constexpr int32_t FTC_DATA_3D = 1070;

/// Creator program code of this program, and the creator version it writes ("v9.6").
inline constexpr int32_t CREATOR_VELTRANE = 30;
inline constexpr int32_t CREATOR_VERSION_CURRENT = 50;

// --- Named enumerations ---
// user mode
inline constexpr int32_t UM_BEGINNER = 1, UM_EXPERIENCED = 2;
// sample selection of a model
inline constexpr int32_t SS_RANDOM = 1, SS_MANUALLY = 2, SS_SYS_111222333 = 3, SS_SYS_123123123 = 4,
                         SS_FULL = 5, SS_CATVAR = 6;
// test-set selection
inline constexpr int32_t TSS_RANDOM = 1, TSS_MANUALLY = 2, TSS_GROUP = 3;
// centring
inline constexpr int32_t MC_MEAN = 1, MC_ORIGO = 2;
// cell number format
inline constexpr int32_t CFT_NORMAL = 1, CFT_SCIENTIFIC = 2, CFT_BEST_FIT = 3;
// design variation
inline constexpr int32_t DG_FULLY_VARIED = 1, DG_FRACTIONALLY_VARIED = 2;
// document kind
inline constexpr int32_t DOC_VIEWER = 1, DOC_EDITOR = 2;
// data sequence
inline constexpr int32_t SEQ_COLUMNVISE = 1, SEQ_ROWVISE = 2;
// validation relation of a matrix
inline constexpr int32_t VCR_UNDEFINED = 0, VCR_CAL_VALEXISTS = 1, VCR_CAL_NOVAL = 2, VCR_VAL_CALEXISTS = 3,
                         VCR_VAL_NOCAL = 4, VCR_CALVAL_EQUAL = 5, VCR_USE_RUNCODE = 6;
// level coding
inline constexpr int32_t LC_MINUS_PLUS = 1, LC_ONE_TWO_THREE = 2;
// special sample codes
inline constexpr int32_t SRC_FROZEN_CAL_SAMPLE = -4, SRC_TEST_SAMPLE = -1;
// weight constant
inline constexpr int32_t WC_CONSTANT = 1, WC_SDEV = 2, WC_MEAN = 3;
// lock level of a data set
inline constexpr int32_t LL_NO_LOCK = 0, LL_WEAK_LOCK = 1, LL_NORMAL_LOCK = 2, LL_STRONG_LOCK = 3;
// variable levels
inline constexpr int32_t VL_TWO_LEVEL = 1, VL_N_LEVEL = 2, VL_REAL_VALUE = 3;
// settings field type
inline constexpr int32_t DFT_STRING = 1, DFT_FLOAT = 2, DFT_INT = 3, DFT_BOOL = 4, DFT_BYTES = 5;
// variable merge
inline constexpr int32_t VMF_OTHER = 0, VMF_REPEATED = 1;
// significance level
inline constexpr int32_t SLT_POINTONE = 1, SLT_POINTFIVE = 2, SLT_ONE = 3, SLT_FIVE = 4, SLT_TEN = 5,
                         SLT_TWENTYFIVE = 6;
// object warning level
inline constexpr int32_t OWL_BEGINNER = 1, OWL_EXPERT = 2, OWL_BOTH = 3;
// set type (0, 19 and 20 have no text of their own)
inline constexpr int32_t SET_ANY = 0, SET_ANYVARS = 1, SET_ALLVARS = 2, SET_SELECTEDVARS = 3,
                         SET_DESIGNVARS = 4, SET_NONDESVARS = 5, SET_CONTNONDESVARS = 6, SET_RESPONSEVARS = 7,
                         SET_NONCTRLVARS = 8, SET_CONSTANTVARS = 9, SET_CONTDESIGNVARS = 10,
                         SET_DESIGNINTVARS = 11, SET_DESIGNSQUVARS = 12, SET_DESIGNINTSQUVARS = 13,
                         SET_PROCESSVARS = 14, SET_MIXTUREVARS = 15, SET_DESIGNDEFMODVARS = 16,
                         SET_ALLPRIVARS = 17, SET_ALLSECVARS = 18, SET_ANYPRIVARS = 19, SET_ANYSECVARS = 20,
                         SET_ANYSAMS = 21, SET_ALLSAMS = 22, SET_SELECTEDSAMS = 23, SET_DESIGNSAMS = 24,
                         SET_REFERENCESAMS = 25, SET_CUBESAMS = 26, SET_CENTERSAMS = 27, SET_STARSAMS = 28,
                         SET_CUBECENTER = 29, SET_CATRSSAMS = 30, SET_SURFACESAMS = 33, SET_INTERIORSAMS = 34,
                         SET_LATTICESAMS = 35, SET_ALLPRISAMS = 36, SET_ALLSECSAMS = 37,
                         SET_DURINGEXTENDSAMS = -32, SET_BEFOREEXTENDSAMS = -31;
