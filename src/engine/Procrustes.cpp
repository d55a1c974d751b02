/*
 * Rotates a cross-validation sub-model onto the full model and offers this to the engine through C
 * callbacks. procrurot checks its pointers and sizes, copies the first k component rows into
 * matrices, lets procrurotmain compute and apply the rotations, and copies the results back.
 * Exceptions end inside the callbacks, where procrurot turns them into status numbers.
 */
#include "engine/Procrustes.h"

#include "base/Assert.h"
#include "base/Exceptions.h"
#include "engine/Callbacks.h"
#include "engine/EngineHost.h"

#include <new>
#include <string>

Eigen::MatrixXd procrustes(const Eigen::MatrixXd& MainMod, const Eigen::MatrixXd& CVSMod)
{
    // With cross = U S V' the rotation sought is V U', the transpose of U V'. No sign of the
    // determinant is enforced, so components may also be mirrored: for one component with main row
    // (1, 2) and sub-model row (-1, -2), cross is -5 and the result is -1, which turns the sign
    // back.
    Eigen::MatrixXd cross = CVSMod * MainMod.transpose();
    Eigen::JacobiSVD<Eigen::MatrixXd> svd(cross, Eigen::ComputeFullU | Eigen::ComputeFullV);
    Eigen::MatrixXd rotation = svd.matrixU() * svd.matrixV().transpose();
    return rotation.transpose();
}

void procrurotmain(const Eigen::MatrixXd& W, const Eigen::MatrixXd& TCVSCalSamps, Eigen::MatrixXd& JACKW,
                   Eigen::MatrixXd& JACKP, Eigen::MatrixXd& JACKQ, Eigen::MatrixXd& JACKT,
                   const Eigen::MatrixXd& JackTCVSCalSamps)
{
    // The weights' rotation has to be found before JACKW is overwritten. Scores and weights get
    // separate rotations.
    Eigen::MatrixXd WROT = procrustes(W, JACKW);
    Eigen::MatrixXd TROT = procrustes(TCVSCalSamps, JackTCVSCalSamps);
    JACKW = WROT * JACKW;
    JACKT = TROT * JACKT;
    // Multiplying the loadings by the transposed inverse cancels the rotation of the scores, so
    // the product JACKT' JACKP, and likewise that with JACKQ, stays the same.
    Eigen::MatrixXd invT = TROT.inverse().transpose();
    JACKP = invT * JACKP;
    JACKQ = invT * JACKQ;
}

namespace {

/// The k rotated rows of a component-major array with leading dimension ld and `items` columns.
Eigen::MatrixXd Rows(const double* a, int32_t k, int32_t ld, int32_t items)
{
    Eigen::MatrixXd m(k, items);
    for (int32_t j = 0; j < items; ++j)
        for (int32_t i = 0; i < k; ++i)
            m(i, j) = a[i + static_cast<size_t>(ld) * j];
    return m;
}

// Writes only the rows m has; rows k .. ld - 1 of the caller's array keep their values.
void PutRows(double* a, const Eigen::MatrixXd& m, int32_t ld)
{
    for (Eigen::Index j = 0; j < m.cols(); ++j)
        for (Eigen::Index i = 0; i < m.rows(); ++i)
            a[i + static_cast<size_t>(ld) * j] = m(i, j);
}

} // namespace

extern "C" {

void setarotpcs(const int32_t* nRotPCs)
{
    CEngineAnalysis* analysis = nullptr;
    try {
        CEngineHost* host = EngineHost();
        analysis = host ? host->GetCurAnalysis() : nullptr;
        if (!VCHECK(analysis != nullptr, "::setarotpcs-1") || !VCHECK(*nRotPCs > 0, "::setarotpcs-2"))
            return;
        int32_t ftc = analysis->GetFileTypeCode();
        if (!VCHECK(ftc == FTC_RES_PCA || ftc == FTC_RES_PCR || ftc == FTC_RES_PLS1 || ftc == FTC_RES_PLS2,
                    "::setarotpcs-3"))
            return;
    } catch (...) {
        return;
    }
    // An exception must not pass into the caller of a C function, so a failure here ends without a
    // report.
    try {
        analysis->SetRotationPCs(*nRotPCs);
    } catch (...) {
    }
}

void procrurot(const double* ApfW, const double* ApfT, const double* ApfTCal, double* ApfJackW,
               double* ApfJackP, double* ApfJackQ, double* ApfJackT, const double* ApfJackTCal,
               const int32_t* ApnNumSams, const int32_t* ApnNumCalSams, const int32_t* ApnNumXVars,
               const int32_t* ApnNumYVars, const int32_t* ApnNumPCs, const int32_t* ApnNumRotPCs,
               int32_t* ApnIStat)
{
    int32_t local = 0;
    int32_t& st = ApnIStat ? *ApnIStat : local;
    try {
        const void* args[15] = {ApfW,        ApfT,        ApfTCal,     ApfJackW,     ApfJackP,
                                ApfJackQ,    ApfJackT,    ApfJackTCal, ApnNumSams,   ApnNumCalSams,
                                ApnNumXVars, ApnNumYVars, ApnNumPCs,   ApnNumRotPCs, ApnIStat};
        // The number in the tag tells which argument was null. A null ApnIStat is itself argument
        // 15; the status then goes to the local variable.
        for (int i = 0; i < 15; ++i) {
            std::string tag = "::procrurot-" + std::to_string(i + 1);
            if (!VCHECK(args[i] != nullptr, tag.c_str())) {
                st = 102;
                return;
            }
        }
        const int32_t ld = *ApnNumPCs;
        const int32_t k = *ApnNumRotPCs;
        // Reading k rows of arrays with ld rows needs 1 <= k <= ld.
        if (!VCHECK(k >= 1 && k <= ld && *ApnNumSams >= 0 && *ApnNumCalSams >= 0 && *ApnNumXVars >= 0 &&
                        *ApnNumYVars >= 0,
                    "::procrurot-16")) {
            st = 102;
            return;
        }
        Eigen::MatrixXd W = Rows(ApfW, k, ld, *ApnNumXVars);
        Eigen::MatrixXd TCal = Rows(ApfTCal, k, ld, *ApnNumCalSams);
        Eigen::MatrixXd JW = Rows(ApfJackW, k, ld, *ApnNumXVars);
        Eigen::MatrixXd JP = Rows(ApfJackP, k, ld, *ApnNumXVars);
        Eigen::MatrixXd JQ = Rows(ApfJackQ, k, ld, *ApnNumYVars);
        Eigen::MatrixXd JT = Rows(ApfJackT, k, ld, *ApnNumSams);
        Eigen::MatrixXd JTCal = Rows(ApfJackTCal, k, ld, *ApnNumCalSams);
        procrurotmain(W, TCal, JW, JP, JQ, JT, JTCal);
        // The caller's arrays are written only after all computing is done, so an exception before
        // this point leaves them as they were.
        PutRows(ApfJackW, JW, ld);
        PutRows(ApfJackP, JP, ld);
        PutRows(ApfJackQ, JQ, ld);
        PutRows(ApfJackT, JT, ld);
        st = 0;
    } catch (const CMemoryException&) {
        // Status 100 stands for lack of memory, 101 for an internal error and 102 for refused
        // arguments or another exception.
        st = 100;
    } catch (const std::bad_alloc&) {
        st = 100;
    } catch (const CInternErrException&) {
        st = 101;
    } catch (...) {
        st = 102;
    }
}

} // extern "C"
