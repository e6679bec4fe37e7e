#ifndef ZELTRIX_TESTS_PAYLOAD_EXPECTED_PROFILES_H
#define ZELTRIX_TESTS_PAYLOAD_EXPECTED_PROFILES_H

// What each starter profile must hold, written from the data model's tables and rules.

#include <array>
#include <string>

struct ExpectedPhase {
    std::string name;
    double beginTemperature;
    double endTemperature;
    int time;
    int fanspeed;
};

struct ExpectedProfile {
    int id;
    int number;
    int sampleRate;
    double proportional;
    double differential;
    double integral;
    std::string description;
    std::array<ExpectedPhase, 10> phases;
};

// `number` from 1 to 50.
ExpectedProfile ExpectedProfileFor(int number);

#endif  // ZELTRIX_TESTS_PAYLOAD_EXPECTED_PROFILES_H
