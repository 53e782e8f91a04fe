// UserAction: the base of every purchase between battles. A caller makes one (std::make_shared),
// sets its parameter and starts it with Execute(onSuccess); the action checks the rules, asks the
// player, spends the coins, stores the change and reports success. An action that fails or is
// declined never calls back. The callbacks of the confirmation and notice popups hold the action,
// so a caller may drop its pointer right after Execute.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ak {

class UserAction : public std::enable_shared_from_this<UserAction> {
 public:
  using Action = std::function<void()>;

  virtual ~UserAction() = default;

  void Execute(Action onSuccess);

  // The outcomes; public so that the callbacks of the popups can report them.
  void Success();
  // Shows the notice; the caller's callback runs when it is closed.
  void Success(const std::string& message);
  void Error(const std::string& message);
  void Error(const Action& action);
  // "No" does nothing.
  void Confirm(const std::string& message, Action onYes);
  // Plays the purchase sound.
  static void PlayBuy();

 protected:
  virtual void OnExecute() {}

  Action _onSuccess;
};

}  // namespace ak
