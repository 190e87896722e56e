// A test that runs in a folder of its own as the current directory, removed
// with whatever it holds at the end.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "e2e.h"

class InFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = e2e::tempDir();
    old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
  }
  void TearDown() override {
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
  }
  static ino_t inode(const std::string& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
  }
  std::string dir;
  std::filesystem::path old;
};
