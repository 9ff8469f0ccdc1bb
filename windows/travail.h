#pragma once

#include <QLabel>
#include <QListView>
#include <QPushButton>

#include "platform/ui/ani_icon.h"
#include "platform/ui/form.h"
#include "windows/work_log_model.h"

// The work window: runs the batch each time it is shown and lists what the batch did, then lets
// the user go back for another run or end the program.
class TForm2 final : public platform::ui::Form {
 public:
  TForm2();
  Q_DISABLE_COPY_MOVE(TForm2)

  // The lines the work log shows.
  const renumber::WorkLog& Log() const { return log_->Lines(); }

  void FormActivate();
  void BitBtn1Click();
  void BitBtn2Click();

  QLabel* Label1;
  QLabel* Label2;
  QListView* Controle;
  platform::ui::AniIcon* Icone_a;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;

 private:
  void CreateControls();
  void ConnectHandlers();
  void SetTabOrder();
  void LinkDirectoryLabel();
  void RunBatch();
  void SetButtonsEnabled(bool enabled);

  WorkLogModel* log_;
};

extern TForm2* Form2;
