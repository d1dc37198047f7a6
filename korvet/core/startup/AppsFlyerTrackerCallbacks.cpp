/*
 * Takes named callbacks with a text payload, moves them to the main thread and acts on them by
 * name. Deliver hands the work over and Receive picks the branch. Every branch logs a line, and
 * two do more: conversion data also goes to the campaign handler, and a generated store link is
 * opened. The handler is kept in a function-local static, not in the receiver, so it can be set
 * before a receiver exists.
 */
#include "korvet/core/startup/AppsFlyerTrackerCallbacks.h"

#include "korvet/core/logging/Logger.h"
#include "korvet/core/threads/ThreadManager.h"
#include "korvet/core/web/UrlOpener.h"

#include <nlohmann/json.hpp>

namespace korvet {

namespace {
std::function<void(const std::string&)>& CampaignHandler()
{
    static std::function<void(const std::string&)> handler;
    return handler;
}
// The conversion data carries the advertising id and more: the log gets its status and first-launch
// flag only.
std::string ConversionSummary(const std::string& payload)
{
    // The false turns off parse exceptions: malformed text yields a discarded value, which fails
    // the is_object test just as an array or a number does.
    const nlohmann::json json = nlohmann::json::parse(payload, nullptr, false);
    if (!json.is_object()) return "(unreadable)";
    auto field = [&json](const char* name) {
        const auto it = json.find(name);
        // Strings are taken without quotes and other values as JSON text: an af_status of
        // "Organic" reads Organic, an is_first_launch of true reads true, and an absent key reads
        // none.
        return it == json.end() ? std::string("none") : it->is_string() ? it->get<std::string>() : it->dump();
    };
    return "af_status " + field("af_status") + ", is_first_launch " + field("is_first_launch");
}

} // namespace

void AppsFlyerTrackerCallbacks::SetCampaignEventHandler(std::function<void(const std::string&)> handler)
{
    CampaignHandler() = std::move(handler);
}

void AppsFlyerTrackerCallbacks::Deliver(const std::string& callback, const std::string& payload)
{
    // Both strings are captured by value, since the caller's may be gone when the lambda runs. The
    // receiver is looked up at that point too, and if there is none the message is dropped.
    ThreadManager::RunOnMainThread([callback, payload] {
        if (AppsFlyerTrackerCallbacks* receiver = Instance()) receiver->Receive(callback, payload);
    });
}

void AppsFlyerTrackerCallbacks::Start()
{
    Logger::Log("AppsFlyerTrackerCallbacks on Start");
}

void AppsFlyerTrackerCallbacks::Receive(const std::string& callback, const std::string& payload)
{
    if (callback == "onConversionDataSuccess") {
        Logger::Log("AppsFlyerTrackerCallbacks:: got conversion data = " + ConversionSummary(payload));
        // Calling an empty std::function throws, hence the test. The handler gets the whole
        // payload, not the summary that was logged.
        if (CampaignHandler()) CampaignHandler()(payload);
    } else if (callback == "onConversionDataFail") {
        Logger::Log("AppsFlyerTrackerCallbacks:: got conversion data error = " + payload);
    } else if (callback == "onAppOpenAttribution") {
        Logger::Log("AppsFlyerTrackerCallbacks:: got onAppOpenAttribution  = " + payload);
    } else if (callback == "onAppOpenAttributionFailure") {
        Logger::Log("AppsFlyerTrackerCallbacks:: got onAppOpenAttributionFailure error = " + payload);
    } else if (callback == "onInviteLinkGenerated") {
        Logger::Log("AppsFlyerTrackerCallbacks:: generated userInviteLink " + payload);
    } else if (callback == "onInviteLinkGeneratedFailure") {
        Logger::Log("AppsFlyerTrackerCallbacks:: invite link generated failure " + payload);
    } else if (callback == "onOpenStoreLinkGenerated") {
        Logger::Log("onOpenStoreLinkGenerated:: generated store link " + payload);
        UrlOpener::Open(payload);
    } else {
        Logger::LogWarning("AppsFlyerTrackerCallbacks:: unknown callback " + callback);
    }
}

} // namespace korvet
