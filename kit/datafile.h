// Text files in code page 866 with CR LF line ends: the reader the loaders use,
// the loader skeleton, and the write-back that replaces a data file safely.
#pragma once
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "groupfile.h"

namespace kit {

// Reads a text file field by field. A CR LF pair (and a lone LF) is one line end.
class TextReader {
 public:
  enum Got { Ok, End, Bad };

  bool open(const std::string& fsPath);
  void openText(std::string text);  // reads from a string (tests, addition files)

  bool atEnd() const { return pos_ >= text_.size(); }
  long line() const { return line_; }

  // A decimal integer with an optional sign, after blanks; after line ends too
  // when `crossLines`. End when the file ends first; Bad when something else
  // than a digit stands there (or a line end, unless `crossLines`).
  Got number(long& v, bool crossLines);
  // Up to `width` characters from here, stopping before a line end; the field
  // gets at most N-1 of them and is NUL-terminated and zero-filled.
  template <std::size_t N>
  void column(char (&field)[N], std::size_t width) {
    std::string s = columnText(width);
    std::memset(field, 0, N);
    std::memcpy(field, s.data(), s.size() < N - 1 ? s.size() : N - 1);
  }
  std::string columnText(std::size_t width);
  // One blank-delimited word (blanks and line ends before it skipped). End
  // when the file ends first.
  Got word(std::string& w);
  // Consumes one character (a line end counts as one).
  void skipOne();
  // Consumes the rest of the line and its line end.
  void skipLine();
  // True when only blanks and line ends remain.
  bool onlyBlanksLeft() const;

 private:
  std::string text_;
  std::size_t pos_ = 0;
  long line_ = 1;
};

// What a load did.
struct LoadOutcome {
  bool opened = false;
  int count = 0;      // records stored
  long badLine = 0;   // line of a record that could not be read; 0 when none
};

// One record from the reader into the buffer: Ok, End (no record begins), Bad.
template <class Rec>
using RecordReader = std::function<TextReader::Got(TextReader&, Rec&)>;

// The loader: reads records until the end of the file and hands each to
// store(), which does the program's checks, group append and counters and
// says whether the record was stored; with `echo` each stored record is
// written as a table row to the screen stream and then to the result stream.
// A record that cannot be read ends the load.
template <class Rec>
LoadOutcome loadRecords(const std::string& fsPath, Rec& buf, const RecordReader<Rec>& readOne,
                        const std::function<bool()>& store, bool echo,
                        std::ostream& (*row)(std::ostream&, const Rec&), std::ostream& screenOut,
                        std::ostream& resultOut) {
  LoadOutcome out;
  TextReader in;
  if (!in.open(fsPath)) return out;
  out.opened = true;
  for (;;) {
    std::memset(static_cast<void*>(&buf), 0, sizeof buf);
    TextReader::Got g = readOne(in, buf);
    if (g == TextReader::End) break;
    if (g == TextReader::Bad) {
      out.badLine = in.line();
      break;
    }
    if (!store()) continue;
    ++out.count;
    if (echo) {
      row(screenOut, buf);
      row(resultOut, buf);
    }
  }
  return out;
}

// True for a file that can be opened for reading (and is no folder).
bool canRead(const std::string& fsPath);

// Replaces a file by new contents without ever leaving it half written: the
// text goes to a new file beside it, which takes the old file's permissions
// and is renamed over it. On failure the old file is untouched and `error`
// says why.
bool replaceFile(const std::string& fsPath, const std::string& contents, std::string& error);

// The write-back: every group in registry order, every record of its group
// file in file order, one line each (line() writes the fields; the CR LF is
// added here), into the data file.
template <class Key, class Rec, class NameOf>
bool writeBack(const std::string& fsPath, const Registry<Key>& reg, NameOf nameOf, Rec& buf,
               void (*line)(std::ostream&, const Rec&), std::string& error) {
  std::ostringstream text;
  for (const Key& k : reg.keys())
    forEachRecord(nameOf(k), buf, [&] {
      line(text, buf);
      text << "\r\n";
    });
  return replaceFile(fsPath, text.str(), error);
}

}  // namespace kit
