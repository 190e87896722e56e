#include "check.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "console.h"
#include "cp866.h"
#include "cp.h"
#include "failure.h"
#include "layout.h"
#include "openfailure.h"
#include "shell.h"
#include "textreader.h"

namespace kit {
namespace {

// The kinds of files a program reads in its menu, by the heading its help
// gives them.
struct Kind {
  const char* arg;
  const char* title;
};
const Kind kKinds[] = {
    {"addition", "Файл дополнений"_cp},
    {"deletion", "Файл удалений"_cp},
    {"modification", "Файл модификации"_cp},
};

// Where the lines go: standard output, a line at a time through its buffer.
class Report {
 public:
  explicit Report(std::string program)
      : program_(std::move(program)), guillemets_(utf8InLocaleEncoding("\u00AB") == "\u00AB") {}
  // "FILE:LINE:COLUMN: text" (text in code page 866).
  void at(const std::string& file, long line, long column, const std::string& text) {
    put(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ", text);
  }
  void whole(const std::string& file, const std::string& text) { put(file + ": ", text); }
  // A line on the standard error: "PROGRAM: text".
  void error(const std::string& text) {
    std::fflush(stdout);
    std::string s = program_ + ": " + inLocaleEncoding(text) + "\n";
    std::fwrite(s.data(), 1, s.size(), stderr);
    std::fflush(stderr);
  }
  bool failed() {
    if (std::fflush(stdout) != 0 && err_ == 0) err_ = errno ? errno : EIO;
    return err_ != 0;
  }
  int err() const { return err_; }

 private:
  void put(const std::string& head, const std::string& text) {
    // The name as the file system has it; the text in the locale's encoding.
    std::string s = head +
                    utf8InLocaleEncoding(withQuotes(cp866ToUtf8(text), guillemets_ ? "\u00AB" : "\"",
                                                    guillemets_ ? "\u00BB" : "\"")) +
                    "\n";
    errno = 0;
    if (std::fwrite(s.data(), 1, s.size(), stdout) != s.size() && err_ == 0) err_ = errno ? errno : EIO;
  }
  std::string program_;
  bool guillemets_;  // the locale's encoding has « and »; otherwise '"'
  int err_ = 0;
};

std::string whyUnreadable(const std::string& path, int why) {
  if (why != kNotRegular) return errorText(why);
  bool notRegular = false;
  int err = whyNotOpened(path, notRegular);
  if (err != 0) return errorText(err);
  return "это не обычный файл (устройство, канал или сокет)"_cp;
}

// A layout whose records are blank-delimited words that may run over
// lines: after a fault nothing tells where the next record begins.
bool wordsOnly(const LayoutBase& l) {
  if (l.lineEnds()) return false;
  for (const Column& c : l.columns())
    if (c.read == Column::Read::Fixed || c.read == Column::Read::Rest) return false;
  return true;
}

// Where a file that is UTF-8 but for a few bytes (and so is read as code
// page 866 as a whole) stops being UTF-8: line, column (in characters) and
// the bytes. Read in blocks, nothing held.
struct NearUtf8 {
  bool found = false;
  long line = 1, column = 1;
  std::string bytes;
};
NearUtf8 nearUtf8(const std::string& path) {
  NearUtf8 r;
  int why = 0;
  int fd = openRegular(FileSource(path), why);
  if (fd < 0) return r;
  long line = 1, column = 1, multi = 0;
  int need = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  std::string pending;  // the bytes of the character being read
  char block[1 << 16];
  bool bad = false;
  for (;;) {
    ssize_t n = ::read(fd, block, sizeof block);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n && !bad; ++i) {
      unsigned char b = static_cast<unsigned char>(block[i]);
      if (need > 0) {
        pending += char(b);
        if (b < lo || b > hi) {
          bad = true;
          break;
        }
        lo = 0x80;
        hi = 0xBF;
        if (--need == 0) {
          ++multi;
          ++column;
          pending.clear();
        }
        continue;
      }
      if (b == '\n') {
        ++line;
        column = 1;
      } else if (b < 0x80) {
        ++column;
      } else {
        pending.assign(1, char(b));
        need = utf8Lead(b, lo, hi);
        if (need <= 0) {
          bad = true;
          break;
        }
      }
    }
    if (bad) break;
  }
  ::close(fd);
  if (bad && multi > 0) {
    r.found = true;
    r.line = line;
    r.column = column;
    char hex[8];
    for (std::size_t i = 0; i < pending.size(); ++i) {
      std::snprintf(hex, sizeof hex, "%s%02X", i ? " " : "", unsigned(static_cast<unsigned char>(pending[i])));
      r.bytes += hex;
    }
  }
  return r;
}

// True when a fault may leave the reading inside a record that goes on over
// the next lines: a field after the first may stand after line ends.
bool recordsSpanLines(const LayoutBase& l) {
  bool first = true;
  for (const Column& c : l.columns()) {
    if (c.read == Column::Read::None) continue;
    if (!first && c.crossLines) return true;
    first = false;
  }
  return false;
}

// The check of one file; its status.
int checkFile(const std::string& path, const LayoutBase& layout, const RecordNote& note, Report& out) {
  TextReader in;
  if (!in.open(FileSource(path))) {
    out.error(path + ": не удается прочитать: "_cp + whyUnreadable(path, in.openError()));
    return 2;
  }
  alignas(std::max_align_t) static char rec[kCheckRecordBytes];
  std::size_t size = 1;
  for (const Column& c : layout.columns()) size = std::max(size, c.offset + c.size);
  if (size > sizeof rec) size = sizeof rec;
  bool spans = recordsSpanLines(layout);
  if (!in.encoding().utf8) {
    NearUtf8 near = nearUtf8(path);
    if (near.found)
      out.at(path, near.line, near.column,
             "примечание: файл в UTF-8, но здесь байты "_cp + near.bytes +
                 " не образуют символа UTF-8, поэтому весь файл читается как текст в кодовой странице 866"_cp);
  }
  long records = 0, faulty = 0, lastFaulty = 0;
  long stoppedAt = 0;  // the line after which the file is not checked
  for (;;) {
    long startLine = in.line();
    long badLine = 0;
    // the reader zeroes the `size` bytes it fills; the rest stays zero
    TextReader::Got g = layout.read(in, rec, size, badLine);
    if (g == TextReader::End) break;
    if (g == TextReader::Bad) {
      const TextReader::Fault& f = in.fault();
      long line = f.line ? f.line : badLine;
      out.at(path, line, f.column ? f.column : 1, f.reason.empty() ? "запись не читается"_cp : f.reason);
      if (line != lastFaulty) ++faulty;
      lastFaulty = line;
      if (in.readError() != 0) break;
      if (wordsOnly(layout)) {
        out.at(path, line, f.column ? f.column : 1,
               "примечание: записи этого файла - слова, которые могут переходить со строки на строку; начало "
               "следующей записи после ошибки не найти, файл дальше не проверяется"_cp);
        stoppedAt = line;
        break;
      }
      if (spans && line > startLine) {
        out.at(path, line + 1, 1,
               "примечание: запись с ошибкой начата в строке "_cp + std::to_string(startLine) +
                   " и шла на следующих; где начинается следующая запись, не определить - файл дальше не "
                   "проверяется"_cp);
        stoppedAt = line;
        break;
      }
      if (in.line() <= line) in.skipLine();  // the check goes on at the next line
      continue;
    }
    ++records;
    if (note) {
      std::string n = note(rec);
      if (!n.empty()) out.at(path, in.line() > startLine ? in.line() - 1 : startLine, 1, "примечание: "_cp + n);
    }
  }
  if (in.readError() != 0) {
    out.error(path + ": ошибка чтения в строке "_cp + std::to_string(in.line()) + ": "_cp +
              errorText(in.readError()));
    return 2;
  }
  std::string summary = "записей: "_cp + std::to_string(records) + ", строк с ошибками: "_cp + std::to_string(faulty);
  if (stoppedAt) summary += " (проверен до строки "_cp + std::to_string(stoppedAt) + ")";
  out.whole(path, summary);
  return faulty > 0 ? 1 : 0;
}

}  // namespace

int runCheck(const ShellConfig& cfg, const std::string& program, int argc, char** argv, int from) {
  Report out(program);
  auto wrong = [&](const std::string& what) {
    out.error(what + "; см. "_cp + program + " --help");
    return 2;
  };
  const LayoutBase* layout = cfg.help.data.layout;
  RecordNote note = cfg.readNote;
  int i = from;
  struct File {
    std::string path;
    const LayoutBase* layout;
    RecordNote note;
  };
  std::vector<File> files;  // each with the --as before it
  bool options = true;
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (options && a == "--") {
      options = false;
    } else if (options && (a == "--as" || a.rfind("--as=", 0) == 0)) {
      std::string kind;
      if (a == "--as") {
        if (i + 1 >= argc) return wrong("после --as нужен вид файла: addition, deletion или modification"_cp);
        kind = argv[++i];
      } else {
        kind = a.substr(5);
      }
      const Kind* k = nullptr;
      for (const Kind& x : kKinds)
        if (kind == x.arg) k = &x;
      if (!k) return wrong("неизвестный вид файла '"_cp + kind + "' (addition, deletion или modification)"_cp);
      const ShellConfig::Help::File* file = nullptr;
      for (const ShellConfig::Help::File& f : cfg.help.entries)
        if (f.title == k->title) file = &f;
      if (!file) return wrong("у программы нет файлов вида '"_cp + kind + "'");
      layout = file->layout ? file->layout : cfg.help.data.layout;
      // the program's own checks are those of its data file's records
      note = file->layout && file->layout != cfg.help.data.layout ? nullptr : cfg.readNote;
    } else if (options && a.size() > 1 && a[0] == '-') {
      return wrong("неизвестный аргумент '"_cp + a + "'");
    } else {
      files.push_back({a, layout, note});
    }
  }
  if (files.empty()) return wrong("после --check нужно имя хотя бы одного файла"_cp);
  int status = 0;
  for (const File& f : files) {
    if (!f.layout) return wrong("у программы нет описания файла"_cp);
    status = std::max(status, checkFile(f.path, *f.layout, f.note, out));
  }
  if (out.failed()) {
    out.error("не удается записать отчет проверки: "_cp + errorText(out.err()));
    return 2;
  }
  return status;
}

}  // namespace kit
