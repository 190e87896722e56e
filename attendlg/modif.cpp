// New absence counts: all three counts of the students named in a
// modification file, or one count, chosen by kind of class, of a student
// chosen at the keyboard. Records change in place; none is added or removed.
#include "cp.h"
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "attend.h"
#include "console.h"
#include "fields.h"
#include "filepass.h"
#include "prompts.h"
#include "textreader.h"

namespace attend {

namespace {

}  // namespace

const kit::Layout<Change> changeLayout(
    {
        kit::col(&Change::fio, 17).named("ФИО"_cp, "изменяются все студенты группы с этим именем"_cp),
        kit::col(&Change::gr, 9).named("группа"_cp),
        kit::num(&Change::p, 0).named("пропуски лекций"_cp, "новое число часов, не более 16"_cp),
        kit::num(&Change::p, 1).named("пропуски практических занятий"_cp, "не более 16"_cp),
        kit::num(&Change::p, 2).named("пропуски лабораторных занятий"_cp, "не более 16"_cp),
    },
    "", true);

namespace {

// Every student of the line's group with its name gets the line's counts;
// a line with a count above the most is refused.
bool countsFit(const Change& c) {
  for (int16_t n : c.p)
    if (n > kMaxHours) return false;
  return true;
}

void fromFile() {
  kit::clrscr();
  kit::outRes << "\n\nМодификация из файла: \n"_cp;
  kit::outRes.flush();
  Change c{};
  kit::LinePasses<Tstr, GroupKey, Change> passes(
      store, c,
      {.kind = kit::PassKind::Modification,
       .group = [](const Change& e) -> std::optional<int> {
         std::optional<int> pos = kit::findTextKey(groups(), e.gr);
         if (!pos || !countsFit(e)) return std::nullopt;
         return pos;
       },
       .entryKey = [](const Change& e, std::string& k) { kit::keyText(k, e.fio); },
       .recordKey = [](const Tstr& r, std::string& k) { kit::keyText(k, r.fio); },
       .hit =
           [](const Change& e, Tstr& r) {
             if (std::strcmp(r.fio, e.fio) != 0) return kit::Hit::None;
             for (int i = 0; i < kKinds; ++i) r.p[i] = e.p[i];
             return kit::Hit::Changed;
           },
       .say =
           [](const Change& e, std::span<const kit::Touch<Tstr>> changed) {
             if (!kit::findTextKey(groups(), e.gr)) {
               kit::toScreenThenResult("\n" + std::string(e.gr) + " - такой группы нет!\n"_cp);
               return;
             }
             if (!countsFit(e)) {
               kit::toScreenThenResult("Кол-во пропусков превышает 16! Модификации не будет!\n"_cp);
               return;
             }
             for (const kit::Touch<Tstr>& t : changed) {
               std::cout << "\nМодификация:\n"_cp;
               kit::showRow(t.before);
               kit::showRow(t.after);
               kit::outScr << "\n";
             }
             if (changed.empty())
               kit::toScreenThenResult(std::string(e.gr) + " " + e.fio + " - запись не найдена!\n"_cp);
           }});
  bool opened = kit::applyFile({.kind = "модификации"_cp,
                                .cannotOpen = "\nНеверно задан файл!\n"_cp,
                                .askName = [] { return kit::askFileName(kit::Cin); },
                                .clear = kit::ClearScreen::BeforeCheck},
                               [&](kit::TextReader& in, long& badLine) { return changeLayout.read(in, c, badLine); },
                               passes.sink());
  if (!opened || passes.failed()) return;  // a failure the store has said
  kit::toScreenThenResult("\nМодификация завершена!\n"_cp);
}

// A number typed at a field that stays where it is, asked again at the same
// place until it lies between `lowest` and `highest`. `prompt` is written
// again before each asking (from the field's start, when it is not empty).
long askAt(const kit::Screen::Mark& at, const char* prompt, long lowest, long highest) {
  for (;;) {
    kit::screen().moveTo(at);
    std::cout << prompt;
    long v = kit::ReadNumClr(kit::wherex(), kit::wherey());
    if (v >= lowest && v <= highest) return v;
  }
}

void fromKeyboard() {
  kit::outRes << "\nМодификация с клавиатуры:\n"_cp;
  kit::outRes.flush();
  std::optional<int> g = chooseGroup("Выберите группу:\n"_cp);
  if (!g) return;
  kit::clrscr();
  std::cout << "\nВведите ФИО: \n\n"_cp
            << "Имеются ФИО: \n"_cp;
  if (!store.forEach(*g, [](const Tstr& r) { std::cout << r.fio << '\n'; })) return;
  std::cout << '\n';
  const std::string name = kit::Cin.line(17);  // as typed: stored names are cleaned, this one is not
  kit::clrscr();
  kit::outRes << "\nИщем "_cp << name << " из группы "_cp << store.key(*g).s << "... \n";
  kit::outRes.flush();

  std::string kinds = "По какому виду менять число пропусков?\n"_cp;
  for (int i = 0; i < kKinds; ++i) kinds += std::to_string(i + 1) + ". " + zan[i] + "\n";
  std::optional<long> changed = store.update(*g, [&](Tstr& r) {
    if (name != r.fio) return false;
    kit::showRow(r);
    int kind = int(askAt(kit::screen().mark(), kinds.c_str(), 1, kKinds));
    std::cout << "\nВведите новое кол-во пропусков: "_cp;
    // The typed value itself is checked, before it is kept in 16 bits.
    r.p[kind - 1] = int16_t(askAt(kit::screen().mark(), "", 0, kMaxHours));
    kit::toScreenThenResult("\n");
    kit::showRow(r);
    return true;
  });
  if (!changed) return;
  if (*changed == 0) {
    kit::toScreenThenResult("\nСтудент не найден!!"_cp);
  } else {
    kit::outRes << "\nМодификация завершена!\n"_cp;
    kit::outRes.flush();
  }
  std::cout << "\nНажмите Enter...\n"_cp;
}

}  // namespace

void Modif() {
  kit::Cin.reopen();  // nothing typed before counts as an answer
  kit::chooseModification(fromFile, fromKeyboard);
}

}  // namespace attend
