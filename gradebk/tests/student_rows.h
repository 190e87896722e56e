// The student programs' data-file lines and table rows as the tests expect
// them, written out independently of the programs. Narrow literals are code
// page 866 (the file bytes).
#pragma once
#include "cp.h"

#include <cstdio>
#include <string>

namespace student_rows {

// One data-file line in the layout the write-back lays out.
inline std::string line(const char* fio, long nz, const char* gr, int a, int b, int c, int d) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%17s%8ld%9s%5d%5d%5d%5d\r\n", fio, nz, gr, a, b, c, d);
  return buf;
}

inline std::string cell(int m) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%5d", m);
  return m == 0 ? "     " : buf;
}

// One row of the student table; a 0 mark is an empty cell.
inline std::string row(const char* fio, long nz, const char* gr, int a, int b, int c, int d) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "║%18s │%8ld │%10s│"_cp, fio, nz, gr);
  return buf + cell(a) + " │"_cp + cell(b) + " │"_cp + cell(c) + " │"_cp + cell(d) + " ║\n"_cp;
}

// The student table's header without its title row, with it, and its bottom.
inline const std::string boxedHead =
    "╔═══════════════════╤═════════╤══════════╤═══════════════════════════╗\n"
    "║                   │         │          │         Дисциплины        ║\n"
    "║        ФИО        │  Номер  │  Группа  ├──────┬──────┬──────┬──────╢\n"
    "║                   │ зачетки │          │матем.│физика│ин.яз.│прогр.║\n"
    "╠═══════════════════╪═════════╪══════════╪══════╪══════╪══════╪══════╣\n"_cp;
inline const std::string titledHead = " Сведения о студентах."_cp + std::string(47, ' ') + "\n" + boxedHead;
inline const std::string bottom = "╚═══════════════════╧═════════╧══════════╧══════╧══════╧══════╧══════╝"_cp;

}  // namespace student_rows
