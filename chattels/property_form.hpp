// The two screens of the property statement, shared by the entry and the review: the category
// screen (six fixed categories, one amount each) and the other-items screen (five free lines, a
// description and an amount each), their field tables, bars and texts.
#pragma once

#include <cstddef>
#include <string_view>

#include "forms/forms.hpp"
#include "forms/review_session.hpp"

namespace chattels {

using forms::Kind;

// Each category label is 46 columns, filled out with points up to the "$" at column 60.
inline constexpr forms::Field kCategoryFields[] = {
    {"FURNITURE (INCLUDE TVs, VCRs & STEREOs) ......", 10, 12, 61, "", Kind::Amount, 11},
    {"COLLECTABLE ART AND (OR) PAINTINGS ...........", 12, 12, 61, "", Kind::Amount, 11},
    {"COMPUTER EQUIPMENT (INCLUDE PRINTERS) ........", 14, 12, 61, "", Kind::Amount, 11},
    {"CAMERA EQUIPMENT (INCLUDE CAMCORDERS) ........", 16, 12, 61, "", Kind::Amount, 11},
    {"JEWELERY (PRECIOUS METALS AND STONES) ........", 18, 12, 61, "", Kind::Amount, 11},
    {"PRECIOUS FURS (COATS, CAPES, & JACKETS) ......", 20, 12, 61, "", Kind::Amount, 11},
};
inline constexpr forms::Form kCategoryForm{kCategoryFields, forms::AmountReader::Line};

// The category screen's second label on every row: the "$" the money template lands on.
inline constexpr int kDollarColumn = 60;

inline constexpr std::string_view kDescriptionTemplate =
    "___________________________________________";

// Other item i stands on row 10 + 2i: its description, typed from column 15, and its amount. The
// grand total ends the items line but is never typed or shown (row 0), only computed.
inline constexpr forms::Field kItemFields[] = {
    {"1.", 12, 12, 15, kDescriptionTemplate, Kind::Text, 11},
    {"$", 12, 60, 61, "", Kind::Amount, 59},
    {"2.", 14, 12, 15, kDescriptionTemplate, Kind::Text, 11},
    {"$", 14, 60, 61, "", Kind::Amount, 59},
    {"3.", 16, 12, 15, kDescriptionTemplate, Kind::Text, 11},
    {"$", 16, 60, 61, "", Kind::Amount, 59},
    {"4.", 18, 12, 15, kDescriptionTemplate, Kind::Text, 11},
    {"$", 18, 60, 61, "", Kind::Amount, 59},
    {"5.", 20, 12, 15, kDescriptionTemplate, Kind::Text, 11},
    {"$", 20, 60, 61, "", Kind::Amount, 59},
    {"", 0, 0, 0, "", Kind::Amount, 0},
};
inline constexpr forms::Form kItemsForm{kItemFields, forms::AmountReader::Line};
inline constexpr std::size_t kItemCount = 5;
inline constexpr std::size_t kGrandTotal = 10;  // index of the grand total in the items record

inline constexpr forms::TitleBar kTitleBar{"*                                 *", 23,
                                           "MISCELLANEOUS PERSONAL PROPERTY", 25};

// The entry's bars.
inline constexpr std::string_view kCategoryBar =
    "   C = CORRECT INFORMATION                  T = TO CONTINUE   ";
inline constexpr std::string_view kItemsBar =
    "   C = CORRECT INFORMATION                F = FINISHED HERE   ";
// The review's bars; the first is the record reviews' bar after a change.
inline constexpr std::string_view kReviewCategoryBar = forms::kAfterChangeBar;
inline constexpr std::string_view kReviewItemsBar =
    "   C = CORRECT INFORMATION             ESC = RETURN TO MENU   ";

// The other-items screen's heading on row 10: the entry's in red, the review's in white.
inline constexpr std::string_view kItemsHeading =
    "LIST ALL OTHER PERSONAL PROPERTY BELOW (1-5)       VALUE";
inline constexpr std::string_view kReviewItemsHeading =
    "   ALL OTHER PERSONAL PROPERTY                     VALUE";

// The category labels, each with its "$" at column 60, in 4 on 0.
void drawCategoryLabels();

}  // namespace chattels
