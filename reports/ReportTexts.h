#pragma once

#include <array>
#include <string>

// The report's own words in the builder's two languages: 0 Spanish, 1 English.
struct ReportTexts {
    std::string title;
    // The pages of the exercise pairs 0-1, 2-3 and 4-5, each naming both exercises.
    std::array<std::string, 3> pairTitles;
    std::string name;
    std::string sex;
    std::string age;
    std::string years;
    std::string pathology;
    std::string sessionDate;
    std::string arm;
    std::string rightArm;
    std::string leftArm;
    std::string patientNotes;
    std::string sessionNotes;
    std::string continued;
    std::string assessedBy;
    std::string session;
    std::string pageOf; // "{0}" the page, "{1}" the pages
    std::string none; // what an empty field shows

    static ReportTexts of(int language);
    std::string pageNumber(int page, int pages) const;
    // The arm as stored ("D" right, "I" left); empty when none was stored.
    std::string armWord(std::string const& brazo) const;
};
