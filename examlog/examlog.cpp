/*
 * Carries out the menu actions on one year's student groups. Most actions first ask for a group
 * and return at once if none comes back, then walk that group's records through the shared store.
 * Viewing and averaging sort copies in memory, so the stored order stays as it was, while changing
 * a mark, adding and deleting go through the store itself. Reports go to the screen and to the
 * result file, some lines to one of them only. An addition passes its record through the store's
 * buffer, str.
 */
#include "cp.h"
#include "examlog.h"

#include <iostream>
#include <string>

#include "console.h"
#include "fields.h"
#include "addition.h"
#include "prompts.h"

namespace examlog {

using student::discip;

Store store(student::storeSetup<Tstr>());
// Bound to the store's own buffer, so store has to be defined above it: globals in one source file
// are initialised in order of definition.
Tstr& str = store.rec();
const std::vector<const char*>& sh = student::shTitled;

void shap() { kit::shap(sh); }

namespace {

// The name typed to find a student: as typed, at most as long as a name.
constexpr std::size_t kFoundName = sizeof(Tstr::fio) - 1;

// "Введите ФИО:" with the names of the group under it, and the name typed.
std::string askStudentName(int g) {
  std::cout << "Введите ФИО:\n\n"_cp
            << "Имеются фамилии:\n"_cp;
  GroupList(g);
  return kit::StdIn.line(kFoundName);
}

// Keys read without echo until one of `keys` is pressed.
int keyOf(const char* keys) {
  for (;;) {
    // The inner loop stops at the terminating zero of keys, so a key code of 0 matches nothing and
    // is passed over like other unlisted keys.
    int k = kit::getch();
    for (const char* p = keys; *p; ++p)
      if (k == *p) return k;
  }
}

}  // namespace

float average(const Tstr& r) {
  int32_t sum = 0;  // four 16-bit marks never wrap here
  for (int i = 0; i < student::kDisciplines; ++i) sum += r.d[i];
  // The sum is at most 4 x 32767 = 131068, which a float holds exactly; marks 5, 5, 5, 0 give 15 /
  // 4 = 3.75.
  return float(sum) / 4.0f;
}

void GroupList(int g) {
  store.forEach(g, [](const Tstr& r) { std::cout << r.fio << '\n'; });
  std::cout << '\n';
}

void ViewData() {
  auto g = student::chooseGroup(store.registry(), "Студентов какой группы просмотреть?\n"_cp);
  if (!g) return;
  std::optional<std::vector<Tstr>> group = store.readGroup(*g);
  if (!group) return;
  std::vector<Tstr>& strmas = *group;
  kit::clrscr();
  // The predicate tells when two records stand in the wrong order, so "greater" puts the smallest
  // number first.
  kit::exchangeSort(strmas, [](const Tstr& a, const Tstr& b) { return a.nz > b.nz; });
  kit::showTable(sh, strmas, kit::LineEnd::None);
}

void SredBal() {
  auto g = student::chooseGroup(store.registry(), "Выберите группу:\n"_cp);
  if (!g) return;
  kit::clrscr();
  struct Entry {
    float bal;
    std::string fio;
  };
  std::vector<Entry> entries;
  // A failed read leaves before anything is printed, so no partial list of averages appears.
  if (!store.forEach(*g, [&](const Tstr& r) { entries.push_back({average(r), r.fio}); })) return;
  kit::clrscr();
  std::cout << "\nСредние баллы студентов группы "_cp << store.key(*g).s << ":\n";
  kit::outRes << "\nСредние баллы группы "_cp << store.key(*g).s << ":\n";
  kit::outRes.flush();
  // The column titles go to the screen alone; the result file gets just its heading and the rows.
  std::cout << "ФИО\t\t\tСр. балл\n"_cp;
  // "Less" here puts the best average first. Equal averages are not exchanged with each other.
  kit::exchangeSort(entries, [](const Entry& a, const Entry& b) { return a.bal < b.bal; });
  for (const Entry& e : entries) kit::toScreenThenResult(e.fio + "\t\t" + kit::formatAverage(e.bal) + "\n");
}

void Modif() {
  auto g = student::chooseGroup(store.registry(), "Выберите группу:\n"_cp);
  if (!g) return;
  kit::clrscr();
  std::string tfio = askStudentName(*g);  // the student whose mark is modified
  kit::outRes << "Модификация оценки студенту "_cp << tfio << ":\n";
  kit::outRes.flush();
  std::optional<long> changed = store.update(*g, [&](Tstr& r) {
    // The whole name has to match, trailing blanks included. Namesakes are each asked about in
    // turn, and false leaves a record unchanged.
    if (tfio != r.fio) return false;
    kit::clrscr();
    kit::showRow(r);
    std::cout << "\nПо какой дисциплине менять оценку?\n\n"_cp;
    for (int i = 0; i < student::kDisciplines; ++i) std::cout << i + 1 << ". " << discip[i] << '\n';
    int nd = keyOf("1234") - '1';  // the discipline chosen, from 0
    std::cout << "\nВведите оценку:\n"_cp;
    // The key '4' is stored as the number 4. The key 1 is not accepted, and 0 records a missing
    // mark.
    r.d[nd] = static_cast<int16_t>(keyOf("02345") - '0');
    kit::showRow(r);
    kit::toResultThenScreen("\nМодификация завершена!\n"_cp);
    return true;
  });
  // An empty result is not equal to 0, so a failed update does not claim that the student is
  // unknown.
  if (changed == 0) kit::toScreenThenResult("\nТакой студент здесь не учится!\n"_cp);
}

void Dop() {
  student::typeStudent(store.registry(), str, "Введите название группы:\n"_cp, false);
  kit::addConfirmed(str, [] { return store.append(str).has_value(); }, kit::AdditionEnd::ResultThenScreen);
}

void Udalenie() {
  auto g = student::chooseGroup(store.registry(), "Выберите группу:\n"_cp);
  if (!g) return;
  kit::clrscr();
  std::string tfio = askStudentName(*g);  // the student to delete
  student::deleteByName(store, *g, tfio);
}

void ProsmotrPoOtsenkam() {
  auto g = student::chooseGroup(store.registry(), "По какой группе вывести сведения?\n"_cp);
  if (!g) return;
  int criterion = kit::pickKey(
      "1. Отобразить круглых пятерочников.\n"
      "2. Отобразить учащихся без троек.\n"
      "3. Отобразить учащихся только на трояки.\n"_cp,
      "123", kit::OtherKey::Ignored);
  // Marks 4, 5, 4, 4 fail criterion 1 at the first 4, pass 2 and fail 3. Criteria 1 and 2 set only
  // a lower bound, so a mark of 6 passes both.
  auto meets = [criterion](const Tstr& r) {
    for (int i = 0; i < student::kDisciplines; ++i) {
      int16_t m = r.d[i];
      if (criterion == '1' && m < 5) return false;
      if (criterion == '2' && m < 4) return false;
      if (criterion == '3' && m != 3) return false;
    }
    return true;
  };
  kit::clrscr();
  kit::outRes << "\nОтличники группы "_cp << store.key(*g).s << ":\n";  // the same heading for every criterion
  shap();
  long shown = 0;
  bool read = store.forEach(*g, [&](const Tstr& r) {
    if (!meets(r)) return;
    ++shown;
    kit::showRow(r);
  });
  if (!read) return;
  // The table is closed even when no row was shown; the message about no matches then follows the
  // empty table.
  kit::closeTable(sh, kit::LineEnd::None);
  if (shown == 0) kit::toScreenThenResult("\nСтудентов, попадающих под критерий отбора, не найдено. \n"_cp);
}

}  // namespace examlog
