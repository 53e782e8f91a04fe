// Runner: the static front of the RunInfo tasks. Every entry point fills a record hosted on the
// Runner's own persistent node (named "Runner", created on first use and again if destroyed),
// starts it and returns it. Started records are listed, in start order, unless they were started
// with skipAdd; they stay listed after their task has ended, until StopAll stops every listed task
// and empties the list. Long-running callers pass skipAddToList (or call StopAll) so the list does
// not grow without end.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "foundation/easings.h"
#include "foundation/run_info.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace ak {

class Runner final : public Component {
 public:
  using RunInfoPtr = std::shared_ptr<RunInfo>;

  static Runner* GetInstance();
  static void CreateInstanceIfNot() { GetInstance(); }

  // The callback runs after `seconds` of scaled time, on a later frame even for 0.
  static RunInfoPtr Delay(float seconds, RunInfo::Callback callback, bool skipAddToList = false);
  static RunInfoPtr DelayOneFrame(RunInfo::Callback callback);
  // Tested inside the call and then once a frame; an already true condition calls back at once.
  static RunInfoPtr WaitCondition(RunInfo::Condition condition, RunInfo::Callback callback);
  // Inside the call and then after every further `interval` of scaled time, until stopped.
  static RunInfoPtr Repeat(float interval, RunInfo::Callback callback);
  // Inside the call and then every frame, until stopped.
  static RunInfoPtr Update(RunInfo::Callback callback);
  // Inside the call and then after every fixed step, until stopped.
  static RunInfoPtr FixedUpdate(RunInfo::Callback callback);
  // (eased 0, false) inside the call, one eased value a frame as scaled time passes, and finally
  // (eased 1, true) in the first frame after the value reached 1.
  static RunInfoPtr Lerp(float time, Easings::Functions easing, RunInfo::LerpCallback lerpCallback);
  static RunInfoPtr Lerp(float time, RunInfo::LerpCallback lerpCallback);

  static void AddRunInfo(const RunInfoPtr& runInfo);
  static void StopAll();
  static const std::vector<RunInfoPtr>& runInfos() { return _runInfos; }

 private:
  static inline Ref<Runner> _instance;
  static inline std::vector<RunInfoPtr> _runInfos;
};

}  // namespace ak
