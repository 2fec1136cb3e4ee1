#include <gtest/gtest.h>

#include "calculator/CalculatorSessionSnapshot.h"
#include "core/Utf8Text.h"
#include "project/ProjectSerializer.h"
#include "project/ProjectTestData.h"

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

// Random texts over every class of code points and bytes, in every text a project and its
// calculator session store, written by the writer and read back by the reader.
namespace quorvel
{
namespace
{
    std::string utf8Of (juce::juce_wchar codePoint)
    {
        // juce::String encodes a surrogate code point on its own, as three bytes.
        return juce::String::charToString (codePoint).toStdString();
    }

    int between (std::mt19937& random, int lowest, int highest)
    {
        return std::uniform_int_distribution<int> (lowest, highest) (random);
    }

    // One piece of text of one class. U+0000 is left out: no text of the program can hold it, as
    // juce::String, through which every text is typed, pasted or read, ends at it.
    std::string randomPiece (std::mt19937& random, int depth = 0)
    {
        static const std::vector<std::string> brokenBytes = { "\x80", "\xbf", "\xc0", "\xc1", "\xf5", "\xff",
                                                               "\xe2\x82", "\xf0\x9f\x8e", "\xc0\xaf", "\xf4\x90\x80\x80" };

        switch (between (random, 0, depth == 0 ? 8 : 7))
        {
            case 0: // a control character, DEL among them
            {
                const auto c = between (random, 1, 0x20);
                return std::string (1, static_cast<char> (c == 0x20 ? 0x7f : c));
            }

            case 1: // printable ASCII, quote, backslash and slash among them
                return std::string (1, static_cast<char> (between (random, 0x20, 0x7e)));

            case 2:
                return utf8Of (static_cast<juce::juce_wchar> (between (random, 0x80, 0x7ff)));

            case 3: // three bytes: U+FFFD, U+FEFF and the line separators among them
            {
                const auto c = between (random, 0x800, 0xffff - 0x800);
                return utf8Of (static_cast<juce::juce_wchar> (c >= 0xd800 ? c + 0x800 : c));
            }

            case 4: // beyond U+FFFF: a surrogate pair in UTF-16
                return utf8Of (static_cast<juce::juce_wchar> (between (random, 0x10000, 0x10ffff)));

            case 5: // half of a pair on its own, as a juce::String holds one
                return utf8Of (static_cast<juce::juce_wchar> (between (random, 0xd800, 0xdfff)));

            case 6: // both halves of a pair, each encoded on its own
                return utf8Of (static_cast<juce::juce_wchar> (between (random, 0xd800, 0xdbff)))
                       + utf8Of (static_cast<juce::juce_wchar> (between (random, 0xdc00, 0xdfff)));

            case 7: // bytes that are no UTF-8
                return brokenBytes[(std::size_t) between (random, 0, (int) brokenBytes.size() - 1)];

            default: // a long run of one piece
            {
                const auto piece = randomPiece (random, depth + 1);
                std::string run;

                for (auto i = between (random, 200, 3000); i > 0; --i)
                    run += piece;

                return run;
            }
        }
    }

    // Between two visible characters: a name that is only blanks is refused, rightly, as no name.
    std::string randomBytes (std::mt19937& random)
    {
        std::string text = "<";

        for (auto pieces = between (random, 1, 24); pieces > 0; --pieces)
            text += randomPiece (random);

        return text + ">";
    }

    juce::String toJuce (const std::string& bytes)
    {
        return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
    }

    SegmentData sessionSegment (const std::function<juce::String()>& text)
    {
        SegmentData segment;
        segment.name = text();
        segment.cueName = text();
        segment.cueNumber = text();
        segment.sourceProjectCueId = text();

        SelectedPerfectFitOption option;
        option.optionName = text();
        segment.selectedPerfectFitOption = option;

        CalculationResult::OptimisedExportStrategy strategy;
        strategy.strategyName = text();
        strategy.recommendationName = text();
        strategy.notes = text();
        strategy.label = text();
        strategy.regions.push_back ({});
        strategy.regions.back().regionName = text();
        segment.selectedCueOptimiserStrategy = strategy;
        return segment;
    }

    std::vector<std::string> sessionTexts (const SegmentData& s)
    {
        const auto& strategy = *s.selectedCueOptimiserStrategy;
        std::vector<std::string> texts;

        for (const auto& t : { s.name, s.cueName, s.cueNumber, s.sourceProjectCueId, s.selectedPerfectFitOption->optionName,
                               strategy.strategyName, strategy.recommendationName, strategy.notes, strategy.label,
                               strategy.regions.front().regionName })
            texts.push_back (t.toStdString());

        return texts;
    }

    // A project whose every free text, and every text of the first cue's session, comes from text().
    Project projectOfTexts (const std::function<std::string()>& text)
    {
        auto project = testing::makeValidProject (2);
        auto& info = project.getInfo();
        info.projectName = text();
        info.projectType = text();
        info.director = text();
        info.composer = text();

        for (auto& cue : project.getCues())
        {
            cue.cueNumber = text();
            cue.cueName = text();
            cue.notes = text();

            if (cue.musicalStructure)
                for (auto& segment : cue.musicalStructure->segments)
                    segment.segmentName = text();
        }

        const auto segment = sessionSegment ([&text] { return toJuce (text()); });
        project.getCues().front().calculatorSession = serializeCalculatorSession ({ segment }).toStdString();
        return project;
    }

    std::vector<std::string> projectTexts (const Project& project)
    {
        const auto& info = project.getInfo();
        std::vector<std::string> texts { info.projectName, info.projectType, info.director, info.composer };

        for (const auto& cue : project.getCues())
        {
            texts.insert (texts.end(), { cue.cueNumber, cue.cueName, cue.notes });

            if (cue.musicalStructure)
                for (const auto& segment : cue.musicalStructure->segments)
                    texts.push_back (segment.segmentName);
        }

        const auto& session = *project.getCues().front().calculatorSession;
        std::vector<SegmentData> segments;

        if (! deserializeCalculatorSession (toJuce (session), segments))
            texts.push_back ("<the session was not restored>");
        else
            for (const auto& t : sessionTexts (segments.front()))
                texts.push_back (t);

        return texts;
    }

    // Whether the JSON text holds an escape of half of a surrogate pair, which strict readers refuse.
    bool holdsSurrogateEscape (const std::string& json)
    {
        for (std::size_t i = 0; i + 1 < json.size(); ++i)
        {
            if (json[i] != '\\')
                continue;

            if (json[i + 1] == 'u' && i + 3 < json.size() && (json[i + 2] == 'd' || json[i + 2] == 'D')
                && std::string ("89abcdefABCDEF").find (json[i + 3]) != std::string::npos)
                return true;

            ++i; // the escaped character, a backslash among them
        }

        return false;
    }

    // Written and read back through the project file's text; the reader must not refuse it, and
    // neither the file nor the session document in it holds half of a pair.
    std::optional<Project> writtenAndRead (const Project& project)
    {
        const auto written = ProjectSerializer().serializeToJson (project).toStdString();
        EXPECT_FALSE (holdsSurrogateEscape (written));
        EXPECT_FALSE (holdsSurrogateEscape (*project.getCues().front().calculatorSession));
        Project read;
        ProjectValidationResult result;

        if (ProjectSerializer().deserializeFromJson (std::string_view (written), read, result))
            return read;

        ADD_FAILURE() << testing::joined (result.errors);
        return std::nullopt;
    }
} // namespace

// Text enters the model through withInvalidUtf8Replaced: what the model then holds comes back from
// the file exactly.
TEST (TextRoundTripProperty, EveryTextTheModelHoldsComesBackExactly)
{
    std::mt19937 random (38);

    for (int round = 0; round < 150; ++round)
    {
        SCOPED_TRACE (round);
        const auto project = projectOfTexts ([&random] { return withInvalidUtf8Replaced (std::string_view (randomBytes (random))); });
        const auto read = writtenAndRead (project);
        ASSERT_TRUE (read.has_value());
        ASSERT_EQ (projectTexts (*read), projectTexts (project));
    }
}

// Text that reached the model without that check still writes a file that opens, and every text
// read from it is well-formed UTF-8, with no half of a pair.
TEST (TextRoundTripProperty, EvenUncheckedTextWritesAFileThatOpensWithWellFormedText)
{
    std::mt19937 random (3838);

    for (int round = 0; round < 150; ++round)
    {
        SCOPED_TRACE (round);
        const auto project = projectOfTexts ([&random] { return randomBytes (random); });

        const auto read = writtenAndRead (project);
        ASSERT_TRUE (read.has_value());

        for (const auto& text : projectTexts (*read))
            ASSERT_FALSE (findInvalidUtf8 (text).has_value()) << text;
    }
}

} // namespace quorvel
