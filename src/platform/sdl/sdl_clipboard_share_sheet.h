// SdlClipboardShareSheet: sharing on a desktop, where there is no share sheet: the text goes to
// the system clipboard and the caller tells the player so.
#pragma once

#include "platform/system/share_helper.h"

namespace ak {

class SdlClipboardShareSheet final : public IShareSheet {
 public:
  ShareResult ShareText(const std::string& subject, const std::string& text) override;
};

}  // namespace ak
