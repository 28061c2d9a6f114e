// The server's side of an FTP conversation as the transfer window logs it:
// reply lines, read from whatever pieces they arrive in, and the password
// masked in every text that may reach a log line.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace harvel::update {

// `text` with every occurrence of `password` replaced by as many "*", for
// a password of any length (an empty one masks nothing).
std::string maskedPassword(std::string text, std::string_view password);

// Reads the reply lines of one connection. A reply is one line "nnn text",
// or several lines of which the last is "nnn text" (or just "nnn"); every
// other line belongs to the reply being read.
class ReplyReader {
public:
    enum class Step {
        Connected,  // the first line of the conversation
        Receiving,  // the first line of a reply
        Received,   // a reply's last line: code() and text() hold it
    };
    using StepSink = std::function<void(Step)>;

    explicit ReplyReader(StepSink sink) : sink_(std::move(sink)) {}
    // Bytes as they came; a line may be split over several calls.
    void feed(std::string_view bytes);

    const std::string& code() const { return code_; }
    const std::string& text() const { return text_; }

    // Lines longer than this are cut: no reply the transfer needs is longer.
    static constexpr std::size_t kMaxLine = 8192;

private:
    void line(std::string_view line);
    StepSink sink_;
    std::string pending_;
    bool connected_ = false, inReply_ = false;
    std::string code_, text_;
};

}  // namespace harvel::update
