/*
 * Turns analytics events into calls on the social SDK's manager, packing the parameters into one
 * JSON object keyed by name. Without that manager, events are dropped and the status is Error. A
 * bad parameter costs only itself: it is reported and skipped, and the event still goes out with
 * the rest.
 */
#include "korvet/analytics/FacebookProvider.h"

#include "korvet/customevents/FacebookManager.h"
#include "sdk/crashreporting/CrashReporting.h"

#include <nlohmann/json.hpp>

namespace korvet::analytics {

void FacebookProvider::Initialize(const std::string&, const AnalyticsConfig& given)
{
    config = given;
    if (facebook) facebook->Initialize();
}

ModuleStatus FacebookProvider::Status() const
{
    return facebook ? facebook->Status() : ModuleStatus::Error;
}

void FacebookProvider::SendEvent(const std::string&, const std::string& eventName, const std::vector<Parameter>& parameters)
{
    if (!config.UseFacebookProvider || !facebook) return;
    if (parameters.empty()) {
        facebook->LogAppEvent(eventName);
    } else {
        nlohmann::json map = nlohmann::json::object();
        for (const Parameter& parameter : parameters) {
            nlohmann::json value;
            if (parameter.DoubleValue) value = *parameter.DoubleValue;
            else if (parameter.LongValue) value = *parameter.LongValue;
            else if (parameter.StringValue) value = *parameter.StringValue;
            else {
                // Reached by a parameter built from a null text, which has none of the three
                // values set.
                sdk::CrashReporting::RecordException(
                    "NonFatalException", "FacebookProvider: Can't convert parameter " + parameter.Id +
                                             "No additional info Analytics.FacebookProvider.ConvertToPair");
                continue;
            }
            // Given level=1 and then level=2, the event carries 1 and the second is reported.
            if (map.contains(parameter.Id)) {
                sdk::CrashReporting::RecordException(
                    "NonFatalException", "FacebookProvider: Already contains parameter " + parameter.Id +
                                             "No additional info, Analytics.FacebookProvider.SendEvent");
                continue;
            }
            map[parameter.Id] = std::move(value);
        }
        facebook->LogAppEvent(eventName, map);
    }
    // Counts events handed to the manager, not confirmed deliveries; dropped ones return before
    // this point.
    ++eventsSentCount;
}

} // namespace korvet::analytics
