// zet: the desktop program. The first parameter, when given, names a data file to open.
#include <QApplication>
#include <QScreen>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "app/display_check.h"
#include "app/main_window.h"
#include "app/qt_prompter.h"
#include "base/version.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "zet " << ZET_VERSION << "\n";
    return 0;
  }
  if (const std::string refusal = zet::app::NoDisplayText(
          std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("QT_QPA_PLATFORM"));
      !refusal.empty()) {
    std::cerr << refusal << "\n";
    return 1;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(zet::base::ProgramTitle);
  const QStringList arguments = QApplication::arguments();
  zet::app::QtPrompter prompter;
  zet::app::MainWindow window(prompter, arguments.size() > 1 ? arguments[1] : QString(),
                              [] { QApplication::quit(); });
  prompter.SetParent(&window);
  // Without a window manager nobody maximises the window; start at the screen's size then.
  window.resize(window.screen()->availableGeometry().size());
  window.showMaximized();
  return application.exec();
}
