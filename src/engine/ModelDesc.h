#pragma once
// The open-model table: the key numbers and names of the stored models that prediction,
// classification and the model exports work on, read from their 1200-byte header images.

#include <array>
#include <cstdint>
#include <string>

/// Capacity of the open-model table.
inline constexpr int32_t kMaxOpenModels = 30;
/// Size of one model header image.
inline constexpr int32_t kModelImageSize = 1200;
/// Length of the model descriptor (positions 1..45).
inline constexpr int32_t kModelDescLen = 45;

/// One entry of the open-model table.
struct SOpenModel {
    std::string name;     ///< 256 characters, blank-padded
    std::string dataName; ///< 256 characters
    std::string user;     ///< 32 characters
    int32_t pcsComputed = 0, pcsSuggested = 0, pcsUsed = 0;
    int32_t usedSamples = 0, calSamples = 0, testSamples = 0, keptOutSamples = 0;
    int32_t usedX = 0, usedY = 0;
    int32_t usedMainX = 0; ///< main X variables (the others are interaction and square terms)
    int32_t validation = 0, segmentSel = 0, testSel = 0, segments = 0;
    int32_t method = 0, centring = 0, centred = 0, startNoise = 0;
    float resXValTot = 0.0f; ///< total residual X validation variance at pcsUsed (classification)
};

/// The table: filled by CLASSINIT, read by prediction, classification and the exports.
struct SOpenModelTable {
    std::array<SOpenModel, kMaxOpenModels> models;
    int32_t nModels = 0;
    int32_t nVars = 0;
    int32_t nSamples = 0;
    int32_t usedMainX = 0; ///< of the last model read
};

/// The engine-wide open-model table.
SOpenModelTable& OpenModelTable();

/// The low bytes of `units` UTF-16 units at `image` as a text of `chars` characters, blank-padded,
/// ending at the first unit whose low byte is 0.
std::string WIDETOCHAR(const uint8_t* image, int32_t units, int32_t chars);

/// Reads nmod header images (mode 1: models applied to nsam x nvar data; mode 2: one model to
/// export, nsam and nvar -1) into the open-model table and fills the descriptor positions 25 to
/// 38 from the first model. Failed checks are reported ("CLASSINIT 0" to "CLASSINIT 4"). Returns
/// 0, or 1 when nmod lies outside 1..30 and nothing was read.
int32_t CLASSINIT(int32_t nsam, int32_t nvar, int32_t nmod, const uint8_t* images, int32_t mode,
                  int32_t* desc);

/// ny = the model's number of Y variables; checks the reference columns and the model type
/// ("CHECKPREDPAR 1" to "CHECKPREDPAR 3").
void CHECKPREDPAR(int32_t& ny, int32_t nyRef, int32_t hasRef, const int32_t* desc);

/// The engine's start-up hook; does nothing.
void ENGINEINIT();
