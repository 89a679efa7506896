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
  rt.NoEventsToPump();
  rt.answers.push_back(forms::Answer::Yes);
  app::FrmMain frm(rt);
  frm.Initialize();
  frm.txtInputFolder->SetText(argv[2]);
  frm.txtTargetFolder->SetText(argv[3]);
  frm.pieceSize = std::strtoul(argv[1], nullptr, 10);
  return frm.cmdProcess_Click() == merge::RunOutcome::Completed ? 0 : 2;
}
