// Text files in code page 866, read field by field in one pass: a CR LF pair
// (and a lone LF) is one line end. The file is read in blocks, so memory does
// not grow with its size.
//
// A file in UTF-8 is read as well: one quick pass over its bytes when it is
// opened decides. A file that begins with a byte-order mark, or that is
// well-formed UTF-8 as a whole and holds a character of more than one byte,
// is UTF-8; any other is code page 866 and read as it is. Each character of
// a UTF-8 file is read as its code-page-866 byte, so columns count
// characters; a character the code page has no place for (or bytes that are
// no UTF-8) reads as a NUL, which no field takes, and characterNote() says
// what stood there.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "cp866.h"

namespace kit {

// Where a text file comes from: a name, or a descriptor the caller holds
// (the data file, opened and locked once for the whole run; it is read from
// its start and stays open).
struct FileSource {
  std::string path;  // the file system's name (also what a message names)
  int fd = -1;       // the open file, or -1: the name is opened
  FileSource(std::string p) : path(std::move(p)) {}  // NOLINT: a name is a source
  FileSource(const char* p) : path(p) {}             // NOLINT
  FileSource(std::string p, int f) : path(std::move(p)), fd(f) {}
};

// Why a file cannot be read as a text file: an errno value, or kNotRegular
// for a device, a FIFO, a socket or a folder (never read: it may not end, or
// block the run).
inline constexpr int kNotRegular = -1;
// Opens a text file for reading without blocking and without following a
// link in place of `fd`; refuses anything but a regular file. A descriptor,
// or -1 with the reason in `why`.
int openRegular(const FileSource& src, int& why);

class TextReader {
 public:
  enum Got { Ok, End, Bad };

  TextReader() = default;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  ~TextReader();

  // Opens a regular file; false when it cannot be read, with the reason in
  // openError() (an errno value or kNotRegular).
  bool open(const FileSource& src);
  int openError() const { return openError_; }
  void openText(std::string text);  // reads from a string (tests)

  bool atEnd() { return !ensure(1); }
  long line() const { return line_; }
  // The error of the file's reading (errno), 0 when none: the file could not
  // be read to its end.
  int readError() const { return error_; }
  // The same, also when it was met reading ahead of text given back
  // (giveBack()) that the reading has not passed yet.
  int failureMet() const { return error_ != 0 ? error_ : drainedError_; }

  // A decimal integer with an optional sign, after blanks; after line ends too
  // when `crossLines`. End when the file ends first; Bad when something else
  // than a digit stands there (or a line end, unless `crossLines`), or when
  // its value needs more than 18 digits.
  Got number(long& v, bool crossLines);
  // The same number for a 16-bit field: Bad too when it lies outside
  // -32768..32767 (`v` is then left as it was).
  Got number16(int16_t& v, bool crossLines, long* read = nullptr);
  // Up to `width` characters from here, stopping before a line end. Bad for
  // a NUL among them.
  Got column(std::string& s, std::size_t width);
  // One blank-delimited word (blanks and line ends before it skipped). End
  // when the file ends first; Bad for a NUL in it, and as soon as it passes
  // `most` characters (what is read of it is never more).
  Got word(std::string& w, std::size_t most = kLongestWord);
  // The same word where it must stand on the current line: only blanks are
  // skipped before it; Bad when the line ends first, End when the file does.
  Got wordOnLine(std::string& w, std::size_t most = kLongestWord);
  // The same two as views of the reader's text, valid until the next read
  // (the view is empty and without data where the string is left as it was).
  Got wordView(std::string_view& w, std::size_t most = kLongestWord);
  Got wordOnLineView(std::string_view& w, std::size_t most = kLongestWord);
  // The column as a view, the same way.
  Got columnView(std::string_view& s, std::size_t width);
  // A word longer than any field of any layout.
  static constexpr std::size_t kLongestWord = 255;
  // Consumes one character (a line end counts as one).
  void skipOne();
  // Consumes the rest of the line and its line end.
  void skipLine();
  // Consumes blanks, tabs and stray CRs; then a line end (consumed) or the end of the
  // file gives true, anything else false.
  bool endOfLine();
  // True when only blanks and line ends remain (looked at without holding
  // them: the file is read ahead where it stands, not into the buffer).
  bool onlyBlanksLeft();
  // True when white space (or the end of the text) comes next: what was
  // read before ended a word.
  bool atDelimiter();

  // How the text holds its characters, decided when it was opened.
  const TextEncoding& encoding() const { return enc_; }
  // What in line `line` could not be read as a character (a character
  // without a code-page-866 form, bytes that are no UTF-8), as a sentence
  // in code page 866 ending in a line end; empty when nothing. Lines already
  // passed are forgotten: ask at the line where the reading stopped.
  std::string characterNote(long line) const;
  // The same without the line: what stood there ("символ U+0416, которого
  // нет в кодовой странице 866"), no line end; empty when nothing.
  std::string characterReason(long line) const;

  // Where the reading stands: the offset in the text as read (code page 866
  // characters) and the column of the current line, in characters from 1.
  std::size_t offset() const { return base_ + pos_; }
  long columnNow() const { return long(base_ + pos_ - lineStart_) + 1; }
  // The column of an offset on the current line.
  long columnOf(std::size_t off) const { return long(off - lineStart_) + 1; }
  // Where the last number or word began (after the blanks before it).
  std::size_t tokenStart() const { return tokenStart_; }
  // Makes where the reading stands the start of the next tokenText().
  void markToken() { tokenStart_ = offset(); }
  // The text from tokenStart() on to the next white space (at most `most`
  // characters), looked at without consuming it.
  std::string tokenText(std::size_t most = 40);

  // Why the last record could not be read, as its layout's reader found it.
  struct Fault {
    long line = 0;
    long column = 0;     // in characters, from 1
    std::string reason;  // code page 866, no line end
    bool character = false;  // a character no field takes (characterNote() says it too)
    std::string field;       // the field at fault, «quoted» (empty: none)
  };
  Fault& fault() { return fault_; }
  const Fault& fault() const { return fault_; }

  // What the decoding of a UTF-8 text noted of a line: a character without
  // a code-page-866 form (nBytes 0), or bytes that are no UTF-8.
  struct Unreadable {
    long line;
    char32_t cp;
    unsigned char bytes[4];
    uint8_t nBytes;
  };
  // Whole lines of the text, handed to another reader (a helper's), with
  // what the decoding noted of them.
  struct Piece {
    std::string text;        // code page 866
    std::size_t offset = 0;  // of text[0] in the whole text; a line begins there
    long line = 1;           // the line of text[0]
    std::size_t skip = 0;    // where the reading begins in it (in its first line)
    bool last = false;       // nothing of the text follows it
    std::vector<Unreadable> notes;
  };
  // Moves the next lines into `p`: `want` bytes or more where the text has
  // them, up to a line end (the last piece: to the end of the text). False
  // when nothing is left, or when no line end comes within `most` bytes
  // (then nothing is taken and the reading goes on here). The reading must
  // stand at the start of a line.
  bool takeLines(Piece& p, std::size_t want, std::size_t most);
  // Reads a piece (from its skip on): no file, no decoding; lines and
  // columns are counted as in the whole text.
  void openPiece(const Piece& p);
  // Puts text taken by takeLines() back in front of what is left to read
  // (the pieces taken since, joined, from a line start): the reading goes on
  // from its skip. A failure of the file met while reading ahead shows only
  // when the reading reaches it.
  void giveBack(Piece p);
  // The reading has looked for text after the last it holds.
  bool touchedEnd() const { return eof_; }

 private:
  // At least `n` characters after pos_ in the buffer, reading on as needed;
  // false when the text ends before.
  bool ensure(std::size_t n) { return end_ - pos_ >= n || fill(n); }
  bool fill(std::size_t n);
  char at(std::size_t i) const { return buf_[pos_ + i]; }

  int fd_ = -1;
  int openError_ = 0;
  // [pos_, end_) is unread text in code page 866 (a UTF-8 file's blocks are
  // decoded into it as they come), and a NUL stands at end_. The CR of a CR LF
  // stays in the buffer; a column stops before it and skipOne() takes the
  // pair as one.
  std::string buf_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool eof_ = true;
  int error_ = 0;
  long line_ = 1;
  std::size_t base_ = 0;       // the offset of buf_[0] in the text
  std::size_t lineStart_ = 0;  // the offset where the current line begins
  std::size_t tokenStart_ = 0;
  Fault fault_;
  void newLineAt(std::size_t i) {  // a line end at buf_[i]
    ++line_;
    lineStart_ = base_ + i + 1;
  }

  // The next block of the text in code-page-866 bytes, at most `size` of
  // them; 0 at the end, -1 with errno on failure.
  long readBlock(char* block, std::size_t size);
  // The bytes as the file holds them.
  long readRaw(char* block, std::size_t size);
  // UTF-8 to code page 866 in place; gives the bytes left. A character cut
  // by the end of the block waits in carry_ unless `last`.
  std::size_t decode(char* p, std::size_t n, bool last);
  void decideEncoding();
  void reset();
  void noteUnreadable(char32_t cp, const char* bytes, std::size_t nBytes);

  TextEncoding enc_;
  std::string held_;        // the text of openText()
  std::size_t heldPos_ = 0;
  bool fromHeld_ = false;
  char carry_[4] = {};      // the start of a UTF-8 character cut by a block's end
  std::size_t carryN_ = 0;
  bool atStart_ = true;     // nothing decoded yet (a byte-order mark is dropped there)
  long decodeLine_ = 1;     // the line the decoding has reached
  std::deque<Unreadable> unreadable_;
  // Text given back after the file's end was met: the end (and its
  // failure, if any) is met again only after that text.
  bool drained_ = false;
  int drainedError_ = 0;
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
        newLineAt(std::size_t(q - buf_.data()));
        continue;
      }
      break;
    }
    pos_ += std::size_t(q - p);
    if (pos_ < end_) break;
    if (!fill(1)) return End;
  }
  tokenStart_ = offset();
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

inline TextReader::Got TextReader::number16(int16_t& v, bool crossLines, long* read) {
  long n = 0;
  Got g = number(n, crossLines);
  if (g != Ok) return g;
  if (read) *read = n;
  if (n < INT16_MIN || n > INT16_MAX) return Bad;
  v = static_cast<int16_t>(n);
  return Ok;
}

inline TextReader::Got TextReader::column(std::string& s, std::size_t width) {
  std::string_view v;
  Got g = columnView(v, width);
  s.assign(v);
  return g;
}

inline TextReader::Got TextReader::columnView(std::string_view& s, std::size_t width) {
  ensure(width + 1);  // one more to see whether a CR ends the line; near the end fewer may be there
  std::size_t have = end_ - pos_;
  std::size_t n = have < width ? have : width;
  const char* p = buf_.data() + pos_;
  // One pass for the line end and for a NUL (the columns are short).
  std::size_t i = 0;
  bool nul = false;
  for (; i + 8 <= n; i += 8) {  // eight at a time while none is a NUL or a line end
    constexpr uint64_t kOnes = 0x0101010101010101ull, kTops = 0x8080808080808080ull;
    uint64_t w;
    std::memcpy(&w, p + i, sizeof w);
    uint64_t lf = w ^ (kOnes * '\n');
    if (((w - kOnes) & ~w & kTops) | ((lf - kOnes) & ~lf & kTops)) break;
  }
  for (; i < n; ++i) {
    char c = p[i];
    if (c == '\n') break;
    nul |= c == '\0';
  }
  if (i < n) {
    n = i;
    if (n > 0 && p[n - 1] == '\r') --n;  // the CR of a CR LF
  } else if (n > 0 && n < have && p[n - 1] == '\r' && p[n] == '\n') {
    --n;
  }
  s = std::string_view(p, n);
  pos_ += n;
  return nul ? Bad : Ok;
}

}  // namespace kit
