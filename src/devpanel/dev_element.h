// DevElement: the developer panel, a column of test buttons (stages, coins, game speed) and a
// collector of the log lines written while the panel is enabled. It is present in development
// builds, and in release builds only when the game is started with --dev; a small corner button
// opens and closes the list.
#pragma once

#include <cstdint>
#include <mutex>
#include <sstream>
#include <string>

#include "devpanel/dev_button.h"
#include "platform/system/log.h"
#include "ui/element.h"

namespace ak {

class Node;

class DevElement : public UI::Element {
 public:
  static constexpr const char* ButtonTemplate = "DevButton";
  static constexpr float TimescaleStep = 0.5f;

  // --- set by the template ---
  Ref<Node> ScrollView;
  Ref<Node> ButtonParent;
  Ref<ak::DevButton> DevButton;

  // Whether this build shows the panel: development builds always, others after Enable (--dev).
  static bool Available();
  static void Enable(bool enabled);
  // Builds the panel on a canvas of its own, above the game's UI, when it is available and not
  // built yet. Returns it, or null.
  static DevElement* CreateIfAvailable();

  void Toggle();
  ak::DevButton* AddButton(const std::string& text, Action action, bool autoHide = true);

  void ShowLog() {}
  void ClearLog();
  void UnlockAllStage();
  void AddGold10000();
  void ResetGold();
  void IncreaseTimescale();
  void ResetTimescale();

  // Log lines reach the panel on the writer's thread, hence the lock.
  void HandleLog(const std::string& logString, const std::string& stackTrace, LogLevel type);
  std::string log() const;
  int buttonCount() const { return _buttonCount; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

  void OnAddButtons();

 private:
  void Unsubscribe();

  mutable std::mutex _logMutex;
  std::ostringstream _log;
  int64_t _logListener = -1;
  int _buttonCount = 0;
};

}  // namespace ak
