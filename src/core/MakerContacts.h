#pragma once

namespace quorvel
{

// The maker's public addresses: the About dialog shows them and the cue sheet's guide links to the
// web site, so a change of address is made here once.
struct MakerContacts
{
    static constexpr const char* webSite = "https://ostrell.example/";
    static constexpr const char* supportEmail = "support@ostrell.example";
    // Handed to the browser as one program argument, never through a shell.
    static constexpr const char* userManual = "https://ostrell.example/manual/";
};

} // namespace quorvel
