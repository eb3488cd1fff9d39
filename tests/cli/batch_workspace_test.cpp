#include "cli/batch_workspace.h"

#include <gtest/gtest.h>

#include "session/files.h"
#include "session/transforms.h"
#include "support/temp_dir.h"

namespace zet::cli {
namespace {

// The window keeps every edit for Ctrl+Z; a zet-batch run keeps none, and computes the same.
TEST(BatchWorkspace, EditsTheTableAsTheWindowDoesAndKeepsNoStep) {
  zet::testing::TempDir dir;
  const std::string file = dir.Write("pair.dat", "1 4.0 2.0\n2 5.0 3.0\n3 6.5 3.5\n");
  session::Workspace window;
  BatchWorkspace batch;
  session::TransformRequest negate;
  negate.Kind = session::TransformKind::NegateTime;
  for (session::Workspace* work : {&window, static_cast<session::Workspace*>(&batch)}) {
    session::Open(*work, {file}, session::LoadKind::Fresh);
    session::Transform(*work, negate);
  }
  EXPECT_EQ(window.Journal.Undo.size(), 1u);
  EXPECT_TRUE(batch.Journal.Undo.empty());
  EXPECT_EQ(batch.Journal.Bytes, 0u);
  EXPECT_EQ(batch.Table.Time, window.Table.Time);
  EXPECT_EQ(batch.Table.Channels[1].Value, window.Table.Channels[1].Value);
}

}  // namespace
}  // namespace zet::cli
