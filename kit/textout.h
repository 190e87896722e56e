// An output text file with CR LF line ends: every '\n' written becomes "\r\n".
// The text given is code page 866; the file holds it in code page 866 or,
// when told so, in UTF-8.
#pragma once
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>

#include "cp866.h"

namespace kit {

class CrLfBuf : public std::streambuf {
 public:
  std::filebuf file;
  bool utf8 = false;        // each character written in its UTF-8 form
  bool bomPending = false;  // a byte-order mark goes before the first character
  bool wrote = false;       // something was written since the file was opened

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    wrote = true;
    if (bomPending) {
      bomPending = false;
      if (file.sputn(kUtf8Bom, 3) != 3) return traits_type::eof();
    }
    if (c == '\n' && file.sputc('\r') == traits_type::eof()) return traits_type::eof();
    unsigned char b = static_cast<unsigned char>(traits_type::to_char_type(c));
    if (utf8 && b >= 0x80) {
      char u[3];
      std::streamsize n = std::streamsize(utf8Form(b, u));
      return file.sputn(u, n) == n ? c : traits_type::eof();
    }
    return file.sputc(traits_type::to_char_type(c));
  }
  int sync() override { return file.pubsync(); }
};

class TextOut : public std::ostream {
 public:
  TextOut() : std::ostream(&buf_) {}
  // Creates or empties the file; it is written in code page 866 until
  // setEncoding() says otherwise.
  void open(const std::string& path) {
    clear();
    buf_.utf8 = buf_.bomPending = buf_.wrote = false;
    if (!buf_.file.open(path, std::ios::out | std::ios::binary | std::ios::trunc)) setstate(std::ios::failbit);
  }
  // The encoding the file is written in from here on. A byte-order mark is
  // written only at the very start of the file, and only once something
  // follows it: a file left empty stays empty.
  void setEncoding(const TextEncoding& e) {
    flush();
    buf_.utf8 = e.utf8;
    buf_.bomPending = e.utf8 && e.bom && !buf_.wrote;
  }
  void close() {
    flush();
    buf_.file.close();
  }
  bool is_open() const { return buf_.file.is_open(); }

 private:
  CrLfBuf buf_;
};

// The result file's stream, open from the start-up to the shut-down.
extern TextOut outRes;

}  // namespace kit
