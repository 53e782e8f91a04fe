// Easing curves: the ends of every curve, hand-computed inner values, the joins of the
// piecewise curves, and the fallback for unknown curve ids.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/easings.h"

namespace ak {
namespace {

using F = Easings::Functions;

// Each curve is reached by id through Easings::Interpolate and checked against its named function,
// hand-computed values and its own joins. The Curves table ties id, function and name together.
// The first test proves that a curve's index equals its id, and the other tests rely on this when
// they look up a name for a failure message. A curve put in the wrong place would therefore
// mislabel their failures too.
struct Curve {
  F id;
  float (*op)(float);
  const char* name;
};

// In enumeration order, so the index is also the curve's stored int value.
const Curve Curves[] = {
    {F::Linear, Easings::Linear, "Linear"},
    {F::QuadIn, Easings::QuadraticEaseIn, "QuadIn"},
    {F::QuadOut, Easings::QuadraticEaseOut, "QuadOut"},
    {F::QuadInOut, Easings::QuadraticEaseInOut, "QuadInOut"},
    {F::CubicIn, Easings::CubicEaseIn, "CubicIn"},
    {F::CubicOut, Easings::CubicEaseOut, "CubicOut"},
    {F::CubicInOut, Easings::CubicEaseInOut, "CubicInOut"},
    {F::QuartIn, Easings::QuarticEaseIn, "QuartIn"},
    {F::QuartOut, Easings::QuarticEaseOut, "QuartOut"},
    {F::QuartInOut, Easings::QuarticEaseInOut, "QuartInOut"},
    {F::QuintIn, Easings::QuinticEaseIn, "QuintIn"},
    {F::QuintOut, Easings::QuinticEaseOut, "QuintOut"},
    {F::QuintInOut, Easings::QuinticEaseInOut, "QuintInOut"},
    {F::SineIn, Easings::SineEaseIn, "SineIn"},
    {F::SineOut, Easings::SineEaseOut, "SineOut"},
    {F::SineInOut, Easings::SineEaseInOut, "SineInOut"},
    {F::CircIn, Easings::CircularEaseIn, "CircIn"},
    {F::CircOut, Easings::CircularEaseOut, "CircOut"},
    {F::CircInOut, Easings::CircularEaseInOut, "CircInOut"},
    {F::ExpoIn, Easings::ExponentialEaseIn, "ExpoIn"},
    {F::ExpoOut, Easings::ExponentialEaseOut, "ExpoOut"},
    {F::ExpoInOut, Easings::ExponentialEaseInOut, "ExpoInOut"},
    {F::ElasticIn, Easings::ElasticEaseIn, "ElasticIn"},
    {F::ElasticOut, Easings::ElasticEaseOut, "ElasticOut"},
    {F::ElasticInOut, Easings::ElasticEaseInOut, "ElasticInOut"},
    {F::BackIn, Easings::BackEaseIn, "BackIn"},
    {F::BackOut, Easings::BackEaseOut, "BackOut"},
    {F::BackInOut, Easings::BackEaseInOut, "BackInOut"},
    {F::BounceIn, Easings::BounceEaseIn, "BounceIn"},
    {F::BounceOut, Easings::BounceEaseOut, "BounceOut"},
    {F::BounceInOut, Easings::BounceEaseInOut, "BounceInOut"},
};

// A few float roundings of terms around 20 in size (bounce, elastic) stay below this.
constexpr float EndTolerance = 5e-6f;

TEST(Easings, EveryCurveRunsFromZeroToOneAndMatchesItsNamedOperation) {
  // The last id is 30, and 31 serves as an unknown id in a later test; a new curve at the end
  // changes both places.
  ASSERT_EQ(std::size(Curves), 31u);
  for (size_t i = 0; i < std::size(Curves); ++i) {
    const Curve& curve = Curves[i];
    SCOPED_TRACE(curve.name);
    EXPECT_EQ(static_cast<int>(curve.id), static_cast<int>(i));
    // The ends get a tolerance because curves built from sines, powers or several large terms
    // needn't round to exactly 0 or 1.
    EXPECT_NEAR(Easings::Interpolate(0.0f, curve.id), 0.0f, EndTolerance);
    EXPECT_NEAR(Easings::Interpolate(1.0f, curve.id), 1.0f, EndTolerance);
    // 0.05 has no exact float form, so the error builds up and the last step may miss 1; that's
    // why the ends are checked separately above.
    for (float p = 0.0f; p <= 1.0f; p += 0.05f) {
      // Exact equality is right here: both sides should run the same function on the same p, so
      // any difference means the id led to another curve.
      EXPECT_EQ(Easings::Interpolate(p, curve.id), curve.op(p)) << "p = " << p;
    }
  }
}

TEST(Easings, InnerValuesFollowTheFormulas) {
  struct Case {
    F id;
    float p;
    float expected;
  };
  // Most rows follow from the In value at 0.5. Out mirrors it: QuadOut is 1 - 0.25 = 0.75. InOut
  // squeezes In into the first half at half height and mirrors it in the second: at 0.25 QuadInOut
  // is 0.25 / 2 = 0.125, at 0.75 it is 1 - 0.125 = 0.875. The same holds for BackIn, 0.125 - 0.5 =
  // -0.375, which gives BackInOut -0.1875 and 1.1875.
  const Case cases[] = {
      {F::Linear, 0.3f, 0.3f},
      {F::QuadIn, 0.5f, 0.25f},
      {F::QuadOut, 0.5f, 0.75f},
      {F::QuadInOut, 0.25f, 0.125f},
      {F::QuadInOut, 0.75f, 0.875f},
      {F::CubicIn, 0.5f, 0.125f},
      {F::CubicOut, 0.5f, 0.875f},
      {F::CubicInOut, 0.75f, 0.9375f},
      {F::QuartIn, 0.5f, 0.0625f},
      {F::QuartOut, 0.5f, 0.9375f},
      {F::QuartInOut, 0.25f, 0.03125f},
      {F::QuartInOut, 0.75f, 0.96875f},
      {F::QuintIn, 0.5f, 0.03125f},
      {F::QuintOut, 0.5f, 0.96875f},
      {F::QuintInOut, 0.75f, 0.984375f},
      {F::SineIn, 0.5f, 0.29289322f},
      {F::SineOut, 0.5f, 0.70710678f},
      {F::SineInOut, 0.5f, 0.5f},
      {F::CircIn, 0.5f, 0.13397460f},
      {F::CircOut, 0.5f, 0.86602540f},
      {F::CircInOut, 0.25f, 0.06698730f},
      {F::CircInOut, 0.75f, 0.93301270f},
      {F::ExpoIn, 0.5f, 0.03125f},
      {F::ExpoOut, 0.5f, 0.96875f},
      {F::ExpoInOut, 0.25f, 0.015625f},
      {F::ExpoInOut, 0.75f, 0.984375f},
      // sin(13π/4) = -√2/2 and sin(-39π/4) = +√2/2: the elastic curves swing both ways.
      {F::ElasticIn, 0.5f, -0.02209709f},
      {F::ElasticOut, 0.5f, 1.02209709f},
      {F::ElasticInOut, 0.25f, -0.01104854f},
      // The back curves dip below 0 and overshoot past 1.
      {F::BackIn, 0.5f, -0.375f},
      {F::BackOut, 0.5f, 1.375f},
      {F::BackInOut, 0.25f, -0.1875f},
      {F::BackInOut, 0.75f, 1.1875f},
      // One point in each of the four bounce arcs.
      {F::BounceOut, 0.2f, 0.3025f},
      {F::BounceOut, 0.5f, 0.71875f},
      {F::BounceOut, 0.8f, 0.91224308f},
      {F::BounceOut, 0.95f, 0.973f},
      {F::BounceIn, 0.5f, 0.28125f},
      {F::BounceInOut, 0.25f, 0.140625f},
      {F::BounceInOut, 0.75f, 0.859375f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Easings::Interpolate(c.p, c.id), c.expected, 2e-6f)
        << Curves[static_cast<int>(c.id)].name << " at " << c.p;
  }
}

TEST(Easings, PiecewiseCurvesJoinWithoutAJump) {
  struct Join {
    F id;
    float at;
  };
  // The InOut curves change formula at the middle. BounceOut has four arcs and so three joins, at
  // 4/11, 8/11 and 0.9.
  const Join joins[] = {
      {F::QuadInOut, 0.5f},         {F::CubicInOut, 0.5f},        {F::QuartInOut, 0.5f},
      {F::QuintInOut, 0.5f},        {F::CircInOut, 0.5f},         {F::ExpoInOut, 0.5f},
      {F::ElasticInOut, 0.5f},      {F::BackInOut, 0.5f},         {F::BounceInOut, 0.5f},
      {F::BounceOut, 4.0f / 11.0f}, {F::BounceOut, 8.0f / 11.0f}, {F::BounceOut, 0.9f},
  };
  for (const Join& join : joins) {
    // The samples are one float step apart, so a continuous curve can differ only by its slope
    // over that step. CircInOut is the steepest: the step below 0.5 is about 3e-8, and the square
    // root turns it into a difference of about 1.7e-4, still under the tolerance.
    const float before = Easings::Interpolate(std::nextafter(join.at, 0.0f), join.id);
    const float after = Easings::Interpolate(join.at, join.id);
    // Loose enough for CircInOut, whose slope is vertical at its join.
    EXPECT_NEAR(before, after, 1e-3f)
        << Curves[static_cast<int>(join.id)].name << " at " << join.at;
  }
}

TEST(Easings, UnknownCurveIdsLeaveProgressUnchanged) {
  // One id below the range, the first one past it, and one far beyond.
  for (int id : {-1, 31, 99}) {
    // The result must be the very float passed in, hence no tolerance.
    EXPECT_EQ(Easings::Interpolate(0.3f, static_cast<F>(id)), 0.3f) << id;
  }
}

TEST(Easings, ConstantsAreSinglePrecisionPi) {
  // Rounding the double once to float is the expected value. M_PI is a common platform extension
  // of the math header, not part of standard C++, so some toolchains need a define for it.
  EXPECT_EQ(Easings::PI, static_cast<float>(M_PI));
  EXPECT_EQ(Easings::HALFPI, static_cast<float>(M_PI / 2));
}

}  // namespace
}  // namespace ak
