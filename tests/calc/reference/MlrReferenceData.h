#pragma once
// Reading the committed reference tables: numbers separated by commas, one row a line; the
// reference files start each line with a name.

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace mlr_ref {

inline std::vector<double> ParseNumbers(const std::string& sLine, size_t nFrom)
{
    std::vector<double> v;
    std::stringstream ss(sLine.substr(nFrom));
    std::string cell;
    while (std::getline(ss, cell, ',')) {
        double d = 0.0;
        const char* b = cell.data();
        while (*b == ' ')
            ++b;
        std::from_chars(b, cell.data() + cell.size(), d);
        v.push_back(d);
    }
    return v;
}

inline std::string DataPath(const std::string& sName)
{
    return std::string(VELTRANE_TEST_DATA_DIR) + "/" + sName;
}

/// Rows of numbers.
inline std::vector<std::vector<double>> ReadTable(const std::string& sName)
{
    std::ifstream in(DataPath(sName));
    std::vector<std::vector<double>> rows;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            rows.push_back(ParseNumbers(line, 0));
    return rows;
}

/// Named rows: "name,v1,v2,...".
inline std::map<std::string, std::vector<double>> ReadNamed(const std::string& sName)
{
    std::ifstream in(DataPath(sName));
    std::map<std::string, std::vector<double>> out;
    std::string line;
    while (std::getline(in, line)) {
        const size_t comma = line.find(',');
        if (comma == std::string::npos)
            continue;
        out[line.substr(0, comma)] = ParseNumbers(line, comma + 1);
    }
    return out;
}

} // namespace mlr_ref
