// Running a program through its scripted front end, each run in a directory
// of its own.
#pragma once
#include <string>
#include <vector>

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
};
Run run(const std::string& exe, const std::string& dir, const std::string& keys, const Options& opt);

std::string readFile(const std::string& path);
// A text file the programs write (the result file): checks that every line
// ends in CR LF and gives the text with "\n" line ends.
std::string readTextFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
bool exists(const std::string& path);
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
