#include "renumber_core/work_log.h"

namespace renumber {
namespace {

constexpr std::string_view kArrow = " ==> ";
constexpr std::string_view kNameTaken = "Nom déjà existant";

std::string Shown(std::string_view name, const NameShown& shown) {
  return shown ? shown(name) : std::string(name);
}

}  // namespace

const std::string_view kInterruptedLine =
    "Interrompu : la prochaine exécution dans ce répertoire terminera ce lot.";

std::string OutcomeText(const FileLine& line, const NameShown& shown) {
  switch (line.outcome) {
    case FileLine::Outcome::Kept:
      return std::string(kNameTaken);
    case FileLine::Outcome::Renamed:
      return Shown(line.new_name, shown);
    case FileLine::Outcome::Failed:
      break;
  }
  std::string text = Shown(line.new_name, shown);
  text.append(" : échec (").append(line.reason).append(")");
  if (!line.now_named.empty()) text.append(", maintenant ").append(Shown(line.now_named, shown));
  return text;
}

std::string LineText(const FileLine& line, const NameShown& shown) {
  std::string text = Shown(line.old_name, shown);
  text.append(kArrow).append(OutcomeText(line, shown));
  return text;
}

std::string DoneSummary(std::size_t done) {
  return std::to_string(done) + " oprération(s) effectuée(s).";
}

std::string FailedSummary(std::size_t failed) { return std::to_string(failed) + " échec(s)."; }

}  // namespace renumber
