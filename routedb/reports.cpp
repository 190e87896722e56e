// The viewer and the extreme-value reports: the shortest and longest, the
// dearest and cheapest flights, every tie listed.
#include "cp.h"
#include <cstdint>
#include <iostream>
#include <string>

#include "console.h"
#include "fields.h"
#include "prompts.h"
#include "routedb.h"
#include "shell.h"

namespace routedb {

using flight::store;

namespace {

// One boxed table of the flights that pass `listed`, airports in registry
// order and records in stored order; the closing row without a line end.
template <class Listed>
bool table(Listed listed) {
  flight::shap();
  bool read = store.forEachAll([&](const Tstr& r) {
    if (listed(r)) kit::showRow(r);
  });
  kit::closeTable(flight::sh, kit::LineEnd::None);
  return read;
}

}  // namespace

void Prosmotr() {
  flight::viewAirport([](const Tstr& a, const Tstr& b) { return kit::textCompare(a.time, b.time) > 0; }, kit::LineEnd::None);
}

void NearFarRaces() {
  int16_t Near = 32767, Far = 0;
  if (!store.forEachAll([&](const Tstr& r) {
        if (r.len < Near) Near = r.len;
        if (r.len > Far) Far = r.len;
      }))
    return;
  kit::clrscr();
  kit::toScreenThenResult("\nСамые близкие рейсы:\n"_cp);
  if (!table([&](const Tstr& r) { return r.len == Near; })) return;
  kit::toScreenThenResult("\nСамые дальние рейсы:\n"_cp);
  table([&](const Tstr& r) { return r.len == Far; });
}

void MoneyRaces() {
  int16_t big = 0, small = 32767;  // the dearest and the cheapest ticket found
  kit::clrscr();
  std::cout << "Введите название рейса: \n"_cp
            << "( если ничего не вводя нажать Enter, поиск будет по всем рейсам )\n"_cp;
  std::string tr = kit::StdIn.line(flight::kNameMax);  // the flight name; empty: every flight
  bool searchAll = tr.empty();
  auto counts = [&](const Tstr& r) { return searchAll || tr == r.r; };

  if (!store.forEachAll([&](const Tstr& r) {
        if (!counts(r)) return;
        if (r.cost < small) small = r.cost;
        if (r.cost > big) big = r.cost;
      }))
    return;
  kit::clrscr();
  std::cout << "Самые дорогие рейсы:\n"_cp;
  kit::outRes << "\nСамые дорогие рейсы:\n"_cp;
  if (!table([&](const Tstr& r) { return counts(r) && r.cost == big; })) return;
  kit::toScreenThenResult("\nСамые дешевые рейсы:\n"_cp);
  table([&](const Tstr& r) { return counts(r) && r.cost == small; });
}

}  // namespace routedb
