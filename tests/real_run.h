// One merge run on the real file system of this platform, in a fresh
// folder with "In" and "Out", through the headless window.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "app/frmMain.h"
#include "forms/headless/headless.h"
#include "tmpdir.h"

namespace qmtest {

inline const std::string kBlockX = "<p>x</p>\r\n\r\n%BREAK%\r\n\r\n";

class RealRun {
 public:
  RealRun() : frm(rt) {
    frm.Initialize();
    in = root.Sub("In");
    out = root.Sub("Out");
    TempDir::WriteFile(in + "x.txt", "x");
  }

  merge::RunOutcome Process(const std::string& input, const std::string& target, const std::string& master) {
    frm.txtInputFolder->SetText(input);
    frm.txtTargetFolder->SetText(target);
    frm.txtMasterFilename->SetText(master);
    return frm.cmdProcess_Click();
  }
  merge::RunOutcome Process(const std::string& master) { return Process(in, out, master); }

  // The names that the target folder holds.
  std::vector<std::string> OutNames() const {
    std::vector<std::string> names;
    for (const auto& e : stdfs::directory_iterator(out)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir root;
  forms::headless::HeadlessRuntime rt;
  app::FrmMain frm;
  std::string in, out;
};

}  // namespace qmtest
