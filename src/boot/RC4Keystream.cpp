#include "boot/RC4Keystream.h"

#include <cstring>

namespace rc4keystream {
namespace {

// The working state of one pass: the permutation in 32-bit entries (byte entries make current x86
// cores slower) and the index j. j is kept unmasked so that the chain from one byte to the next is
// a single addition; only its low 8 bits are used, and 2^32 is a multiple of 256.
struct Stream {
  alignas(64) uint32_t s[256];
  uint32_t j = 0;

  explicit Stream(const std::array<int32_t, 256>& box) {
    for (size_t i = 0; i < 256; ++i) s[i] = static_cast<uint32_t>(box[i]);
  }

  // The keystream byte at the position i (already advanced, 0..255).
  [[gnu::always_inline]] inline uint8_t next(size_t i) {
    const uint32_t si = s[i];
    j += si;
    const uint32_t jj = j & 0xFF;
    const uint32_t sj = s[jj];
    s[i] = sj;
    s[jj] = si;
    return static_cast<uint8_t>(s[(si + sj) & 0xFF]);
  }

  // One byte at a time from position i (the last index used); returns the new last index.
  size_t single(const uint8_t* in, uint8_t* out, size_t n, size_t i) {
    for (size_t k = 0; k < n; ++k) {
      i = (i + 1) & 0xFF;
      out[k] = in[k] ^ next(i);
    }
    return i;
  }
};

constexpr size_t kBlock = 256;  // one full turn of i: every block starts with i = 0

}  // namespace

void xorPortable(const std::array<int32_t, 256>& box, const uint8_t* in, uint8_t* out, size_t n) {
  Stream st(box);
  alignas(64) uint8_t ks[kBlock];
  size_t k = 0;
  for (; k + kBlock <= n; k += kBlock) {
    // i runs 1..255 then 0: constant offsets from base, no masking but for the last.
    for (size_t base = 0; base < kBlock; base += 8) {
      ks[base + 0] = st.next(base + 1);
      ks[base + 1] = st.next(base + 2);
      ks[base + 2] = st.next(base + 3);
      ks[base + 3] = st.next(base + 4);
      ks[base + 4] = st.next(base + 5);
      ks[base + 5] = st.next(base + 6);
      ks[base + 6] = st.next(base + 7);
      ks[base + 7] = st.next((base + 8) & 0xFF);
    }
    for (size_t q = 0; q < kBlock; q += 8) {
      uint64_t a;
      uint64_t b;
      std::memcpy(&a, in + k + q, 8);
      std::memcpy(&b, ks + q, 8);
      a ^= b;
      std::memcpy(out + k + q, &a, 8);
    }
  }
  st.single(in + k, out + k, n - k, 0);
}

#ifdef SPINORA_RC4_X86_64

// One keystream byte at the position %[i] + D/4 (a displacement in bytes): i and j live in
// registers whose bits above the lowest byte are zero, so that byte additions wrap them mod 256
// and they index the state directly. The byte is merged into the low byte of %[acc], which is then
// rotated; after eight steps acc holds eight keystream bytes in order.
// clang-format off
#define SPINORA_RC4_STEP(D)                  \
  "movl " #D "(%[s],%[i],4), %k[x]\n\t"     \
  "addb %b[x], %b[j]\n\t"                   \
  "movl (%[s],%[j],4), %k[y]\n\t"           \
  "movl %k[x], (%[s],%[j],4)\n\t"           \
  "movl %k[y], " #D "(%[s],%[i],4)\n\t"     \
  "addb %b[x], %b[y]\n\t"                   \
  "movb (%[s],%[y],4), %b[acc]\n\t"         \
  "rorq $8, %[acc]\n\t"
// clang-format on

void xorX86_64(const std::array<int32_t, 256>& box, const uint8_t* in, uint8_t* out, size_t n) {
  Stream st(box);
  constexpr size_t kGroup = 16;
  // Single bytes first, until the next index is a multiple of 16: a group then never wraps i.
  size_t k = n < kGroup - 1 ? n : kGroup - 1;
  const size_t last = st.single(in, out, k, 0);
  uint64_t i = (last + 1) & 0xFF;  // the index of the next byte
  uint64_t j = st.j & 0xFF;
  for (; k + kGroup <= n; k += kGroup) {
    uint64_t x;
    uint64_t y;
    uint64_t acc;
    __asm__ __volatile__(
        SPINORA_RC4_STEP(0) SPINORA_RC4_STEP(4) SPINORA_RC4_STEP(8) SPINORA_RC4_STEP(12)
        SPINORA_RC4_STEP(16) SPINORA_RC4_STEP(20) SPINORA_RC4_STEP(24) SPINORA_RC4_STEP(28)
        "xorq (%[in]), %[acc]\n\t"
        "movq %[acc], (%[out])\n\t"
        SPINORA_RC4_STEP(32) SPINORA_RC4_STEP(36) SPINORA_RC4_STEP(40) SPINORA_RC4_STEP(44)
        SPINORA_RC4_STEP(48) SPINORA_RC4_STEP(52) SPINORA_RC4_STEP(56) SPINORA_RC4_STEP(60)
        "xorq 8(%[in]), %[acc]\n\t"
        "movq %[acc], 8(%[out])\n\t"
        "addb $16, %b[i]\n\t"
        : [i] "+r"(i), [j] "+r"(j), [x] "=&r"(x), [y] "=&r"(y), [acc] "=&r"(acc)
        : [s] "r"(st.s), [in] "r"(in + k), [out] "r"(out + k)
        : "memory", "cc");
  }
  st.j = static_cast<uint32_t>(j);
  st.single(in + k, out + k, n - k, (i - 1) & 0xFF);
}

#undef SPINORA_RC4_STEP

#endif  // SPINORA_RC4_X86_64

}  // namespace rc4keystream
