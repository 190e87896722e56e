// The operations that change and evaluate salaries: new salaries from a
// modification file or typed at the keyboard, written over the records in
// their group files, and the average salary of one month.
#include "cp.h"
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>

#include "console.h"
#include "typedinput.h"
#include "fields.h"
#include "filepass.h"
#include "paysheet.h"
#include "prompts.h"

namespace pay {

namespace {

// Both month prompts show this text, and the key pressed less '1' becomes the index into zp and
// months, so the order here must stay that of those arrays.
const char* const kMonthKeys = "1 - Январь;  2 - Февраль;  3 - Март\n"_cp;

void modifyFromFile() {
  // The heading is written before the file name is asked for, so it stands in the result even when
  // the file cannot be opened.
  kit::outRes << "\n\nМодификация из файла: \n"_cp;
  kit::outRes.flush();
  // Every record of the line's department with its name gets the new
  // salaries. A line that is cut short, holds anything else than its three
  // salaries after the name, or a number beyond its 16-bit field, cannot be
  // read.
  Change c{};
  kit::LinePasses<Tstr, int16_t, Change> passes(
      store, c,
      {.kind = kit::PassKind::Modification,
       .group = [](const Change& e) -> std::optional<int> {
         // posOf dereferences what find returns, so the department has to be checked first: an
         // unregistered one has no position.
         if (!isOtdel(e.no)) return std::nullopt;
         return posOf(e.no);
       },
       .entryKey = [](const Change& e, std::string& k) { kit::keyText(k, e.fio); },
       .recordKey = [](const Tstr& r, std::string& k) { kit::keyText(k, r.fio); },
       .hit =
           [](const Change& e, Tstr& r) {
             if (std::strcmp(e.fio, r.fio) != 0) return kit::Hit::None;
             // Both zp arrays hold three int16_t, 6 bytes, and the copy relies on that. The other
             // fields of the record stay as they are.
             std::memcpy(r.zp, e.zp, sizeof r.zp);
             return kit::Hit::Changed;
           },
       .say =
           [](const Change& e, std::span<const kit::Touch<Tstr>> changed) {
             // An unknown department has no changed rows either, so it is told apart first.
             // Without the return, the line would be reported as a missing name too.
             if (!isOtdel(e.no)) {
               kit::toScreenThenResult("\n" + std::to_string(e.no) + " - такого отдела нет!\n"_cp);
               return;
             }
             for (const kit::Touch<Tstr>& t : changed) {
               std::cout << "\nМодификация:\n"_cp;
               kit::showRow(t.before);
               kit::showRow(t.after);
               std::cout << '\n';
             }
             if (changed.empty())
               kit::toScreenThenResult(std::to_string(e.no) + " " + e.fio + " - запись не найдена!\n"_cp);
           }});
  bool opened = kit::applyFile(
      {.kind = "модификации"_cp,
       .cannotOpen = "\nНеверно задан файл!\n"_cp,
       .askName = [] { return kit::askFileName(kit::Cin); },
       .clear = kit::ClearScreen::BeforeCheck},
      [&](kit::TextReader& in, long& badLine) { return changeLayout.read(in, c, badLine); }, passes.sink());
  if (!opened) {
    kit::getch();
    return;
  }
  if (passes.failed()) return;  // the store has said what failed
  kit::outScr.flush();
  kit::toScreenThenResult("\nМодификация завершена!\n"_cp);
  kit::getch();
}

void modifyFromKeyboard() {
  kit::outRes << "\nМодификация с клавиатуры:\n"_cp;
  kit::outRes.flush();
  std::optional<int16_t> no = chooseOtdel("Данные по какому отделу просмотреть?\n"_cp);
  if (!no) {
    kit::getch();
    return;
  }
  int pos = posOf(*no);
  kit::clrscr();
  std::cout << "\nВведите ФИО: \n\n"_cp << "Имеются ФИО: \n"_cp;
  if (!store.forEach(pos, [](const Tstr& r) { std::cout << r.fio << '\n'; })) return;
  std::cout << '\n';
  std::string tfio = kit::Cin.line(kColumn);  // as typed, not trimmed
  kit::clrscr();
  kit::outRes << "\nИщем "_cp << tfio << " из отдела "_cp << *no << "... \n";
  kit::outRes.flush();

  std::optional<long> changed = store.update(pos, [&](Tstr& r) {
    // Returning false passes over a record, and the walk goes on after a match, so namesakes are
    // asked about in turn: two records of Иванов И.И. in department 1 mean two month prompts.
    if (tfio != r.fio) return false;
    kit::showRow(r);
    std::cout << "В каком месяце изменить зарплату?\n"_cp << kMonthKeys;
    int k;
    do k = kit::getch();
    while (k < '1' || k > '3');
    std::cout << "\nВведите новую зарплату: "_cp;
    // Key '3' gives index 2, March. The record is changed in place, so the row shown earlier has
    // the old salary and the one shown next the new.
    r.zp[k - '1'] = kit::ReadNum16AtCursor();
    kit::toScreenThenResult("\n");
    kit::showRow(r);
    return true;
  });
  // No value and 0 are different outcomes: the first ends here with no closing message or wait,
  // the second means that nobody in the department has the typed name.
  if (!changed) return;
  if (*changed == 0) {
    kit::toScreenThenResult("\nСотрудник не найден!!"_cp);
  } else {
    kit::outRes << "\nМодификация завершена!\n"_cp;
    kit::outRes.flush();
  }
  std::cout << "\nНажмите Enter...\n"_cp;
  kit::getch();
}

}  // namespace

void Modif() {
  kit::clrscr();
  kit::Cin.reopen();  // nothing typed before is taken
  kit::chooseModification(modifyFromFile, modifyFromKeyboard, "Esc - Вернуться\n"_cp);
}

void SredZP() {
  // A float holds whole numbers exactly only up to 16777216. In the tests 513 salaries of 32767
  // make 16809471, past that limit, so additions round and the average comes out as 32576.496094,
  // not 32576.5. A double here would change the results.
  float res = 0;
  long k = 0;
  int mode = kit::pickKey(
      "Определить среднее значение зарплаты...\n"
      "1) ...заданной должности заданного отдела\n"
      "2) ...заданной должности всего предприятия\n"
      "3) ...заданного отдела по всем должностям\n"
      "Esc - Вернуться\n"_cp,
      "123", kit::OtherKey::Ignored, kit::EscKey::Leaves);
  if (mode == kit::kEsc) return;
  kit::outRes << "\n\nОпределение среднего значения зарплаты...\n\n"_cp;
  kit::outRes.flush();

  int m = kit::pickKey(std::string("По какому месяцу?\n"_cp) + kMonthKeys, "123", kit::OtherKey::Ignored) - '1';

  // Stays empty for key 2, and the loop below then takes every department. For keys 1 and 3 it has
  // a value from the prompt on, or the function has returned, so the later *no is valid.
  std::optional<int16_t> no;
  if (mode != '2') {
    no = chooseOtdel("Введите номер отдела:\n"_cp);
    if (!no) {
      kit::getch();
      return;
    }
  }
  kit::clrscr();
  std::string tdl;  // the position asked for (none with key 3)
  if (mode != '3') {
    std::cout << "Введите должность: "_cp;
    tdl = kit::StdIn.line(kColumn);  // as typed, not trimmed
  }

  for (int pos = 0; pos < ko(); ++pos) {
    if (no && store.key(pos) != *no) continue;
    bool read = store.forEach(pos, [&](const Tstr& r) {
      if (mode == '3' || tdl == r.dl) {
        res += r.zp[m];  // rounded to single precision at every addition
        ++k;
      }
    });
    if (!read) return;
  }

  // This test also keeps the division from meeting a zero, as with key 2 and an empty data file,
  // where the loop makes no turn.
  if (k == 0) {
    kit::toScreenThenResult("Должность '"_cp + tdl + "' не обнаружена!\n"_cp);
  } else {
    res = res / float(k);
    std::string avg = kit::formatAverage(res);
    std::string line = std::string("Среднее значение зарплаты за "_cp) + months[m];
    if (mode == '1')
      line += " сотрудников "_cp + std::to_string(*no) + " отдела \nдолжности "_cp + tdl;
    else if (mode == '2')
      line += " сотрудников всего предприятия \nдолжности "_cp + tdl;
    else
      line += "\nсотрудников "_cp + std::to_string(*no) + " отдела "_cp;
    // With key 3 the text so far ends in a blank and this piece begins with one; the tests expect
    // both.
    line += " равно "_cp + avg + ". \n";
    kit::clrscr();
    kit::toScreenThenResult(line);
  }
  kit::getch();
}

}  // namespace pay
