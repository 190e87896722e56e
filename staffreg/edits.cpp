// The operations that change the group files: deletions by a deletion file
// or by a name typed at the keyboard, and salary changes by a modification
// file or at the keyboard.
#include "cp.h"
#include <cstring>
#include <iomanip>
#include <iostream>
#include <string>

#include "console.h"
#include "fields.h"
#include "filepass.h"
#include "prompts.h"
#include "staffreg.h"
#include "textreader.h"

namespace staffreg {

const kit::Layout<Deletion> deletionLayout(
    {
        kit::num(&Deletion::no).named("номер отдела"_cp),
        kit::rest(&Deletion::fio).named("ФИО"_cp, "удаляются все сотрудники отдела с этим именем"_cp),
    },
    nullptr, false);

const kit::Layout<Change> changeLayout(
    {
        kit::num(&Change::no).named("номер отдела"_cp),
        kit::col(&Change::fio, int(employee::kNameColumn)).named("ФИО"_cp, "короткое имя дополняется пробелами"_cp),
        kit::num(&Change::oklad, 0).named("старый оклад"_cp),
        kit::num(&Change::oklad, 1).named("новый оклад"_cp, "его получают все сотрудники отдела с этим именем и старым окладом"_cp),
    },
    nullptr, true);

namespace {

// The longest deletion file name, and modification file name, typed.
constexpr std::size_t kDeletionFileName = 9;
constexpr std::size_t kModificationFileName = 12;

// A file name typed as one word through Cin, on a cleared screen.

// ---- deletion ----

void deleteByFile() {
  // Each line: a department number, then the name, the rest of the line
  // (a rest longer than a field is no stored name: it matches nobody).
  // Every record of the department with the name leaves its group file
  // (written as rows to the screen).
  Deletion entry{};
  kit::LinePasses<Tstr, int16_t, Deletion> passes(
      store, entry,
      {.kind = kit::PassKind::Deletion,
       .group = [](const Deletion& d) { return store.find(d.no); },
       .entryKey = [](const Deletion& d, std::string& k) { kit::keyText(k, d.fio); },
       .recordKey = [](const Tstr& r, std::string& k) { kit::keyText(k, r.fio); },
       .hit = [](const Deletion& d, Tstr& r) { return std::string(d.fio) == r.fio ? kit::Hit::Changed : kit::Hit::None; },
       .say =
           [](const Deletion& d, std::span<const kit::Touch<Tstr>> deleted) {
             std::optional<int> pos = store.find(d.no);
             if (!pos) {
               std::cout << "\nНеверный номер отдела - "_cp << d.no << "\n";
               return;
             }
             std::cout << "Поиск записей для удаления:\n\n"_cp;
             for (const kit::Touch<Tstr>& t : deleted) {
               kit::outScr << t.before;
               std::cout << "\nЗапись удалена!\n"_cp;
             }
             delrecs(*pos) += int32_t(deleted.size());
             if (deleted.empty()) std::cout << "\nНе найдено записей для удаления.\n"_cp;
           }});
  kit::applyFile(
      {.kind = "удаления"_cp,
       .cannotOpen = "\nНеверно указан файл!\n"_cp,
       .askName = [] { return kit::askFileName(kit::Cin, kDeletionFileName); },
       .stopSaid = kit::StopSaid::ScreenOnly},
      [&](kit::TextReader& in, long& badLine) { return deletionLayout.read(in, entry, badLine); }, passes.sink());
}

void deleteByKeyboard() {
  std::optional<int16_t> no = employee::askDepartment(store.registry(), "Из какого отдела удалить?\n"_cp, false);
  if (!no) return;
  int16_t tno = *no;  // the department to delete from
  int pos = *store.find(tno);

  kit::clrscr();
  std::cout << "\nВведите ФИО для удаления:\n"_cp
            << "Имеются ФИО: \n"_cp;
  if (!store.forEach(pos, [](const Tstr& r) { std::cout << r.fio << "\n"; })) return;
  std::cout << "\n";
  std::string tfio = kit::StdIn.line(18);  // as typed: stored names are trimmed, this one is not

  kit::outRes << "\nУдаление сотрудника "_cp << tfio << " из отдела "_cp << tno << "\n";
  kit::outRes.flush();

  kit::clrscr();
  std::cout << "Поиск записей для удаления:\n\n"_cp;
  std::optional<long> deleted = store.rewrite(pos, [&](const Tstr& r) {
    if (tfio != r.fio) return false;
    kit::showRow(r);
    kit::outRes << "\nЗапись удалена\n"_cp;
    kit::outRes.flush();
    std::cout << "\nЗапись удалена!\n"_cp;
    return true;
  });
  if (!deleted) return;
  delrecs(pos) += int32_t(*deleted);
  if (*deleted == 0) kit::toScreenThenResult("\nНе найдено записей для удаления.\n"_cp);
}

// ---- modification ----

void modifyByFile() {
  // Each line: a department number, the name in the 17 characters right
  // after it, the old salary and the new one: every record of the
  // department with the name and the old salary gets the new one.
  Change entry{};
  bool stopped = false;
  kit::LinePasses<Tstr, int16_t, Change> passes(
      store, entry,
      {.kind = kit::PassKind::Modification,
       .group = [](const Change& c) { return store.find(c.no); },
       .entryKey =
           [](const Change& c, std::string& k) {
             kit::keyBytes(k, c.oklad[0]);
             kit::keyText(k, c.fio);
           },
       .recordKey =
           [](const Tstr& r, std::string& k) {
             kit::keyBytes(k, r.oklad);
             kit::keyText(k, r.fio);
           },
       .hit =
           [](const Change& c, Tstr& r) {
             if (std::string(c.fio) != r.fio || r.oklad != c.oklad[0]) return kit::Hit::None;
             r.oklad = c.oklad[1];
             return kit::Hit::Changed;
           },
       .say =
           [](const Change& c, std::span<const kit::Touch<Tstr>> changed) {
             for (const kit::Touch<Tstr>& t : changed) {
               std::cout << "Модификация:\n"_cp;
               kit::outScr << t.before;
               kit::outScr << t.after;
             }
             if (changed.empty())
               std::cout << c.no << " " << c.fio << " " << c.oklad[0] << " - запись не найдена!\n"_cp;
           }});
  bool applied = kit::applyFile(
      {.kind = "модификации"_cp,
       .cannotOpen = "\nНеверно задан файл!\n"_cp,
       .askName = [] { return kit::askFileName(kit::Cin, kModificationFileName); },
       .clear = kit::ClearScreen::BeforeCheck,
       .stopSaid = kit::StopSaid::ScreenOnly},
      [&](kit::TextReader& in, long& badLine) { return changeLayout.read(in, entry, badLine); }, passes.sink(),
      &stopped);
  if (!applied || passes.failed() || stopped) return;  // a failure the store has said
  std::cout << "\nМодификация завершена!\n"_cp;
}

void modifyByKeyboard() {
  kit::outRes << "\nМодификация:\n"_cp;
  kit::outRes.flush();
  std::optional<int16_t> no = employee::askDepartment(store.registry(), "\nВведите номер отдела:\n"_cp, false);
  if (!no) return;
  int pos = *store.find(*no);

  kit::clrscr();
  std::cout << "\nВведите ФИО: \n\n"_cp
            << "Имеются ФИО ( с окладами ): \n"_cp;
  if (!store.forEach(pos, [](const Tstr& r) { std::cout << std::setw(18) << r.fio << "  -  " << r.oklad << "\n"; }))
    return;
  std::cout << "\n";

  std::string tfio = kit::Cin.line(17);  // the name of the employee to modify, as typed
  auto oldPrompt = [] { std::cout << "\nВведите оклад для поиска:\n"_cp; };
  oldPrompt();
  int16_t toklad = askLineNumber(kit::Cin, oldPrompt);  // the salary of the employee to modify

  kit::outRes << "\nИщем "_cp << tfio << " с окладом "_cp << toklad << "\n";
  kit::outRes.flush();

  std::optional<long> changed = store.update(pos, [&](Tstr& r) {
    if (tfio != r.fio || r.oklad != toklad) return false;
    kit::showRow(r);
    auto question = [&] { std::cout << "Сколько теперь у нас будет получать товарищ "_cp << r.fio << "?   "; };
    question();
    int16_t noklad = askLineNumber(kit::StdIn, question);  // the new salary
    kit::outRes << "\n";
    r.oklad = noklad;
    kit::showRow(r);
    return true;
  });
  if (!changed) return;
  if (*changed == 0) kit::toScreenThenResult("\nСотрудник не найден!!"_cp);
  std::cout << "\nНажмите Enter...\n"_cp;
}

}  // namespace

void Udalenie() { kit::chooseDeletion(deleteByFile, deleteByKeyboard); }

void Modif() {
  kit::clrscr();
  kit::Cin.reopen();  // nothing typed before is taken
  kit::chooseModification(modifyByFile, modifyByKeyboard);
}

}  // namespace staffreg
