#include "platform/ui/application.h"
#include "windows/ABout.h"
#include "windows/captions.h"
#include "windows/main_window.h"
#include "windows/travail.h"

int main(int argc, char** argv) {
  platform::ui::Application app(argc, argv);
  ReadCommandLine(app.UserArguments());
  app.SetTitle(QStringLiteral("Filorda V1.1"));
  app.CreateForm(Form3);
  app.CreateForm(Form1);
  app.CreateForm(Form2);
  return app.Run();
}
