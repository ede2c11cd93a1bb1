/*
 * Checks how a text becomes a log line: a time stamp, the component in brackets, then the message.
 * A leading component is moved into the brackets and its colon dropped; otherwise the program's
 * name stands there and the text stays whole.
 */
#include "platform/services/Log.h"

#include <gtest/gtest.h>
#include <regex>

using Platform::Log;

TEST(Log, EveryLineStartsWithTheLocalTimeToTheMillisecondAndItsComponent)
{
    struct Case {
        char const* text;
        char const* component;
        char const* message;
    };
    Case const cases[] = {
        { "AccessBBDD: cannot open /data/x.db: disk I/O error", "AccessBBDD",
            "cannot open /data/x.db: disk I/O error" },
        { "SResultados::ChangePanel: there is no tab 7", "SResultados::ChangePanel", "there is no tab 7" },
        { "AccessBBDD createSesion: the patient id \"x\" is not a number", "AccessBBDD createSesion",
            "the patient id \"x\" is not a number" },
        // Text that does not begin with a component is the program's own.
        { "https://example.org: no component here", "Marevo", "https://example.org: no component here" },
        { "two words and more: not a component", "Marevo", "two words and more: not a component" },
        { "", "Marevo", "" },
    };
    // The first group stops at the first "] ", and the second takes the rest, which may be empty.
    std::regex const stamp(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[(.*?)\] (.*)$)");
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        // The match results point into this string, so it has to be a named variable that outlives
        // them.
        std::string line = Log::format(c.text);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, stamp)) << line;
        EXPECT_EQ(m[1], c.component);
        EXPECT_EQ(m[2], c.message);
    }
}
