/*
 * Defines the column layouts, the store, the table header and the warehouse prompt that the depot
 * operations share, and implements the view of one warehouse. Loading passes straight to the
 * store, which uses the layout and takes the warehouse number as the group key. The view asks for
 * a warehouse, reads its whole group into memory, sorts it by name and prints it as a table.
 */
#include "cp.h"
#include "depot.h"

#include <iostream>

#include "console.h"
#include "fields.h"
#include "prompts.h"

namespace depot {

// The text widths 14 and 16 are one less than the arrays name[15] and firm[17], which leaves room
// for the ending zero.
const kit::Layout<Tstr> layout(
    {
        kit::num(&Tstr::ns).write(5).cell("║"_cp, 6).named("номер склада"_cp, "склады - группы записей"_cp),
        kit::col(&Tstr::name, 14).write(14).cell("│"_cp, 15).named("наименование товара"_cp),
        kit::num(&Tstr::art).write(5).cell(" │"_cp, 6).named("артикул"_cp, "номер товара"_cp),
        kit::col(&Tstr::firm, 16).write(16).cell(" │"_cp, 16).named("изготовитель"_cp),
        kit::num(&Tstr::kolvo).write(5).cell("│"_cp, 7).named("количество"_cp, "сколько единиц на складе"_cp),
        kit::num(&Tstr::price).write(6).cell(" │"_cp, 6).named("цена"_cp, "цена одной единицы"_cp),
    },
    "║"_cp, false);

const kit::Layout<Deletion> deletionLayout(
    {
        kit::num(&Deletion::ns).named("номер склада"_cp),
        kit::num(&Deletion::art).acrossLines().named("артикул"_cp, "удаляются все товары склада с этим артикулом"_cp),
    },
    nullptr, false);

Store store({.layout = &layout, .keyOf = [](const Tstr& r) { return r.ns; }, .fileName = kit::numberName});
// Refers to the store's own record buffer, so it must stay below `store`: definitions in one file
// are initialised from top to bottom.
Tstr& str = store.rec();

const std::vector<const char*> sh = {
    "╔══════╤════════════════╤═══════╤════════════════╤════════╤══════╗"_cp,
    "║      │                │       │                │        │      ║"_cp,
    "║  N   │ Наимен. товара │Артикул│  Изготовитель  │ Кол-во │ Цена ║"_cp,
    "║склада│                │       │                │        │      ║"_cp,
    "╠══════╪════════════════╪═══════╪════════════════╪════════╪══════╣"_cp,
    "╚══════╧════════════════╧═══════╧════════════════╧════════╧══════╝"_cp,
};

std::ostream& operator<<(std::ostream& os, const Tstr& r) { return layout.row(os, r); }

kit::LoadOutcome ReadData(const kit::FileSource& src, int show_rec) { return store.load(src, show_rec != 0); }

void shap() { kit::shap(sh); }

kit::KeyPrompt skladPrompt(const char* first) {
  return {.first = first, .label = kSkladsLabel};
}

std::optional<int16_t> ChooseSklad(const char* prompt) { return kit::askKey(sklads(), skladPrompt(prompt)); }

void Prosmotr() {
  auto ns = ChooseSklad("Данные по какому складу просмотреть?\n"_cp);
  if (!ns) return;
  kit::clrscr();
  std::cout << "Склад "_cp << *ns << ": \n";
  shap();
  // posOf needs a registered warehouse, and ChooseSklad returns no other.
  std::optional<std::vector<Tstr>> group = store.readGroup(posOf(*ns));
  if (!group) return;
  std::vector<Tstr>& strmas = *group;
  // Sorts only the copy in memory, so the group file keeps its order. True means exchange, which
  // gives ascending names.
  kit::exchangeSort(strmas, [](const Tstr& a, const Tstr& b) { return kit::textCompare(a.name, b.name) > 0; });
  for (const Tstr& r : strmas) {
    kit::showRow(r);
  }
  kit::closeTable(sh, kit::LineEnd::InResult);
}


}  // namespace depot
