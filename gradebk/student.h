// The student record shared by gradebk, examlog and debtlist: the record
// layout, the data-file line (reader and writer), the table row and header
// rows, the group registry with its record counts, the group selection and
// the steps of adding and deleting students.
//
// The programs differ in the size of the name field, which also fixes the
// width of the name column read from the data file (one character less than
// the field): Student<19> reads 18 characters (gradebk, debtlist), Student<18>
// reads 17 (examlog). debtlist adds its debt count behind the common fields:
//   #pragma pack(push, 1)
//   struct Tstr : student::Student<19> { int16_t kz; };  // 43 bytes
//   #pragma pack(pop)
// Every template below takes such a derived record as well.
#pragma once
#include "cp.h"
#include <array>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console.h"
#include "datafile.h"
#include "fields.h"
#include "groupfile.h"
#include "registry.h"
#include "shell.h"

namespace student {

#pragma pack(push, 1)
template <std::size_t FioBytes>
struct Student {
  static constexpr std::size_t kNameColumn = FioBytes - 1;  // characters of the name column read
  char fio[FioBytes];                                       // surname and initials
  int32_t nz;                                               // record-book number
  char gr[10];                                              // group name: the group key
  int16_t d[4];                                             // marks in the disciplines of discip; 0: no mark
};
#pragma pack(pop)
static_assert(sizeof(Student<19>) == 41, "gradebk's record is 41 bytes in a group file");
static_assert(sizeof(Student<18>) == 40, "examlog's record is 40 bytes in a group file");

// Widths of the data-file line as written back: name, number, group, each mark.
inline constexpr int kLineName = 17, kLineNumber = 8, kLineGroup = 9, kLineMark = 5;
inline constexpr std::size_t kGroupColumn = 9;

// ---- the group registry ----

using GroupKey = kit::TextKey<11>;
using Groups = kit::Registry<GroupKey>;
// The groups in order of first appearance; the counter of each is its number
// of records (ks), kept by the load, the additions and the deletions.
extern Groups groups;

inline int kg() { return groups.count(); }
inline int16_t& ks(int pos) { return groups.counter(pos); }
inline int isGroup(const char* gr) { return groups.contains(GroupKey(gr)); }
inline void AddGroup(const char* gr) { groups.add(GroupKey(gr)); }
inline int ind(const char* gr) { return groups.ind(GroupKey(gr)); }
inline std::string GetFileName(const GroupKey& gr) { return kit::textKeyFileName(gr); }
inline std::string GetFileName(int pos) { return GetFileName(groups[pos]); }

// ---- texts ----

inline constexpr int kDisciplines = 4;
extern const char* const discip[kDisciplines];
// The boxed table with its title row (7 rows) and without it (6 rows); the
// last row closes a table.
extern const std::vector<const char*> shTitled;
extern const std::vector<const char*> shBoxed;
// Shown instead of a group list while no group is registered.
extern const char* const kNoGroups;

// ---- data file ----

// The name, the record-book number and the group of one line. End when the
// file holds nothing more (only blanks and line ends); Bad when the line
// cannot be read or its number could not be written back apart from the name
// column.
template <std::size_t N>
kit::TextReader::Got readHead(kit::TextReader& in, Student<N>& r) {
  using G = kit::TextReader::Got;
  if (in.onlyBlanksLeft()) return G::End;
  in.column(r.fio, Student<N>::kNameColumn);
  kit::filtr(r.fio);
  long v;
  if (in.number(v, true) != G::Ok) return G::Bad;
  // The name column covers the written name and the first characters of the
  // number's field: those must stay blank for the line to read back.
  constexpr int overlap = int(Student<N>::kNameColumn) - kLineName;
  if (overlap > 0 && std::to_string(v).size() > std::size_t(kLineNumber - overlap)) return G::Bad;
  if (v < INT32_MIN || v > INT32_MAX) return G::Bad;
  r.nz = static_cast<int32_t>(v);
  in.column(r.gr, kGroupColumn);
  kit::filtr(r.gr);
  return G::Ok;
}

// The four marks and the line end after them. Bad for a missing mark, one
// that does not fit in 16 bits, or one of five digits after the first, which
// the written line would run into the mark before it.
template <std::size_t N>
kit::TextReader::Got readMarks(kit::TextReader& in, Student<N>& r) {
  using G = kit::TextReader::Got;
  for (int i = 0; i < kDisciplines; ++i) {
    long v;
    if (in.number(v, false) != G::Ok) return G::Bad;
    if (v < INT16_MIN || v > INT16_MAX || (i > 0 && v >= 10000)) return G::Bad;
    r.d[i] = static_cast<int16_t>(v);
  }
  in.skipOne();
  return G::Ok;
}

template <std::size_t N>
kit::TextReader::Got readRecord(kit::TextReader& in, Student<N>& r) {
  kit::TextReader::Got g = readHead(in, r);
  return g == kit::TextReader::Ok ? readMarks(in, r) : g;
}

// One record as a data-file line, without the line end.
template <std::size_t N>
void dataLine(std::ostream& os, const Student<N>& r) {
  using std::setw;
  os << setw(kLineName) << r.fio << setw(kLineNumber) << r.nz << setw(kLineGroup) << r.gr;
  for (int i = 0; i < kDisciplines; ++i) os << setw(kLineMark) << r.d[i];
}

// ---- table row ----

// One record as a table row (70 characters), a line end, and a flush.
template <std::size_t N>
std::ostream& operator<<(std::ostream& os, const Student<N>& r) {
  using std::setw;
  os << "║"_cp << setw(18) << r.fio << " │"_cp << setw(8) << r.nz << " │"_cp << setw(10) << r.gr << "│"_cp;
  for (int i = 0; i < kDisciplines; ++i) {
    if (r.d[i] == 0)
      os << "     ";
    else
      os << setw(5) << r.d[i];
    os << (i < kDisciplines - 1 ? " │"_cp : " ║"_cp);
  }
  os << '\n';
  os.flush();
  return os;
}

// The viewers' order: by name, byte by byte as unsigned codes.
template <class Rec>
bool nameAfter(const Rec& a, const Rec& b) {
  return kit::textCompare(a.fio, b.fio) > 0;
}

// ---- group selection ----

// One line per registered group: its number from 1, ". ", the name.
void listGroups();
// Asks `question` with the list of groups until a listed number is typed;
// gives the registry position. With no group registered it says so and gives
// nothing.
std::optional<int> chooseGroup(const char* question);

// The records of the group at `pos`, in file order, through `buf`: as many
// as the group's count ks says, never more.
template <class Rec>
std::vector<Rec> readGroup(int pos, Rec& buf) {
  return kit::readGroup(GetFileName(pos), buf, std::size_t(ks(pos) > 0 ? ks(pos) : 0));
}

// ---- keyboard entry of a student ----

// The group name, 1 to 9 characters as typed, asked again when it is empty
// or longer; `listExisting` lists the groups under the prompt.
std::string askGroupName(const char* prompt, bool listExisting);
// A record-book number from 1 to 99999.
int32_t askRecordBook();
// A name of 1 to `max` characters as typed, asked again when it is empty or
// longer.
std::string askName(std::size_t max);
// For each discipline: `prompt`, its name and "': ", then one of the keys
// 0, 2, 3, 4, 5 (echoed); the marks go into `r`.
std::array<int16_t, kDisciplines> enterMarks(const char* prompt);
template <std::size_t N>
void enterMarks(Student<N>& r, const char* prompt) {
  std::array<int16_t, kDisciplines> m = enterMarks(prompt);
  for (int i = 0; i < kDisciplines; ++i) r.d[i] = m[std::size_t(i)];
}

// Appends the record in `buf` to its group file, registering the group first
// when it is new, and counts it in the group's ks.
template <class Rec>
void appendStudent(Rec& buf) {
  GroupKey key(buf.gr);
  kit::appendToGroup(
      groups, key, [](const GroupKey& k) { return GetFileName(k); }, buf);
  ++ks(groups.ind(key));
}

// The end of an addition: the confirmed record is stored, with the message;
// otherwise nothing is.
template <class Rec>
void storeAdded(Rec& buf, bool confirmed) {
  if (!confirmed) {
    kit::toResultThenScreen("\nОтказ от добавления.\n"_cp);
    return;
  }
  appendStudent(buf);
  kit::toResultThenScreen("\nЗапись добавлена!\n"_cp);
}

// ---- deletion ----

// Deletes every record of the group at `pos` whose name is `name`, exactly,
// showing each one; the group file is rewritten through the scratch file
// even when nothing matches.
template <class Rec>
void deleteByName(int pos, const std::string& name, Rec& buf) {
  kit::outRes << "\nУдаление студента "_cp << name << " из группы "_cp << groups[pos].s << "... \n";
  kit::outRes.flush();
  kit::clrscr();
  std::cout << "Поиск записей для удаления:\n\n"_cp;
  int deleted = kit::rewriteGroup(GetFileName(pos), buf, [&] {
    if (name != buf.fio) return false;
    kit::outScr << buf;
    kit::outRes << buf;
    kit::toResultThenScreen("\nЗапись удалена!\n"_cp);
    --ks(pos);
    return true;
  });
  if (deleted == 0) kit::toScreenThenResult("Не найдено записей для удаления.\n"_cp);
}

}  // namespace student
