// Group files: each group's records as raw byte images, back to back, and the
// three ways of changing such a file. Every record passes through the
// program's one record buffer.
#pragma once
#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <type_traits>
#include <vector>

#include "registry.h"

namespace kit {

static_assert(std::endian::native == std::endian::little, "group files hold little-endian integers");

inline constexpr const char* kScratchFile = "tmp.typ";

template <class Rec>
bool readRec(std::istream& in, Rec& buf) {
  static_assert(std::is_trivially_copyable_v<Rec>);
  return bool(in.read(reinterpret_cast<char*>(&buf), sizeof(Rec)));
}

template <class Rec>
void writeRec(std::ostream& out, const Rec& buf) {
  out.write(reinterpret_cast<const char*>(&buf), sizeof(Rec));
}

// Reads every record of a group file into `buf` in turn and calls f() for it.
// A file that cannot be opened reads as empty. Returns the number of records.
template <class Rec, class F>
int forEachRecord(const std::string& path, Rec& buf, F f) {
  std::ifstream fin(path, std::ios::binary);
  int n = 0;
  while (readRec(fin, buf)) {
    ++n;
    f();
  }
  return n;
}

// The records of a group file in file order, read through `buf`; at most
// `cap` of them (a group's own count, where the program keeps one).
template <class Rec>
std::vector<Rec> readGroup(const std::string& path, Rec& buf, std::size_t cap = SIZE_MAX) {
  std::vector<Rec> strmas;
  forEachRecord(path, buf, [&] {
    if (strmas.size() < cap) strmas.push_back(buf);
  });
  return strmas;
}

// Registers a key that is not registered yet and creates its group file
// empty (emptying a file of that name left from before); a registered key is
// left as it is. The file name is asked for after registering (names may
// depend on the position). True when the key was new.
template <class Key, class NameOf>
bool ensureGroup(Registry<Key>& reg, const Key& key, NameOf nameOf) {
  if (reg.contains(key)) return false;
  reg.add(key);
  std::ofstream(nameOf(key), std::ios::binary | std::ios::trunc);
  return true;
}

// Appends one record to a group file.
template <class Rec>
void appendRecord(const std::string& path, const Rec& buf) {
  std::ofstream fout(path, std::ios::binary | std::ios::app);
  writeRec(fout, buf);
}

// Append: the key registered (its file created) if it is new, then the
// record written at the end of its group file.
template <class Key, class Rec, class NameOf>
void appendToGroup(Registry<Key>& reg, const Key& key, NameOf nameOf, const Rec& buf) {
  ensureGroup(reg, key, nameOf);
  appendRecord(nameOf(key), buf);
}

// Scratch-file rewrite: every record for which drop() is true is left out
// (drop() does whatever else the operation does with it), the others are kept
// in order. The group file is replaced even when nothing was dropped.
// Returns the number of records dropped.
template <class Rec, class Drop>
int rewriteGroup(const std::string& path, Rec& buf, Drop drop) {
  int dropped = 0;
  {
    std::ifstream fin(path, std::ios::binary);
    std::ofstream tmp(kScratchFile, std::ios::binary | std::ios::trunc);
    while (readRec(fin, buf)) {
      if (drop())
        ++dropped;
      else
        writeRec(tmp, buf);
    }
  }
  std::remove(path.c_str());
  std::rename(kScratchFile, path.c_str());
  return dropped;
}

// In-place update: each record in turn; when change() returns true the
// changed buffer is written over the record just read. Returns the number of
// records changed.
template <class Rec, class Change>
int updateInPlace(const std::string& path, Rec& buf, Change change) {
  std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
  int changed = 0;
  while (readRec(f, buf)) {
    if (change()) {
      f.seekp(-static_cast<std::streamoff>(sizeof(Rec)), std::ios::cur);
      writeRec(f, buf);
      f.flush();
      f.seekg(f.tellp());
      ++changed;
    }
  }
  return changed;
}

}  // namespace kit
