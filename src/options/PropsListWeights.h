#pragma once
// The weights dialog over a set-up's property list.

#include "options/PropsList.h"
#include "options/WeightsDlg.h"

/// IWeightsSource over an opt::CPropsList (variables and terms by number from 1).
class CPropsListWeights : public IWeightsSource {
public:
    explicit CPropsListWeights(opt::CPropsList& list) : m_list(list) {}
    int32_t GetNumOfElements() const override { return m_list.GetNumOfElements(); }
    CWeight* GetWeight(int32_t nVarNo) override
    {
        CVectorProps* p = nVarNo >= 1 ? m_list.GetProperty(nVarNo) : nullptr;
        return p != nullptr ? &p->GetWeight() : nullptr;
    }
    std::string GetName(int32_t nVarNo) const override { return m_list.GetName(nVarNo); }

private:
    opt::CPropsList& m_list;
};
