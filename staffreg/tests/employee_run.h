// Runs of staffreg or staffdir on a small data file, each in a directory of
// its own. Narrow literals here are code page 866, as the programs' files
// are; keys and screens are UTF-8 (u8 literals).
#pragma once
#include "cp.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e.h"
#include "program_run.h"

namespace staff_test {

// One data-file line as the write-back lays it out.
inline std::string line(const char* fio, int no, const char* dl, int godR, int oklad, int tn) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%15s%7d%15s%5d%7d%7d\r\n", fio, no, dl, godR, oklad, tn);
  return buf;
}

// One table row.
inline std::string row(const char* fio, int no, const char* dl, int godR, int oklad, int tn) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "║%21s│%3d│%15s│%7d│%9d│%9d║\n"_cp, fio, no, dl, godR, oklad, tn);
  return buf;
}

// The caption and header rows as the result file holds them, and the bottom
// border (callers write it without a line end).
inline const std::string head =
    "Сведения о сотрудниках:                                                \n"
    "╔═════════════════════╤═══╤═══════════════╤═══════╤═════════╤═════════╗\n"
    "║                     │ N │               │ Год   │         │  Таб.   ║\n"
    "║       Ф.И.О.        │отд│   Должность   │ рожд. │  Оклад  │  номер  ║\n"
    "║                     │   │               │       │         │         ║\n"
    "╠═════════════════════╪═══╪═══════════════╪═══════╪═════════╪═════════╣\n"_cp;
inline const std::string bottom = "╚═════════════════════╧═══╧═══════════════╧═══════╧═════════╧═════════╝"_cp;

// A UTF-8 text as the screen shows it: tabs to the next multiple of 8.
inline std::string tabs(const std::string& s) {
  std::string out;
  int col = 0;
  for (char c : s) {
    if (c == '\t') {
      do out += ' ';
      while (++col % 8 != 0);
      continue;
    }
    out += c;
    if (c == '\n') col = 0;
    else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++col;
  }
  return out;
}

inline bool anyScreenStartsWith(const e2e::Run& r, const std::string& utf8) {
  auto all = e2e::screens(r);
  return std::any_of(all.begin(), all.end(), [&](const std::string& s) { return s.rfind(utf8, 0) == 0; });
}

inline int screensStartingWith(const e2e::Run& r, const std::string& utf8) {
  auto all = e2e::screens(r);
  return int(std::count_if(all.begin(), all.end(), [&](const std::string& s) { return s.rfind(utf8, 0) == 0; }));
}

class StaffRun : public e2e::ProgramRun {
 protected:
  StaffRun() : ProgramRun("d.dat") {}
  std::string rez() const { return result(); }
  // Runs `exe` with the data file name typed first, then `keys`.
  // `status`: 1 for a run that reported a failure (a missing file, a bad line).
  e2e::Run go(const std::string& exe, const char8_t* keys, int status = 0) { return runOn(exe, e2e::u8s(keys), status); }
};

}  // namespace staff_test
