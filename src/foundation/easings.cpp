// Easing curves. All arithmetic stays in float (float literals, the float overloads of sin, cos,
// sqrt and pow) so the curves give the same values on every platform.
#include "foundation/easings.h"

#include <cmath>

namespace ak {

namespace {

// 13·π/2, the frequency of the elastic curves.
constexpr float ElasticFrequency = 13.0f * Easings::HALFPI;

float Pow2(float exponent) {
  return std::pow(2.0f, exponent);
}

}  // namespace

// Passes p on unclamped, so keeping it within 0..1 is up to the caller. A value that matches no
// case gives the linear result.
float Easings::Interpolate(float p, Functions function) {
  switch (function) {
    case Functions::Linear:
      return Linear(p);
    case Functions::QuadIn:
      return QuadraticEaseIn(p);
    case Functions::QuadOut:
      return QuadraticEaseOut(p);
    case Functions::QuadInOut:
      return QuadraticEaseInOut(p);
    case Functions::CubicIn:
      return CubicEaseIn(p);
    case Functions::CubicOut:
      return CubicEaseOut(p);
    case Functions::CubicInOut:
      return CubicEaseInOut(p);
    case Functions::QuartIn:
      return QuarticEaseIn(p);
    case Functions::QuartOut:
      return QuarticEaseOut(p);
    case Functions::QuartInOut:
      return QuarticEaseInOut(p);
    case Functions::QuintIn:
      return QuinticEaseIn(p);
    case Functions::QuintOut:
      return QuinticEaseOut(p);
    case Functions::QuintInOut:
      return QuinticEaseInOut(p);
    case Functions::SineIn:
      return SineEaseIn(p);
    case Functions::SineOut:
      return SineEaseOut(p);
    case Functions::SineInOut:
      return SineEaseInOut(p);
    case Functions::CircIn:
      return CircularEaseIn(p);
    case Functions::CircOut:
      return CircularEaseOut(p);
    case Functions::CircInOut:
      return CircularEaseInOut(p);
    case Functions::ExpoIn:
      return ExponentialEaseIn(p);
    case Functions::ExpoOut:
      return ExponentialEaseOut(p);
    case Functions::ExpoInOut:
      return ExponentialEaseInOut(p);
    case Functions::ElasticIn:
      return ElasticEaseIn(p);
    case Functions::ElasticOut:
      return ElasticEaseOut(p);
    case Functions::ElasticInOut:
      return ElasticEaseInOut(p);
    case Functions::BackIn:
      return BackEaseIn(p);
    case Functions::BackOut:
      return BackEaseOut(p);
    case Functions::BackInOut:
      return BackEaseInOut(p);
    case Functions::BounceIn:
      return BounceEaseIn(p);
    case Functions::BounceOut:
      return BounceEaseOut(p);
    case Functions::BounceInOut:
      return BounceEaseInOut(p);
  }
  return p;
}

float Easings::Linear(float p) {
  return p;
}

float Easings::QuadraticEaseIn(float p) {
  return p * p;
}

// Equals 1 - (1 - p)^2, the ease-in turned round: p = 0.5 gives 0.75.
float Easings::QuadraticEaseOut(float p) {
  return -(p * (p - 2.0f));
}

// The two parabolas must meet at p = 0.5, or the motion would jump: 2 x 0.25 = 0.5 and -0.5 + 2 -
// 1 = 0.5.
float Easings::QuadraticEaseInOut(float p) {
  if (p < 0.5f) return 2.0f * p * p;
  return (-2.0f * p * p) + (4.0f * p) - 1.0f;
}

float Easings::CubicEaseIn(float p) {
  return p * p * p;
}

float Easings::CubicEaseOut(float p) {
  float f = p - 1.0f;
  return f * f * f + 1.0f;
}

float Easings::CubicEaseInOut(float p) {
  if (p < 0.5f) return 4.0f * p * p * p;
  // f runs from -1 to 0 over the second half, which starts at 0.5 x -1 + 1 = 0.5, where the first
  // half ends.
  float f = (2.0f * p) - 2.0f;
  return 0.5f * f * f * f + 1.0f;
}

float Easings::QuarticEaseIn(float p) {
  return p * p * p * p;
}

float Easings::QuarticEaseOut(float p) {
  float f = p - 1.0f;
  // A fourth power loses the sign of f, so one factor is (1 - p) = -f to keep the product
  // negative: p = 0.5 gives 1 - 0.0625 = 0.9375.
  return f * f * f * (1.0f - p) + 1.0f;
}

float Easings::QuarticEaseInOut(float p) {
  if (p < 0.5f) return 8.0f * p * p * p * p;
  // f is not doubled here, unlike in the cubic and quintic forms; the factor 8 makes up for it: 1
  // - 8 x 0.0625 = 0.5 at the middle.
  float f = p - 1.0f;
  return -8.0f * f * f * f * f + 1.0f;
}

float Easings::QuinticEaseIn(float p) {
  return p * p * p * p * p;
}

float Easings::QuinticEaseOut(float p) {
  float f = p - 1.0f;
  return f * f * f * f * f + 1.0f;
}

float Easings::QuinticEaseInOut(float p) {
  if (p < 0.5f) return 16.0f * p * p * p * p * p;
  float f = (2.0f * p) - 2.0f;
  return 0.5f * f * f * f * f * f + 1.0f;
}

// Uses the quarter wave from -π/2 to 0, lifted by 1: p = 0 gives -1 + 1 = 0.
float Easings::SineEaseIn(float p) {
  return std::sin((p - 1.0f) * HALFPI) + 1.0f;
}

float Easings::SineEaseOut(float p) {
  return std::sin(p * HALFPI);
}

float Easings::SineEaseInOut(float p) {
  return 0.5f * (1.0f - std::cos(p * PI));
}

// Needs p within -1..1; beyond that the root's operand is negative and the result is NaN.
float Easings::CircularEaseIn(float p) {
  return 1.0f - std::sqrt(1.0f - (p * p));
}

// (2 - p)p equals 1 - (1 - p)^2, so the root is real for p from 0 to 2.
float Easings::CircularEaseOut(float p) {
  return std::sqrt((2.0f - p) * p);
}

float Easings::CircularEaseInOut(float p) {
  if (p < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * (p * p)));
  // The product under the root goes from 0 at p = 0.5 to 1 at p = 1, so this half climbs from 0.5
  // to 1.
  return 0.5f * (std::sqrt(-((2.0f * p) - 3.0f) * ((2.0f * p) - 1.0f)) + 1.0f);
}

float Easings::ExponentialEaseIn(float p) {
  // The formula alone would give 2^-10 at the start; the ends are pinned exactly.
  return (p == 0.0f) ? p : Pow2(10.0f * (p - 1.0f));
}

// Without the pinned end, p = 1 would give 1 - 2^-10, about 0.999, and the motion would stop
// short.
float Easings::ExponentialEaseOut(float p) {
  return (p == 1.0f) ? p : 1.0f - Pow2(-10.0f * p);
}

// Both ends are pinned; at the middle both exponents are 0, so the halves meet at 0.5.
float Easings::ExponentialEaseInOut(float p) {
  if (p == 0.0f || p == 1.0f) return p;
  if (p < 0.5f) return 0.5f * Pow2((20.0f * p) - 10.0f);
  return -0.5f * Pow2((-20.0f * p) + 10.0f) + 1.0f;
}

// The growing power of two scales a sine of 3.25 turns, which ends on its peak: p = 1 gives 1 x
// 2^0 = 1. On the way the value swings below 0.
float Easings::ElasticEaseIn(float p) {
  return std::sin(ElasticFrequency * p) * Pow2(10.0f * (p - 1.0f));
}

// p = 0 gives sin(-13π/2) + 1 = 0. The swings then fade around 1, so the value passes above 1 on
// the way.
float Easings::ElasticEaseOut(float p) {
  return std::sin(-ElasticFrequency * (p + 1.0f)) * Pow2(-10.0f * p) + 1.0f;
}

float Easings::ElasticEaseInOut(float p) {
  if (p < 0.5f) {
    return 0.5f * std::sin(ElasticFrequency * (2.0f * p)) * Pow2(10.0f * ((2.0f * p) - 1.0f));
  }
  // This is ElasticEaseOut at 2p - 1, halved and raised by 0.5; that raise is folded into the
  // final 2. At p = 0.5 it gives 0.5 x (-1 + 2) = 0.5.
  return 0.5f * (std::sin(-ElasticFrequency * ((2.0f * p - 1.0f) + 1.0f)) *
                     Pow2(-10.0f * (2.0f * p - 1.0f)) +
                 2.0f);
}

// The back curves overshoot through the sine term rather than a tunable overshoot constant.
float Easings::BackEaseIn(float p) {
  // Dips below 0 before rising: p = 0.5 gives 0.125 - 0.5 = -0.375.
  return p * p * p - p * std::sin(p * PI);
}

// BackEaseIn mirrored in time and value, so it overshoots: p = 0.5 gives 1 + 0.375 = 1.375.
float Easings::BackEaseOut(float p) {
  float f = 1.0f - p;
  return 1.0f - (f * f * f - f * std::sin(f * PI));
}

float Easings::BackEaseInOut(float p) {
  if (p < 0.5f) {
    float f = 2.0f * p;
    return 0.5f * (f * f * f - f * std::sin(f * PI));
  }
  // f falls from 1 to 0 as p goes from 0.5 to 1.
  float f = 1.0f - (2.0f * p - 1.0f);
  return 0.5f * (1.0f - (f * f * f - f * std::sin(f * PI))) + 0.5f;
}

float Easings::BounceEaseIn(float p) {
  return 1.0f - BounceEaseOut(1.0f - p);
}

// Four parabolas that meet at 1, the floor of the bounce, at p = 4/11, 8/11 and 9/10. Between the
// first two the value dips to 0.7 at p = 6/11. Changing one coefficient or limit alone would open
// a jump at a joint.
float Easings::BounceEaseOut(float p) {
  if (p < 4.0f / 11.0f) return (121.0f * p * p) / 16.0f;
  if (p < 8.0f / 11.0f) return (363.0f / 40.0f * p * p) - (99.0f / 10.0f * p) + 17.0f / 5.0f;
  // 4356/361, 35442/1805 and 16061/1805 rounded to float.
  if (p < 9.0f / 10.0f) return (12.066482f * p * p) - (19.635458f * p) + 8.898061f;
  return (54.0f / 5.0f * p * p) - (513.0f / 25.0f * p) + 268.0f / 25.0f;
}

float Easings::BounceEaseInOut(float p) {
  if (p < 0.5f) return 0.5f * BounceEaseIn(p * 2.0f);
  return 0.5f * BounceEaseOut(p * 2.0f - 1.0f) + 0.5f;
}

}  // namespace ak
