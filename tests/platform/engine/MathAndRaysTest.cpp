// Mathf, quaternion helpers, rays, planes and the collider queries, as scripts call them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "scripting/GameLuaFixture.h"

using namespace platform::engine;

namespace {

// Values set as Lua globals through run() stay visible to later eval() calls in the same test, and
// each eval() overwrites the global named result.
class MathAndRaysTest : public GameLuaFixture {
 protected:
  // The value of a Lua expression as text (numbers rounded to four decimals).
  std::string eval(const std::string& expr) {
    // table.pack records the count in v.n, so a nil is printed as "nil" instead of ending the
    // list. Floats get four decimals and integers go through tostring, so the text also shows the
    // number's subtype: 3 is an integer, 3.0000 a float.
    run("local v = table.pack(" + expr +
        ") local out = {} for i = 1, v.n do local x = v[i]"
        " out[#out + 1] = math.type(x) == 'float' and string.format('%.4f', x) or tostring(x)"
        " end result = table.concat(out, ' ')");
    return *env.globals().get<std::string>("result");
  }
};

// The match is on the whole text, so a row fixes the number of results, their order and whether
// each is an integer or a float.
struct Case {
  const char* expr;
  const char* expected;
};

TEST_F(MathAndRaysTest, MathfMatchesWhatScriptAuthorsExpect) {
  run("M = Host.Engine.Mathf");
  // SmoothDamp returns two values, the new position and the new velocity. From 9.99 at speed 50
  // the step would pass 10, so it stops there with velocity 0.
  const Case cases[] = {
      {"M.Clamp(5, 0, 3), M.Clamp(-1.5, 0, 3), M.Clamp01(1.2)", "3 0.0000 1.0000"},
      {"M.Lerp(10, 20, 0.25), M.Lerp(10, 20, 2), M.LerpUnclamped(10, 20, 2)",
       "12.5000 20.0000 30.0000"},
      {"M.InverseLerp(10, 20, 15), M.InverseLerp(5, 5, 7)", "0.5000 0.0000"},
      {"M.MoveTowards(0, 10, 3), M.MoveTowards(9, 10, 3)", "3.0000 10.0000"},
      {"M.PingPong(3.5, 2), M.Repeat(-0.5, 2), M.Repeat(5, 2)", "0.5000 1.5000 1.0000"},
      {"M.Sign(-0.0), M.Sign(-2), M.Round(2.5), M.Round(3.5), M.Round(-2.5)",
       "1.0000 -1.0000 2.0000 4.0000 -2.0000"},
      {"M.Floor(-1.5), M.Ceil(1.2), M.RoundToInt(2.6), M.FloorToInt(-1.5), M.CeilToInt(1.2)",
       "-2.0000 2.0000 3 -2 2"},
      {"M.Min(2, 3), M.Max(2.5, 1), M.Abs(-4), M.Abs(-4.5)", "2 2.5000 4 4.5000"},
      {"M.Sqrt(2), M.Pow(2, 10), M.Log(8, 2), M.Atan2(1, 1) * M.Rad2Deg",
       "1.4142 1024.0000 3.0000 45.0000"},
      {"M.PI == math.pi, M.Infinity == math.huge, M.Epsilon > 0", "true true true"},
      {"M.Approximately(1.0, 1.0 + 1e-8), M.Approximately(1, 1.001)", "true false"},
      {"M.DeltaAngle(350, 10), M.LerpAngle(350, 10, 0.5)", "20.0000 360.0000"},
      // A critically damped step: the value moves toward the target and never past it.
      {"M.SmoothDamp(0, 10, 0, 0.5, M.Infinity, 0.1)", "0.6156 10.7250"},
      {"M.SmoothDamp(9.99, 10, 50, 0.5, M.Infinity, 0.1)", "10.0000 0.0000"},
      {"M.IsPowerOfTwo(64), M.IsPowerOfTwo(0), M.NextPowerOfTwo(65)", "true false 128"},
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.expr), c.expected) << c.expr;
  // 1e12 lies above the largest int32, 2147483647, so the call has to raise an error and not wrap
  // around.
  EXPECT_NE(errorOf("M.RoundToInt(1e12)").find("not a 32-bit integer"), std::string::npos);
}

TEST_F(MathAndRaysTest, QuaternionHelpersRotateVectorsAsExpected) {
  // r() turns tiny values into 0, since rounding noise such as -1e-8 would otherwise print as
  // "-0.000". Q, V and show are globals because the rows run as separate chunks.
  run(R"lua(
    Q, V = Host.Engine.Quaternion, Host.Engine.Vector3
    local function r(x) return math.abs(x) < 5e-4 and 0 or x end
    function show(v) return string.format("%.3f %.3f %.3f", r(v.x), r(v.y), r(v.z)) end
  )lua");
  // Slerp halfway to 90 degrees is 45 degrees, hence 0.707 in both x and z. An axis of length zero
  // gives no rotation, so the vector comes back unchanged.
  const Case cases[] = {
      {"show(Q.AngleAxis(90, V(0, 0, 1)) * V(1, 0, 0))", "0.000 1.000 0.000"},
      {"show(Q.Euler(0, 90, 0) * V(0, 0, 1))", "1.000 0.000 0.000"},
      {"show(Q.LookRotation(V(1, 0, 0)) * V(0, 0, 1))", "1.000 0.000 0.000"},
      {"show(Q.LookRotation(V(0, 0, 1), V(0, 1, 0)) * V(0, 1, 0))", "0.000 1.000 0.000"},
      {"show(Q.Slerp(Q.identity, Q.AngleAxis(90, V.up), 0.5) * V.forward)", "0.707 0.000 0.707"},
      {"show(Q.Inverse(Q.AngleAxis(30, V.up)) * (Q.AngleAxis(30, V.up) * V(1, 2, 3)))",
       "1.000 2.000 3.000"},
      {"Q.Angle(Q.identity, Q.AngleAxis(40, V.right))", "40.0000"},
      {"show(Q.AngleAxis(10, V.zero) * V(1, 2, 3))", "1.000 2.000 3.000"},
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.expr), c.expected) << c.expr;
}

TEST_F(MathAndRaysTest, RaysAndPlanes) {
  run("R, P, V = Host.Engine.Ray, Host.Engine.Plane, Host.Engine.Vector3");
  // A ray's direction is normalised: (0, 0, 10) becomes length 1, so GetPoint(2) is at z = 2, not
  // 20. From y = 5 the plane at y = 2 is 3 away; pointing up, it lies behind, which gives false
  // with -3, while a parallel ray gives false with 0.
  const Case cases[] = {
      {"R(V(1, 0, 0), V(0, 0, 10)).direction.z, R(V(1, 0, 0), V(0, 0, 10)):GetPoint(2).z",
       "1.0000 2.0000"},
      {"P(V.up, V(0, 2, 0)):Raycast(R(V(0, 5, 0), V.down))", "true 3.0000"},
      {"P(V.up, V(0, 2, 0)):Raycast(R(V(0, 5, 0), V.up))", "false -3.0000"},
      {"P(V.up, 0):Raycast(R(V(0, 5, 0), V.right))", "false 0.0000"},
      {"P(V.up, V(0, 2, 0)):GetDistanceToPoint(V(7, 5, 1)), P(V.up, V(0, 2, 0)):GetSide(V.zero)",
       "3.0000 false"},
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.expr), c.expected) << c.expr;
}

// Three boxes along +z and a sphere off to the side: the nearest enabled collider in front wins.
TEST_F(MathAndRaysTest, RaycastHitsTheNearestColliderAndOverlapPointTheFrontMost) {
  auto near = object("near");
  near->transform().setPosition({0, 0, 5});
  near->addComponent<BoxCollider>();
  auto far = object("far");
  far->transform().setPosition({0, 0, 10});
  far->addComponent<BoxCollider>();
  // Were it enabled, this box at z = 2 would be met before near.
  auto disabled = object("disabled");
  disabled->transform().setPosition({0, 0, 2});
  disabled->addComponent<BoxCollider>()->setEnabled(false);
  auto ball = object("ball");
  ball->transform().setPosition({5, 0, 0});
  ball->addComponent<SphereCollider>()->radius = 1;
  // Its 2D collider stands at z = 3 on the path of the forward ray, yet Physics.Raycast must pass
  // it by and report near at z = 5.
  auto panel = object("panel");
  panel->transform().setPosition({0, 0, 3});
  panel->addComponent<BoxCollider2D>();
  auto back = object("back");
  back->transform().setPosition({0, 0, 8});
  back->addComponent<CircleCollider2D>();

  run("R, V, Ph = Host.Engine.Ray, Host.Engine.Vector3, Host.Engine.Physics");
  // The box near spans z = 4.5 to 5.5, so a ray from the origin hits at 4.5 and one limited to
  // length 4 misses. The ball at x = 5 with radius 1 is met at x = 4.
  const Case cases[] = {
      {"Ph.Raycast(R(V(0, 0, 0), V.forward)).sceneObject.name", "near"},
      {"Ph.Raycast(R(V(0, 0, 0), V.forward)).distance", "4.5000"},
      {"Ph.Raycast(R(V(0, 0, 0), V.forward)).normal.z", "-1.0000"},
      {"Ph.Raycast(R(V(0, 0, 20), V.back)).sceneObject.name", "far"},
      {"Ph.Raycast(R(V(0, 0, 0), V.forward), 4)", "nil"},
      {"Ph.Raycast(R(V(0, 0, 5), V.forward)).distance", "0.0000"},  // from inside
      {"Ph.Raycast(R(V(0, 0, 0), V.right)).sceneObject.name", "ball"},
      {"Ph.Raycast(R(V(0, 0, 0), V.right)).point.x", "4.0000"},
      {"Ph.Raycast(R(V(0, 3, 0), V.right))", "nil"},
      {"Host.Engine.Physics2D.OverlapPoint(Host.Engine.Vector2(0.1, 0.1)).sceneObject.name",
       "panel"},
      {"Host.Engine.Physics2D.OverlapPoint(Host.Engine.Vector2(3, 3))", "nil"},
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.expr), c.expected) << c.expr;
}

TEST_F(MathAndRaysTest, ScreenPointToRayGoesThroughTheCamerasView) {
  auto cam = object("cam");
  cam->transform().setPosition({0, 0, -10});
  auto camera = cam->addComponent<platform::render::Camera>();
  camera->orthographic = false;
  camera->isMain = true;
  camera->setAspect(1);
  auto box = object("box");
  box->addComponent<BoxCollider>();
  // The script reaches the object through the global cam and keeps its component as camera for the
  // eval() calls below.
  run("camera = cam:GetComponent(Host.Engine.Camera)");
  const int w = camera->pixelWidth(), h = camera->pixelHeight();
  // The centre is worked out from the camera's own pixel size, so the test holds for any window
  // size; dividing by 2.0 keeps the half pixel of an odd width.
  const std::string centre =
      "Host.Engine.Vector3(" + std::to_string(w / 2.0) + ", " + std::to_string(h / 2.0) + ", 0)";
  EXPECT_EQ(eval("camera:ScreenPointToRay(" + centre + ").direction.z"), "1.0000");
  EXPECT_EQ(
      eval("Host.Engine.Physics.Raycast(camera:ScreenPointToRay(" + centre + ")).sceneObject.name"),
      "box");
  // The same camera aimed through the corner pixel misses the box, so the screen position really
  // steers the ray.
  EXPECT_EQ(eval("Host.Engine.Physics.Raycast(camera:ScreenPointToRay(Host.Engine.Vector3(0, 0, "
                 "0)))"),
            "nil");
}

}  // namespace
