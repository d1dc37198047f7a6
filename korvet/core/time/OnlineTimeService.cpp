/*
 * Runs a web time download as a polled cycle and turns the answer into UTC time. BeginDownload
 * creates the request; PollDownload, called until it returns true, passes the text to the
 * subclass's ParseResponse and records success or the error in the public fields. The parsers
 * report failure by throwing and assign NowUtc last, so a failed download leaves the earlier time
 * in place.
 */
#include "korvet/core/time/OnlineTimeService.h"

#include "engine/web/WebRequest.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <stdexcept>

namespace korvet {

OnlineTimeService::~OnlineTimeService() = default;

void OnlineTimeService::BeginDownload()
{
    // Cleared before the request goes out, so the previous success does not count for this
    // download; the error fields keep their old values until it ends.
    IsAvailable = false;
    request = engine::WebRequest::Get(Url());
}

bool OnlineTimeService::PollDownload()
{
    // With no request under way the poll reports the end at once and leaves the recorded result
    // alone.
    if (!request) return true;
    if (!request->IsDone()) return false;
    if (!request->HasError()) {
        IsRetrievingError = false;
        RetrievingError.clear();
        try {
            ParseResponse(request->Text());
            // Reached only when ParseResponse returns; a throw, including std::stoll's
            // out_of_range, leaves it false.
            IsAvailable = true;
        } catch (const std::exception& e) {
            IsRetrievingError = true;
            RetrievingError = e.what();
        }
    } else {
        IsRetrievingError = true;
        RetrievingError = request->Error();
    }
    request.reset();
    return true;
}

void JsonTimeService::ParseResponse(const std::string& response)
{
    // The false argument turns malformed text into a discarded value instead of an exception; that
    // value is not an object, so the next check rejects it.
    const auto json = nlohmann::json::parse(response, nullptr, false);
    if (!json.is_object()) throw std::runtime_error("the answer is not a JSON object");
    const auto member = json.find("datetime");
    if (member == json.end() || !member->is_string()) throw std::runtime_error("the answer has no \"datetime\" text");
    const auto parsed = DateTime::ParseIso8601(member->get<std::string>());
    if (!parsed) throw std::runtime_error("\"datetime\" is not an ISO 8601 date-time: " + member->get<std::string>());
    NowUtc = *parsed;
}

void XmlTimeService::ParseResponse(const std::string& response)
{
    // The value of the attribute time="<digits>".
    size_t at = 0;
    std::string digits;
    while ((at = response.find("time", at)) != std::string::npos) {
        // Rejects names that merely end in "time": in datetime="5" the character before the match
        // is a letter.
        const bool wordStart = at == 0 || !std::isalnum(static_cast<unsigned char>(response[at - 1]));
        size_t p = at + 4;
        while (p < response.size() && std::isspace(static_cast<unsigned char>(response[p]))) ++p;
        if (wordStart && p < response.size() && response[p] == '=') {
            ++p;
            while (p < response.size() && std::isspace(static_cast<unsigned char>(response[p]))) ++p;
            if (p < response.size() && response[p] == '"') {
                size_t q = p + 1;
                if (q < response.size() && response[q] == '-') ++q;
                while (q < response.size() && std::isdigit(static_cast<unsigned char>(response[q]))) ++q;
                // Needs a closing quote and at least one character, so time="" and time="12a" are
                // passed over and the search goes on.
                if (q < response.size() && response[q] == '"' && q > p + 1) {
                    digits = response.substr(p + 1, q - p - 1);
                    break;
                }
            }
        }
        at += 4;
    }
    // A lone minus sign gets through the scan above, so it is rejected here.
    if (digits.empty() || digits == "-") throw std::runtime_error("the answer has no \"time\" attribute");
    const long long microseconds = std::stoll(digits);
    // The division drops the part below a millisecond: 1500999 microseconds give 1500 ms, 1.5
    // seconds after the start of 1970.
    NowUtc = DateTime::FromUnixSeconds(0) + TimeSpan{(microseconds / 1000) * TimeSpan::TicksPerMillisecond};
}

void CurrentDateTimeService::ParseResponse(const std::string& response)
{
    const auto json = nlohmann::json::parse(response, nullptr, false);
    if (!json.is_object() || !json.contains("currentDateTime") || !json["currentDateTime"].is_string())
        throw std::runtime_error("the answer has no \"currentDateTime\" text");
    const auto parsed = DateTime::ParseIso8601(json["currentDateTime"].get<std::string>());
    if (!parsed) throw std::runtime_error("\"currentDateTime\" is not an ISO 8601 date-time");
    NowUtc = *parsed;
}

const std::vector<std::shared_ptr<OnlineTimeService>>& OnlineTimeFake::Services() const
{
    empty.clear();
    return empty;
}

} // namespace korvet
