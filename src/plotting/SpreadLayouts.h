#pragma once
// Value-and-spread layouts on the bar geometry of the line plot: predicted values with their
// deviation and RMSEP, means with standard deviations, and box plots of percentiles.

#include "plotting/OneVectorLayout.h"

#include <string>
#include <vector>

class CPwDLayout : public C1VLayout {
public:
    CPwDLayout();
    bool PreInitPlot() override;
    void Plot() override;
    void GetObjectInfo(const CBrowserInfo* pInfo, std::vector<std::string>* pList) override;
};

class CMnSLayout : public C1VLayout {
public:
    CMnSLayout();
    bool PreInitPlot() override;
    void Plot() override;
    void GetObjectInfo(const CBrowserInfo* pInfo, std::vector<std::string>* pList) override;
};

class CBoxLayout : public C1VLayout {
public:
    CBoxLayout();
    bool PreInitPlot() override;
    void Plot() override;
    void GetObjectInfo(const CBrowserInfo* pInfo, std::vector<std::string>* pList) override;
};
