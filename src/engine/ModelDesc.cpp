/*
 * Decodes fixed-offset model header images into one process-wide table and copies the first
 * model's key numbers into a descriptor array. CLASSINIT fills both, taking texts through
 * WIDETOCHAR and integers through Int. CHECKPREDPAR then reads only the descriptor, so it needs a
 * descriptor that CLASSINIT has filled. Consistency checks report and let the work go on; only a
 * model count outside the table's range stops it.
 */
#include "engine/ModelDesc.h"

#include "base/Assert.h"

SOpenModelTable& OpenModelTable()
{
    static SOpenModelTable table;
    return table;
}

std::string WIDETOCHAR(const uint8_t* image, int32_t units, int32_t chars)
{
    // Starting from blanks means the padding is already there when the loop stops early; a
    // negative length gives an empty text.
    std::string text(static_cast<size_t>(chars > 0 ? chars : 0), ' ');
    // The second condition amounts to k <= units. Character k comes from byte 2 * (k - 1), so k =
    // 3 reads byte 4 and passes over the high byte at 5.
    for (int32_t k = 1; k <= chars && 2 * k - 1 <= 2 * units; ++k) {
        uint8_t low = image[static_cast<size_t>(2 * (k - 1))];
        if (low == 0)
            break;
        text[static_cast<size_t>(k - 1)] = static_cast<char>(low);
    }
    return text;
}

namespace {
int32_t Int(const uint8_t* image, size_t offset)
{
    // Assembles the value low byte first, whatever the alignment or host byte order: bytes 44, 1,
    // 0, 0 give 44 + 256 = 300. Unsigned, so that shifting the top byte cannot overflow.
    uint32_t u = 0;
    for (int b = 0; b < 4; ++b)
        u |= static_cast<uint32_t>(image[offset + static_cast<size_t>(b)]) << (8 * b);
    return static_cast<int32_t>(u);
}
} // namespace

int32_t CLASSINIT(int32_t nsam, int32_t nvar, int32_t nmod, const uint8_t* images, int32_t mode,
                  int32_t* desc)
{
    if (mode == 2 && nmod != 1)
        ReportInternalError("CLASSINIT 0");
    // More models than the table holds would be written past it.
    if (nmod > kMaxOpenModels || nmod < 1) {
        ReportInternalError("CLASSINIT 1");
        return 1;
    }
    // Entries from nmod on keep what an earlier call left there, so readers must stop at nModels.
    SOpenModelTable& t = OpenModelTable();
    t.nVars = nvar;
    t.nSamples = nsam;
    t.nModels = nmod;
    for (int32_t k = 0; k < nmod; ++k) {
        const uint8_t* img = images + static_cast<size_t>(k) * kModelImageSize;
        SOpenModel& e = t.models[static_cast<size_t>(k)];
        const int32_t used = Int(img, 1128), usedX = Int(img, 1132), test = Int(img, 1140),
                      cal = Int(img, 1144), mainX = Int(img, 1184);
        if (test + cal != used)
            ReportInternalError("CLASSINIT 2");
        t.usedMainX = mainX;
        if (mode == 1 && usedX != nvar)
            ReportInternalError("CLASSINIT 3");
        if (mode == 2 && mainX != usedX)
            ReportInternalError("CLASSINIT 4");
        e.name = WIDETOCHAR(img, 256, 256);
        e.user = WIDETOCHAR(img + 512, 32, 32);
        e.dataName = WIDETOCHAR(img + 588, 256, 256);
        e.method = Int(img, 1104);
        e.pcsComputed = Int(img, 1108);
        e.pcsSuggested = Int(img, 1112);
        // The field at 1116 includes the used samples: 40 there with 36 used gives 4 kept out.
        e.keptOutSamples = Int(img, 1116) - used;
        e.usedSamples = used;
        e.usedX = usedX;
        e.usedMainX = mainX;
        e.usedY = Int(img, 1136);
        e.testSamples = test;
        e.calSamples = cal;
        e.segments = Int(img, 1148);
        e.startNoise = Int(img, 1152);
        e.validation = Int(img, 1156);
        e.segmentSel = Int(img, 1160);
        e.testSel = Int(img, 1164);
        e.centring = Int(img, 1168);
        e.centred = e.centring == 1 ? 1 : 0;
        e.pcsUsed = Int(img, 1172);
    }
    // Descriptor position p is desc[p - 1], so position 25 is desc[24].
    const SOpenModel& f = t.models[0];
    desc[24] = f.testSamples;
    desc[25] = f.centred;
    desc[26] = f.pcsComputed;
    desc[27] = f.pcsSuggested;
    desc[28] = f.pcsUsed;
    desc[29] = f.usedSamples;
    desc[30] = f.validation;
    desc[31] = f.method;
    desc[32] = f.usedY;
    desc[33] = f.centring;
    desc[35] = t.nModels;
    desc[36] = t.nVars;
    desc[37] = t.nSamples;
    return 0;
}

void CHECKPREDPAR(int32_t& ny, int32_t nyRef, int32_t hasRef, const int32_t* desc)
{
    // Set before the checks, so the caller gets the model's count even when one of them reports.
    ny = desc[32];
    if ((hasRef & 1) && ny != nyRef)
        ReportInternalError("CHECKPREDPAR 1");
    const int32_t method = desc[31];
    if (method != 2 && method != 3 && method != 4)
        ReportInternalError("CHECKPREDPAR 2");
    if (ny <= 0)
        ReportInternalError("CHECKPREDPAR 3");
}

void ENGINEINIT() {}
