/*
 * Keeps one map from numeric identifier to text for the whole program, filled with the base texts
 * when it is first used. RegisterStrings adds to the map or replaces entries in it, and
 * LoadResString copies a text out of it. The map holds only pointers to the texts, never copies of
 * them. No lock guards it, so registration has to be finished before other threads start looking
 * texts up.
 */
#include "base/StringTable.h"

#include <map>

namespace {

// The identifiers are the keys by which callers ask for a text, so a text may be reworded but its
// number must stay. Adjacent literals are joined by the compiler without a separator, which is why
// the wrapped pieces end in a space where a word break is needed. The "\r\n" pairs are part of the
// text and split it into lines. The order of the rows does not matter, but if a number stood here
// twice, the later row would win.
const SStringEntry kBaseStrings[] = {
    {AFX_IDS_IDLEMESSAGE, "For Help, press F1"},
    {20520, "Some outlying samples have been detected in X."},
    {20521, "Some outlying samples have been detected in Y."},
    {20522, "Some badly described X-variables have been detected.\r\nThis may indicate low correlation among "
            "groups of variables. Total explained variance can possibly be improved if some variables are "
            "discarded."},
    {20523, "Some badly described X-variables have been detected.\r\n\r\nThis indicates that some of the "
            "Y-variables are weakly correlated with X."},
    {20524, "Some samples are badly described for some of the X-variables.\r\n\r\nIndividual outliers."},
    {20525, "Some samples are badly described for some of the Y-variables.\r\n\r\nIndividual outliers."},
    {20526, "Some influential samples have been detected."},
    {20527, "Some extreme samples have been detected. These may have had a large influence on the model."},
    {20528, "Residual Calibration variance is very low compared to the Validation variance (X).\r\nThe "
            "Validation samples do not span the same region as the Calibration set, or there are some very "
            "unique Validation samples."},
    {20529, "Residual Calibration variance is very low compared to the Validation variance (Y).\r\nThe "
            "Validation samples do not span the same region as the Calibration set, or there are some very "
            "unique Validation samples."},
    {20530, "Residual Validation variance is very low compared to the Calibration variance (X).\r\nThe "
            "Validation and Calibration sets may be very different from each other, or there may be a few "
            "very unique Calibration samples."},
    {20531, "Residual Calibration variance is small compared to the Calibration variance (Y).\r\nThe "
            "Validation and Calibration sets may be very different from each other, or there may be a few "
            "very unique Calibration samples."},
    {20532, "Error in X increases in early components.\r\n\r\nThis may indicate either: Lack of "
            "representativity, Outliers or Small number of significant components"},
    {20533, "Error in Y increases in early components.\r\n\r\nThis may indicate either: Lack of "
            "representativity, Outliers or Small number of significant components"},
    {20534, "Total explained X-variance is very small (Calibration or Validation).\r\nThis may indicate that "
            "the relationship between X-variables is very low. Outliers is also a possibility. The model may "
            "be improved by using only a subset of the X-variables."},
    {20535, "Total explained Y-variance is very small (Calibration or Validation).\r\nThis may indicate that "
            "the relationship between Y-variables is very low. Outliers is also a possibility. The model may "
            "be improved by using only a subset of the Y-variables."},
    {20536, "Multiple Correlation for Validation is much smaller than Multiple Correlation for "
            "Calibration.\r\n\r\nThis may indicate lack of representativity for the Calibration set or very "
            "unique samples."},
    {20537, "Multiple Correlation for Calibration is much smaller than Multiple Correlation for "
            "Validation.\r\n\r\nThis may indicate lack of representativity for the Validation set or very "
            "unique samples."},
    {20538,
     "The PCA performed on the Y-variables may not be valid.\r\n\r\nRun a separate PCA analysis on the "
     "same Y-variables for interpretation and validation."},
    {20539, "Some design samples were removed from the design prior to the analysis.\r\n\r\nThis may cause "
            "significances to appear higher than they should be."},
    {20540, "The first two components do not describe the model properly."},
    {20541,
     "Some eigenvalues of the X-matrix for the Linear model are close to zero.\r\n\r\nThe Linear model "
     "may be unstable. Steepest Ascent results must be interpreted with care."},
    {20542, "Some eigenvalues of the X-matrix for the Quadratic model are close to zero.\r\nThe Quadratic "
            "model may be unstable. Max/Min/Saddle points, Canonical Directions and Steepest Ascent results "
            "must be interpreted with care. Try a Linear model instead."},
    {20543, "Some eigenvalues of the b-coefficient matrix Theta are close to zero for at least one of the "
            "Y-variables.\r\n\r\nThis may indicate that the response surface is quite flat in directions "
            "with the smallest eigenvalues."},
    {20544, "Some eigenvalues in the X-matrix for the model are close to zero.\r\n\r\nThe model may be "
            "unstable."},
    {20545, "The X-matrix does not have full rank, ie. there are linearly dependent X-variables in the data "
            "table.\r\n\r\nThe b-coefficients and related results are not properly defined."},
    {20546, "There are only sufficient samples to fit the model exactly to the data. The residuals are "
            "therefore zero, and the residual-related results have no meaning."},
    {20547, "The rank of the X-matrix changes from segment to segment in Full Cross Validation, or is "
            "different between Calibration and Validation.\r\nThis may cause interpretation problems for the "
            "Validation results."},
    {20548, "The calculation is performed using more components than suggested for the model or models."},
    {20549, "Error: Unknown Text Warning."},
};

// Both public functions reach the map through here, so neither can see it before the base texts
// are in.
std::map<uint32_t, const char*>& Table()
{
    // A static inside the function is built on the first call, not at program start in some order
    // between source files. A library may therefore register its texts from the initialiser of a
    // global object and still find the map ready. The language also guarantees that the
    // initialiser runs once, even if two threads make the first call together.
    static std::map<uint32_t, const char*> table = [] {
        std::map<uint32_t, const char*> t;
        // The base texts go in first, so a table registered later can replace any of them, the
        // idle message included.
        for (const auto& e : kBaseStrings)
            t[e.nId] = e.sText;
        return t;
    }();
    return table;
}

} // namespace

// An empty span changes nothing. The span itself is needed only during the call, since the
// identifier and the pointer are taken from each entry, but the characters behind the pointer must
// stay.
void RegisterStrings(std::span<const SStringEntry> entries)
{
    auto& table = Table();
    // Assigning through the index operator inserts a new identifier and overwrites a known one,
    // where insert would keep the old text. Registering the same table twice therefore has no
    // further effect.
    for (const auto& e : entries)
        table[e.nId] = e.sText;
}

bool LoadResString(uint32_t nId, std::string& out)
{
    const auto& table = Table();
    auto it = table.find(nId);
    // An entry registered with a null text counts as unknown. This test also protects the
    // assignment below, because a std::string must not be assigned from a null pointer.
    if (it == table.end() || !it->second) {
        out.clear();
        return false;
    }
    // The caller gets its own copy and may change it without touching the table.
    out = it->second;
    return true;
}
