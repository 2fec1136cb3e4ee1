#include <gtest/gtest.h>

#include "calculator/CalculatorSessionSnapshot.h"
#include "project/ProjectFileService.h"
#include "project/ProjectSerializer.h"

#include <functional>
#include <string>
#include <vector>

// Projects as earlier versions of this program, and writers that follow the format through
// juce::JSON::toString, wrote them (tests/data/earlier): half of a surrogate pair written as an
// escape of its own, and BEL written as "\a". Each opens, with U+FFFD for the half and U+0007 for
// BEL, and nothing else of the project changes.
namespace quorvel
{
namespace
{
    juce::File earlierFile (const char* name)
    {
        return juce::File (QUORVEL_TEST_DATA_DIR).getChildFile ("earlier").getChildFile (name);
    }

    std::string replacedOnce (std::string text, const std::string& from, const std::string& to)
    {
        const auto at = text.find (from);
        EXPECT_NE (at, std::string::npos) << from;

        if (at != std::string::npos)
            text.replace (at, from.size(), to);

        return text;
    }

    // The text of the first segment of the first cue's calculator session, or "<not restored>".
    std::string sessionSegmentName (const Project& project)
    {
        const auto& session = project.getCues().front().calculatorSession;
        std::vector<SegmentData> segments;

        if (! session || ! deserializeCalculatorSession (juce::String::fromUTF8 (session->data(), (int) session->size()), segments))
            return "<not restored>";

        return segments.front().name.toStdString();
    }
} // namespace

TEST (EarlierVersionFiles, OpenWithEachBrokenCharacterAsWhatItStoodForAndNothingElseChanged)
{
    const std::string replacement = "\xef\xbf\xbd";

    struct Case
    {
        const char* file;
        std::function<std::string (const Project&)> text;
        std::string read;
        std::string written;   // in the file
        std::string rewritten; // by this version, in its place; the rest of the file is written as it was
    };

    const auto note = [] (const Project& p) { return p.getCues().front().notes; };
    const auto cueName = [] (const Project& p) { return p.getCues().front().cueName; };
    const auto projectName = [] (const Project& p) { return p.getInfo().projectName; };

    const Case cases[] = {
        { "lone-half-in-note.qvproj", note, "lone" + replacement + "high", "\\ud83d", replacement },
        { "lone-half-in-cue-name.qvproj", cueName, "Main " + replacement + "Title", "\\udc00", replacement },
        { "bel-in-project-name.qvproj", projectName, "Bell\a Tower", "\\a", "\\u0007" },
        // The session document is a text of the project, kept as it was; it is read when the cue
        // opens in the calculator.
        { "lone-half-in-session-segment-name.qvproj", sessionSegmentName, "Seg" + replacement, "", "" },
        { "bel-in-session.qvproj", sessionSegmentName, "Bell\a Tower", "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        const auto file = earlierFile (c.file);
        const auto load = ProjectFileService().loadProject (file);
        ASSERT_TRUE (load.succeeded()) << load.result.message << " " << (load.result.details.empty() ? "" : load.result.details.front());
        EXPECT_EQ (c.text (load.project), c.read);

        const auto original = file.loadFileAsString().toStdString();
        const auto expected = c.written.empty() ? original : replacedOnce (original, c.written, c.rewritten);
        const auto written = ProjectSerializer().serializeToJson (load.project).toStdString();
        EXPECT_EQ (written, expected);

        // What this version writes opens again to the same text.
        Project again;
        ProjectValidationResult result;
        ASSERT_TRUE (ProjectSerializer().deserializeFromJson (std::string_view (written), again, result));
        EXPECT_EQ (c.text (again), c.read);
    }
}

} // namespace quorvel
