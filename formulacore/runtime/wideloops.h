#pragma once
// Loops over the bars that run faster four numbers at a time: such a function is built twice,
// for processors with 256-bit vectors and for the rest, and the loader picks one. The wider
// build has no fused multiply-add, so each bar's figure is the same bit for bit in both.
// Sanitised builds keep one: the loader's choice runs before a sanitiser is ready.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && \
    !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
#define WIDE_LOOPS __attribute__((target_clones("avx2", "default")))
#else
#define WIDE_LOOPS
#endif
// A helper of such a function, made part of each of its builds.
#define WIDE_LOOP_PART inline __attribute__((always_inline))
