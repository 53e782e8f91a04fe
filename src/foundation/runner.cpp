/*
 * Builds, starts and returns RunInfo records, all hosted on one lazily created component. Each
 * factory sets the record's fields first and calls Start last; Start then comes back through
 * AddRunInfo to list the record. The instance and the list are both static, so the list outlives
 * the node and may hold records whose host is gone.
 */
#include "foundation/runner.h"

#include <utility>

#include "platform/core/node.h"

namespace ak {

Runner* Runner::GetInstance() {
  // The Ref tests false before first use and again once the component is destroyed, so both cases
  // build a new host here.
  if (!_instance) {
    Node* node = Node::Create("Runner");
    // Keeps the node through scene loads; otherwise the tasks hosted on it would end with the
    // scene.
    node->DontDestroyOnLoad();
    _instance = node->AddComponent<Runner>();
  }
  return _instance.get();
}

Runner::RunInfoPtr Runner::Delay(float seconds, RunInfo::Callback callback, bool skipAddToList) {
  RunInfoPtr info = RunInfo::Create(GetInstance());
  info->SetType(RunInfoType::Delay).SetDelay(seconds).SetCallback(std::move(callback));
  // Must come before Start, which lists the record unless the flag is already set.
  if (skipAddToList) info->SkipAdd();
  info->Start();
  return info;
}

Runner::RunInfoPtr Runner::DelayOneFrame(RunInfo::Callback callback) {
  RunInfoPtr info = RunInfo::Create(GetInstance());
  info->SetType(RunInfoType::DelayOneFrame).SetCallback(std::move(callback)).Start();
  return info;
}

Runner::RunInfoPtr Runner::WaitCondition(RunInfo::Condition condition, RunInfo::Callback callback) {
  RunInfoPtr info = RunInfo::Create(GetInstance());
  info->SetType(RunInfoType::WaitCondition)
      .SetCondition(std::move(condition))
      .SetCallback(std::move(callback))
      .Start();
  // If the condition was already true, the task has finished by now, yet the record is returned
  // and listed like the others.
  return info;
}

Runner::RunInfoPtr Runner::Repeat(float interval, RunInfo::Callback callback) {
  RunInfoPtr info = RunInfo::Create(GetInstance());
  info->SetType(RunInfoType::Repeat).SetInterval(interval).SetCallback(std::move(callback)).Start();
  return info;
}

Runner::RunInfoPtr Runner::Update(RunInfo::Callback callback) {
  RunInfoPtr info = RunInfo::Create(GetInstance());
  info->SetType(RunInfoType::Update).SetCallback(std::move(callback)).Start();
  return info;
}

Runner::RunInfoPtr Runner::FixedUpdate(RunInfo::Callback callback) {
  RunInfoPtr info = RunInfo::Create(GetInstance());
  info->SetType(RunInfoType::FixedUpdate).SetCallback(std::move(callback)).Start();
  return info;
}

Runner::RunInfoPtr Runner::Lerp(float time, Easings::Functions easing,
                                RunInfo::LerpCallback lerpCallback) {
  RunInfoPtr info = RunInfo::Create(GetInstance());
  info->SetType(RunInfoType::Lerp)
      .SetLerpTime(time)
      .SetEasingFunction(easing)
      .SetLerpCallback(std::move(lerpCallback))
      .Start();
  // The callback gets an eased fraction, not a value in the caller's range: for a range of 10 to
  // 20, a fraction of 0.5 means 15.
  return info;
}

Runner::RunInfoPtr Runner::Lerp(float time, RunInfo::LerpCallback lerpCallback) {
  return Lerp(time, Easings::Functions::Linear, std::move(lerpCallback));
}

void Runner::AddRunInfo(const RunInfoPtr& runInfo) {
  // There is no check for duplicates, so a record started twice is listed twice.
  if (runInfo && !runInfo->IsSkipAdd()) _runInfos.push_back(runInfo);
}

void Runner::StopAll() {
  // Taken out first: stopping a routine releases its callbacks, and whatever they held going
  // away must not find the list half walked.
  std::vector<RunInfoPtr> infos = std::move(_runInfos);
  // A moved-from vector is only guaranteed to be valid, not empty, so it is cleared explicitly. A
  // task started while the loop below runs goes into this fresh list and is not stopped by this
  // call.
  _runInfos.clear();
  for (const RunInfoPtr& info : infos) info->Stop();
}

}  // namespace ak
