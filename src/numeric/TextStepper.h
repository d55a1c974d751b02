#pragma once
// Texts that step up and down: column letters counted like spreadsheet columns (A ... Z, AA ...)
// for the letter edit's spin button, and plain numbers.

#include <cstdint>
#include <string>

class CTextStepper {
public:
    virtual ~CTextStepper() = default;
    virtual void GetText(std::string& out) const = 0;
    virtual void Increment(int n) = 0;
    virtual void Decrement(int n) = 0;
    virtual void Reset() = 0;
};

class CLetterStepper : public CTextStepper {
public:
    /// Steps from `initial`; with bUpperCase false the text is turned into lower case after each step.
    explicit CLetterStepper(std::string initial = {}, bool bUpperCase = true)
        : m_sInitial(initial), m_sCurrent(std::move(initial)), m_bUpperCase(bUpperCase)
    {}

    void GetText(std::string& out) const override { out = m_sCurrent; }
    /// n steps up: Z + 1 = AA, AZ + 1 = BA, ZZ + 1 = AAA, "" + 1 = A.
    void Increment(int n) override;
    /// n steps down: AA - 1 = Z, BA - 1 = AZ; stepping stops altogether at "A".
    void Decrement(int n) override;
    void Reset() override { m_sCurrent = m_sInitial; }

private:
    void ApplyCase();

    std::string m_sInitial;
    std::string m_sCurrent;
    bool m_bUpperCase;
};

class CNumberStepper : public CTextStepper {
public:
    explicit CNumberStepper(int64_t initial = 0) : m_nInitial(initial), m_nValue(initial) {}

    void GetText(std::string& out) const override { out = std::to_string(m_nValue); }
    void Increment(int n) override { m_nValue += n; }
    void Decrement(int n) override { m_nValue -= n; }
    void Reset() override { m_nValue = m_nInitial; }

private:
    int64_t m_nInitial;
    int64_t m_nValue;
};
