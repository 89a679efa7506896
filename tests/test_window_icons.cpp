/*
 * Checks that Load, and not Initialize, asks the runtime once for the icons of group AAA, for the
 * owner too, and does so before Label5 turns link blue. The hook reads the label's colour at the
 * moment of the request.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frmMain.h"
#include "forms/headless/headless.h"

namespace {

TEST(WindowIcons, LoadGivesIconsBeforeColouringTheLink) {
  forms::headless::HeadlessRuntime rt;
  app::FrmMain frm(rt);
  std::vector<std::string> seen;
  rt.onIcons = [&](const std::string& group, bool alsoOwner) {
    const bool blue = frm.Label5->ForeColor() == app::kLinkBlue;
    seen.push_back(group + (alsoOwner ? " also-owner" : "") + (blue ? " after the link" : ""));
  };
  frm.Initialize();
  EXPECT_TRUE(seen.empty());
  frm.Load();
  EXPECT_EQ(seen, std::vector<std::string>{"AAA also-owner"});
  EXPECT_EQ(frm.Label5->ForeColor(), app::kLinkBlue);
}

}  // namespace
