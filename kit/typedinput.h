// The line editor of typed answers: words, lines and numbers typed with
// echo on the console's screen, edited with Backspace, Delete and the
// cursor keys, each stream with its own pending input.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace kit {

// Typed input: words, lines and numbers typed with echo and Backspace editing,
// each stream (the standard input, Cin) with its pending-input buffer.
//  - a word or number read leaves the rest of its line pending, unless the
//    caller drops it;
//  - a line read never takes a pending bare line end (left by an earlier
//    word or number answer) as its answer: it waits for a new line;
//  - reopen() drops whatever is pending;
//  - what a line answer does beyond its field is the caller's choice (Rest);
//    the line editor is the same for every front end, so a scripted run gets
//    exactly the answers that the same keys give at the terminal.
class TypedInput {
 public:
  static constexpr std::size_t kLineLimit = 78;
  // The most a typed line holds, whatever its field: the echo of a longer
  // one would no longer fit on the screen for Backspace to walk back over.
  static constexpr std::size_t kTypedMax = 255;

  // What a line answer does with characters beyond its field.
  enum class Rest {
    Refuse,  // the editor stops at the field: further keys are refused (the default)
    Ask,     // any length is typed and given whole: the caller asks again
    Drop,    // any length is typed; the answer is cut to the field, the rest dropped
    Keep,    // any length is typed; the rest stays pending for the next prompt
  };

  // Next blank-delimited word, at most `max` characters (while the line is
  // typed, keys that would make its first word longer are refused; blanks
  // before it do not count); without `keepRest` the rest of its line is
  // dropped.
  std::string word(std::size_t max = kLineLimit, bool keepRest = true);
  // Next line without its line end: at most `max` characters, except with
  // Rest::Ask, where the whole line is given and may be longer.
  std::string line(std::size_t max = kLineLimit, Rest rest = Rest::Refuse);
  // The same as word(max, false) and line(max), where Esc while the answer is
  // typed gives nothing: the user chose to leave.
  std::optional<std::string> wordOrEsc(std::size_t max);
  std::optional<std::string> lineOrEsc(std::size_t max);
  // First integer typed (optional sign, digits); a line without one gives 0
  // and is dropped. Without `keepRest` the rest of its line is dropped.
  long number(bool keepRest = true);
  // Drops the rest of the current line (everything pending).
  void dropLine() { pending_.clear(); }
  void reopen() { pending_.clear(); }
  bool hasPending() const { return !pending_.empty(); }

 private:
  // One edited line into pending_. `limit` bounds the line, or with
  // `wordLimit` only its first word (blanks before it are free).
  // With `escaped` given, Esc ends the typing with nothing added and sets it.
  void typeLine(std::size_t limit, bool wordLimit = false, bool* escaped = nullptr);
  std::string pending_;
};

extern TypedInput Cin;    // the keyboard stream opened on "con"
extern TypedInput StdIn;  // the standard input: the same keyboard, a buffer of its own

}  // namespace kit
