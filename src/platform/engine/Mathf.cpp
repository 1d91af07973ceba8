/*
 * Implements the number helpers and publishes them to scripts as one static class. Clamp and
 * Repeat are the base of most interpolation and angle functions: Clamp01 limits the blend factor,
 * and Repeat wraps angles for DeltaAngle, which LerpAngle uses in turn. Conversions to integers go
 * through toInt, which throws when the result does not fit. Small wrappers give the overloaded
 * standard functions one fixed signature each, and SmoothDamp has an adapter of its own because it
 * returns two values.
 */
#include "platform/engine/Mathf.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"

namespace platform::engine {

// The lower bound is tested first, so min wins if min is greater than max. A NaN value fails both
// tests and comes back unchanged.
double Mathf::Clamp(double v, double min, double max) {
  return v < min ? min : v > max ? max : v;
}
int32_t Mathf::ClampInt(int32_t v, int32_t min, int32_t max) {
  return v < min ? min : v > max ? max : v;
}
double Mathf::Clamp01(double v) {
  return Clamp(v, 0, 1);
}
double Mathf::Lerp(double a, double b, double t) {
  return a + (b - a) * Clamp01(t);
}
double Mathf::LerpUnclamped(double a, double b, double t) {
  return a + (b - a) * t;
}
// The inverse of Lerp: InverseLerp(10, 20, 15) is 0.5. Equal ends are handled first to avoid a
// division by zero.
double Mathf::InverseLerp(double a, double b, double v) {
  return a == b ? 0 : Clamp01((v - a) / (b - a));
}
// Lands exactly on target once it is within maxDelta, so steps never swing around it: with
// maxDelta 3 and target 10, 0 goes to 3 and 9 goes to 10.
double Mathf::MoveTowards(double current, double target, double maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// Floor, unlike truncation, wraps negative input upwards: Repeat(-30, 360) is -30 + 360 = 330. The
// clamp catches results that rounding pushes just outside the range.
double Mathf::Repeat(double t, double length) {
  return Clamp(t - std::floor(t / length) * length, 0, length);
}
// A triangle wave of period 2 * length: for length 3, t = 4 gives 3 - |4 - 3| = 2, on the way back
// down.
double Mathf::PingPong(double t, double length) {
  return length - std::abs(Repeat(t, length * 2) - length);
}
// From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it wraps to 340, which becomes
// -20. A half turn stays 180.
double Mathf::DeltaAngle(double current, double target) {
  double d = Repeat(target - current, 360);
  return d > 180 ? d - 360 : d;
}
// Takes the short way round and does not wrap the result: LerpAngle(350, 10, 0.5) is 360.
double Mathf::LerpAngle(double a, double b, double t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}

Mathf::Damped Mathf::SmoothDamp(double current, double target, double velocity, double smoothTime,
                                double maxSpeed, double deltaTime) {
  // Keeps omega finite when smoothTime is zero or negative.
  smoothTime = std::max(0.0001, smoothTime);
  const double omega = 2 / smoothTime;
  const double x = omega * deltaTime;
  // A rational approximation of e^-x that needs no call to exp; at x = 1 it gives about 0.3683
  // against 0.3679.
  const double decay = 1 / (1 + x + 0.48 * x * x + 0.235 * x * x * x);
  const double maxChange = maxSpeed * smoothTime;
  // Limits the distance handled in this step, which bounds the speed; goal is then a point nearer
  // than target. An infinite maxSpeed leaves the distance as it is.
  const double change = Clamp(current - target, -maxChange, maxChange);
  const double goal = current - change;
  const double temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  // From 0 to 10 at rest, with smoothTime 1 and deltaTime 0.5: omega is 2, x is 1, change and temp
  // are both -10, so out is 10 - 20 * 0.3683, about 2.63, and velocity about 7.37.
  double out = goal + (change + temp) * decay;
  // Never overshoot the original target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    // The quotient is 0 here, as out equals target; the test avoids 0 / 0, which would give NaN.
    velocity = deltaTime > 0 ? (out - target) / deltaTime : 0;
  }
  return {out, velocity};
}

// The tolerance grows with the larger magnitude, about 1 at a million. Its lower limit matters at
// zero, where a purely relative tolerance would be 0 and the strict comparison would reject even
// equal values.
bool Mathf::Approximately(double a, double b) {
  const double tolerance = std::max(1e-6 * std::max(std::abs(a), std::abs(b)), Epsilon * 8);
  return std::abs(b - a) < tolerance;
}

double Mathf::Sign(double v) {
  return v >= 0 ? 1 : -1;
}
double Mathf::Round(double v) {
  return std::nearbyint(v);  // the default rounding mode: halves to even
}
double Mathf::Floor(double v) {
  return std::floor(v);
}
double Mathf::Ceil(double v) {
  return std::ceil(v);
}

namespace {
// Written as a negated range test so that NaN is rejected too. Callers round first, so the cast
// drops no fraction.
int32_t toInt(const char* op, double v) {
  if (!(v >= INT32_MIN && v <= INT32_MAX))
    throw std::invalid_argument(std::string("Mathf.") + op + ": " + std::to_string(v) +
                                " is not a 32-bit integer");
  return static_cast<int32_t>(v);
}
}  // namespace

int32_t Mathf::RoundToInt(double v) {
  return toInt("RoundToInt", Round(v));
}
int32_t Mathf::FloorToInt(double v) {
  return toInt("FloorToInt", std::floor(v));
}
int32_t Mathf::CeilToInt(double v) {
  return toInt("CeilToInt", std::ceil(v));
}
// Clearing the lowest set bit leaves nothing only for a single-bit value: 8 & 7 is 0, but 6 & 5 is
// 4. The test for v > 0 excludes zero and the sign bit.
bool Mathf::IsPowerOfTwo(int32_t v) {
  return v > 0 && (v & (v - 1)) == 0;
}
int32_t Mathf::NextPowerOfTwo(int32_t v) {
  if (v <= 1) return 1;
  // 1 << 30 is the largest power of two in int32_t; beyond it the doubling below could not reach
  // v. A power of two returns itself, and 5 gives 8.
  if (v > (1 << 30)) throw std::invalid_argument("Mathf.NextPowerOfTwo: no 32-bit power of two");
  int32_t p = 1;
  while (p < v) p <<= 1;
  return p;
}

namespace {

double absD(double v) {
  return std::abs(v);
}
int32_t absI(int32_t v) {
  // The negation of INT32_MIN does not fit in 32 bits.
  if (v == INT32_MIN) throw std::invalid_argument("Mathf.Abs: no 32-bit result");
  return v < 0 ? -v : v;
}
double minD(double a, double b) {
  return std::min(a, b);
}
int32_t minI(int32_t a, int32_t b) {
  return std::min(a, b);
}
double maxD(double a, double b) {
  return std::max(a, b);
}
int32_t maxI(int32_t a, int32_t b) {
  return std::max(a, b);
}
double sqrtD(double v) {
  return std::sqrt(v);
}
double powD(double a, double b) {
  return std::pow(a, b);
}
double expD(double v) {
  return std::exp(v);
}
double logD(double v) {
  return std::log(v);
}
double logBase(double v, double base) {
  return std::log(v) / std::log(base);
}
double log10D(double v) {
  return std::log10(v);
}
double sinD(double v) {
  return std::sin(v);
}
double cosD(double v) {
  return std::cos(v);
}
double tanD(double v) {
  return std::tan(v);
}
double asinD(double v) {
  return std::asin(v);
}
double acosD(double v) {
  return std::acos(v);
}
double atanD(double v) {
  return std::atan(v);
}
double atan2D(double y, double x) {
  return std::atan2(y, x);
}

// SmoothDamp returns two values, the new value and the new velocity:
//   value, velocity = Mathf.SmoothDamp(current, target, velocity, smoothTime [, maxSpeed [, dt]])
template <int N>
void smoothDamp(Object*, CallArgs& in, CallResult& out) {
  // N is the number of arguments the script passed, so the optional fifth and sixth are read only
  // when they exist.
  const double maxSpeed = N >= 5 ? in.getNumber(4) : Mathf::Infinity;
  double dt = N >= 6 ? in.getNumber(5) : 0;
  if (N < 6) {
    Engine* e = Engine::current();
    // Without an explicit step the running engine's frame time is used; with no engine the step is
    // 0 and the value stays in place.
    dt = e ? e->time().deltaTime : 0;
  }
  const Mathf::Damped d = Mathf::SmoothDamp(in.getNumber(0), in.getNumber(1), in.getNumber(2),
                                            in.getNumber(3), maxSpeed, dt);
  out.setNumber(d.value);
  out.setNumber(d.velocity);
}

// The parameter list of a form with N numbers; its N must match that of the smoothDamp registered
// with it.
template <int N>
std::vector<const TypeDesc*> numbers() {
  return std::vector<const TypeDesc*>(N, &typeOf<double>());
}

}  // namespace

// Integer forms come before the number forms, so that integers stay integral.
const ClassDesc& Mathf::staticClass() {
  // A name registered more than once, such as Clamp, Log or SmoothDamp, has several forms that
  // differ in argument types or count.
  static const ClassDesc d =
      ClassBuilder<Mathf>("Engine.Mathf", ClassRole::Static)
          .describe("Number helpers: clamping, interpolation, rounding, trigonometry.")
          .noDefault()
          .staticField<&Mathf::PI>("PI", kReadOnly)
          .staticField<&Mathf::Infinity>("Infinity", kReadOnly)
          .staticField<&Mathf::NegativeInfinity>("NegativeInfinity", kReadOnly)
          .staticField<&Mathf::Epsilon>("Epsilon", kReadOnly)
          .staticField<&Mathf::Deg2Rad>("Deg2Rad", kReadOnly)
          .staticField<&Mathf::Rad2Deg>("Rad2Deg", kReadOnly)
          .staticMethod<&Mathf::ClampInt>("Clamp")
          .staticMethod<&Mathf::Clamp>("Clamp")
          .staticMethod<&Mathf::Clamp01>("Clamp01")
          .staticMethod<&Mathf::Lerp>("Lerp")
          .staticMethod<&Mathf::LerpUnclamped>("LerpUnclamped")
          .staticMethod<&Mathf::InverseLerp>("InverseLerp")
          .staticMethod<&Mathf::MoveTowards>("MoveTowards")
          .staticMethod<&Mathf::DeltaAngle>("DeltaAngle")
          .staticMethod<&Mathf::LerpAngle>("LerpAngle")
          .rawMethod("SmoothDamp", true, numbers<4>(), &typeOf<double>(), smoothDamp<4>)
          .rawMethod("SmoothDamp", true, numbers<5>(), &typeOf<double>(), smoothDamp<5>)
          .rawMethod("SmoothDamp", true, numbers<6>(), &typeOf<double>(), smoothDamp<6>)
          .staticMethod<&Mathf::Approximately>("Approximately")
          .staticMethod<&Mathf::PingPong>("PingPong")
          .staticMethod<&Mathf::Repeat>("Repeat")
          .staticMethod<&Mathf::Sign>("Sign")
          .staticMethod<&Mathf::Round>("Round")
          .staticMethod<&Mathf::Floor>("Floor")
          .staticMethod<&Mathf::Ceil>("Ceil")
          .staticMethod<&Mathf::RoundToInt>("RoundToInt")
          .staticMethod<&Mathf::FloorToInt>("FloorToInt")
          .staticMethod<&Mathf::CeilToInt>("CeilToInt")
          .staticMethod<&Mathf::IsPowerOfTwo>("IsPowerOfTwo")
          .staticMethod<&Mathf::NextPowerOfTwo>("NextPowerOfTwo")
          .staticMethod<&absI>("Abs")
          .staticMethod<&absD>("Abs")
          .staticMethod<&minI>("Min")
          .staticMethod<&minD>("Min")
          .staticMethod<&maxI>("Max")
          .staticMethod<&maxD>("Max")
          .staticMethod<&sqrtD>("Sqrt")
          .staticMethod<&powD>("Pow")
          .staticMethod<&expD>("Exp")
          .staticMethod<&logD>("Log")
          .staticMethod<&logBase>("Log")
          .staticMethod<&log10D>("Log10")
          .staticMethod<&sinD>("Sin")
          .staticMethod<&cosD>("Cos")
          .staticMethod<&tanD>("Tan")
          .staticMethod<&asinD>("Asin")
          .staticMethod<&acosD>("Acos")
          .staticMethod<&atanD>("Atan")
          .staticMethod<&atan2D>("Atan2")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(Mathf);

}  // namespace platform::engine
