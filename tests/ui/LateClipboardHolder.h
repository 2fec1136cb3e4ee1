#pragma once

#include <memory>
#include <string>

namespace quorvel::testing
{

// Another program holding both X selections (CLIPBOARD and PRIMARY) with a text, on a connection
// and thread of its own, that answers each request only after a delay, as a program on a loaded
// machine does; with a negative delay it never answers. It hands the text over in one form only:
// UTF-8, or STRING. Xlib stays inside its source file, away from the names its macros would take.
class LateClipboardHolder
{
public:
    enum class Form
    {
        utf8,
        string
    };

    LateClipboardHolder (std::string text, int answerDelayMs, Form form);
    ~LateClipboardHolder();

    // True once it holds both selections.
    bool holds() const;
    // How many requests for its text it has had, answered or not.
    int requestsSeen() const;

private:
    struct Server;
    std::unique_ptr<Server> server;
};

} // namespace quorvel::testing
