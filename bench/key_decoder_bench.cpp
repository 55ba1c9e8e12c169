// Key decoder throughput on what a terminal sends: typed text with the cursor, editing and function
// keys in each form the decoder reads (CSI, SS3, rxvt, Linux console, the keyboard protocol,
// modifyOtherKeys), Alt keys, UTF-8 characters, mouse presses and the terminal's answers. Fed in
// one read, and a byte a read as a slow connection gives them.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "kit/console/terminal/key_decoder.hpp"

namespace {

using con::term::KeyDecoder;

std::string terminalBytes() {
  const std::string_view pieces[] = {
      "FIRST NATIONAL CREDIT UNION\r",
      "\x1b[A\x1b[B\x1b[C\x1b[D\x1bOH\x1bOF",         // cursor keys, CSI and SS3
      "\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[1;5H",        // editing keys
      "\x1bOP\x1b[15~\x1b[24~\x1b[[A\x1b[3$",         // function keys, Linux console, rxvt
      "\x1b[27u\x1b[97;3u\x1b[57399u\x1b[27;5;97~",   // keyboard protocol, modifyOtherKeys
      "\x1bx\x1b\r\x1b\x1b[A",                        // Alt keys
      "caf\xc3\xa9 \xe2\x94\x80\r\n",                 // UTF-8, CR LF
      "\x1b[<0;12;5M\x1b[<0;12;5m\x1b[M !!",          // mouse presses
      "\x1b[?1u\x1b[?62;22c\x1b[200~12.50\x1b[201~",  // answers, a paste
      "\x1bOj\x1bOM\x1b[Z\t\x7f\b",                   // keypad, Shift+Tab, Backspace
  };
  std::string bytes;
  for (int i = 0; i < 20; ++i) {
    for (std::string_view p : pieces) bytes += p;
  }
  return bytes;
}

KeyDecoder decoder() {
  KeyDecoder d;
  d.addSequence("\x1bOA", std::string(1, '\0') + 'H');
  d.addSequence("\x1b[1;2Q", std::string(1, '\0') + '<');
  return d;
}

void DecodeOneRead(benchmark::State& state) {
  const std::string bytes = terminalBytes();
  const KeyDecoder::TimePoint t0{};
  for (auto _ : state) {
    KeyDecoder d = decoder();
    d.feed(bytes, t0);
    while (auto in = d.next(t0)) benchmark::DoNotOptimize(in);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(bytes.size()));
}
BENCHMARK(DecodeOneRead);

void DecodeByteByByte(benchmark::State& state) {
  const std::string bytes = terminalBytes();
  const KeyDecoder::TimePoint t0{};
  for (auto _ : state) {
    KeyDecoder d = decoder();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      d.feed(std::string_view(bytes).substr(i, 1), t0);
      while (auto in = d.next(t0)) benchmark::DoNotOptimize(in);
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(bytes.size()));
}
BENCHMARK(DecodeByteByByte);

}  // namespace

BENCHMARK_MAIN();
