// staffreg: the employees of a firm's departments, with deletions and the
// number of records deleted per department, a search by position, salary
// and year of birth, and salary changes.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "console.h"
#include "typedinput.h"
#include "employee.h"

namespace staffreg {

// One line of a deletion file: a department number, then the name, the rest
// of the line.
struct Deletion {
  int16_t no;
  char fio[256];
};
extern const kit::Layout<Deletion> deletionLayout;
// One line of a modification file: a department number, the name in the 17
// characters right after it, the old salary and the new one.
struct Change {
  int16_t no;
  char fio[employee::kNameColumn + 1];
  int16_t oklad[2];  // old, new
};
extern const kit::Layout<Change> changeLayout;

using employee::Tstr;
using employee::rs;

// The departments, their group files, the record buffer; the counter of a
// department is its number of records deleted during the run (delrecs).
extern employee::Store store;
extern Tstr& str;
inline int ko() { return store.count(); }
inline int32_t& delrecs(int pos) { return store.registry().counter(pos); }

// The number a typed line holds: blanks, then only digits up to 32767, then
// blanks. Nothing for any other line.
std::optional<int16_t> lineNumber(const std::string& line);
// A number typed as a line from `from` after prompt() (already written
// once): a line that holds no number from 0 to 32767 gets a note and
// prompt() again.
int16_t askLineNumber(kit::TypedInput& from, const std::function<void()>& prompt);

void Prosmotr();    // Enter: view a department, ordered by name
void Udalenie();    // 1: delete by a deletion file or from the keyboard
void DelRecords();  // 2: departments by their number of deleted records
void Poisk();       // 3: search by position, salary and year of birth
void Modif();       // 4: salary changes by a modification file or from the keyboard

}  // namespace staffreg
