#include "typedinput.h"

#include "console.h"
#include "screen.h"

namespace kit {

TypedInput Cin;
TypedInput StdIn;

void TypedInput::typeLine(std::size_t limit, bool wordLimit, bool* escaped) {
  Screen& s = screen();
  const Screen::Mark start = s.mark();  // the field's first cell
  std::string buf;
  std::size_t pos = 0;  // where the next character goes
  // Whether a text may stand in the field: `limit` bounds the line, or with
  // `wordLimit` only its first word (blanks before it are free).
  auto fits = [&](const std::string& t) {
    if (t.size() > kTypedMax) return false;
    if (!wordLimit) return t.size() <= limit;
    std::size_t b = t.find_first_not_of(' ');
    if (b == std::string::npos) return true;
    std::size_t e = t.find(' ', b);
    return (e == std::string::npos ? t.size() : e) - b <= limit;
  };
  // The text written again from the field's start, `blanks` cells after it
  // cleared (they held the end of a longer text), the cursor put at `pos`.
  // False when the start has scrolled out of the window: the cursor then
  // stays at the end and only typing at the end is possible.
  auto redraw = [&](std::size_t blanks) {
    if (!s.moveTo(start)) return false;
    s.write(buf);
    s.write(std::string(blanks, ' '));
    s.moveTo(start);
    s.write(std::string_view(buf).substr(0, pos));
    return true;
  };
  for (;;) {
    int k = getch();
    bool atEnd = pos == buf.size();
    if (k == kEsc && escaped) {
      *escaped = true;
      return;
    }
    if (k == kEnter) {
      if (!atEnd) {
        pos = buf.size();
        redraw(0);
      }
      s.put('\n');
      break;
    }
    if (k == kBackspace && atEnd) {
      if (!buf.empty()) {
        buf.pop_back();
        s.eraseBack();
        pos = buf.size();
      }
      continue;
    }
    std::size_t was = pos;
    std::string edited = buf;
    switch (k) {
      case kLeft:
        if (pos > 0) --pos;
        break;
      case kRight:
        if (pos < buf.size()) ++pos;
        break;
      case kHome:
        pos = 0;
        break;
      case kEnd:
        pos = buf.size();
        break;
      case kBackspace:
        if (pos > 0) edited.erase(--pos, 1);
        break;
      case kDelete:
        if (pos < buf.size()) edited.erase(pos, 1);
        break;
      default:
        if (k < 32 || k == 127 || k > 255) continue;
        edited.insert(pos++, 1, char(k));
        break;
    }
    if (!fits(edited)) {  // refused: nothing changes
      pos = was;
      continue;
    }
    if (edited.size() > buf.size() && atEnd) {  // typed at the end: just echoed
      buf = edited;
      s.put(static_cast<unsigned char>(k));
      continue;
    }
    std::size_t blanks = buf.size() > edited.size() ? buf.size() - edited.size() : 0;
    std::string before = buf;
    buf = edited;
    if (!redraw(blanks)) {  // the field's start is gone: no editing inside it
      buf = before;
      pos = buf.size();
    }
  }
  pending_ += buf;
  pending_ += '\n';
}

std::string TypedInput::word(std::size_t max, bool keepRest) {
  for (;;) {
    std::size_t i = pending_.find_first_not_of(" \t\n");
    if (i == std::string::npos) {
      pending_.clear();
      typeLine(max, true);
      continue;
    }
    pending_.erase(0, i);
    std::size_t j = pending_.find_first_of(" \t\n");
    std::string w = pending_.substr(0, j);
    pending_.erase(0, j);
    if (!keepRest) dropLine();
    if (w.size() > max) w.resize(max);
    return w;
  }
}

std::string TypedInput::line(std::size_t max, Rest rest) {
  if (!pending_.empty()) {
    std::size_t nl = pending_.find('\n');
    if (pending_.find_first_not_of(" \t") >= nl) pending_.erase(0, nl == std::string::npos ? nl : nl + 1);
  }
  if (pending_.empty()) typeLine(rest == Rest::Refuse ? max : kTypedMax);
  std::size_t nl = pending_.find('\n');
  std::string l = pending_.substr(0, nl);
  if (rest == Rest::Keep && l.size() > max) {
    pending_.erase(0, max);  // the rest of the line, with its line end, is still to be read
    l.resize(max);
    return l;
  }
  pending_.erase(0, nl == std::string::npos ? nl : nl + 1);
  if (rest != Rest::Ask && l.size() > max) l.resize(max);
  return l;
}

std::optional<std::string> TypedInput::wordOrEsc(std::size_t max) {
  for (;;) {
    if (pending_.find_first_not_of(" \t\n") != std::string::npos) return word(max, false);
    pending_.clear();
    bool escaped = false;
    typeLine(max, true, &escaped);
    if (escaped) return std::nullopt;
  }
}

std::optional<std::string> TypedInput::lineOrEsc(std::size_t max) {
  if (!pending_.empty()) {
    std::size_t nl = pending_.find('\n');
    if (pending_.find_first_not_of(" \t") >= nl) pending_.erase(0, nl == std::string::npos ? nl : nl + 1);
  }
  if (pending_.empty()) {
    bool escaped = false;
    typeLine(max, false, &escaped);
    if (escaped) return std::nullopt;
  }
  std::size_t nl = pending_.find('\n');
  std::string l = pending_.substr(0, nl);
  pending_.erase(0, nl == std::string::npos ? nl : nl + 1);
  if (l.size() > max) l.resize(max);
  return l;
}

long TypedInput::number(bool keepRest) {
  std::string w = word(kLineLimit, keepRest);
  std::size_t i = 0;
  bool neg = false;
  if (i < w.size() && (w[i] == '-' || w[i] == '+')) neg = w[i++] == '-';
  if (i >= w.size() || w[i] < '0' || w[i] > '9') {
    dropLine();
    return 0;
  }
  long v = 0;
  for (; i < w.size() && w[i] >= '0' && w[i] <= '9'; ++i) v = (v * 10 + (w[i] - '0')) % 100000000000L;
  return neg ? -v : v;
}

}  // namespace kit
