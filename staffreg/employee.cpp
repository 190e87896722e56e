/*
 * Describes the employee record as file columns and table cells, sets up the store that splits
 * records by department, and provides the dialogues and reports built on them. An operation first
 * gets a department number that the registry knows, turns it into a position with find, and then
 * reads that group through the store. The number must be registered, because the result of find is
 * used unchecked. When a read fails the operation simply returns. Tables and messages go both to
 * the screen and to the result file.
 */
#include "cp.h"
#include "employee.h"

#include <cstring>
#include <iostream>
#include <utility>

#include "console.h"
#include "fields.h"
#include "prompts.h"
#include "shell.h"

namespace employee {

// Built on the first call, so a store constructed during static initialisation in another source
// file can already use it. It lives until the program ends, which keeps the pointer in storeSetup
// valid.
const kit::Layout<Tstr>& layout() {
  // The name is read from 17 characters but written right-aligned in 15. For department 2 the
  // 7-wide number then starts with six blanks, two of which complete the name column. The year
  // gets a blank when it fills its 5, as the word before it would otherwise swallow it.
  static const kit::Layout<Tstr> l(
      {
          kit::col(&Tstr::fio, int(kNameColumn)).write(15).cell("║"_cp, 21).named("ФИО"_cp, "фамилия и инициалы"_cp),
          kit::num(&Tstr::no).write(7).cell("│"_cp, 3).named("номер отдела"_cp, "отделы - группы записей"_cp),
          kit::word(&Tstr::dl).write(15).cell("│"_cp, 15).named("должность"_cp),
          kit::num(&Tstr::godR).write(5).spacedWhenFull().cell("│"_cp, 7).named("год рождения"_cp),
          kit::num(&Tstr::oklad).write(7).cell("│"_cp, 9).named("оклад"_cp),
          kit::num(&Tstr::tn).write(7).cell("│"_cp, 9).named("табельный номер"_cp),
      },
      "║"_cp, true);
  return l;
}

// The last line closes the table; rows go above it. The widths between the borders, 21, 3, 15, 7,
// 9 and 9, must equal the cell widths in layout().
const std::vector<const char*> sh = {
    "Сведения о сотрудниках:                                                "_cp,
    "╔═════════════════════╤═══╤═══════════════╤═══════╤═════════╤═════════╗"_cp,
    "║                     │ N │               │ Год   │         │  Таб.   ║"_cp,
    "║       Ф.И.О.        │отд│   Должность   │ рожд. │  Оклад  │  номер  ║"_cp,
    "║                     │   │               │       │         │         ║"_cp,
    "╠═════════════════════╪═══╪═══════════════╪═══════╪═════════╪═════════╣"_cp,
    "╚═════════════════════╧═══╧═══════════════╧═══════╧═════════╧═════════╝"_cp,
};

std::ostream& operator<<(std::ostream& os, const Tstr& r) { return layout().row(os, r); }

void shap() { kit::shap(sh); }

// onStored receives the record and its department's position in the registry; staffdir uses that
// position to raise the department's counter.
Store::Setup storeSetup(std::function<void(Tstr&, int)> onStored) {
  return {.layout = &layout(),
          .keyOf = [](const Tstr& r) { return r.no; },
          .fileName = kit::depName,
          .counters = kit::Counters::Program,
          .onStored = std::move(onStored)};
}

const char* const kNoDepartments = "нет ни одного (файл данных пуст). \n"_cp;

void writeDepartments(const Departments& reg) { kit::writeKeyList("Имеются отделы: "_cp, reg, kNoDepartments); }

int16_t readDepartmentNumber() {
  // Row 6 at least, or the cursor's row if a long list has gone further: from row 4 the number is
  // read in row 6, from row 8 in row 8.
  int row = kit::wherey() > 6 ? kit::wherey() : 6;
  return kit::ReadNum16(1, row);
}

// Empty only when no department exists; otherwise it asks until a registered number is typed. The
// screen is cleared after each answer and not before the next prompt, so the refusal stays visible
// above it.
std::optional<int16_t> askDepartment(const Departments& reg, const std::string& first, bool clearFirst) {
  if (clearFirst) kit::clrscr();
  for (;;) {
    std::cout << first;
    writeDepartments(reg);
    if (reg.count() == 0) return std::nullopt;
    int16_t no = readDepartmentNumber();
    kit::clrscr();
    if (reg.contains(no)) return no;
    std::cout << "\nТакого отдела не существует!\n"_cp;
  }
}

// after(a, b) is true when a belongs behind b, so a > comparison gives ascending order.
void view(Store& store, bool (*after)(const Tstr& a, const Tstr& b)) {
  std::optional<int16_t> no = askDepartment(store.registry(), "Сотрудников какого отдела просмотреть?\n"_cp, true);
  if (!no) return;
  std::optional<std::vector<Tstr>> group = store.readGroup(*store.find(*no));
  if (!group) return;
  std::vector<Tstr>& strmas = *group;
  kit::exchangeSort(strmas, after);
  kit::clrscr();
  kit::toScreenThenResult("Отдел "_cp + std::to_string(*no) + "\n");
  kit::showTable(sh, strmas, kit::LineEnd::None);
}

// A null position means any position. All four bounds are exclusive: 100 and 300 find salaries 101
// to 299, and equal bounds find nobody.
void search(Store& store, int16_t no, const std::string& lead, const std::string* position) {
  std::cout << lead;
  int16_t ok1 = kit::ReadNum16AtCursor();  // salaries above this
  std::cout << " но меньше "_cp;
  int16_t ok2 = kit::ReadNum16AtCursor();  // and below this
  std::cout << "\nродившихся позже "_cp;
  int16_t god1 = kit::ReadNum16AtCursor();  // born after this year
  std::cout << " но раньше "_cp;
  int16_t god2 = kit::ReadNum16AtCursor();  // and before this one
  std::cout << "\n";

  // Only for the result file: the screen already shows the same conditions as prompts with the
  // typed answers.
  kit::outRes << "\n\nСотрудники отдела "_cp << no << " с окладом больше "_cp << ok1 << ", но меньше "_cp << ok2
              << ",\nродившихся позже "_cp << god1 << ", но раньше "_cp << god2 << ":\n";
  kit::outRes.flush();
  shap();

  int i = 0;
  bool read = store.forEach(*store.find(no), [&](const Tstr& r) {
    if (position && *position != r.dl) return;
    if (r.godR > god1 && r.godR < god2 && r.oklad > ok1 && r.oklad < ok2) {
      kit::showRow(r);
      ++i;
    }
  });
  if (!read) return;
  kit::closeTable(sh, kit::LineEnd::None);
  if (i == 0) kit::toResultThenScreen("\nНи один сотрудник не попадает под критерии отбора. \n\n"_cp);
}

void countsReport(const Departments& reg, const std::string& screenHeading, const std::string& resultHeading) {
  struct Entry {
    int16_t no;
    int32_t count;
  };
  std::vector<Entry> copies;
  copies.reserve(std::size_t(reg.count()));
  // Sorting works on copies, as a position in the registry also identifies the department's group
  // and counter and must not move.
  for (int pos = 0; pos < reg.count(); ++pos) copies.push_back({reg[pos], reg.counter(pos)});
  // Less-than here puts the highest count first.
  kit::exchangeSort(copies, [](const Entry& a, const Entry& b) { return a.count < b.count; });

  kit::clrscr();
  std::cout << screenHeading;
  std::cout.flush();
  kit::outRes << resultHeading;
  kit::outRes.flush();
  for (const Entry& e : copies)
    kit::toScreenThenResult("  " + std::to_string(e.no) + "\t\t\t" + std::to_string(e.count) + "\n");
}

}  // namespace employee
