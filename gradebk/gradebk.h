// gradebk: the marks of the students of the groups of one year, with
// averages by discipline and by student.
#pragma once
#include <ostream>
#include <vector>

#include "student.h"

namespace gradebk {

using Tstr = student::Student<19>;
inline constexpr int rs = 41;  // the bytes of one record in a group file
static_assert(sizeof(Tstr) == rs, "a record is 41 bytes in a group file");

using Store = student::Store<Tstr>;
extern Store store;                         // the groups, their group files, the record buffer
extern Tstr& str;                           // the record buffer
inline int kg() { return store.count(); }
inline int32_t& ks(int pos) { return store.registry().counter(pos); }
extern const std::vector<const char*>& sh;  // the student table, with its title row
extern const std::vector<const char*> sh1;  // the table of students' averages

void shap();   // the header of sh: every row but the bottom border, result file then screen
void shap1();  // the same for sh1

// The load of the data file (named in FIDS, as the shell opened it) into the
// group files: the start-up's load.
kit::LoadOutcome ReadData();

// A student's average over the marks given (a 0 is no mark).
float sredbal();
// The average mark of the group at `ng` in discipline `nd`, every student
// counted (a 0 too).
float SrBalDisc(int ng, int nd);
// One row of the averages table for the record in str.
std::ostream& p(std::ostream& os, float b);

void Prosmotr();          // Space: view a group
void SortSredBal();       // a: all students by their average
void Modif();             // b: new marks for a record-book number
void Dop();               // c: add a student
void Udalenie();          // d: delete students of a group by name
void OprSredBalDiscip();  // e: averages in one discipline

}  // namespace gradebk
