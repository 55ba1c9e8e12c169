#include "statement/viewer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "forms/forms.hpp"
#include "kit/backdrops.hpp"
#include "kit/console/colors.hpp"
#include "kit/console/console.hpp"
#include "kit/console/cp437.hpp"
#include "kit/draw.hpp"
#include "kit/layout.hpp"
#include "kit/shell.hpp"
#include "kit/tones.hpp"
#include "statement/paper.hpp"
#include "statement/statement_text.hpp"

namespace statement {

namespace {

using namespace con::color;
using kit::layout::kMessageRow;
using kit::layout::kWorkLeft;
using kit::layout::kWorkWidth;

constexpr int kTop = kit::layout::kWorkTop;
constexpr int kRows = kit::layout::kWorkBottom - kit::layout::kWorkTop + 1;  // 11
// Grey like the menus: the statement belongs to both sides of the suite.
constexpr int kShading = White;

constexpr forms::TitleBar kTitleBar{"*                              *", 25,
                                    "PERSONAL FINANCIAL STATEMENT", 27};

int colourOf(Style style) {
  switch (style) {
    case Style::Title:
    case Style::Total:
      return BrightWhite;
    case Style::Heading:
      return Red;
    case Style::Notice:
      return Yellow;
    case Style::Body:
      break;
  }
  return White;
}

// The statement's lines as the screen shows them: each one its style and its 62 columns, kept in
// pieces of a fixed size, so that a large statement never needs one piece of memory twice its size.
class ScreenLines : public Sink {
 public:
  void section(const std::vector<Line>& heading) override { block(heading); }
  void block(const std::vector<Line>& lines) override {
    for (const Line& line : lines) {
      if (styles_.size() % kLinesPerPiece == 0) {
        pieces_.emplace_back();
        pieces_.back().reserve(kLinesPerPiece * kWorkWidth);
      }
      styles_.push_back(line.style);
      std::string& piece = pieces_.back();
      piece.append(line.text, 0, kWorkWidth);
      piece.resize(piece.size() + kWorkWidth - std::min<std::size_t>(line.text.size(), kWorkWidth),
                   ' ');
    }
  }
  int size() const { return static_cast<int>(styles_.size()); }
  std::string_view text(int i) const {
    const auto n = static_cast<std::size_t>(i);
    return std::string_view(pieces_[n / kLinesPerPiece])
        .substr(n % kLinesPerPiece * kWorkWidth, kWorkWidth);
  }
  Style style(int i) const { return styles_[static_cast<std::size_t>(i)]; }

 private:
  static constexpr std::size_t kLinesPerPiece = 16384;
  std::vector<std::string> pieces_;
  std::vector<Style> styles_;
};

// The character at the front of utf8 and its length in bytes; nullopt (length 1) for a byte that
// begins no character.
std::optional<char32_t> nextCharacter(std::string_view utf8, std::size_t& length) {
  const auto b = static_cast<unsigned char>(utf8[0]);
  length = 1;
  if (b < 0x80) return b;
  const int extra = (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra < 0 || static_cast<std::size_t>(extra) >= utf8.size()) return std::nullopt;
  char32_t c = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const auto n = static_cast<unsigned char>(utf8[static_cast<std::size_t>(k)]);
    if ((n >> 6) != 2) return std::nullopt;
    c = (c << 6) | (n & 0x3F);
  }
  length = static_cast<std::size_t>(extra) + 1;
  return c;
}

// A file name (UTF-8 from the system) for the screen: each character its code page 437 glyph where
// there is one, else "?".
std::string forScreen(std::string_view utf8) {
  std::string out;
  for (std::size_t length = 0; !utf8.empty(); utf8.remove_prefix(length)) {
    const auto c = nextCharacter(utf8, length);
    const auto glyph = c && *c >= 0x20 && *c != 0x7F ? con::unicodeToCp437(*c) : std::nullopt;
    out += glyph ? static_cast<char>(*glyph) : '?';
  }
  return out;
}

// Esc: the menu that started the statement takes its place; with none, or none to be found beside
// this program, the statement just ends.
[[noreturn]] void leave(std::string_view from) {
  if (!from.empty()) {
    try {
      con::runProgram(from);
    } catch (const ConsoleError&) {
      // Not there, or it could not be started: nothing more to do than end.
    }
  }
  con::endProgram(0);
}

class Viewer {
 public:
  explicit Viewer(std::string_view from) : from_(from) {}

  [[noreturn]] void run() {
    con::openScreen();
    drawFrame();
    kit::clockRoutine();
    con::everyMinute(kit::clockRoutine);
    // A large folder takes a moment to read: the screen says so meanwhile, and a key pressed before
    // the statement is there is kept for it.
    con::put(kMessageRow, kWorkLeft, Black, White, std::string(kWorkWidth, ' '));
    con::put(kMessageRow, kWorkLeft + 2, Black, White, "READING THE DATA FILES ...");
    std::string early = con::readKey();
    build(kScreen, kit::dateText(), lines_);
    for (;;) {
      drawPage();
      const std::string key = early.empty()       ? forms::waitKeyUpper()
                              : early.size() == 1 ? con::upperCase(early)
                                                  : early;
      early.clear();
      const int last = lastTop();
      if (key == con::key::Space || key == con::key::PageDown || key == con::key::Right) {
        top_ = std::min(top_ + kRows, last);
      } else if (key == con::key::PageUp || key == con::key::Left) {
        top_ = std::max(top_ - kRows, 0);
      } else if (key == con::key::Down) {
        top_ = std::min(top_ + 1, last);
      } else if (key == con::key::Up) {
        top_ = std::max(top_ - 1, 0);
      } else if (key == con::key::Home) {
        top_ = 0;
      } else if (key == con::key::End) {
        top_ = last;
      } else if (key == "P") {
        print();
      } else if (key == con::key::Esc) {
        leave(from_);
      } else {
        kit::wrongKeyTune();
      }
    }
  }

 private:
  // The last page starts on a whole page from the first, so that paging down and back lands on
  // the same lines.
  int lastTop() const { return std::max(0, (lines_.size() - 1) / kRows * kRows); }

  void drawFrame() {
    kit::drawWorkScreen(kShading);
    forms::drawTitleBar(kTitleBar);
  }

  void drawBar() {
    std::string bar = " SPACE = NEXT  PGUP = BACK  P = PRINT  ESC = ";
    bar += from_.empty() ? "END" : "MENU";
    bar.resize(kWorkWidth, ' ');
    forms::drawPromptBar(bar);
    // Where the page stands, at the right of the bar.
    const int pages = std::max(1, (lines_.size() + kRows - 1) / kRows);
    const int page = std::min(pages, top_ / kRows + (top_ % kRows == 0 ? 1 : 2));
    std::string where = std::to_string(page) + "/" + std::to_string(pages) + " ";
    con::put(kMessageRow, kWorkLeft + kWorkWidth - static_cast<int>(where.size()), Black, White,
             where);
  }

  void drawPage() {
    for (int r = 0; r < kRows; ++r) {
      const int i = top_ + r;
      if (i < lines_.size()) {
        con::put(kTop + r, kWorkLeft, colourOf(lines_.style(i)), Black, lines_.text(i));
      } else {
        con::put(kTop + r, kWorkLeft, White, Black, std::string(kWorkWidth, ' '));
      }
    }
    drawBar();
  }

  // P: the paper statement into STATEMENT.TXT, and where it went (or why it did not).
  void print() {
    con::put(kMessageRow, kWorkLeft, Black, White, std::string(kWorkWidth, ' '));
    con::put(kMessageRow, kWorkLeft + 2, Black, White,
             "WRITING " + std::string(kTextFile) + " ...");
    const std::string failure = writeTextFile(kit::dateText());
    std::error_code ec;
    const std::string folder = forScreen(std::filesystem::current_path(ec).string());
    kit::clearWorkArea();
    std::vector<std::string> message;
    if (failure.empty()) {
      message = {"THE STATEMENT IS WRITTEN TO THE FILE", std::string(kTextFile), "IN THE FOLDER"};
    } else {
      message = {std::string(kTextFile) + " COULD NOT BE WRITTEN", con::upperCase(failure),
                 "IN THE FOLDER"};
    }
    int row = kTop + 1;
    for (const std::string& m : message)
      con::put(row++, kWorkLeft + 2, failure.empty() ? White : Yellow, Black, m);
    for (std::size_t i = 0; i < folder.size() && row <= kit::layout::kWorkBottom;
         i += kWorkWidth - 4) {
      con::put(row++, kWorkLeft + 2, BrightWhite, Black, folder.substr(i, kWorkWidth - 4));
    }
    std::string bar = "  HIT ANY KEY TO GO BACK TO THE STATEMENT";
    bar.resize(kWorkWidth, ' ');
    con::put(kMessageRow, kWorkLeft, Black, White, bar);
    if (failure.empty()) {
      kit::promptTone();
    } else {
      kit::wrongKeyTune();
    }
    con::waitKey();
  }

  std::string from_;
  ScreenLines lines_;
  int top_ = 0;
};

// Closes a descriptor on every way out of the writer.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

bool isMenuProgram(std::string_view name) {
  return name == "assets" || name == "liabilty" || name == "velmora";
}

std::string writeTextFile(std::string_view date) {
  const std::string scratch(kScratchText);
  // A scratch file left by an interrupted run, or a link planted under its name, goes first: the
  // new one is made afresh and never opened through a link.
  if (::unlink(scratch.c_str()) != 0 && errno != ENOENT) return std::strerror(errno);
  Descriptor file{
      ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
  if (file.fd < 0) return std::strerror(errno);
  int failure = ::fchmod(file.fd, 0600) == 0 ? 0 : errno;  // whatever the umask left
  if (failure == 0) {
    Output out(file.fd);
    PaperPages pages(out, date);
    build(kPaper, date, pages);
    if (!out.flush()) failure = out.error();
  }
  if (failure == 0 && ::fsync(file.fd) != 0) failure = errno;
  if (failure == 0) {
    const int fd = std::exchange(file.fd, -1);
    if (::close(fd) != 0 && errno != EINTR) failure = errno;
  }
  if (failure == 0 && ::rename(scratch.c_str(), std::string(kTextFile).c_str()) != 0)
    failure = errno;
  if (failure != 0) {
    ::unlink(scratch.c_str());
    return std::strerror(failure);
  }
  // The new name is on the disk too, not only the bytes.
  Descriptor folder{::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (folder.fd >= 0) ::fsync(folder.fd);
  return {};
}

void runViewer(std::string_view from) {
  con::setErrorHandler(throwConsoleError);
  const std::string menu(from);
  // Esc at the notice of a window too small leaves as Esc at the statement does.
  con::setWayOut([menu] { leave(menu); });
  try {
    kit::takeFolder(con::FolderUse::Read);  // with the notice while a writer holds the folder
    Viewer(from).run();
  } catch (const ConsoleError& e) {
    kit::fatalReport(e.code);  // the fatal report, as in every program of the suite
  }
  con::endProgram(1);
}

}  // namespace statement
