// ShareHelper: every text goes to the sheet in use with the subject "Share by" (an empty text
// too), and the result says what happened; the headless sheet is a clipboard in memory.
#include "platform/system/share_helper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ak {
namespace {

class RecordingSheet final : public IShareSheet {
 public:
  ShareResult ShareText(const std::string& subject, const std::string& text) override {
    shared.push_back({subject, text});
    return ShareResult::SheetOpened;
  }
  std::vector<std::pair<std::string, std::string>> shared;
};

TEST(ShareHelper, TheHeadlessSheetCopiesTheTextWithTheSubject) {
  auto& sheet = static_cast<HeadlessShareSheet&>(ShareHelper::SetShareSheet(nullptr));
  for (const std::string text : {"Play Archer Keep: https://example.org/ak", ""}) {
    EXPECT_EQ(ShareHelper::ShareText(text), ShareResult::CopiedToClipboard) << text;
    EXPECT_EQ(sheet.clipboard(), text);
    EXPECT_EQ(sheet.lastSubject(), "Share by");
  }
  EXPECT_EQ(sheet.shares(), 2);
}

TEST(ShareHelper, AnInstalledSheetTakesOverUntilReset) {
  auto recording = std::make_shared<RecordingSheet>();
  ShareHelper::SetShareSheet(recording);
  EXPECT_EQ(ShareHelper::ShareText(""), ShareResult::SheetOpened);
  ASSERT_EQ(recording->shared.size(), 1u);
  EXPECT_EQ(recording->shared[0].first, "Share by");
  EXPECT_EQ(recording->shared[0].second, "");
  ShareHelper::SetShareSheet(nullptr);
  EXPECT_EQ(ShareHelper::ShareText("x"), ShareResult::CopiedToClipboard);
  EXPECT_EQ(recording->shared.size(), 1u);
}

}  // namespace
}  // namespace ak
