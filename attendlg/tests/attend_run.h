// Runs of the whole program through its scripted front end, each in a
// directory of its own. Narrow literals here are code page 866, as the
// program's files are; keys and screens are UTF-8 (u8 literals).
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

namespace attend_test {

// One data-file line as the write-back lays it out.
inline std::string line(const char* fio, long nz, const char* gr, int a, int b, int c) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%17s%8ld%9s%5d%5d%5d\r\n", fio, nz, gr, a, b, c);
  return buf;
}

// One table row.
inline std::string row(const char* fio, long nz, const char* gr, int a, int b, int c) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "║%18s │%8ld │%10s│%7d │%7d │%7d ║\n"_cp, fio, nz, gr, a, b, c);
  return buf;
}

inline const std::string kHead =
    "╔═══════════════════╤═════════╤══════════╤══════════════════════════╗\n"
    "║                   │         │          │         Пропуски         ║\n"
    "║        ФИО        │  Номер  │  Группа  ├────────┬────────┬────────╢\n"
    "║                   │ зачетки │          │ лекции │практики│ лабор. ║\n"
    "╠═══════════════════╪═════════╪══════════╪════════╪════════╪════════╣\n"_cp;
inline const std::string kBottom = "╚═══════════════════╧═════════╧══════════╧════════╧════════╧════════╝"_cp;
inline const std::string kRefused = "Неверное число пропусков! Запись игнорируется.\n"_cp;

class AttendRun : public e2e::ProgramRun {
 protected:
  AttendRun() : ProgramRun("p.dat") {}
  std::string rez() const { return result(); }
  // Types the data file name, then `keys`; the run must end on its own.
  // `status`: 1 for a run that reported a failure (a missing file, a bad line).
  e2e::Run go(const std::string& keys, int status = 0) const { return runOn(PROGRAM_PATH, keys, status); }
  e2e::Run go(const char8_t* keys, int status = 0) const { return go(e2e::u8s(keys), status); }
};

// True when some screen of the run begins with `utf8`.
inline bool shownFirst(const e2e::Run& r, const std::string& utf8) {
  auto all = e2e::screens(r);
  return std::any_of(all.begin(), all.end(), [&](const std::string& s) { return s.rfind(utf8, 0) == 0; });
}

}  // namespace attend_test
