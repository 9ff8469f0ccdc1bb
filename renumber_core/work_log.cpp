// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renumber_core/work_log.h"

namespace renumber {
namespace {

// Builds the text of one work-log line and the fixed lines and summaries around it. LineText
// reserves room and calls AppendLineText, which writes the old name, the arrow, then
// AppendOutcomeText's part for the outcome. Names go through the given NameWriter, or are appended
// as they are when it is null. A failed line writes its new name, the reason in parentheses and,
// when set, the name the file has now. undo.cpp searches for these exact words, so both files must
// keep the same text.
constexpr std::string_view kArrow = " ==> ";

void AppendName(std::string& text, std::string_view name, NameWriter write_name) {
  if (write_name != nullptr) {
    write_name(text, name);
  } else {
    text.append(name);
  }
}

}  // namespace

const std::string_view kNameTaken = "Nom déjà existant";
const std::string_view kFileGone = "Fichier introuvable";
const std::string_view kNothingToRenumber = "Désolé, il n'y a pas de fichiers";
const std::string_view kInterruptedLine =
    "Interrompu : la prochaine exécution dans ce répertoire terminera ce lot.";
const std::string_view kResumingLine = "Lot interrompu, terminé d'abord :";
const std::string_view kPlanKeptLine =
    "Lot inachevé : la prochaine exécution dans ce répertoire le reprendra d'abord.";

void AppendOutcomeText(std::string& text, const FileLine& line, NameWriter write_name) {
  switch (line.outcome) {
    case FileLine::Outcome::Kept:
      // A kept line writes this text after the arrow instead of a new name.
      text.append(kNameTaken);
      return;
    case FileLine::Outcome::Renamed:
      AppendName(text, line.new_name, write_name);
      return;
    case FileLine::Outcome::Failed:
      break;
  }
  AppendName(text, line.new_name, write_name);
  text.append(" : échec (").append(line.reason).append(")");
  if (!line.now_named.empty()) {
    text.append(", maintenant ");
    AppendName(text, line.now_named, write_name);
  }
}

void AppendLineText(std::string& text, const FileLine& line, NameWriter write_name) {
  AppendName(text, line.old_name, write_name);
  text.append(kArrow);
  AppendOutcomeText(text, line, write_name);
}

std::string LineText(const FileLine& line, NameWriter write_name) {
  std::string text;
  // Only a first guess at the size; outcome text or quoted names grow the string past it.
  text.reserve(line.old_name.size() + kArrow.size() + line.new_name.size());
  AppendLineText(text, line, write_name);
  return text;
}

std::string DoneSummary(std::size_t done) {
  // CountIn in undo.cpp parses the number back and rebuilds this text to compare, so the text must
  // start with the bare number.
  return std::to_string(done) + " oprération(s) effectuée(s).";
}

std::string FailedSummary(std::size_t failed) { return std::to_string(failed) + " échec(s)."; }

}  // namespace renumber
