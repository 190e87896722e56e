// Keys from the bytes a terminal sends: escape sequences looked up in the
// terminal's own key table, text in UTF-8 turned into code page 866.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "console.h"
#include "cp866.h"

namespace kit {

// Keys the interactive front end keeps for itself (paging through what
// scrolled off the screen); they never reach the program.
enum ViewKey : int {
  kPageUp = 0x181,
  kPageDown,
  kLineUp,    // Shift+Up
  kLineDown,  // Shift+Down
};

// The key a character typed as text stands for: Enter for CR or LF,
// Backspace for DEL or BS, an ASCII character as itself, any other its
// code-page-866 code (kNoKey where code page 866 has none).
int keyOfCharacter(char32_t u);

class KeyDecoder {
 public:
  struct Entry {
    std::string bytes;  // what the terminal sends
    int key;            // a code-page-866 code, a Key or a ViewKey
  };
  explicit KeyDecoder(std::vector<Entry> table);

  // One byte from the terminal. Keys it completes can be taken with next().
  void feed(unsigned char b);
  // True while an escape sequence has begun: the caller waits a moment
  // (the escape delay) for its rest, then calls noMoreBytes().
  bool waiting() const { return !seq_.empty(); }
  // Nothing more came within the escape delay: a lone ESC is the Esc key, a
  // key of the table that a longer one begins with is that key, anything
  // else begun is an unknown key.
  void noMoreBytes();
  bool ready() const { return !keys_.empty(); }
  int next();

 private:
  enum class Syntax { Incomplete, Complete, Broken };
  Syntax syntax() const;
  void resolve();
  void character(char32_t u);
  const Entry* exact() const;
  bool longerEntry() const;

  std::vector<Entry> table_;
  std::string seq_;  // an escape sequence begun
  Utf8Decoder utf8_;
  bool dropNext_ = false;  // the character after ESC: a key pressed with Alt
  std::deque<int> keys_;
};

}  // namespace kit
