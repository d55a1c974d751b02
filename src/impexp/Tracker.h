#pragma once
// Tracker instrument files: the calibration data import ("*.cal", fixed records of 194 bytes, one
// per sample, with an optional sample-division file ".SET"), and the model export's dialog record.

#include "impexp/ImpExpHandler.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kTrackerRecord = 194;

class CTrackerImpExpHandler : public CFileImportHandler {
public:
    CTrackerImpExpHandler();
    /// 0 imported; 3001 after a message (or the target's refusal).
    int32_t DoImportFile(const std::string& sFileName, CImportInterface* pTarget) override;
    const char* GetClassName() const override { return "CTrackerImpExpHandler"; }

    /// The sample-division entries of the last import: name and group (1 C1, 2 C2, 3 V).
    const std::vector<std::pair<std::string, int32_t>>& GetDivision() const { return m_Division; }

private:
    /// Reads the .SET file beside the CALDAT file; true when at least one sample line was taken.
    bool ReadSampleDivision(const std::string& sCalFile);
    /// 0, 1, 2 for C1, C2, V of the named sample; the missing value when it is not listed.
    float GetSampleSetLevel(const std::string& sName) const;

    std::vector<std::pair<std::string, int32_t>> m_Division;
    bool m_bHasSetSpec = false;
};

std::unique_ptr<CImpExpHandler> NewTrackerHandler();
