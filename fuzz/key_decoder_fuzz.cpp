// The key decoder on any bytes: every input it gives is well formed, it never holds back more than
// one sequence, its deadline always clears, and the same bytes give the same inputs however they
// are split between reads. The first byte chooses the splits; the rest are the terminal's bytes.
//
// The same bytes also choose a run of whole keys as terminals send them, with the terminal's
// answers to the port's questions (keyboard protocol flags, device attributes) between them: the
// answers never give a key, nor change the keys around them, however the reads fall.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "kit/console/terminal/key_decoder.hpp"

namespace {

using con::term::Input;
using con::term::KeyDecoder;

// A few sequences as a terminal description gives them, as the terminal port adds them.
KeyDecoder decoder() {
  KeyDecoder d;
  d.addSequence("\x1bOA", std::string(1, '\0') + 'H');
  d.addSequence("\x1bOP", std::string(1, '\0') + ';');
  d.addSequence("\x1b[3~", std::string(1, '\0') + 'S');
  d.addSequence("\x1b[1;2Q", std::string(1, '\0') + '<');
  return d;
}

void check(bool holds) {
  if (!holds) std::abort();
}

void wellFormed(const Input& in) {
  switch (in.kind) {
    case Input::Kind::Key:
      check(in.key.size() == 1 || (in.key.size() == 2 && in.key[0] == '\0'));
      break;
    case Input::Kind::Mouse:
      check(in.press.row >= 1 && in.press.col >= 1 && in.key.empty());
      break;
    case Input::Kind::Refused:
    case Input::Kind::KeyboardProtocol:
      check(in.key.empty());
      break;
  }
}

// Feeds the chunks, all at one moment, then lets every deadline pass.
std::vector<Input> decode(const std::vector<std::string_view>& chunks) {
  KeyDecoder d = decoder();
  const KeyDecoder::TimePoint t0{};
  std::vector<Input> out;
  for (std::string_view c : chunks) {
    d.feed(c, t0);
    check(d.held() <= KeyDecoder::kMaxHeld);
    while (auto in = d.next(t0)) out.push_back(*in);
  }
  for (int rounds = 0; auto deadline = d.deadline(); ++rounds) {
    check(rounds < 4);  // each deadline decides what it waited for
    while (auto in = d.next(*deadline)) out.push_back(*in);
  }
  check(d.held() == 0);
  for (const Input& in : out) wellFormed(in);
  return out;
}

// Keys as terminals send them, and the answers (those starting "\x1b[?" are answers).
constexpr std::string_view kTokens[] = {
    "a",
    "Z",
    "\r",
    "\x7f",
    "\xC3\xA9",
    "\xE2\x82\xAC",
    "\x1b[A",
    "\x1bOP",
    "\x1b[15~",
    "\x1b[25~",
    "\x1b[27u",
    "\x1b[97;3u",
    "\x1b[99;5u",
    "\x1b[57376u",
    "\x1b[<0;10;5M",
    "\x1b[<0;10;5m",
    "\x1b[M !!",
    "\x1bx",
    "\x1b\x1b[B",
    "\x1b",
    "\x1b[?0u",
    "\x1b[?1u",
    "\x1b[?31u",
    "\x1b[?62;22c",
    "\x1b[?1;2c",
    "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c",
};

bool isAnswer(std::string_view token) { return token.starts_with("\x1b[?"); }

std::vector<std::string_view> split(std::string_view bytes, std::uint32_t seed) {
  std::vector<std::string_view> chunks;
  for (std::size_t pos = 0; pos < bytes.size();) {
    seed = seed * 1103515245u + 12345u;
    const std::size_t len = 1 + (seed >> 16) % (seed & 0x80 ? 3 : 80);
    chunks.push_back(bytes.substr(pos, len));
    pos += len;
  }
  return chunks;
}

void answersAreNoKeys(std::string_view choices, std::uint32_t seed) {
  std::string keys, all;
  int protocolAnswers = 0;
  std::string_view previous;
  for (unsigned char c : choices) {
    const std::string_view token = kTokens[c % std::size(kTokens)];
    // An answer right after a lone Esc would part an Esc from what follows (Alt+key): a real
    // Esc key either way, not an answer's byte.
    if (isAnswer(token) && previous == "\x1b") continue;
    all += token;
    if (isAnswer(token)) {
      protocolAnswers += token.back() == 'u';
    } else {
      keys += token;
      previous = token;
    }
  }
  const std::vector<Input> expected = decode({keys});
  std::vector<Input> got;
  int protocol = 0;
  for (const Input& in : decode(split(all, seed))) {
    if (in.kind == Input::Kind::KeyboardProtocol) {
      ++protocol;
    } else {
      got.push_back(in);
    }
  }
  check(got == expected);
  check(protocol == protocolAnswers);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::uint32_t seed = data[0] * 2654435761u + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::vector<Input> whole = decode({bytes});

  check(decode(split(bytes, seed)) == whole);
  answersAreNoKeys(bytes, seed);
  return 0;
}
