// debtlist: the examination debts of the students of the groups of one year.
// A debt is a discipline without a mark (0) or with the failing mark 2; the
// load checks every mark and keeps each student's number of debts in the
// record. The data file itself is never rewritten: additions last for the run.
#pragma once
#include <string>
#include <vector>

#include "student.h"

namespace debtlist {

#pragma pack(push, 1)
struct Tstr : student::Student<19> {
  static constexpr bool kWrittenBack = false;  // the data file is only read
  int16_t kz;  // the number of debts (0 to 4), computed by the load and the addition
};
#pragma pack(pop)
inline constexpr int rs = 43;  // the bytes of one record in a group file
static_assert(sizeof(Tstr) == rs, "a record is 43 bytes in a group file");

using Store = student::Store<Tstr>;
extern Store store;                         // the groups, their group files, the record buffer
extern Tstr& str;                           // the record buffer
inline int kg() { return store.count(); }
inline int32_t& ks(int pos) { return store.registry().counter(pos); }
extern const std::vector<const char*>& sh;  // the student table without a title row

void shap();  // the table header: every row of sh but the bottom border, result file then screen

// The debts of a record: its marks that are 0 or 2.
int16_t debts(const Tstr& r);
// What the load says of a record with a wrong mark (1 or above 5), as a
// note of the check; empty for a record it takes.
std::string markNote(const Tstr& r);
// The load of a text file in the data file's layout into the group files;
// with `show_rec` each stored record is also shown as a table row. A record
// with a mark of 1 or above 5 is reported and left out (after a key), its
// group registered all the same.
kit::LoadOutcome ReadData(const kit::FileSource& src, int show_rec);

void Prosmotr();        // 1: view a group, by name
void Dop();             // 2: add students from the keyboard or a file
void StudentList();     // 3: students with two or more debts, most first
void GroupList();       // 4: groups by their number of debtors, most first
void KolvoDoljnikov();  // 5: the debtors of one group or of every group

}  // namespace debtlist
