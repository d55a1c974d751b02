#pragma once
// A walk over the structure of a MAT-file before the MAT-file library reads it.

#include <string>

/// Checks that every element of a version 4 or version 5 MAT-file (compressed elements included)
/// lies within its parent and the file, that every compressed element inflates to the end of its
/// stream within its stored size, its checksum whole and nothing but its array inside, that arrays of cells,
/// function handles and structures have as many elements as their dimensions say, and that numeric and text
/// data hold the values their dimensions ask for: a damaged file cannot make the library allocate for what is
/// not there. Of an HDF5-based MAT-file only that it reaches the end its superblock records (its library
/// reads the rest in a child process, which copies the arrays into a version 5 file that this check then
/// walks). Empty when the structure is sound, otherwise the reason (an empty file too; a file whose
/// start is neither a version 5 or 7.3 header nor a version 4 matrix's is no MAT-file, and Octave's
/// text form is named as such).
std::string CheckMatFileStructure(const std::string& sFileName);

/// Whether the file starts with the header of a version 7.3 MAT-file (an HDF5 file).
bool IsHdf5MatFile(const std::string& sFileName);
