#pragma once
// The reference tests' reading of R's rows and of result matrices.

#include "matrix/Matrix.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace setup_test {

/// Rows of "name,value,value..." (blanks before a value skipped; a row's values appended to those
/// of an earlier row of the name).
inline std::map<std::string, std::vector<double>> ReadNamed(const std::string& sPath)
{
    std::map<std::string, std::vector<double>> out;
    std::ifstream in(sPath);
    std::string line;
    while (std::getline(in, line)) {
        std::stringstream ss(line);
        std::string name, cell;
        std::getline(ss, name, ',');
        while (std::getline(ss, cell, ',')) {
            const size_t b = cell.find_first_not_of(' ');
            double d = 0.0;
            if (b != std::string::npos)
                std::from_chars(cell.data() + b, cell.data() + cell.size(), d);
            out[name].push_back(d);
        }
    }
    return out;
}

/// The matrix's value at (row, col, pln) from its start.
inline float Cell(const CMatrix& m, int32_t row, int32_t col, int32_t pln)
{
    return m.GetValue(m.GetStartCol() + col, m.GetStartRow() + row, m.GetStartPln() + pln);
}

} // namespace setup_test
