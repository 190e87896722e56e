// The two reports over one group: the students with or without absences,
// and the students with absences ordered by their total.
#include "cp.h"
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "attend.h"
#include "console.h"
#include "fields.h"
#include "prompts.h"

namespace attend {

namespace {
const char* const kWhichGroup = "По какой группе выводить сведения?\n"_cp;
}  // namespace

// Reads the group once and prints matching records as they come, in stored order, so the total is
// known only after the table is closed.
void Poisk() {
  std::optional<int> g = chooseGroup(kWhichGroup);
  if (!g) return;
  int kind = kit::pickKey(
      "1. Вывести студентов, не имеющих пропусков\n"
      "2. Вывести студентов, имеющих пропуски\n"_cp,
      "12");
  kit::clrscr();
  const std::string name = store.key(*g).s;
  kit::toResultThenScreen("\n\nСтуденты группы "_cp + name +
                          (kind == '1' ? ", не имеющие пропусков: \n"_cp : ", имеющие пропуски: \n"_cp));
  shap();
  long count = 0;
  bool read = store.forEach(*g, [&](const Tstr& r) {
    // Skips a record when "total is zero" and "choice 1 was made" disagree. The total is signed:
    // 5, -5, 0 sums to 0 and is listed under choice 1.
    if ((SumProp(r) == 0) != (kind == '1')) return;
    kit::showRow(r);
    ++count;
  });
  if (!read) return;
  kit::closeTable(sh, kit::LineEnd::Both);
  std::string total = "Всего таких студентов: "_cp + std::to_string(count) + ". \n";
  std::cout << total << "Нажмите Enter..."_cp;
  kit::outRes << total;
  kit::outRes.flush();
}

void Sort() {
  std::optional<int> g = chooseGroup(kWhichGroup);
  if (!g) return;
  kit::clrscr();
  struct Student {
    Tstr rec;
    int32_t total;
  };
  std::vector<Student> strmas;
  // The group's record count is an upper bound, as students with a zero total are not added.
  strmas.reserve(std::size_t(ks(*g)));
  const std::string name = store.key(*g).s;
  kit::toResultThenScreen("\n\nСтуденты группы "_cp + name + ", имеющие пропуски: \n"_cp);
  bool read = store.forEach(*g, [&](const Tstr& r) {
    int32_t total = SumProp(r);
    if (total != 0) strmas.push_back({r, total});
  });
  if (!read) return;
  // `<` marks a pair as out of order, which puts the largest total first. Ties need not keep file
  // order: A 3, B 3, C 5 comes out as C, B, A, since C changes places with A.
  kit::exchangeSort(strmas, [](const Student& a, const Student& b) { return a.total < b.total; });
  kit::toScreenThenResult("\n           ФИО      Всего пропусков\n\n"_cp);
  for (const Student& s : strmas) {
    std::ostringstream line;
    line << std::setw(19) << s.rec.fio << '\t' << s.total << '\n';
    kit::toScreenThenResult(line.str());
  }
  // The prompt goes to the screen alone, while the list above also goes into the result file.
  std::cout << "\nНажмите Enter..."_cp;
}

}  // namespace attend
