/*
 * Checks the date value, its stored integer form, Unix time conversion, ISO 8601 parsing and the
 * choice between device and online time. Expected values are literals or round trips. The clock
 * override outlives the test body that installs it, so that test also removes it at its end.
 */
#include "korvet/core/time/DateTime.h"
#include "korvet/core/time/TimeProvider.h"

#include "korvet/core/time/OnlineTimeService.h"

#include <gtest/gtest.h>

using korvet::DateBinary;
using korvet::DateTime;
using korvet::DateTimeKind;
using korvet::TimeHelper;
using korvet::TimeSpan;

TEST(DateBinary, UtcDatesCarryBit62AndRoundTrip)
{
    const DateTime date = DateTime::Utc(2023, 7, 14, 10, 30, 5) + TimeSpan{1234567};
    const auto stored = DateBinary::ToLong(date);
    EXPECT_NE(static_cast<std::uint64_t>(stored) & (std::uint64_t{1} << 62), 0u);
    EXPECT_EQ(static_cast<std::uint64_t>(stored) & (std::uint64_t{1} << 63), 0u);
    EXPECT_EQ(DateBinary::FromLong(stored), date);

    // Bit 63 marks the local date, the same bit that had to be clear for the UTC one, so the
    // stored number alone tells the kind when it is read back.
    const DateTime local = date.ToLocalTime();
    const auto storedLocal = DateBinary::ToLong(local);
    EXPECT_NE(static_cast<std::uint64_t>(storedLocal) & (std::uint64_t{1} << 63), 0u);
    EXPECT_EQ(DateBinary::FromLong(storedLocal), local);
}

TEST(TimeHelper, UnixTimeTruncatesTowardZero)
{
    EXPECT_EQ(TimeHelper::ToUnixTime(DateTime::FromUnixSeconds(0.9)), 0);
    EXPECT_EQ(TimeHelper::ToUnixTime(DateTime::FromUnixSeconds(-1.0)), -1);
    EXPECT_EQ(TimeHelper::ToUnixTime(TimeHelper::ToDateTime(1700000000)), 1700000000);
    EXPECT_EQ(TimeHelper::ToDateTime(0).ToString(), "1970-01-01 00:00:00");
}

TEST(DateTime, Iso8601WithOffsetIsReadAsUtc)
{
    struct Case {
        const char* text;
        bool valid;
        const char* utc;
    };
    // The offset is subtracted to reach UTC: 02:30 at +02:00 becomes 00:30, and 12:00 at -0530
    // becomes 17:30. The offset may come with or without its colon, and ToString leaves the
    // fraction of a second out.
    const Case cases[] = {
        {"2024-01-01T02:30:00+02:00", true, "2024-01-01 00:30:00"},
        {"2023-12-31T23:59:59.999999Z", true, "2023-12-31 23:59:59"},
        {"2024-02-29T12:00:00-0530", true, "2024-02-29 17:30:00"},
        {"2024-01-01T00:00:00", false, ""},   // no zone: refused
        {"yesterday", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = DateTime::ParseIso8601(c.text);
        // An assertion that stops the test, because the lines below dereference the parsed value.
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(parsed->Kind, DateTimeKind::Utc);
            EXPECT_EQ(parsed->ToString(), c.utc);
        }
    }
    EXPECT_EQ(DateTime::Utc(2024, 3, 3).DayOfWeek(), 0);   // a Sunday
}

TEST(TimeProvider, OnlineTimeWinsOnlyOnceAvailable)
{
    DateTime::SetClockForTests([] { return DateTime::Utc(2020, 1, 1); });
    korvet::OnlineTimeFake online;
    online.Available = false;
    korvet::TimeProvider provider(&online);
    EXPECT_FALSE(provider.NowOnline().has_value());
    EXPECT_EQ(provider.Now(), DateTime::Utc(2020, 1, 1));
    // The same provider must notice the change, so availability is asked at each call and not
    // fixed at construction.
    online.Available = true;
    ASSERT_TRUE(provider.NowOnline().has_value());
    korvet::TimeProvider withoutService(nullptr);
    EXPECT_EQ(withoutService.Now(), DateTime::Utc(2020, 1, 1));
    DateTime::SetClockForTests(nullptr);
}

TEST(OnlineTimeServices, TheUnusedVariantsReadTheirAnswers)
{
    korvet::XmlTimeService xml("http://127.0.0.1/unused");
    // The attribute counts microseconds: 1700000000123456 is 1700000000 whole seconds, which is
    // 22:13:20 on that day.
    xml.ParseResponse(R"(<timestamp time="1700000000123456" />)");
    EXPECT_EQ(xml.NowUtc.ToString(), "2023-11-14 22:13:20");
    // The name lifetime ends in time, so a plain text search for the attribute would wrongly
    // accept 5 as the answer.
    EXPECT_THROW(xml.ParseResponse("<timestamp lifetime=\"5\"/>"), std::runtime_error);
    korvet::CurrentDateTimeService current("http://127.0.0.1/unused");
    current.ParseResponse(R"({"currentDateTime":"2024-01-01T01:00:00+01:00"})");
    EXPECT_EQ(current.NowUtc.ToString(), "2024-01-01 00:00:00");
}
