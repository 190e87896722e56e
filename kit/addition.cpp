#include "cp.h"
#include "addition.h"

#include "shell.h"

namespace kit {

bool endAddition(bool confirmed, const std::function<bool()>& store, AdditionEnd end) {
  if (!confirmed) {
    if (end == AdditionEnd::ResultThenScreen) {
      toResultThenScreen("\nОтказ от добавления.\n"_cp);
    } else {
      outRes << "\nОтказ от добавления.\n"_cp;
      outRes.flush();
      if (end == AdditionEnd::KeyAfterEither) getch();
    }
    return false;
  }
  if (!store()) return false;
  if (end == AdditionEnd::ResultThenScreen) {
    toResultThenScreen("\nЗапись добавлена!\n"_cp);
  } else {
    toScreenThenResult("\nЗапись добавлена!\n"_cp);
    getch();
  }
  return true;
}

}  // namespace kit
