#pragma once

// The content of web addresses, from the file cache or downloaded. A download is polled: a routine
// waits on a loader with `co_await engine::WaitUntil{[&] { return !loader->KeepWaiting(); }}`, and a
// download that nobody polls never completes. Fresh downloads are kept in the cache under the MD5 of
// the address followed by the address's extension. Downloads time out, and an answer outside
// 200-299 is a failure, not content. Main thread only.

#include "engine/core/Event.h"
#include "korvet/core/web/FileCache.h"
#include "korvet/core/modules/Module.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Texture;
class WebRequest;
struct Sprite;
}

namespace korvet {

class WebResourceLoader {
public:
    WebResourceLoader() = default;                                        // not finished
    explicit WebResourceLoader(std::optional<std::vector<std::uint8_t>> content) { Finish(std::move(content)); }
    virtual ~WebResourceLoader() = default;

    bool Finished = false;
    bool Success = false;
    std::optional<std::vector<std::uint8_t>> Content;
    bool Fail() const { return !Success; }

    void Finish(std::optional<std::vector<std::uint8_t>> content);
    virtual bool KeepWaiting() { return false; }   // a loader is complete when made
    virtual void Dispose() { Content.reset(); }

    static bool IsContentValid(const std::optional<std::vector<std::uint8_t>>& data) { return data && !data->empty(); }

    // A picture decoded from the content; none when the content is not valid or not an image.
    static std::shared_ptr<engine::Texture> CreateTexture2D(const std::optional<std::vector<std::uint8_t>>& content);
    std::shared_ptr<engine::Texture> CreateTexture2D() const { return CreateTexture2D(Content); }
    // The texture above with a sprite over all of it, pivot at the centre; the sprite refers to the
    // texture, which the caller keeps alive.
    struct SpriteResult {
        std::shared_ptr<engine::Texture> texture;
        std::shared_ptr<engine::Sprite> sprite;
    };
    static std::optional<SpriteResult> CreateSprite(const std::optional<std::vector<std::uint8_t>>& content);
    std::optional<SpriteResult> CreateSprite() const { return CreateSprite(Content); }
};

class WebResourceDownloader : public WebResourceLoader {
public:
    explicit WebResourceDownloader(const std::string& url);   // sends the request at once
    ~WebResourceDownloader() override;

    engine::Event<> OnFinish;            // raised once, when the completion is noticed
    bool KeepWaiting() override;         // notices completion; true while not finished
    void Dispose() override;

    const std::string& Diagnostic() const { return diagnostic; }   // why a download failed

private:
    std::shared_ptr<engine::WebRequest> request;
    std::string diagnostic;
};

class IWebResources {
public:
    virtual ~IWebResources() = default;
    virtual std::shared_ptr<WebResourceLoader> LoadFromCacheOrDownload(const std::string& url) = 0;
    virtual std::shared_ptr<WebResourceLoader> LoadFromCache(const std::string& url) = 0;
    virtual std::shared_ptr<WebResourceDownloader> Download(const std::string& url) = 0;
    virtual std::shared_ptr<WebResourceDownloader> DownloadAndCache(const std::string& url) = 0;
    virtual std::optional<std::string> GetFilePathInCache(const std::string& url) = 0;
};

class WebResources : public Module<WebResources>, public IWebResources {
public:
    static constexpr const char* ClassName = "WebResources";

    void Initialize(IFileCache* fileCache) { cache = fileCache; }   // not owned; the cache module

    std::shared_ptr<WebResourceLoader> LoadFromCacheOrDownload(const std::string& url) override;
    std::shared_ptr<WebResourceLoader> LoadFromCache(const std::string& url) override;
    std::shared_ptr<WebResourceDownloader> Download(const std::string& url) override;
    std::shared_ptr<WebResourceDownloader> DownloadAndCache(const std::string& url) override;
    std::optional<std::string> GetFilePathInCache(const std::string& url) override;
    bool HasInCache(const std::string& url);

    // MD5 of the address (32 lower-case hex digits) and the extension of its last segment.
    static std::string ConvertToFileName(const std::string& url);

private:
    IFileCache* cache = nullptr;
};

} // namespace korvet
