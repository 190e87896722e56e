// The viewer and the two reports: the total route length and the distinct
// flight names ordered by length.
#include "cp.h"
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "console.h"
#include "fields.h"
#include "order.h"
#include "flightdb.h"
#include "prompts.h"
#include "session.h"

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
  // Each flight name once, with the length of the first record met that
  // carries it: airports in registry order, records in stored order. Held
  // are the lengths; the names are read back from the first records.
  auto nameOf = [](const Tstr& r) { return std::string_view(r.r, strnlen(r.r, sizeof r.r)); };
  std::optional<std::vector<kit::Occurrence>> met = kit::distinctTexts(store, nameOf);
  if (!met) return;
  // reis: the distinct flight names (the TReis entries, kr of them), each
  // as the position of the first record that carries it: its name and its
  // length are read back from that record.
  std::vector<std::uint32_t> reis(met->size());
  for (std::size_t k = 0; k < met->size(); ++k) reis[k] = (*met)[k].first;
  std::vector<kit::Occurrence>().swap(*met);
  std::vector<int16_t> len;
  len.reserve(reis.size());
  if (!kit::forEachInOrder(store, reis, [&](const Tstr& r) { len.push_back(int16_t(r.len)); })) return;
  std::vector<std::uint32_t> order = kit::exchangeOrderOfKeys(std::move(len), [](int16_t a, int16_t b) { return a > b; });
  for (std::uint32_t& o : order) o = reis[o];
  std::vector<std::uint32_t>().swap(reis);  // emptied when the ordering ends

  kit::clrscr();
  std::cout << "Упорядочение рейсов по протяженности:\n\n"_cp;
  kit::outRes << "\nУпорядочение рейсов по протяженности:\n\n"_cp;
  std::cout << "\tРейс         Протяженность\n\n"_cp;
  kit::outRes << "\n\tРейс         Протяженность\n\n"_cp;
  kit::forEachInOrder(store, order, [](const Tstr& r) {
    std::ostringstream line;
    line << std::setw(15) << std::string_view(r.r, strnlen(r.r, sizeof r.r)) << std::setw(13) << r.len << "\n";
    kit::toScreenThenResult(line.str());
  });
  kit::outRes.flush();
  std::cout << "\nНажмите Enter..."_cp;
}

}  // namespace flightdb
