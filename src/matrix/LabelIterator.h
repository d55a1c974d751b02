#pragma once
// A source of consecutive labels for renaming vectors (CMatrix::FillColNames / FillRowNames).

#include <cstdint>
#include <string>

class CLabelIterator {
public:
    virtual ~CLabelIterator() = default;
    /// The current label.
    virtual void GetLabel(std::string& sLabel) const = 0;
    /// Steps on by `nSteps` labels.
    virtual void Advance(int32_t nSteps) = 0;
};
