/*
 * Turns the counts of one analysis into a table of shape rules, then answers questions and builds
 * empty matrices from it. The constructor only stores counts; RegisterMatrices turns them into
 * rules through Reg and has to run before the first lookup, because FindMatrix fails its check
 * without a table. The getters, the size checks and MakeInstance all go through FindMatrix. For
 * model-indexed identifiers it writes one model's count into the shared rule, so a returned rule
 * describes the identifier looked up last. The model list is borrowed and must stay alive as long
 * as such lookups are made.
 */
#include "matrix/MatrixBroker.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Format.h"
#include "base/MatrixNames.h"

IMPLEMENT_DYNAMIC(CMatrixBrokerItem, plat::CObject)
IMPLEMENT_DYNAMIC(CMatrixBroker, plat::CObject)

CMatrixBroker::CMatrixBroker(int32_t nValidationMethod, int32_t nSam_, int32_t nRefSam_, int32_t nY_,
                             int32_t nMainX_, int32_t nX_, int32_t nLVar_, int32_t nPriX_, int32_t nSecX_,
                             int32_t nPC_, int32_t nUPC_, int32_t nModel_, int32_t nSeg_, int32_t nEV_,
                             int32_t nGroup_, int32_t nLevel_, bool bCollapsePCs,
                             const CBrokerModelList* pModels, int32_t nDefaultDataStorage, bool bThreeWay)
    : m_pModels(pModels), m_nPairedValidation(VCR_CALVAL_EQUAL), nMainX(nMainX_), nPriX(nPriX_),
      nSecX(nSecX_), nY(nY_), nSam(nSam_), nPC(nPC_), nUPC(nUPC_), nSeg(nSeg_), nEV(nEV_), nGroup(nGroup_),
      nLevel(nLevel_), nX(nX_), nModel(nModel_), nLVar(nLVar_), nRefSam(nRefSam_),
      m_bCollapsePCs(bCollapsePCs), m_nDefaultDataStorage(nDefaultDataStorage), m_bThreeWay(bThreeWay)
{
    // Method 2 is the one case that replaces the VCR_CALVAL_EQUAL set in the initialiser list. The
    // other branch only checks the range, so 0, 1 and 3 keep that first value.
    if (nValidationMethod == 2)
        m_nPairedValidation = VCR_USE_RUNCODE;
    else
        VCHECK_EXPR(nValidationMethod >= 0 && nValidationMethod <= 3, "FALSE",
                    "CMatrixBroker::CMatrixBroker-1");
    // MDS_DEFAULT is not in the accepted set: MakeInstance replaces MDS_DEFAULT by this member, so
    // the member itself has to name a real kind of storage.
    VCHECK_EXPR(nDefaultDataStorage == MDS_MEMORY || nDefaultDataStorage == MDS_SCRATCHFILE ||
                    nDefaultDataStorage == MDS_DATAFILE,
                "(nDefaultDataStorage == MDS_MEMORY) || (nDefaultDataStorage == MDS_SCRATCHFILE) || "
                "(nDefaultDataStorage == MDS_DATAFILE)",
                "CMatrixBroker::CMatrixBroker");
}

// Callers get the live rules, not a copy. Sizes that come from a model read -1 here until
// FindMatrix has resolved them, and afterwards hold the count of the model resolved last.
const std::vector<std::unique_ptr<CMatrixBrokerItem>>& CMatrixBroker::GetItems() const
{
    // Static, so that the returned reference stays valid when no table exists yet; a local vector
    // would be gone on return.
    static const std::vector<std::unique_ptr<CMatrixBrokerItem>> kNone;
    return m_plItems ? *m_plItems : kNone;
}

// Appends one rule and does not look for an earlier one with the same identifier. FindMatrix takes
// the first match, so a rule added again later would never be found. The dimensions come in the
// order rows, columns, planes and end up as height, width and depth.
void CMatrixBroker::Reg(int32_t nID, SDim rows, SDim cols, SDim plns, int32_t nSeq, int32_t nCategory,
                        int32_t nValidation, int32_t nFlag)
{
    if (!m_plItems)
        m_plItems = std::make_unique<std::vector<std::unique_ptr<CMatrixBrokerItem>>>();
    if (m_bCollapsePCs) {
        // The dimensions are by-value parameters, so the loop changes this call's copies only. A
        // DK_PCS dimension of any length becomes what None() gives: with nPC = 5, a range 0 to 5
        // of size 6 turns into one entry with start number 0. Other kinds, DK_MODELPCS and
        // DK_ROTPCS among them, keep their size. Because the kind becomes DK_NONE too, the size
        // checks then ask for exactly 1.
        for (SDim* d : {&rows, &cols, &plns})
            if (d->nKind == DK_PCS)
                *d = {DK_NONE, 0, 1};
    }
    // Each rule is its own heap object, so the raw pointers given out by FindMatrix stay valid
    // when the vector grows.
    auto p = std::make_unique<CMatrixBrokerItem>();
    p->nMatrixId = nID;
    p->nValidationType = nValidation;
    p->nMatrixFlag = nFlag;
    p->nDataSequence = nSeq;
    p->nMatrixCategory = nCategory;
    p->nRowKind = rows.nKind;
    p->nColKind = cols.nKind;
    p->nPlnKind = plns.nKind;
    p->nStartRow = rows.nStart;
    p->nStartCol = cols.nStart;
    p->nStartPln = plns.nStart;
    p->nHeight = rows.nSize;
    p->nWidth = cols.nSize;
    p->nDepth = plns.nSize;
    m_plItems->push_back(std::move(p));
}

// Registration order matters only for lookups of the same identifier, which never occur twice in
// one catalogue. Per row: identifier, rows, columns, planes, sequence, category, validation, flag.
void CMatrixBroker::RegisterMatrices()
{
    if (!m_plItems)
        m_plItems = std::make_unique<std::vector<std::unique_ptr<CMatrixBrokerItem>>>();
    // Rules registered with V carry the code picked in the constructor and so follow the
    // validation method; the other rules have a fixed code whatever the method.
    const int32_t V = m_nPairedValidation;
    Reg(2, Rng(3, 1, nSam), Rng(2, 1, nY), None(), 1, 1, V, 0);         // yRaw
    Reg(3, Rng(3, 1, nSam), Rng(34, 1, nLVar), None(), 1, 1, V, 0);     // LevelledVars
    Reg(4, Rng(6, 1, nRefSam), Rng(2, 1, nY), None(), 1, 1, V, 0);      // yReference
    Reg(5, None(), Rng(27, 1, nX), None(), 2, 0, 2, 0);                 // xWeight
    Reg(8, Rng(3, 1, nSam), Rng(2, 1, nY), None(), 2, 0, 2, 0);         // yWeighted
    Reg(11, Rng(4, 0, nPC), None(), None(), 1, 2, 1, 1);                // ResXCalTot
    // Rules 11 and 12 differ only in the validation code, 1 against 3, and so do 13 and 14, 17 and
    // 18, 19 and 20, and 21 and 22. Change the shape of both in a pair, or the two no longer match
    // entry by entry.
    Reg(12, Rng(4, 0, nPC), None(), None(), 1, 2, 3, 1);                // ResXValTot
    Reg(13, Rng(4, 0, nPC), None(), None(), 1, 2, 1, 1);                // ResYCalTot
    Reg(14, Rng(4, 0, nPC), None(), None(), 1, 2, 3, 1);                // ResYValTot
    Reg(17, Rng(4, 0, nPC), Rng(2, 1, nY), None(), 1, 2, 1, 1);         // ResYCalVar
    Reg(18, Rng(4, 0, nPC), Rng(2, 1, nY), None(), 1, 2, 3, 1);         // ResYValVar
    Reg(19, Rng(4, 0, nPC), Rng(3, 1, nSam), None(), 2, 2, 1, 1);       // ResXCalSamp
    Reg(20, Rng(4, 0, nPC), Rng(3, 1, nSam), None(), 2, 2, 3, 1);       // ResXValSamp
    Reg(21, Rng(4, 0, nPC), Rng(3, 1, nSam), None(), 2, 2, 1, 1);       // ResYCalSamp
    Reg(22, Rng(4, 0, nPC), Rng(3, 1, nSam), None(), 2, 2, 3, 1);       // ResYValSamp
    // A count of 0 does not drop a rule. With nSeg = 0 the width is 0 - 1 + 1 = 0: MatrixExists
    // still answers true, while IsValidColSize refuses every n.
    Reg(23, Rng(4, 0, nPC), Rng(5, 1, nSeg), None(), 1, 2, 4, 0);       // ResXValTotCVS
    Reg(24, Rng(4, 0, nPC), Rng(5, 1, nSeg), None(), 1, 2, 4, 0);       // ResYValTotCVS
    Reg(25, Rng(4, 1, nPC), Rng(21, 1, 9), Rng(2, 1, nY), 1, 10, 4, 0); // ExtraVal
    Reg(26, Rng(4, 1, nPC), One(0, 1), None(), 1, 5, 2, 0);             // HiCalMean
    Reg(30, Rng(4, 1, nPC), Rng(3, 1, nSam), None(), 2, 4, V, 0);       // Tai
    Reg(31, Rng(4, 1, nPC), Rng(3, 1, nSam), None(), 2, 4, V, 0);       // Uai
    Reg(29, Rng(4, 1, nPC), Rng(2, 1, nY), None(), 2, 3, 2, 0);         // Qay
    // Both branches register 1, 6, 7, 9, 10, 15, 16, 27, 28, 35, 37, 39, 40, 42 and 43, with
    // different shapes. Identifiers 136 to 142, 144 and 145 get a rule in the three-way branch
    // only, so lookups of them return null otherwise. A new identifier needed in both cases has to
    // be added to both branches or to the common part below.
    if (m_bThreeWay) {
        Reg(28, Rng(4, 1, nPC), Rng(37, 1, nSecX), None(), 2, 3, 2, 0);             // WaxSecX
        Reg(27, Rng(4, 1, nPC), Rng(27, 1, nSecX), None(), 2, 3, 2, 0);             // Pax
        Reg(136, Rng(4, 1, nPC), Rng(36, 1, nPriX), None(), 2, 3, 2, 0);            // WaxPriX
        Reg(1, Rng(3, 1, nSam), Rng(37, 1, nSecX), Rng(36, 1, nPriX), 1, 1, V, 0);  // xRaw
        Reg(15, Rng(4, 0, nPC), Rng(37, 1, nSecX), Rng(36, 1, nPriX), 1, 2, 1, 1);  // ResXCalVar
        Reg(16, Rng(4, 0, nPC), Rng(37, 1, nSecX), Rng(36, 1, nPriX), 1, 2, 3, 1);  // ResXValVar
        // The nSecX by nPriX grid takes up columns and planes here, which leaves no dimension for
        // components. In the other branch the same identifiers have one plane for each component
        // number from 1 to nPC.
        Reg(42, Rng(2, 1, nY), Rng(37, 1, nSecX), Rng(36, 1, nPriX), 2, 9, 2, 0);   // BW
        Reg(39, Rng(2, 1, nY), Rng(37, 1, nSecX), Rng(36, 1, nPriX), 2, 9, 2, 0);   // B
        Reg(37, Rng(3, 1, nSam), Rng(37, 1, nSecX), Rng(36, 1, nPriX), 2, 8, V, 0); // Eix
        // Holds nPC entries like its counterpart in the other branch, but as columns numbered from
        // 0 instead of planes numbered from 1: with nPC = 4, columns 0 to 3 here against planes 1
        // to 4 there. One(0, 1) has the size of None() but start number 1 instead of 0.
        Reg(40, Rng(2, 1, nY), Rng(4, 0, nPC - 1), One(0, 1), 2, 9, 2, 0);          // B0
        Reg(43, Rng(2, 1, nY), Rng(4, 0, nPC - 1), One(0, 1), 2, 9, 2, 0);          // B0W
        Reg(137, Rng(4, 0, nPC), Rng(36, 1, nPriX), None(), 1, 2, 3, 1);            // ResPriXValVar
        Reg(138, Rng(4, 0, nPC), Rng(37, 1, nSecX), None(), 1, 2, 3, 1);            // ResSecXValVar
        Reg(139, Rng(4, 0, nPC), Rng(36, 1, nPriX), None(), 1, 2, 1, 1);            // ResPriXCalVar
        Reg(140, Rng(4, 0, nPC), Rng(37, 1, nSecX), None(), 1, 2, 1, 1);            // ResSecXCalVar
        Reg(141, Rng(4, 0, nPC), None(), None(), 1, 2, 1, 1);                       // ExpXCalTot
        Reg(142, Rng(4, 0, nPC), None(), None(), 1, 2, 3, 1);                       // ExpXValTot
        Reg(35, Rng(4, 0, nPC), Rng(37, 1, nSecX), Rng(36, 1, nPriX), 2, 6, 4, 0);  // xBias
        Reg(7, Rng(3, 1, nSam), Rng(37, 1, nSecX), Rng(36, 1, nPriX), 2, 0, 2, 0);  // xWeighted
        Reg(144, Rng(36, 0, nPriX - 1), None(), None(), 1, 2, 2, 0);                // xWeightPri
        Reg(145, Rng(37, 0, nSecX - 1), None(), None(), 1, 2, 2, 0);                // xWeightSec
        Reg(9, Rng(37, 1, nSecX), Rng(36, 1, nPriX), None(), 2, 0, 2, 0);           // xCent
        // 10 and 6 stand upright here, nY rows numbered from 0 by one column. In the other branch
        // they lie flat, one row by nY columns numbered from 1, and have another sequence and
        // category. Code that reads them has to take the orientation from the rule or from
        // IsThreeWay.
        Reg(10, Rng(2, 0, nY - 1), None(), None(), 1, 2, 2, 0);                     // yCent
        Reg(6, Rng(2, 0, nY - 1), None(), None(), 1, 2, 2, 0);                      // yWeight
    } else {
        Reg(28, Rng(4, 1, nPC), Rng(27, 1, nX), None(), 2, 3, 2, 0);          // Wax
        Reg(27, Rng(4, 1, nPC), Rng(27, 1, nX), None(), 2, 3, 2, 0);          // Pax
        Reg(1, Rng(3, 1, nSam), Rng(27, 1, nX), None(), 1, 1, V, 0);          // xRaw
        Reg(15, Rng(4, 0, nPC), Rng(27, 1, nX), None(), 1, 2, 1, 1);          // ResXCalVar
        Reg(16, Rng(4, 0, nPC), Rng(27, 1, nX), None(), 1, 2, 3, 1);          // ResXValVar
        Reg(42, Rng(2, 1, nY), Rng(27, 1, nX), Rng(4, 1, nPC), 2, 9, 2, 0);   // BW
        Reg(39, Rng(2, 1, nY), Rng(27, 1, nX), Rng(4, 1, nPC), 2, 9, 2, 0);   // B
        // The planes start at 0, so there is one more of them than in 39 and 42: with nPC = 5, 6
        // planes here against 5 there. The plane for component number a is therefore at offset a
        // here and at offset a - 1 in those two.
        Reg(37, Rng(3, 1, nSam), Rng(27, 1, nX), Rng(4, 0, nPC), 1, 8, V, 0); // Eix
        Reg(40, Rng(2, 1, nY), None(), Rng(4, 1, nPC), 2, 9, 2, 0);           // B0
        Reg(43, Rng(2, 1, nY), None(), Rng(4, 1, nPC), 2, 9, 2, 0);           // B0W
        Reg(35, Rng(4, 0, nPC), Rng(27, 1, nX), None(), 2, 6, 4, 0);          // xBias
        Reg(7, Rng(3, 1, nSam), Rng(27, 1, nX), None(), 2, 0, 2, 0);          // xWeighted
        Reg(9, None(), Rng(27, 1, nX), None(), 2, 0, 2, 0);                   // xCent
        Reg(10, None(), Rng(2, 1, nY), None(), 2, 0, 2, 0);                   // yCent
        Reg(6, None(), Rng(2, 1, nY), None(), 2, 0, 2, 0);                    // yWeight
    }
    // From here on the rules are registered the same way for both kinds of analysis.
    Reg(32, Rng(14, 1, 6), Rng(4, 1, nPC), None(), 2, 0, 2, 0);                     // SquSum
    Reg(33, Rng(4, 1, nPC), Rng(3, 1, nSam), None(), 2, 5, V, 0);                   // Hi
    Reg(34, Rng(4, 1, nPC), Rng(27, 1, nX), None(), 2, 5, 2, 0);                    // Hx
    Reg(36, Rng(4, 0, nPC), Rng(2, 1, nY), None(), 2, 6, 4, 0);                     // yBias
    Reg(38, Rng(3, 1, nSam), Rng(2, 1, nY), Rng(4, 0, nPC), 1, 8, V, 0);            // Fiy
    Reg(41, Rng(4, 1, nPC), Rng(8, 1, 6), Rng(2, 1, nY), 1, 9, 2, 0);               // Bdiagnosis
    Reg(44, Rng(4, 1, nPC), Rng(8, 1, 6), Rng(2, 1, nY), 1, 9, 2, 0);               // BdiagnosisW
    Reg(45, Rng(3, 1, nSam), Rng(2, 1, nY), Rng(4, 1, nPC), 1, 7, 1, 0);            // yPredCal
    Reg(46, Rng(3, 1, nSam), Rng(2, 1, nY), Rng(4, 1, nPC), 1, 7, 3, 0);            // yPredVal
    Reg(47, Rng(4, 1, nPC), Rng(2, 1, nY), None(), 1, 10, 1, 0);                    // RMSECal
    Reg(48, Rng(4, 1, nPC), Rng(2, 1, nY), None(), 1, 10, 3, 0);                    // RMSEVal
    Reg(49, Rng(4, 1, nPC), Rng(27, 1, nX), None(), 1, 0, 0, 0);                    // PCXVarCorr
    Reg(143, Rng(4, 1, nPC), Rng(2, 1, nY), None(), 1, 0, 0, 0);                    // PCYVarCorr
    Reg(50, Rng(3, 1, nSam), Rng(2, 1, nY), Rng(4, 1, nPC), 2, 8, V, 0);            // StudentRes
    Reg(51, Rng(3, 1, nSam), Rng(2, 1, nY), Rng(4, 1, nPC), 2, 0, V, 0);            // yPredSTDErr
    Reg(52, Rng(4, 1, nPC), Rng(2, 1, nY), None(), 1, 10, 1, 0);                    // MultCorrCal
    Reg(53, Rng(4, 1, nPC), Rng(2, 1, nY), None(), 1, 10, 3, 0);                    // MultCorrVal
    Reg(54, Rng(2, 1, nY), Rng(27, 1, nX), None(), 2, 0, 0, 0);                     // bSTDError
    // 55 repeats the rows of 54 with a single column in place of the nX columns. 57 does the same
    // for 56 and keeps its three planes.
    Reg(55, Rng(2, 1, nY), None(), None(), 2, 0, 0, 0);                             // bSTDError0
    Reg(56, Rng(2, 1, nY), Rng(27, 1, nX), Rng(19, 1, 3), 2, 10, 0, 0);             // tFpValues
    Reg(57, Rng(2, 1, nY), None(), Rng(19, 1, 3), 2, 10, 0, 0);                     // tFpValues0
    Reg(58, Rng(16, 1, nGroup), Rng(1, 1, nMainX), None(), 1, 0, 0, 0);             // StatNSamp
    Reg(59, Rng(16, 1, nGroup), Rng(1, 1, nMainX), None(), 1, 0, 0, 0);             // StatMean
    Reg(60, Rng(16, 1, nGroup), Rng(1, 1, nMainX), None(), 1, 0, 0, 0);             // StatSDev
    // Grows with the square of nMainX: 100 variables and 2 groups make 100 * 100 * 2 = 20000
    // values.
    Reg(61, Rng(1, 1, nMainX), Rng(1, 1, nMainX), Rng(16, 1, nGroup), 1, 0, 0, 0);  // StatCorr
    Reg(62, Rng(17, 1, 5), Rng(1, 1, nMainX), Rng(16, 1, nGroup), 1, 0, 0, 0);      // StatPercentile
    Reg(63, Rng(1, 1, nMainX), None(), None(), 1, 0, 0, 0);                         // StatPrecision
    Reg(64, Rng(1, 1, nMainX), None(), None(), 2, 0, 0, 0);                         // MultCompNSamp
    Reg(65, Rng(18, 1, nLevel), Rng(1, 1, nMainX), Rng(2, 1, nY), 2, 0, 0, 0);      // MultCompMean
    Reg(66, Rng(1, 1, nMainX), Rng(2, 1, nY), Rng(30, 1, 6), 2, 0, 0, 0);           // MultCompT
    Reg(67, Rng(2, 1, nY), Rng(27, 1, nX), None(), 2, 9, 0, 0);                     // Effects
    Reg(68, Rng(2, 1, nY), Rng(27, 1, nX), Rng(20, 1, 5), 2, 10, 0, 0);             // FValEff
    Reg(69, Rng(2, 1, nY), Rng(27, 1, nX), Rng(20, 1, 5), 2, 10, 0, 0);             // pValEff
    Reg(70, Rng(2, 1, nY), Rng(30, 1, 6), Rng(20, 1, 5), 2, 10, 0, 0);              // SigLevelEff
    Reg(71, Rng(2, 1, nY), Rng(20, 1, 5), None(), 2, 10, 0, 0);                     // tValCurv
    Reg(72, Rng(2, 1, nY), Rng(20, 1, 5), None(), 2, 10, 0, 0);                     // pValCurv
    Reg(73, Rng(17, 1, 5), Rng(2, 1, nY), None(), 1, 0, 0, 0);                      // PercentilePred
    Reg(74, Rng(17, 1, 5), Rng(2, 1, nY), None(), 1, 0, 0, 0);                      // PercentileMeas
    Reg(75, Rng(27, 1, nX), Rng(22, 1, 5), Rng(2, 1, nY), 1, 0, 0, 0);              // AnovaTab
    Reg(76, None(), Rng(22, 1, 5), Rng(2, 1, nY), 1, 0, 0, 0);                      // AnovaTab0
    Reg(78, Rng(2, 1, nY), None(), None(), 2, 9, 2, 0);                             // B0UnCentLinMod
    Reg(79, Rng(26, 1, 5), Rng(22, 1, 5), Rng(2, 1, nY), 1, 0, 0, 0);               // ModCheck
    Reg(80, Rng(24, 1, 3), Rng(22, 1, 5), Rng(2, 1, nY), 1, 0, 0, 0);               // LackOfFit
    Reg(81, Rng(2, 1, nY), Rng(1, 1, nMainX), None(), 2, 1, 0, 0);                  // MMSPtCoord
    Reg(82, Rng(2, 1, nY), None(), None(), 2, 1, 0, 0);                             // MMSyPred
    Reg(83, Rng(2, 1, nY), None(), None(), 2, 0, 0, 0);                             // MMSCode
    Reg(84, Rng(9, 1, nEV), Rng(1, 1, nMainX), Rng(2, 1, nY), 2, 0, 0, 0);          // CanonDir
    Reg(85, Rng(9, 1, nEV), Rng(2, 1, nY), None(), 2, 0, 0, 0);                     // EigenValues
    // Model() leaves the size at -1, and FindMatrix fills it in. The dimension that holds Model()
    // here has to be the one its switch writes for that identifier: columns go with nWidth, rows
    // with nHeight, planes with nDepth.
    Reg(86, Rng(3, 1, nSam), Model(2, 1), Rng(4, 1, nPC), 1, 7, 0, 0);              // yPredicted
    Reg(87, Rng(3, 1, nSam), Model(2, 1), Rng(4, 1, nPC), 1, 7, 0, 0);              // yDeviation
    Reg(88, Rng(3, 1, nSam), Rng(2, 1, nY), None(), 1, 1, 0, 0);                    // yRefPred
    Reg(89, Rng(23, 1, 3), Rng(22, 1, 5), Rng(2, 1, nY), 1, 0, 0, 0);               // AnovaSum
    Reg(90, Rng(4, 1, nPC), Rng(21, 1, 9), Model(2, 1), 1, 2, 0, 0);                // ExtraValPred
    Reg(91, Rng(3, 1, nSam), Rng(29, 1, 6), None(), 2, 0, 0, 0);                    // MoSiHi
    Reg(92, Rng(28, 1, nModel), None(), None(), 2, 2, 0, 0);                        // S0
    Reg(93, Rng(28, 1, nModel), Rng(3, 1, nSam), None(), 2, 2, 0, 0);               // Si
    Reg(94, Rng(28, 1, nModel), Rng(3, 1, nSam), None(), 2, 2, 0, 0);               // Si/S0
    Reg(95, Rng(28, 1, nModel), Rng(27, 1, nX), None(), 2, 0, 0, 0);                // ModelPower
    Reg(96, Rng(28, 1, nModel), Rng(27, 1, nX), Rng(28, 1, nModel), 2, 0, 0, 0);    // DiscrPower
    Reg(97, Rng(28, 1, nModel), Rng(28, 1, nModel), None(), 2, 11, 0, 0);           // ModDistance
    Reg(98, None(), None(), None(), 2, 0, 0, 0);                                    // MSCMean
    Reg(99, None(), Rng(1, 1, nMainX), None(), 1, 0, 0, 0);                         // MSCMeanVar
    Reg(100, Rng(3, 1, nSam), None(), None(), 1, 0, 0, 0);                          // MSC_A-coeff
    Reg(101, Rng(3, 1, nSam), None(), None(), 1, 0, 0, 0);                          // MSC_B-coeff
    Reg(102, None(), Rng(1, 1, nMainX), None(), 2, 0, 2, 0);                        // WeightI&S
    Reg(103, None(), Rng(1, 1, nMainX), None(), 2, 0, 2, 0);                        // CentI&S
    Reg(104, Rng(3, 1, nSam), Rng(28, 1, nModel), Rng(30, 1, 6), 1, 0, 0, 0);       // Members
    // 107 to 111 have one plane for each segment; 112 to 116 repeat their rows and columns in the
    // same order with a single plane. Where components are counted, the rows run to nUPC, not nPC.
    Reg(107, Rng(35, 1, nUPC), Rng(27, 1, nX), Rng(5, 1, nSeg), 2, 3, 0, 0);        // JackRotWax
    Reg(108, Rng(35, 1, nUPC), Rng(27, 1, nX), Rng(5, 1, nSeg), 2, 3, 0, 0);        // JackRotPax
    Reg(109, Rng(35, 1, nUPC), Rng(2, 1, nY), Rng(5, 1, nSeg), 2, 3, 0, 0);         // JackRotQay
    Reg(110, Rng(35, 1, nUPC), Rng(3, 1, nSam), Rng(5, 1, nSeg), 2, 4, V, 0);       // JackRotTai
    Reg(111, Rng(2, 1, nY), Rng(27, 1, nX), Rng(5, 1, nSeg), 2, 9, 0, 0);           // JackBw
    Reg(112, Rng(35, 1, nUPC), Rng(27, 1, nX), None(), 2, 3, 0, 0);                 // JackVarWax
    Reg(113, Rng(35, 1, nUPC), Rng(27, 1, nX), None(), 2, 3, 0, 0);                 // JackVarPax
    Reg(114, Rng(35, 1, nUPC), Rng(2, 1, nY), None(), 2, 3, 0, 0);                  // JackVarQay
    Reg(115, Rng(35, 1, nUPC), Rng(3, 1, nSam), None(), 2, 4, V, 0);                // JackVarTai
    Reg(116, Rng(2, 1, nY), Rng(27, 1, nX), None(), 2, 9, 0, 0);                    // JackVarBw
    Reg(117, Rng(35, 1, nUPC), Rng(27, 1, nX), None(), 2, 0, 0, 0);                 // JackSignifW
    Reg(118, Rng(35, 1, nUPC), Rng(27, 1, nX), None(), 2, 0, 0, 0);                 // JackSignifP
    Reg(119, Rng(35, 1, nUPC), Rng(2, 1, nY), None(), 2, 0, 0, 0);                  // JackSignifQ
    Reg(120, Rng(2, 1, nY), Rng(27, 1, nX), None(), 2, 0, 0, 0);                    // JackSignifB
    Reg(121, Rng(4, 1, nPC), Rng(3, 1, nSam), None(), 2, 0, 0, 0);                  // HotellingT2
    Reg(122, Rng(4, 1, nPC), Rng(30, 1, 6), None(), 2, 0, 0, 0);                    // HotellingT2Lim
    Reg(124, Rng(36, 1, nPriX), Rng(37, 1, nSecX), None(), 2, 0, 0, 0);             // xCentVpVs
    Reg(125, Rng(36, 1, nPriX), Rng(37, 1, nSecX), None(), 2, 0, 0, 0);             // xWeightVpVs
    Reg(126, Rng(4, 1, nPC), Rng(36, 1, nPriX), None(), 2, 3, 0, 0);                // WaxVp
    Reg(127, Rng(4, 1, nPC), Rng(37, 1, nSecX), None(), 2, 3, 0, 0);                // WaxVs
    // The rows of 128 to 134 are numbered from 0 but end at nPC - 1, so there are nPC of them:
    // with nPC = 3, rows 0, 1 and 2. Rules that run from 0 to nPC have one row more.
    Reg(128, Rng(4, 0, nPC - 1), Rng(36, 1, nPriX), Rng(37, 1, nSecX), 2, 8, 1, 1); // ResXVpVsCal
    Reg(129, Rng(4, 0, nPC - 1), Rng(36, 1, nPriX), None(), 2, 8, 1, 1);            // ResXVpCal
    Reg(130, Rng(4, 0, nPC - 1), Rng(37, 1, nSecX), None(), 2, 8, 1, 1);            // ResXVsCal
    Reg(131, Rng(4, 0, nPC - 1), Rng(36, 1, nPriX), Rng(37, 1, nSecX), 2, 8, 3, 1); // ResXVpVsVal
    Reg(132, Rng(4, 0, nPC - 1), Rng(36, 1, nPriX), None(), 2, 8, 3, 1);            // ResXVpVal
    Reg(133, Rng(4, 0, nPC - 1), Rng(37, 1, nSecX), None(), 2, 8, 3, 1);            // ResXVsVal
    Reg(134, Rng(4, 0, nPC - 1), Rng(4, 0, nPC - 1), None(), 2, 0, 0, 0);           // B3waypls
    // One rule stands for a whole range of identifiers. A lookup of 1003 lands here and gets its
    // width from the model at position 3.
    Reg(1000, Rng(28, 1, nModel), Model(10, 1), None(), 2, 11, 0, 0);
    Reg(1100, Model(11, 1), Rng(3, 1, nSam), None(), 2, 4, 0, 0);
    Reg(1200, Model(11, 1), Rng(3, 1, nSam), None(), 2, 5, 0, 0);
    // Also one rule for a range, but all its sizes come from the analysis counts, so FindMatrix
    // returns it without needing a model.
    Reg(2000, Rng(3, 1, nSam), Rng(36, 1, nPriX), Rng(37, 1, nSecX), 2, 8, 1, 1);
    Reg(146, Rng(3, 1, nSam), None(), None(), 1, 0, 0, 0);                // EMSC_Offset_Coeffs
    Reg(147, Rng(3, 1, nSam), None(), None(), 1, 0, 0, 0);                // EMSC_Channel_Coeffs
    Reg(148, Rng(3, 1, nSam), None(), None(), 1, 0, 0, 0);                // EMSC_SqChannel_Coeffs
    Reg(149, Rng(3, 1, nSam), None(), None(), 1, 0, 0, 0);                // EMSC_SqSpectrum_Coeffs
    Reg(150, Rng(3, 1, nSam), None(), None(), 1, 0, 0, 0);                // EMSC_BadSpectrum_Coeffs
    Reg(151, Rng(3, 1, nSam), None(), None(), 1, 0, 0, 0);                // EMSC_GoodSpectrum_Coeffs
    Reg(152, Rng(3, 1, nSam), None(), None(), 1, 0, 0, 0);                // EMSC_Slope_Coeffs
    // Kind 0 does not imply a single entry: there are nMainX columns, numbered from 0. MakeLabel
    // ignores the number for this kind and gives the bare text.
    Reg(153, One(3, 1), Rng(0, 0, nMainX - 1), None(), 1, 0, 0, 0);       // EMSC_Ref_Specturm
    Reg(154, Rng(3, 1, nSam), Rng(0, 0, nMainX - 1), None(), 1, 0, 0, 0); // EMSC_Good_Specturm
    Reg(155, Rng(3, 1, nSam), Rng(0, 0, nMainX - 1), None(), 1, 0, 0, 0); // EMSC_Bad_Specturm
    Reg(156, One(3, 1), Rng(0, 0, nMainX - 1), None(), 1, 0, 0, 0);       // EMSC_Channel_Weights_Specturm
    Reg(157, Rng(3, 1, nSam), None(), None(), 1, 0, 0, 0);                // Estimated Conc
    Reg(158, Rng(1, 1, nMainX), None(), None(), 1, 0, 0, 0);              // Estimated Spec
    Reg(159, Rng(3, 1, nSam), None(), None(), 1, 0, 0, 0);                // sResMCR
    Reg(160, Rng(1, 1, nMainX), None(), None(), 1, 0, 0, 0);              // vResMCR
    Reg(161, One(4, 1), None(), None(), 1, 0, 0, 0);                      // tResMCR
    Reg(162, Rng(3, 1, nSam), None(), None(), 1, 0, 0, 0);                // sResPCA
    Reg(163, Rng(1, 1, nMainX), None(), None(), 1, 0, 0, 0);              // vResPCA
    Reg(164, One(4, 1), None(), None(), 1, 0, 0, 0);                      // tResPCA
}

// Works in three steps: map the identifier to the registered one and a model position, search the
// table from the front, then write the model's count into the rule. The rule is shared by its
// range, so a later lookup of 1005 changes the width seen through a pointer obtained for 1003.
// Copy the values needed before looking up another identifier of the same range.
CMatrixBrokerItem* CMatrixBroker::FindMatrix(int32_t nID)
{
    if (!VCHECK_EXPR(m_plItems != nullptr, "plMatrixBrokerItems != NULL", "CMatrixBroker::FindMatrix-1"))
        return nullptr;
    // A position of -1 means that no size depends on a model. An identifier outside the ranges
    // keeps its own number, so 1999, which belongs to neither neighbouring range, finds no rule
    // and gives null.
    int32_t nRegID = nID, nPos = -1;
    if (nID >= 1000 && nID <= 1099) {
        nRegID = 1000;
        nPos = nID - 1000;
    } else if (nID >= 1100 && nID <= 1199) {
        nRegID = 1100;
        nPos = nID - 1100;
    } else if (nID >= 1200 && nID <= 1998) {
        nRegID = 1200;
        nPos = nID - 1200;
    } else if (nID >= 2000 && nID <= 2098) {
        // The position stays -1, so this range leaves at the early return below and never touches
        // the model list.
        nRegID = 2000;
    } else if (nID == 86 || nID == 87 || nID == 90) {
        // These three take their size from the first model in the list.
        nPos = 0;
    }
    CMatrixBrokerItem* pMBI = nullptr;
    for (auto& p : *m_plItems)
        if (p->nMatrixId == nRegID) {
            pMBI = p.get();
            break;
        }
    // Ordinary identifiers leave here, with null when there is no rule and without a failed check,
    // which lets MatrixExists probe for them quietly.
    if (nPos < 0)
        return pMBI;
    if (!VCHECK_EXPR(pMBI != nullptr, "pMBI != NULL", "CMatrixBroker::FindMatrix-2"))
        return nullptr;
    // The position is not negative at this point, so the cast keeps its value. When this check or
    // the next one fails, the rule is still returned, with the model's size as it was: -1, or the
    // count from an earlier lookup.
    const bool bPos = m_pModels != nullptr && size_t(nPos) < m_pModels->size();
    if (!VCHECK_EXPR(bPos, "Pos != NULL", "CMatrixBroker::FindMatrix-3"))
        return pMBI;
    const CBrokerModel* pModel = (*m_pModels)[size_t(nPos)];
    if (!VCHECK_EXPR(pModel != nullptr, "pModel != NULL", "CMatrixBroker::FindMatrix-4"))
        return pMBI;
    // Has to agree with the Model() entries in RegisterMatrices. A new model-sized rule needs a
    // case here as well as a position above, or its size stays -1.
    switch (nRegID) {
    case 1000:
        pMBI->nWidth = pModel->GetNumUsedSam();
        break;
    case 1100:
    case 1200:
        pMBI->nHeight = pModel->GetNumPCsUsed();
        break;
    case 86:
    case 87:
        pMBI->nWidth = pModel->GetNumUsedYVar();
        break;
    case 90:
        // The Y variables of 90 run along the planes, unlike those of 86 and 87, which run along
        // the columns.
        pMBI->nDepth = pModel->GetNumUsedYVar();
        break;
    default:
        break;
    }
    return pMBI;
}

// Works from the number alone, with no table or model list, so a result does not mean that such a
// model exists: 1203 gives 3 even when there are two models. The ranges repeat those in FindMatrix
// and have to change together with them.
int32_t CMatrixBroker::GetMatrixIndex(int32_t nID)
{
    if (nID == 86 || nID == 87 || nID == 90)
        return 0;
    if (nID >= 1000 && nID <= 1099)
        return nID - 1000;
    if (nID >= 1100 && nID <= 1199)
        return nID - 1100;
    if (nID >= 1200 && nID <= 1998)
        return nID - 1200;
    return -1;
}

// Not a pure query: for a model-indexed identifier it also writes the model's size into the rule
// and can fail the model checks on the way.
bool CMatrixBroker::MatrixExists(int32_t nID)
{
    return FindMatrix(nID) != nullptr;
}

// Every generated getter makes its own lookup, so a size is read right after the model of that
// same identifier was applied, and calls for 1003 and 1005 can be mixed freely.
#define VELT_BROKER_GETTER(Fn, field)                                                                        \
    int32_t CMatrixBroker::Fn(int32_t nID)                                                                   \
    {                                                                                                        \
        const CMatrixBrokerItem* p = FindMatrix(nID);                                                        \
        return p ? p->field : -1;                                                                            \
    }
VELT_BROKER_GETTER(GetMatrixCategory, nMatrixCategory)
VELT_BROKER_GETTER(GetColKind, nColKind)
VELT_BROKER_GETTER(GetRowKind, nRowKind)
VELT_BROKER_GETTER(GetPlnKind, nPlnKind)
VELT_BROKER_GETTER(GetStartCol, nStartCol)
VELT_BROKER_GETTER(GetStartRow, nStartRow)
VELT_BROKER_GETTER(GetStartPln, nStartPln)
VELT_BROKER_GETTER(GetWidth, nWidth)
VELT_BROKER_GETTER(GetHeight, nHeight)
VELT_BROKER_GETTER(GetDepth, nDepth)
VELT_BROKER_GETTER(GetValidationType, nValidationType)
VELT_BROKER_GETTER(GetMatrixFlag, nMatrixFlag)
VELT_BROKER_GETTER(GetDataSequence, nDataSequence)
#undef VELT_BROKER_GETTER

bool CMatrixBroker::IsValidColSize(int32_t nID, int32_t n)
{
    const CMatrixBrokerItem* p = FindMatrix(nID);
    // Sizes below 1 are refused first. A width that is still -1 then fails both comparisons below,
    // since n is at least 1.
    if (!p || n < 1)
        return false;
    // A result may hold fewer components than were planned, so a component width is an upper
    // limit: with width 5, sizes 1 to 5 pass and 6 fails. Any other kind has to match exactly.
    return p->nColKind == DK_PCS ? n <= p->nWidth : n == p->nWidth;
}

bool CMatrixBroker::IsValidRowSize(int32_t nID, int32_t n)
{
    const CMatrixBrokerItem* p = FindMatrix(nID);
    if (!p || n < 1)
        return false;
    // The same rule for rows. A component range from 0 counts its entry 0 too: with nPC = 4 the
    // height is 5, so 1 to 5 pass.
    return p->nRowKind == DK_PCS ? n <= p->nHeight : n == p->nHeight;
}

std::string CMatrixBroker::MakeLabel(int32_t i, int32_t nKind, const std::string& sText)
{
    std::string s;
    switch (nKind) {
    case DK_NONE:
        return sText;
    case DK_PCS:
    case DK_MODELPCS:
        // Pads to two digits, so 7 gives PC_07 and names sort in number order up to 99; 100 gives
        // PC_100. Kinds formatted with %d below are not padded, as in EV_7.
        return StrFormat("PC_%02d", i);
    case DK_SEGMENTS:
        return StrFormat("Seg_%02d", i);
    case DK_REFSAMPLES:
        return StrFormat("RefSam_%02d", i);
    case DK_BSTATS:
        return BStat2Str(i, s);
    case DK_EIGENVALUES:
        return StrFormat("EV_%d", i);
    case DK_SQUSUMS:
        return SquSumStat2Str(i, s);
    case DK_GROUPS:
        return StrFormat("Group_%d", i);
    case DK_PERCENTILES:
        return PercentileStat2Str(i, s);
    case DK_LEVELS:
        return StrFormat("Level_%d", i);
    case DK_TFPVALUES:
        return TFPValues2Str(i, s);
    case DK_SIGNIFTESTMETHODS:
        return SignifTestMethod2Str(i, s);
    case DK_PREDSTATS:
        return PredictionStat2Str(i, s);
    case DK_ANOVACOLS:
        return AnovaColumn2Str(i, s);
    case DK_ANOVASUMROWS:
        return AnovaRow2Str(i, s);
    case DK_LACKOFFITROWS:
        return LackOfFitRow2Str(i, s);
    case DK_MODCHECKROWS:
        return RSAnovaRow2Str(i, s);
    case DK_MODCHECK2ROWS:
        return EffectsAnovaRow2Str(i, s);
    case DK_MODELS:
        return StrFormat("Model_%d", i);
    case DK_MODSIHI:
        return ModelDistStat2Str(i, s);
    case DK_SIGNIFLEVELS:
        return SignifLevel2Str(i, s);
    case DK_ROTPCS:
        return StrFormat("RotPC_%02d", i);
    case DK_PRIXVARS:
        return StrFormat("PriXVar_%d", i);
    case DK_SECXVARS:
        return StrFormat("SecXVar_%d", i);
    default:
        // Kinds without a case get the bare number.
        return StrFormat("%d", i);
    }
}

CNameList CMatrixBroker::MakeNames(int32_t nCount, int32_t nStart, int32_t nKind, const std::string& sText)
{
    CNameList names;
    // A negative count, such as an unresolved -1, would become a huge size_t and make reserve
    // throw. The loop below then runs zero times and the list stays empty.
    if (nCount > 0)
        names.reserve(size_t(nCount));
    // Counts in 64 bits, so that neither the end value nor the last increment overflows when
    // nStart is near the int32_t limit. For 3 names from 0 of kind DK_PCS the labels are PC_00,
    // PC_01 and PC_02.
    for (int64_t i = nStart; i < int64_t(nStart) + nCount; ++i)
        names.push_back(MakeName(MakeLabel(static_cast<int32_t>(i), nKind, sText)));
    return names;
}

std::unique_ptr<CMatrix> CMatrixBroker::MakeInstance(int32_t nID, int32_t nDataStorage,
                                                     std::unique_ptr<CNameList> pColNames,
                                                     std::unique_ptr<CNameList> pRowNames,
                                                     std::unique_ptr<CNameList> pPlnNames)
{
    if (nDataStorage == MDS_DEFAULT)
        nDataStorage = m_nDefaultDataStorage;
    // The pointer leads to the shared rule, so nothing between here and the last setter may look
    // up another identifier of the same range.
    const CMatrixBrokerItem* pMBI = FindMatrix(nID);
    if (!VCHECK_EXPR(pMBI != nullptr, "pMBI != NULL", "CMatrixBroker::MakeInstance-1"))
        return nullptr;
    const std::string sName = MatrixID2Name(nID, m_bThreeWay);
    auto names = [&](std::unique_ptr<CNameList>& given, int32_t nSize, int32_t nStart, int32_t nKind) {
        // A given list wins even when it is empty, and its contents are moved out, so the caller's
        // list is used up. Its length is not compared with the dimension here.
        if (given)
            return std::move(*given);
        // An empty list leaves these names to be supplied from the data later.
        if (IsDataNamedKind(nKind))
            return CNameList();
        return MakeNames(nSize, nStart, nKind, sName);
    };
    CNameList cols = names(pColNames, pMBI->nWidth, pMBI->nStartCol, pMBI->nColKind);
    CNameList rows = names(pRowNames, pMBI->nHeight, pMBI->nStartRow, pMBI->nRowKind);
    CNameList plns = names(pPlnNames, pMBI->nDepth, pMBI->nStartPln, pMBI->nPlnKind);
    // The matrix takes width before height and columns before rows, the reverse of the order used
    // by Reg. Swapping two of these integers would still compile.
    auto m = std::make_unique<CMatrix>(pMBI->nWidth, pMBI->nHeight, pMBI->nDepth, pMBI->nDataSequence,
                                       nDataStorage, std::move(cols), std::move(rows), std::move(plns));
    m->Initialize();
    // Uses the requested identifier, not the one in the rule: a matrix made for 1003 is marked
    // 1003, although its rule is registered as 1000.
    m->SetMatrixId(nID);
    m->SetName(sName);
    m->SetMatrixCategory(pMBI->nMatrixCategory);
    m->SetValidationType(pMBI->nValidationType);
    m->SetMatrixFlag(pMBI->nMatrixFlag);
    m->SetStartCol(pMBI->nStartCol);
    m->SetStartRow(pMBI->nStartRow);
    m->SetStartPln(pMBI->nStartPln);
    m->SetColKind(pMBI->nColKind);
    m->SetRowKind(pMBI->nRowKind);
    m->SetPlnKind(pMBI->nPlnKind);
    return m;
}
