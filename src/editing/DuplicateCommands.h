#pragma once
// What the File > Duplicate > As 3-D Data Table and Convert Vector to Data Table commands ask the
// user, as plain requests with the checks of OK; answered by runners (a window, or a test). Without
// a runner a request answers Cancel.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CScopeInfo;
class CStdEditorDoc;

/// "Duplicate As 3D Table": the samples and variables to take, the layout (0 OV2: the variables
/// split into primary x secondary; 1 O2V: the samples split) and the four counts.
struct SDup3DRequest {
    /// The scope over the document for the dialog's set combos (the command's; not owned).
    CScopeInfo* pScope = nullptr;
    std::vector<std::string> samSetNames;
    std::vector<std::string> varSetNames;
    std::string sSamSetName;
    std::string sVarSetName;
    int32_t nLayout = 0;
    int32_t nPriSams = 1;
    int32_t nSecSams = 0;
    int32_t nPriVars = 1;
    int32_t nSecVars = 1;
    /// The members of the chosen sets (kept by the command as the names change).
    int32_t nSetSams = 0;
    int32_t nSetVars = 0;
    std::function<std::string(const SDup3DRequest&)> check;
    /// The counts a layout starts with: the sets' sizes, the secondary count 1 and the other 0.
    void ApplyLayout();
    /// After the primary count of the split kind changed: the secondary count that holds the set
    /// (at least 1 each).
    void SecondaryFromPrimary();
};
/// The checks of OK (the first that fails), or "".
std::string Dup3DRefusal(const SDup3DRequest& q);

/// "Convert Vector to Data Table": the vector (a column or a row and its number) and the size of
/// the new table, which the vector's values fill row by row.
struct SConvertVectorRequest {
    bool bColumn = true;
    int32_t nVecNo = 1;
    /// The source table's shape: secondary samples, primary samples, primary variables,
    /// secondary variables.
    int32_t anShape[4] = {1, 1, 1, 1};
    int32_t nTableVars = 0;
    int32_t nTableSams = 0;
    std::vector<std::string> colNames;
    std::vector<std::string> rowNames;
    int32_t nNumVars = 1;
    int32_t nNumSams = 1;
    std::function<std::string(const SConvertVectorRequest&)> check;
    /// The number of values of the chosen vector.
    int32_t VectorLength() const { return bColumn ? nTableSams : nTableVars; }
    /// The warning about a size that does not match the vector ("" when it fits exactly).
    std::string SizeWarning() const;
};
std::string ConvertVectorRefusal(const SConvertVectorRequest& q);

using Dup3DDialogRunner = std::function<bool(SDup3DRequest&)>;
using ConvertVectorDialogRunner = std::function<bool(SConvertVectorRequest&)>;
void SetDup3DDialog(Dup3DDialogRunner runner);
void SetConvertVectorDialog(ConvertVectorDialogRunner runner);
bool RunDup3DDialog(SDup3DRequest& q);
bool RunConvertVectorDialog(SConvertVectorRequest& q);
