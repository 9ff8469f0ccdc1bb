// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renumber_core/journal.h"

#include <charconv>
#include <functional>

namespace renumber::journal {
namespace {

// Every journal begins with this line. ReadPlan refuses a text that does not, and reads a text
// that is only a beginning of it as a journal cut short before its first record.
constexpr std::string_view kHeader = "FILORDA-JOURNAL 1\n";
// One letter opens each record. 'C', 'F' and 'E' may only stand before the end record, 'L', 'U',
// 'N', 'H' and 'D' only after it, and 'T' on either side.
constexpr char kCaseTag = 'C';
constexpr char kFileTag = 'F';
constexpr char kTempTag = 'T';
constexpr char kEndTag = 'E';
constexpr char kLastStepTag = 'L';
constexpr char kUndoingTag = 'U';
constexpr char kDirectoryNoteTag = 'N';
constexpr char kLinkNoteTag = 'H';
constexpr char kFinishedTag = 'D';

// Each field ends with a NUL, which no name holds, so a field may contain newlines. The newline
// only closes the record, after its last NUL.
void AppendField(std::string& text, std::string_view field) { text.append(field).push_back('\0'); }

// Record('F', {"a", "b"}) gives "F", "a", NUL, "b", NUL, newline.
std::string Record(char tag, std::initializer_list<std::string_view> fields) {
  std::string text(1, tag);
  for (std::string_view field : fields) AppendField(text, field);
  text.push_back('\n');
  return text;
}

// Reads the records one by one; a record cut short by a crash ends the reading. `RanOut` tells a
// record cut short, which only a cut at the very end can leave, from a record that is wrong.
class Reader {
 public:
  // Holds a view, not a copy: the text must outlive the reader, and every field returned points
  // into it.
  explicit Reader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  bool RanOut() const { return ran_out_; }
  // Callers check AtEnd first; reading the tag moves past it.
  char Tag() { return text_[pos_++]; }

  std::optional<std::string_view> Field() {
    const std::size_t end = text_.find('\0', pos_);
    // A field with no NUL after it can only be the tail of a text cut mid-write, so it sets
    // ran_out_ rather than marking the record wrong.
    if (end == std::string_view::npos) {
      ran_out_ = true;
      return std::nullopt;
    }
    const std::string_view field = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    return field;
  }

  std::optional<std::size_t> Number() {
    const auto field = Field();
    if (!field) return std::nullopt;
    std::size_t value = 0;
    // from_chars takes plain decimal digits with no sign or spaces. Overflow or any byte left over
    // makes the number unreadable without setting ran_out_, so "12x" is a wrong record, not a cut
    // one.
    const auto [end, error] = std::from_chars(field->data(), field->data() + field->size(), value);
    if (error != std::errc() || end != field->data() + field->size()) return std::nullopt;
    return value;
  }

  bool EndOfRecord() {
    // Running out of text where the newline belongs counts as a cut. Any other byte there makes
    // the record wrong.
    if (pos_ >= text_.size()) ran_out_ = true;
    if (pos_ >= text_.size() || text_[pos_] != '\n') return false;
    ++pos_;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  bool ran_out_ = false;
};

// Reads one record into `plan`, only once the whole record is there; false when it is cut short
// or unknown.
bool ReadRecord(Reader& reader, char tag, Plan& plan, bool& complete) {
  switch (tag) {
    case kCaseTag: {
      const auto value = reader.Field();
      if (!value || !reader.EndOfRecord()) return false;
      // Any value but "1" reads as a directory that tells letter case apart.
      plan.ignores_letter_case = *value == "1";
      return true;
    }
    case kFileTag: {
      const auto name = reader.Field();
      // The second field is only read when the first one was, so a field that ran out is never
      // read past.
      const auto target = name ? reader.Field() : std::nullopt;
      if (!target || !reader.EndOfRecord()) return false;
      plan.names.emplace_back(*name);
      plan.targets.emplace_back(*target);
      return true;
    }
    case kTempTag: {
      const auto ring = reader.Number();
      const auto temp = ring ? reader.Field() : std::nullopt;
      if (!temp || !reader.EndOfRecord()) return false;
      // A later 'T' record for the same ring replaces the earlier name.
      plan.ring_temps[*ring] = std::string(*temp);
      return true;
    }
    case kEndTag:
      if (!reader.EndOfRecord()) return false;
      complete = true;
      return true;
    case kLastStepTag:
    case kUndoingTag: {
      const auto ring = reader.Number();
      if (!ring || !reader.EndOfRecord()) return false;
      // Likewise, only the last mark a ring was given is kept.
      plan.ring_marks[*ring] = tag == kLastStepTag ? RingMark::LastStepDue : RingMark::Undoing;
      return true;
    }
    case kDirectoryNoteTag:
    case kLinkNoteTag: {
      const auto from = reader.Field();
      const auto to = from ? reader.Field() : std::nullopt;
      if (!to || !reader.EndOfRecord()) return false;
      const auto way =
          tag == kLinkNoteTag ? DirectoryNote::Way::Link : DirectoryNote::Way::Placeholder;
      // Only the latest note is kept; each new one replaces the one before.
      plan.last_directory_note = DirectoryNote{way, std::string(*from), std::string(*to)};
      return true;
    }
    case kFinishedTag:
      if (!reader.EndOfRecord()) return false;
      plan.finished = true;
      return true;
    default:
      return false;
  }
}

}  // namespace

bool WritePlanInPieces(const std::function<bool(std::string_view)>& write, bool ignores_letter_case,
                       const std::vector<std::string>& names,
                       const std::vector<std::string>& targets,
                       const std::map<std::size_t, std::string>& ring_temps) {
  // A piece is sent once it reaches 64 KiB, so it can pass that size by the record that filled it.
  // The reserve keeps up to 1 KiB of such overflow from reallocating.
  constexpr std::size_t kPieceSize = 64 * 1024;
  std::string piece(kHeader);
  piece.reserve(kPieceSize + 1024);
  const auto full_piece_written = [&] {
    if (piece.size() < kPieceSize) return true;
    const bool written = write(piece);
    piece.clear();
    return written;
  };
  piece += Record(kCaseTag, {ignores_letter_case ? "1" : "0"});
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Built in place rather than through Record, so no temporary string is made per file.
    piece.push_back(kFileTag);
    AppendField(piece, names[i]);
    AppendField(piece, targets[i]);
    piece.push_back('\n');
    if (!full_piece_written()) return false;
  }
  for (const auto& [ring, temp] : ring_temps) {
    piece += RingTempRecord(ring, temp);
    if (!full_piece_written()) return false;
  }
  // The end record goes last and is always sent, however short the final piece is. Without it,
  // ReadPlan takes the plan as cut short.
  piece += Record(kEndTag, {});
  return write(piece);
}

std::string PlanText(bool ignores_letter_case, const std::vector<std::string>& names,
                     const std::vector<std::string>& targets,
                     const std::map<std::size_t, std::string>& ring_temps) {
  std::string text;
  // The result is not needed: this writer never refuses a piece.
  WritePlanInPieces(
      [&](std::string_view piece) {
        text.append(piece);
        return true;
      },
      ignores_letter_case, names, targets, ring_temps);
  return text;
}

std::string RingTempRecord(std::size_t ring, std::string_view temp) {
  return Record(kTempTag, {std::to_string(ring), temp});
}

std::string RingMarkRecord(std::size_t ring, RingMark mark) {
  return Record(mark == RingMark::LastStepDue ? kLastStepTag : kUndoingTag, {std::to_string(ring)});
}

std::string DirectoryNoteRecord(std::string_view from, std::string_view to) {
  return Record(kDirectoryNoteTag, {from, to});
}

std::string LinkNoteRecord(std::string_view from, std::string_view to) {
  return Record(kLinkNoteTag, {from, to});
}

std::string FinishedRecord() { return Record(kFinishedTag, {}); }

std::string_view Header() { return kHeader; }

// A plan holds a record per file, and a batch adds a few per file as it goes (a temporary name, a
// mark, a note), again on each run that finishes it: far less than this per entry.
std::size_t LargestText(std::size_t entries) {
  // For example, 16 * 528 = 8448 bytes per entry, so 100000 entries allow 1048576 + 844800000
  // bytes.
  constexpr std::size_t kBytesPerEntry = 16 * (2 * 256 + 16);
  constexpr std::size_t kSizeWithoutEntries = 1 << 20;
  return kSizeWithoutEntries + entries * kBytesPerEntry;
}

Reading ReadPlan(std::string_view text) {
  // A journal whose writing was cut short before its header holds no plan either.
  if (kHeader.starts_with(text)) return {Plan{}, {}};
  if (!text.starts_with(kHeader)) return {std::nullopt, "ce n'est pas un journal de Filorda"};
  Reader reader(text.substr(kHeader.size()));
  Plan plan;
  bool complete = false;
  while (!reader.AtEnd()) {
    const char tag = reader.Tag();
    // 'T' is allowed on both sides of the end record. Every other tag belongs to one side only, so
    // a second 'E' or a mark inside the plan is refused.
    const bool in_plan = tag == kCaseTag || tag == kFileTag || tag == kTempTag || tag == kEndTag;
    const bool after_plan = tag == kTempTag || tag == kLastStepTag || tag == kUndoingTag ||
                            tag == kDirectoryNoteTag || tag == kLinkNoteTag || tag == kFinishedTag;
    if (complete ? !after_plan : !in_plan) return {std::nullopt, "enregistrement inconnu"};
    if (ReadRecord(reader, tag, plan, complete)) continue;
    // A record that failed without running out of text is wrong, and the whole journal is refused.
    // One that ran out can only be the last, so reading stops and the records before it stand.
    if (!reader.RanOut()) return {std::nullopt, "enregistrement illisible"};
    break;
  }
  // With no end record, the files and temporary names read so far are dropped.
  if (!complete) return {Plan{}, {}};
  return {std::move(plan), {}};
}

}  // namespace renumber::journal
