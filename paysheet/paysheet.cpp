/*
 * Defines how a data-file line is read and a table row printed, holds the one store of salaries
 * and shows a department as a table. The store reads lines by the layout and groups the records by
 * department number; the same layout later prints their cells. To view a department, its number is
 * chosen from the registry, its group is read into memory, sorted there and printed between header
 * and bottom border.
 */
#include "cp.h"
#include "paysheet.h"
#include "prompts.h"

#include <iostream>

#include "console.h"
#include "fields.h"

namespace pay {

// The data file is never written, so the columns have no written widths.
const kit::Layout<Tstr> layout(
    {
        kit::num(&Tstr::no).cell("║"_cp, 3).named("номер отдела"_cp, "отделы - группы записей"_cp),
        kit::col(&Tstr::fio, kColumn).cell("│"_cp, 17).named("ФИО"_cp, "фамилия и инициалы, пробелы внутри тоже"_cp),
        kit::col(&Tstr::dl, kColumn).cell(" │"_cp, 16).named("должность"_cp, "пробелы внутри тоже"_cp),
        kit::num(&Tstr::zp, 0).cell(" │"_cp, 5).named("зарплата за январь"_cp),
        kit::num(&Tstr::zp, 1).cell("│"_cp, 5).named("зарплата за февраль"_cp),
        kit::num(&Tstr::zp, 2).cell("│"_cp, 5).named("зарплата за март"_cp),
        kit::num(&Tstr::tn).cell("│"_cp, 7).named("табельный номер"_cp),
    },
    "║"_cp, true);

// The salaries fill zp 0 to 2 in the same month order as in the data layout, so they can be copied
// over as one block.
const kit::Layout<Change> changeLayout(
    {
        kit::num(&Change::no).named("номер отдела"_cp),
        kit::col(&Change::fio, kColumn).named("ФИО"_cp, "как в файле данных"_cp),
        kit::num(&Change::zp, 0).named("новая зарплата за январь"_cp),
        kit::num(&Change::zp, 1).named("новая зарплата за февраль"_cp),
        kit::num(&Change::zp, 2).named("новая зарплата за март"_cp),
    },
    nullptr, true);

Store store({.layout = &layout,
             .keyOf = [](const Tstr& r) { return r.no; },
             .fileName = kit::numberName,
             .row = [](std::ostream& os, const Tstr& r) -> std::ostream& { return os << r; }});
// Globals of one source file are initialised from top to bottom, so store has to stand above this
// reference to its buffer.
Tstr& str = store.rec();

// The widths must match the cells of layout: a name cell of 17 and its blank fill the 18 places
// here.
const std::vector<const char*> sh = {
    "╔═══╤══════════════════╤═════════════════╤═════════════════╤═══════╗"_cp,
    "║ N │                  │                 │Зарпл. в 1 кварт.│Табел. ║"_cp,
    "║отд│   Ф.И.О.         │    Должность    ├─────┬─────┬─────┤ номер ║"_cp,
    "║   │                  │                 │ Янв.│Февр.│ Мар │       ║"_cp,
    "╠═══╪══════════════════╪═════════════════╪═════╪═════╪═════╪═══════╣"_cp,
    "╚═══╧══════════════════╧═════════════════╧═════╧═════╧═════╧═══════╝"_cp,
};

const char* const months[3] = {"Январь"_cp, "Февраль"_cp, "Март"_cp};

std::ostream& operator<<(std::ostream& os, const Tstr& r) {
  layout.cells(os, r);
  os << "  " << summa(r) << '\n';
  os.flush();
  return os;
}

void shap() { kit::shap(sh); }

std::optional<int16_t> chooseOtdel(const char* first) {
  return kit::askKey(store.registry(), {.first = first, .label = "Имеются отделы: "_cp});
}

void Prosmotr() {
  auto no = chooseOtdel("Данные по какому отделу просмотреть?\n"_cp);
  if (!no) return;
  std::optional<std::vector<Tstr>> group = store.readGroup(posOf(*no));
  if (!group) return;
  // The sort below works on this vector, not on the group file. It can reorder equal totals: A, B,
  // C with 5, 5, 7 become C, B, A, since C changes places with A. A stable sort would give C, A,
  // B.
  std::vector<Tstr>& strmas = *group;
  kit::clrscr();
  std::cout << "Отдел "_cp << *no << ": \n";
  shap();
  // The largest quarterly total first.
  kit::exchangeSort(strmas, [](const Tstr& a, const Tstr& b) { return summa(a) < summa(b); });
  for (const Tstr& r : strmas) kit::showRow(r);
  kit::closeTable(sh, kit::LineEnd::InResult);
}

}  // namespace pay
