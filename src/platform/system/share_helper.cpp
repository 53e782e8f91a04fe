#include "platform/system/share_helper.h"

namespace ak {
namespace {

std::shared_ptr<IShareSheet>& Sheet() {
  static std::shared_ptr<IShareSheet> sheet = std::make_shared<HeadlessShareSheet>();
  return sheet;
}

}  // namespace

ShareResult HeadlessShareSheet::ShareText(const std::string& subject, const std::string& text) {
  _subject = subject;
  _clipboard = text;
  ++_shares;
  return ShareResult::CopiedToClipboard;
}

ShareResult ShareHelper::ShareText(const std::string& text) {
  // Hold the sheet for the call: a sheet that swaps itself out must not die under its own feet.
  std::shared_ptr<IShareSheet> sheet = Sheet();
  return sheet->ShareText(Subject, text);
}

IShareSheet& ShareHelper::SetShareSheet(std::shared_ptr<IShareSheet> sheet) {
  Sheet() = sheet ? std::move(sheet) : std::make_shared<HeadlessShareSheet>();
  return *Sheet();
}

IShareSheet& ShareHelper::shareSheet() {
  return *Sheet();
}

}  // namespace ak
