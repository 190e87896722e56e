// An output text file with CR LF line ends: every '\n' written becomes "\r\n".
#pragma once
#include <cstring>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>

namespace kit {

// A flush of the stream (after every table row) keeps the text in the file's
// buffer, which reaches the file whenever it fills, on writeOut() (the
// console calls it before every wait for a key) and when the file is closed.
class CrLfBuf : public std::streambuf {
 public:
  std::filebuf file;
  bool writeOut() { return file.pubsync() == 0; }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (c == '\n' && file.sputc('\r') == traits_type::eof()) return traits_type::eof();
    return file.sputc(traits_type::to_char_type(c));
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    std::streamsize done = 0;
    while (done < n) {
      const char* nl = static_cast<const char*>(std::memchr(s + done, '\n', std::size_t(n - done)));
      std::streamsize piece = nl ? std::streamsize(nl - s) - done : n - done;
      if (file.sputn(s + done, piece) != piece) return done;
      done += piece;
      if (!nl) break;
      if (file.sputn("\r\n", 2) != 2) return done;
      ++done;
    }
    return done;
  }
  int sync() override { return 0; }
};

class TextOut : public std::ostream {
 public:
  TextOut() : std::ostream(&buf_) {}
  // Creates or empties the file.
  void open(const std::string& path) {
    clear();
    if (!buf_.file.open(path, std::ios::out | std::ios::binary | std::ios::trunc)) setstate(std::ios::failbit);
  }
  void close() {
    flush();
    buf_.file.close();
  }
  // Everything written so far, in the file.
  void writeOut() {
    flush();
    if (!buf_.writeOut()) setstate(std::ios::badbit);
  }
  bool is_open() const { return buf_.file.is_open(); }

 private:
  CrLfBuf buf_;
};

// The result file's stream, open from the start-up to the shut-down.
extern TextOut outRes;

}  // namespace kit
