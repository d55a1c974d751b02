// The compute language: an expression checked and applied to a small block of 3 samples by 3
// variables plus a second block of 2 variables, the block's values taken from the input's tail.

#include "FuzzSupport.h"

#include "kernels/ComputeExpr.h"
#include "kernels/EngineSupport.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartOnce();
    // The text ends at the first NUL; the bytes after it fill the blocks.
    const char* text = reinterpret_cast<const char*>(data);
    const size_t len = strnlen(text, size);
    fuzz::CInput in(data + std::min(size, len + 1), size - std::min(size, len + 1));
    std::vector<float> x(9), y(6);
    for (float& v : x)
        v = in.Float();
    for (float& v : y)
        v = in.Float();
    std::vector<int32_t> s{1, 4, 5}, vx{2, 3, 7}, vy{1, 2};
    try {
        compu::SComputeProgram program;
        const compu::SComputeScope scope{3, 3, 2, s.data(), vx.data(), vy.data()};
        const compu::SComputeStatus st =
            compu::CompileComputeExpression(text, static_cast<int32_t>(len), scope, program);
        if (st.nErrFlag == 0) {
            std::vector<float> values(program.slots.size() + 1, 1.5f);
            std::vector<float> stack(program.codes.size() + 1);
            int32_t flag = 0;
            EXPREVAL(values.data(), program, stack.data(), static_cast<int32_t>(stack.size()), flag);
            if (flag == -1)
                fuzz::Finding("a compiled program does not run on a stack of its code count");
        }
        // The kernel takes the texts its callers may hand it: the compute dialog's and the log's,
        // of at most kComputeMaxChars characters.
        int32_t pos = 0, code = 0, flag = 0;
        if (LENTEXT(text, static_cast<int32_t>(len)) <= compu::kComputeMaxChars)
            EDTCOMPU(x.data(), y.data(), 3, 3, 2, text, static_cast<int32_t>(len), 2, s.data(), vx.data(),
                     vy.data(), pos, code, flag);
    } catch (const plat::CException&) {
    }
    return 0;
}
