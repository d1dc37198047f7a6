#pragma once

// The online time and the web time services it asks.

#include "korvet/core/time/DateTime.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class WebRequest;
}

namespace korvet {

class OnlineTimeService;

// UTC time from a web time service, extrapolated between answers.
class IOnlineTime {
public:
    virtual ~IOnlineTime() = default;
    virtual DateTime NowUtc() const = 0;
    virtual bool IsAvailable() const = 0;                     // a service answered in this run
    virtual const std::vector<std::shared_ptr<OnlineTimeService>>& Services() const = 0;
    virtual void FetchTime() = 0;
};

// One web time service. A download is started with BeginDownload and polled with PollDownload
// once per frame (the online time's routines do that); the request runs on the web worker.
class OnlineTimeService {
public:
    virtual ~OnlineTimeService();

    virtual std::string Url() const = 0;
    // Reads the answer into NowUtc; throws std::runtime_error with the reason when it cannot.
    virtual void ParseResponse(const std::string& response) = 0;

    void BeginDownload();   // IsAvailable = false, sends the GET request
    bool PollDownload();    // true once the download has ended (result recorded, request released)

    DateTime NowUtc;
    bool IsAvailable = false;        // the last download succeeded
    bool IsRetrievingError = false;
    std::string RetrievingError;

private:
    std::shared_ptr<engine::WebRequest> request;
};

// A JSON object whose member "datetime" holds an ISO 8601 date-time with offset.
class JsonTimeService : public OnlineTimeService {
public:
    static constexpr const char* DefaultUrl = "https://worldtimeapi.org/api/timezone/Etc/UTC";
    explicit JsonTimeService(std::string url = DefaultUrl) : url(std::move(url)) {}
    std::string Url() const override { return url; }
    void ParseResponse(const std::string& response) override;

private:
    std::string url;
};

// An XML answer whose attribute "time" holds microseconds since 1970 (not used by the library).
class XmlTimeService : public OnlineTimeService {
public:
    explicit XmlTimeService(std::string url) : url(std::move(url)) {}
    std::string Url() const override { return url; }
    void ParseResponse(const std::string& response) override;

private:
    std::string url;
};

// A JSON object whose member "currentDateTime" holds the date-time (not used by the library).
class CurrentDateTimeService : public OnlineTimeService {
public:
    explicit CurrentDateTimeService(std::string url) : url(std::move(url)) {}
    std::string Url() const override { return url; }
    void ParseResponse(const std::string& response) override;

private:
    std::string url;
};

// Online time that is simply the device clock (tools and tests; the library never makes one).
class OnlineTimeFake : public IOnlineTime {
public:
    DateTime NowUtc() const override { return DateTime::UtcNow(); }
    bool IsAvailable() const override { return Available; }
    const std::vector<std::shared_ptr<OnlineTimeService>>& Services() const override;
    void FetchTime() override {}
    bool Available = true;

private:
    mutable std::vector<std::shared_ptr<OnlineTimeService>> empty;
};

} // namespace korvet
