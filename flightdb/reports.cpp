// The viewer and the two reports: the total route length and the distinct
// flight names ordered by length.
#include "cp.h"
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "console.h"
#include "fields.h"
#include "flightdb.h"
#include "prompts.h"
#include "shell.h"

namespace flightdb {

using flight::store;

void Prosmotr() {
  flight::viewAirport([](const Tstr& a, const Tstr& b) { return kit::textCompare(a.r, b.r) > 0; }, kit::LineEnd::InResult);
}

void SumLength() {
  kit::outRes << "\n\nРасчет суммарной протяженности линий: \n"_cp;
  kit::outRes.flush();

  kit::NumberedChoice how;
  how.lowest = 0;  // Enter alone: every airport
  how.trailer = "Enter - По всем аэропортам \n"_cp;
  int n = *kit::chooseNumbered("По какому аэропорту выводить данные?\n"_cp, kit::keyNames(store.registry()), how);

  kit::clrscr();
  // Sums over many records, kept wide enough never to wrap.
  int64_t total = 0;
  for (int pos = 0; pos < flight::ka(); ++pos) {
    if (n != 0 && n != pos + 1) continue;
    int64_t summ = 0;  // the airport's total of route lengths
    if (!store.forEach(pos, [&](const Tstr& r) { summ += r.len; })) return;
    total += summ;
    std::ostringstream line;
    line << "Суммарная длина линий, обслуживаемых а/п '"_cp << flight::airport(pos) << "' равна "_cp << summ << ". \n";
    kit::outScr << line.str();
    kit::outScr.flush();
    kit::outRes << "\n" << line.str();
    kit::outRes.flush();
  }
  if (n == 0) {
    std::cout << "\nОбщая продолжительность равна "_cp << total;
    kit::outRes << "\nОбщая продолжительность равна "_cp << total << "\n";
    kit::outRes.flush();
  }
}

void Sort() {
  struct TReis {  // a flight name and its route length
    char r[15];
    int16_t len;
  };
  // Each flight name once, with the length of the first record met that
  // carries it: airports in registry order, records in stored order.
  std::vector<TReis> reis;
  std::unordered_set<std::string> met;
  bool read = store.forEachAll([&](const Tstr& r) {
    if (!met.insert(std::string(r.r, strnlen(r.r, sizeof r.r))).second) return;
    TReis e{};
    std::memcpy(e.r, r.r, sizeof e.r);
    e.len = r.len;
    reis.push_back(e);
  });
  if (!read) return;
  kit::exchangeSort(reis, [](const TReis& a, const TReis& b) { return a.len > b.len; });

  kit::clrscr();
  std::cout << "Упорядочение рейсов по протяженности:\n\n"_cp;
  kit::outRes << "\nУпорядочение рейсов по протяженности:\n\n"_cp;
  std::cout << "\tРейс         Протяженность\n\n"_cp;
  kit::outRes << "\n\tРейс         Протяженность\n\n"_cp;
  for (const TReis& e : reis) {
    std::ostringstream line;
    line << std::setw(15) << e.r << std::setw(13) << e.len << "\n";
    kit::toScreenThenResult(line.str());
  }
  kit::outRes.flush();
  std::cout << "\nНажмите Enter..."_cp;
}

}  // namespace flightdb
