// Easing curves: the normalised easing equations that turn a linear progress 0..1 into an eased
// one, used by the timed lerp tasks and by anything else that animates a value over time.
#pragma once

namespace ak {

class Easings {
 public:
  // Stored as plain ints in content and task records, so the values are fixed.
  enum class Functions : int {
    Linear = 0,
    QuadIn = 1,
    QuadOut = 2,
    QuadInOut = 3,
    CubicIn = 4,
    CubicOut = 5,
    CubicInOut = 6,
    QuartIn = 7,
    QuartOut = 8,
    QuartInOut = 9,
    QuintIn = 10,
    QuintOut = 11,
    QuintInOut = 12,
    SineIn = 13,
    SineOut = 14,
    SineInOut = 15,
    CircIn = 16,
    CircOut = 17,
    CircInOut = 18,
    ExpoIn = 19,
    ExpoOut = 20,
    ExpoInOut = 21,
    ElasticIn = 22,
    ElasticOut = 23,
    ElasticInOut = 24,
    BackIn = 25,
    BackOut = 26,
    BackInOut = 27,
    BounceIn = 28,
    BounceOut = 29,
    BounceInOut = 30,
  };

  // Single-precision pi and pi/2; every curve computes in float so results match the tuned
  // animations bit for bit rather than drifting with double intermediates.
  static constexpr float PI = 3.1415927f;
  static constexpr float HALFPI = 1.5707964f;

  // The eased value of p for the given curve. Linear and any value outside the enumeration
  // return p unchanged, so a bad curve id in content degrades to a plain linear motion.
  static float Interpolate(float p, Functions function);

  static float Linear(float p);
  static float QuadraticEaseIn(float p);
  static float QuadraticEaseOut(float p);
  static float QuadraticEaseInOut(float p);
  static float CubicEaseIn(float p);
  static float CubicEaseOut(float p);
  static float CubicEaseInOut(float p);
  static float QuarticEaseIn(float p);
  static float QuarticEaseOut(float p);
  static float QuarticEaseInOut(float p);
  static float QuinticEaseIn(float p);
  static float QuinticEaseOut(float p);
  static float QuinticEaseInOut(float p);
  static float SineEaseIn(float p);
  static float SineEaseOut(float p);
  static float SineEaseInOut(float p);
  static float CircularEaseIn(float p);
  static float CircularEaseOut(float p);
  static float CircularEaseInOut(float p);
  static float ExponentialEaseIn(float p);
  static float ExponentialEaseOut(float p);
  static float ExponentialEaseInOut(float p);
  static float ElasticEaseIn(float p);
  static float ElasticEaseOut(float p);
  static float ElasticEaseInOut(float p);
  static float BackEaseIn(float p);
  static float BackEaseOut(float p);
  static float BackEaseInOut(float p);
  static float BounceEaseIn(float p);
  static float BounceEaseOut(float p);
  static float BounceEaseInOut(float p);
};

}  // namespace ak
