// The window as the run tests drive it: headless, over real folders In and
// Out and the fault file system, with the progress captions recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frmMain.h"
#include "fault_fs.h"
#include "forms/headless/headless.h"
#include "tmpdir.h"

namespace qmtest {

class RunFixture : public ::testing::Test {
 protected:
  RunFixture() : frm(rt, fsys::SystemLister(), fs) {
    frm.Initialize();
    frm.Load();
    rt.onCaption = [this](const std::string& name, const std::string& c) {
      if (name == "lblWait") captions.push_back(c);
    };
    in = root.Sub("In");
    out = root.Sub("Out");
  }

  // A stop that a test raised ends with it.
  ~RunFixture() override { forms::StopFlag() = 0; }

  bool AllButtons(bool on) const {
    for (auto* b : {frm.cmdInputFolder, frm.cmdTargetFolder, frm.cmdReset, frm.cmdProcess})
      if (b->Enabled() != on) return false;
    return true;
  }

  TempDir root;
  FaultFs fs;
  forms::headless::HeadlessRuntime rt;
  app::FrmMain frm;
  std::string in, out;
  std::vector<std::string> captions;
};

}  // namespace qmtest
