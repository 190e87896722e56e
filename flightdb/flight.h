// The flight record shared by flightdb and routedb: the record and its bytes
// in a group file, the data-file line (blank-delimited words and numbers,
// written back in fixed widths), the table row and header rows, the airport
// registry with group files named by registry position ("0.typ", "1.typ",
// ...), the numbered airport selection, the viewer of one airport and the
// entries of deletion and modification files.
#pragma once
#include "cp.h"
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "layout.h"
#include "prompts.h"
#include "registry.h"
#include "store.h"
#include "textreader.h"

namespace flight {

#pragma pack(push, 1)
struct Tstr {
  char ap[13];    // airport of departure (the group key)
  char r[15];     // name of the flight
  int16_t nr;     // flight number
  char time[6];   // departure time, free text
  int16_t len;    // length of the route
  int16_t kr;     // number of seats
  int16_t cost;   // ticket price
};
#pragma pack(pop)

inline constexpr int rs = 42;  // the bytes of one record in a group file
static_assert(sizeof(Tstr) == rs, "a record is 42 bytes in a group file");
// Characters of the one-word text fields.
inline constexpr std::size_t kApMax = sizeof(Tstr::ap) - 1;
inline constexpr std::size_t kNameMax = sizeof(Tstr::r) - 1;
inline constexpr std::size_t kTimeMax = sizeof(Tstr::time) - 1;

using AirportKey = kit::TextKey<13>;
using Store = kit::GroupStore<Tstr, AirportKey>;

// The columns: every field a blank-delimited word or number in the data
// file, written back right-aligned in its width (one blank before a value
// that fills it).
extern const kit::Layout<Tstr> layout;
// The airports in order of first appearance, their group files, the record buffer.
extern Store store;
extern Tstr& str;
// The table header; the last row closes a table.
extern const std::vector<const char*> sh;

inline int ka() { return store.count(); }
inline const char* airport(int pos) { return store.key(pos).s; }
// The registry position of a typed airport name, exactly as typed.
inline std::optional<int> findAirport(const std::string& typed) { return kit::findTextKey(store.registry(), typed); }

// One record as a table row (68 characters), then a line end and a flush.
std::ostream& operator<<(std::ostream& os, const Tstr& r);
void shap();  // the table header: every row of sh but the bottom border, result file then screen

// The loader: a text file in the data file's format into the group files;
// with `show` every record stored is also written as a table row to the
// screen and the result file.
kit::LoadOutcome ReadData(const kit::FileSource& src, int show);

// Said where an airport is to be chosen and none is registered.
extern const char* const kNoAirports;

// The numbered airport selection: `question`, one line per airport in
// registry order, the number read at column 1 below the list until it names
// an airport. Gives the registry position; with no airport it says so and
// gives nothing.
std::optional<int> chooseAirport(const char* question);

// The viewer of one chosen airport: its flights in the order `after` gives
// (the exchange procedure), under the airport's name and the table header;
// the closing row followed by a line end where `end` says.
void viewAirport(bool (*after)(const Tstr&, const Tstr&), kit::LineEnd end);

// One entry of a deletion or modification file: an airport (one word of at
// most 12 characters) and its numbers, each a 16-bit decimal number standing
// as a word of its own; entries are separated by any white space.
struct Entry {
  char ap[13];
  int16_t nr;    // flight number
  int16_t cost;  // the new ticket price (modification)
};
extern const kit::Layout<Entry> deletionLayout;  // airport, flight number
extern const kit::Layout<Entry> changeLayout;    // airport, flight number, new price

// One entry, read by deletionLayout (`count` 1) or changeLayout (2): End when
// no entry begins; Bad (with the line at fault) for a word too long, a number
// that is not one, or a file that ends inside the entry.
kit::TextReader::Got readEntry(kit::TextReader& in, long& badLine, std::string& ap, int16_t* numbers, int count);

}  // namespace flight
