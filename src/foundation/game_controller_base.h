// GameControllerBase<T>: the application controller's reusable half. A persistent scene object
// (MonoPersistent) that, once started, runs the concrete controller's OnStart and then keeps an
// internet-reachability flag fresh with a GET every minute of real time; it loads scenes with a
// one-frame settle, and passes application pause, resume and end on to the concrete class.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/mono_persistent.h"
#include "foundation/runner_old.h"
#include "platform/core/engine.h"
#include "platform/core/routine.h"
#include "platform/core/scene_manager.h"
#include "platform/system/application.h"
#include "platform/system/web_request.h"

namespace ak {

template <class T>
class GameControllerBase : public MonoPersistent<T> {
 public:
  using Action = std::function<void()>;

  static constexpr float CheckInternetInterval = 60.0f;

  // The probe's target and time-out; configuration (content/app.json) sets them before start.
  std::string CheckInternetUrl = "https://example.com/";
  float CheckInternetTimeout = 5.0f;

  // False until the first probe has answered, then the result of the latest one.
  bool InternetConnected() const { return _internetConnected; }
  // How many probes have answered so far (diagnostics and tests).
  int64_t probesAnswered() const { return _probesAnswered; }

  // Loads `sceneName` in place of the current scene, then runs `onSuccess` one frame later, when
  // the new scene's objects exist.
  void LoadScene(const std::string& sceneName, Action onSuccess = nullptr) {
    Engine::Current().scenes().LoadScene(sceneName);
    WaitOneFrame(std::move(onSuccess));
  }
  void WaitOneFrame(Action onSuccess) { this->StartRoutine(WaitOneFrameCo(std::move(onSuccess))); }

  // One probe; when it has answered the next is scheduled CheckInternetInterval seconds of real
  // time later, so a paused game (time scale 0) keeps probing.
  void CheckInternet() {
    if (_request) _request->Cancel();
    Ref<T> self(static_cast<T*>(this));
    auto timeout = std::chrono::milliseconds(static_cast<int64_t>(CheckInternetTimeout * 1000));
    _request = WebRequest::Get(CheckInternetUrl, timeout, [self](const WebResponse& response) {
      if (self) self->OnInternetChecked(response);
    });
  }

 protected:
  virtual void OnStart() {}
  virtual void OnEnd() {}
  virtual void OnPause() {}
  virtual void OnResume() {}

  void Start() override {
    Ref<T> self(static_cast<T*>(this));
    _pauseHandler = Application::AddPauseHandler([self](bool paused) {
      if (!self) return;
      if (paused) {
        self->OnPause();
      } else {
        self->OnResume();
      }
    });
    OnStart();
    CheckInternet();
  }

  void OnDestroy() override {
    // The answer of a probe still on its way must not reach a controller that is gone.
    if (_request) _request->Cancel();
    if (_next) _next->Stop();
    if (_pauseHandler) Application::RemovePauseHandler(_pauseHandler);
    OnEnd();
  }

 private:
  void OnInternetChecked(const WebResponse& response) {
    _internetConnected = response.ok();
    ++_probesAnswered;
    _request.reset();
    Ref<T> self(static_cast<T*>(this));
    _next = RunnerOld::Delay(CheckInternetInterval, true, [self] {
      if (self) self->CheckInternet();
    });
    _next->StopOnDestroy(this->node());
  }

  static Routine WaitOneFrameCo(Action onSuccess) {
    co_await NextFrame{};
    if (onSuccess) onSuccess();
  }

  bool _internetConnected = false;
  int64_t _probesAnswered = 0;
  std::shared_ptr<WebRequest> _request;  // the probe in flight, if any
  RunnerOld::Ptr _next;                  // the wait for the next probe
  int64_t _pauseHandler = 0;
};

}  // namespace ak
