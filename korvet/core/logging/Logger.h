#pragma once

#include <exception>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {
class Object;
}

namespace korvet {

// The library's log facade: info, warning, error and exception lines through the engine's log
// sink. "context" is an optional scene object named in the line. Any thread.
//
// Format strings are composite: "{0}", "{1}", ... stand for the arguments in order ("{{" and "}}"
// for braces; a ":spec" after the index is accepted and ignored).
class Logger {
public:
    static void Log(std::string_view message, const engine::Object* context = nullptr);
    static void LogWarning(std::string_view message, const engine::Object* context = nullptr);
    static void LogError(std::string_view message, const engine::Object* context = nullptr);
    static void LogException(const std::exception& exception, const engine::Object* context = nullptr);
    static void LogException(std::exception_ptr exception, const engine::Object* context = nullptr);

    template <class... Args> static void LogFormat(std::string_view format, const Args&... args)
    {
        Log(Format(format, args...));
    }
    template <class... Args> static void LogFormat(const engine::Object* context, std::string_view format, const Args&... args)
    {
        Log(Format(format, args...), context);
    }
    template <class... Args> static void LogWarningFormat(std::string_view format, const Args&... args)
    {
        LogWarning(Format(format, args...));
    }
    template <class... Args>
    static void LogWarningFormat(const engine::Object* context, std::string_view format, const Args&... args)
    {
        LogWarning(Format(format, args...), context);
    }
    template <class... Args> static void LogErrorFormat(std::string_view format, const Args&... args)
    {
        LogError(Format(format, args...));
    }
    template <class... Args>
    static void LogErrorFormat(const engine::Object* context, std::string_view format, const Args&... args)
    {
        LogError(Format(format, args...), context);
    }

    // The same lines; there is no logging switch for them to bypass.
    static void ForceLog(std::string_view message, const engine::Object* context = nullptr) { Log(message, context); }
    static void ForceLogWarning(std::string_view message, const engine::Object* context = nullptr) { LogWarning(message, context); }
    static void ForceLogError(std::string_view message, const engine::Object* context = nullptr) { LogError(message, context); }
    template <class... Args> static void ForceLogFormat(std::string_view format, const Args&... args) { LogFormat(format, args...); }
    template <class... Args> static void ForceLogWarningFormat(std::string_view format, const Args&... args) { LogWarningFormat(format, args...); }
    template <class... Args> static void ForceLogErrorFormat(std::string_view format, const Args&... args) { LogErrorFormat(format, args...); }

    // The rich-text info line "[<b>{context name}</b>]: <color=#{colorHex}>{message}</color>", with
    // colorHex as RRGGBBAA (grey: "808080FF").
    static void Log(std::string_view message, std::string_view colorHex, const engine::Object* context = nullptr);

    template <class... Args> static std::string Format(std::string_view format, const Args&... args)
    {
        std::vector<std::string> texts;
        texts.reserve(sizeof...(Args));
        (texts.push_back(ToText(args)), ...);
        return FormatTexts(format, texts);
    }

private:
    template <class T> static std::string ToText(const T& value)
    {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else {
            std::ostringstream out;
            out << std::boolalpha << value;
            return out.str();
        }
    }
    static std::string FormatTexts(std::string_view format, const std::vector<std::string>& texts);
};

} // namespace korvet
