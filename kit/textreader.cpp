#include "textreader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "cp.h"
#include "sys.h"

namespace kit {

namespace {
constexpr std::size_t kBlock = 1 << 16;
// ' ', '\t', '\v', '\f' and '\r'.
bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r' && c != '\n'); }
bool space(char c) { return blank(c) || c == '\n'; }
// Each byte's kind for the scans: 0 a character of a word, 1 a blank, 2 a
// line end, 3 the NUL (also the one kept after the text).
enum : unsigned char { kWordChar, kBlank, kLineEnd, kNul };
constexpr struct Kinds {
  unsigned char of[256] = {};
  constexpr Kinds() {
    for (int c = '\t'; c <= '\r'; ++c) of[c] = kBlank;
    of[int(' ')] = kBlank;
    of[int('\n')] = kLineEnd;
    of[0] = kNul;
  }
} kKinds;
unsigned char kindOf(char c) { return kKinds.of[static_cast<unsigned char>(c)]; }

}  // namespace

TextReader::~TextReader() {
  if (fd_ >= 0 && sys::close(fd_) != 0) sys::unreturnedFailure("close", errno);
}

int openRegular(const FileSource& src, int& why) {
  int fd = -1;
  if (src.fd >= 0) {
    fd = sys::fcntlInt(src.fd, F_DUPFD_CLOEXEC, 0);
  } else {
    // Without blocking: a FIFO without a writer would hold the run here.
    fd = sys::open(src.path.c_str(), O_RDONLY | O_NONBLOCK);
  }
  if (fd < 0) {
    why = errno;
    return -1;
  }
  struct stat st;
  if (sys::fstat(fd, &st) != 0) {
    why = errno;
    sys::close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {  // a device, a FIFO or a folder: it may never end
    why = kNotRegular;
    sys::close(fd);
    return -1;
  }
  if (src.fd >= 0 && sys::lseek(fd, 0, SEEK_SET) != 0) {  // a held file is read from its start
    why = errno;
    sys::close(fd);
    return -1;
  }
  return fd;
}

void TextReader::reset() {
  buf_.clear();
  pos_ = end_ = 0;
  eof_ = false;
  drained_ = false;
  drainedError_ = 0;
  error_ = 0;
  line_ = 1;
  base_ = lineStart_ = tokenStart_ = 0;
  fault_ = {};
}

bool TextReader::open(const FileSource& src) {
  if (fd_ >= 0) sys::close(fd_);
  openError_ = 0;
  fd_ = openRegular(src, openError_);
  if (fd_ < 0) return false;
  reset();
  held_.clear();
  fromHeld_ = false;
  decideEncoding();
  return true;
}

void TextReader::openText(std::string text) {
  if (fd_ >= 0) sys::close(fd_);
  fd_ = -1;
  reset();
  held_ = std::move(text);
  fromHeld_ = true;
  decideEncoding();
}

void TextReader::decideEncoding() {
  enc_ = {};
  heldPos_ = 0;
  carryN_ = 0;
  atStart_ = true;
  decodeLine_ = 1;
  unreadable_.clear();
  Utf8Scan scan;
  if (fromHeld_) {
    if (held_.compare(0, 3, kUtf8Bom) == 0) {
      enc_ = {true, true};
      return;
    }
    scan.feed(held_.data(), held_.size());
  } else {
    // One block at a time, read where it stands: nothing is held.
    char block[kBlock];
    off_t at = 0;
    for (;;) {
      ssize_t n = sys::pread(fd_, block, sizeof block, at);
      if (n < 0) {  // the reading stops at once, with the failure
        error_ = errno;
        eof_ = true;
        break;
      }
      if (n == 0) break;
      if (at == 0 && n >= 3 && std::memcmp(block, kUtf8Bom, 3) == 0) {
        enc_ = {true, true};
        return;
      }
      if (!scan.feed(block, std::size_t(n))) break;
      at += n;
    }
  }
  enc_.utf8 = scan.wellFormed() && scan.multiByte();
}

long TextReader::readRaw(char* block, std::size_t size) {
  if (!fromHeld_) return long(sys::read(fd_, block, size));
  std::size_t n = std::min(size, held_.size() - heldPos_);
  std::memcpy(block, held_.data() + heldPos_, n);
  heldPos_ += n;
  return long(n);
}

long TextReader::readBlock(char* block, std::size_t size) {
  if (!enc_.utf8) return readRaw(block, size);
  for (;;) {
    std::size_t keep = carryN_;
    std::memcpy(block, carry_, keep);
    long got = readRaw(block + keep, size - keep);
    if (got < 0) return -1;  // the held-back bytes stay for the next try
    carryN_ = 0;
    if (got == 0 && keep == 0) return 0;
    std::size_t n = decode(block, keep + std::size_t(got), got == 0);
    if (n > 0 || got == 0) return long(n);
  }
}

std::size_t TextReader::decode(char* p, std::size_t n, bool last) {
  std::size_t i = 0, o = 0;  // o never passes i: the bytes shrink in place
  while (i < n) {
    // ASCII eight bytes at a time (read whole before they are written: o <= i)
    while (i + 8 <= n) {
      uint64_t w;
      std::memcpy(&w, p + i, sizeof w);
      if (w & 0x8080808080808080ull) break;
      // Every byte is below 0x80: adding 0x7F to each carries into its top bit
      // unless the byte (xor '\n') is zero.
      uint64_t nonLf = ((w ^ 0x0A0A0A0A0A0A0A0Aull) + 0x7F7F7F7F7F7F7F7Full) & 0x8080808080808080ull;
      decodeLine_ += 8 - __builtin_popcountll(nonLf);
      std::memcpy(p + o, &w, sizeof w);
      i += 8;
      o += 8;
      atStart_ = false;
    }
    if (i == n) break;
    unsigned char b = static_cast<unsigned char>(p[i]);
    if (b < 0x80) {
      if (b == '\n') ++decodeLine_;
      p[o++] = char(b);
      ++i;
      atStart_ = false;
      continue;
    }
    unsigned char lo, hi;
    int need = utf8Lead(b, lo, hi);
    std::size_t k = 1;
    char32_t cp = need > 0 ? char32_t(b & (0x3F >> need)) : 0;
    while (need > 0 && int(k) <= need && i + k < n) {
      unsigned char c = static_cast<unsigned char>(p[i + k]);
      if (c < lo || c > hi) break;
      cp = (cp << 6) | (c & 0x3F);
      lo = 0x80;
      hi = 0xBF;
      ++k;
    }
    if (need > 0 && int(k) == need + 1) {
      int c = unicodeToCp866(cp);
      if (c >= 0) {
        p[o++] = char(c);
      } else if (!(cp == 0xFEFF && atStart_)) {  // the byte-order mark is no character of the text
        noteUnreadable(cp, nullptr, 0);
        p[o++] = '\0';
      }
    } else if (need > 0 && i + k == n && !last) {
      std::memcpy(carry_, p + i, k);  // the rest of it comes with the next block
      carryN_ = k;
      return o;
    } else {
      noteUnreadable(0, p + i, k);
      p[o++] = '\0';
    }
    i += k;
    atStart_ = false;
  }
  return o;
}

void TextReader::noteUnreadable(char32_t cp, const char* bytes, std::size_t nBytes) {
  while (!unreadable_.empty() && unreadable_.front().line < line_) unreadable_.pop_front();
  if (!unreadable_.empty() && unreadable_.back().line == decodeLine_) return;  // the first of a line is said
  Unreadable u{decodeLine_, cp, {}, static_cast<uint8_t>(nBytes)};
  if (nBytes > 0) std::memcpy(u.bytes, bytes, nBytes);
  unreadable_.push_back(u);
}

std::string TextReader::characterReason(long line) const {
  for (const Unreadable& u : unreadable_) {
    if (u.line != line) continue;
    char hex[16];
    if (u.nBytes == 0) {
      std::snprintf(hex, sizeof hex, "U+%04X", unsigned(u.cp));
      return std::string("символ "_cp) + hex + ", которого нет в кодовой странице 866"_cp;
    }
    std::string bytes;
    for (std::size_t i = 0; i < u.nBytes; ++i) {
      std::snprintf(hex, sizeof hex, "%s%02X", i ? " " : "", unsigned(u.bytes[i]));
      bytes += hex;
    }
    if (u.nBytes == 1) return "байт "_cp + bytes + ", который не образует символа UTF-8"_cp;
    return "байты "_cp + bytes + ", которые не образуют символа UTF-8"_cp;
  }
  return {};
}

std::string TextReader::characterNote(long line) const {
  std::string reason = characterReason(line);
  if (reason.empty()) return {};
  bool several = reason.compare(0, std::strlen("байты "_cp), "байты "_cp) == 0;
  return "В строке "_cp + std::to_string(line) + (several ? " стоят "_cp : " стоит "_cp) + reason + ".\n";
}

std::string TextReader::tokenText(std::size_t most) {
  std::size_t from = tokenStart_ > base_ ? tokenStart_ - base_ : 0;
  if (from > pos_) from = pos_;
  std::string t(buf_.data() + from, pos_ - from);
  // what follows, up to the next white space
  for (std::size_t k = 0; t.size() < most && ensure(k + 1) && !space(at(k)); ++k) t += at(k);
  if (t.size() > most) t.resize(most);
  return t;
}

bool TextReader::fill(std::size_t n) {
  while (end_ - pos_ < n) {
    if (eof_) return false;
    if (drained_) {  // the text given back is read: the end of the file, as met before
      eof_ = true;
      error_ = drainedError_;
      return false;
    }
    if (pos_ > 0) {
      base_ += pos_;
      std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
      end_ -= pos_;
      pos_ = 0;
    }
    std::size_t need = end_ + kBlock + 1;  // and the NUL after the text
    if (buf_.size() < need) buf_.resize(need > 2 * buf_.size() ? need : 2 * buf_.size());
    ssize_t got = readBlock(buf_.data() + end_, kBlock);  // decoded in place
    if (got <= 0) {
      if (got < 0) error_ = errno ? errno : EIO;
      eof_ = true;
      if (fd_ >= 0 && sys::close(fd_) != 0 && error_ == 0) error_ = errno;
      fd_ = -1;
    } else {
      end_ += std::size_t(got);
    }
    buf_[end_] = '\0';
  }
  return true;
}

void TextReader::skipOne() {
  if (!ensure(1)) return;
  if (at(0) == '\r' && ensure(2) && at(1) == '\n') ++pos_;  // CR LF: one line end
  if (at(0) == '\n') newLineAt(pos_);
  ++pos_;
}

void TextReader::skipLine() {
  for (;;) {
    if (!ensure(1)) return;
    const void* nl = std::memchr(buf_.data() + pos_, '\n', end_ - pos_);
    if (nl) {
      newLineAt(std::size_t(static_cast<const char*>(nl) - buf_.data()));
      pos_ = lineStart_ - base_;
      return;
    }
    pos_ = end_;
  }
}

bool TextReader::endOfLine() {
  while (ensure(1) && (at(0) == ' ' || at(0) == '\t' || at(0) == '\r')) ++pos_;
  if (!ensure(1)) return true;
  if (at(0) != '\n') return false;
  newLineAt(pos_);
  ++pos_;
  return true;
}

TextReader::Got TextReader::word(std::string& w, std::size_t most) {
  std::string_view v;
  Got g = wordView(v, most);
  if (v.data()) w.assign(v);
  return g;
}

TextReader::Got TextReader::wordOnLine(std::string& w, std::size_t most) {
  std::string_view v;
  Got g = wordOnLineView(v, most);
  if (v.data()) w.assign(v);
  return g;
}

TextReader::Got TextReader::wordView(std::string_view& w, std::size_t most) {
  w = {};
  // White space first (line ends counted), over as many blocks as it takes;
  // the scans stop at the NUL kept after the text.
  for (;;) {
    const char* p = buf_.data() + pos_;
    const char* q = p;
    for (;; ++q) {
      unsigned char k = kindOf(*q);
      if (k == kBlank) continue;
      if (k != kLineEnd) break;
      newLineAt(std::size_t(q - buf_.data()));
    }
    pos_ += std::size_t(q - p);
    if (pos_ < end_) break;
    if (!fill(1)) return End;
  }
  tokenStart_ = offset();
  // The word's characters up to white space, at most most + 1 of them,
  // reading on only where the word reaches the end of what is read.
  std::size_t k = 0;
  bool nul = false;
  for (;;) {
    const char* p = buf_.data() + pos_;
    std::size_t lim = std::min(end_ - pos_, most + 1);
    // Eight at a time while none is below '!' (white space, a NUL and a few
    // other control characters are: those are looked at one by one).
    for (; k + 8 <= lim; k += 8) {
      constexpr uint64_t kOnes = 0x0101010101010101ull, kTops = 0x8080808080808080ull;
      uint64_t x;
      std::memcpy(&x, p + k, sizeof x);
      if ((x - kOnes * '!') & ~x & kTops) break;
    }
    for (; k < lim; ++k) {
      unsigned char kind = kindOf(p[k]);
      if (kind == kBlank || kind == kLineEnd) break;
      nul |= kind == kNul;
    }
    if (k < lim || k > most || !ensure(k + 1)) break;
  }
  const char* p = buf_.data() + pos_;
  if (k > most) {  // longer than its field: nothing more of it is read
    pos_ += k;
    return Bad;
  }
  w = std::string_view(p, k);
  pos_ += k;
  return nul ? Bad : Ok;
}

TextReader::Got TextReader::wordOnLineView(std::string_view& w, std::size_t most) {
  w = {};
  for (;;) {
    const char* p = buf_.data() + pos_;
    const char* q = p;
    while (kindOf(*q) == kBlank) ++q;
    pos_ += std::size_t(q - p);
    if (pos_ < end_) break;
    if (!fill(1)) return End;
  }
  if (at(0) == '\n') {
    tokenStart_ = offset();  // nothing of a word
    return Bad;
  }
  return wordView(w, most);
}

bool TextReader::atDelimiter() { return !ensure(1) || space(at(0)); }

bool TextReader::onlyBlanksLeft() {
  for (std::size_t i = pos_; i < end_; ++i)
    if (!space(buf_[i])) return false;
  if (eof_ || drained_) return true;
  if (fromHeld_) {
    for (std::size_t i = heldPos_; i < held_.size(); ++i)
      if (!space(held_[i])) return false;
    return carryN_ == 0;
  }
  if (carryN_ > 0) return false;  // the start of a character of more than one byte
  // The rest of the file, looked at where it stands (blanks are the same
  // bytes in both encodings); the reading itself goes on from here.
  // A failure ends the reading there, with the failure (readError()).
  auto failed = [&] {
    error_ = errno;
    eof_ = true;
    return true;
  };
  off_t at = sys::lseek(fd_, 0, SEEK_CUR);
  if (at < 0) return failed();
  char block[kBlock];
  for (;;) {
    ssize_t n = sys::pread(fd_, block, sizeof block, at);
    if (n < 0) return failed();
    if (n == 0) return true;
    for (ssize_t i = 0; i < n; ++i)
      if (!space(block[i])) return false;
    at += n;
  }
}

bool TextReader::takeLines(Piece& p, std::size_t want, std::size_t most) {
  std::size_t n = 0;
  for (std::size_t look = want;;) {
    ensure(look);  // fewer at the end of the text
    std::size_t have = end_ - pos_;
    if (have == 0) return false;
    if (eof_ && have <= most) {
      n = have;
      break;
    }
    const char* b = buf_.data() + pos_;
    const void* nl = memrchr(b, '\n', std::min(have, most));
    if (nl) {
      n = std::size_t(static_cast<const char*>(nl) - b) + 1;
      break;
    }
    if (have >= most || eof_) return false;  // a line longer than `most`
    look = have + kBlock;
  }
  const char* b = buf_.data() + pos_;
  p.text.assign(b, n);
  p.offset = offset();
  p.line = line_;
  p.skip = 0;
  for (const char* q = b; (q = static_cast<const char*>(std::memchr(q, '\n', std::size_t(b + n - q)))); ++q)
    newLineAt(std::size_t(q - buf_.data()));
  pos_ += n;
  if (pos_ == end_) ensure(1);  // whether the text ends here
  p.last = eof_ && pos_ == end_;
  p.notes.clear();
  while (!unreadable_.empty() && unreadable_.front().line < line_) {
    if (unreadable_.front().line >= p.line) p.notes.push_back(unreadable_.front());
    unreadable_.pop_front();
  }
  if (p.last && !unreadable_.empty()) {  // a last line without a line end
    p.notes.insert(p.notes.end(), unreadable_.begin(), unreadable_.end());
    unreadable_.clear();
  }
  return true;
}

void TextReader::openPiece(const Piece& p) {
  if (fd_ >= 0) sys::close(fd_);
  fd_ = -1;
  reset();
  held_.clear();
  heldPos_ = 0;
  fromHeld_ = true;
  enc_ = {};  // already code page 866
  carryN_ = 0;
  atStart_ = false;
  unreadable_.assign(p.notes.begin(), p.notes.end());
  buf_.reserve(p.text.size() + 1);
  buf_.assign(p.text);
  buf_.push_back('\0');
  end_ = p.text.size();
  pos_ = std::min(p.skip, end_);
  base_ = lineStart_ = p.offset;
  line_ = p.line;
  tokenStart_ = offset();
}

void TextReader::giveBack(Piece p) {
  std::string rest(buf_.data() + pos_, end_ - pos_);
  p.text += rest;
  buf_ = std::move(p.text);
  end_ = buf_.size();
  buf_.push_back('\0');
  pos_ = std::min(p.skip, end_);
  base_ = lineStart_ = p.offset;
  line_ = p.line;
  tokenStart_ = offset();
  unreadable_.insert(unreadable_.begin(), p.notes.begin(), p.notes.end());
  if (eof_) {  // the end was met reading ahead: it comes again after this text
    eof_ = false;
    drained_ = true;
    drainedError_ = error_;
    error_ = 0;
  }
}

}  // namespace kit
