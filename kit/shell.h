// The program shell every program runs: title screen and data file name,
// report streams, load, menu loop, shut-down with write-back. A program gives
// only its parameters.
#pragma once
#include "cp.h"
#include <functional>
#include <string>
#include <vector>

#include "check.h"
#include "console.h"
#include "layout.h"
#include "store.h"
#include "textout.h"

namespace kit {

extern std::string FIDS;          // the data file name as typed (code page 866)
extern const char* const FRP;     // "rezult.rez"

// The data file as the shell opened it (read from its start through the
// descriptor the shell holds), for a loader that takes no arguments; valid
// from the start-up's load on.
FileSource dataSource();

// A typed (code-page-866) file name as the file system's name.
std::string fsName(const std::string& typed);

// Why a typed file name cannot be the file of `kind` ("данных",
// "дополнения", "удаления", "модификации"): it is one of the program's
// working files, by its name, through a link or as another name of the same
// file. Empty when it is none.
std::string workingFileRefusal(const std::string& typed, const std::string& kind);

// How the run's store reports: a failure said on the screen with a request
// for a key, the echo of a load to the screen and the result file, and the
// result file written in the data file's encoding.
StoreReports screenReports();

// Writes every header row but the last (the bottom border) with a line end,
// to the result file and then to the screen.
void shap(const std::vector<const char*>& rows);

// The same text to the screen and then to the result file, and the reverse.
void toScreenThenResult(const std::string& s);
void toResultThenScreen(const std::string& s);

enum class NameEntry { Line, Word, Fixed };

struct MenuItem {
  int key;
  std::function<void()> run;
  bool clearBefore = false;
  bool pause = true;  // wait for a key after the item
};

struct ShellConfig {
  int background = 0, foreground = 7;
  std::vector<std::string> title;     // the title screen texts in their order
  int promptAt = -1;                  // which of them asks for the name (-1: the last)
  NameEntry entry = NameEntry::Line;
  std::string fixedName;              // with NameEntry::Fixed
  std::size_t nameLimit = 12;         // characters of a typed data file name
  StoreBase* store = nullptr;         // the program's group store: loaded at start, written back at the end
  // The program's loader by its own name, `load(source, echo)`: the data
  // file is loaded through it without echo; nullptr: the store's own load.
  LoadOutcome (*load)(const FileSource& src, int echo) = nullptr;
  // The same for a loader that takes no arguments, `load()`: it loads
  // dataSource(). Set at most one of the two.
  LoadOutcome (*loadData)() = nullptr;
  std::string loadFailure;            // the message when the data file cannot be opened
  bool clearBeforeFailure = false;
  std::function<void()> afterLoad;
  std::function<void()> drawMenu;     // the menu screen, after the screen was cleared
  std::vector<MenuItem> items;
  bool writesBack = true;             // false where the program keeps the data file unchanged
  // What the load's own checks say of a record read (a note of --check; the
  // load itself says it on the screen and leaves the record out).
  RecordNote readNote;

  // What `PROGRAM --help` and the manual page say of the program, in code
  // page 866. Each part left empty has a default made from the rest.
  struct Help {
    // A text file the program reads: its columns are listed from the layout
    // its reader uses, so the help and the reader cannot disagree.
    struct File {
      std::string title{};               // the heading ("Файл удалений")
      std::string use{};                 // where it is asked for and what one entry does
      const LayoutBase* layout = nullptr;  // its entries' columns; nullptr: the data file's own
      std::string notes{};               // what else to know, paragraphs separated by "\n\n"
    };
    std::string program;             // the command's name (default: the name it was started by)
    std::string summary;             // one line: what it is (default: the longest title text)
    std::string about;               // what it keeps and does (default: the title texts)
    File data;                       // the data file: its layout and what to know of it
    std::string groupedBy;           // what the write-back groups the records by ("по номеру склада")
    std::vector<File> entries;       // the addition, deletion and modification files
    std::vector<std::string> menu;   // the menu, a line per key (default: the menu screen as drawn)
    std::vector<std::string> files;  // the other files it reads or writes, a line each
    std::string example;             // a scripted run on the sample data, as a shell command
    std::string exampleAbout;        // what the example does
    std::vector<std::string> seeAlso;  // programs that share its files: "staffdir(1) - ..."
  } help;
};

// Runs the whole program; returns the exit status.
int runShell(const ShellConfig& cfg);
// The same from main's arguments: "--help" and "--version" write their text
// to the standard output and give 0, any other argument is refused with
// status 2; without arguments the program runs.
int runShell(const ShellConfig& cfg, int argc, char** argv);
// The text of --help, code page 866, lines ending in '\n'.
std::string helpText(const ShellConfig& cfg, const std::string& program);

}  // namespace kit
