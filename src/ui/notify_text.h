// NotifyText: the floating notice the UI controller clones for short messages. It pops in, stays
// long enough to read and fades out in place, or fades while rising; then its node removes itself.
// All on unscaled time, so notices keep moving while the battle is paused.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace ak {

class Image;
class Text;

class NotifyText final : public Component {
 public:
  // Wait before an upward-moving notice is removed, after its rise.
  static constexpr float TimeDestroy = 2.0f;

  Ref<Text> txtText;
  // Optional: a backing picture that carries the text (its node holds the text's) and follows
  // it: it grows and rises in its place, and its opacity follows the text's.
  Ref<Image> imgBack;
  float showTime = 0.2f;      // the appearing
  float delayTime = 0.2f;     // fully shown, at the least; see ReadTime
  float hideTime = 0.1f;      // fade-out in place
  float hideTimeMove = 1.0f;  // fade-out and rise
  float topPosition = 100;    // how high a rising notice goes, in local units

  // A notice stays fully shown long enough to read: 60 ms a character, at least 2 s.
  static constexpr float ReadTimePerCharacter = 0.06f;
  static constexpr float MinReadTime = 2.0f;
  static float ReadTime(const std::string& text);

  // In place: gone 2.3 s after the call for a text of up to 33 characters with the defaults;
  // rising: invisible after 3.2 s and removed at 5.2 s.
  void Show(const std::string& text, bool moveUp);

  void LateUpdate() override;

 private:
  void Hide(bool moveUp);
  // What grows and rises: the backing with the text on it, or the text alone.
  Node* Body() const;
};

}  // namespace ak
