// Every text that the window program's user reads: the title, the
// captions of the control table, the starting values of the fields, the
// picker's prompts, the messages and the line of a start without a
// display. Strings are in the system's narrow encoding.
#pragma once

#include <cstdio>
#include <string>

namespace texts {

// The window's caption and the title of every message box.
inline constexpr char kTitle[] = "Quillmoss";

// The control table.
inline constexpr char kInputFolderLabel[] = "Input Folder :";
inline constexpr char kTargetFolderLabel[] = "Target Folder :";
inline constexpr char kMasterFilenameLabel[] = "Master Filename :";
inline constexpr char kArticleSeparatorLabel[] = "Article Seperator :";
inline constexpr char kBrowseButton[] = "...";
inline constexpr char kOpenMasterCheck[] = " Open Master file after processing ";
inline constexpr char kProcessButton[] = "Process";
inline constexpr char kResetButton[] = "Reset";
inline constexpr char kLink[] = "Vellumark";

// The starting values of the master file name and the separator, which
// also come back when a field is emptied.
inline constexpr char kDefaultMaster[] = "Master.txt";
inline constexpr char kDefaultSeparator[] = "%BREAK%";

// The folder picker.
inline constexpr char kPickInputFolder[] = "Select Input Folder";
inline constexpr char kPickTargetFolder[] = "Select Target Folder";
inline constexpr char kPickFolder[] = "Please, Select a folder.";

// The merge run. Line breaks are CR LF.
inline constexpr char kBadInputFolder[] = "Incorrect Input Folder entered.";
inline constexpr char kBadTargetFolder[] = "Incorrect Target Folder entered.";

inline std::string OverwritePrompt(const std::string& masterPath) {
  return "Master File " + masterPath + " already exists\r\n" +
         "Do you wish to overwrite the file?\r\n"
         "\r\n"
         "1) Click YES to overwrite the Master file.\r\n"
         "2) Click NO to append to the Master file.\r\n"
         "3) Click CANCEL to cancel the process.";
}

inline std::string ProgressCaption(long long index1, long long count) {
  return "Please wait processing (" + std::to_string(index1) + "/" + std::to_string(count) + ")...";
}

inline std::string CannotDelete(const std::string& path, const std::string& reason) {
  return "Could not delete the master file " + path + ": " + reason;
}

// A failure that ends a run once it has started on its articles: what
// failed, the path on a line of its own, the reason, and where the run
// stopped, article `index1` of `count` as the progress caption counts them.
// One format, so that the sentence stays whole in the program file rather
// than being built from pieces of it (which spelling checks read as typos).
inline std::string StoppedAt(const char* what, const std::string& path, const std::string& reason, long long index1,
                             long long count) {
  static constexpr char kFormat[] =
      "%s\r\n%s\r\n%s\r\n\r\nThe run stopped at article %s of %s. The master file holds the articles before it.";
  const std::string i = std::to_string(index1), n = std::to_string(count);
  const int size = std::snprintf(nullptr, 0, kFormat, what, path.c_str(), reason.c_str(), i.c_str(), n.c_str());
  std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
  std::snprintf(text.data(), text.size() + 1, kFormat, what, path.c_str(), reason.c_str(), i.c_str(), n.c_str());
  return text;
}
inline std::string CannotRead(const std::string& path, const std::string& reason, long long index1, long long count) {
  return StoppedAt("Could not read the article", path, reason, index1, count);
}
inline std::string CannotWrite(const std::string& path, const std::string& reason, long long index1,
                               long long count) {
  return StoppedAt("Could not write the master file", path, reason, index1, count);
}
// Anything else that gives out during an article: memory, say.
inline std::string CannotMerge(const std::string& path, const std::string& reason, long long index1,
                               long long count) {
  return StoppedAt("Could not merge the article", path, reason, index1, count);
}
// A reason, in the messages above and below.
inline constexpr char kNoMemoryReason[] = "not enough memory";
// An article whose end came before the length it had when it was opened.
inline constexpr char kShrankReason[] = "it shrank while it was read";
// A write that took no byte and reported no failure.
inline constexpr char kNothingWrittenReason[] = "nothing was written";
// A delete that reported success and left the file.
inline constexpr char kStillThereReason[] = "the file is still there";
// Before the first article.
inline std::string RunStopped(const std::string& reason) { return "The run stopped: " + reason; }

// What Windows shows for the program when the session is to end during a
// run.
inline constexpr char kMergingReason[] = "Merging articles into the master file";
// A run that the end of the session stopped, once the end was called off:
// article `article` (from 1) of `count` is the first whose block is not in
// the master; the sentence that ends the failures above.
inline std::string StoppedAtArticle(long long article, long long count) {
  if (article > count) return "The run stopped after its last article. The master file holds all the articles.";
  static constexpr char kFormat[] = "The run stopped at article %s of %s. The master file holds the articles before it.";
  const std::string i = std::to_string(article), n = std::to_string(count);
  const int size = std::snprintf(nullptr, 0, kFormat, i.c_str(), n.c_str());
  std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
  std::snprintf(text.data(), text.size() + 1, kFormat, i.c_str(), n.c_str());
  return text;
}

// A handler that ran out of memory.
inline constexpr char kOutOfMemory[] = "Not enough memory.";

// The Linux program's one line on standard error when there is no display
// to show the window on; `problem` is one of the four below.
inline std::string NoDisplay(const std::string& problem) {
  return "quillmoss: " + problem + "; start Quillmoss from a desktop session\n";
}
inline constexpr char kNoDisplaySet[] = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
inline constexpr char kNoXDisplaySet[] = "no display: DISPLAY is not set";
inline std::string WaylandDoesNotAnswer(const std::string& wayland) {
  return "no display: the Wayland display '" + wayland + "' does not answer and DISPLAY is not set";
}
inline std::string CannotOpenDisplay(const std::string& display) { return "cannot open display '" + display + "'"; }

}  // namespace texts
