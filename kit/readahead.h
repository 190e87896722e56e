// The records of a text file read ahead by helper threads: the file is cut
// into pieces of whole lines, each piece's records are read by a helper
// while the run stores the records read before, and the run takes the
// records back in file order. What comes of it is what reading the records
// one after another gives: the same records, the same faulty line and the
// same reason. A piece whose reading might have gone otherwise with the text
// after it (a record running on past its last line end; blank lines at its
// end where a record begins with a column) is read again with the rest of
// the file by the run itself, one record after another, as is a line too
// long for a piece. Every file call stays in the run's own thread.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "layout.h"
#include "textreader.h"

namespace kit {

// How reading the records ended.
struct RecordsRead {
  enum How { End, Bad, Stopped } how = End;  // Stopped: take() said stop
  long badLine = 0;          // Bad: the line at fault
  TextReader::Fault fault;   // Bad: where in it and why
  std::string badText;       // Bad: what in it is no character (TextReader::characterNote)
  int readError = 0;         // the file could not be read to where the reading got (errno)
};

// What is done with each record read: prepare(rec, ahead) first (when
// given; a function of the record alone, which may run on a helper thread:
// it may change the record and write `aheadBytes` bytes of what it finds
// to `ahead`), then take(ahead) with the record in `rec`, in file order
// (false: stop there).
struct RecordSink {
  std::function<bool(const void* ahead)> take;
  std::function<void(void* rec, void* ahead)> prepare = nullptr;
  std::size_t aheadBytes = 0;
};

// Every record of `in` in `layout`, each read into `rec` (`size` bytes)
// and given to the sink.
RecordsRead readRecords(TextReader& in, const LayoutBase& layout, void* rec, std::size_t size, const RecordSink& sink);

// The bytes of a piece, and the longest line a piece takes (a longer one,
// and the rest of the file after it, are read one record after another):
// what a load holds in flight stays within a few MB.
inline constexpr std::size_t kPieceBytes = 64 * 1024;
inline constexpr std::size_t kLongestPieceLine = 256 * 1024;
// Other sizes for tests; 0 bytes: no pieces at all.
void setReadPieces(std::size_t bytes, std::size_t longestLine);

}  // namespace kit
