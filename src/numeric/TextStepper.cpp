/*
 * Counts a run of letters up and down with carry and borrow, like a base 26 number that has no
 * zero digit. Each step lifts the text to upper case first and restores the chosen case last, so
 * the loops need to compare only with 'A' and 'Z'.
 */
#include "numeric/TextStepper.h"

namespace {

void UpperAscii(std::string& s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

} // namespace

void CLetterStepper::ApplyCase()
{
    if (m_bUpperCase)
        return;
    for (char& c : m_sCurrent)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

void CLetterStepper::Increment(int n)
{
    for (int step = 0; step < n; ++step) {
        UpperAscii(m_sCurrent);
        int carry = 1;
        for (size_t i = m_sCurrent.size(); i-- > 0 && carry;) {
            int c = static_cast<unsigned char>(m_sCurrent[i]) + carry;
            if (c > 'Z') {
                m_sCurrent[i] = 'A';
            } else {
                m_sCurrent[i] = static_cast<char>(c);
                carry = 0;
            }
        }
        // A carry is left when no letter could absorb it, or when the text was empty: "ZZ" has
        // become "AA" here and grows to "AAA".
        if (carry)
            m_sCurrent.insert(m_sCurrent.begin(), 'A');
        ApplyCase();
    }
}

void CLetterStepper::Decrement(int n)
{
    for (int step = 0; step < n; ++step) {
        UpperAscii(m_sCurrent);
        if (m_sCurrent == "A") {
            ApplyCase();
            return;
        }
        bool borrow = true;
        for (size_t i = m_sCurrent.size(); i-- > 0 && borrow;) {
            if (m_sCurrent[i] == 'A') {
                // The first letter has nothing to its left to borrow from, so it disappears: "AA"
                // becomes "AZ", then "Z".
                if (i == 0)
                    m_sCurrent.erase(0, 1);
                else
                    m_sCurrent[i] = 'Z';
            } else {
                m_sCurrent[i] = static_cast<char>(m_sCurrent[i] - 1);
                borrow = false;
            }
        }
        ApplyCase();
    }
}
