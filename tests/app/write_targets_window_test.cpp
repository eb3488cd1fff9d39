// The window's writers against the files its document came from: a name that reaches a loaded
// file through a link, a loaded file's companion, a file the keys append to.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTest>
#include <functional>
#include <map>

#include "app/window_fixture.h"

namespace zet::app::testing {
namespace {

class WriteTargetsWindowTest : public WindowTest {
 protected:
  // Every file of the folder with a digest of its bytes.
  std::map<QString, QByteArray> Contents() const {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(dir_.path()).entryList(QDir::Files | QDir::System)) {
      QFile file(Path(name));
      files[name] = file.open(QIODevice::ReadOnly)
                        ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex()
                        : QByteArray("(unreadable)");
    }
    return files;
  }
};

TEST_F(WriteTargetsWindowTest, NoWriterReplacesOrAppendsToALoadedFileOrItsCompanion) {
  struct Case {
    const char* What;
    const char* Loaded;  // the file opened
    // Makes the target beside the loaded file and runs the writer.
    std::function<void()> Write;
  };
  auto link = [this](const char* to, const char* name) {
    ASSERT_TRUE(QFile::link(Path(to), Path(name)));
  };
  auto save = [this](ActionId id, const char* name) {
    prompter_.SaveAnswers = {Path(name)};
    Trigger(id);
  };
  auto key = [this](Qt::Key k) {
    QTest::keyClick(window_.get(), k);
    QApplication::processEvents();
  };
  const Case cases[] = {
      {"Save Data As through a link to the loaded file", "star.dat",
       [&] {
         link("star.dat", "link.dat");
         save(ActionId::SaveDataAs, "link.dat");
       }},
      {"Save Data As whose flag file reaches the loaded one", "star.dat",
       [&] {
         link("star.dat.log", "other.dat.log");
         save(ActionId::SaveDataAs, "other.dat");
       }},
      {"Save plt file whose name with \".dat\" is the loaded file", "star.dat",
       [&] { save(ActionId::SavePltFile, "star"); }},
      {"Save plt file through a link to the loaded flag file", "star.dat",
       [&] {
         link("star.dat.log", "picture.dat");
         save(ActionId::SavePltFile, "picture");
       }},
      {"Insert appends its extremum to the loaded ext.dat", "ext.dat",
       [&] { key(Qt::Key_Insert); }},
      {"key 0 appends the point list to a loaded file", "star.da!", [&] { key(Qt::Key_0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    for (const QString& name : QDir(dir_.path()).entryList(QDir::Files | QDir::System))
      QFile::remove(Path(name));
    // Ten rows with a minimum at the fifth, for the parabola of Insert.
    QByteArray text = "JD V\n";
    for (int i = 0; i < 10; ++i)
      text += QByteArray::number(2455000.1 + 0.1 * i, 'f', 5) + " " +
              QByteArray::number(12.0 + 0.01 * (i - 4) * (i - 4), 'f', 4) + "\n";
    Write(c.Loaded, text + "END\n");
    // The loaded file's companions, as a save writes them.
    Write(QString(c.Loaded) + ".log", "1111111111111111111111111111111111111111");
    Write(QString(c.Loaded) + ".lov", "1111111111111111111111111111111111111111");
    Start();
    OpenThroughMenu(Path(c.Loaded));
    Work().View.CursorRow = 5;
    const std::map<QString, QByteArray> before = Contents();
    const int errors = prompter_.Count("error");
    c.Write();
    EXPECT_EQ(prompter_.Count("error"), errors + 1);
    // What the writer may have added aside, the loaded file and its companions are as they were.
    std::map<QString, QByteArray> after = Contents();
    std::erase_if(after, [&](const auto& file) { return !before.count(file.first); });
    EXPECT_EQ(after, before);
    window_.reset();
  }
}

}  // namespace
}  // namespace zet::app::testing
