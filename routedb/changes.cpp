// The search over all airports and the changes in place: a departure time or
// a ticket price from the keyboard, ticket prices from a modification file.
#include "cp.h"
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>

#include "console.h"
#include "fields.h"
#include "filepass.h"
#include "prompts.h"
#include "routedb.h"
#include "shell.h"

namespace routedb {

using flight::store;

namespace {

// A price typed as a word (room for "-32768"), a sign allowed as in the data
// file: asked again below its wrong answer until it is an integer that the
// price holds, from -32768 to 32767.
int16_t askPrice(const char* prompt) {
  for (;;) {
    std::cout << prompt;
    std::string w = kit::StdIn.word(6, false);
    std::size_t sign = !w.empty() && (w[0] == '-' || w[0] == '+') ? 1 : 0;
    bool digits = w.size() > sign && w.find_first_not_of("0123456789", sign) == std::string::npos;
    if (!digits) continue;
    long v = std::stol(w);
    if (v >= INT16_MIN && v <= INT16_MAX) return int16_t(v);
  }
}

}  // namespace

void Poisk() {
  kit::clrscr();
  std::cout << "Введите наименование рейса: "_cp;
  std::string tr = kit::StdIn.word(flight::kNameMax, false);  // the flight name searched for
  std::cout << "\nВведите время вылета: "_cp;
  std::string ttime = kit::StdIn.word(flight::kTimeMax, false);  // its departure time
  int16_t tcost = askPrice("\nВведите цену билета: "_cp);  // the highest ticket price
  kit::clrscr();

  std::ostringstream head;
  head << "\nПоиск рейсов "_cp << tr << " с вылетом в "_cp << ttime << " и ценой билета "_cp << tcost << ": \n";
  kit::toResultThenScreen(head.str());
  long found = 0;
  if (!store.forEachAll([&](const Tstr& r) {
        if (tr != r.r || ttime != r.time || r.cost != tcost) return;
        kit::showRow(r);
        ++found;
      }))
    return;
  kit::toResultThenScreen(found == 0 ? "\nТаких рейсов нет!\n"_cp : "\nПоиск окончен!\n"_cp);
}

void ModifFromKeyboard() {
  kit::outRes << "\n\nМодификация: \n"_cp;
  kit::outRes.flush();
  std::optional<int> pos = flight::chooseAirport("Рейсы какого аэропорта модифицировать?\n"_cp);
  if (!pos) return;
  int what = kit::pickKey(
      "1. Изменить время вылета\n"
      "2. Изменить цену билета\n"_cp,
      "12");

  kit::clrscr();
  std::cout << "Данные по "_cp << flight::airport(*pos) << ": \n\n"
            << "Наименование рейса       Номер рейса\n\n"_cp;
  if (!store.forEach(*pos, [](const Tstr& r) { std::cout << std::setw(15) << r.r << std::setw(16) << r.nr << "\n"; }))
    return;

  int16_t tnr = 0;  // the flight number searched for (key 1)
  std::string tr;  // the flight name searched for (key 2)
  if (what == '1') {
    std::cout << "\nВведите номер искомого рейса: "_cp;
    tnr = kit::ReadNum16AtCursor();
    kit::outRes << "Ищем записи с номером рейса "_cp << tnr << "...  \n";
  } else {
    std::cout << "\nВведите наименование искомого рейса: "_cp;
    tr = kit::StdIn.word(flight::kNameMax, false);
    kit::outRes << "Ищем рейсы "_cp << tr << "...  \n";
  }
  kit::outRes.flush();

  kit::clrscr();
  std::optional<long> changed = store.update(*pos, [&](Tstr& r) {
    if (what == '1' ? r.nr != tnr : tr != r.r) return false;
    kit::clrscr();
    kit::showRow(r);
    if (what == '1') {
      std::cout << "\nВведите новое время вылета: "_cp;
      kit::setText(r.time, kit::StdIn.word(flight::kTimeMax, false));
    } else {
      std::cout << "\nВведите новую цену билета: "_cp;
      r.cost = kit::ReadNum16AtCursor();
    }
    std::cout << "\n";
    kit::showRow(r);
    kit::toResultThenScreen("\nЗапись модифицирована!\n"_cp);
    return true;
  });
  if (changed == 0) kit::toResultThenScreen("\nРейсы не найдены!\n"_cp);
}

void ModifFromFile() {
  // Each line: an airport, a flight number and the new price, which every
  // flight of the airport with the number gets.
  struct Line {
    std::string ap;
    int16_t v[2] = {0, 0};  // flight number, new price
  } line;
  kit::LinePasses<Tstr, flight::AirportKey, Line> passes(
      store, line,
      {.kind = kit::PassKind::Modification,
       .group = [](const Line& l) { return flight::findAirport(l.ap); },
       .entryKey = [](const Line& l, std::string& k) { kit::keyBytes(k, l.v[0]); },
       .recordKey = [](const Tstr& r, std::string& k) { kit::keyBytes(k, r.nr); },
       .hit =
           [](const Line& l, Tstr& r) {
             if (l.ap != r.ap || r.nr != l.v[0]) return kit::Hit::None;
             if (r.cost == l.v[1]) return kit::Hit::Seen;
             r.cost = l.v[1];
             return kit::Hit::Changed;
           },
       .say =
           [](const Line& l, std::span<const kit::Touch<Tstr>> found) {
             for (const kit::Touch<Tstr>& t : found) {
               kit::showRow(t.before);
               if (t.hit == kit::Hit::Seen) {
                 kit::toScreenThenResult("Новая цена совпадает со старой!\n"_cp);
                 continue;
               }
               kit::showRow(t.after);
               kit::toScreenThenResult("Запись модифицирована!\n"_cp);
             }
             if (found.empty())
               kit::toScreenThenResult(l.ap + " " + std::to_string(l.v[0]) + " - запись не найдена! \n"_cp);
           }});
  kit::applyFile(
      {.kind = "модификации"_cp,
       .cannotOpen = "\nНеверно указан файл!\n"_cp,
       .askName =
           [] {
             kit::clrscr();
             std::cout << "Введите имя файла с данными для модификации: \n"_cp;
             return kit::StdIn.word(12, false);
           },
       .clear = kit::ClearScreen::BeforeCheck,
       .opened =
           [] {
             kit::outRes << "\n\nМодификация из файла: \n"_cp;
             kit::outRes.flush();
           }},
      [&](kit::TextReader& in, long& badLine) { return flight::readEntry(in, badLine, line.ap, line.v, 2); },
      passes.sink());
}

}  // namespace routedb
