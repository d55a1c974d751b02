#pragma once
// Reads the reference tables written by the R scripts: comma-separated numbers, one row a line,
// "m" for a missing value.

#include "base/MissingValue.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace dt_ref {

using Rows = std::vector<std::vector<float>>;

/// The rows of a file in the reference data folder; empty (and a false `ok`) when it cannot be read.
inline Rows ReadTable(const std::string& name, bool& ok)
{
    Rows rows;
    ok = false;
    std::ifstream in(std::string(VELTRANE_TEST_DATA_DIR) + "/" + name);
    if (!in)
        return rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        std::vector<float> row;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, ',')) {
            if (cell == "m") {
                row.push_back(fMissing);
                continue;
            }
            double d = 0.0;
            auto [p, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), d);
            if (ec != std::errc() || p != cell.data() + cell.size())
                return {};
            row.push_back(static_cast<float>(d));
        }
        rows.push_back(std::move(row));
    }
    ok = !rows.empty();
    return rows;
}

} // namespace dt_ref
