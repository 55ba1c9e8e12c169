// What the terminal descriptions give the back end: read from the system's terminfo.
#include "terminal/capabilities.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace con::term {
namespace {

Capabilities load(const char* term) {
  int fd = ::open("/dev/null", O_RDWR);
  Capabilities caps = loadCapabilities(fd, term, nullptr);
  ::close(fd);
  return caps;
}

TEST(Capabilities, RepeatsOnlyWhereTheDescriptionListsTheAnsiRepeat) {
  struct Case {
    const char* term;
    bool repeat;
  } cases[] = {{"xterm-256color", true}, {"linux", false}, {"vt100", false}};
  for (const Case& k : cases) {
    Capabilities caps = load(k.term);
    ASSERT_EQ(caps.description, k.term) << "no terminfo entry for " << k.term;
    EXPECT_EQ(caps.writer.repeat, k.repeat) << k.term;
  }
}

}  // namespace
}  // namespace con::term
