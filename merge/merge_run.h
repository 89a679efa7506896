// One merge run: the Process command, from the folder checks to the last
// appended block.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "forms/forms.h"
#include "fsys/files.h"
#include "fsys/lister.h"

namespace merge {

// The buttons that a run switches off while it lasts, and on again.
struct RunButtons {
  forms::Button& inputFolder;
  forms::Button& targetFolder;
  forms::Button& reset;
  forms::Button& process;
};

// What the run needs of the window. Fields are read again at every use.
struct WindowControls {
  forms::TextField& inputFolder;
  forms::TextField& targetFolder;
  forms::TextField& masterFilename;
  forms::TextField& articleSeparator;
  forms::CheckBox& openMaster;
  forms::Label& wait;
  forms::FileList& files;
  RunButtons buttons;
  forms::Runtime& runtime;
  // True once the window has been closed: the run stops after the block
  // it is working on.
  std::function<bool()> closed;
};

// Articles up to this size are read in one read and their block written
// in one write; larger ones are read and converted in pieces of this size,
// their output going to the master whenever about one piece has gathered.
inline constexpr size_t kPieceSize = 1 << 20;

// The articles of a run in which an LF stood without a CR before it, for
// a tool that tells the user why such lines were not split.
struct LoneLfTally {
  size_t articles = 0;
  std::string first;  // the first such article's path
};

// What a run tells a command-line tool besides its outcome.
struct RunNotes {
  LoneLfTally loneLf;
  // An article's output could not be taken back exactly: another program
  // shortened the master while the article went to it, so the master's
  // end may hold a partial block.
  bool masterChanged = false;
};

// Where a stop request ended a run: `article` (from 1) is the first
// article whose block is not in the master, of `count`. 0 and 0 when the
// run did not stop among its articles.
struct StopPoint {
  long long article = 0, count = 0;
};

struct RunSystem {
  fsys::Lister& lister;
  fsys::FileSystem& files;
  size_t pieceSize = kPieceSize;
  RunNotes* notes = nullptr;  // filled when set
  StopPoint* stopPoint = nullptr;  // set when the run stops
};

// How a run ended; the messages it shows are in forms/texts.h.
enum class RunOutcome {
  Completed,     // reached its end
  BadInput,      // the input folder cannot be listed (texts::kBadInputFolder)
  BadTarget,     // the target folder cannot be listed (texts::kBadTargetFolder)
  Cancelled,     // Cancel at the overwrite prompt
  Failed,        // a file could not be read, written or deleted
  WindowClosed,  // the window was closed while the run lasted
  Stopped,       // the program was asked to end at once (forms/stop.h)
};

// folder + name, with the separator supplied when the folder text lacks it.
std::string JoinPath(const std::string& folder, const std::string& name, char sep);

RunOutcome RunMerge(WindowControls& w, RunSystem& sys);

}  // namespace merge
