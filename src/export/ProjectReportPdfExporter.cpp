/*
 * Draws a one-page project report as PDF drawing commands and writes it to a file. The export
 * picks a palette, gets the logos and works out the project's figures as of a given moment, then
 * paints from back to front with fixed page coordinates: background, panels, text, cue map, logos.
 * Small helpers turn dates, durations and ratios into text, and an empty result from them ends up
 * as a dash on the page. The finished page content and the logo pixels are then combined into PDF
 * bytes and handed to the file writer, whose outcome becomes the result.
 */
#include "export/ProjectReportPdfExporter.h"

#include "BinaryData.h"
#include "core/SafeFileWriter.h"
#include "export/PdfPage.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace quorvel
{
namespace
{

// Measures with JUCE's default sans-serif font rather than the PDF's own Helvetica, so the width
// is an estimate that serves to centre text. In the bounding box call, -1 takes in the glyphs to
// the end of the line and true counts whitespace too.
double measureTextWidth (const juce::String& text, double size, bool bold)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (juce::Font ((float) size, bold ? juce::Font::bold : juce::Font::plain), text, 0.0f, 0.0f);
    return (double) glyphs.getBoundingBox (0, -1, true).getWidth();
}

// Failures here share one error code and differ only in the message.
ProjectDocumentResult writeFailure (const char* message)
{
    return ProjectDocumentResult::failure (ProjectDocumentErrorCode::writeFailed, message, {});
}

ProjectDocumentResult writePdfFile (const juce::File& target, const std::string& content, const std::vector<PdfImage>& images)
{
    // The result is not checked here: if the folder can't be made, the write below fails and
    // reports it.
    target.getParentDirectory().createDirectory();

    if (target.isDirectory())
        return writeFailure ("Could not create the PDF file.");

    const auto file = makeSinglePagePdf (content, images);

    const auto written = SafeFileWriter::writeBytes (target, file.data(), file.size());

    if (written.succeeded())
        return ProjectDocumentResult::success();

    // The failed step only selects the wording: no temporary file means the PDF could not be
    // created, a later failure means it could not be written.
    return writeFailure (written.failedStep == SafeFileWriter::Step::createTemporary ? "Could not create the PDF file."
                                                                                      : "Could not write the PDF file.");
}

//==============================================================================
// The report.

struct ReportPalette
{
    PdfColour background;
    PdfColour panel;
    PdfColour panelAlt;
    PdfColour text;
    PdfColour textMuted;
    PdfColour accent;
    PdfColour divider;
};

// The dark style. Components are fractions from 0 to 1, not 0 to 255.
constexpr PdfColour background { 0.055, 0.075, 0.085 };
constexpr PdfColour panel { 0.09, 0.12, 0.135 };
constexpr PdfColour panelAlt { 0.112, 0.145, 0.16 };
constexpr PdfColour text { 0.93, 0.955, 0.95 };
constexpr PdfColour textMuted { 0.62, 0.69, 0.7 };
constexpr PdfColour accent { 0.847, 0.643, 0.208 };
constexpr PdfColour divider { 0.18, 0.25, 0.27 };

// Cue colours stand outside the palette, so bars and legend look the same in both styles.
constexpr PdfColour green { 0.27, 0.76, 0.43 };
constexpr PdfColour yellow { 0.9, 0.71, 0.26 };
constexpr PdfColour orange { 0.93, 0.455, 0.18 };
constexpr PdfColour red { 0.835, 0.21, 0.185 };

// Both initialisers fill ReportPalette by position, so reordering its fields silently swaps
// colours unless both lists change too.
ReportPalette makePalette (bool dark)
{
    if (dark)
        return { background, panel, panelAlt, text, textMuted, accent, divider };

    return { { 0.965, 0.97, 0.965 }, { 1.0, 1.0, 0.995 }, { 0.935, 0.945, 0.94 }, { 0.095, 0.12, 0.125 },
             { 0.36, 0.41, 0.42 },   { 0.62, 0.43, 0.12 }, { 0.76, 0.79, 0.785 } };
}

// Sizes in page units for a row of equal bars; totalWidth counts gaps only between bars, not after
// the last one.
struct CueMapLayout
{
    double barWidth = 1.0;
    double gap = 1.0;
    double totalWidth = 0.0;
};

double cueMapTargetBarWidth (int count)
{
    if (count <= 20) return 5.0;
    if (count <= 40) return 4.0;
    if (count <= 60) return 3.0;
    if (count <= 100) return 2.0;
    return 1.0;
}

double cueMapTargetGap (int count)
{
    if (count <= 20) return 7.0;
    if (count <= 40) return 5.5;
    if (count <= 60) return 4.0;
    if (count <= 100) return 2.5;
    return 1.5;
}

// Starts from the preferred sizes for the count, then shrinks the gap first and the bars only if
// that is not enough. With 464 available, 100 cues take 2.0 * 100 + 2.5 * 99 = 447.5 and keep
// their sizes.
CueMapLayout calculateCueMapLayout (int count, double available)
{
    CueMapLayout layout { 1.0, 1.0, 0.0 };

    // No cues gives a total width of 0 and avoids the division by n further down.
    if (count <= 0)
        return layout;

    const double n = count;
    const double gaps = juce::jmax (0.0, n - 1.0);
    auto width = [&] (double bar, double gap) { return bar * n + gap * gaps; };

    layout.barWidth = cueMapTargetBarWidth (count);
    layout.gap = count == 1 ? 0.0 : cueMapTargetGap (count);

    if (width (layout.barWidth, layout.gap) > available && count > 1)
    {
        // If the bars fit with gaps of at least 0.35, the gaps share what the bars leave over: 187
        // cues would need 466 of 464, so the gap drops from 1.5 to 277 / 186, about 1.49. From 344
        // cues on, even 0.35 is too much and the bars touch.
        if (width (layout.barWidth, 0.35) <= available)
            layout.gap = juce::jmax (0.35, (available - layout.barWidth * n) / (n - 1.0));
        else
            layout.gap = 0.0;
    }

    // Reached when the bars alone are too wide: 500 cues in 464 become 0.928 each. The floor of
    // 0.25 keeps bars from vanishing.
    if (width (layout.barWidth, layout.gap) > available)
        layout.barWidth = juce::jmax (0.25, juce::jmin (layout.barWidth, (available - layout.gap * gaps) / n));

    layout.totalWidth = width (layout.barWidth, layout.gap);
    return layout;
}

// Completion wins over difficulty, so a finished complex cue is green, not red.
PdfColour cueColour (const Cue& cue)
{
    if (cue.status == CueStatus::completed)
        return green;

    switch (cue.difficulty)
    {
        case CueDifficulty::difficult: return orange;
        case CueDifficulty::complex:   return red;
        case CueDifficulty::standard:  break;
    }

    return yellow;
}

// Gives day-month-year with zeros in front, such as 07-03-2025, the same order as the generated
// date. An invalid date gives an empty text.
juce::String formatDate (const LocalDate& date)
{
    if (! date.isValid())
        return {};

    return juce::String (date.day).paddedLeft ('0', 2) + "-" + juce::String (date.month).paddedLeft ('0', 2) + "-"
         + juce::String (date.year);
}

// A non-finite figure shows as the missing value rather than as a made-up number.
juce::String formatDuration (double seconds)
{
    if (! std::isfinite (seconds))
        return {};

    // Negative lengths become 0, and the upper limit keeps the integer cast in range. Rounding
    // comes before the split into minutes, so 59.6 seconds reads "1:00" and not "60 s". Hours are
    // not split off: 3725 seconds reads "62:05".
    const auto rounded = std::round (juce::jlimit (0.0, (double) std::numeric_limits<int>::max(), seconds));
    const auto whole = (std::int64_t) rounded;
    const auto minutes = whole / 60;
    const auto rest = whole % 60;

    if (minutes > 0)
        return juce::String (minutes) + ":" + juce::String (rest).paddedLeft ('0', 2);

    return juce::String (rest) + " s";
}

juce::String formatPercent (double ratio)
{
    const auto percent = ratio * 100.0;

    // Tested after the multiplication, so a ratio that overflows there is caught as well as one
    // that was already not finite.
    if (! std::isfinite (percent))
        return {};

    return juce::String (percent, 0) + "%";
}

void drawCenteredText (PdfPageWriter& writer, const juce::String& content, double centreX, double baseline,
                       double size, PdfColour colour, PdfFont font)
{
    const auto width = measureTextWidth (content, size, font == PdfFont::helveticaBold);
    writer.text (content, centreX - width / 2.0, baseline, size, colour, font);
}

void drawCenteredImage (PdfPageWriter& writer, const PdfImage& image, double centreX, double top, double width)
{
    // An image without pixels is left out, which also keeps a zero width out of the division
    // below.
    if (image.rgb.empty() || image.width <= 0 || image.height <= 0)
        return;

    // Keeps the proportions: a 400 by 100 image drawn 84 wide is 21 high. The double comes first,
    // so no step is an integer division.
    const double height = width * image.height / image.width;
    writer.image (image, centreX - width / 2.0, top, width, height);
}

// The y given is the label's baseline; the value sits 13 lower. An empty value prints as "-",
// which is how missing dates and figures show up.
void drawInfoPair (PdfPageWriter& writer, const ReportPalette& palette, const juce::String& label,
                   const juce::String& value, double x, double y)
{
    writer.text (label, x, y, 8.5, palette.textMuted, PdfFont::helvetica);
    writer.text (value.isEmpty() ? juce::String ("-") : value, x, y + 13.0, 11.0, palette.text, PdfFont::helvetica);
}

void drawCueMap (PdfPageWriter& writer, const std::vector<Cue>& cues)
{
    constexpr double mapLeft = 74.0;
    constexpr double mapWidth = 464.0;
    constexpr double centreY = 279.0;
    constexpr double tallest = 112.0;

    // Non-finite lengths take no part in the scale and draw as the shortest bar.
    auto lengthOf = [] (const Cue& cue) { return std::isfinite (cue.durationSeconds) ? cue.durationSeconds : 0.0; };

    // Starting at 1 second avoids dividing by zero when no cue has a length.
    double longest = 1.0;
    for (const auto& cue : cues)
        longest = juce::jmax (longest, lengthOf (cue));

    const auto layout = calculateCueMapLayout ((int) juce::jmin (cues.size(), (size_t) std::numeric_limits<int>::max()), mapWidth);
    // Centres the row in the map area, so a few cues sit in the middle instead of at the left
    // edge.
    double x = mapLeft + (mapWidth - layout.totalWidth) / 2.0;

    for (const auto& cue : cues)
    {
        // Height is relative to the longest cue: with 120 seconds as the longest, a 30 second cue
        // is 28 high and a 6 second one is raised from 5.6 to 8. Bars grow up and down equally
        // from centreY.
        const auto h = juce::jlimit (8.0, tallest, lengthOf (cue) / longest * tallest);
        writer.rect (x, centreY - h / 2.0, layout.barWidth, h, cueColour (cue));
        x += layout.barWidth + layout.gap;
    }
}

void drawLegend (PdfPageWriter& writer, const ReportPalette& palette)
{
    struct Entry
    {
        const char* label;
        PdfColour colour;
    };

    // Uses the same colour constants as cueColour, so a colour changed there needs its entry here
    // changed too.
    const Entry entries[] = { { "Completed", green }, { "Standard", yellow }, { "Challenging", orange }, { "Difficult", red } };
    double x = 54.0;

    for (const auto& entry : entries)
    {
        writer.rect (x, 371.0, 9.0, 9.0, entry.colour);
        writer.text (entry.label, x + 14.0, 379.0, 8.8, palette.textMuted, PdfFont::helvetica);
        x += 88.0;
    }
}

// The logos never change while the program runs, so each style decodes and flattens them once;
// afterwards an export only copies the finished pixels into the file.
const std::vector<PdfImage>& reportLogos (bool dark)
{
    auto load = [] (bool darkStyle)
    {
        // The logos are flattened against the panel colour because they are drawn on the panel;
        // another backdrop would show a box around them.
        const auto logoBackground = makePalette (darkStyle).panel;
        std::vector<PdfImage> logos;

        if (darkStyle)
        {
            // The caller picks logos by position, so both branches must add them in the same
            // order.
            logos.push_back (makePdfImage ("ImOSL", BinaryData::osl_logo_white_png, BinaryData::osl_logo_white_pngSize, logoBackground));
            logos.push_back (makePdfImage ("ImOmbrel", BinaryData::ombrel_logo_white_png, BinaryData::ombrel_logo_white_pngSize, logoBackground));
        }
        else
        {
            logos.push_back (makePdfImage ("ImOSL", BinaryData::osl_logo_black_png, BinaryData::osl_logo_black_pngSize, logoBackground));
            logos.push_back (makePdfImage ("ImOmbrel", BinaryData::ombrel_logo_black_png, BinaryData::ombrel_logo_black_pngSize, logoBackground));
        }

        return logos;
    };

    // Both styles load on the first call, whichever is asked for. Being static, they outlive the
    // call, so returning a reference is valid.
    static const auto darkLogos = load (true);
    static const auto lightLogos = load (false);
    return dark ? darkLogos : lightLogos;
}

} // namespace

ProjectDocumentResult ProjectReportPdfExporter::writeReport (const Project& project,
                                                             const ProjectReportDetails& details,
                                                             const juce::File& target) const
{
    // Reads the clock once, so the statistics and the printed date share one moment.
    return writeReport (project, details, target, juce::Time::getCurrentTime());
}

ProjectDocumentResult ProjectReportPdfExporter::writeReport (const Project& project,
                                                             const ProjectReportDetails& details,
                                                             const juce::File& target,
                                                             juce::Time now) const
{
    PdfPageWriter writer;
    const auto palette = makePalette (details.darkMode);

    const auto& logos = reportLogos (details.darkMode);

    const auto stats = project.calculateStatsFrom (LocalDate::fromLocalTime (now));
    const auto& calendar = project.getCalendar();
    // Counted over the calendar's own start date and deadline, whereas the dates printed further
    // down come from the project info.
    const auto workingDays = calendar.countWorkingDays (calendar.getStartDate(), calendar.getDeadline());

    const auto& info = project.getInfo();
    auto projectName = juce::String::fromUTF8 (info.projectName.c_str(), (int) info.projectName.size());
    // The fallback serves both the heading and the Project Name entry.
    if (projectName.isEmpty())
        projectName = "Untitled Project";

    // Later drawing covers earlier drawing, so the page and panel fills must come before anything
    // placed on them.
    writer.rect (0.0, 0.0, pdfPageWidth, pdfPageHeight, palette.background);
    writer.rect (30.0, 28.0, 552.0, 736.0, palette.panel);
    writer.strokeRect (30.0, 28.0, 552.0, 736.0, palette.accent, 1.0);
    writer.text ("PROJECT REPORT", 54.0, 61.0, 10.0, palette.accent, PdfFont::helveticaBold);
    writer.text (projectName, 54.0, 86.0, 20.5, palette.text, PdfFont::helveticaBold);

    double creditY = 113.0;
    const std::pair<const char*, const juce::String*> credits[] = {
        { "Composer: ", &details.composer }, { "Director: ", &details.director }, { "Producer: ", &details.producer }
    };

    for (const auto& [label, value] : credits)
    {
        // An empty credit takes no line and the rest move up: with only a director, the date lands
        // at 128, with all three at 158, still above the cue map title.
        if (value->isEmpty())
            continue;

        writer.text (label + *value, 54.0, creditY, 10.0, palette.textMuted, PdfFont::helvetica);
        creditY += 15.0;
    }

    writer.text ("Date Generated: " + now.formatted ("%d-%m-%Y"), 54.0, creditY, 10.0,
                 palette.textMuted, PdfFont::helvetica);

    drawCenteredText (writer, "Cue Map", 306.0, 184.0, 14.0, palette.text, PdfFont::helveticaBold);
    writer.rect (54.0, 203.0, 504.0, 162.0, palette.panelAlt);
    writer.strokeRect (54.0, 203.0, 504.0, 162.0, palette.divider, 0.7);

    if (project.getCues().empty())
        writer.text ("No cues available.", 238.0, 285.0, 13.0, palette.textMuted, PdfFont::helvetica);
    else
        drawCueMap (writer, project.getCues());

    drawLegend (writer, palette);
    writer.text ("Taller bars represent longer cue durations.", 54.0, 397.0, 8.8, palette.textMuted, PdfFont::helvetica);

    writer.text ("Project Information", 54.0, 435.0, 13.5, palette.text, PdfFont::helveticaBold);
    writer.rect (54.0, 452.0, 504.0, 85.0, palette.panelAlt);
    drawInfoPair (writer, palette, "Project Name", projectName, 72.0, 472.0);
    drawInfoPair (writer, palette, "Start Date", formatDate (info.startDate), 212.0, 472.0);
    drawInfoPair (writer, palette, "Deadline", formatDate (info.deadline), 332.0, 472.0);
    drawInfoPair (writer, palette, "FPS", juce::String::fromUTF8 (info.fps.label.c_str(), (int) info.fps.label.size()), 452.0, 472.0);
    drawInfoPair (writer, palette, "Reels", juce::String (info.reels), 72.0, 512.0);
    drawInfoPair (writer, palette, "Working Days", juce::String (workingDays), 212.0, 512.0);
    drawInfoPair (writer, palette, "Working Days Left", juce::String (stats.workingDaysLeft), 332.0, 512.0);

    writer.text ("Project Summary", 54.0, 574.0, 13.5, palette.text, PdfFont::helveticaBold);
    writer.rect (54.0, 591.0, 504.0, 108.0, palette.panelAlt);
    drawInfoPair (writer, palette, "Total Music", formatDuration (stats.totalSeconds), 72.0, 612.0);
    drawInfoPair (writer, palette, "Completed Music", formatDuration (stats.completedSeconds), 192.0, 612.0);
    drawInfoPair (writer, palette, "Remaining Music", formatDuration (stats.remainingSeconds), 332.0, 612.0);
    drawInfoPair (writer, palette, "Completion", formatPercent (stats.completionRatio()), 452.0, 612.0);
    drawInfoPair (writer, palette, "Total Cues", juce::String (stats.totalCues), 72.0, 660.0);
    drawInfoPair (writer, palette, "Completed Cues", juce::String (stats.completedCues), 192.0, 660.0);
    drawInfoPair (writer, palette, "Remaining Cues", juce::String (stats.remainingCues), 332.0, 660.0);
    drawInfoPair (writer, palette, "Avg Output / Day", formatDuration (stats.requiredSecondsPerDay), 452.0, 660.0);

    writer.line (54.0, 710.0, 558.0, 710.0, palette.divider, 0.7);
    drawCenteredText (writer, "Generated by Quorvel 2", 306.0, 724.0, 9.0, palette.textMuted, PdfFont::helvetica);
    drawCenteredImage (writer, logos[0], 306.0, 725.0, 84.0);
    drawCenteredImage (writer, logos[1], 306.0, 741.0, 78.0);

    // The logos are passed again because the PDF is built from the page content and the image
    // pixels separately.
    return writePdfFile (target, writer.content(), logos);
}

} // namespace quorvel
