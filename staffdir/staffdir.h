// staffdir: the employees of a firm's departments, with additions and the
// number of records added per department, and a search by salary and year
// of birth.
#pragma once
#include <cstdint>
#include <string>

#include "employee.h"

namespace staffdir {

using employee::Tstr;
using employee::rs;

// The departments, their group files, the record buffer; the counter of a
// department is its number of records added during the run (newrecs).
extern employee::Store store;
extern Tstr& str;
inline int ko() { return store.count(); }
inline int32_t& newrecs(int pos) { return store.registry().counter(pos); }

// The loader: a file in the data file's layout into the group files, each
// record stored counted in newrecs; with show_rec also written as a row.
kit::LoadOutcome WriteBinary(const kit::FileSource& src, int show_rec);

void Prosmotr();    // Enter: view a department, ordered by personnel number
void Dop();         // 1: add from the keyboard or from a file
void NewRecords();  // 2: departments by their number of added records
void Poisk();       // 3: search by salary and year of birth

}  // namespace staffdir
