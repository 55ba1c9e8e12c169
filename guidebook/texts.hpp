// Every text of the reader: the title screen, the selection menu, the prompts, the closing screen
// and the 23 pages, as fixed data. The page bodies are the documentation itself; the screens write
// them where their layout says.
#pragma once

#include <array>
#include <string_view>

namespace guide {

// Pages and the menu start at column 10, so a 62-column line ends at column 71. writeMenu blanks
// row 20 with this many spaces, and fullWidth pads every page line to it. textsFit demands exactly
// this width for headers, menu lines and page prompts, and at most this width for body lines and
// title ends.
inline constexpr int kLineWidth = 62;  // every line of a page or of the menu, from column 10

// --- title screen -------------------------------------------------------------------------------

inline constexpr std::string_view kTitleName = "            V E L M O R A             ";
// titleScreen writes it black on red on row 7 from column 22, without padding, so only its 31
// columns, 22 to 52, are overwritten.
inline constexpr std::string_view kTitleSubject = "       ELECTRONIC DOCUMENTATION";
// The maker's banner: a notice with the year, the rights, the maker, the maker's town.
inline constexpr std::array<std::string_view, 4> kMakerBanner = {
    "          COPYRIGHT (C) 2026          ",
    "         ALL RIGHTS RESERVED          ",
    "           MADE BY KESTRAL            ",
    "          OF ALDERBROOK FORD          ",
};
// putText draws it on row 22 from column 20: "C = TO CONTINUE" covers columns 20 to 34 and "X =
// EXIT TO DOS" covers 47 to 61. The title zones take 18 to 34 and 47 to 61, so the two columns
// before the C prompt, where the pointer starts, also count.
inline constexpr std::string_view kTitlePrompt = "C = TO CONTINUE   - OR -   X = EXIT TO DOS";

// --- selection menu -----------------------------------------------------------------------------

inline constexpr std::string_view kMenuHeader =
    "                 S E L E C T I O N    M E N U                 ";
// Rows 8 to 19: the left letter at column 10, the right letter at column 42.
inline constexpr std::array<std::string_view, 12> kMenuLines = {
    "A - Read All Documentation      M - Real Estate And Rentals   ",
    "B - Available Mouse Support     N - Listing All Vehicles      ",
    "C - Important Instructions      O - Miscellaneous Property    ",
    "D - What Is Net Worth?          P - Record Menu Options       ",
    "E - Personal Assets             Q - Other Program Benefits    ",
    "F - Personal Liabilities        R - Print Financial Statement ",
    "G - The Main Menu               S - How To Save Records       ",
    "H - List Personal Information   T - A Message From The Author ",
    "I - List All References         U - License Agreement         ",
    "J - List Previous Income        V - How To Register           ",
    "K - Delete All Records          W - KESTRAL's Disclaimer      ",
    "L - Securities Information      X - Exit This Menu To DOS     ",
};

// --- pages --------------------------------------------------------------------------------------

inline constexpr std::string_view kPageHeader =
    "             V E L M O R A  I N F O R M A T I O N             ";
// Written over row 20 from column 10, so "HIT SPACE BAR" takes columns 23 to 35 and "HIT X TO
// EXIT" takes 46 to 58. These match the page zones in pages.cpp; moving either phrase means moving
// those zones too.
inline constexpr std::string_view kPagePrompt =
    "             HIT SPACE BAR  - OR -  HIT X TO EXIT             ";
// Only the Disclaimer layout writes it. Its text takes columns 31 to 49 of row 20, and the final
// wait's pointer range runs from 29 to 49, starting two columns before it. When page W is opened
// from the menu, kPagePrompt is written over it.
inline constexpr std::string_view kAnyKeyPrompt =
    "                     HIT ANY KEY TO EXIT                      ";

// writePage chooses the rows from the layout; Topic and Notice share one branch and differ only in
// the data each page supplies.
enum class Layout {
  // All eleven body slots are written, blank ones included, and the page prompt follows on row 20.
  Introduction,  // no topic title: eleven body lines on rows 8 to 18
  // writePage blanks row 9 across the full width, between the title and the first body line.
  Topic,         // topic title on row 8, nine body lines on rows 10 to 18
  // Drawn by the same branch as Topic: the subtitle is red and placed by titleColumn like a topic
  // title.
  Notice,        // a header of its own, a subtitle line on row 8, nine body lines
  // Row 19 is left unwritten. The wait that follows depends on the caller: finalWait in readAll,
  // pageWait from the menu.
  Disclaimer,    // six body lines on every other row from 8, "HIT ANY KEY TO EXIT" on row 20
};

// One record per screen after the title. kPages holds them in reading order, and pageFor finds one
// by a linear search on letter.
struct Page {
  // readAll skips the ' ' page, and pageFor falls back to kPages.front() for a letter it does not
  // find, so the introduction must stay first.
  char letter;  // its menu letter; ' ' for the introduction page
  // Selects writePage's branch and, in readAll, whether finalWait or pageWait follows the page.
  Layout layout;
  // Written bright white on row 6 from column 10 without padding; textsFit requires exactly 62
  // columns, so it fills columns 10 to 71.
  std::string_view header;
  // Empty for the Introduction and Disclaimer layouts, which never write it.
  std::string_view title;  // topic title or subtitle line; "" where there is none
  // An absolute screen column: writePage indents by titleColumn - 10 spaces. For example, 29 with
  // AVAILABLE MOUSE SUPPORT (23 columns) puts the title at columns 29 to 51. It is 0 where there
  // is no title, and textsFit then skips the check.
  int titleColumn;         // its first column on row 8
  // Eleven slots cover the longest layout; Topic and Notice read the first nine, and Disclaimer
  // reads six. Slots a page leaves out are empty views, written as blank rows only where a layout
  // reads them.
  std::array<std::string_view, 11> body;
};

// clang-format off
inline constexpr std::array<Page, 23> kPages = {{
    {' ', Layout::Introduction,
     "         P R O F E S S I O N A L    S H A R E W A R E         ", "", 0, {
     "VELMORA helps you prepare a personal financial statement: an",
     "itemised account of the property you own, the loans and notes",
     "others owe you and the notes you owe, set out as one statement",
     "that a bank, a lender or an insurer can read at a glance.",
     "",
     "Each part of the statement is kept by a small program of its",
     "own, in a data file in the current directory, so the work can",
     "be done a little at a time and corrected whenever you like.",
     "Type velmora in the folder of your records to begin.",
     "Anyone who keeps a household's papers can use it; no book-",
     "keeping is needed. The menu that follows lists every topic."}},

    {'B', Layout::Topic, kPageHeader, "AVAILABLE MOUSE SUPPORT", 29, {
     "The mouse is supported in this documentation only; the menus",
     "and the record programs are used from the keyboard alone.",
     "",
     "Where your terminal reports the mouse, click the left button.",
     "The pointer moves freely, but only presses on the prompts",
     "count: HIT SPACE BAR goes on and HIT X TO EXIT ends. In the",
     "selection menu a click on a topic's half of its line opens",
     "it; a click between the two halves does nothing. The other",
     "buttons and the wheel do nothing; every choice has its key."}},

    {'C', Layout::Topic, kPageHeader, "IMPORTANT INSTRUCTIONS", 30, {
     "Please read every section before you start: A in the menu",
     "shows them all, one after another.",
     "",
     "A record program's menu has A to enter new information, B to",
     "review the records stored and, except in chattels, C to add.",
     "No sample files come with the suite: every file is your own.",
     "Entering new information with A instead REPLACES the file:",
     "what it held is kept only once, as a backup beside it",
     "(OTHRNOTE.BAK for OTHRNOTE.DAT). Use B to see or mend it."}},

    {'D', Layout::Topic, kPageHeader, "WHAT IS NET WORTH?", 32, {
     "Net worth has two meanings.",
     "",
     "To a lender it answers one question: if everything you own",
     "were sold and every debt you owe were paid, what would be",
     "left? It shows how well a loan would be covered.",
     "",
     "In figures it is simply",
     "",
     "      NET WORTH  =  TOTAL ASSETS  -  TOTAL LIABILITIES"}},

    {'E', Layout::Topic, kPageHeader, "PERSONAL ASSETS", 33, {
     "An asset is anything you own that is worth money: cash, what",
     "others owe you, investments and property you could sell.",
     "Of nine kinds, the ASSETS menu keeps the two with a letter:",
     "  1  Cash In Banks                6  Real Estate Holdings",
     "  2  Marketable Securities        7  Rental Properties",
     "  3  Closely Held Securities      8  Vehicles",
     "B 4  Accounts, Loans And Notes  A 9  Miscellaneous Property",
     "  5  Cash Value Of Life Insurance",
     "S there shows the statement; Esc in A or B comes back to it."}},

    {'F', Layout::Topic, kPageHeader, "PERSONAL LIABILITIES", 31, {
     "A liability is anything you owe: loans, notes, unpaid bills",
     "and taxes, and what is left to pay on a mortgage.",
     "Of nine kinds, the LIABILTY menu keeps the two with a letter:",
     "A 1  Notes Due To Banks           6  Unpaid Income Taxes",
     "B 2  Other Notes Currently Due    7  Other Unpaid Taxes",
     "  3  Accounts And Bills Payable   8  Loans On Life Insurance",
     "  4  Installment Contracts        9  Other Debts",
     "  5  Real Estate Mortgages",
     "S there shows the statement; Esc in A or B comes back to it."}},

    {'G', Layout::Topic, kPageHeader, "THE MAIN MENU", 34, {
     "Type velmora in the folder that holds your records; its menu",
     "leads to every part of the suite:",
     "  A    Assets: property; accounts, loans and notes owed you",
     "  L    Liabilities: notes due to banks and to others",
     "  S    The statement of the four data files",
     "  G    This guidebook, which returns to the menu when it ends",
     "  Esc  Leave the suite",
     "velmora NAME starts one program alone, as velmora creditors;",
     "velmora --help lists every program with a line on each."}},

    {'H', Layout::Topic, kPageHeader, "LIST PERSONAL INFORMATION", 29, {
     "A lender's form asks for your name, address and telephone",
     "number, the same for your spouse, and each one's employer",
     "with position and years; the suite keeps no file for them.",
     "Write dates and numbers exactly in the form shown, with the",
     "hyphens and spaces in their places and two digits for every",
     "day, month and year:",
     "     Date of birth             07-04-52",
     "     Telephone number          (555) 555-0123",
     "     Social security number    123-45-6789"}},

    {'I', Layout::Topic, kPageHeader, "LIST ALL REFERENCES", 31, {
     "A lender asks for six references: two personal references",
     "who have known you for some years, two banks where you keep",
     "accounts, and two firms that have given you credit.",
     "",
     "Give each one's full name, address and telephone number, and",
     "for banks and creditors your account number as well.",
     "",
     "Lacking a bank or a credit reference, give another kind in",
     "its place: a third personal reference, a landlord or a boss."}},

    {'J', Layout::Topic, kPageHeader, "LIST PREVIOUS INCOME", 31, {
     "A lender also asks for the income of the last two years, for",
     "you and your spouse, copied from the tax returns filed for",
     "those years (the suite keeps no file for it). Each year has",
     "six income areas:",
     "     Salaries and wages           Interest and dividends",
     "     Business income              Rents and royalties",
     "     Capital gains                All other income",
     "Take each figure from the same line of both returns, so the",
     "years compare, and give 0 where an area does not apply."}},

    {'K', Layout::Topic, kPageHeader, "DELETE ALL RECORDS", 32, {
     "The suite menu has no option that deletes every record: one",
     "key pressed by mistake should never cost a year's figures.",
     "To clear them, remove the data files and their backups from",
     "the folder, with the statement written by P if there is one:",
     "     rm MISC.* ACCOUNTS.* OTHRNOTE.* BANKNOTE.* STATEMENT.TXT",
     "Nothing comes back afterwards except from copies (see S).",
     "Do it on two occasions only: to start a new statement from",
     "nothing, a year later, after copying the old files somewhere",
     "safe; and before the computer passes to someone else."}},

    {'L', Layout::Topic, kPageHeader, "SECURITIES INFORMATION", 30, {
     "Securities are listed in two groups, on the lender's form;",
     "the suite keeps no file for them.",
     "Marketable securities are stocks, bonds and funds traded on",
     "an exchange or over the counter: give each with the number",
     "of shares or the face amount, and today's market value.",
     "",
     "Closely held securities are shares of a company with few",
     "owners and no public market, such as a family business: give",
     "the company, your part of it and a value you can support."}},

    {'M', Layout::Topic, kPageHeader, "REAL ESTATE HOLDINGS AND RENTAL PROPERTIES", 20, {
     "Every property you own goes into the real estate holdings:",
     "your home, land and buildings, each with its address, the",
     "date bought, what it cost and what it is worth today.",
     "",
     "A property that earns rent goes into both sections: its value",
     "among the real estate holdings, and its rents and expenses",
     "among the rental properties.",
     "List up to 50 of each on the lender's form; the suite keeps",
     "no file for real estate."}},

    {'N', Layout::Topic, kPageHeader, "LISTING ALL VEHICLES", 31, {
     "List every vehicle you own, up to 50, on the lender's form",
     "(the suite keeps no file for them): cars, trucks, boats,",
     "motorcycles, motor homes, trailers and any other motorised",
     "item. Give each one's year, make and model, its",
     "identification number (as on the title or registration) and",
     "its current market value: what it would sell for today, not",
     "its price.",
     "Price guides and recent sales nearby help to set a fair",
     "figure."}},

    {'O', Layout::Topic, kPageHeader, "MISCELLANEOUS PROPERTY", 30, {
     "The chattels program keeps one statement in MISC.DAT. Six",
     "categories are listed for you: furniture (with TVs and",
     "stereos), art and paintings, computer equipment, camera",
     "equipment, jewelry, and furs. Five free lines take any other",
     "groupings you name, such as tools, antiques or sports gear.",
     "",
     "Give the current value of each, what it would fetch today,",
     "not what it cost. Cents are kept, though the screens show",
     "whole dollars; the program adds up the grand total itself."}},

    {'P', Layout::Topic, kPageHeader, "NORMAL RECORD MENU OPTIONS", 28, {
     "The record sections share one menu:",
     "  A    Enter information: a NEW file, up to 50 records",
     "  B    Review the file: D deletes, C changes a record",
     "  C    Add records to the end of the file",
     "  Esc  Back to the ASSETS or LIABILTY menu",
     "A loses all previous records of that section, so use C to",
     "add; the old file is kept once, as a backup beside it",
     "(BANKNOTE.BAK for BANKNOTE.DAT). Chattels keeps a single",
     "statement: A enters it anew, B corrects it; no C, no D."}},

    {'Q', Layout::Topic, kPageHeader, "OTHER PROGRAM BENEFITS", 30, {
     "A finished statement is also an inventory of what you own.",
     "After a fire, a theft or a flood it shows your insurer what",
     "there was and what it was worth: keep a printed copy and a",
     "copy of the data files away from home.",
     "",
     "Renew the statement every year: values change, debts are",
     "paid and new ones are taken on. Review each section with B,",
     "correct what has changed, and the statement is ready when a",
     "lender or an insurer asks for one."}},

    {'R', Layout::Topic, kPageHeader, "PRINTING THE FINANCIAL STATEMENT", 25, {
     "S in the suite menu, in ASSETS or in LIABILTY shows the",
     "statement of the data files in the current folder; P there",
     "writes it to STATEMENT.TXT for your printer, and the command",
     "velmora statement --text gives it as plain text.",
     "Print a rough first copy and check it against your papers;",
     "correct a record with B in its program, then print again.",
     "If figures that are not yours were printed, from old files",
     "or a copied folder, review that section with B and delete",
     "them with D (in chattels, correct them); print once more."}},

    {'S', Layout::Topic, kPageHeader, "HOW TO SAVE RECORDS", 31, {
     "Your records are the data files in the folder where you",
     "start velmora: MISC.DAT, ACCOUNTS.DAT, OTHRNOTE.DAT and",
     "BANKNOTE.DAT, with a .BAK file beside any that A replaced.",
     "Keep them safe: copy the .DAT files to another drive after",
     "each session, for example:",
     "     cp *.DAT /media/usb/records/",
     "To bring them back, copy them into the folder again.",
     "Keep more than one copy, and copy only while no program of",
     "the suite is running."}},

    {'T', Layout::Topic, kPageHeader, "A MESSAGE FROM THE AUTHOR", 28, {
     "Thank you for using these programs. They were written for",
     "people who would rather spend an evening at the kitchen",
     "table than a week at the bank with a shoebox of papers.",
     "",
     "A statement is only as good as the figures in it: take your",
     "time, be honest about values, and keep it up to date. Where",
     "something here is unclear, the fault is mine.",
     "",
     "                                              KESTRAL"}},

    {'U', Layout::Notice,
     "              L I C E N S E    A G R E E M E N T              ",
     "PLEASE READ BEFORE USING THESE PROGRAMS", 22, {
     "These programs are free software under the MIT License, whose",
     "full text comes with them (the file LICENSE, or copyright in",
     "the documentation folder of an installed copy). It lets",
     "anyone, free of charge, use, copy, change, merge, publish,",
     "distribute, sublicense and sell copies of them, as long as",
     "the copyright notice and the licence's permission notice are",
     "kept in all copies or substantial portions of them.",
     "They come without warranty of any kind (see W). Your records",
     "are yours: nothing you enter is sent anywhere."}},

    {'V', Layout::Notice,
     "               H O W    T O    R E G I S T E R                ",
     "REGISTRATION AND ORDERING", 28, {
     "These programs are complete as you have them: no part is",
     "held back, nothing stops working after a trial period, and",
     "there is nothing to register and nothing to pay.",
     "",
     "Nothing is sent to KESTRAL or to anyone else, and no list of",
     "users is kept anywhere.",
     "",
     "To order a copy for someone else, pass on the programs with",
     "this documentation and the license (see U)."}},

    {'W', Layout::Disclaimer,
     "           K E S T R A L' S    D I S C L A I M E R            ", "", 0, {
     "These programs and this documentation are provided as they",
     "are, without warranty of any kind, expressed or implied.",
     "KESTRAL is not liable for any loss or damage from their use,",
     "lost records and errors in a statement included.",
     "Check every figure before you sign or hand in a statement,",
     "and keep copies of your data files."}},
}};
// clang-format on

// --- closing screen -----------------------------------------------------------------------------

inline constexpr std::string_view kClosingTitle = "VELMORA - VERSION 1.0";
inline constexpr std::string_view kMakerNotice = "(C) 2026 KESTRAL";  // 16 columns with the year
// closingScreen writes it on row 22 from column 28, so its 28 columns end at 55; the closing zone
// and pointer range run from 26 to 55.
inline constexpr std::string_view kClosingPrompt = "HIT ANY KEY TO RETURN TO DOS";

// Every line fits the place it is written to.
constexpr bool textsFit() {
  // Each line must be exactly 62 columns. writeMenu paints the full line over its row and reads
  // the right-hand letter at index 32 (column 42), and clickedLetter reads the same index, so that
  // index must hold the right letter.
  for (std::string_view line : kMenuLines) {
    if (line.size() != kLineWidth) return false;
  }
  // The banner lines start at column 22 like kTitleName, which must be exactly 38 wide, so none
  // may run past that title's last column, 59.
  for (std::string_view line : kMakerBanner) {
    if (line.size() > 38) return false;
  }
  for (std::size_t p = 0; p < kPages.size(); ++p) {
    const Page& page = kPages[p];
    // The header is written without padding, so it must itself be 62 columns to fill columns 10 to
    // 71 as the padded lines do.
    if (page.header.size() != kLineWidth) return false;
    // titleColumn - 10 is the indent fullWidth adds. For example, M's title, 42 columns at column
    // 20, ends at 10 + 42 = 52, within 62. A titleColumn of 0 marks a page with no title, and that
    // page is not checked.
    if (page.titleColumn != 0 && page.titleColumn - 10 + page.title.size() > kLineWidth)
      return false;
    // fullWidth would cut a longer body line at 62 without any sign, so every slot is checked
    // here, empty ones included.
    for (std::size_t i = 0; i < page.body.size(); ++i) {
      if (page.body[i].size() > kLineWidth) return false;
    }
  }
  // The menu header, the page header and both page prompts are written without padding and must
  // span the whole 62-column line. kTitleName is held to 38 and kMakerNotice to 16, the widths
  // fixed for them.
  return kMenuHeader.size() == kLineWidth && kPageHeader.size() == kLineWidth &&
         kPagePrompt.size() == kLineWidth && kAnyKeyPrompt.size() == kLineWidth &&
         kTitleName.size() == 38 && kMakerNotice.size() == 16;
}
// textsFit runs at compile time, so a text that breaks any of its rules stops the build here.
static_assert(textsFit(), "a text is wider than its place on the screen");

}  // namespace guide
