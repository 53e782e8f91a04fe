// AndroidShareSheet: the share sheet of an Android build, an ACTION_SEND intent of type
// "text/plain" wrapped in a chooser and started on the current activity. The JNI side (the
// android.content.Intent class and the activity) sits behind IAndroidIntentBridge, which the
// Android backend implements. Compiled for Android only.
#pragma once

#if defined(__ANDROID__)

#include <memory>
#include <string>

#include "platform/system/share_helper.h"

namespace ak {

// One android.content.Intent object on the Java side.
class IAndroidIntent {
 public:
  virtual ~IAndroidIntent() = default;
  virtual void SetAction(const std::string& action) = 0;
  virtual void SetType(const std::string& type) = 0;
  virtual void PutExtra(const std::string& key, const std::string& value) = 0;
};

class IAndroidIntentBridge {
 public:
  virtual ~IAndroidIntentBridge() = default;
  // new Intent() with no constructor arguments; null when the class cannot be reached.
  virtual std::unique_ptr<IAndroidIntent> NewIntent() = 0;
  // The value of a static String constant of the Intent class (ACTION_SEND, EXTRA_TEXT, …).
  virtual std::string IntentConstant(const std::string& name) = 0;
  // Intent.createChooser(intent, title).
  virtual std::unique_ptr<IAndroidIntent> CreateChooser(IAndroidIntent& intent,
                                                        const std::string& title) = 0;
  // currentActivity.startActivity(intent); false when there is no activity.
  virtual bool StartActivity(IAndroidIntent& intent) = 0;
};

class AndroidShareSheet final : public IShareSheet {
 public:
  explicit AndroidShareSheet(std::shared_ptr<IAndroidIntentBridge> bridge)
      : _bridge(std::move(bridge)) {}
  ShareResult ShareText(const std::string& subject, const std::string& text) override;

 private:
  std::shared_ptr<IAndroidIntentBridge> _bridge;
};

}  // namespace ak

#endif  // __ANDROID__
