/*
 * Builds a plain-text send intent through the bridge, wraps it in a chooser and starts it, logging
 * and returning Failed when a step yields nothing.
 */
#include "platform/system/android_share_sheet.h"

#if defined(__ANDROID__)

#include "platform/system/log.h"

namespace ak {

ShareResult AndroidShareSheet::ShareText(const std::string& subject, const std::string& text) {
  // A missing bridge also gives a null intent, so the one check below lets the later bridge calls
  // go unguarded.
  std::unique_ptr<IAndroidIntent> intent = _bridge ? _bridge->NewIntent() : nullptr;
  if (!intent) {
    Log::Error("Sharing failed: the Android intent class cannot be reached.");
    return ShareResult::Failed;
  }
  intent->SetAction(_bridge->IntentConstant("ACTION_SEND"));
  intent->SetType("text/plain");
  intent->PutExtra(_bridge->IntentConstant("EXTRA_SUBJECT"), subject);
  intent->PutExtra(_bridge->IntentConstant("EXTRA_TEXT"), text);
  std::unique_ptr<IAndroidIntent> chooser = _bridge->CreateChooser(*intent, "");
  if (!chooser || !_bridge->StartActivity(*chooser)) {
    Log::Error("Sharing failed: no activity to show the share sheet on.");
    return ShareResult::Failed;
  }
  // Reports that the chooser was started, not that anything was shared.
  return ShareResult::SheetOpened;
}

}  // namespace ak

#endif  // __ANDROID__
