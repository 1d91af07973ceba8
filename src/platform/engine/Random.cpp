#include "platform/engine/Random.h"

namespace platform::engine {

std::mt19937_64& Random::generator() {
  static std::mt19937_64 g(5489u);
  return g;
}

void Random::seed(uint64_t s) {
  generator().seed(s);
}

int32_t Random::range(int32_t min, int32_t max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int64_t> d(min, static_cast<int64_t>(max) - 1);
  return static_cast<int32_t>(d(generator()));
}

float Random::value() {
  // 24 bits of randomness over [0, 2^24], so that both ends can occur.
  std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
  return static_cast<float>(d(generator())) / static_cast<float>(1u << 24);
}

float Random::range(float min, float max) {
  return min + (max - min) * value();
}

}  // namespace platform::engine

#include "platform/engine/ClassBuilder.h"

namespace platform::engine {

namespace {
struct RandomClass {
  SPINORA_STATIC_CLASS(RandomClass)
};
int32_t rangeInt(int32_t min, int32_t max) {
  return Random::range(min, max);
}
float rangeFloat(float min, float max) {
  return Random::range(min, max);
}
float value() {
  return Random::value();
}
}  // namespace

// Range(int, int) excludes its upper bound; Range(float, float) includes it. The binding layer
// picks the integer form for integral numbers.
const ClassDesc& RandomClass::staticClass() {
  static const ClassDesc d = ClassBuilder<RandomClass>("Engine.Random", ClassRole::Static)
                                 .describe("The shared random generator, seeded by --seed.")
                                 .staticMethod<&rangeInt>("Range")
                                 .staticMethod<&rangeFloat>("Range")
                                 .staticProperty<&value, nullptr>("value")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(RandomClass);

}  // namespace platform::engine
