// ShareHelper: offers a piece of text to the platform's share sheet. Which sheet that is comes
// from the backend: the window backend on a desktop puts the text on the clipboard, an Android
// build opens the system share sheet (android_share_sheet.h), and the headless default keeps the
// text in memory as a desktop clipboard would. The result tells the caller what happened, so the
// UI can show the right notice ("copied to the clipboard") itself. Main thread only.
#pragma once

#include <memory>
#include <string>

namespace ak {

enum class ShareResult {
  SheetOpened,        // the system's share sheet took over; nothing reports back
  CopiedToClipboard,  // no share sheet here: the text is on the clipboard
  Failed,             // nothing could take the text (an error line says why)
};

class IShareSheet {
 public:
  virtual ~IShareSheet() = default;
  virtual ShareResult ShareText(const std::string& subject, const std::string& text) = 0;
};

// The headless sheet: a clipboard in memory.
class HeadlessShareSheet final : public IShareSheet {
 public:
  ShareResult ShareText(const std::string& subject, const std::string& text) override;
  const std::string& clipboard() const { return _clipboard; }
  const std::string& lastSubject() const { return _subject; }
  int shares() const { return _shares; }

 private:
  std::string _clipboard;
  std::string _subject;
  int _shares = 0;
};

class ShareHelper {
 public:
  // The subject every shared text carries.
  static constexpr const char Subject[] = "Share by";

  // Offers `text` (also an empty one) with the subject "Share by".
  static ShareResult ShareText(const std::string& text);

  // Null puts a fresh headless sheet back. Returns the sheet in use.
  static IShareSheet& SetShareSheet(std::shared_ptr<IShareSheet> sheet);
  static IShareSheet& shareSheet();
};

}  // namespace ak
