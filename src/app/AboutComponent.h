#pragma once

#include "core/MakerContacts.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel
{

// The About dialog's content: name, purpose, version and build, the logos, contacts, rights and the
// framework's version, with Close, Website and Support buttons. Fixed at 500 by 680 pixels.
class AboutComponent : public juce::Component
{
public:
    static constexpr const char* websiteAddress = MakerContacts::webSite;
    static constexpr const char* supportAddress = MakerContacts::supportEmail;

    explicit AboutComponent (juce::String applicationVersion);
    ~AboutComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::TextButton& getCloseButton() noexcept { return closeButton; }
    juce::TextButton& getWebsiteButton() noexcept { return websiteButton; }
    juce::TextButton& getSupportButton() noexcept { return supportButton; }

private:
    void configureButton (juce::TextButton&);
    void drawCenteredText (juce::Graphics&, const juce::String& text, int y, float fontHeight, juce::Colour colour,
                           juce::Font::FontStyleFlags style);
    void drawDivider (juce::Graphics&, int y);
    void drawLogo (juce::Graphics&, const juce::Image&, int y, int width);

    juce::String version;
    juce::Image makerLogo;
    juce::Image brandLogo;
    juce::TextButton closeButton { "Close" };
    juce::TextButton websiteButton { "Website" };
    juce::TextButton supportButton { "Support" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutComponent)
};

juce::String buildDateString();

} // namespace quorvel
