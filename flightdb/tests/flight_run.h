// Runs of flightdb and routedb on small data files, each in a directory of
// its own, and the texts they write. Narrow literals here are code page 866,
// as the programs' files are; keys and screens are UTF-8 (e2e::u8s).
#pragma once
#include "cp.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "e2e.h"
#include "program_run.h"

namespace flight_test {

// A flight as the tests write it: texts in code page 866.
struct F {
  const char* ap;
  const char* r;
  int nr;
  const char* time;
  int len, kr, cost;
};

// One data-file line as the write-back lays it out, for values shorter than
// their widths (12, 15, 5, 7, 6, 5, 6).
inline std::string line(const F& f) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%12s%15s%5d%7s%6d%5d%6d\r\n", f.ap, f.r, f.nr, f.time, f.len, f.kr, f.cost);
  return buf;
}
template <class... Fs>
std::string lines(const Fs&... fs) {
  return (line(fs) + ...);
}

// One table row.
inline std::string row(const F& f) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "║%13s │%15s │%5d│%5s │%7d│%5d │%6d║\n"_cp, f.ap, f.r, f.nr, f.time, f.len, f.kr, f.cost);
  return buf;
}
template <class... Fs>
std::string rows(const Fs&... fs) {
  return (std::string() + ... + row(fs));
}

inline const std::string kHeader =
    "╔══════════════╤════════════════╤═════╤══════╤═══════╤══════╤══════╗\n"
    "║              │                │     │      │       │      │      ║\n"
    "║   Аэропорт   │      Рейс      │Номер│Время │ Длина │Кол-во│ Цена ║\n"
    "║              │                │рейса│вылета│       │кресел│билета║\n"
    "╠══════════════╪════════════════╪═════╪══════╪═══════╪══════╪══════╣\n"_cp;
inline const std::string kBottom = "╚══════════════╧════════════════╧═════╧══════╧═══════╧══════╧══════╝"_cp;
inline const std::string kNoAirports = e2e::u8s(u8"Нет ни одного аэропорта: данных о рейсах нет.\n");

class FlightRun : public e2e::ProgramRun {
 protected:
  explicit FlightRun(std::string exe) : ProgramRun("f.dat"), exe_(std::move(exe)) {}

  void useData(const std::string& bytes) { data(bytes); }

  // Types the data file name, then `keys` (UTF-8); the run must end on its own.
  // `status`: 1 for a run that reported a failure (a missing file, a bad line).
  e2e::Run run(const std::string& keys, int status = 0) { return runOn(exe_, keys, status); }
  e2e::Run runProgram(const std::string& exe, const std::string& keys, int status = 0) {
    return runOn(exe, keys, status);
  }

  std::string exe_;
};

// True when a screen of the run begins with `utf8`.
inline bool anyScreenStartsWith(const e2e::Run& r, const std::string& utf8) {
  auto all = e2e::screens(r);
  return std::any_of(all.begin(), all.end(), [&](const std::string& s) { return s.rfind(utf8, 0) == 0; });
}

}  // namespace flight_test
