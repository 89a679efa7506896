// Start-up: the main window is the first and only thing the program makes.
#include "app/frmMain.h"
#include "forms/platform.h"

int main(int argc, char** argv) {
  std::unique_ptr<forms::Runtime> runtime = forms::CreatePlatformRuntime(argc, argv);
  if (!runtime) return 1;  // no window can be shown; the backend said why
  app::FrmMain frm(*runtime);
  return frm.Run();
}
