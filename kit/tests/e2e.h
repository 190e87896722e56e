// Running a program through its scripted front end, each run in a directory
// of its own.
#pragma once
#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kit {
class LayoutBase;
}

namespace e2e {

struct Run {
  std::string screens;  // everything the program showed (UTF-8)
  std::string errors;   // its standard error (UTF-8)
  int status = -1;      // exit status; -1 when it had to be killed
};

// A new empty directory under the system's temporary directory.
std::string tempDir();
// Runs `exe` in `dir` with `keys` (UTF-8 text; "\n" is Enter, "\x1b" Esc) as its input.
Run run(const std::string& exe, const std::string& dir, const std::string& keys, int timeoutSeconds = 30);

struct Options {
  int timeoutSeconds = 30;
  long fileSizeLimit = 0;   // bytes a file may grow to (RLIMIT_FSIZE); 0 for none
  int signalAfterKeys = 0;  // send this signal once the keys are read, input left open
  std::string signalWhenShown;  // ... and once the screen shows this (UTF-8)
  std::vector<std::pair<std::string, std::string>> env;  // set for the program
};
Run run(const std::string& exe, const std::string& dir, const std::string& keys, const Options& opt);

// A program running in the background in `dir`, its keys fed through a pipe
// that stays open until finish(). What it shows is read through pipes, so a
// file size limit does not cut it.
class Process {
 public:
  Process(const std::string& exe, const std::string& dir, const Options& opt = {});
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();  // a program still running is killed

  void type(const std::string& keys);
  // Waits until the screen shows `utf8`; false when it did not in time, or
  // the program ended without showing it.
  bool waitShown(const std::string& utf8, int timeoutSeconds = 20);
  // Waits until `dir`/`name` is made (or renamed to that name); it wakes as
  // soon as it is, so a file that exists only for a moment is seen.
  bool waitFile(const std::string& name, int timeoutSeconds = 20);
  void signal(int sig);
  // Changes the size a file of the program may grow to; 0 for no limit.
  void setFileSizeLimit(long bytes);
  // Closes the input and waits for the end (killed after the timeout). The
  // status of a program killed by a signal is 128 + the signal, as a shell gives it.
  Run finish(int timeoutSeconds = 30);

 private:
  Run collect(int st, bool ended);
  void readOutput(int out, int err);
  pid_t pid_ = -1;
  int in_ = -1;
  std::string dir_;
  std::thread reader_;
  std::mutex m_;
  std::condition_variable shown_;  // more output, or its end
  bool ended_ = false;             // the program closed its output
  std::string out_, err_;
};

std::string readFile(const std::string& path);
// A text file the programs write (the result file): checks that every line
// ends in CR LF and gives the text with "\n" line ends.
std::string readTextFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
bool exists(const std::string& path);
// The lines of a text with CR LF line ends, without them (a last line without
// one is left out), in file order and sorted.
std::vector<std::string> crLfLines(const std::string& text);
std::vector<std::string> sortedLines(const std::string& text);
// A sample data file (`name` in the folder `samples`) loaded by `exe` and left
// at once with Esc: the run ends with status 0 and no error, and the file
// comes back with every one of its `lines` lines, regrouped.
void expectSampleComesBackGrouped(const std::string& exe, const std::string& samples, const std::string& name,
                                  std::size_t lines);
// What a new user meets first, for a program whose samples are in `samples`
// and whose data file there is `dataFile`:
// - its --help (UTF-8) names every column of every layout given (the data
//   file's first, then the other files' in the order the help tells them),
//   each by its label, in order;
// - the example of its --help runs as written in a copy of the samples and
//   ends with status 0, no group file left, as many lines in the data file as before.
std::string helpOf(const std::string& exe);
void expectHelpNamesEveryColumn(const std::string& exe, const std::vector<const kit::LayoutBase*>& layouts);
void expectHelpExampleRuns(const std::string& exe, const std::string& samples, const std::string& dataFile);
// Esc typed into the data file name (after a part of it) leaves at once with
// status 0: no file made or changed, though the keys after it would have
// named the data file.
// With `emptyLineLeaves` (a name read as a line) Enter alone does the same.
void expectEscAtNamePromptLeaves(const std::string& exe, const std::string& samples, const std::string& dataFile,
                                 bool emptyLineLeaves = false);
// A data file name typed wrong (`dataFile` with its last character dropped):
// after the screen one line on the standard error names the program, the
// name as typed, the reason, and the data file beside it that reads as one.
// `asked` false for a program that asks no name: the data file is then
// moved away to `<dataFile>.old`.
void expectMistypedNameSaid(const std::string& exe, const std::string& samples, const std::string& dataFile,
                            bool asked = true);

// Names of the files in `dir`, sorted.
std::vector<std::string> files(const std::string& dir);
// The group files and scratch file (*.typ) still in `dir`.
std::vector<std::string> groupFilesLeft(const std::string& dir);
// The last screen a run showed, and every screen in order.
std::string lastScreen(const Run& r);
std::vector<std::string> screens(const Run& r);
// Code page 866 text from a UTF-8 literal (u8"...") and back.
std::string cp(const char8_t* utf8);
std::string utf8(const std::string& cp866);
// A UTF-8 literal as std::string (to compare with what a run showed).
inline std::string u8s(const char8_t* s) { return reinterpret_cast<const char*>(s); }

}  // namespace e2e
