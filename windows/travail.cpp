#include "windows/travail.h"

#include <QStyledItemDelegate>

#include "platform/fs/directory.h"
#include "platform/ui/application.h"
#include "platform/ui/display_name.h"
#include "platform/ui/message_box.h"
#include "renumber_core/batch.h"
#include "windows/captions.h"
#include "windows/design.h"
#include "windows/main_window.h"

TForm2* Form2 = nullptr;

namespace {

// Rows of the work log at the list box's design item height.
class LogLineDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
  }

 private:
  static constexpr int kItemHeight = 13;
};

}  // namespace

TForm2::TForm2() : Form(QStringLiteral("Travail")), log_(new WorkLogModel(this)) {
  SetBorderStyle(BorderStyle::SingleFixed);
  SetClientSize(380, 141);
  setFont(DesignFont());
  CreateControls();
  WriteCaptions(*this, CaptionWindow::Work, CaptionLanguage::French);
  ConnectHandlers();
  SetTabOrder();
  OnCreate = [this] { LinkDirectoryLabel(); };
  OnActivate = [this] { FormActivate(); };
}

void TForm2::CreateControls() {
  Label1 = Place(new QLabel(this), "Label1", 16, 8, 55, 13);
  // The directory list writes a text as wide as itself at most, and never resizes the label.
  Label2 = Place(new QLabel(QStringLiteral("Label2"), this), "Label2", 80, 8, 281, 13);
  Controle = Place(new QListView(this), "Controle", 56, 32, 305, 73);
  Controle->setModel(log_);
  Controle->setItemDelegate(new LogLineDelegate(Controle));
  Controle->setUniformItemSizes(true);
  Controle->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Icone_a = Place(new platform::ui::AniIcon(this), "Icone_a", 11, 56, 33, 33);
  BitBtn1 = Place(new QPushButton(this), "BitBtn1", 56, 112, 129, 25);
  BitBtn2 = Place(new QPushButton(this), "BitBtn2", 224, 112, 137, 25);
}

void TForm2::ConnectHandlers() {
  connect(BitBtn1, &QPushButton::clicked, this, &TForm2::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TForm2::BitBtn2Click);
}

void TForm2::SetTabOrder() {
  setTabOrder(BitBtn1, BitBtn2);
  setTabOrder(BitBtn2, Controle);
}

// The main window's directory list names this label as its own; it can only find it once this
// window exists, and writes the directory into it at once.
void TForm2::LinkDirectoryLabel() {
  if (Form1 != nullptr) Form1->DirectoryListBox1->SetDirLabel(Label2);
}

void TForm2::FormActivate() {
  log_->Clear();
  Icone_a->SetAnimate(true);
  SetButtonsEnabled(false);
  repaint();
  RunBatch();
  Icone_a->SetAnimate(false);
  SetButtonsEnabled(true);
}

// The log is built apart and handed to the list in one go when the batch ends. A directory that
// can no longer be opened is reported like any error of the file-system controls.
void TForm2::RunBatch() {
  try {
    platform::fs::Directory directory(Form1->DirectoryListBox1->Directory());
    renumber::WorkLog lines;
    renumber::RenumberFiles(Form1->FileListBox1->Items(), Form1->Settings(), directory, lines);
    log_->SetLines(std::move(lines));
  } catch (const platform::fs::DirectoryError& error) {
    platform::ui::ShowDefaultErrorBox(platform::ui::DisplayName(error.what()));
  }
}

void TForm2::SetButtonsEnabled(bool enabled) {
  BitBtn1->setEnabled(enabled);
  BitBtn2->setEnabled(enabled);
}

void TForm2::BitBtn1Click() {
  Form1->Show();
  Hide();
  Form1->repaint();
  Form1->DirectoryListBox1->Update();
}

void TForm2::BitBtn2Click() {
  Form1->Close();
  platform::ui::Application::Instance().Terminate(0);
}
