// Text files in code page 866, read field by field in one pass: a CR LF pair
// (and a lone LF) is one line end. The file is read in blocks, so memory does
// not grow with its size.
#pragma once
#include <cstddef>
#include <string>

namespace kit {

class TextReader {
 public:
  enum Got { Ok, End, Bad };

  TextReader() = default;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  ~TextReader();

  // Opens a file (never a folder); false when it cannot be read.
  bool open(const std::string& fsPath);
  void openText(std::string text);  // reads from a string (tests)

  bool atEnd() { return !ensure(1); }
  long line() const { return line_; }
  // The error of the file's reading (errno), 0 when none: the file could not
  // be read to its end.
  int readError() const { return error_; }

  // A decimal integer with an optional sign, after blanks; after line ends too
  // when `crossLines`. End when the file ends first; Bad when something else
  // than a digit stands there (or a line end, unless `crossLines`), or when
  // its value needs more than 18 digits.
  Got number(long& v, bool crossLines);
  // Up to `width` characters from here, stopping before a line end. Bad for
  // a NUL among them.
  Got column(std::string& s, std::size_t width);
  // One blank-delimited word (blanks and line ends before it skipped). End
  // when the file ends first; Bad for a NUL in it.
  Got word(std::string& w);
  // The same word where it must stand on the current line: only blanks are
  // skipped before it; Bad when the line ends first, End when the file does.
  Got wordOnLine(std::string& w);
  // Consumes one character (a line end counts as one).
  void skipOne();
  // Consumes the rest of the line and its line end.
  void skipLine();
  // Consumes blanks, tabs and stray CRs; then a line end (consumed) or the end of the
  // file gives true, anything else false.
  bool endOfLine();
  // True when only blanks and line ends remain.
  bool onlyBlanksLeft();
  // True when white space (or the end of the text) comes next: what was
  // read before ended a word.
  bool atDelimiter();

 private:
  // At least `n` characters after pos_ in the buffer, reading on as needed;
  // false when the text ends before.
  bool ensure(std::size_t n);
  char at(std::size_t i) const { return buf_[pos_ + i]; }

  int fd_ = -1;
  std::string buf_;     // line ends already reduced to '\n'
  std::size_t pos_ = 0;
  bool pendingCr_ = false;  // a CR that ended the last block
  bool eof_ = true;
  int error_ = 0;
  long line_ = 1;
};

}  // namespace kit
