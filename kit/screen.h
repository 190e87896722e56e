// The 80x25 text screen held in memory. Everything the programs write lands
// here; the front ends only show it.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace kit {

struct Cell {
  unsigned char ch = ' ';
  unsigned char attr = 0x07;  // high nibble background, low nibble text colour
};

class Screen {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;

  Screen() { reset(); }

  void reset();  // full window, light grey on black, blank, cursor home

  // Output window, absolute 1-based corners; the cursor goes to its top left.
  // Corners outside the screen or crossed leave the window as it was.
  void window(int left, int top, int right, int bottom);
  void textcolor(int c) { fg_ = c & 15; }
  void textbackground(int c) { bg_ = c & 15; }
  int textColor() const { return fg_; }
  int backColor() const { return bg_; }

  void clrscr();                 // fills the window with the current background
  void clreol();                 // from the cursor to the window's right edge
  void gotoxy(int x, int y);     // window-relative, 1-based; ignored outside the window
  int wherex() const { return cx_ - left_ + 1; }
  int wherey() const { return cy_ - top_ + 1; }

  void put(unsigned char c);     // one code-page-866 byte with text semantics
  // Moves back over the last character typed (to the end of the row above at
  // the window's left edge) and blanks it.
  void eraseBack();
  void write(std::string_view s);  // put() for each byte

  // A cell of the window that follows its text when the window scrolls: a
  // field remembers where it starts, and comes back to that cell later even
  // when what was written since moved the text up.
  struct Mark {
    int col = 0, row = 0;  // 0-based, absolute, when the mark was taken
    uint64_t scrolls = 0;
  };
  Mark mark() const { return Mark{cx_, cy_, scrolls_}; }
  // Puts the cursor on the marked cell where it stands now. False, with the
  // cursor left as it was, when that cell has scrolled out of the window.
  bool moveTo(const Mark& m);

  const Cell& at(int col, int row) const { return cells_[rowAt_[row]][col]; }  // 0-based, absolute
  int cursorCol() const { return cx_; }  // 0-based, absolute
  int cursorRow() const { return cy_; }
  // One screen row as code-page-866 text, trailing blanks dropped.
  std::string rowText(int row) const;
  // The whole screen, rows joined by '\n', in UTF-8.
  std::string textUtf8() const;
  uint64_t version() const { return version_; }
  // How many times the screen (or a window of it) was cleared so far.
  uint64_t clears() const { return clears_; }

  // The lines that scrolled off the top of the screen since it was last
  // cleared, oldest first, at most kHistoryLines of them (the oldest go
  // first). Only a window as wide as the screen and reaching its top row
  // scrolls lines off the screen; a smaller window's lines stay inside it.
  static constexpr std::size_t kHistoryLines = 4000;
  using Line = std::array<Cell, kCols>;
  std::size_t historySize() const { return history_.size(); }
  const Line& historyLine(std::size_t i) const { return history_[i]; }

 private:
  void newline();
  void scrollUp();
  unsigned char attr() const { return static_cast<unsigned char>((bg_ << 4) | fg_); }

  Cell* line(int row) { return cells_[rowAt_[row]]; }
  const Cell* line(int row) const { return cells_[rowAt_[row]]; }

  // The screen's rows in any order: rowAt_[r] is where screen row r is kept,
  // so scrolling the whole width moves indices, not cells.
  Cell cells_[kRows][kCols];
  int rowAt_[kRows] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
  int left_ = 0, top_ = 0, right_ = kCols - 1, bottom_ = kRows - 1;  // 0-based inclusive
  int cx_ = 0, cy_ = 0;
  int fg_ = 7, bg_ = 0;
  uint64_t version_ = 0;
  uint64_t scrolls_ = 0;  // lines scrolled up in any window so far
  uint64_t clears_ = 0;
  std::deque<Line> history_;
};

}  // namespace kit
