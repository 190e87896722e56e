// The operations that change the group files: adding goods from the keyboard
// or from an addition file, and deleting goods by pairs from a deletion file
// or by one warehouse and article typed at the keyboard.
#include "cp.h"
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "addition.h"
#include "console.h"
#include "depot.h"
#include "fields.h"
#include "filepass.h"

namespace depot {

namespace {

void addFromFile() { kit::addFromFile(kit::FileAddition::into(sh, ReadData)); }

void addFromKeyboard() {
  std::memset(&str, 0, sizeof str);

  const kit::KeyPrompt warehouse{
      .first = "Введите номер склада: \n"_cp,
      .label = kSkladsLabel,
      .none = "",  // with no warehouse yet the list is simply empty
      .accept = [](int16_t n) { return n != 0; },  // a new warehouse too, but never 0
      .allowEmptyRegistry = true,
  };
  str.ns = *kit::askKey(sklads(), warehouse);

  // A text for a column of the data file, stored cleaned. One that fills the
  // column and begins with a digit would run into the number before it in
  // the data file and come back as a different record; `blankIsEmpty` asks
  // again for a line of blanks only, otherwise only for an empty line.
  auto askColumn = [](const char* prompt, std::size_t width, bool blankIsEmpty, auto field) {
    return kit::askLine([&] { std::cout << prompt; }, width, [&](const std::string& typed) -> const char* {
      if (typed.empty() || (blankIsEmpty && typed.find_first_not_of(' ') == std::string::npos)) return "";
      return layout.refusal(field, kit::trimmed(typed));
    });
  };
  kit::setText(str.name, kit::trimmed(askColumn("Введите название товара: \n"_cp, 14, true, &Tstr::name)));

  kit::clrscr();
  std::cout << "Введите артикул: \n"_cp;
  str.art = kit::ReadNum16AtCursor();

  // A line of blanks only is taken and leaves no manufacturer.
  kit::setText(str.firm, kit::trimmed(askColumn("Введите производителя: \n"_cp, 16, false, &Tstr::firm)));

  kit::clrscr();
  std::cout << "Введите кол-во на складе: \n"_cp;
  str.kolvo = kit::ReadNum16AtCursor();

  kit::clrscr();
  std::cout << "Введите цену: \n"_cp;
  str.price = kit::ReadNum16AtCursor();

  kit::addConfirmed(str, [] { return store.append(str).has_value(); }, kit::AdditionEnd::RefusalInResult);
}

// The pairs of a deletion file: every record of the article leaves the
// warehouse's group file. A number that is missing, not a number or beyond
// its 16-bit field stops the file.
void deleteByFile() {
  Deletion pair{};
  kit::LinePasses<Tstr, int16_t, Deletion> passes(
      store, pair,
      {.kind = kit::PassKind::Deletion,
       .group = [](const Deletion& d) -> std::optional<int> {
         if (!isSklad(d.ns)) return std::nullopt;
         return posOf(d.ns);
       },
       .entryKey = [](const Deletion& d, std::string& k) { kit::keyBytes(k, d.art); },
       .recordKey = [](const Tstr& r, std::string& k) { kit::keyBytes(k, r.art); },
       .hit = [](const Deletion& d, Tstr& r) { return r.art == d.art ? kit::Hit::Changed : kit::Hit::None; },
       .say =
           [](const Deletion& d, std::span<const kit::Touch<Tstr>> deleted) {
             if (!isSklad(d.ns)) {
               std::ostringstream msg;
               msg << "\nНеверный номер склада - "_cp << d.ns << "\n";
               kit::toScreenThenResult(msg.str());
               return;
             }
             std::cout << "\nПоиск записей для удаления:\n"_cp;
             kit::showDeleted(deleted);
             if (deleted.empty()) {
               std::ostringstream msg;
               msg << "Неверный артикул - "_cp << d.art << "\n";
               kit::toScreenThenResult(msg.str());
             }
           }});
  kit::applyFile({.kind = "удаления"_cp, .cannotOpen = "\nНе удается открыть файл!\n"_cp},
                 [&](kit::TextReader& in, long& badLine) { return deletionLayout.read(in, pair, badLine); },
                 passes.sink());
}

void deleteByKeyboard() {
  auto chosen = ChooseSklad("Из какого склада удалить? \n"_cp);
  if (!chosen) return;
  int16_t tns = *chosen;  // the warehouse to delete from
  int pos = posOf(tns);

  kit::clrscr();
  std::cout << "\nВведите артикул для удаления:\n"_cp
            << "Имеются артикулы: \n"_cp;
  if (!store.forEach(pos, [](const Tstr& r) { std::cout << r.art << "\n"; })) return;
  std::cout << "\n";
  int16_t tart = kit::ReadNum16AtCursor();  // the article to delete

  kit::outRes << "\nУдаление товара со склада "_cp << tns << " с артикулом "_cp << tart << ": \n";
  kit::outRes.flush();

  kit::clrscr();
  std::cout << "Поиск записей для удаления:\n"_cp;
  std::optional<long> dropped = store.rewrite(pos, [&](const Tstr& r) {
    if (r.art != tart) return false;
    kit::showRow(r);
    kit::outRes << "Запись удалена\n"_cp;
    kit::outRes.flush();
    std::cout << "Запись удалена!\n"_cp;
    return true;
  });
  if (dropped == 0) kit::toScreenThenResult("\nНе найдено записей для удаления.\n"_cp);
}

}  // namespace

void Dop() { kit::chooseAddition(addFromKeyboard, addFromFile); }

void Udalenie() { kit::chooseDeletion(deleteByFile, deleteByKeyboard); }

}  // namespace depot
