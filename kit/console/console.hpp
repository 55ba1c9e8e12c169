// The Console: screen, keyboard, clock, tones, program start and files, as plain procedures over
// one program-wide console. Every text is a string of code page 437 bytes.
//
// Failures: an operation that fails raises a console error with a numeric code and hands it to the
// program's error handler. When the handler returns, the program goes on after the failing
// operation (it returns having done nothing; functions return "" or 0). To end the program the
// handler calls endProgram, which throws ProgramEnd; main catches it so that destructors restore
// the terminal and close files on every way out.
#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/console/colors.hpp"
#include "kit/console/port.hpp"

namespace con {

// Classic error numbers, so that a user can quote the number of the fatal error report.
namespace err {
inline constexpr int IllegalFunctionCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int TypeMismatch = 13;
inline constexpr int LineBufferOverflow = 23;
inline constexpr int BadFileNumber = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int BadFileMode = 54;
inline constexpr int FileAlreadyOpen = 55;
inline constexpr int DeviceIO = 57;
inline constexpr int DiskFull = 61;
inline constexpr int InputPastEnd = 62;
inline constexpr int BadFileName = 64;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
}  // namespace err

// Keys as readKey gives them.
namespace key {
inline const std::string Enter = "\r";
inline const std::string Esc = "\x1b";
inline const std::string Space = " ";
inline const std::string Backspace = "\b";
inline std::string extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }
inline const std::string Up = extended(72);
inline const std::string Down = extended(80);
inline const std::string Left = extended(75);
inline const std::string Right = extended(77);
inline const std::string Home = extended(71);
inline const std::string End = extended(79);
inline const std::string PageUp = extended(73);
inline const std::string PageDown = extended(81);
inline const std::string Insert = extended(82);
inline const std::string Delete = extended(83);
inline std::string F(int n) {  // F1-F12
  return extended(n <= 10 ? 58 + n : 122 + n);
}
// Alt with a letter, digit or one of "-=[];'`\\,./" : its DOS code (Alt+A is 0, 30). Other
// characters have none: Unnamed.
std::string alt(char c);
// A key the keyboard gave that has no DOS code of its own (a function key beyond F12, Alt with a
// character DOS gives no code for): a two-character key like the others, which no prompt names.
inline const std::string Unnamed = extended(0xFF);
inline const std::string ShiftTab = extended(15);
}  // namespace key

// Thrown by endProgram; carries the exit status and, after a fatal report, the text to repeat on
// standard error once the terminal is restored. When a file operation's failure led to the report,
// endProgram adds the file, the operation, the system's reason and any record line that could not
// be written, so that the user can keep it.
struct ProgramEnd {
  int status = 0;
  std::string message;
};

using ErrorHandler = std::function<void(int code)>;

// --- text ---------------------------------------------------------------------------------------
// The letters a to z upper-cased; every other byte (code page 437's accented letters among them) as
// it is, whatever the locale says.
std::string upperCase(std::string_view text);
// A key as upperCase gives a one-character key; a two-byte key unchanged (its scan code is no
// letter).
std::string upperKey(const std::string& key);
// Ctrl-Z: the end marker of files made on older systems.
inline constexpr char kEndMarker = 26;

// --- set-up -------------------------------------------------------------------------------------
void install(std::unique_ptr<Port> port);  // the console starts blank, 7 on 0, cursor 1,1
void uninstall();                          // drops the port (restoring its terminal)
void setErrorHandler(ErrorHandler handler);
[[noreturn]] void endProgram(int status = 0, std::string message = {});
void raise(int code);  // hands a console error to the handler

// --- screen -------------------------------------------------------------------------------------
void openScreen();
void clearScreen();
void locate(int row, int column);
void setColor(int foreground, int background);
void printText(std::string_view text);
void printLine(std::string_view text);
// One write as every drawing routine makes it: place, both colours, then the text with printLine.
// The minute clock may run between any two writes, so nothing relies on an earlier place or colour.
void put(int row, int column, int foreground, int background, std::string_view text);
int cursorRow();
int cursorColumn();
const Screen& screen();
int currentForeground();
int currentBackground();

// --- keyboard -----------------------------------------------------------------------------------
std::string readKey();  // "" when no key waits; never waits
std::string waitKey();  // the next key; the minute routine runs while it waits
std::string readLine(std::string_view prompt);
std::string readItem(std::string_view prompt);

// Blocks for the next key or mouse press (the reader's waits), or a typed character that no key
// stands for (Refused: readKey and waitKey ring the bell for it). Minute routine runs meanwhile.
Event waitInput();

// Turns the terminal's mouse reports on or off. Only while they are on does waitInput give mouse
// presses; off (the default) leaves the terminal's own text selection to the user.
void setMouseReporting(bool on);

// The user's way out where the program's screens cannot be seen (Esc at the notice of a window
// too small): it runs instead of the wait that was asked to leave, and the program ends after it.
// None set: the program just ends. A program whose menu does more on Esc (starts its parent)
// sets the same here.
void setWayOut(std::function<void()> routine);

// Forgets the mouse presses made before now that no wait has taken yet (keys typed meanwhile stay).
void forgetMousePresses();

// Whether the terminal reports mouse presses at all (its description lists a mouse); without them
// setMouseReporting does nothing and waitInput gives keys only.
bool mouseAvailable();

// --- time, tones, programs ----------------------------------------------------------------------
void beep(double hertz, double ticks);
std::string currentDate();  // MM-DD-YYYY
std::string currentTime();  // HH:MM:SS, hours 00-23
void everyMinute(std::function<void()> routine);
// Another program of the suite, looked for by name in the folder of the running executable only
// (never along PATH). runProgram replaces this program with it (returns only after a console
// error: 53 when it is not there, 75 when it could not be started); callProgram runs it and comes
// back when it ends, giving its exit status (the screen is presented afresh at the next wait).
void runProgram(std::string_view name, const std::vector<std::string>& arguments = {});
int callProgram(std::string_view name, const std::vector<std::string>& arguments = {});
// The folder of the running executable, where the suite's programs stand beside each other; ""
// when it cannot be told.
std::string executableFolder();

// --- the folder ---------------------------------------------------------------------------------
// One writer per folder. Every program of the suite that reads or writes data files holds the
// current folder while it runs: all of them share TEMP.DAT and each other's data files, so two at
// once would lose records. The hold is an advisory lock on kFolderLockFile (an empty file, the
// user's alone, left in place), so it dies with the process and nothing stale ever holds a folder.
// A writer holds the folder alone; a reader (a program that only reads data files) shares it with
// other readers, never with a writer. Starting another program gives the hold up (the lock is
// closed on exec); that program takes it again.
enum class FolderUse { Write, Read };

inline constexpr const char* kFolderLockFile = ".velmora.lock";
// How often a waiting program looks again whether the folder is free; it blocks in between.
inline constexpr std::chrono::milliseconds kFolderRetry{100};

// What a program shows and does while another one holds the folder.
struct FolderWait {
  std::function<void()> notice;   // draws the notice, once, as the wait begins
  std::function<void()> refused;  // a key other than Esc meanwhile; none set: the bell
};

// Holds the folder for the use, at once when it is free. Otherwise the notice is drawn and the
// program waits, blocked in the console's wait and looking again every kFolderRetry, and goes on by
// itself as soon as the folder is free; the minute routine runs meanwhile. Esc there leaves as the
// notice of a small window does: the way out (setWayOut) runs and the program ends.
//
// Where the lock file cannot be made because this program may write nothing in the folder, or the
// file system keeps no locks, the program goes on without the hold: it could not write here, and
// refusing would keep the user from their data. A lock file that is no regular file, or that
// another user's program holds closed to this one, is the fatal report (console error 75 or 70).
void holdFolder(FolderUse use, const FolderWait& wait = {});
// Takes the hold without waiting: false when another program holds the folder against this use;
// true when it is held, or when the program goes on without it as above.
bool tryHoldFolder(FolderUse use);
// How this program holds the folder; nullopt when it does not (never held, given up, or where no
// lock can be kept).
std::optional<FolderUse> folderHeld();
void releaseFolder();

// --- files (numbers 1 and 2) --------------------------------------------------------------------
// The scratch file every program of the suite writes a new data file to before it takes the data
// file's name.
inline constexpr std::string_view kScratchFile = "TEMP.DAT";

void openForOutput(int number, std::string_view name);
// As openForOutput, for replacing a data file, crash-safe: when the file holds data, its bytes are
// first kept whole as its backup (backupName), on the disk; the new file is then made afresh as
// kScratchFile, and takes the data file's name in one step (the folder synced) as soon as its first
// line is on the disk; closed before that, it is dropped and the data file stays as it was. The old
// data file is never emptied in place: after a crash there is the old data file or the new one,
// and the old one whole in its backup.
void openForOutputKeepingBackup(int number, std::string_view name);
std::string backupName(std::string_view name);  // OTHRNOTE.DAT: OTHRNOTE.BAK
// The same backup alone, for a data file that is replaced by renaming a finished file over it: the
// file's bytes, when it holds any, kept whole as its backup. A file that is not a regular file is
// refused like an open (console error 75); a missing one has nothing to keep.
void keepBackup(std::string_view name);
// A new, empty file that nothing else may stand in for (a scratch file): whatever is there under
// the name, a file left behind or a link, is removed and the file created afresh, never opened
// through a link. A directory of that name is refused.
//
// replaces names the data file the scratch file is made to take the place of: the new file gets
// that file's permissions at once, on the open file, and should writing it fail, the fatal report
// says that the data file is unchanged, and calls a record lost only when that file does not hold
// it.
void openFreshForOutput(int number, std::string_view name, std::string_view replaces = {});
void openForAppend(int number, std::string_view name);
// Finds out, before a record is typed, whether a data file can be written in the current folder:
// the folder takes new files (one is made there and removed again), the data file, where there, is
// a regular file, and nothing that cannot be replaced (a directory) stands under the names of the
// files the writing makes beside it (its scratch file, its backup). When not, raises the console
// error the writing itself would raise, naming the file and the reason: the program's fatal report
// comes at once instead of after a whole record.
void checkWritable(std::string_view dataFile,
                   std::initializer_list<std::string_view> madeBeside = {});
void openForInput(int number, std::string_view name);
bool atEndOfFile(int number);
void closeFile(int number);
void closeAll();
void removeFile(std::string_view name);
void renameFile(std::string_view from, std::string_view to);

// Raw access for the record line layer: one whole line (CR LF added) written with one system call,
// and byte reads from a buffered input file. nextByte returns -1 at the end of the file. A Ctrl-Z
// (26) that is the file's last byte is the end marker of files made on older systems: it is read as
// the end of the file (atEndOfFile, -1). A Ctrl-Z anywhere else is read as the byte it is, and it
// is for the reader to call the file damaged.
//
// A line handed to writeLineBytes counts as confirmed until it is written; so does one given to
// confirmLine before the file it goes to is opened. Should the program end in the fatal report
// meanwhile, the report on standard error prints it, so that the user can keep the record.
void confirmLine(std::string_view bytes);
void writeLineBytes(int number, std::string_view bytes);  // on the disk when it returns
int peekByte(int number);
int nextByte(int number);

// Where the reading of an input file stands: its name, the line the next byte is on (1 for the
// first; CR LF, LF and CR each end a line), and the last line that held a byte other than a space,
// a tab or a line end (0 while there was none). For reports on a damaged file.
struct ReadPlace {
  std::string name;  // the file's name; "" for a file not open
  int line = 1;
  int lastFilledLine = 0;
};
ReadPlace readPlace(int number);

// Raises console error code for a file whose bytes are not what a record writer makes. The fatal
// report on standard error then names the file, the line and what is wrong, so that a person can
// mend it by hand: "OTHRNOTE.DAT: reading line 3: not a number: 12X".
void raiseDamaged(int code, std::string_view name, int line, std::string_view reason);
// The damage behind the latest such error, handed over once (nullopt when there was none since),
// for a program that names a damaged file on its own screen and goes on.
struct Damaged {
  std::string file;
  int line = 0;
  std::string reason;
};
std::optional<Damaged> takeDamaged();

}  // namespace con
