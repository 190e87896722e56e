/*
 * Keeps the absence records in a global store, grouped by `gr`, and prints one group as a table.
 * During a load checkCounts() turns away records over the limit and counts them in leftOut;
 * Store::load() then reads the file again, notes the line span of each such record and has
 * linesOf() copy those lines unchanged. keptLines() hands them on for the write-back, or passes on
 * the error that kept them from being recovered.
 */
#include "cp.h"
#include "attend.h"

#include "sys.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <iostream>

#include "console.h"
#include "fields.h"
#include "prompts.h"
#include "textreader.h"

namespace attend {

const char* const zan[kKinds] = {"Лекции"_cp, "Практики"_cp, "Лабораторки"_cp};

// The read widths 17 and 9 leave one byte of fio[18] and gr[10] for the terminating zero. The
// write widths 17+8+9+5+5+5 make a line of 49 characters, where a full name touches an 8-digit
// number, so the name has to be cut by width, not at a blank.
const kit::Layout<Tstr> layout(
    {
        kit::col(&Tstr::fio, 17).write(17).cell("║"_cp, 18).named("ФИО"_cp, "фамилия и инициалы студента"_cp),
        kit::num(&Tstr::nz).acrossLines().write(8).cell(" │"_cp, 8).named("номер зачетки"_cp),
        kit::col(&Tstr::gr, 9).write(9).cell(" │"_cp, 10).named("группа"_cp, "группы - группы записей"_cp),
        kit::num(&Tstr::p, 0).write(5).cell("│"_cp, 7).named("пропуски лекций"_cp, "часов, не более 16"_cp),
        kit::num(&Tstr::p, 1).write(5).cell(" │"_cp, 7).named("пропуски практических занятий"_cp, "не более 16"_cp),
        kit::num(&Tstr::p, 2).write(5).cell(" │"_cp, 7).named("пропуски лабораторных занятий"_cp, "не более 16"_cp),
    },
    " ║"_cp, true);

Store store({.layout = &layout,
             .keyOf = [](const Tstr& r) { return GroupKey(r.gr); },
             .fileName = kit::textName<GroupKey>,
             .counters = kit::Counters::Records,
             .onRead = checkCounts});
// Has to stay below `store`: objects of one source file are initialized in order, and this one
// calls into it.
Tstr& str = store.rec();

const std::vector<const char*> sh = {
    "╔═══════════════════╤═════════╤══════════╤══════════════════════════╗"_cp,
    "║                   │         │          │         Пропуски         ║"_cp,
    "║        ФИО        │  Номер  │  Группа  ├────────┬────────┬────────╢"_cp,
    "║                   │ зачетки │          │ лекции │практики│ лабор. ║"_cp,
    "╠═══════════════════╪═════════╪══════════╪════════╪════════╪════════╣"_cp,
    "╚═══════════════════╧═════════╧══════════╧════════╧════════╧════════╝"_cp,
};

namespace {
const char* const kNoGroups = "Нет ни одной группы: данных о студентах нет.\n"_cp;

long leftOut = 0;  // records the running load has left out

// Tests the upper limit alone: 17, 17, 0 gives 2, while 5, -5, 0 gives 0 because a negative count
// passes.
int invalidCounts(const Tstr& r) {
  int n = 0;
  for (int16_t c : r.p) n += c > kMaxHours;
  return n;
}
}  // namespace

std::ostream& operator<<(std::ostream& os, const Tstr& r) { return layout.row(os, r); }

void shap() { kit::shap(sh); }

// Counts 20, 30, 99 stop for a key three times, yet leftOut grows by one, because load() compares
// it with a number of records.
bool checkCounts(const Tstr& r) {
  for (int16_t c : r.p) {
    if (c <= kMaxHours) continue;
    kit::clrscr();
    kit::showRow(r);
    kit::toScreenThenResult("Неверное число пропусков! Запись игнорируется.\n"_cp);
    // Said on the screen only: the result file is the report of the run.
    kit::cputs("Строка записи сохранится в файле данных (в конце), там ее можно исправить.\n"_cp);
    kit::cputs("Нажмите Enter для продолжения..."_cp);
    kit::getch();
  }
  if (invalidCounts(r) == 0) return true;
  ++leftOut;
  return false;
}

std::string countsNote(const Tstr& r) {
  static const char* const kinds[kKinds] = {"лекций"_cp, "практических занятий"_cp, "лабораторных занятий"_cp};
  std::string note;
  for (int i = 0; i < kKinds; ++i)
    if (r.p[i] > kMaxHours)
      note += (note.empty() ? "" : ", ") + std::string("пропусков "_cp) + kinds[i] + " " + std::to_string(r.p[i]) +
              " больше "_cp + std::to_string(kMaxHours);
  return note.empty() ? note : note + ": при загрузке запись не загружается, ее строка сохраняется в конце файла"_cp;
}

int32_t SumProp(Tstr st) { return int32_t(st.p[0]) + st.p[1] + st.p[2]; }

std::optional<int> chooseGroup(const char* question) {
  kit::NumberedChoice how;
  how.none = kNoGroups;
  std::optional<int> n = kit::chooseNumbered(question, kit::keyNames(groups()), how);
  if (!n) return std::nullopt;
  // The list is numbered from 1 and the registry from 0, so answer 1 becomes position 0.
  return *n - 1;
}

// ---- the records the load leaves out ----

std::optional<std::string> linesOf(const kit::FileSource& src, const std::vector<std::pair<long, long>>& spans,
                                   int& err) {
  kit::sys::Fd fd(kit::openRegular(src, err));
  if (fd.fd < 0) {
    // kNotRegular is the kit's own code; the caller is promised an errno value.
    if (err == kit::kNotRegular) err = EINVAL;
    return std::nullopt;
  }
  std::string out;
  std::size_t span = 0;
  long line = 1;
  bool inLastLine = false;  // the bytes of the line being read are taken
  char block[1 << 16];
  for (;;) {
    ssize_t n = kit::sys::read(fd.fd, block, sizeof block);
    if (n < 0) {
      err = errno;
      return std::nullopt;
    }
    if (n == 0 || span == spans.size()) break;
    for (ssize_t i = 0; i < n && span < spans.size(); ++i) {
      inLastLine = line >= spans[span].first;
      if (inLastLine) out += block[i];
      if (block[i] == '\n') {
        inLastLine = false;
        if (line++ >= spans[span].second) ++span;
      }
    }
  }
  if (!fd.closeNow()) {
    err = errno;
    return std::nullopt;
  }
  // Still set only when the file ended inside a wanted line, so `out` has a last byte to look at.
  // "abc" gets CR LF, "abc\r" just LF.
  if (inLastLine) out += out.back() == '\r' ? "\n" : "\r\n";
  return out;
}

kit::LoadOutcome Store::load(const kit::FileSource& src, bool echo) {
  // Cleared before the base load, which runs checkCounts() and so adds to leftOut; a repeated load
  // must not inherit earlier lines or errors.
  kept_.clear();
  keptError_ = 0;
  leftOut = 0;
  kit::LoadOutcome out = GroupStore::load(src, echo);
  if (!out.opened || leftOut == 0) return out;

  // The same records read again, to find the lines of those left out.
  kit::TextReader in;
  if (!in.open(src)) {
    keptError_ = in.openError() > 0 ? in.openError() : EIO;
    return out;
  }
  std::vector<std::pair<long, long>> spans;
  long read = 0;
  Tstr r;
  for (;;) {
    long first = in.line(), badLine = 0;
    if (attend::layout.read(in, r, badLine) != kit::TextReader::Ok) break;
    ++read;
    // A record at the very end of the file takes every line up to it.
    if (invalidCounts(r) > 0) spans.push_back({first, in.atEnd() ? LONG_MAX : in.line() - 1});
  }
  // Both passes must agree: with 7 records read and 4 left out, the load must have counted 3.
  if (in.readError() != 0 || long(spans.size()) != leftOut || read - leftOut != out.count) {
    keptError_ = in.readError() != 0 ? in.readError() : EIO;  // the file changed under the load
    return out;
  }
  int err = 0;
  std::optional<std::string> lines = linesOf(src, spans, err);
  if (!lines) {
    keptError_ = err;
    return out;
  }
  kept_ = std::move(*lines);
  // A byte-order mark belongs to the file's start, where the write-back puts it.
  if (spans.front().first == 1 && kept_.compare(0, 3, kit::kUtf8Bom) == 0) kept_.erase(0, 3);
  return out;
}

bool Store::keptLines(std::string& lines, int& err) const {
  if (keptError_ != 0) {
    err = keptError_;
    return false;
  }
  lines = kept_;
  return true;
}

// ---- viewing ----

void ViewData() {
  std::optional<int> g = chooseGroup("Студентов какой группы просмотреть?\n"_cp);
  if (!g) return;
  std::optional<std::vector<Tstr>> group = store.readGroup(*g);
  if (!group) return;
  std::vector<Tstr>& strmas = *group;
  kit::clrscr();
  const char* name = store.key(*g).s;
  std::cout << "Сведения о пропусках студентов группы "_cp << name << " ( в часах ): \n"_cp;
  kit::outRes << "\nСведения о пропусках студентов группы "_cp << name << " ( в часах ): \n"_cp;
  shap();
  // True means the pair is out of order, so `> 0` gives ascending names. Students with equal names
  // may change places.
  kit::exchangeSort(strmas, [](const Tstr& a, const Tstr& b) { return kit::textCompare(a.fio, b.fio) > 0; });
  for (const Tstr& r : strmas) kit::showRow(r);
  // The table ends without a line end; the leading newline of the next heading in the result file
  // supplies it.
  kit::closeTable(sh, kit::LineEnd::None);
}

}  // namespace attend
