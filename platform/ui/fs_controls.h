#pragma once

#include <QComboBox>
#include <QListView>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QFontMetrics;
class QLabel;

namespace platform::ui {

class NameListModel;
class DirectoryModel;

// Where the file-system controls created from now on start: `directory` (relative to the current
// directory), or the process's current directory when empty, as it is until set.
void SetStartDirectory(const std::string& directory);

// The files of one directory under a mask, as a snapshot: read when created, when the directory
// changes, when the mask changes its text, and on Update. Names stay the bytes the system gave;
// only the screen shows them decoded.
class FileListBox final : public QListView {
 public:
  // Starts in the start directory with the mask "*.*".
  explicit FileListBox(QWidget* parent = nullptr);
  ~FileListBox() override;

  const std::string& Directory() const { return directory_; }
  void SetDirectory(const std::string& directory);
  const std::string& Mask() const { return mask_; }
  // Reads again only when the text differs from the current mask, byte for byte.
  void SetMask(const std::string& mask);
  void Update();
  // Lists nothing, until the next reading.
  void Clear();

  const std::vector<std::string>& Items() const;
  std::size_t Count() const { return Items().size(); }

  void SetItemHeight(int height);

 private:
  void Read();

  std::string directory_;
  std::string mask_ = "*.*";
  NameListModel* model_;
};

// The current directory as a full path ("/" at the root, "/a/b" below it) with its ancestors and
// its subdirectories, as a classic directory tree. Double-click or Enter on an entry enters it; a
// single click only selects. After every change the linked file list reads the new directory, the
// linked label shows it shortened to this list's width, then OnChange runs. A directory that cannot
// be entered shows the system's reason in the default error box and changes nothing.
class DirectoryListBox final : public QListView {
  Q_OBJECT

 public:
  // Starts in the start directory, or in its nearest ancestor that can be listed, after the error
  // box that says why.
  explicit DirectoryListBox(QWidget* parent = nullptr);
  ~DirectoryListBox() override;

  const std::string& Directory() const { return directory_; }
  void SetDirectory(const std::string& directory);
  void SetFileList(FileListBox* file_list);
  // Writes the current directory into the label at once, and after every change.
  void SetDirLabel(QLabel* label);
  // Reads the directory and the linked file list again, then runs the change steps. When the
  // directory can no longer be read, the file list is emptied and the directory kept.
  void Update();
  void SetItemHeight(int height);

  std::function<void()> OnChange;

 signals:
  // For the drive list, which follows the directory.
  void DirectoryChanged();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Read(const std::string& directory);
  bool Enter(const std::string& directory);
  void EnterNearest(const std::string& directory);
  void EnterRow(const QModelIndex& index);
  void RunChangeSteps();
  void WriteDirLabel();

  std::string directory_;
  DirectoryModel* model_;
  FileListBox* file_list_ = nullptr;
  QLabel* dir_label_ = nullptr;
};

// The places a user starts browsing from on this system (the root, the home directory, mounted
// volumes); choosing one moves the linked directory list to its top.
class DriveComboBox final : public QComboBox {
 public:
  explicit DriveComboBox(QWidget* parent = nullptr);
  // With the given places instead of the system's.
  DriveComboBox(const std::vector<std::string>& drives, QWidget* parent);

  void SetDirList(DirectoryListBox* dir_list);
  const std::vector<std::string>& Drives() const { return drives_; }

 private:
  void Choose(int index);
  void FollowDirList();

  std::vector<std::string> drives_;
  DirectoryListBox* dir_list_ = nullptr;
};

// The directory in a text no wider than `width`, leading directory names replaced by "...":
// /.../Beta/Gamma, C:\...\Beta\Gamma. When even the last name with "..." does not fit, the last
// name alone. `text_width` measures a text.
QString ShortenDirectory(const QString& directory,
                         const std::function<int(const QString&)>& text_width, int width);
QString ShortenDirectory(const QString& directory, const QFontMetrics& metrics, int width);

}  // namespace platform::ui
