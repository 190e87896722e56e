// Checks that every narrow string literal of the sources whose text goes
// beyond ASCII is written "..."_cp, so that it reaches the programs in code
// page 866. With --fix it adds the missing suffixes in place.
// Usage: cp_literals [--fix] file...
// Exit status: 0 when every literal is converted, 1 when some are not (each
// reported as file:line), 2 when a file cannot be read or written.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool identChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

struct Finding {
  std::size_t insertAt;  // just after the closing quote
  long line;
};

// One literal or a sequence of adjacent literals, which the compiler joins
// into one text: its first literal's prefix and any piece's suffix hold for
// all of it.
struct Sequence {
  bool open = false;
  bool narrow = true, wide = false, converted = false;
  Finding last{};  // after the last piece beyond ASCII
};

// The literals that need the suffix, in order.
std::vector<Finding> scan(const std::string& s) {
  std::vector<Finding> out;
  Sequence seq;
  auto closeSequence = [&] {
    if (seq.open && seq.narrow && seq.wide && !seq.converted) out.push_back(seq.last);
    seq = Sequence{};
  };
  long line = 1;
  std::size_t i = 0, n = s.size();
  auto countLines = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to && k < n; ++k)
      if (s[k] == '\n') ++line;
  };
  while (i < n) {
    char c = s[i];
    if (c == '/' && i + 1 < n && s[i + 1] == '/') {
      std::size_t e = s.find('\n', i);
      i = e == std::string::npos ? n : e;
      continue;
    }
    if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      std::size_t e = s.find("*/", i + 2);
      e = e == std::string::npos ? n : e + 2;
      countLines(i, e);
      i = e;
      continue;
    }
    if (c == '\'') {
      // A digit separator (1'000) follows a digit; a character literal does not.
      if (i > 0 && s[i - 1] >= '0' && s[i - 1] <= '9') {
        ++i;
        continue;
      }
      std::size_t k = i + 1;
      while (k < n && s[k] != '\'' && s[k] != '\n') k += s[k] == '\\' ? 2 : 1;
      i = k + 1;
      continue;
    }
    if (c == '"') {
      std::size_t p = i;
      while (p > 0 && identChar(s[p - 1])) --p;
      std::string prefix = s.substr(p, i - p);
      bool raw = !prefix.empty() && prefix.back() == 'R';
      bool narrow = prefix.empty() || prefix == "R";
      if (!seq.open) {
        seq.open = true;
        seq.narrow = narrow;
      }
      std::size_t start = i + 1, end;  // end: the closing quote
      long at = line;
      if (raw) {
        std::size_t paren = s.find('(', start);
        std::string delim = ")" + s.substr(start, paren - start) + "\"";
        std::size_t e = s.find(delim, paren);
        end = e == std::string::npos ? n : e + delim.size() - 1;
      } else {
        std::size_t k = start;
        while (k < n && s[k] != '"' && s[k] != '\n') k += s[k] == '\\' ? 2 : 1;
        end = k;
      }
      bool wide = false;
      for (std::size_t k = start; k < end && k < n; ++k)
        if (static_cast<unsigned char>(s[k]) >= 0x80) wide = true;
      countLines(start, end);
      std::size_t q = end + 1;
      std::size_t sfx = q;
      while (sfx < n && identChar(s[sfx])) ++sfx;
      std::string suffix = s.substr(q < n ? q : n, sfx - (q < n ? q : n));
      if (suffix == "_cp") seq.converted = true;
      if (wide) {
        seq.wide = true;
        seq.last = {q, at};
      }
      i = sfx;
      continue;
    }
    if (c == '\n') ++line;
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') closeSequence();
    ++i;
  }
  closeSequence();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  bool fix = false;
  int status = 0;
  for (int a = 1; a < argc; ++a) {
    std::string path = argv[a];
    if (path == "--fix") {
      fix = true;
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::cerr << path << ": cannot be read\n";
      return 2;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Finding> found = scan(text);
    if (found.empty()) continue;
    if (fix) {
      for (auto it = found.rbegin(); it != found.rend(); ++it) text.insert(it->insertAt, "_cp");
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      if (!(out << text) || !out.flush()) {
        std::cerr << path << ": cannot be written\n";
        return 2;
      }
      continue;
    }
    for (const Finding& f : found)
      std::cerr << path << ":" << f.line << ": a text beyond ASCII without _cp (it would not be code page 866)\n";
    status = 1;
  }
  return status;
}
