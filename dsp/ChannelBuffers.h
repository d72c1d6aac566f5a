#pragma once

// Helpers for sets of channel buffers: an array of pointers, one array of
// doubles per channel.

// New pointer array of nChannels, each to a new (uncleared) array of len
// doubles; free with Free2D. Null for nChannels < 0 or len < 0.
double** Alloc2D(int len, int nChannels);
// delete[] of every non-null channel array, then of the pointer array.
void Free2D(double** p, int nChannels);
// Zeroes len doubles of every non-null channel.
void Clear2D(double** p, int len, int nChannels);
// Copies len doubles to dst + dstOffset; nothing when src or dst is null.
void Copy1D(const double* src, double* dst, int len, int dstOffset);
// Copy1D per channel, skipping null pointers.
void Copy2D(double** src, double** dst, int len, int nChannels, int dstOffset);
