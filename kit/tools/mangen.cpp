// Makes a program's manual page from its --help text and the suite's
// template: the first line gives the name and the summary, the text before
// the first heading the description, every heading a section.
// Usage: mangen TEMPLATE VERSION DATE OUTPUT PROGRAM
// PROGRAM is run with --help (UTF-8 locale, no input). The template's
// @PROGRAM@, @PROGRAM_UPPER@, @SUMMARY@, @VERSION@, @DATE@, @DESCRIPTION@ and
// @SECTIONS@ are replaced. Exit status 0 when the page was written, 1
// otherwise (the reason on the standard error).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

int fail(const std::string& why) {
  std::cerr << "mangen: " << why << "\n";
  return 1;
}

bool runHelp(const std::string& program, std::string& out, std::string& why) {
  int fds[2];
  if (pipe(fds) != 0) {
    why = "no pipe";
    return false;
  }
  pid_t pid = fork();
  if (pid < 0) {
    why = "no fork";
    return false;
  }
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    if (in >= 0) dup2(in, 0);
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    setenv("LC_ALL", "C.UTF-8", 1);
    execl(program.c_str(), program.c_str(), "--help", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, std::size_t(n));
  close(fds[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) {
    why = program + " --help failed";
    return false;
  }
  return true;
}

// Upper case of Latin and Cyrillic letters in UTF-8 text.
std::string upper(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char c = s[i];
    if (c >= 'a' && c <= 'z') {
      out += char(c - 32);
    } else if ((c == 0xD0 || c == 0xD1) && i + 1 < s.size()) {
      unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
      if (cp >= 0x430 && cp <= 0x44F) cp -= 0x20;
      if (cp == 0x451) cp = 0x401;
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3F));
      ++i;
    } else {
      out += char(c);
    }
  }
  return out;
}

// Text for roff: backslashes and minus signs escaped, no control line.
std::string roff(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

std::string trimLeft(const std::string& s) {
  std::size_t i = s.find_first_not_of(' ');
  return i == std::string::npos ? std::string() : s.substr(i);
}

bool startsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }

// One block of the help text (lines between blank lines) in roff.
std::string block(const std::vector<std::string>& lines) {
  std::string out;
  if (startsWith(lines[0], "  - ")) {  // list items
    std::string item;
    auto flush = [&] {
      if (!item.empty()) out += ".IP \\(bu 2\n" + roff(item) + "\n";
      item.clear();
    };
    for (const std::string& l : lines) {
      if (startsWith(l, "  - ")) {
        flush();
        item = l.substr(4);
      } else {
        item += " " + trimLeft(l);
      }
    }
    flush();
  } else if (startsWith(lines[0], "    ")) {  // lines kept as they are
    out += ".PP\n.RS 4\n.nf\n";
    for (const std::string& l : lines) out += roff(l.substr(4)) + "\n";
    out += ".fi\n.RE\n";
  } else {  // a paragraph
    std::string text;
    for (const std::string& l : lines) text += (text.empty() ? "" : " ") + trimLeft(l);
    out += ".PP\n" + roff(text) + "\n";
  }
  return out;
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) return fail("usage: mangen TEMPLATE VERSION DATE OUTPUT PROGRAM");
  std::ifstream t(argv[1], std::ios::binary);
  if (!t) return fail(std::string("cannot read ") + argv[1]);
  std::string page((std::istreambuf_iterator<char>(t)), std::istreambuf_iterator<char>());
  std::string help, why;
  if (!runHelp(argv[5], help, why)) return fail(why);

  std::vector<std::string> lines;
  std::istringstream in(help);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  const std::string dash = " - ";
  std::size_t sep = lines.empty() ? std::string::npos : lines[0].find(dash);
  if (sep == std::string::npos || lines.size() < 3 || !startsWith(lines[2], reinterpret_cast<const char*>(u8"Использование: ")))
    return fail(std::string(argv[5]) + " --help does not give a help text: does its main pass argc and argv to kit::runShell?");
  std::string name = lines[0].substr(0, sep), summary = lines[0].substr(sep + dash.size());

  std::string description, sections;
  std::string* into = &description;
  std::vector<std::string> cur;
  auto endBlock = [&] {
    if (!cur.empty()) *into += block(cur);
    cur.clear();
  };
  for (std::size_t i = 3; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.empty()) {
      endBlock();
    } else if (l[0] != ' ' && l.back() == ':') {
      endBlock();
      into = &sections;
      sections += ".SH \"" + upper(l.substr(0, l.size() - 1)) + "\"\n";
    } else {
      cur.push_back(l);
    }
  }
  endBlock();
  if (!description.empty() && startsWith(description, ".PP\n")) description.erase(0, 4);

  replaceAll(page, "@PROGRAM_UPPER@", upper(name));
  replaceAll(page, "@PROGRAM@", roff(name));
  replaceAll(page, "@SUMMARY@", roff(summary));
  replaceAll(page, "@VERSION@", argv[2]);
  replaceAll(page, "@DATE@", argv[3]);
  replaceAll(page, "@DESCRIPTION@\n", description);
  replaceAll(page, "@SECTIONS@\n", sections);

  std::ofstream o(argv[4], std::ios::binary | std::ios::trunc);
  o << page;
  o.close();
  if (!o) return fail(std::string("cannot write ") + argv[4]);
  return 0;
}
