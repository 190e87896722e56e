/*
 * Keeps the screen as a grid of cells and changes it through a cursor and a current window. Bytes
 * enter by put() or write(); a full row or a line end goes through newline(), which calls
 * scrollUp() once the cursor is on the window's bottom row. Callers give window-relative, 1-based
 * positions, while the members hold absolute, 0-based ones. Visible changes raise version_, by
 * which a front end can tell that there is something new to show.
 */
#include "screen.h"

#include <cstring>

#include "cp866.h"

namespace kit {

void Screen::reset() {
  left_ = top_ = 0;
  right_ = kCols - 1;
  bottom_ = kRows - 1;
  fg_ = 7;
  bg_ = 0;
  // The window and colours are set first because clrscr() fills just the current window, in the
  // current colours.
  clrscr();
}

void Screen::window(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kCols || bottom > kRows || left > right || top > bottom) return;
  left_ = left - 1;
  top_ = top - 1;
  right_ = right - 1;
  bottom_ = bottom - 1;
  cx_ = left_;
  cy_ = top_;
  ++version_;
}

void Screen::clrscr() {
  for (int r = top_; r <= bottom_; ++r)
    for (int c = left_; c <= right_; ++c) line(r)[c] = Cell{' ', attr()};
  cx_ = left_;
  cy_ = top_;
  ++version_;
  ++clears_;
  history_.clear();
}

void Screen::clreol() {
  for (int c = cx_; c <= right_; ++c) line(cy_)[c] = Cell{' ', attr()};
  ++version_;
}

void Screen::gotoxy(int x, int y) {
  int c = left_ + x - 1, r = top_ + y - 1;
  if (x < 1 || y < 1 || c > right_ || r > bottom_) return;
  cx_ = c;
  cy_ = r;
  ++version_;
}

bool Screen::moveTo(const Mark& m) {
  if (m.col < left_ || m.col > right_ || m.row < top_ || m.row > bottom_) return false;
  // With a mark on row 10 and two scrolls since, the cell now stands on row 8; if top_ is 9, only
  // one row lies above it and the mark is gone.
  uint64_t moved = scrolls_ - m.scrolls;
  if (moved > uint64_t(m.row - top_)) return false;
  cx_ = m.col;
  cy_ = m.row - int(moved);
  ++version_;
  return true;
}

void Screen::scrollUp() {
  ++scrolls_;
  if (top_ == 0 && left_ == 0 && right_ == kCols - 1) {  // a line scrolls off the screen: kept
    if (history_.size() == kHistoryLines) history_.pop_front();
    history_.emplace_back();
    // The copy comes before the rows are rotated, while line(0) is still the outgoing row.
    std::memcpy(history_.back().data(), line(0), sizeof(Cell) * std::size_t(kCols));
  }
  std::size_t width = std::size_t(right_ - left_ + 1);
  if (width == std::size_t(kCols)) {  // whole rows: the top one becomes the new bottom one
    // Moving the index round keeps rowAt_ a permutation, so no two screen rows share storage.
    int top = rowAt_[top_];
    std::memmove(&rowAt_[top_], &rowAt_[top_ + 1], sizeof rowAt_[0] * std::size_t(bottom_ - top_));
    rowAt_[bottom_] = top;
  } else {
    for (int r = top_; r < bottom_; ++r) std::memmove(&line(r)[left_], &line(r + 1)[left_], sizeof(Cell) * width);
  }
  // After a rotation the bottom row still holds the old top row's cells, so it must be blanked
  // here.
  for (int c = left_; c <= right_; ++c) line(bottom_)[c] = Cell{' ', attr()};
}

void Screen::newline() {
  cx_ = left_;
  if (cy_ < bottom_)
    ++cy_;
  else
    scrollUp();
}

void Screen::put(unsigned char c) {
  ++version_;
  switch (c) {
    case '\n':
      newline();
      return;
    case '\r':
      cx_ = left_;
      return;
    case '\t': {
      int col = cx_ - left_;
      // Column 3 gives stop 8, and column 8 gives 16.
      int stop = (col / 8 + 1) * 8;
      while (col < stop) {
        put(' ');
        col = cx_ - left_;
        if (col == 0) break;  // wrapped onto the next line
      }
      return;
    }
    case '\b':
      if (cx_ > left_) --cx_;
      return;
    case '\a':
    case 0:
      return;
    default:
      break;
  }
  line(cy_)[cx_] = Cell{c, attr()};
  if (cx_ < right_)
    ++cx_;
  else
    newline();
}

void Screen::write(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < ' ') {  // line ends, tabs and the other controls
      put(c);
      ++i;
      continue;
    }
    // A run of plain characters along the row, as put() would place them:
    // the cursor wraps as soon as the window's last column is written.
    ++version_;
    unsigned char a = attr();
    // Counts the cursor's own cell, so it is at least 1 and each pass makes progress; a longer run
    // continues on the next row.
    std::size_t room = std::size_t(right_ - cx_ + 1);
    std::size_t n = 0;
    while (n < room && i + n < s.size() && static_cast<unsigned char>(s[i + n]) >= ' ') ++n;
    Cell* cell = line(cy_) + cx_;
    for (std::size_t k = 0; k < n; ++k) cell[k] = Cell{static_cast<unsigned char>(s[i + k]), a};
    i += n;
    if (n == room) {
      cx_ = right_;
      newline();
    } else {
      cx_ += int(n);
    }
  }
}

void Screen::eraseBack() {
  if (cx_ > left_) {
    --cx_;
  } else if (cy_ > top_) {
    --cy_;
    cx_ = right_;
  } else {
    // At the window's top left nothing changes, not even the version.
    return;
  }
  line(cy_)[cx_] = Cell{' ', attr()};
  ++version_;
}

std::string Screen::rowText(int row) const {
  std::string s;
  for (int c = 0; c < kCols; ++c) s += char(line(row)[c].ch);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string Screen::textUtf8() const {
  std::string out;
  for (int r = 0; r < kRows; ++r) {
    // Blank rows still give a line end, so the text has kRows of them.
    out += cp866ToUtf8(rowText(r));
    out += '\n';
  }
  return out;
}

}  // namespace kit
