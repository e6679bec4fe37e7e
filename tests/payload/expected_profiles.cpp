/*
 * Builds the expected content of a profile from literal tables and short formulas, without looking
 * at the database. ExpectedProfileFor checks the number, fills the head from the listed table (1
 * to 9) or from a formula (10 to 50), then asks PhaseOf for each of the ten phases and names them.
 * PhaseOf reads a literal table for profiles 1, 2, 3 and 9 and leaves the others to RulePhase. The
 * helpers index their tables unchecked, so they rely on that first range check and on phases
 * counted from 1.
 */
#include "expected_profiles.h"

#include <stdexcept>

namespace {

struct Header {
    int number;
    int id;
    int sampleRate;
    double proportional;
    double differential;
    double integral;
    const char* description;
};

// Entry n - 1 holds profile n, so the order must stay by number. Ids do not follow the numbers:
// profiles 1 to 3 have ids 48 to 50, and from profile 4 on the id is the number less 3. The space
// that opens each description is part of the text compared.
const Header kListedHeaders[] = {
    {1, 48, 1000, 8.0, 250.0, 0.0, " 1 : Eutectic Sn/Pb RFMD devices"},
    {2, 49, 1000, 7.0, 250.0, 1.0, " 2 : Pb free RFMD devices"},
    {3, 50, 1000, 7.0, 250.0, 0.0, " 3 : Kester lead free"},
    {4, 1, 1000, 1.0, 1.0, 1.0, " 4 : Test profile"},
    {5, 2, 1000, 3.0, 200.0, 0.0, " 5 : Profile description"},
    {6, 3, 1000, 5.0, 300.0, 0.0, " 6 : Profile description"},
    {7, 4, 1000, 8.0, 250.0, 0.0, " 7 : Profile description"},
    {8, 5, 1000, 8.0, 250.0, 0.0, " 8 : Profile description"},
    {9, 6, 1000, 6.0, 200.0, 0.0, " 9 : Joren Dravik"},
};

// One phase without its name, which ExpectedProfileFor adds.
struct PhaseValues {
    double begin;
    double end;
    int time;
    int fanspeed;
};

using PhaseTable = std::array<PhaseValues, 10>;

// Each used phase begins where the one before it ends, up to 240 and back down to 25. The two
// empty phases at the end keep a fan speed of 100, unlike those of the other tables, where it is
// 0.
const PhaseTable kProfile1 = {{{25, 135, 18, 100},
                               {135, 155, 20, 100},
                               {155, 183, 40, 100},
                               {183, 225, 60, 100},
                               {225, 240, 15, 100},
                               {240, 225, 15, 100},
                               {225, 183, 60, 100},
                               {183, 25, 31, 100},
                               {0, 0, 0, 100},
                               {0, 0, 0, 100}}};

const PhaseTable kProfile2 = {{{25, 150, 20, 100},
                               {150, 200, 100, 100},
                               {200, 220, 13, 100},
                               {220, 260, 60, 100},
                               {260, 270, 15, 100},
                               {270, 260, 15, 100},
                               {260, 220, 60, 100},
                               {220, 25, 20, 100},
                               {0, 0, 0, 0},
                               {0, 0, 0, 0}}};

// Only the first two phases have a duration. The next six still carry temperatures and a fan speed
// with a time of 0, so they are not empty rows.
const PhaseTable kProfile3 = {{{50, 155, 100, 100},
                               {155, 155, 60, 100},
                               {155, 183, 0, 100},
                               {183, 225, 0, 100},
                               {225, 240, 0, 100},
                               {240, 225, 0, 100},
                               {225, 183, 0, 100},
                               {183, 25, 0, 100},
                               {0, 0, 0, 0},
                               {0, 0, 0, 0}}};

// Five phases are used, peaking at 190; the other five are zero throughout.
const PhaseTable kProfile9 = {{{25, 150, 240, 100},
                               {150, 180, 90, 100},
                               {180, 190, 60, 100},
                               {190, 180, 60, 100},
                               {180, 25, 120, 100},
                               {0, 0, 0, 0},
                               {0, 0, 0, 0},
                               {0, 0, 0, 0},
                               {0, 0, 0, 0},
                               {0, 0, 0, 0}}};

// Phase k (1 to 10) of a profile whose phases follow a rule.
PhaseValues RulePhase(int number, int k) {
    switch (number) {
        case 4:
            // Steps of five degrees, with odd phases at fan speed 50 and even ones at 100: phase 1
            // runs from 50 to 55 at 50, phase 2 from 55 to 60 at 100.
            return {45.0 + 5 * k, 50.0 + 5 * k, 10, k % 2 == 1 ? 50 : 100};
        case 5:
            return {45, 45, 30, 50};
        case 6:
            // Steps of ten degrees, each starting where the last ended: phase 1 runs from 20 to
            // 30, phase 10 from 110 to 120.
            return {10.0 + 10 * k, 20.0 + 10 * k, 30, 50};
        case 7: {
            // Phase 1 holds 20 and phases 2 to 10 hold 250, with begin and end equal.
            const double t = k == 1 ? 20 : 250;
            return {t, t, 30, 50};
        }
        case 8: {
            // Phase 10 must return before the lookup below, whose table has nine entries, for
            // phases 1 to 9.
            if (k == 10) {
                return {0, 0, 0, 50};
            }
            const double begins[] = {40, 50, 80, 120, 150, 180, 210, 240, 270};
            // Each phase rises by two degrees from its own start: phase 3 runs from 80 to 82. The
            // phases do not join up as they do in profiles 4 and 6.
            return {begins[k - 1], begins[k - 1] + 2, 60, 50};
        }
        default:
            // Profiles 10 to 50 have ten phases of zeros, yet still with a fan speed of 50.
            return {0, 0, 0, 50};
    }
}

PhaseValues PhaseOf(int number, int k) {
    switch (number) {
        case 1:
            return kProfile1[k - 1];
        case 2:
            return kProfile2[k - 1];
        case 3:
            return kProfile3[k - 1];
        case 9:
            return kProfile9[k - 1];
        default:
            return RulePhase(number, k);
    }
}

}  // namespace

ExpectedProfile ExpectedProfileFor(int number) {
    if (number < 1 || number > 50) {
        throw std::out_of_range("no profile number " + std::to_string(number));
    }
    ExpectedProfile profile{};
    if (number <= 9) {
        const Header& header = kListedHeaders[number - 1];
        profile = {header.id,           header.number,   header.sampleRate,  header.proportional,
                   header.differential, header.integral, header.description, {}};
    } else {
        // The id formula continues that of profiles 4 to 9: profile 10 gets id 7 and profile 50
        // gets id 47, just below the 48 of profile 1. The description has no leading space here,
        // unlike the listed ones.
        profile = {number - 3,
                   number,
                   500,
                   1.0,
                   1.0,
                   1.0,
                   std::to_string(number) + " : Profile description",
                   {}};
    }
    for (int k = 1; k <= 10; ++k) {
        const PhaseValues values = PhaseOf(number, k);
        // Profile 1 names its phases "Phase 11", "Phase 21", ... "Phase 101".
        const std::string name = "Phase " + std::to_string(k) + (number == 1 ? "1" : "");
        profile.phases[k - 1] = {name, values.begin, values.end, values.time, values.fanspeed};
    }
    return profile;
}
