// What programs made the phone do, one line an event: "<tick> <event> <fields>".
// Texts are written as JSON string literals in UTF-8, numbers in decimal.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class EventLog {
public:
    class Line {
    public:
        Line(EventLog& log, uint32_t tick, std::string_view event);
        Line(const Line&) = delete;
        ~Line();  // the line is recorded when it goes out of scope
        Line& text(std::u16string_view value);
        Line& text(std::string_view utf8);
        Line& text(const char16_t* value) { return text(std::u16string_view(value ? value : u"")); }
        Line& text(const char* utf8) { return text(std::string_view(utf8 ? utf8 : "")); }
        Line& number(int64_t value);
        Line& word(std::string_view bare);  // a bare word such as ok, failed, off

    private:
        EventLog& log_;
        std::string line_;
    };

    // Starts a line stamped with the device's current tick.
    Line event(std::string_view name);

    std::vector<std::string> lines() const;
    std::string text() const;  // every line, each ending in "\n"
    void clear();

    // Called with each line as it is recorded (the desk window's live view).
    void setListener(std::function<void(const std::string&)> listener);

    void setTickSource(std::function<uint32_t()> tick) { tick_ = std::move(tick); }

    static std::string quote(std::string_view utf8);

private:
    friend class Line;
    void append(std::string line);

    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::function<void(const std::string&)> listener_;
    std::function<uint32_t()> tick_;
};

}  // namespace platform
