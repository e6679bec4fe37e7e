/*
 * Checks the texts of the language tables against fixed expectations: which slots are filled,
 * which bytes may occur, how lines break and, for some texts, the exact wording. The general tests
 * walk kAllLanguageTables and recognise special tables by their address, so a table left out of
 * that listing escapes them. The licence, maker and log-line tests instead read their tables
 * directly and cut the text up with the small string helpers at the top. The tests share no
 * mutable state and can run in any order. ASSERT is used where later statements index or
 * dereference what was just checked, EXPECT where the test can go on and report more.
 */
#include "i18n/language_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kDutch = 0;
constexpr int kEnglish = 1;
// The quotation marks are part of the text searched for, so the firm's name without them does not
// count as a match.
const char kFirmInQuotes[] = "\"J.Dravik Hardware/Software Engineering\"";

// Splits a text into its CR LF terminated lines; a trailing piece without a
// terminator is kept as a last line of its own.
std::vector<std::string> SplitCrlfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Stops once the last terminator is consumed, so a closing CR LF adds no empty piece:
    // "a\r\nb\r\n" gives two lines, "a\r\n\r\n" gives "a" and an empty line, and an empty text
    // gives none.
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Unlike SplitCrlfLines, this keeps the piece after the last separator even when it is empty:
// "a\n" gives "a" and "", and an empty text gives one empty part. The result therefore has one
// part more than there are separators.
std::vector<std::string> SplitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        // When no separator is left, end is npos and the length becomes huge; substr cuts it to
        // what remains, so the last part needs no case of its own.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// compare clamps the length to the text, so a text shorter than the prefix is unequal rather than
// an error.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    // The size test must come first: for a shorter text the subtraction would wrap around and
    // compare would throw out_of_range.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Counts matches that do not overlap, since the search resumes behind the match found. The needle
// must not be empty, because the position would then never advance.
std::size_t CountOf(const std::string& text, const std::string& needle) {
    std::size_t count = 0;
    for (std::size_t pos = text.find(needle); pos != std::string::npos;
         pos = text.find(needle, pos + needle.size())) {
        ++count;
    }
    return count;
}

// --- The listing of all tables -------------------------------------------

TEST(LanguageTablesListing, ListsFiftyDistinctTablesUnderDistinctNames) {
    ASSERT_EQ(kAllLanguageTablesCount, 50u);
    std::set<const LanguageTable*> tables;
    // Holds std::string rather than pointers so that equal names collapse by content, even when
    // they are separate literals.
    std::set<std::string> names;
    for (std::size_t i = 0; i < kAllLanguageTablesCount; ++i) {
        // Has to precede the use of the name below, both in the next message and in the set, where
        // building a std::string from null is undefined.
        ASSERT_NE(kAllLanguageTables[i].name, nullptr) << "entry " << i;
        ASSERT_NE(kAllLanguageTables[i].table, nullptr) << kAllLanguageTables[i].name;
        tables.insert(kAllLanguageTables[i].table);
        names.insert(kAllLanguageTables[i].name);
    }
    EXPECT_EQ(tables.size(), 50u) << "a table is listed twice, so another one is missing";
    EXPECT_EQ(names.size(), 50u);
}

TEST(LanguageTablesListing, EverySlotHoldsPrintableAsciiWithOnlyLineBreaksAsControls) {
    for (std::size_t i = 0; i < kAllLanguageTablesCount; ++i) {
        const NamedLanguageTable& entry = kAllLanguageTables[i];
        for (int slot = 0; slot < kLanguageSlots; ++slot) {
            const char* text = (*entry.table)[slot];
            ASSERT_NE(text, nullptr) << entry.name << " slot " << slot;
            for (const char* p = text; *p != '\0'; ++p) {
                // Plain char may be signed; without the cast a byte such as 0xE9 would be reported
                // as -23 instead of 233.
                const unsigned char c = static_cast<unsigned char>(*p);
                // Tabs, DEL and accented letters all fall outside 32 to 126, which is why the
                // Dutch button text is expected as "Beeindigen", without a diaeresis.
                const bool printable = c >= 32 && c <= 126;
                EXPECT_TRUE(printable || c == '\r' || c == '\n')
                    << entry.name << " slot " << slot << " has byte " << int(c) << " at offset "
                    << (p - text);
            }
        }
    }
}

TEST(LanguageTablesListing, DutchAndEnglishAreNeverEmpty) {
    for (std::size_t i = 0; i < kAllLanguageTablesCount; ++i) {
        const NamedLanguageTable& entry = kAllLanguageTables[i];
        // Compares contents, not addresses. A null pointer would pass as different from "", so the
        // null check in the test above is still needed.
        EXPECT_STRNE((*entry.table)[kDutch], "") << entry.name;
        EXPECT_STRNE((*entry.table)[kEnglish], "") << entry.name;
    }
}

// --- Slots 2 to 4 ----------------------------------------------------------

struct FurtherSlots {
    // Compared by address with the listing's entries, so it must point at the table itself and not
    // at a copy.
    const LanguageTable* table;
    const char* slots[3];  // slots 2, 3 and 4
};

TEST(FurtherLanguageSlots, AreEmptyExceptInTheFewTablesThatFillThem) {
    // kAboutText is checked with the line-break rules: it repeats its slot 0.
    const FurtherSlots kFilled[] = {
        {&kWelcomeTitle, {"Installaasje software.", "", ""}},
        {&kRemoveConfirmTitle, {"Ferwiderje software.", "", ""}},
        {&kLicenseAgreement,
         {"french freeware text", "german freeware text", "italian freeware text"}},
        {&kActionLabel, {"French", "German", "Italian"}},
        {&kLanguageLabel, {"Sprache", "Langue", "??"}},
    };
    for (std::size_t i = 0; i < kAllLanguageTablesCount; ++i) {
        const NamedLanguageTable& entry = kAllLanguageTables[i];
        if (entry.table == &kAboutText) {
            continue;
        }
        const char* const kEmpty[3] = {"", "", ""};
        // Empty slots are the default, so a newly listed table passes without an entry in kFilled
        // unless it fills one of these slots.
        const char* const* expected = kEmpty;
        for (const FurtherSlots& filled : kFilled) {
            if (filled.table == entry.table) {
                expected = filled.slots;
            }
        }
        // Slot 2 maps to expected[0] and slot 4 to expected[2]. The arrays hold three texts, so
        // kLanguageSlots may not exceed 5 unless they are widened as well.
        for (int slot = 2; slot < kLanguageSlots; ++slot) {
            EXPECT_STREQ((*entry.table)[slot], expected[slot - 2])
                << entry.name << " slot " << slot;
        }
    }
}

// --- Line breaks -------------------------------------------------------------

TEST(LineBreaks, AreCarriageReturnPlusLineFeedInEveryTableButTheMakerText) {
    for (std::size_t i = 0; i < kAllLanguageTablesCount; ++i) {
        const NamedLanguageTable& entry = kAllLanguageTables[i];
        if (entry.table == &kAboutText) {
            continue;
        }
        for (int slot = 0; slot < kLanguageSlots; ++slot) {
            const std::string text = (*entry.table)[slot];
            for (std::size_t pos = 0; pos < text.size(); ++pos) {
                if (text[pos] == '\r') {
                    // Together with the LF branch this demands strict pairs: in CR CR LF the first
                    // CR fails, and in LF CR both characters do.
                    EXPECT_TRUE(pos + 1 < text.size() && text[pos + 1] == '\n')
                        << entry.name << " slot " << slot << ": bare CR at " << pos;
                } else if (text[pos] == '\n') {
                    // The pos > 0 test keeps a leading LF from reading before the start of the
                    // text; it is reported as bare instead.
                    EXPECT_TRUE(pos > 0 && text[pos - 1] == '\r')
                        << entry.name << " slot " << slot << ": bare LF at " << pos;
                }
            }
        }
    }
}

TEST(LineBreaks, MakerTextIsThreeLinesJoinedBySingleLineFeedsInEverySlot) {
    for (int slot = 0; slot < kLanguageSlots; ++slot) {
        const std::string text = kAboutText[slot];
        EXPECT_EQ(text, kAboutText[0]) << "slot " << slot;
        EXPECT_EQ(text.find('\r'), std::string::npos) << "slot " << slot;
        const std::vector<std::string> lines = SplitOn(text, '\n');
        ASSERT_EQ(lines.size(), 3u) << "slot " << slot;
        EXPECT_EQ(lines[0], "J.Dravik Hardware/Software Engineering");
        EXPECT_TRUE(StartsWith(lines[1], "internet : ")) << lines[1];
        EXPECT_GT(lines[1].size(), std::strlen("internet : ")) << "web address missing";
        EXPECT_TRUE(StartsWith(lines[2], "email : ")) << lines[2];
        // The search starts behind the label. If the line is shorter than that, find returns npos
        // and the check fails without throwing.
        EXPECT_NE(lines[2].find('@', std::strlen("email : ")), std::string::npos)
            << "e-mail address missing";
    }
}

// --- Licence agreements ----------------------------------------------------

// A "line" is one CR LF terminated piece of the text, so the number of lines
// equals the number of CR LF pairs. The Dutch text's last line is empty, which
// makes it end in two line breaks; the English text's last line is not.
struct AgreementShape {
    // Serves both as the printed form of the parameter and as the suffix of the test's name, so it
    // must be unique and made of letters, digits or underscores.
    const char* language;
    int slot;
    std::size_t lines;
    bool endsWithEmptyLine;
    std::size_t approximateBytes;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// AgreementShape.
void PrintTo(const AgreementShape& shape, std::ostream* out) {
    *out << shape.language;
}

class LicenseAgreementShape : public testing::TestWithParam<AgreementShape> {};

TEST_P(LicenseAgreementShape, HasItsLineCountEndingSizeAndNamesTheFirmInQuotes) {
    const AgreementShape& shape = GetParam();
    const std::string text = kLicenseAgreement[shape.slot];

    // The count of CR LF pairs equals the count of split lines only when the text ends in a
    // terminator, so this is settled before the two are compared with the same number.
    ASSERT_TRUE(EndsWith(text, "\r\n"));
    EXPECT_EQ(CountOf(text, "\r\n"), shape.lines);
    const std::vector<std::string> lines = SplitCrlfLines(text);
    ASSERT_EQ(lines.size(), shape.lines);
    EXPECT_EQ(lines.back().empty(), shape.endsWithEmptyLine);
    // For Dutch, whose last line is empty, this rules out a third line break in a row at the end.
    // Indexing is covered by the count asserted above, 29 or 40.
    EXPECT_FALSE(lines[lines.size() - 2].empty()) << "more than the intended line breaks at end";

    // Three percent either way leaves room for small wording changes: Dutch, at 5977, passes from
    // 5798 to 6156 bytes, and English, at 6157, from 5973 to 6341.
    const double tolerance = 0.03 * shape.approximateBytes;
    EXPECT_NEAR(static_cast<double>(text.size()), static_cast<double>(shape.approximateBytes),
                tolerance);

    EXPECT_FALSE(lines.front().empty()) << "no title line";
    EXPECT_GE(CountOf(text, kFirmInQuotes), 2u);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LicenseAgreementShape,
                         testing::Values(AgreementShape{"Dutch", kDutch, 29, true, 5977},
                                         AgreementShape{"English", kEnglish, 40, false, 6157}),
                         [](const testing::TestParamInfo<AgreementShape>& info) {
                             return std::string(info.param.language);
                         });

TEST(LicenseAgreement, DutchTitleNamesFirmAndParagraphsOpenWithTheirHeadings) {
    const std::vector<std::string> lines = SplitCrlfLines(kLicenseAgreement[kDutch]);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[0].find(kFirmInQuotes), std::string::npos) << lines[0];
    EXPECT_TRUE(lines[1].empty()) << "title not set apart by an empty line";

    const char* const kHeadings[] = {
        "Eigendom.",
        "Toestemming.",
        "Beperking van aansprakelijkheid.",
        "Beperkingen.",
        "Beeindiging.",
        "Overige bepalingen.",
        "Rechten op de software.",
        "Geen aansprakelijkheid voor schade.",
        "Technische ondersteuning.",
    };
    for (const char* heading : kHeadings) {
        bool found = false;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            // The added space means the heading must be followed by text on the same line; a
            // heading standing alone is not found. The loop runs on after a match, so a repeated
            // heading is checked for its empty line as well.
            if (StartsWith(lines[i], std::string(heading) + " ")) {
                found = true;
                EXPECT_TRUE(lines[i - 1].empty()) << heading << " does not open a paragraph";
            }
        }
        EXPECT_TRUE(found) << heading;
    }
}

TEST(LicenseAgreement, DutchRefersToTheWebAddressOfTheMakerText) {
    const std::vector<std::string> aboutLines = SplitOn(kAboutText[0], '\n');
    ASSERT_EQ(aboutLines.size(), 3u);
    const std::string webAddress = aboutLines[1].substr(std::strlen("internet : "));
    // An empty address would be found in any text, and the check below would then prove nothing.
    ASSERT_FALSE(webAddress.empty());
    EXPECT_NE(std::string(kLicenseAgreement[kDutch]).find(webAddress), std::string::npos)
        << webAddress;
}

TEST(LicenseAgreement, EnglishHasTheFiveNumberedHeadingsInOrderOnLinesOfTheirOwn) {
    const std::vector<std::string> lines = SplitCrlfLines(kLicenseAgreement[kEnglish]);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[1].find("free version"), std::string::npos)
        << "second line must limit the agreement to the free version: " << lines[1];

    const char* const kHeadings[] = {
        "1. License",     "2. Restrictions",
        "3. Termination", "4. Disclaimer of warranty and limitation of remedies",
        "5. General",
    };
    // With 2 as the start, the first heading must be at index 4 or later.
    std::size_t previous = 2;  // the untitled terms come before the first heading
    for (const char* heading : kHeadings) {
        // One past the last index stands for "not found"; the ASSERT_LT after the search relies on
        // it. If a heading occurs more than once, the last occurrence counts.
        std::size_t at = lines.size();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == heading) {
                at = i;
            }
        }
        ASSERT_LT(at, lines.size()) << heading << " is not a line of its own";
        // Combined with the empty line before a heading and the text after it, this puts headings
        // at least three lines apart: heading at 10, text at 11, empty line at 12, next heading at
        // 13 at the earliest.
        EXPECT_GT(at, previous + 1) << heading << " out of order or without text before it";
        EXPECT_TRUE(lines[at - 1].empty()) << heading;
        ASSERT_LT(at + 1, lines.size());
        EXPECT_FALSE(lines[at + 1].empty()) << heading << " has no text under it";
        previous = at;
    }
}

// --- Closing log lines -----------------------------------------------------

TEST(ClosingLogLines, StandApartFromTheActionLinesAboveThem) {
    const NamedLanguageTable kClosing[] = {
        {"kInstallFinished", &kInstallFinished},
        {"kRemovalCompleted", &kRemovalCompleted},
    };
    for (const NamedLanguageTable& entry : kClosing) {
        for (int slot : {kDutch, kEnglish}) {
            const std::string text = (*entry.table)[slot];
            EXPECT_TRUE(StartsWith(text, "\r\n ")) << entry.name << " slot " << slot;
            EXPECT_TRUE(EndsWith(text, "\r\n")) << entry.name << " slot " << slot;
            // A text of just "\r\n \r\n" is 5 characters long and satisfies both checks above, so
            // something longer is needed to prove there are words between the breaks.
            EXPECT_GT(text.size(), 5u) << entry.name << " slot " << slot << " has no words";
        }
    }
}

// --- Texts the program's behaviour depends on word for word -----------------

struct LiteralText {
    const char* name;
    const LanguageTable* table;
    const char* dutch;
    const char* english;
};

TEST(LiteralTexts, ButtonLabelsTitleAndProgressBoxReadExactly) {
    const LiteralText kTexts[] = {
        {"kNextButton", &kNextButton, "Volgende", "Next"},
        {"kInstallButton", &kInstallButton, "Installeren", "Install"},
        {"kFinishButton", &kFinishButton, "Beeindigen", "Finish"},
        {"kFrameTitle", &kFrameTitle, "Installatie, deinstallatie ZELTRIX (1.0.0)",
         "Install, uninstall ZELTRIX (1.0.0)"},
        {"kProgressLabel", &kProgressLabel, "Voortgang", "Progres"},
        {"kLanguageDutch", &kLanguageDutch, "Nederlands", "Dutch"},
        {"kLanguageEnglish", &kLanguageEnglish, "Engels", "English"},
    };
    for (const LiteralText& expected : kTexts) {
        // Compares the whole text by content, so a change of case, spacing or version number in a
        // table has to be made here too.
        EXPECT_STREQ((*expected.table)[kDutch], expected.dutch) << expected.name;
        EXPECT_STREQ((*expected.table)[kEnglish], expected.english) << expected.name;
    }
}

}  // namespace
