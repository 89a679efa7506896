// One merge run with a chosen piece size, to choose the size by
// measurement; otherwise as quillmoss-run, answering Yes to the prompt:
//   piece-bench PIECE_BYTES INPUT_FOLDER TARGET_FOLDER
#include <cstdio>
#include <cstdlib>

#include "app/frmMain.h"
#include "forms/headless/headless.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: piece-bench PIECE_BYTES INPUT_FOLDER TARGET_FOLDER\n");
    return 64;
  }
  forms::headless::HeadlessRuntime rt;
  rt.answers.push_back(forms::Answer::Yes);
  app::FrmMain frm(rt);
  frm.Initialize();
  frm.txtInputFolder->SetText(argv[2]);
  frm.txtTargetFolder->SetText(argv[3]);
  merge::RunWindow w{*frm.txtInputFolder,
                     *frm.txtTargetFolder,
                     *frm.txtMasterFilename,
                     *frm.txtArticleSeparator,
                     *frm.chkOpenMaster,
                     *frm.lblWait,
                     *frm.File1,
                     {frm.cmdInputFolder, frm.cmdTargetFolder, frm.cmdReset, frm.cmdProcess},
                     rt,
                     nullptr};
  merge::RunSystem sys{fsys::SystemLister(), fsys::SystemFileSystem(), std::strtoul(argv[1], nullptr, 10)};
  return merge::RunMerge(w, sys) == merge::RunOutcome::Completed ? 0 : 2;
}
