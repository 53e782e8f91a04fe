// UIConfig: the timing constants of the UI framework (screen fades, the loading overlay and the
// delays of a screen's deferred actions).
#pragma once

namespace ak {

struct UIConfig {
  // The game path; kept for content that names it, nothing reads it.
  static constexpr const char* GamePath = "Game";
  // Seconds before a screen's first deferred action, and between the later ones.
  static constexpr float ActionFirstDelay = 0.5f;
  static constexpr float ActionQueueDelay = 0.25f;
  // Seconds of each half of a screen fade, and of the loading overlay's fade in or out.
  static constexpr float ScreenFadeTime = 0.4f;
  static constexpr float LoadingFadeTime = 0.15f;
};

}  // namespace ak
