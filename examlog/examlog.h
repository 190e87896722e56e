// examlog: the marks of the students of the groups of one year, with the
// averages of a group and a selection of students by their marks.
#pragma once
#include <vector>

#include "student.h"

namespace examlog {

using Tstr = student::Student<18>;  // a name of at most 17 characters
inline constexpr int rs = 40;  // the bytes of one record in a group file
static_assert(sizeof(Tstr) == rs, "a record is 40 bytes in a group file");

using Store = student::Store<Tstr>;
extern Store store;                         // the groups, their group files, the record buffer
extern Tstr& str;                           // the record buffer
inline int kg() { return store.count(); }
inline int32_t& ks(int pos) { return store.registry().counter(pos); }
extern const std::vector<const char*>& sh;  // the student table, with its title row

void shap();  // the table header: every row of sh but the bottom border, result file then screen

// A student's average: the four marks added up and divided by 4 (a missing
// mark counts as 0).
float average(const Tstr& r);
// The names of the group at `g` in file order, one a line, and an empty
// line after them: on the screen only.
void GroupList(int g);

void ViewData();            // Enter: view a group, by record-book number
void SredBal();             // 1: the averages of a group
void Modif();               // 2: one mark of the students with a name
void Dop();                 // 3: add a student
void Udalenie();            // 4: delete the students of a group with a name
void ProsmotrPoOtsenkam();  // 5: the students of a group that meet a criterion

}  // namespace examlog
