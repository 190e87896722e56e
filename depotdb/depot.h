// depotdb: goods held in numbered warehouses.
#pragma once
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cp.h"
#include "layout.h"
#include "prompts.h"
#include "store.h"

namespace depot {

#pragma pack(push, 1)
struct Tstr {
  int16_t ns;       // warehouse number (the group key)
  char name[15];    // name of the goods
  int16_t art;      // article number
  char firm[17];    // manufacturer
  int16_t kolvo;    // quantity in stock
  int16_t price;    // price of one item
};
#pragma pack(pop)

inline constexpr int rs = 40;  // the bytes of one record in a group file
static_assert(sizeof(Tstr) == rs, "a record is 40 bytes in a group file");

// The columns: data-file line, table row, entry checks.
extern const kit::Layout<Tstr> layout;

// One entry of a deletion file: a warehouse and an article, blank-delimited
// (line ends too).
struct Deletion {
  int16_t ns;
  int16_t art;
};
extern const kit::Layout<Deletion> deletionLayout;
// The warehouses in order of first appearance, their group files, the record buffer.
using Store = kit::GroupStore<Tstr, int16_t>;
extern Store store;
extern Tstr& str;
extern const std::vector<const char*> sh;  // table header; the last row closes a table

inline const kit::Registry<int16_t>& sklads() { return store.registry(); }
inline int ks() { return store.count(); }
inline bool isSklad(int16_t n) { return store.has(n); }
// The registry position of a registered warehouse.
inline int posOf(int16_t n) { return *store.find(n); }

// One record as a table row (66 characters), then a line end and a flush.
std::ostream& operator<<(std::ostream& os, const Tstr& r);

// The loader: a data file (or an addition file, same format) into the group
// files; with show_rec each record stored is also written as a table row.
kit::LoadOutcome ReadData(const kit::FileSource& src, int show_rec);

void shap();  // the table header: every row of sh but the bottom border, result file then screen

// What stands before the list of warehouses in a warehouse prompt.
inline const char* const kSkladsLabel = "Имеются склады: "_cp;
// The warehouse prompt: `first`, then the list of warehouses.
kit::KeyPrompt skladPrompt(const char* first);

// Warehouse choice: asks with `prompt` until a registered warehouse is typed.
// With no warehouse registered it says so and gives nothing.
std::optional<int16_t> ChooseSklad(const char* prompt);

void Prosmotr();   // '1' view a warehouse
void Dop();        // '2' add goods
void Udalenie();   // '3' delete goods
void Poisk();      // '4' search
void Details();    // '5' article details
void Sort();       // '6' warehouses ordered by stock of an article

}  // namespace depot
