// The attribution SDK's conversion data turned into the install's one "kv_attribution" event.
#include "korvet/analytics/Analytics.h"

#include "korvet/core/logging/Logger.h"
#include "sdk/crashreporting/CrashReporting.h"

#include <nlohmann/json.hpp>

namespace korvet {

namespace {

// The members of the conversion record that are read; the others are not kept.
struct AppsFlyerConversionData {
    std::string campaign, media_source, adset_id, af_siteid, af_status, af_keywords;
    bool is_first_launch = false;
};

// A missing or null member gives an empty string, text is returned as it is, and other values as
// their JSON text, so the number 42 becomes "42".
std::string Text(const nlohmann::json& json, const char* name)
{
    const auto it = json.find(name);
    if (it == json.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// Throws on text that is not a JSON object.
AppsFlyerConversionData Read(const std::string& text)
{
    const nlohmann::json json = nlohmann::json::parse(text);
    if (!json.is_object()) throw std::invalid_argument("the conversion data is not a JSON object");
    AppsFlyerConversionData data;
    data.campaign = Text(json, "campaign");
    data.media_source = Text(json, "media_source");
    data.adset_id = Text(json, "adset_id");
    data.af_siteid = Text(json, "af_siteid");
    data.af_status = Text(json, "af_status");
    data.af_keywords = Text(json, "af_keywords");
    if (const auto it = json.find("is_first_launch"); it != json.end()) {
        // The flag may come as a boolean or as the text "true" or "True". Anything else, such as
        // the number 1, leaves it false, and then no event is sent.
        if (it->is_boolean()) data.is_first_launch = it->get<bool>();
        else if (it->is_string()) data.is_first_launch = it->get<std::string>() == "true" || it->get<std::string>() == "True";
    }
    return data;
}

} // namespace

// Reads the record, stops unless it marks a first launch, gathers the parameters that fit the
// status and sends them as one event.
void Analytics::AppsFlyerCampaignEvent(const std::string& conversionData)
{
    try {
        const AppsFlyerConversionData data = Read(conversionData);
        // A record without the flag also ends here, since the flag starts out false.
        if (!data.is_first_launch) return;
        Logger::Log("First launch");
        std::vector<Parameter> pairs;
        auto add = [&pairs](const char* name, const std::string& value) {
            // Empty members are left out, so the event carries only parameters that have a value.
            if (!value.empty()) pairs.push_back(Parameter(name, value));
        };
        // The status must match exactly. Any other status, or a non-organic one without a media
        // source, still sends the event, with no parameters.
        if (data.af_status == "Non-organic") {
            if (!data.media_source.empty()) {
                add("media_source", data.media_source);
                add("campaign", data.campaign);
                add("adset", data.adset_id);
                add("site_id", data.af_siteid);
                add("keywords", data.af_keywords);
            }
        } else if (data.af_status == "Organic") {
            add("media_source", "Organic");
            add("keywords", data.af_keywords);
        }
        if (!ManagerExists()) return;
        Send("appsflyer", "kv_attribution", pairs);
    } catch (const std::exception& e) {
        // Malformed JSON and text that is not an object both arrive here as exceptions; they are
        // recorded as non-fatal and do not reach the caller.
        sdk::CrashReporting::RecordException("NonFatalException", std::string("Appsflyer conversion data error ") + e.what());
    }
}

} // namespace korvet
