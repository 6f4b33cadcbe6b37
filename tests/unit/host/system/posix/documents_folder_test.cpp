/*
 * Feeds text in the form of a user-dirs file, with a fixed home folder, to the lookup and compares
 * the folder it returns.
 */
#include "host/system/documents_folder.h"

#include "host/system/posix/documents_directory.h"

#include <gtest/gtest.h>

namespace graf::host {
namespace {

TEST(DocumentsDirectory, FollowsTheUserDirectoriesFileAndFallsBackToHome) {
  // A relative path or an unclosed quote gives the home folder, as empty text does; leading spaces
  // before the key are accepted.
  const struct {
    std::string user_dirs;
    std::string expected;
  } cases[] = {
      {"", "/home/u"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", "/home/u/Documents"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Plocha\"\n  XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n",
       "/home/u/Dokumenty"},
      {"XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", "/srv/docs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", "/home/u"},
      {"XDG_DOCUMENTS_DIR=\"relative\"\n", "/home/u"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/unclosed\n", "/home/u"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(documentsDirectory(c.user_dirs, "/home/u"), c.expected) << c.user_dirs;
  }
}

}  // namespace
}  // namespace graf::host
