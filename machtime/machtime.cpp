/*
 * Ties a visit record to its data-file line, its group file and its table row. One column list
 * describes both the line and the row; the store uses it, groups records by machine number and
 * fills in each length from the two times. Viewing asks for a machine, reads its group into
 * memory, sorts that copy and prints it under the header. The record buffer is a reference into
 * the store, so a change through either is seen by both.
 */
#include "cp.h"
#include "machtime.h"

#include <iostream>

#include "clock.h"
#include "console.h"
#include "fields.h"
#include "prompts.h"

namespace machtime {

namespace {
bool isTime(std::string_view t) { return kit::isClockTime(t); }
}  // namespace

// The line: the name in its 18 characters, the machine, then code, date and
// the two times as words on the same line, the line ending after the end
// time; a code or date that fills its width gets one blank before it. The
// row shows the machine first and the length last.
const kit::Layout<Tstr> layout(
    {
        kit::col(&Tstr::fio, 18).write(18).cell("│"_cp, 16).named("ФИО"_cp, "фамилия и инициалы программиста"_cp),
        kit::num(&Tstr::ne).write(2).cell("║"_cp, 3).named("номер ЭВМ"_cp, "машины - группы записей"_cp),
        kit::word(&Tstr::shifr).onSameLine().write(7).spacedWhenFull().cell(" │"_cp, 5).named("шифр"_cp, "код выхода на машину"_cp),
        kit::word(&Tstr::data).onSameLine().write(10).spacedWhenFull().cell(" │"_cp, 10).named("дата"_cp, "как ДД.ММ.ГГ"_cp),
        kit::word(&Tstr::t1).onSameLine().check(isTime).write(7).cell("│"_cp, 6)
            .named("время начала"_cp, "часы 0-23, дефис и две цифры минут: 08-30, 9-05"_cp),
        kit::word(&Tstr::t2).onSameLine().check(isTime).write(7).cell(" │"_cp, 6)
            .named("время конца"_cp, "так же; конец раньше начала - выход через полночь"_cp),
        kit::num(&Tstr::inter).computed().cell(" │"_cp, 7).named("длительность"_cp, "минуты от начала до конца"_cp),
    },
    " ║"_cp, true, {1, 0, 2, 3, 4, 5, 6});

// The name takes 17 characters while its field has 18 bytes, which leaves one for the closing zero
// that the string comparisons in the deletion rely on.
const kit::Layout<Deletion> deletionLayout(
    {
        kit::num(&Deletion::ne).named("номер ЭВМ"_cp),
        kit::col(&Deletion::fio, int(kFioTyped))
            .named("ФИО"_cp, "удаляются все выходы этого программиста на эту машину"_cp),
    },
    nullptr, true);

// The length is not in the data line, so prepare works it out from the times. A visit of up to a
// day is at most 1440 minutes and fits in 16 bits.
Store store({.layout = &layout,
             .keyOf = [](const Tstr& r) { return r.ne; },
             .fileName = kit::numberName,
             .prepare = [](Tstr& r) { r.inter = int16_t(DiffTime(r.t1, r.t2)); }});
Tstr& str = store.rec();

// The rows are 66 characters wide, as a record's row is. A column changed here needs its cell in
// the layout changed too, or the borders no longer line up.
const std::vector<const char*> sh = {
    "╔═══╤═════════════════╤══════╤══════════╤═══════════════╤════════╗"_cp,
    "║   │                 │      │          │     Время     │        ║"_cp,
    "║ N │       ФИО       │ Шифр │   Дата   ├───────┬───────┤Интервал║"_cp,
    "║ЭВМ│                 │      │          │  нач. │  кон. │ (мин.) ║"_cp,
    "╠═══╪═════════════════╪══════╪══════════╪═══════╪═══════╪════════╣"_cp,
    "╚═══╧═════════════════╧══════╧══════════╧═══════╧═══════╧════════╝"_cp,
};

// From 23-30 to 01-15 the times are minutes 1410 and 75 of the day, and the result is 105: 30 up
// to midnight and 75 after it.
int DiffTime(const char* t1, const char* t2) {
  std::optional<int> from = kit::clockMinutes(t1), to = kit::clockMinutes(t2);
  if (!from || !to) return 0;
  return kit::minutesBetween(*from, *to);
}

std::ostream& operator<<(std::ostream& os, const Tstr& r) { return layout.row(os, r); }

// Serves both the first load and the addition file, so added records pass through the same checks
// and the same length calculation as loaded ones.
kit::LoadOutcome MakeBinFiles(const kit::FileSource& src, int show_rec) {
  return store.load(src, show_rec != 0);
}

void shap() { kit::shap(sh); }

// No accept rule is set here, unlike in the keyboard addition, which needs one to let a new
// machine number in.
kit::KeyPrompt evmPrompt(const char* first) {
  return {.first = first, .label = kEvmsLabel, .none = "нет ни одной: данных о выходах на ЭВМ нет. \n"_cp};
}

std::optional<int16_t> ChooseEvm(const char* prompt, bool waitWhenNone) {
  std::optional<int16_t> n = kit::askKey(evms(), evmPrompt(prompt));
  // Deletion returns to the menu at once when there is no machine, so without this wait the
  // message could vanish unread. Viewing passes false.
  if (!n && waitWhenNone) kit::getch();
  return n;
}

void Prosmotr() {
  auto ne = ChooseEvm("Данные по какой ЭВМ просмотреть?\n"_cp, false);
  if (!ne) return;
  kit::clrscr();
  std::cout << "ЭВМ "_cp << *ne << ": \n";
  shap();
  std::optional<std::vector<Tstr>> group = store.readGroup(posOf(*ne));
  if (!group) return;
  // Only the copy in memory is put in order; the group file keeps the order in which its records
  // were stored.
  std::vector<Tstr>& strmas = *group;
  // longest first; equal lengths in the exchange procedure's order
  kit::exchangeSort(strmas, [](const Tstr& a, const Tstr& b) { return a.inter < b.inter; });
  for (const Tstr& r : strmas) {
    kit::showRow(r);
  }
  kit::closeTable(sh, kit::LineEnd::InResult);
}

}  // namespace machtime
