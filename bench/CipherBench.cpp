// The script cipher against OpenSSL's RC4 on the same bytes, in the same run:
// - the keystream step alone (RC4::make) against OpenSSL's RC4 on 1 MiB;
// - the whole decipherment of a script (Rc4Helper::DecodeRC4: hexadecimal to bytes, keystream,
//   UTF-8 decoding) of a 1 MiB source (2 MiB of enciphered text) against OpenSSL's RC4 alone on
//   the 1 MiB of enciphered bytes.
// The *_VsOpenSSL benchmarks run both sides alternately in every iteration and report the ratio,
// so that the figure holds while the machine's load changes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "OpenSslRc4.h"
#include "boot/RC4.h"
#include "boot/Rc4Helper.h"

namespace {

constexpr size_t kSize = 1 << 20;
const char kKey[] = "b3nchk3y0123";

std::vector<uint8_t> randomBytes(size_t n) {
  std::mt19937 rng(42);
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

// About 1 MiB of script-like source with some multi-byte characters, as game scripts have in
// their texts and comments.
std::string scriptSource() {
  const std::string line =
      "local reward = Host.Spinora.SlotsGame.instance:GetLineReward(i, "
      "\"\xE5\xA5\x96\xE5\x8A\xB1\")"
      " -- caf\xC3\xA9 \xF0\x9F\x8E\xB0\n";
  std::string s;
  while (s.size() + line.size() <= kSize) s += line;
  s.append(kSize - s.size(), ' ');
  return s;
}

struct DecodeInput {
  std::optional<std::string> hex;
  std::vector<uint8_t> enciphered;
  DecodeInput() {
    Rc4Helper::setScriptKey(kKey);
    const std::string source = scriptSource();
    hex = Rc4Helper::EncodeRC4(source);
    enciphered =
        RC4(kKey).make(std::span(reinterpret_cast<const uint8_t*>(source.data()), source.size()));
  }
};

double seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

void BM_OpenSSL_RC4(benchmark::State& state) {
  const auto data = randomBytes(kSize);
  std::vector<uint8_t> out(kSize);
  const OpenSslRc4 ossl(kKey);
  for (auto _ : state) {
    ossl.run(data.data(), out.data(), data.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_OpenSSL_RC4);

void BM_RC4_make(benchmark::State& state) {
  const auto data = randomBytes(kSize);
  const RC4 rc4(kKey);
  for (auto _ : state) {
    auto out = rc4.make(data);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_RC4_make);

void BM_DecodeRC4(benchmark::State& state) {
  const DecodeInput input;
  for (auto _ : state) {
    std::string text = Rc4Helper::DecodeRC4(input.hex);
    benchmark::DoNotOptimize(text.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
  Rc4Helper::clearScriptKey();
}
BENCHMARK(BM_DecodeRC4);

// make's throughput over OpenSSL's: at least 0.9 is the goal.
void BM_RC4_make_VsOpenSSL(benchmark::State& state) {
  const auto data = randomBytes(kSize);
  std::vector<uint8_t> out(kSize);
  const OpenSslRc4 ossl(kKey);
  const RC4 rc4(kKey);
  double ours = 0;
  double theirs = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    auto made = rc4.make(data);
    benchmark::DoNotOptimize(made.data());
    auto t1 = std::chrono::steady_clock::now();
    ossl.run(data.data(), out.data(), data.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
    auto t2 = std::chrono::steady_clock::now();
    ours += seconds(t1 - t0);
    theirs += seconds(t2 - t1);
  }
  state.counters["throughput_ratio"] = theirs / ours;
}
BENCHMARK(BM_RC4_make_VsOpenSSL);

// DecodeRC4's time over OpenSSL's RC4 alone on the same bytes: at most 2 is the goal.
void BM_DecodeRC4_VsOpenSSL(benchmark::State& state) {
  const DecodeInput input;
  std::vector<uint8_t> out(kSize);
  const OpenSslRc4 ossl(kKey);
  double ours = 0;
  double theirs = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    std::string text = Rc4Helper::DecodeRC4(input.hex);
    benchmark::DoNotOptimize(text.data());
    auto t1 = std::chrono::steady_clock::now();
    ossl.run(input.enciphered.data(), out.data(), out.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
    auto t2 = std::chrono::steady_clock::now();
    ours += seconds(t1 - t0);
    theirs += seconds(t2 - t1);
  }
  state.counters["time_ratio"] = ours / theirs;
  Rc4Helper::clearScriptKey();
}
BENCHMARK(BM_DecodeRC4_VsOpenSSL);

}  // namespace
