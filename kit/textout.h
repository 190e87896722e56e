// An output text file with CR LF line ends: every '\n' written becomes "\r\n".
#pragma once
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>

namespace kit {

class CrLfBuf : public std::streambuf {
 public:
  std::filebuf file;

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (c == '\n' && file.sputc('\r') == traits_type::eof()) return traits_type::eof();
    return file.sputc(traits_type::to_char_type(c));
  }
  int sync() override { return file.pubsync(); }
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
  bool is_open() const { return buf_.file.is_open(); }

 private:
  CrLfBuf buf_;
};

// The result file's stream, open from the start-up to the shut-down.
extern TextOut outRes;

}  // namespace kit
