// An output text file with CR LF line ends: every '\n' written becomes "\r\n".
// The file is written through its descriptor; the first failed write is kept
// (error()), and nothing more reaches the file after it. The text given is
// code page 866; the file holds it in code page 866 or, when told so, in UTF-8.
#pragma once
#include <ostream>
#include <streambuf>
#include <string>

#include "cp866.h"

namespace kit {

// A flush of the stream (after every table row) keeps the text in the file's
// buffer, which reaches the file whenever it fills, on writeOut() (the
// console calls it before every wait for a key) and when the file is closed.
class CrLfBuf : public std::streambuf {
 public:
  CrLfBuf() = default;
  CrLfBuf(const CrLfBuf&) = delete;
  CrLfBuf& operator=(const CrLfBuf&) = delete;
  ~CrLfBuf() override { close(); }

  void attach(int fd) {
    close();
    fd_ = fd;
    error_ = 0;
    utf8 = bomPending = wrote = false;
  }
  bool isOpen() const { return fd_ >= 0; }
  // Writes what is held and closes the file; false when a write or the close failed.
  bool close();
  int error() const { return error_; }
  // Everything held so far, in the file; false once a write has failed.
  bool writeOut() { return drain(); }

  bool utf8 = false;        // each character written in its UTF-8 form
  bool bomPending = false;  // a byte-order mark goes before the first character
  bool wrote = false;       // something was written since the file was opened

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  // A flush writes nothing: it only says whether a write has failed so far.
  int sync() override { return error_ == 0 ? 0 : -1; }

 private:
  // Whether anything can be written now; the byte-order mark held first
  // where it is still due.
  bool begin();
  bool put(char c);
  bool drain();
  int fd_ = -1;
  int error_ = 0;
  std::string held_;
};

class TextOut : public std::ostream {
 public:
  TextOut() : std::ostream(&buf_) {}
  // Creates or empties the file (a plain open, for tests and scratch uses).
  void open(const std::string& path);
  // Takes an open descriptor; the stream closes it.
  void attach(int fd) {
    clear();
    buf_.attach(fd);
  }
  // The encoding the file is written in from here on (code page 866 after
  // open() or attach()). A byte-order mark is written only at the very start
  // of the file, and only once something follows it: a file left empty stays
  // empty.
  void setEncoding(const TextEncoding& e) {
    flush();
    buf_.utf8 = e.utf8;
    buf_.bomPending = e.utf8 && e.bom && !buf_.wrote;
  }
  // Everything written so far, in the file.
  void writeOut() {
    flush();
    if (!buf_.writeOut()) setstate(std::ios::badbit);
  }
  // False when anything written could not reach the file.
  bool close() {
    flush();
    return buf_.close();
  }
  bool is_open() const { return buf_.isOpen(); }
  // The errno of the first failed write, 0 when none.
  int error() const { return buf_.error(); }

 private:
  CrLfBuf buf_;
};

// The result file's stream, open from the start-up to the shut-down.
extern TextOut outRes;

}  // namespace kit
