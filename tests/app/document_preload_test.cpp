#include "app/document_preload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/errors.h"
#include "support/temp_dir.h"

namespace zet::app {
namespace {

namespace fs = std::filesystem;

TEST(DocumentPreload, HandsOverWhatTheCommandLineLoadGives) {
  zet::testing::TempDir temp;
  const fs::path& dir = temp.Path();
  const std::string file = (dir / "night.dat").string();
  std::ofstream(file) << "2.5 10.5 11.5\n1.5 10.0 r\n";
  std::ofstream((dir / "zet.ini").string()) << "3 12.5\n";

  table::ObservationTable direct;
  table::DocumentState directDocument;
  table::SessionSettings directSettings;
  table::LoadResult expected =
      table::OpenDocument(direct, directDocument, directSettings, {file}, false, {1});

  DocumentPreload preload;
  preload.Start(file, {1});
  EXPECT_TRUE(preload.StartedFor(file));
  EXPECT_FALSE(preload.StartedFor(file + "x"));
  table::ObservationTable table;
  table::DocumentState document;
  table::SessionSettings settings;
  table::LoadResult result = preload.Take(table, document, settings);

  EXPECT_EQ(result.Loaded, expected.Loaded);
  EXPECT_EQ(result.FirstTime, expected.FirstTime);
  ASSERT_EQ(table.RowCount, direct.RowCount);
  EXPECT_EQ(table.ChannelCount, direct.ChannelCount);
  for (int r = 1; r <= table.RowCount; ++r) {
    EXPECT_EQ(table.Time[r], direct.Time[r]);
    for (int c = 1; c <= table.ChannelCount; ++c)
      EXPECT_EQ(table.Present(r, c), direct.Present(r, c));
  }
  EXPECT_EQ(document.DocumentPath, directDocument.DocumentPath);
  EXPECT_EQ(settings.Comparison.ComparisonChannel, 3);
  EXPECT_EQ(settings.Comparison.ComparisonMagnitude, directSettings.Comparison.ComparisonMagnitude);
}

TEST(DocumentPreload, RethrowsTheLoadErrorOnTake) {
  DocumentPreload preload;
  preload.Start("/no/such/folder/night.dat", {1});
  table::ObservationTable table;
  table::DocumentState document;
  table::SessionSettings settings;
  EXPECT_THROW(preload.Take(table, document, settings), base::IoError);
  EXPECT_EQ(table.RowCount, 0);
}

}  // namespace
}  // namespace zet::app

namespace zet::app {
namespace {

TEST(DocumentPreload, ATableFromElsewhereIsReadAsSuchAndItsDocumentKeepsTheReader) {
  zet::testing::TempDir temp;
  const std::string file = temp.Write("star.csv", "HJD,V\n2.5,10.5\n1.5,NaN\n3.5,11\n");
  DocumentPreload preload;
  preload.Start(file, {1});
  table::ObservationTable table;
  table::DocumentState document;
  table::SessionSettings settings;
  preload.Take(table, document, settings);
  EXPECT_EQ(table.ChannelCount, 1);
  EXPECT_EQ(table.Caption(1), "V");
  EXPECT_EQ(table.RowCount, 2);
  EXPECT_TRUE(table.Times.Known());
  // "reLoad" reads the same way.
  EXPECT_TRUE(document.ChannelReader);
  table::ReloadDocument(table, document, settings, {1});
  EXPECT_EQ(table.Caption(1), "V");
}

}  // namespace
}  // namespace zet::app
