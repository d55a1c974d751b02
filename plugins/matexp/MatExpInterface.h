#pragma once
// Interface of the MAT-file export library (plugin_matexp), shared by the library and the
// program. Version 1.
//
// Use: create(), Open(path), PutMatrix("Matrix", ...), PutStrings("ObjLabels", ...) and
// PutStrings("VarLabels", ...) as wanted, Close(), destroy(). Destroying the object closes a file
// it still holds. Results are MatExpStatus codes.

#include <cstdint>

#if defined(__GNUC__)
#define VELT_MATEXP_API __attribute__((visibility("default")))
#else
#define VELT_MATEXP_API
#endif

namespace VeltMatlabExpNs {

inline constexpr int32_t kMatExpInterfaceVersion = 1;

enum MatExpStatus : int32_t {
    kMatExpOk = 0,
    kMatExpAlreadyOpen = 1, ///< Open on an object that holds an open file
    kMatExpCloseFailed = 2, ///< closing the file failed (its contents may be incomplete)
    kMatExpWriteFailed = 7, ///< the file could not be created, or a variable not written (or no file is open)
    kMatExpNoMemory = 8,    ///< the matrix could not be made
};

/// A real double matrix, column after column: value c x nRows + r is element (r, c).
struct MatExpMatrix {
    int32_t nCols = 0;
    int32_t nRows = 0;
    const double* pValues = nullptr;
};

/// The export object. Slot order: the destructor, Open, PutMatrix, PutStrings, Close.
class VELT_MATEXP_API IVeltMatExp {
public:
    IVeltMatExp() = default;
    virtual ~IVeltMatExp();
    IVeltMatExp(const IVeltMatExp&) = delete;
    IVeltMatExp& operator=(const IVeltMatExp&) = delete;

    /// Creates the MAT-file (replacing a file of that name): 0, 1 (a file is open) or 7.
    virtual int32_t Open(const char* sPath) = 0;
    /// Writes the matrix under the name: 0, 8 (the matrix cannot be made) or 7.
    virtual int32_t PutMatrix(const char* sName, const MatExpMatrix* pMatrix) = 0;
    /// Writes a character matrix with one row per text (UTF-8 in, UTF-16 characters in the file),
    /// the rows padded with blanks to the longest; an empty text is written as "*". 0 or 7.
    virtual int32_t PutStrings(const char* sName, const char* const* asStrings, int32_t nStrings) = 0;
    /// Closes the file: 0 or 2. Open may then create another file.
    virtual int32_t Close() = 0;
};

/// Hands out the one export object of the process.
class VELT_MATEXP_API VeltMatExpFactory {
public:
    virtual ~VeltMatExpFactory() = default;
    /// The object, made on first use; null when it could not be made.
    static IVeltMatExp* create();
    /// Deletes the object (closing a file it holds); create() afterwards makes a new one.
    static void destroy();

private:
    static IVeltMatExp* m_rVeltMatExp;
};

} // namespace VeltMatlabExpNs
