#include <gtest/gtest.h>

#include <sstream>

#include "astro/stars_list.h"
#include "base/text_file.h"
#include "cli/commands.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

namespace zet::cli {
namespace {

using zet::testing::LoopbackServer;

// The reply names the star "V* R Leo", but the output and the list keep the name that was asked
// for.
const std::string Page =
    "HTTP/1.0 200 OK\r\n\r\n"
    "<INPUT TYPE=\"hidden\" NAME=\"ident\" ID=\"ident\" VALUE=\"V* R Leo\" />"
    "<INPUT TYPE=\"hidden\" NAME=\"Coord\" ID=\"Coord\" VALUE=\"09 47 33.48 +11 25 43.6\" />";

class ResolveCommandTest : public ::testing::Test {
 protected:
  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    args.insert(args.begin(), "resolve");
    // Every call is tied to the temporary list, and the short timeout bounds the wait for a reply.
    args.insert(args.end(), {"--stars-list", List(), "--timeout-ms", "300"});
    return RunBatch(args, out_, err_);
  }
  std::string List() const { return temp_ / astro::StarsListFileName; }

  zet::testing::TempDir temp_;
  std::ostringstream out_, err_;
};

TEST_F(ResolveCommandTest, ALookupIsPrintedAndKeptAndTheNextOneNeedsNoNetwork) {
  temp_.Write(astro::StarsListFileName, "alpha Lyr\t18 36 56.3 +38 47 01\r\n");
  {
    LoopbackServer server(Page);
    ASSERT_EQ(Run({"R Leo", "--host", server.Host()}), 0) << err_.str();
    EXPECT_NE(server.Request().find("Ident=R+Leo&"), std::string::npos);
  }
  // The list written is named; the stored item below writes nothing.
  EXPECT_EQ(out_.str(),
            "identifier: R Leo\ncoordinates: 09 47 33.48 +11 25 43.6\n" + List() + "\n");
  EXPECT_EQ(base::ReadFileText(List(), 1 << 20),
            "alpha Lyr\t18 36 56.3 +38 47 01\r\nR Leo\t09 47 33.48 +11 25 43.6\r\n");

  // No server now: the stored item answers.
  ASSERT_EQ(Run({"R Leo", "--host", "127.0.0.1:1"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "identifier: R Leo\ncoordinates: 09 47 33.48 +11 25 43.6\n");
}

TEST_F(ResolveCommandTest, FailuresSayWhyAndKeepTheList) {
  struct Case {
    const char* Name;
    std::string Reply;
    const char* Says;
  };
  std::string unusable = Page;
  unusable.replace(unusable.find("09 47"), 2, "99");
  const Case cases[] = {
      {"R Leo", "HTTP/1.0 200 OK\r\n\r\nnothing", "Wrong reply"},
      {"R Leo", unusable, "the reply's coordinates are unusable"},
      {"R Leo", "HTTP/1.0 301 Moved\r\nLocation: https://x.example/\r\n\r\n",
       "redirect to https://x.example/"},
      {"R Le", Page, "Name is too short"},
      {"R Leo\r\n", Page, "Invalid name"},
  };
  for (const Case& c : cases) {
    LoopbackServer server(c.Reply);
    EXPECT_EQ(Run({c.Name, "--host", server.Host()}), 1) << c.Says;
    EXPECT_NE(err_.str().find(c.Says), std::string::npos) << err_.str();
    EXPECT_FALSE(base::FileCanBeRead(List())) << c.Says;
  }

  LoopbackServer silent("", LoopbackServer::Behaviour::NeverAnswer);
  EXPECT_EQ(Run({"R Leo", "--host", silent.Host()}), 1);
  EXPECT_EQ(err_.str(), "zet-batch resolve: timed out\n");
  int port = 0;
  {
    LoopbackServer gone("");
    port = gone.Port();
    Run({"R Leo", "--host", gone.Host()});
  }
  const std::string host = "127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(Run({"R Leo", "--host", host}), 1);
  EXPECT_EQ(err_.str(), "zet-batch resolve: cannot connect to " + host + ": Connection refused\n");
  EXPECT_FALSE(base::FileCanBeRead(List()));
}

}  // namespace
}  // namespace zet::cli
