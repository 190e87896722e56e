#include "cp.h"
#include "shell.h"

#include <cstdio>
#include <iostream>

#include "cp866.h"

namespace kit {

std::string FIDS;
const char* const FRP = kResultFile;
TextOut outRes;

std::string fsName(const std::string& typed) { return cp866ToUtf8(typed); }

void shap(const std::vector<const char*>& rows) {
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    outRes << rows[i] << '\n';
    std::cout << rows[i] << '\n';
  }
  outRes.flush();
}

void toScreenThenResult(const std::string& s) {
  outScr << s;
  outScr.flush();
  outRes << s;
  outRes.flush();
}

void toResultThenScreen(const std::string& s) {
  outRes << s;
  outRes.flush();
  outScr << s;
  outScr.flush();
}

namespace {

void restoreScreen() {
  window(1, 1, 80, 25);
  textbackground(0);
  textcolor(7);
  clrscr();
}

// Asks for the data file name; false when the user chose to leave.
bool askDataFileName(const ShellConfig& cfg) {
  for (;;) {
    std::string name;
    if (cfg.entry == NameEntry::Fixed) {
      name = cfg.fixedName;
    } else if (cfg.entry == NameEntry::Line) {
      name = Cin.line(cfg.nameLimit);
      if (name.empty()) return false;
    } else {
      name = Cin.word(cfg.nameLimit, false);
    }
    if (!isWorkingFileName(fsName(name))) {
      FIDS = name;
      return true;
    }
    cputs("\n\n  Файл "_cp + name + " - рабочий файл программы, он не может быть файлом данных."_cp);
    if (cfg.entry == NameEntry::Fixed) {
      getch();
      return false;
    }
    cputs(cfg.title[cfg.promptAt < 0 ? cfg.title.size() - 1 : std::size_t(cfg.promptAt)]);
  }
}

}  // namespace

int runShell(const ShellConfig& cfg) {
  consoleStart();
  int status = 0;
  int signal = 0;
  bool loaded = false;
  LoadOutcome outcome;
  try {
    textbackground(cfg.background);
    textcolor(cfg.foreground);
    clrscr();
    for (const std::string& t : cfg.title) cputs(t);
    if (!askDataFileName(cfg)) {
      restoreScreen();
      consoleEnd();
      return 0;
    }
    outRes.open(FRP);
    outcome = cfg.store->load(fsName(FIDS), false);
    cfg.store->markUnchanged();
    if (!outcome.opened) {
      if (cfg.clearBeforeFailure) clrscr();
      cputs(cfg.loadFailure);
      try {
        getch();
      } catch (const InputEnded&) {
      }
      outRes.close();
      consoleEnd();
      return 0;
    }
    loaded = true;
    if (outcome.badLine) {
      cputs("\n\nОшибка в строке "_cp + std::to_string(outcome.badLine) +
            " файла данных: загрузка прервана, прочитано записей: "_cp + std::to_string(outcome.count) + ".\n" +
            outcome.badText +
            (cfg.writesBack ? "Файл данных не будет перезаписан при выходе.\n"_cp : "") + "Нажмите любую клавишу..."_cp);
      getch();
    }
    if (cfg.afterLoad) cfg.afterLoad();
    for (;;) {
      clrscr();
      cfg.drawMenu();
      int key = getch();
      if (key == kEsc) break;
      for (const MenuItem& item : cfg.items) {
        if (item.key != key) continue;
        if (item.clearBefore) clrscr();
        item.run();
        if (item.pause) getch();
        break;
      }
    }
  } catch (const InputEnded& e) {
    signal = e.signal;
    if (!loaded) {
      outRes.close();
      cfg.store->removeFiles();  // a load cut short leaves no group file
      restoreScreen();
      consoleEnd();
      return signal ? 128 + signal : 0;
    }
  }

  restoreScreen();
  outRes.close();
  if (cfg.writesBack) {
    if (outcome.failed || cfg.store->damaged()) {
      std::string msg = "Файл данных "_cp + FIDS + " не перезаписан: рабочие файлы программы повреждены.\n"_cp;
      cputs(msg);
      afterwordCp866(msg);
      status = 1;
    } else if (outcome.badLine) {
      std::string msg = "Файл данных "_cp + FIDS + " не перезаписан: он прочитан не полностью (ошибка в строке "_cp +
                        std::to_string(outcome.badLine) + ").\n";
      cputs(msg);
      afterwordCp866(msg);
    } else {
      std::string error;
      bool written = replaceFile(
          fsName(FIDS), [&](int fd, int& err) { return cfg.store->writeLines(fd, err); }, error);
      if (!written) {
        std::string msg = "Не удалось записать файл данных "_cp + FIDS + ": " + error +
                          ".\nФайл данных оставлен без изменений.\n"_cp;
        cputs(msg);
        afterwordCp866(msg);
        status = 1;
      }
    }
  }
  cfg.store->removeFiles();
  consoleEnd();
  if (status == 0 && signal) status = 128 + signal;
  return status;
}

}  // namespace kit
