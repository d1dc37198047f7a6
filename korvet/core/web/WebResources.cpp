/*
 * Wraps cached bytes or a running request in a loader that callers poll. A cache hit gives a
 * loader already finished; a download finishes inside KeepWaiting, which sets the content and
 * flags and then raises OnFinish. DownloadAndCache hangs its cache write on that event, so bytes
 * are stored only once somebody polls the loader to its end.
 */
#include "korvet/core/web/WebResources.h"

#include "engine/web/WebRequest.h"
#include "korvet/core/crypto/MD5.h"

namespace korvet {

void WebResourceLoader::Finish(std::optional<std::vector<std::uint8_t>> content)
{
    Content = std::move(content);
    Finished = true;
    // An empty answer ends the wait but still counts as a failure.
    Success = IsContentValid(Content);
}

WebResourceDownloader::WebResourceDownloader(const std::string& url) : request(engine::WebRequest::Get(url)) {}

WebResourceDownloader::~WebResourceDownloader() = default;

bool WebResourceDownloader::KeepWaiting()
{
    if (!Finished && request && request->IsDone()) {
        if (!request->HasError()) {
            Finish(request->Bytes());
        } else {
            diagnostic = "WebResourceDownloader: " + request->Error();
            Content.reset();
            Finished = true;
            Success = false;
        }
        // Raised after the fields are set because handlers read Success and Content; Finished
        // keeps a later poll from raising it again.
        OnFinish.Invoke();
    }
    return !Finished;
}

void WebResourceDownloader::Dispose()
{
    Content.reset();
    if (request && !request->IsDone()) request->Abort();
    request.reset();
}

std::string WebResources::ConvertToFileName(const std::string& url)
{
    std::string name = MD5::Hash(url);
    const size_t slash = url.find_last_of("/\\");
    const std::string lastSegment = slash == std::string::npos ? url : url.substr(slash + 1);
    const size_t dot = lastSegment.find_last_of('.');
    // "a/pic.png" adds ".png"; "a/pic" and "a/pic." add nothing.
    if (dot != std::string::npos && dot + 1 < lastSegment.size()) name += lastSegment.substr(dot);
    return name;
}

std::shared_ptr<WebResourceLoader> WebResources::LoadFromCacheOrDownload(const std::string& url)
{
    auto bytes = cache ? cache->Get(ConvertToFileName(url)) : std::nullopt;
    // An empty cached file counts as a miss and is downloaded again.
    if (WebResourceLoader::IsContentValid(bytes)) return std::make_shared<WebResourceLoader>(std::move(bytes));
    return DownloadAndCache(url);
}

std::shared_ptr<WebResourceLoader> WebResources::LoadFromCache(const std::string& url)
{
    // A miss, or no cache at all, gives a loader that is finished and failed.
    return std::make_shared<WebResourceLoader>(cache ? cache->Get(ConvertToFileName(url)) : std::nullopt);
}

std::shared_ptr<WebResourceDownloader> WebResources::Download(const std::string& url)
{
    return std::make_shared<WebResourceDownloader>(url);
}

std::shared_ptr<WebResourceDownloader> WebResources::DownloadAndCache(const std::string& url)
{
    auto downloader = std::make_shared<WebResourceDownloader>(url);
    // The handler lives in the downloader's own event, so a shared_ptr captured there would form a
    // cycle and the downloader would never be freed.
    std::weak_ptr<WebResourceDownloader> weak = downloader;
    IFileCache* target = cache;
    const std::string file = ConvertToFileName(url);
    downloader->OnFinish.Add([weak, target, file] {
        auto self = weak.lock();
        if (self && target && self->Success && self->Content) target->Put(file, *self->Content);
    });
    return downloader;
}

std::optional<std::string> WebResources::GetFilePathInCache(const std::string& url)
{
    const std::string file = ConvertToFileName(url);
    if (!cache || !cache->Exist(file)) return std::nullopt;
    return cache->GetFilePath(file);
}

bool WebResources::HasInCache(const std::string& url)
{
    return cache && cache->Exist(ConvertToFileName(url));
}

} // namespace korvet
