#pragma once
// Plain numeric CSV for the engine's tests and driver: no header, one row a line, numbers in the
// C locale, an empty cell a missing value (a single-column file writes it as an empty line).

#include "base/MissingValue.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace test {

/// A column-major matrix read from CSV.
struct SCsv {
    int32_t rows = 0;
    int32_t cols = 0;
    std::vector<float> v;
    float at(int32_t r, int32_t c) const { return v[static_cast<size_t>(r) + static_cast<size_t>(c) * rows]; }
};

/// Reads `path`; false with `error` set when the file cannot be read or is not a numeric table.
inline bool ReadCsv(const std::string& path, SCsv& out, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    std::vector<std::vector<float>> table;
    for (const std::string& line : lines) {
        std::vector<float> row;
        size_t start = 0;
        for (;;) {
            size_t end = line.find(',', start);
            std::string cell = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
            size_t b = cell.find_first_not_of(" \t"), e = cell.find_last_not_of(" \t");
            cell = b == std::string::npos ? std::string() : cell.substr(b, e - b + 1);
            float value = fMissing;
            if (!cell.empty()) {
                const char* first = cell.data() + (cell[0] == '+' ? 1 : 0);
                auto r = std::from_chars(first, cell.data() + cell.size(), value);
                if (r.ec != std::errc() || r.ptr != cell.data() + cell.size()) {
                    error = path + ": not a number: " + cell;
                    return false;
                }
            }
            row.push_back(value);
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        if (!table.empty() && row.size() != table.front().size()) {
            error = path + ": rows of different length";
            return false;
        }
        table.push_back(std::move(row));
    }
    out.rows = static_cast<int32_t>(table.size());
    out.cols = out.rows ? static_cast<int32_t>(table.front().size()) : 0;
    out.v.assign(static_cast<size_t>(out.rows) * static_cast<size_t>(out.cols), 0.0f);
    for (int32_t i = 0; i < out.rows; ++i)
        for (int32_t j = 0; j < out.cols; ++j)
            out.v[static_cast<size_t>(i) + static_cast<size_t>(j) * out.rows] =
                table[static_cast<size_t>(i)][static_cast<size_t>(j)];
    return true;
}

/// Writes a rows x cols column-major matrix (leading dimension rows).
inline bool WriteCsv(const std::string& path, const float* data, int32_t rows, int32_t cols)
{
    std::ofstream out(path);
    char buf[32];
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < cols; ++j) {
            if (j)
                out << ',';
            float v = data[static_cast<size_t>(i) + static_cast<size_t>(j) * rows];
            if (IsMissEngine(v))
                continue;
            auto r = std::to_chars(buf, buf + sizeof buf, v);
            out.write(buf, r.ptr - buf);
        }
        out << '\n';
    }
    return static_cast<bool>(out);
}

} // namespace test
