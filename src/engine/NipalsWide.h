#pragma once
// NIPALS kernels built for AVX-512 (x86-64-v4) without fused multiply-adds: the operations of the
// portable kernels in Nipals.cpp, one after the other as there, so the same results, with one
// conversion instruction per eight floats (a portable build splits it into four).

#include <cstdint>

/// True when the processor runs these kernels.
bool NipalsWideKernels();

/// For each of the 16 columns c[0..15] (n samples each), nu[b] += c[b][i] tv[i] over the samples in
/// order, each product rounded before it is added.
void LoadSums16Wide(const float* const* c, int32_t n, const double* tv, double* nu);
