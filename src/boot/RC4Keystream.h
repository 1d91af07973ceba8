#pragma once
// The keystream step of RC4 (output generation combined with the data by exclusive or), in the
// forms the build offers: a portable one, and on x86-64 one written in assembly, which keeps the
// indices in byte registers the way the fast RC4 implementations do. RC4::make uses the fastest;
// tests check each form against the textbook algorithm.
#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define SPINORA_RC4_X86_64 1
#endif

namespace rc4keystream {

// out[k] = in[k] ^ keystream[k] for k < n, the keystream started from the state box (a permutation
// of 0..255, left unchanged). out may be the same memory as in.
void xorPortable(const std::array<int32_t, 256>& box, const uint8_t* in, uint8_t* out, size_t n);

#ifdef SPINORA_RC4_X86_64
void xorX86_64(const std::array<int32_t, 256>& box, const uint8_t* in, uint8_t* out, size_t n);
#endif

// The fastest form of this build.
inline void xorBest(const std::array<int32_t, 256>& box, const uint8_t* in, uint8_t* out,
                    size_t n) {
#ifdef SPINORA_RC4_X86_64
  xorX86_64(box, in, out, n);
#else
  xorPortable(box, in, out, n);
#endif
}

}  // namespace rc4keystream
