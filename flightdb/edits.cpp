// The operations that change the group files: deleting flights by the pairs
// of a deletion file or by one airport and number typed at the keyboard, and
// adding flights from an addition file or typed field by field.
#include "cp.h"
#include <cstring>
#include <iostream>
#include <string>

#include "console.h"
#include "fields.h"
#include "filepass.h"
#include "flightdb.h"
#include "addition.h"
#include "prompts.h"
#include "shell.h"

namespace flightdb {

using flight::store;
using flight::str;

namespace {

// ---- deletion ----

// The pairs of a deletion file: every flight of the airport with the number
// leaves its group file.
void deleteByFile() {
  struct Pair {
    std::string ap;
    int16_t nr = 0;
  } pair;
  kit::LinePasses<Tstr, flight::AirportKey, Pair> passes(
      store, pair,
      {.kind = kit::PassKind::Deletion,
       .group = [](const Pair& p) { return flight::findAirport(p.ap); },
       .entryKey = [](const Pair& p, std::string& k) { kit::keyBytes(k, p.nr); },
       .recordKey = [](const Tstr& r, std::string& k) { kit::keyBytes(k, r.nr); },
       .hit = [](const Pair& p, Tstr& r) { return r.nr == p.nr ? kit::Hit::Changed : kit::Hit::None; },
       .say =
           [](const Pair& p, std::span<const kit::Touch<Tstr>> deleted) {
             if (!flight::findAirport(p.ap)) {
               kit::toScreenThenResult("\nНеверное название аэропорта - "_cp + p.ap + "\n");
               return;
             }
             std::cout << "Поиск записей для удаления:\n\n"_cp;
             for (const kit::Touch<Tstr>& t : deleted) {
               kit::showRow(t.before);
               kit::toScreenThenResult("\nЗапись удалена!\n"_cp);
             }
             if (deleted.empty())
               kit::toScreenThenResult("\nНеверный номер рейса - "_cp + std::to_string(p.nr) + "\n");
           }});
  kit::applyFile(
      {.kind = "удаления"_cp, .cannotOpen = "\nНе удается открыть файл!\n"_cp},
      [&](kit::TextReader& in, long& badLine) { return flight::readEntry(in, badLine, pair.ap, &pair.nr, 1); },
      passes.sink());
}

void deleteByKeyboard() {
  std::optional<int> pos = flight::chooseAirport("Из какого аэропорта удалить?\n"_cp);
  if (!pos) return;

  kit::clrscr();
  std::cout << "\nВведите номер рейса для удаления:\n"_cp
            << "Имеются номера рейсов: \n"_cp;
  if (!store.forEach(*pos, [](const Tstr& r) { std::cout << r.nr << "\n"; })) return;
  std::cout << "\n";
  int16_t nr = kit::ReadNum16AtCursor();

  kit::outRes << "\nУдаление рейса с номером "_cp << nr << " из  "_cp << flight::airport(*pos) << "\n";
  kit::outRes.flush();
  kit::clrscr();
  std::cout << "Поиск записей для удаления:\n\n"_cp;
  std::optional<long> dropped = store.rewrite(*pos, [&](const Tstr& r) {
    if (r.nr != nr) return false;
    kit::showRow(r);
    kit::outRes << "\nЗапись удалена\n"_cp;
    kit::outRes.flush();
    std::cout << "\nЗапись удалена!\n"_cp;
    return true;
  });
  if (dropped == 0) kit::toScreenThenResult("\nНе найдено записей для удаления.\n"_cp);
}

// ---- addition ----

void addFromFile() {
  kit::FileAddition how = kit::FileAddition::into(flight::sh, flight::ReadData);
  how.summary = [](int) { return std::string("\nДополнение завершено. \n"_cp); };
  kit::addFromFile(how);
}

const char* const kNoBlanks = "(в ответе не должно быть пробелов)\n"_cp;

// A one-word text field typed as a line, asked again while the answer is
// empty or holds a blank (in the data file it would split into other
// fields). A line longer than the field gives the field its first `max`
// characters and leaves the rest as the answer to the next text prompt; a
// refused answer drops what is left of its line, and the prompt waits for a
// new one.
std::string askOneWord(const std::function<void()>& prompt, std::size_t max) {
  const char* note = "";
  for (;;) {
    kit::clrscr();
    prompt();
    kit::cputs(note);
    std::string answer = kit::StdIn.line(max, kit::TypedInput::Rest::Keep);
    if (!answer.empty() && answer.find(' ') == std::string::npos) return answer;
    kit::StdIn.dropLine();
    note = answer.empty() ? "" : kNoBlanks;
  }
}

// A number typed at the cursor after `prompt` on a cleared screen, asked
// again until taken() accepts it. Digits past 32767 cannot be typed.
int16_t askField(const char* prompt, bool (*taken)(int16_t)) {
  for (;;) {
    kit::clrscr();
    std::cout << prompt;
    int16_t v = kit::ReadNum16AtCursor();
    if (taken(v)) return v;
  }
}

void addFromKeyboard() {
  std::memset(static_cast<void*>(&str), 0, sizeof str);
  kit::setText(str.ap, askOneWord(
                           [] {
                             std::cout << "Введите название аэропорта: \n"_cp;
                             kit::writeKeyList("Имеются аэропорты: "_cp, store.registry(),
                                               "нет ни одного (файл данных пуст). \n"_cp);
                           },
                           flight::kApMax));
  kit::clrscr();
  kit::setText(str.r, askOneWord([] { std::cout << "Введите название рейса: \n"_cp; }, flight::kNameMax));
  str.nr = askField("Введите номер рейса: \n"_cp, [](int16_t v) { return v <= 9999; });
  kit::setText(str.time, askOneWord([] { std::cout << "Введите время вылета:\n"_cp; }, flight::kTimeMax));
  kit::StdIn.dropLine();  // no text prompt follows: a rest typed past the time is not carried out of the addition
  str.len = askField("Введите длину маршрута: \n"_cp, [](int16_t v) { return v <= 21000; });
  str.kr = askField("Введите количество кресел: \n"_cp, [](int16_t v) { return v >= 1; });
  str.cost = askField("Введите стоимость билета: \n"_cp, [](int16_t v) { return v >= 1; });

  kit::addConfirmed(str, [] { return store.append(str).has_value(); }, kit::AdditionEnd::KeyAfterEither);
}

}  // namespace

void Udalenie() { kit::chooseDeletion(deleteByFile, deleteByKeyboard); }

void Dop() { kit::chooseAddition(addFromKeyboard, addFromFile); }

}  // namespace flightdb
