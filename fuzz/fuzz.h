// What every fuzz target of the suite shares: the checks that end a run
// with a report, the record reader over a program's layout, and the run of a
// whole program in a fresh directory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "layout.h"
#include "store.h"
#include "textreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace fuzz {

// Ends the run with a report on standard error when `ok` is false (libFuzzer
// keeps the input as a crash; the corpus replay fails).
void require(bool ok, const char* what, const std::string& detail = {});

// The lines of a text as the text reader counts them: a last line without a
// line end counts, an empty text has none.
long lineCount(std::string_view bytes);

// Records read from a text in a layout: each record's bytes in order, then
// how the reading ended.
struct Reading {
  std::vector<std::string> records;
  bool bad = false;
  long badLine = 0;
};
using Reader = std::function<Reading(std::string_view text)>;
// The data-file line of a record's bytes, without the line end.
using Writer = std::function<std::string(const std::string& record)>;

template <class Rec>
Reader readerOf(const kit::Layout<Rec>& layout) {
  return [&layout](std::string_view text) {
    Reading out;
    kit::TextReader in;
    in.openText(std::string(text));
    for (;;) {
      Rec r;
      long badLine = 0;
      kit::TextReader::Got g = layout.read(in, r, badLine);
      if (g == kit::TextReader::End) break;
      if (g == kit::TextReader::Bad) {
        out.bad = true;
        out.badLine = badLine;
        break;
      }
      out.records.emplace_back(reinterpret_cast<const char*>(&r), sizeof r);
    }
    return out;
  };
}
template <class Rec>
Writer writerOf(const kit::Layout<Rec>& layout) {
  return [&layout](const std::string& bytes) {
    Rec r;
    require(bytes.size() == sizeof r, "a record of the wrong size");
    std::memcpy(static_cast<void*>(&r), bytes.data(), sizeof r);
    std::string line;
    layout.writeLine(line, r);
    return line;
  };
}

// The round trip of a layout over `text`: every record read without a fault
// writes back as a line that reads again to the same bytes, and a reported
// fault names a line of the text. Without a writer (a layout never written)
// only the fault's line is checked.
void checkRoundTrip(const Reader& read, const Writer& write, std::string_view text);
// Code-page-866 data-file lines as the write-back writes them: in UTF-8 when
// the code-page bytes would be read as UTF-8.
std::string asWrittenBack(std::string lines);

// A file operation of a program driven by a file whose contents are fuzzed.
struct FileOp {
  std::string name;       // the target's name part: "udal", "dopoln", "modif"
  std::string keys;       // keys after the data file name, ending with the typed file name and Enter
  std::string fileName;   // the name typed in `keys`
  std::string kind;       // the file's kind in the stop note ("удаления", code page 866)
  // In the program's own process: the operation (its menu item) and the keys
  // it takes up to the file name. Set for the operations that do not make
  // the groups grow (deletions, modifications): they run a million times.
  std::function<void()> run = nullptr;
  std::string runKeys;
};

#ifndef FUZZ_PROGRAM_PATH
#define FUZZ_PROGRAM_PATH ""
#define FUZZ_EXAMPLES_DIR ""
#endif

// What the targets need of one program.
struct Program {
  std::string name;                 // the program's folder
  std::string binary = FUZZ_PROGRAM_PATH;    // the program's executable (set by the build)
  std::string examples = FUZZ_EXAMPLES_DIR;  // its example files, copied into every run's directory
  std::string dataFile;             // the small fixed data file, from the examples
  bool typesName = true;            // the data file name is typed first
  bool writesBack = true;           // the data file is written back (else it never changes)
  Reader read;                      // the data file's layout
  Writer write;
  std::vector<FileOp> fileOps;
  kit::StoreBase* store = nullptr;  // the program's group store
};
// Defined by each program's descriptor (fuzz/programs/<prog>.cpp).
const Program& program();

// One run of the program's binary in a new directory holding the program's
// example files, `keys` as its standard input, and `extra` files put there
// first. Checks what must hold after every run (exit status, sanitizer
// reports, a hang, the working files left, the directory, the data file)
// and gives what the run showed and wrote.
struct Outcome {
  std::string screens;  // standard output (UTF-8)
  std::string result;   // rezult.rez (code page 866), empty when none
};
Outcome runProgram(const Program& p, const std::string& keys,
                   const std::vector<std::pair<std::string, std::string>>& extra = {});

// The numbers of the lines named by "Ошибка в строке N файла <kind>" notes in a text (code page 866).
std::vector<long> stopLines(const std::string& cp866, const std::string& kind);

// Adds a feature for libFuzzer's guidance (a run that showed something new);
// nothing outside a libFuzzer build.
void feature(uint64_t hash);

}  // namespace fuzz
