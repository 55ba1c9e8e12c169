#include "forms/entry_session.hpp"

#include "forms/record_file.hpp"
#include "kit/console/console.hpp"
#include "kit/draw.hpp"
#include "kit/tones.hpp"

namespace forms {

namespace {

enum class After { NextRecord, Ended };

// One use of the form: the record counter and the data file it opens.
class EntryUse {
 public:
  EntryUse(const EntryProgram& program, EntryMode mode) : program_(program), mode_(mode) {}

  // Writes the record on the screen; the first record of this use opens the data file. Ended when
  // the limit box has closed the form.
  After write(const Values& record) {
    if (counter_ == 1) {
      confirmRecordLine(program_.form, record);
      if (mode_ == EntryMode::NewFile) {
        con::openForOutputKeepingBackup(kDataFileNumber, program_.program.dataFile);
      } else {
        con::openForAppend(kDataFileNumber, program_.program.dataFile);
      }
    }
    writeRecordLine(kDataFileNumber, program_.form, record);
    ++counter_;
    if (mode_ == EntryMode::NewFile && counter_ == kEntryLimit + 1) {
      showLimitBox(program_.limitLine);
      con::closeAll();
      return After::Ended;
    }
    return After::NextRecord;
  }

 private:
  const EntryProgram& program_;
  EntryMode mode_;
  int counter_ = 1;
};

void run(void (*hook)()) {
  if (hook) hook();
}

}  // namespace

EntryMode entryModeOf(std::string_view shellText) {
  return shellText == "ENT" ? EntryMode::NewFile : EntryMode::Append;
}

void runEntry(const EntryProgram& program, EntryMode mode) {
  EntryUse use(program, mode);
  run(program.start);
  drawTitleBar(program.titleBar);
  for (;;) {
    run(program.beforeRecord);
    drawLabels(program.form);
    run(program.afterLabels);
    drawNoteBox();
    Values record = readRecord(program.form);
    const PromptWait choice{.bar = program.choiceBar, .tone = true, .leaving = {"L", "F"}};
    const std::string k = waitAtPrompt(choice, program.form, record).key;
    if (use.write(record) == After::Ended) return;
    if (k == "F") {
      con::closeAll();
      return;
    }
    kit::clearWorkArea();
  }
}

}  // namespace forms
