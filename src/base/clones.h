#pragma once
// ZET_AVX2_CLONES before a function: an AVX2 copy and the plain one, the processor's chosen at
// load. Off where the choice cannot be made safely: a ThreadSanitizer build runs the resolver
// before its runtime is set up and crashes at start, and clang clones no function template.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_THREAD__)
#define ZET_AVX2_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ZET_AVX2_CLONES
#endif
