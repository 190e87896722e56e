// Text files in code page 866, read field by field in one pass: a CR LF pair
// (and a lone LF) is one line end. The file is read in blocks, so memory does
// not grow with its size.
#pragma once
#include <cstddef>
#include <cstring>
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
  // Consumes one character (a line end counts as one).
  void skipOne();
  // Consumes the rest of the line and its line end.
  void skipLine();
  // Consumes blanks, tabs and stray CRs; then a line end (consumed) or the end of the
  // file gives true, anything else false.
  bool endOfLine();
  // True when only blanks and line ends remain.
  bool onlyBlanksLeft();

 private:
  // At least `n` characters after pos_ in the buffer, reading on as needed;
  // false when the text ends before.
  bool ensure(std::size_t n) { return end_ - pos_ >= n || fill(n); }
  bool fill(std::size_t n);
  char at(std::size_t i) const { return buf_[pos_ + i]; }

  int fd_ = -1;
  // [pos_, end_) is unread, and a NUL stands at end_. The CR of a CR LF
  // stays in the buffer; a column stops before it and skipOne() takes the
  // pair as one.
  std::string buf_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool eof_ = true;
  int error_ = 0;
  long line_ = 1;
};

// The two readers of every record field, here so that a record's reader
// takes them in line. Their scans stop at the NUL kept after the text in the
// buffer and then look whether the buffer's end was reached.

inline TextReader::Got TextReader::number(long& v, bool crossLines) {
  for (;;) {  // blanks (and line ends) first, over as many blocks as they take
    const char* p = buf_.data() + pos_;
    const char* q = p;
    for (;; ++q) {
      char c = *q;
      if (c == ' ' || (c >= '\t' && c <= '\r' && c != '\n')) continue;  // ' ', '\t', '\v', '\f', '\r'
      if (c == '\n' && crossLines) {
        ++line_;
        continue;
      }
      break;
    }
    pos_ += std::size_t(q - p);
    if (pos_ < end_) break;
    if (!fill(1)) return End;
  }
  bool neg = false;
  if (at(0) == '-' || at(0) == '+') {
    neg = at(0) == '-';
    ++pos_;
  }
  if (!ensure(1) || at(0) < '0' || at(0) > '9') return Bad;
  constexpr std::size_t kMostDigits = 18;
  unsigned long long acc = 0;  // wraps harmlessly past kMostDigits: then the number is refused
  std::size_t digits = 0;
  for (;;) {
    const char* p = buf_.data() + pos_;
    const char* q = p;
    for (unsigned d; (d = unsigned(static_cast<unsigned char>(*q)) - unsigned('0')) <= 9; ++q) acc = acc * 10 + d;
    pos_ += std::size_t(q - p);
    digits += std::size_t(q - p);
    if (pos_ < end_ || !ensure(1) || at(0) < '0' || at(0) > '9') break;
  }
  if (digits > kMostDigits) return Bad;
  v = neg ? -static_cast<long>(acc) : static_cast<long>(acc);
  return Ok;
}

inline TextReader::Got TextReader::column(std::string& s, std::size_t width) {
  ensure(width + 1);  // one more to see whether a CR ends the line; near the end fewer may be there
  std::size_t have = end_ - pos_;
  std::size_t n = have < width ? have : width;
  const char* p = buf_.data() + pos_;
  if (const void* nl = std::memchr(p, '\n', n)) {
    n = std::size_t(static_cast<const char*>(nl) - p);
    if (n > 0 && p[n - 1] == '\r') --n;  // the CR of a CR LF
  } else if (n > 0 && n < have && p[n - 1] == '\r' && p[n] == '\n') {
    --n;
  }
  s.assign(p, n);
  pos_ += n;
  return std::memchr(p, '\0', n) ? Bad : Ok;
}

}  // namespace kit
