// A front end for tests: keys from a list, the screen kept as it is.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "console.h"
#include "typedinput.h"

struct FakeKeys : kit::Frontend {
  std::deque<int> keys;
  int waits = 0;
  std::vector<std::string> shown;  // the first screen row at each wait
  std::vector<uint64_t> versions;  // the screen's version at each wait
  std::vector<std::vector<std::string>> screens;  // every screen row at each wait
  int readKey(const kit::Screen& s) override {
    ++waits;
    shown.push_back(s.rowText(0));
    screens.emplace_back();
    for (int r = 0; r < kit::Screen::kRows; ++r) screens.back().push_back(s.rowText(r));
    versions.push_back(s.version());
    if (keys.empty()) throw kit::InputEnded(0);
    int k = keys.front();
    keys.pop_front();
    return k;
  }
  void finish(const kit::Screen&) override {}
  void type(const std::string& s) {
    for (unsigned char c : s) keys.push_back(c == '\n' ? int(kit::kEnter) : int(c));
  }
};

// Starts the console on fake keys for one test and ends it after.
struct ConsoleOnFakeKeys {
  FakeKeys fe;
  ConsoleOnFakeKeys() {
    kit::screen().reset();
    kit::Cin.reopen();
    kit::StdIn.reopen();
    kit::consoleStart(&fe);
  }
  ~ConsoleOnFakeKeys() { kit::consoleEnd(); }
};
