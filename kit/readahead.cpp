#include "readahead.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "lanes.h"

namespace kit {

namespace {

std::size_t g_pieceBytes = kPieceBytes;
std::size_t g_longestLine = kLongestPieceLine;

// A piece and what its reading gave.
struct Job {
  TextReader::Piece piece;
  std::vector<char> recs;  // the records read, each `size` bytes and then what prepare() found
  std::size_t count = 0;
  TextReader::Got got = TextReader::End;  // how the reading ended
  // Where the record that ended it (or the End) began: its offset, its
  // line and the offset of that line's start, in the whole text.
  std::size_t at = 0, atLineStart = 0;
  long atLine = 0;
  bool touchedEnd = false;  // the reading looked past the piece
  long badLine = 0;
  TextReader::Fault fault;
  std::string badText;
};

void readPiece(Job& j, const LayoutBase& layout, std::size_t size, const RecordSink& sink) {
  TextReader r;
  r.openPiece(j.piece);
  j.count = 0;
  const std::size_t slot = size + sink.aheadBytes;
  std::size_t have = j.recs.size() / slot;
  for (;;) {
    j.at = r.offset();
    j.atLine = r.line();
    j.atLineStart = j.at - std::size_t(r.columnNow() - 1);
    if (j.count == have) {
      have = have ? 2 * have : 1024;
      j.recs.resize(have * slot);
    }
    char* rec = j.recs.data() + j.count * slot;
    long badLine = 0;
    j.got = layout.read(r, rec, size, badLine);
    if (j.got != TextReader::Ok) {
      if (j.got == TextReader::Bad) {
        j.badLine = badLine;
        j.fault = r.fault();
        j.badText = r.characterNote(badLine);
      }
      break;
    }
    if (sink.prepare) sink.prepare(rec, rec + size);
    ++j.count;
  }
  j.touchedEnd = r.touchedEnd();
}

// The first column read begins a record with its text as it stands (no
// blanks or line ends skipped before it).
bool beginsWithColumn(const LayoutBase& layout) {
  for (const Column& c : layout.columns()) {
    if (c.read == Column::Read::None) continue;
    return c.read == Column::Read::Fixed || c.read == Column::Read::Rest;
  }
  return false;
}

RecordsRead oneByOne(TextReader& in, const LayoutBase& layout, void* rec, std::size_t size, const RecordSink& sink) {
  RecordsRead out;
  std::vector<char> ahead(sink.aheadBytes);
  for (;;) {
    long badLine = 0;
    TextReader::Got g = layout.read(in, rec, size, badLine);
    if (g == TextReader::End) break;
    if (g == TextReader::Bad) {
      out.how = RecordsRead::Bad;
      out.badLine = badLine;
      out.fault = in.fault();
      out.badText = in.characterNote(badLine);
      break;
    }
    if (sink.prepare) sink.prepare(rec, ahead.data());
    if (!sink.take(sink.prepare ? ahead.data() : nullptr)) {
      out.how = RecordsRead::Stopped;
      break;
    }
  }
  out.readError = in.failureMet();  // a failure met reading ahead is said all the same
  return out;
}

}  // namespace

void setReadPieces(std::size_t bytes, std::size_t longestLine) {
  g_pieceBytes = bytes;
  g_longestLine = std::max(longestLine, bytes);
}

RecordsRead readRecords(TextReader& in, const LayoutBase& layout, void* rec, std::size_t size, const RecordSink& sink) {
  if (g_pieceBytes == 0) return oneByOne(in, layout, rec, size, sink);
  const bool columnFirst = beginsWithColumn(layout);
  Job first;
  if (!in.takeLines(first.piece, g_pieceBytes, g_longestLine)) return oneByOne(in, layout, rec, size, sink);
  // A file of one piece is read here; a longer one by helpers, with as many
  // pieces in flight as keep them busy.
  const unsigned helpers = first.piece.last ? 0 : helperThreads();
  std::vector<Job> jobs(helpers == 0 ? 1 : 2 * std::size_t(helpers) + 2);
  jobs[0] = std::move(first);
  Lanes lanes(jobs.size(), helpers, [&](std::size_t slot) { readPiece(jobs[slot], layout, size, sink); });
  lanes.hand();
  bool more = !jobs[0].piece.last;  // pieces may follow
  // How the reading ended; a failure met reading ahead is said all the same.
  RecordsRead out;
  auto ended = [&](RecordsRead::How how) {
    out.how = how;
    out.readError = in.failureMet();
    return out;
  };
  for (;;) {
    while (more && !lanes.full()) {
      Job& j = jobs[lanes.nextSlot()];
      if (!in.takeLines(j.piece, g_pieceBytes, g_longestLine)) {
        more = false;
        break;
      }
      more = !j.piece.last;
      lanes.hand();
    }
    if (lanes.idle()) break;  // the rest (a long line), one record after another
    Job& j = jobs[lanes.oldest()];
    const std::size_t slot = size + sink.aheadBytes;
    for (std::size_t i = 0; i < j.count; ++i) {
      const char* r = j.recs.data() + i * slot;
      std::memcpy(rec, r, size);
      if (!sink.take(sink.prepare ? r + size : nullptr)) {
        lanes.release();
        return ended(RecordsRead::Stopped);  // the jobs still in flight are waited for and dropped
      }
    }
    const bool last = j.piece.last;
    bool sure;
    if (j.got == TextReader::Bad)
      sure = last || !j.touchedEnd;
    else  // End: blanks are left from j.at on
      sure = last || !columnFirst || j.at == j.piece.offset + j.piece.text.size();
    if (sure && j.got == TextReader::Bad) {
      out.badLine = j.badLine;
      out.fault = std::move(j.fault);
      out.badText = std::move(j.badText);
      lanes.release();
      return ended(RecordsRead::Bad);
    }
    if (sure) {
      lanes.release();
      if (last) return ended(RecordsRead::End);
      continue;
    }
    // The text from the start of the line where the ending record began,
    // and every piece after it, go back to the reader, which reads on from
    // that record, one after another.
    TextReader::Piece back;
    back.offset = j.atLineStart;
    back.line = j.atLine;
    back.skip = j.at - j.atLineStart;
    back.text.assign(j.piece.text, j.atLineStart - j.piece.offset);
    for (const TextReader::Unreadable& u : j.piece.notes)
      if (u.line >= j.atLine) back.notes.push_back(u);
    lanes.release();
    while (!lanes.idle()) {
      Job& k = jobs[lanes.oldest()];
      back.text += k.piece.text;
      back.notes.insert(back.notes.end(), k.piece.notes.begin(), k.piece.notes.end());
      lanes.release();
    }
    in.giveBack(std::move(back));
    break;
  }
  return oneByOne(in, layout, rec, size, sink);
}

}  // namespace kit
