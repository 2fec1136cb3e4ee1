#pragma once

#include <memory>
#include <string>

namespace quorvel::testing
{

// Another program holding X selections (CLIPBOARD and PRIMARY, or one of them) with a text, on a
// connection and thread of its own, that answers each request only after a delay, as a program on a
// loaded machine does; with a negative delay it never answers. It hands the text over in UTF-8, in
// STRING, or in both, each form with a text of its own. Xlib stays inside its source file, away from
// the names its macros would take.
class LateClipboardHolder
{
public:
    enum class Form
    {
        utf8,
        string,
        // UTF-8 gives the text, STRING gives stringText.
        both
    };

    enum class Selections
    {
        both,
        clipboardOnly,
        primaryOnly
    };

    LateClipboardHolder (std::string text, int answerDelayMs, Form form, Selections selections = Selections::both,
                         std::string stringText = {});
    ~LateClipboardHolder();

    // True once it holds the selections it was asked to.
    bool holds() const;
    // How many requests for its text it has had, answered or not.
    int requestsSeen() const;
    // How many of them it has answered.
    int answersSent() const;
    // The delay of the answers to requests that come from now on.
    void answerAfter (int answerDelayMs);
    // Ends it as a program that quits: its window, and with it the selections it held, go with its
    // connection. True once the server holds none of them for it any more (within a few seconds).
    bool quit();

private:
    struct Server;
    std::unique_ptr<Server> server;
};

} // namespace quorvel::testing
