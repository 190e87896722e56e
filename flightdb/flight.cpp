/*
 * Describes the fields of a flight record once and builds on that description the store that keeps
 * flights grouped by airport. Loading, table rows and the store all go through the same layout. A
 * number picked from the airport list becomes a registry position, and the viewer uses that
 * position to read one group. Entries of deletion and modification files have smaller layouts of
 * their own.
 */
#include "cp.h"
#include "flight.h"

#include <iostream>

#include "console.h"
#include "fields.h"
#include "prompts.h"
#include "session.h"

namespace flight {

// Separators and cells must add up to the borders in sh: 1+13, 2+15, 2+5, 1+5, 2+7, 1+5, 2+6 and
// the closing 1 make 68. A width changed here needs the same change in every row of sh.
const kit::Layout<Tstr> layout(
    {
        kit::word(&Tstr::ap).write(12).cell("║"_cp, 13).named("аэропорт"_cp, "аэропорты - группы записей"_cp),
        kit::word(&Tstr::r).write(15).spacedWhenFull().cell(" │"_cp, 15).named("название рейса"_cp),
        kit::num(&Tstr::nr).acrossLines().asWord().write(5).spacedWhenFull().cell(" │"_cp, 5).named("номер рейса"_cp),
        kit::word(&Tstr::time).write(7).spacedWhenFull().cell("│"_cp, 5)
            .named("время вылета"_cp, "любой текст, например 07:15"_cp),
        kit::num(&Tstr::len).acrossLines().asWord().write(6).spacedWhenFull().cell(" │"_cp, 7)
            .named("протяженность"_cp, "длина линии"_cp),
        kit::num(&Tstr::kr).acrossLines().asWord().write(5).spacedWhenFull().cell("│"_cp, 5)
            .named("число мест"_cp),
        kit::num(&Tstr::cost).acrossLines().asWord().write(6).spacedWhenFull().cell(" │"_cp, 6)
            .named("цена билета"_cp),
    },
    "║"_cp, false);

Store store({.layout = &layout,
             .keyOf = [](const Tstr& r) { return AirportKey(r.ap); },
             .fileName = kit::positionName<AirportKey>});
// Bound to the store's own record buffer, so it has to be defined after store; a write through str
// changes that buffer.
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

kit::LoadOutcome ReadData(const kit::FileSource& src, int show) { return store.load(src, show != 0); }

// The list counts from 1 and the registry from 0, so answer 1 gives position 0. An empty result
// means no airport was chosen, and callers return at once.
std::optional<int> chooseAirport(const char* question) {
  kit::NumberedChoice how;
  how.none = kNoAirports;
  std::optional<int> n = kit::chooseNumbered(question, kit::keyNames(store.registry()), how);
  if (!n) return std::nullopt;
  return *n - 1;
}

void viewAirport(bool (*after)(const Tstr&, const Tstr&), kit::LineEnd end) {
  std::optional<int> pos = chooseAirport("Рейсы какого аэропорта просмотреть?\n"_cp);
  if (!pos) return;
  std::optional<std::vector<Tstr>> group = store.readGroup(*pos);
  if (!group) return;
  std::vector<Tstr>& strmas = *group;
  kit::clrscr();
  std::cout << airport(*pos) << ": \n";
  shap();
  // Sorts only the vector read above; the group file keeps its stored order. after(a, b) is true
  // when a belongs behind b.
  kit::exchangeSort(strmas, after);
  for (const Tstr& r : strmas) kit::showRow(r);
  kit::closeTable(sh, end);
}

const kit::Layout<Entry> deletionLayout(
    {
        kit::word(&Entry::ap).named("аэропорт"_cp),
        kit::num(&Entry::nr).acrossLines().asWord().named("номер рейса"_cp, "удаляются все рейсы аэропорта с этим номером"_cp),
    },
    nullptr, false);

const kit::Layout<Entry> changeLayout(
    {
        kit::word(&Entry::ap).named("аэропорт"_cp),
        kit::num(&Entry::nr).acrossLines().asWord().named("номер рейса"_cp),
        kit::num(&Entry::cost).acrossLines().asWord().named("новая цена билета"_cp, "всех рейсов аэропорта с этим номером"_cp),
    },
    nullptr, false);

// ap and numbers are written only on Ok, so after End or Bad they keep their former values. With
// count 2, numbers needs room for two values: number first, then price.
kit::TextReader::Got readEntry(kit::TextReader& in, long& badLine, std::string& ap, int16_t* numbers, int count) {
  Entry e{};
  kit::TextReader::Got g = (count == 1 ? deletionLayout : changeLayout).read(in, e, badLine);
  if (g != kit::TextReader::Ok) return g;
  ap = e.ap;
  numbers[0] = e.nr;
  if (count > 1) numbers[1] = e.cost;
  return g;
}

}  // namespace flight
