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
#include <functional>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console.h"
#include "fields.h"
#include "layout.h"
#include "prompts.h"
#include "store.h"
#include "registry.h"

namespace student {

#pragma pack(push, 1)
template <std::size_t FioBytes>
struct Student {
  static constexpr std::size_t kNameColumn = FioBytes - 1;  // characters of the name column read
  static constexpr bool kWrittenBack = true;                // its lines go back into the data file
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

// ---- the group store ----

using GroupKey = kit::TextKey<11>;
using Groups = kit::Registry<GroupKey>;
// The groups in order of first appearance, each with its group file; the
// counter of each group is its number of records (ks), kept by the load,
// the additions and the deletions.
template <class Rec>
using Store = kit::GroupStore<Rec, GroupKey>;

template <class Rec>
GroupKey groupOf(const Rec& r) {
  return GroupKey(r.gr);
}

// ---- texts ----

inline constexpr int kDisciplines = 4;
extern const char* const discip[kDisciplines];
// The boxed table with its title row (7 rows) and without it (6 rows); the
// last row closes a table.
extern const std::vector<const char*> shTitled;
extern const std::vector<const char*> shBoxed;
// Shown instead of a group list while no group is registered.
extern const char* const kNoGroups;

// ---- data file and table row ----

// The columns of a student record: the name in the first `kNameColumn`
// characters of a line (written in 17), the record-book number, the group in
// the 9 characters after it, the four marks (each in 5; the second to the
// fourth with one blank before a value that fills its 5); in a table row a 0
// mark is a blank cell. A record whose program never rewrites the data file
// (Rec::kWrittenBack false) has no written widths: a line is then only read,
// and need not be one that the write-back could lay out apart again.
template <class Rec>
std::vector<kit::Column> columns() {
  auto width = [](int w) { return Rec::kWrittenBack ? w : -1; };
  std::vector<kit::Column> c = {
      kit::col(&Rec::fio, int(Rec::kNameColumn)).write(width(kLineName)).cell("║"_cp, 18)
          .named("ФИО"_cp, "фамилия и инициалы студента"_cp),
      kit::num(&Rec::nz).acrossLines().write(width(kLineNumber)).cell(" │"_cp, 8).named("номер зачетки"_cp),
      kit::col(&Rec::gr, int(kGroupColumn)).write(width(kLineGroup)).cell(" │"_cp, 10)
          .named("группа"_cp, "группы - группы записей"_cp),
  };
  static const char* const kMarkNames[kDisciplines] = {"оценка по математике"_cp, "оценка по физике"_cp,
                                                       "оценка по иностранному языку"_cp,
                                                       "оценка по программированию"_cp};
  for (int i = 0; i < kDisciplines; ++i) {
    c.push_back(kit::num(&Rec::d, std::size_t(i))
                    .write(width(kLineMark))
                    .cell(i == 0 ? "│"_cp : " │"_cp, 5)
                    .zeroBlank()
                    .named(kMarkNames[i], "0 - оценки нет"_cp));
    if (i > 0) c.back().spacedWhenFull();  // a mark after a mark: never run into it
  }
  return c;
}
template <class Rec>
const kit::Layout<Rec>& layout() {
  static const kit::Layout<Rec> l(columns<Rec>(), " ║"_cp, true);
  return l;
}

// One record as a table row (70 characters), a line end, and a flush.
template <std::size_t N>
std::ostream& operator<<(std::ostream& os, const Student<N>& r) {
  return layout<Student<N>>().row(os, r);
}

// The store of a student program: its group files named by the group, the
// counter of each group its number of records; `onRead` as the store's.
template <class Rec>
typename Store<Rec>::Setup storeSetup(std::function<bool(Rec&)> onRead = nullptr) {
  return {.layout = &layout<Rec>(),
          .keyOf = groupOf<Rec>,
          .fileName = kit::textName<GroupKey>,
          .counters = kit::Counters::Records,
          .onRead = std::move(onRead)};
}

// The viewers' order: by name, byte by byte as unsigned codes.
template <class Rec>
bool nameAfter(const Rec& a, const Rec& b) {
  return kit::textCompare(a.fio, b.fio) > 0;
}

// ---- group selection ----

// One line per registered group: its number from 1, ". ", the name.
void listGroups(const Groups& groups);
// Asks `question` with the list of groups until a listed number is typed;
// gives the registry position. With no group registered it says so and gives
// nothing.
std::optional<int> chooseGroup(const Groups& groups, const char* question);

// ---- keyboard entry of a student ----

// The group name, 1 to 9 characters as typed, asked again
// when it is empty or longer or has a blank at either end; `listExisting` lists the groups
// under the prompt; refuse() gives the note for a text the data file could
// not hold (or nullptr).
std::string askGroupName(const Groups& groups, const char* prompt, bool listExisting,
                         const std::function<const char*(const std::string&)>& refuse);
// A record-book number from 1 to 99999.
int32_t askRecordBook();
// A name of 1 to `max` characters as typed, asked again when it is empty or
// longer or has a blank at either end.
std::string askName(std::size_t max);
// For each discipline: `prompt`, its name and "': ", then one of the keys
// 0, 2, 3, 4, 5 (echoed); the marks go into `r`.
std::array<int16_t, kDisciplines> enterMarks(const char* prompt);
template <std::size_t N>
void enterMarks(Student<N>& r, const char* prompt) {
  std::array<int16_t, kDisciplines> m = enterMarks(prompt);
  for (int i = 0; i < kDisciplines; ++i) r.d[i] = m[std::size_t(i)];
}

// The characters a name typed for a new student may have.
inline constexpr std::size_t kTypedName = 16;

// The note for a typed group name that the data file could not hold (or
// nullptr), for any student record.
template <class Rec>
const char* groupRefusal(const std::string& gr) {
  return layout<Rec>().template refusal<char[sizeof(Rec::gr)]>(&Rec::gr, gr);
}

// A new student typed field by field into `r` (zeroed first): the group
// after `groupPrompt` (with the registered groups listed under it when
// `listExisting`), the record-book number, the name and, on a cleared
// screen, the four marks.
template <class Rec>
void typeStudent(const Groups& groups, Rec& r, const char* groupPrompt, bool listExisting) {
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  kit::setText(r.gr, askGroupName(groups, groupPrompt, listExisting, groupRefusal<Rec>));
  r.nz = askRecordBook();
  kit::setText(r.fio, askName(kTypedName));
  kit::clrscr();
  enterMarks(r, "\nВведите оценку по дисциплине '"_cp);
}

// ---- deletion ----

// Deletes every record of the group at `pos` whose name is `name`, exactly,
// showing each one; the group file is rewritten through the scratch file
// even when nothing matches.
template <class Rec>
void deleteByName(Store<Rec>& store, int pos, const std::string& name) {
  kit::outRes << "\nУдаление студента "_cp << name << " из группы "_cp << store.key(pos).s << "... \n";
  kit::outRes.flush();
  kit::clrscr();
  std::cout << "Поиск записей для удаления:\n\n"_cp;
  std::optional<long> deleted = store.rewrite(pos, [&](const Rec& r) {
    if (name != r.fio) return false;
    kit::showRow(r);
    kit::toResultThenScreen("\nЗапись удалена!\n"_cp);
    return true;
  });
  if (deleted == 0) kit::toScreenThenResult("Не найдено записей для удаления.\n"_cp);
}

}  // namespace student
