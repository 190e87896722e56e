#include "keys.h"

#include <utility>

namespace kit {

KeyDecoder::KeyDecoder(std::vector<Entry> table) {
  // Only sequences that begin with ESC are looked up: the control keys
  // (Backspace, Enter) are the same bytes on every terminal, and a table
  // that gave one of them another meaning would take them from the user.
  for (Entry& e : table)
    if (e.bytes.size() >= 2 && e.bytes[0] == '\x1b') table_.push_back(std::move(e));
}

int KeyDecoder::next() {
  int k = keys_.front();
  keys_.pop_front();
  return k;
}

const KeyDecoder::Entry* KeyDecoder::exact() const {
  for (const Entry& e : table_)
    if (e.bytes == seq_) return &e;
  return nullptr;
}

bool KeyDecoder::longerEntry() const {
  for (const Entry& e : table_)
    if (e.bytes.size() > seq_.size() && e.bytes.compare(0, seq_.size(), seq_) == 0) return true;
  return false;
}

// The form of an escape sequence (ECMA-48): ESC [ or ESC O, parameter bytes
// 0x30-0x3F, intermediate bytes 0x20-0x2F, one final byte 0x40-0x7E; ESC,
// intermediates, a final 0x30-0x7E; or ESC and one character (a key pressed
// with Alt).
KeyDecoder::Syntax KeyDecoder::syntax() const {
  if (seq_.size() < 2) return Syntax::Incomplete;
  unsigned char c1 = seq_[1];
  if (c1 == '[' || c1 == 'O') {
    bool intermediates = false;
    for (std::size_t i = 2; i < seq_.size(); ++i) {
      unsigned char b = seq_[i];
      bool last = i + 1 == seq_.size();
      if (b >= 0x30 && b <= 0x3F && !intermediates) continue;
      if (b >= 0x20 && b <= 0x2F) {
        intermediates = true;
        continue;
      }
      if (b >= 0x40 && b <= 0x7E && last) return Syntax::Complete;
      return Syntax::Broken;
    }
    return Syntax::Incomplete;
  }
  if (c1 >= 0x20 && c1 <= 0x2F) {
    for (std::size_t i = 2; i < seq_.size(); ++i) {
      unsigned char b = seq_[i];
      bool last = i + 1 == seq_.size();
      if (b >= 0x20 && b <= 0x2F) continue;
      if (b >= 0x30 && b <= 0x7E && last) return Syntax::Complete;
      return Syntax::Broken;
    }
    return Syntax::Incomplete;
  }
  if (c1 >= 0x30 && c1 <= 0x7E) return Syntax::Complete;
  return Syntax::Broken;
}

void KeyDecoder::resolve() {
  const Entry* e = exact();
  bool longer = longerEntry();
  if (e && !longer) {
    keys_.push_back(e->key);
    seq_.clear();
    return;
  }
  if (longer) return;  // more of a key of the table may come
  switch (syntax()) {
    case Syntax::Incomplete:
      return;
    case Syntax::Complete:  // a key the table does not know: no key to type
      keys_.push_back(kNoKey);
      seq_.clear();
      return;
    case Syntax::Broken:
      break;
  }
  unsigned char b = seq_.back();
  bool alone = seq_.size() == 2;
  seq_.clear();
  if (alone && b == 0x1b) {  // Esc, and the start of what comes next
    keys_.push_back(kEsc);
    feed(b);
  } else if (alone && b < 0x80) {  // Alt with a control key
    keys_.push_back(kNoKey);
  } else if (alone) {  // Alt with a letter beyond ASCII: its whole character goes
    keys_.push_back(kNoKey);
    dropNext_ = true;
    feed(b);
  } else {  // a sequence cut short by a byte that is not part of it
    keys_.push_back(kNoKey);
    feed(b);
  }
}

void KeyDecoder::noMoreBytes() {
  if (seq_.empty()) return;
  if (seq_.size() == 1) {
    keys_.push_back(kEsc);
  } else if (const Entry* e = exact()) {
    keys_.push_back(e->key);
  } else {
    keys_.push_back(kNoKey);
  }
  seq_.clear();
}

void KeyDecoder::feed(unsigned char b) {
  if (!seq_.empty()) {
    seq_ += char(b);
    resolve();
    return;
  }
  char32_t u[2];
  int n = utf8_.feed(b, u);
  for (int i = 0; i < n; ++i) character(u[i]);
}

void KeyDecoder::character(char32_t u) {
  if (dropNext_) {
    dropNext_ = false;
    return;
  }
  if (u == Utf8Decoder::kRefused) return;  // no key at all
  if (u == 0x1b) {
    seq_ = "\x1b";
    resolve();
  } else {
    keys_.push_back(keyOfCharacter(u));
  }
}

int keyOfCharacter(char32_t u) {
  if (u == '\r' || u == '\n') return kEnter;
  if (u == 127 || u == 8) return kBackspace;
  if (u < 0x80) return int(u);
  int c = unicodeToCp866(u);
  return c < 0 ? kNoKey : c;
}

}  // namespace kit
