// Copying particles and their custom data out of a system and back, on caller-owned buffers.
#include <gmock/gmock.h>

#include "ParticleFixture.h"

using namespace platform::engine;
using namespace platform::particles;

namespace {

// GetParticles reports how many particles it copied, which is the smaller of the live count and
// the buffer's length: 5 for a buffer of 8, 2 for a buffer of 2.
TEST_F(ParticleFixture, GetAndSetParticlesRoundTripAndRespectTheBuffer) {
  auto s = makeSystem();
  s->Emit(5);
  ParticleBuffer big(8), small(2);
  EXPECT_EQ(s->GetParticles(big), 5);
  EXPECT_EQ(s->GetParticles(small), 2) << "a short buffer gets what fits, nothing past it";

  // Edits to the buffer reach the system only through SetParticles. The count passed is 5, not the
  // buffer's 8, so the three slots that were never filled do not become particles.
  big[1].position = {1, 2, 3};
  big[1].remainingLifetime = 0;
  s->SetParticles(big, 5);
  EXPECT_EQ(s->particles()[1].position, Vector3(1, 2, 3));
  frames(1);
  EXPECT_EQ(s->particleCount(), 4) << "a lifetime of 0 is removed by the next step";

  // The second entry still has a lifetime of 0 here, yet the count is 2 at once: SetParticles
  // takes entries as they are, and only a step removes the expired ones.
  s->SetParticles(big, 2);
  EXPECT_EQ(s->particleCount(), 2) << "the first n become the live particles";
  // The count must lie between 0 and the buffer's length, and 3 is past the end of a buffer of 2.
  EXPECT_THROW(s->SetParticles(small, 3), std::invalid_argument);
  EXPECT_THROW(s->SetParticles(small, -1), std::invalid_argument);
  EXPECT_THROW(ParticleBuffer(-1), std::invalid_argument);
}

TEST_F(ParticleFixture, CustomDataStartsAtZeroAndMovesWithItsParticle) {
  auto s = makeSystem();
  // One stream makes index 0 the only valid one, which the refusals at the end rely on.
  s->customDataStreams = 1;
  s->startLifetime = make<ValueRange>(10.0f);
  s->Emit(3);
  Vector4List list;
  ASSERT_EQ(s->GetCustomParticleData(list, 0), 3);
  EXPECT_THAT(list.values, ::testing::Each(Vector4(0, 0, 0, 0)));

  // Number the particles, then let the first one die: the others keep their own data.
  for (int i = 0; i < 3; ++i) list.values[i] = Vector4(static_cast<float>(i + 1), 0, 0, 0);
  s->SetCustomParticleData(list, 0);
  ParticleBuffer buffer(3);
  s->GetParticles(buffer);
  buffer[0].remainingLifetime = 0;
  s->SetParticles(buffer, 3);
  // The new particle joins before the step that removes the first, so the data goes from 1, 2, 3,
  // 0 to 2, 3, 0. Data kept by slot instead of by particle would still read 1 in front.
  s->Emit(1);
  frames(1);
  s->GetCustomParticleData(list, 0);
  ASSERT_EQ(list.values.size(), 3u);
  EXPECT_EQ(list.values[0].x, 2);
  EXPECT_EQ(list.values[1].x, 3);
  EXPECT_EQ(list.values[2].x, 0) << "the new particle";

  // A short list writes what it has; a stream not enabled is refused.
  list.values.resize(1);
  // Only slot 0 is overwritten, so the stream goes from 2, 3, 0 to 9, 3, 0.
  list.values[0].x = 9;
  s->SetCustomParticleData(list, 0);
  s->GetCustomParticleData(list, 0);
  EXPECT_EQ(list.values[0].x, 9);
  EXPECT_EQ(list.values[1].x, 3);
  // Caught by hand because the text matters too: it has to name the call and the object, which
  // makeSystem calls 'Burst' by default.
  try {
    s->GetCustomParticleData(list, 1);
    ADD_FAILURE() << "stream 1 is not enabled";
  } catch (const std::invalid_argument& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("ParticleSystem.GetCustomParticleData on 'Burst'"));
  }
  EXPECT_THROW(s->SetCustomParticleData(list, -1), std::invalid_argument);
}

}  // namespace
