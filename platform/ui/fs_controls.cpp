#include "platform/ui/fs_controls.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/fs/directory.h"
#include "platform/fs/drives.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/left_batch.h"
#include "platform/fs/listing_rules.h"
#include "platform/fs/path_rules.h"
#include "platform/ui/display_name.h"
#include "platform/ui/message_box.h"

namespace platform::ui {

namespace {

constexpr int kDefaultItemHeight = 16;
constexpr int kIndentPerLevel = 10;
// How far an item is drawn from the left edge, in pixels.
constexpr int kIndentRole = Qt::UserRole;

// "<directory> : <reason>", as every error box of the program reads.
// The lines of a batch finished on the way, which only its summary reaches the user from.
class SummaryOnly final : public renumber::WorkLogWriter {
 public:
  void File(const renumber::FileLine&) override {}
  void Text(std::string_view) override {}
};

void FinishLeftBatch(fs::Directory& directory) {
  SummaryOnly log;
  const std::optional<renumber::BatchCounts> counts = fs::FinishLeftBatch(directory, log);
  if (!counts) return;
  std::string summary = renumber::DoneSummary(counts->done);
  if (counts->failed > 0) summary += " " + renumber::FailedSummary(counts->failed);
  ShowDefaultBox(BoxKind::Notice, DisplayName(directory.path()) +
                                      QStringLiteral(" : un lot interrompu a été terminé. ") +
                                      QString::fromStdString(summary));
}

void ShowSystemError(const fs::DirectoryError& error) {
  ShowDefaultBox(BoxKind::Error, DisplayName(error.what()));
}

// The process's current directory. One that was deleted has no name the system still gives; the
// shell's PWD says which it was, so that the controls can start from its nearest existing parent.
std::string CurrentDirectory() {
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  if (!error) return current.string();
  const QByteArray shell_directory = qgetenv("PWD");
  if (shell_directory.startsWith('/')) return shell_directory.toStdString();
  return std::string(1, fs::Separator(fs::kNativePathStyle));
}

std::string start_directory;

// Absolute (relative paths start from `base`), without "." or ".." and without a trailing
// separator below the root.
std::string NormalDirectory(const std::string& directory, const std::string& base) {
  std::filesystem::path path(directory);
  if (path.is_relative()) path = std::filesystem::path(base) / path;
  std::string normal = path.lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

std::string StartDirectory() {
  return start_directory.empty() ? CurrentDirectory()
                                 : NormalDirectory(start_directory, CurrentDirectory());
}

[[noreturn]] void ThrowListingError(const std::string& directory, const std::error_code& error) {
  throw fs::DirectoryError(directory, fs::ErrorFromSystemCode(error.value()));
}

// The subdirectories a user browses into: links to directories included, hidden ones left out.
std::vector<std::string> Subdirectories(const std::string& directory) {
  std::error_code error;
  std::filesystem::directory_iterator entry(directory, error);
  if (error) ThrowListingError(directory, error);
  std::vector<std::string> names;
  // A failing step ends the walk with the error set.
  for (; entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    std::string name = entry->path().filename().string();
    std::error_code type_error;
    if (name.front() != '.' && entry->is_directory(type_error)) names.push_back(std::move(name));
  }
  if (error) ThrowListingError(directory, error);
  fs::SortForListing(names);
  return names;
}

// Items of one fixed height, each indented as its model says.
class ListItemDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void SetItemHeight(int height) { item_height_ = height; }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize natural = QStyledItemDelegate::sizeHint(option, index);
    return {natural.width() + Indent(index), item_height_};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem indented = option;
    indented.rect.setLeft(option.rect.left() + Indent(index));
    QStyledItemDelegate::paint(painter, indented, index);
  }

 private:
  static int Indent(const QModelIndex& index) { return index.data(kIndentRole).toInt(); }

  int item_height_ = kDefaultItemHeight;
};

void SetUpListView(QListView& view, ListItemDelegate* delegate) {
  view.setItemDelegate(delegate);
  view.setUniformItemSizes(true);
  view.setEditTriggers(QAbstractItemView::NoEditTriggers);
  view.setSelectionMode(QAbstractItemView::SingleSelection);
}

ListItemDelegate* DelegateOf(const QListView& view) {
  return static_cast<ListItemDelegate*>(view.itemDelegate());
}

void ApplyItemHeight(QListView& view, int height) {
  DelegateOf(view)->SetItemHeight(height);
  // The view measures uniform items once; make it measure again.
  view.reset();
}

}  // namespace

// The names as bytes; each decoded only when the view shows it.
class NameListModel final : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  const std::vector<std::string>& Names() const { return names_; }

  void SetNames(std::vector<std::string> names) {
    beginResetModel();
    names_ = std::move(names);
    endResetModel();
  }

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return DisplayName(names_[static_cast<std::size_t>(index.row())]);
  }

 private:
  std::vector<std::string> names_;
};

// The ancestors of a directory, the directory itself, then its subdirectories, each one level
// deeper than its parent.
class DirectoryModel final : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  void SetDirectory(const std::string& directory, const std::vector<std::string>& subdirectories) {
    beginResetModel();
    rows_.clear();
    AddAncestorsAndSelf(directory);
    current_row_ = static_cast<int>(rows_.size()) - 1;
    for (const std::string& name : subdirectories) {
      rows_.push_back({fs::JoinPath(directory, name), DisplayName(name), current_row_ + 1});
    }
    endResetModel();
  }

  const std::string& PathAt(int row) const { return rows_[static_cast<std::size_t>(row)].path; }
  // The row of the directory itself, below its ancestors and above its subdirectories.
  int CurrentRow() const { return current_row_; }

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
      case Qt::DisplayRole:
        return row.label;
      case Qt::DecorationRole:
        return QApplication::style()->standardIcon(
            index.row() <= current_row_ ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon);
      case kIndentRole:
        return row.depth * kIndentPerLevel;
      default:
        return {};
    }
  }

 private:
  struct Row {
    std::string path;
    QString label;
    int depth;
  };

  void AddAncestorsAndSelf(const std::string& directory) {
    const std::filesystem::path path(directory);
    std::filesystem::path ancestor;
    int depth = 0;
    for (const std::filesystem::path& part : path) {
      ancestor /= part;
      rows_.push_back({ancestor.string(), DisplayName(part.string()), depth++});
    }
  }

  std::vector<Row> rows_;
  int current_row_ = -1;
};

// ---- FileListBox

void SetStartDirectory(const std::string& directory) { start_directory = directory; }

FileListBox::FileListBox(QWidget* parent)
    : QListView(parent), directory_(StartDirectory()), model_(new NameListModel(this)) {
  SetUpListView(*this, new ListItemDelegate(this));
  setModel(model_);
  Read();
}

FileListBox::~FileListBox() = default;

void FileListBox::SetDirectory(const std::string& directory) {
  if (directory == directory_) return;
  directory_ = directory;
  Read();
}

void FileListBox::SetMask(const std::string& mask) {
  if (mask == mask_) return;
  mask_ = mask;
  Read();
}

void FileListBox::Update() { Read(); }

void FileListBox::Clear() { model_->SetNames({}); }

const std::vector<std::string>& FileListBox::Items() const { return model_->Names(); }

void FileListBox::SetItemHeight(int height) { ApplyItemHeight(*this, height); }

// A batch that a run cut short left in the directory is finished before the directory is listed,
// so that the list shows the names it gave; a box says so. A directory that cannot be read lists
// nothing, so that nothing stale can be renamed.
void FileListBox::Read() {
  try {
    fs::Directory directory(directory_);
    FinishLeftBatch(directory);
    model_->SetNames(directory.List(mask_).files);
  } catch (const fs::DirectoryError& error) {
    Clear();
    ShowSystemError(error);
  }
}

// ---- DirectoryListBox

DirectoryListBox::DirectoryListBox(QWidget* parent)
    : QListView(parent), directory_(StartDirectory()), model_(new DirectoryModel(this)) {
  SetUpListView(*this, new ListItemDelegate(this));
  setModel(model_);
  connect(this, &QListView::doubleClicked, this, &DirectoryListBox::EnterRow);
  EnterNearest(directory_);
}

DirectoryListBox::~DirectoryListBox() = default;

void DirectoryListBox::SetDirectory(const std::string& directory) {
  const std::string normal = NormalDirectory(directory, directory_);
  if (normal == directory_) return;
  if (Enter(normal)) RunChangeSteps();
}

void DirectoryListBox::SetFileList(FileListBox* file_list) {
  file_list_ = file_list;
  if (file_list_ != nullptr) file_list_->SetDirectory(directory_);
}

void DirectoryListBox::SetDirLabel(QLabel* label) {
  dir_label_ = label;
  if (dir_label_ != nullptr) dir_label_->setTextFormat(Qt::PlainText);
  WriteDirLabel();
}

void DirectoryListBox::Update() {
  if (Enter(directory_)) {
    RunChangeSteps();
  } else if (file_list_ != nullptr) {
    file_list_->Clear();
  }
}

void DirectoryListBox::SetItemHeight(int height) { ApplyItemHeight(*this, height); }

void DirectoryListBox::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && currentIndex().isValid()) {
    EnterRow(currentIndex());
  } else {
    QListView::keyPressEvent(event);
  }
}

// Reads `directory` and shows it; throws DirectoryError, changing nothing, when it cannot be read.
void DirectoryListBox::Read(const std::string& directory) {
  std::vector<std::string> subdirectories = Subdirectories(directory);
  directory_ = directory;
  model_->SetDirectory(directory_, subdirectories);
  setCurrentIndex(model_->index(model_->CurrentRow()));
}

// False, after the error box, when the directory cannot be read.
bool DirectoryListBox::Enter(const std::string& directory) {
  try {
    Read(directory);
    return true;
  } catch (const fs::DirectoryError& error) {
    ShowSystemError(error);
    return false;
  }
}

// A start directory that cannot be listed, or that was deleted, leaves the user nowhere: the list
// starts in its nearest ancestor that can be, and says why.
void DirectoryListBox::EnterNearest(const std::string& directory) {
  std::optional<fs::DirectoryError> first_error;
  for (std::filesystem::path place(directory);; place = place.parent_path()) {
    try {
      Read(place.string());
      break;
    } catch (const fs::DirectoryError& error) {
      if (!first_error) first_error = error;
    }
    if (place == place.parent_path()) break;
  }
  if (first_error) ShowSystemError(*first_error);
}

void DirectoryListBox::EnterRow(const QModelIndex& index) {
  if (index.isValid()) SetDirectory(model_->PathAt(index.row()));
}

void DirectoryListBox::RunChangeSteps() {
  if (file_list_ != nullptr) {
    if (file_list_->Directory() == directory_) {
      file_list_->Update();
    } else {
      file_list_->SetDirectory(directory_);
    }
  }
  WriteDirLabel();
  emit DirectoryChanged();
  if (OnChange) OnChange();
}

void DirectoryListBox::WriteDirLabel() {
  if (dir_label_ == nullptr) return;
  dir_label_->setText(
      ShortenDirectory(DisplayName(directory_), dir_label_->fontMetrics(), width()));
}

// ---- DriveComboBox

DriveComboBox::DriveComboBox(QWidget* parent) : DriveComboBox(fs::ListDrives(), parent) {}

DriveComboBox::DriveComboBox(const std::vector<std::string>& drives, QWidget* parent)
    : QComboBox(parent), drives_(drives) {
  for (const std::string& drive : drives_) addItem(DisplayName(drive));
  connect(this, &QComboBox::activated, this, &DriveComboBox::Choose);
}

void DriveComboBox::SetDirList(DirectoryListBox* dir_list) {
  dir_list_ = dir_list;
  connect(dir_list_, &DirectoryListBox::DirectoryChanged, this, &DriveComboBox::FollowDirList);
  FollowDirList();
}

void DriveComboBox::Choose(int index) {
  if (dir_list_ == nullptr || index < 0) return;
  dir_list_->SetDirectory(drives_[static_cast<std::size_t>(index)]);
  // Back on the directory list's drive when that one could not be entered.
  FollowDirList();
}

// Selects the deepest place that holds the directory list's directory.
void DriveComboBox::FollowDirList() {
  const std::filesystem::path directory(dir_list_->Directory());
  int best = -1;
  std::size_t best_length = 0;
  for (std::size_t i = 0; i < drives_.size(); ++i) {
    const std::filesystem::path drive(drives_[i]);
    const auto [drive_end, unused] =
        std::mismatch(drive.begin(), drive.end(), directory.begin(), directory.end());
    if (drive_end == drive.end() && drives_[i].size() >= best_length) {
      best = static_cast<int>(i);
      best_length = drives_[i].size();
    }
  }
  setCurrentIndex(best);
}

// ---- ShortenDirectory

namespace {

struct DirectoryParts {
  QString root;  // "/", "C:\" or nothing
  QChar separator;
  QStringList names;
};

DirectoryParts SplitDirectory(const QString& directory) {
  const bool drive_form = directory.size() >= 3 && directory[1] == u':' && directory[2] == u'\\';
  DirectoryParts parts;
  parts.separator = drive_form ? u'\\' : u'/';
  if (drive_form) {
    parts.root = directory.left(3);
  } else if (directory.startsWith(u'/')) {
    parts.root = QStringLiteral("/");
  }
  parts.names = directory.mid(parts.root.size()).split(parts.separator, Qt::SkipEmptyParts);
  return parts;
}

// The directory, then ever shorter forms of it.
QStringList ShorterForms(const QString& directory) {
  const DirectoryParts parts = SplitDirectory(directory);
  const QString ellipsis = QStringLiteral("...") + parts.separator;
  const qsizetype count = parts.names.size();
  QStringList forms{directory};
  for (qsizetype dropped = 1; dropped < count; ++dropped) {
    forms << parts.root + ellipsis + parts.names.mid(dropped).join(parts.separator);
  }
  if (count >= 2) forms << ellipsis + parts.names.last();
  if (count >= 1) forms << parts.names.last();
  return forms;
}

}  // namespace

QString ShortenDirectory(const QString& directory,
                         const std::function<int(const QString&)>& text_width, int width) {
  const QStringList forms = ShorterForms(directory);
  const auto fitting = std::find_if(forms.begin(), forms.end(),
                                    [&](const QString& form) { return text_width(form) <= width; });
  return fitting == forms.end() ? forms.last() : *fitting;
}

QString ShortenDirectory(const QString& directory, const QFontMetrics& metrics, int width) {
  return ShortenDirectory(
      directory, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); },
      width);
}

}  // namespace platform::ui
