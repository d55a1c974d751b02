#pragma once
// A Lotus WK3 worksheet file built record by record, for the import's tests.

#include "support/TempDir.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace ie_test {

struct CBook {
    std::string b;
    /// The header record for sheets `first` to `last` (version 0: WK3, 2: WK4).
    explicit CBook(int first = 0, int last = 0, int version = 0)
    {
        std::string bof(26, '\0');
        bof[0] = char(version);
        bof[1] = 0x10;
        bof[2] = 4;
        bof[6] = char(first);
        bof[10] = char(last);
        Rec(0, bof);
    }
    CBook& Rec(int type, const std::string& body)
    {
        b.push_back(char(type & 0xFF));
        b.push_back(char(type >> 8));
        b.push_back(char(body.size() & 0xFF));
        b.push_back(char(body.size() >> 8));
        b += body;
        return *this;
    }
    static std::string Cell(int row, int sheet, int col, const std::string& content)
    {
        std::string s{char(row & 0xFF), char(row >> 8), char(sheet), char(col)};
        return s + content;
    }
    /// A named range of rows and columns (all from 0) on `sheet` (to `lastSheet` when given); names
    /// come before the cells.
    CBook& Name(const std::string& sName, int sheet, int firstRow, int firstCol, int lastRow, int lastCol,
                int lastSheet = -1)
    {
        std::string n(26, '\0');
        std::copy_n(sName.begin(), std::min<size_t>(sName.size(), 15), n.begin() + 2);
        n[18] = char(firstRow & 0xFF);
        n[19] = char(firstRow >> 8);
        n[20] = char(sheet);
        n[21] = char(firstCol);
        n[22] = char(lastRow & 0xFF);
        n[23] = char(lastRow >> 8);
        n[24] = char(lastSheet < 0 ? sheet : lastSheet);
        n[25] = char(lastCol);
        return Rec(9, n);
    }
    /// A sheet's own name.
    CBook& SheetName(int sheet, const std::string& sName)
    {
        return Rec(27, std::string{char(0xB0), char(0x36), char(sheet), 0} + sName);
    }
    /// A small number: `w` holds the integer n as 2 n.
    CBook& Small(int row, int col, uint16_t w, int sheet = 0)
    {
        return Rec(24, Cell(row, sheet, col, std::string{char(w & 0xFF), char(w >> 8)}));
    }
    CBook& Label(int row, int col, const std::string& t, int sheet = 0)
    {
        return Rec(22, Cell(row, sheet, col, "'" + t + std::string(1, '\0')));
    }
    CBook& End() { return Rec(1, ""); }
    std::string Write(const test::TempDir& dir, const char* name) const
    {
        test::WriteFileBytes(dir.path() / name, b);
        return dir.File(name);
    }
};

} // namespace ie_test
