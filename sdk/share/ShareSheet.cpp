/*
 * Turns share calls into a stored record, an outbox line and a dialog panel. The chooser and sheet
 * calls go straight to Record; the per-app posts go through Post, which first looks for a scripted
 * failure and then reports the result. The panel's buttons are handled later, through the mail and
 * clipboard functions found in the shared state at that moment. That state has no lock.
 */
#include "sdk/share/ShareSheet.h"

#include "engine/core/Log.h"
#include "sdk/common/OutboxLog.h"
#include "sdk/dialogs/DialogPanel.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <map>

namespace sdk {

namespace {

constexpr const char* Service = "share";

struct State {
    std::vector<ShareSheet::Share> shares;
    // Keyed by the call name, such as "PostTwitter"; a missing key means the post succeeds.
    std::map<std::string, bool> failing;
    // Returns whether a mail program took the address.
    std::function<bool(const std::string&)> mail;
    std::function<void(const std::string&)> clipboard;
    int pictures = 0;
};

State& S()
{
    static State state;
    return state;
}

// "mailto:?subject=...&body=..." with both parts percent-encoded.
std::string MailtoUrl(const std::string& subject, const std::string& body)
{
    auto encode = [](const std::string& text) {
        static const char* hex = "0123456789ABCDEF";
        std::string out;
        for (const unsigned char c : text) {
            // These are the unreserved URL characters; other bytes are escaped, so an '&' or '='
            // in the text cannot end a field early.
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~') {
                out += static_cast<char>(c);
            } else {
                out += '%';
                // The high four bits come first, then the low four: a space (0x20) becomes "%20",
                // and a two-byte UTF-8 character becomes two escapes. The unsigned type of c keeps
                // both indexes within 0 to 15.
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
        return out;
    };
    return "mailto:?subject=" + encode(subject) + "&body=" + encode(body);
}

// The picture beside the outbox; its file name, or "" when there is none or no data directory.
std::string SavePicture(const Png& image)
{
    if (image.empty()) return "";
    const std::filesystem::path outbox = OutboxLog::FileFor(Service);
    if (outbox.empty()) return "";
    const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The counter keeps names apart when two pictures are saved within the same millisecond.
    const std::string name = "share-" + std::to_string(stamp) + "-" + std::to_string(++S().pictures) + ".png";
    std::error_code error;
    // The error code overload does not throw for a directory that cannot be made; the stream then
    // fails to open and the name returned is empty.
    std::filesystem::create_directories(outbox.parent_path(), error);
    std::ofstream out(outbox.parent_path() / name, std::ios::binary | std::ios::trunc);
    if (!out) return "";
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    return name;
}

// Common path of the shares that are not scripted to fail. The picture is saved before the outbox
// line is written because the line carries its file name, which is "" when nothing was saved.
// imageBytes holds the size handed in, even if no file could be made.
void Record(ShareSheet::Share share, const Png& image, nlohmann::json fields, const std::string& panelTitle)
{
    share.imageBytes = image.size();
    fields["picture"] = SavePicture(image);
    OutboxLog::Write(Service, share.call, fields);
    S().shares.push_back(share);

    // A panel left from an earlier share is closed first, so its buttons no longer offer the old
    // text.
    if (DialogPanel* open = DialogPanel::Find(ShareSheet::PanelName)) open->Close();
    // The button handler runs after this function has returned, so it captures its own copies of
    // the text and subject.
    const std::string text = share.text;
    const std::string subject = share.subject;
    DialogPanel::Open({ShareSheet::PanelName, panelTitle, text, 0, {"Mail", "Copy", "Close"}}, [text, subject](int button) {
        // The number is the position in the label list above: 0 is Mail, 1 is Copy. Close, 2,
        // needs no action here.
        if (button == 0) {
            OutboxLog::Write(Service, "Mail", nlohmann::json::object());
            // The warning covers both cases: no opener has been set, or the opener returned false.
            if (!S().mail || !S().mail(MailtoUrl(subject, text))) engine::Log::Warning("share: no mail program took the text");
        } else if (button == 1) {
            OutboxLog::Write(Service, "Copy", nlohmann::json::object());
            if (S().clipboard) S().clipboard(text);
        }
    });
}

// Calls `result` before returning, after the record and, on success, the panel are in place. A
// scripted failure is still recorded, but saves no picture, opens no panel and leaves imageBytes
// at 0.
void Post(const std::string& call, const std::string& text, const Png& image, const std::string& panelTitle,
          ShareSheet::PostResult result)
{
    // The count check comes first because operator[] would insert an entry for an unknown call.
    const bool fails = S().failing.count(call) && S().failing[call];
    ShareSheet::Share share{call, "", text, "", "", {}, 0};
    if (fails) {
        OutboxLog::Write(Service, call, {{"text", text}, {"failed", true}});
        S().shares.push_back(share);
    } else {
        Record(share, image, {{"text", text}}, panelTitle);
    }
    if (result) result(!fails);
}

} // namespace

void ShareSheet::OpenChooser(const std::string& title, const std::string& message, const std::string& subject, const Png& image,
                             const std::vector<std::string>& priorityPackages)
{
    Record({"OpenChooser", title, message, subject, "", priorityPackages, 0}, image,
           {{"class", "com.korvet.SharingAndroidHelper"}, {"title", title}, {"message", message}, {"subject", subject},
            {"priority", priorityPackages}},
           title);
}

void ShareSheet::NativeShare(const std::string& text, const Png& image, const std::string& imageFile, const std::string& targetPackage)
{
    // An empty imageFile drops the image. The conditional yields a temporary, which the reference
    // keeps alive until the function ends.
    const Png& picture = imageFile.empty() ? Png() : image;
    Record({"NativeShare", "", text, "", targetPackage, {}, 0}, picture,
           {{"text", text}, {"imageFile", imageFile}, {"target", targetPackage}}, "Share via " + targetPackage);
}

void ShareSheet::ShowActivitySheet(const std::string& text, const Png& image, const std::vector<std::string>& excludedActivities)
{
    // The excluded activities are stored in the record's packages field.
    Record({"ShowActivitySheet", "", text, "", "", excludedActivities, 0}, image, {{"text", text}, {"excluded", excludedActivities}},
           "Share");
}

void ShareSheet::PostFacebookMessage(const std::string& text, PostResult result) { Post("PostFacebookMessage", text, {}, "Messenger", std::move(result)); }
void ShareSheet::PostWhatsapp(const std::string& text, PostResult result) { Post("PostWhatsapp", text, {}, "WhatsApp", std::move(result)); }
void ShareSheet::PostTwitter(const std::string& text, const Png& image, PostResult result) { Post("PostTwitter", text, image, "Twitter", std::move(result)); }
// Image and text come in the opposite order from PostTwitter; Post takes the text first.
void ShareSheet::PostInstagram(const Png& image, const std::string& text, PostResult result) { Post("PostInstagram", text, image, "Instagram", std::move(result)); }

void ShareSheet::SetMailOpener(std::function<bool(const std::string&)> open) { S().mail = std::move(open); }
void ShareSheet::SetClipboard(std::function<void(const std::string&)> copy) { S().clipboard = std::move(copy); }

std::vector<ShareSheet::Share> ShareSheet::Shares() { return S().shares; }
void ShareSheet::SetPostFailsForTests(const std::string& call, bool fails) { S().failing[call] = fails; }

// Also drops the mail and clipboard functions, so they must be set again afterwards. A panel
// already open is not closed.
void ShareSheet::ResetForTests() { S() = State(); }

} // namespace sdk
