#include "cp.h"
#include "flight.h"

#include <iostream>

#include "console.h"
#include "fields.h"
#include "prompts.h"
#include "shell.h"

namespace flight {

const kit::Layout<Tstr> layout(
    {
        kit::word(&Tstr::ap).write(12).cell("║"_cp, 13),
        kit::word(&Tstr::r).write(15).spacedWhenFull().cell(" │"_cp, 15),
        kit::num(&Tstr::nr).acrossLines().asWord().write(5).spacedWhenFull().cell(" │"_cp, 5),
        kit::word(&Tstr::time).write(7).spacedWhenFull().cell("│"_cp, 5),
        kit::num(&Tstr::len).acrossLines().asWord().write(6).spacedWhenFull().cell(" │"_cp, 7),
        kit::num(&Tstr::kr).acrossLines().asWord().write(5).spacedWhenFull().cell("│"_cp, 5),
        kit::num(&Tstr::cost).acrossLines().asWord().write(6).spacedWhenFull().cell(" │"_cp, 6),
    },
    "║"_cp, false);

Store store({&layout, [](const Tstr& r) { return AirportKey(r.ap); }, kit::positionName<AirportKey>});
Tstr& str = store.rec();

const std::vector<const char*> sh = {
    "╔══════════════╤════════════════╤═════╤══════╤═══════╤══════╤══════╗"_cp,
    "║              │                │     │      │       │      │      ║"_cp,
    "║   Аэропорт   │      Рейс      │Номер│Время │ Длина │Кол-во│ Цена ║"_cp,
    "║              │                │рейса│вылета│       │кресел│билета║"_cp,
    "╠══════════════╪════════════════╪═════╪══════╪═══════╪══════╪══════╣"_cp,
    "╚══════════════╧════════════════╧═════╧══════╧═══════╧══════╧══════╝"_cp,
};

const char* const kNoAirports = "Нет ни одного аэропорта: данных о рейсах нет.\n"_cp;

std::ostream& operator<<(std::ostream& os, const Tstr& r) { return layout.row(os, r); }

void shap() { kit::shap(sh); }

kit::LoadOutcome ReadData(const std::string& fn, int show) { return store.load(kit::fsName(fn), show != 0); }

std::optional<int> chooseAirport(const char* question) {
  kit::NumberedChoice how;
  how.none = kNoAirports;
  std::optional<int> n = kit::chooseNumbered(question, kit::keyNames(store.registry()), how);
  if (!n) return std::nullopt;
  return *n - 1;
}

void viewAirport(bool (*after)(const Tstr&, const Tstr&), bool resultNewline) {
  std::optional<int> pos = chooseAirport("Рейсы какого аэропорта просмотреть?\n"_cp);
  if (!pos) return;
  std::optional<std::vector<Tstr>> group = store.readGroup(*pos);
  if (!group) return;
  std::vector<Tstr>& strmas = *group;
  kit::clrscr();
  std::cout << airport(*pos) << ": \n";
  shap();
  kit::exchangeSort(strmas, after);
  for (const Tstr& r : strmas) kit::showRow(r);
  kit::closeTable(sh, false, resultNewline);
}

kit::TextReader::Got readEntry(kit::TextReader& in, long& badLine, std::string& ap, int16_t* numbers, int count) {
  using Got = kit::TextReader::Got;
  Got g = in.word(ap, kApMax);
  if (g != Got::Ok) return g;  // End: no entry begins
  if (ap.size() > kApMax) return Got::Bad;
  for (int i = 0; i < count; ++i) {
    long readTo = in.line();  // where the entry stands so far
    long v = 0;
    g = in.number(v, true);
    if (g == Got::End) {
      badLine = readTo;  // the entry's last line, cut short
      return Got::Bad;
    }
    if (g != Got::Ok || !in.atDelimiter() || v < INT16_MIN || v > INT16_MAX) return Got::Bad;
    numbers[i] = int16_t(v);
  }
  return Got::Ok;
}

}  // namespace flight
