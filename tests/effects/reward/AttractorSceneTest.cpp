// The particle attractor as a level authors it and scripts drive it: a scene file loaded from Lua,
// bursts restarted with Play, particles placed and read back through the particle system's
// buffers, the flight checked frame by frame against the curve computed in Lua.
#include "effects/EffectsScene.h"
#include "effects/reward/ParticleAttractor.h"

namespace {

using render_test::text;

// A system that moves nothing by itself (speed 0, no gravity, long lives, no emission): only the
// attractor moves its particles.
constexpr const char* kLevel = R"({"objects": [{
  "name": "Coins",
  "components": [
    {"class": "Engine.ParticleSystem", "fields": {
      "playOnAwake": false, "rateOverTime": 0, "maxParticles": 20, "customDataStreams": 1,
      "startLifetime": {"min": 100, "max": 100}, "startSpeed": {"min": 0, "max": 0},
      "shape": "Point", "simulationSpace": "World"}},
    {"class": "ParticleAttractor", "fields": {"m_finalSize": 1}}]
}]})";

// Helpers for the cases: begin(start, target, speed) restarts the burst with one particle of size 4
// at `start`; particle() reads it back; bezier() is the quadratic curve in double precision.
constexpr const char* kHelpers = R"(
  E = Host.Engine
  V = E.Vector3
  coins = E.SceneObject.Find('Coins')
  ps = coins:GetComponent(E.ParticleSystem)
  attractor = Host.ParticleAttractor.instance
  assert(attractor == coins:GetComponent(Host.ParticleAttractor), 'instance')
  buffer = E.ParticleBuffer(20)
  dt = 0.125

  function begin(start, target, speed)
    attractor:Play(V(0, 0, 0), target)
    attractor.m_speed = speed
    local p = buffer:Get(0)
    p.position = start
    p.size, p.startSize = 4, 4
    p.remainingLifetime, p.startLifetime = 100, 100
    buffer:Set(0, p)
    ps:SetParticles(buffer, 1)
  end
  function particle()
    assert(ps:GetParticles(buffer) == 1, 'live particles: ' .. ps.particleCount)
    return buffer:Get(0)
  end
  function bezier(p0, p1, p2, t)
    t = math.max(0, math.min(1, t))
    local u = 1 - t
    local function at(a, b, c) return u * u * a + 2 * t * u * b + t * t * c end
    return {x = at(p0.x, p1.x, p2.x), y = at(p0.y, p1.y, p2.y), z = at(p0.z, p1.z, p2.z)}
  end
  function near(got, want, tolerance, what)
    for _, axis in ipairs({'x', 'y', 'z'}) do
      assert(math.abs(got[axis] - want[axis]) <= tolerance,
             string.format('%s: %s = %.5f, want %.5f', what, axis, got[axis], want[axis]))
    end
  end
  function distance(a, b)
    return math.sqrt((a.x - b.x) ^ 2 + (a.y - b.y) ^ 2 + (a.z - b.z) ^ 2)
  end

  -- A case that starts a particle at `start` and expects it to follow the curve through
  -- `control` to `target` (frame 1 is the capturing frame: it has not moved yet).
  function flight(what, start, control, target, frames, extra)
    return {
      what = what, frames = frames,
      set = function() begin(start, target, 5) end,
      check = function(k)
        local p = particle()
        local t = (k - 1) * dt / (distance(start, target) / 5)
        near(p.position, bezier(start, control, target, t), 1e-2, 'frame ' .. k)
        if extra then extra(k, p, t) end
      end,
    }
  end
  -- A case whose particle never moves nor changes size.
  function stays(what, start, target, speed, frames)
    return {
      what = what, frames = frames,
      set = function() begin(start, target, speed) end,
      check = function(k)
        local p = particle()
        near(p.position, start, 1e-3, 'frame ' .. k)
        assert(p.size == 4, 'size ' .. p.size)
      end,
    }
  end
)";

// The control point lies 100 further out in x on the particle's own side, at y = 0 and with its z
// kept: 3 gives 103, 0 gives 100 and -20 gives -120. Four frames are enough to tell the side: from
// x = 0, frame 4 has t = 3/16, so x = 2 x 3/16 x 13/16 x 100, about 30.5, far above the tolerance
// of 0.01. Distance 0 is written out by hand because flight() would divide 0 by 0 in its first
// frame. Its frame 3 must return before particle(), which insists on one live particle.
constexpr const char* kCases = R"(
  cases = {
    stays('-1500 exactly is not below the height', V(3, -1500, 0), V(0, 0, 0), 5, 4),
    flight('-1500.01 is captured and bends out beside x > 0', V(3, -1500.01, 0), V(103, 0, 0),
           V(0, -1490, 0), 4),
    flight('x = 0 bends out to x = 100', V(0, -1600, 2), V(100, 0, 2), V(0, -1590, 2), 4),
    flight('x < 0 bends out to the left', V(-20, -1600, 0), V(-120, 0, 0), V(0, -1590, 0), 4),
    -- 10 units at speed 5: t = (k - 1) / 16, so the size begins to change after 1.6 s (frame 14),
    -- the particle is on the target with the final size at 2 s and removed in the tick after.
    flight('10 units at speed 5 arrive after 2 s', V(0, -1600, 0), V(100, 0, 0), V(0, -1590, 0),
           18, function(k, p, t)
             local blend = math.max(0, math.min(1, (t - 0.8) / 0.2))
             assert(math.abs(p.size - (4 + (1 - 4) * blend)) < 1e-5, 'frame ' .. k .. ': size ' .. p.size)
             assert(k <= 13 or p.size < 4, 'frame ' .. k .. ': the size has begun to change')
             assert((p.remainingLifetime == 0) == (k == 18), 'frame ' .. k .. ': removal')
           end),
    stays('speed 0 keeps a captured particle at its capture point', V(5, -1700, 0),
          V(0, -1600, 0), 0, 20),
    {
      what = 'distance 0 lands at once and is removed',
      frames = 3,
      set = function() begin(V(0, -1600, 0), V(0, -1600, 0), 5) end,
      check = function(k)
        if k == 3 then
          assert(ps.particleCount == 0, 'removed by the system: ' .. ps.particleCount)
          return
        end
        local p = particle()
        near(p.position, V(0, -1600, 0), 1e-3, 'frame ' .. k)
        assert(p.size == (k == 1 and 4 or 1), 'size ' .. p.size)
        assert((p.remainingLifetime == 0) == (k == 2), 'lifetime ' .. p.remainingLifetime)
      end,
    },
  }
)";

// Adds to the shared scene fixture the one thing these cases leave behind, the attractor
// registered in a static.
class AttractorScene : public EffectsScene {
 protected:
  // The static outlives the test, so it would still refer to this scene's attractor when the next
  // test begins. A derived destructor runs before its base's, so the reference is dropped before
  // EffectsScene takes down what it owns.
  ~AttractorScene() override { ParticleAttractor::instance = nullptr; }
};

// The cases share one scene and one particle system. They stay independent because each one's set
// function calls Play again and replaces the particles with a single one of size 4, whatever the
// case before it left.
TEST_F(AttractorScene, CaptureCurveSpeedAndDistanceCases) {
  loadScene({{"Levels/coins.json", text(kLevel)}}, "Levels/coins.json");
  // This has to come before the helpers: they assert, as they load, that
  // ParticleAttractor.instance is the component on Coins.
  frames(1);  // the attractor's set-up
  run(kHelpers);
  // Second, because building the table already calls stays() and flight() and uses V, which the
  // helpers define as globals. The set and check functions inside it run later.
  run(kCases);
  // Takes the name of the global table. An entry gives its label, its number of frames, a set
  // function that starts the burst, and a check that receives the frame number, counted from 1.
  runCases("cases");
}

}  // namespace
