// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/main_window.h"

#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "filorda/version.h"
#include "platform/fs/directory.h"
#include "platform/fs/target_rules.h"
#include "platform/ui/display_name.h"
#include "platform/ui/fs_controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/picture.h"
#include "platform/ui/radio_button.h"
#include "platform/ui/spin_edit.h"
#include "windows/ABout.h"
#include "windows/captions.h"
#include "windows/design.h"
#include "windows/travail.h"

// Starts null. The work window reads it when it runs a batch and checks it for null only when it
// links its directory label.
TForm1* Form1 = nullptr;

namespace {

// Between a label's text and the next control.
constexpr int kLabelGap = 8;

// A batch never starts from a list that is not wholly read: it would miss files.
constexpr char kStillReading[] =
    "Patience : la liste des fichiers est en cours de lecture. Réessayez dans un instant.";

// Turns edited text into the bytes of a file name, in the encoding QFile uses for names, so the
// core builds and compares names as bytes.
std::string ToBytes(const QString& text) { return QFile::encodeName(text).toStdString(); }

// What the user reads when the batch may not begin.
QString RefusalText(const platform::fs::BatchRefusal& refusal) {
  using Reason = platform::fs::BatchRefusal::Reason;
  // The display form of the refused text serves every message. The byte count below is taken from
  // the raw text, not from this form.
  const QString text = platform::ui::DisplayName(refusal.text);
  switch (refusal.reason) {
    case Reason::ExtensionNotInAName:
      return QStringLiteral("L'extension « %1 » ne peut pas faire partie d'un nom de fichier.")
          .arg(text);
    case Reason::PrefixNotInAName:
      return QStringLiteral("Le préfixe « %1 » ne peut pas faire partie d'un nom de fichier.")
          .arg(text);
    // Falls out of the switch to the long-name message. Any reason without a case of its own gets
    // that message too.
    case Reason::NameTooLong:
      break;
  }
  // With a 300-byte new name in a directory whose limit is 255, this reads "… trop long : 300
  // octets, et un nom en a 255 au plus ici."
  return QStringLiteral(
             "Le nouveau nom « %1 » serait trop long : %2 octets, et un nom en a %3 au "
             "plus ici. Rien n'a été renommé.")
      .arg(text)
      .arg(refusal.text.size())
      .arg(refusal.limit);
}

// The names the batch would give, checked before anything moves. A directory that can no longer
// be opened is the work window's to report, as any error of its run.
std::optional<platform::fs::BatchRefusal> RefusedTargets(
    const std::string& directory, const std::vector<std::string>& names,
    const renumber::RenumberSettings& settings) {
  try {
    return platform::fs::RefuseTargets(names, settings,
                                       platform::fs::Directory(directory).MaxNameLength());
  } catch (const platform::fs::DirectoryError&) {
    // No refusal here lets BitBtn1Click go on. RunBatch then fails to open the same directory and
    // shows that error.
    return std::nullopt;
  }
}

// A separate Disabled picture replaces the faded image Qt would derive. Both are rendered at the
// screen's pixel ratio, so the icon stays sharp.
QIcon DoorIcon(qreal pixel_ratio) {
  QIcon icon;
  icon.addPixmap(
      platform::ui::RenderPicture(QStringLiteral(":/filorda/door.svg"), {16, 16}, pixel_ratio),
      QIcon::Normal);
  icon.addPixmap(platform::ui::RenderPicture(QStringLiteral(":/filorda/door-disabled.svg"),
                                             {16, 16}, pixel_ratio),
                 QIcon::Disabled);
  return icon;
}

}  // namespace

// The controls must exist and carry their object names before WriteCaptions looks them up. The tab
// order needs every control created first.
TForm1::TForm1() : Form(QStringLiteral("Filorda v" FILORDA_VERSION)) {
  SetBorderStyle(BorderStyle::SingleFixed);
  SetClientSize(446, 324);
  setFont(DesignFont());
  CreateDirectoryControls();
  CreateSettingControls();
  CreateExampleControls();
  CreateButtons();
  WriteCaptions(*this, CaptionWindow::Main, CaptionLanguage::French);
  ConnectHandlers();
  SetTabOrder();
  OnCreate = [this] { Dir_change(); };
  // Each activation recomputes the examples and the file mask from the current settings.
  OnActivate = [this] { PrefixChange(); };
  // The window manager's close goes the same way as the exit button.
  OnCloseRequest = [this] { BitBtn2Click(); };
}

void TForm1::CreateDirectoryControls() {
  Label1 = Place(new QLabel(this), "Label1", 8, 16, 55, 13);
  // The placeholder text lasts until Dir_change writes the directory. Plain text keeps a directory
  // name that looks like markup literal.
  Nom_rep = Place(new QLabel(QStringLiteral("Nom_rep"), this), "Nom_rep", 72, 16, 45, 13);
  Nom_rep->setTextFormat(Qt::PlainText);
  DriveComboBox1 = Place(new platform::ui::DriveComboBox(this), "DriveComboBox1", 8, 40, 433, 19);
  DirectoryListBox1 =
      Place(new platform::ui::DirectoryListBox(this), "DirectoryListBox1", 8, 64, 281, 105);
  FileListBox1 = Place(new platform::ui::FileListBox(this), "FileListBox1", 296, 64, 145, 105);
  DirectoryListBox1->SetItemHeight(16);
  FileListBox1->SetItemHeight(16);
  // These links chain the controls: a drive choice moves the directory list, and the directory
  // list refills the file list.
  DriveComboBox1->SetDirList(DirectoryListBox1);
  DirectoryListBox1->SetFileList(FileListBox1);
  FileListBox1->SetUnfinishedBatchHandler([this](const std::string& directory) {
    // At start-up the work window does not exist yet: it takes the batch once the loop runs.
    QTimer::singleShot(0, this, [directory] { Form2->ResumeUnfinishedBatch(directory); });
  });
}

void TForm1::CreateSettingControls() {
  Label3 = Place(new QLabel(this), "Label3", 16, 188, 32, 13);
  Prefix = Place(new QLineEdit(QStringLiteral("DATA"), this), "Prefix", 52, 184, 177, 21);
  Label4 = Place(new QLabel(this), "Label4", 16, 220, 113, 13);
  nb_zero = Place(new platform::ui::SpinEdit(this), "nb_zero", 144, 216, 33, 22);
  // The zero count is limited to the core's range and starts at 0.
  nb_zero->SetMinValue(renumber::kFewestZeros);
  nb_zero->SetMaxValue(renumber::kMostZeros);
  nb_zero->SetValue(0);
  Tous_extension = Place(new platform::ui::RadioButton(this), "Tous_extension", 12, 248, 217, 13);
  // The form starts in all-extensions mode, so the extension edit starts disabled to match.
  Tous_extension->setChecked(true);
  Filtre = Place(new platform::ui::RadioButton(this), "Filtre", 12, 272, 217, 13);
  Extension = Place(new QLineEdit(QStringLiteral("Dat"), this), "Extension", 240, 268, 137, 21);
  Extension->setEnabled(false);
  // A screen reader names each edit after the label before it.
  Label3->setBuddy(Prefix);
  Label4->setBuddy(nb_zero);
}

void TForm1::CreateExampleControls() {
  GroupBox1 = Place(new QGroupBox(this), "GroupBox1", 240, 180, 201, 81);
  Exemple1 = Place(new QLabel(QStringLiteral("Exemple1"), GroupBox1), "Exemple1", 12, 20, 181, 13);
  Exemple2 = Place(new QLabel(QStringLiteral("Exemple2"), GroupBox1), "Exemple2", 12, 40, 181, 13);
  Exemple3 = Place(new QLabel(QStringLiteral("Exemple3"), GroupBox1), "Exemple3", 12, 60, 181, 13);
  // A prefix is a file name, never markup.
  for (QLabel* example : {Exemple1, Exemple2, Exemple3}) example->setTextFormat(Qt::PlainText);
}

void TForm1::CreateButtons() {
  BitBtn1 = Place(new QPushButton(this), "BitBtn1", 8, 296, 433, 25);
  BitBtn3 = Place(new QPushButton(this), "BitBtn3", 360, 8, 25, 25);
  BitBtn3->setIcon(platform::ui::RenderPicture(QStringLiteral(":/filorda/flag.svg"), {18, 18},
                                               devicePixelRatioF()));
  BitBtn3->setIconSize({18, 18});
  Info = Place(new QPushButton(QStringLiteral("&?"), this), "Info", 388, 8, 25, 25);
  BitBtn2 = Place(new QPushButton(this), "BitBtn2", 416, 8, 25, 25);
  BitBtn2->setIcon(DoorIcon(devicePixelRatioF()));
  BitBtn2->setIconSize({16, 16});
  BitBtn2->setToolTip(QStringLiteral("Exit"));
}

void TForm1::ConnectHandlers() {
  DirectoryListBox1->OnChange = [this] { Dir_change(); };
  connect(Prefix, &QLineEdit::textChanged, this, &TForm1::PrefixChange);
  connect(Extension, &QLineEdit::textChanged, this, &TForm1::PrefixChange);
  nb_zero->OnChange = [this] { PrefixChange(); };
  // toggled fires for the button that loses the check as well as the one that gains it. Acting
  // only on checked gives one ModeClick per switch.
  connect(Tous_extension, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked) Tous_extensionClick();
  });
  connect(Filtre, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked) FiltreClick();
  });
  connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
  connect(Info, &QPushButton::clicked, this, &TForm1::InfoClick);
}

void TForm1::SetTabOrder() {
  QWidget* const order[] = {
      DriveComboBox1, DirectoryListBox1, FileListBox1,   Prefix, Extension, BitBtn1, Info,
      BitBtn2,        nb_zero,           Tous_extension, Filtre, GroupBox1, BitBtn3};
  // Each pass links a control to the one before it. The 13 controls give 12 calls, and Tab moves
  // through them in the array's order.
  for (std::size_t i = 1; i < std::size(order); ++i) {
    setTabOrder(order[i - 1], order[i]);
  }
}

// Reads the controls afresh on every call. The extension is read even in all-extensions mode,
// where the mode alone says it is unused.
renumber::RenumberSettings TForm1::Settings() const {
  renumber::RenumberSettings settings;
  settings.Prefix = ToBytes(Prefix->text());
  settings.ZeroCount = nb_zero->Value();
  settings.Mode = Filtre->isChecked() ? renumber::NumberingMode::OnlyExtension
                                      : renumber::NumberingMode::AllExtensions;
  settings.Extension = ToBytes(Extension->text());
  return settings;
}

// The directory in full would run under the buttons beside it: it is shortened to the room left,
// and shown in full as the label's tooltip.
void TForm1::Dir_change() {
  const QString directory = platform::ui::DisplayName(DirectoryListBox1->Directory());
  // With the layout's positions, this is 360 − 8 − 72 = 280 pixels of room for the directory text.
  const int room = BitBtn3->x() - kLabelGap - Nom_rep->x();
  Nom_rep->setText(platform::ui::ShortenDirectory(directory, Nom_rep->fontMetrics(), room));
  Nom_rep->setToolTip(directory);
  // The label shrinks to the shortened text, so its tooltip covers only the text shown.
  Nom_rep->adjustSize();
}

void TForm1::ShowExamples() {
  const auto names = renumber::ExampleNames(Settings());
  QLabel* const labels[] = {Exemple1, Exemple2, Exemple3};
  // Each example name goes to the label of the same index.
  for (std::size_t i = 0; i < names.size(); ++i) {
    labels[i]->setText(platform::ui::DisplayName(names[i]));
  }
}

void TForm1::PrefixChange() {
  ShowExamples();
  // The file list then shows only the files the settings would take. BitBtn1Click counts and
  // renames from that filtered list.
  FileListBox1->SetMask(renumber::FileMask(Settings()));
}

void TForm1::Tous_extensionClick() { ModeClick(); }

void TForm1::FiltreClick() { ModeClick(); }

// Both radio buttons take the same steps: the mode itself is read from the buttons.
void TForm1::ModeClick() {
  PrefixChange();
  // The extension can be edited only while the mode filters by extension.
  Extension->setEnabled(Filtre->isChecked());
}

// Settings no name can hold are refused before the empty list is, as they are why it is empty;
// new names the directory cannot hold are refused before anything moves.
void TForm1::BitBtn1Click() {
  // InfoClick stops the same timer first.
  Form3->Timer2.SetEnabled(false);
  // Renaming from a list that is still being read or entered would miss files.
  if (FileListBox1->Reading() || DirectoryListBox1->Entering()) {
    platform::ui::ShowBox(this, platform::ui::BoxKind::Notice, QString::fromUtf8(kStillReading));
    return;
  }
  const renumber::RenumberSettings settings = Settings();
  if (const auto refusal = platform::fs::RefuseSettings(settings)) {
    platform::ui::ShowBox(this, platform::ui::BoxKind::Error, RefusalText(*refusal));
    return;
  }
  if (FileListBox1->Count() == 0) {
    platform::ui::ShowBox(this, platform::ui::BoxKind::Error,
                          QString::fromUtf8(renumber::kNothingToRenumber));
    return;
  }
  // Checks the new names against the longest name the listed directory allows.
  if (const auto refusal =
          RefusedTargets(FileListBox1->Directory(), FileListBox1->Items(), settings)) {
    platform::ui::ShowBox(this, platform::ui::BoxKind::Error, RefusalText(*refusal));
    return;
  }
  // Showing the work window from code sets its batch as due, and its next activation runs the
  // batch.
  Hide();
  Form2->Show();
}

void TForm1::BitBtn2Click() { Form3->Close(); }

void TForm1::BitBtn3Click() {
  // Shows the column that is not on screen now, so each click swaps the language.
  if (FrenchShown) {
    ApplyEnglishCaptions();
  } else {
    ApplyFrenchCaptions();
  }
}

void TForm1::InfoClick() {
  Form3->Timer2.SetEnabled(false);
  // Only the first showing sets Timer1 to 5000 ms. Later showings keep whatever interval it has by
  // then.
  if (FirstAboutPending) {
    Form3->Timer1.SetInterval(5000);
    FirstAboutPending = false;
  }
  Form3->Show();
  Form3->Timer1.SetEnabled(true);
}
