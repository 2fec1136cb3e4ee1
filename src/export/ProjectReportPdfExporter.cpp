#include "export/ProjectReportPdfExporter.h"

#include "BinaryData.h"
#include "core/SafeFileWriter.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace quorvel
{
namespace
{

//==============================================================================
// Drawing and file layer: a hand-made, uncompressed PDF 1.4 with one page.

struct PdfColour
{
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

struct PdfImage
{
    juce::String name;
    int width = 0;
    int height = 0;
    std::string rgb;  // width * height * 3 bytes, rows top down, nothing between rows
};

constexpr double pageWidth = 612.0;
constexpr double pageHeight = 792.0;

// The standard fonts carry no Unicode mapping; with /WinAnsiEncoding every Latin-1 letter and the
// common typographic marks have a byte of their own.
std::string toWinAnsi (const juce::String& text)
{
    struct Mapping
    {
        juce::juce_wchar codePoint;
        unsigned char byte;
    };

    static constexpr Mapping specials[] = {
        { 0x20AC, 0x80 }, { 0x201A, 0x82 }, { 0x0192, 0x83 }, { 0x201E, 0x84 }, { 0x2026, 0x85 },
        { 0x2020, 0x86 }, { 0x2021, 0x87 }, { 0x02C6, 0x88 }, { 0x2030, 0x89 }, { 0x0160, 0x8A },
        { 0x2039, 0x8B }, { 0x0152, 0x8C }, { 0x017D, 0x8E }, { 0x2018, 0x91 }, { 0x2019, 0x92 },
        { 0x201C, 0x93 }, { 0x201D, 0x94 }, { 0x2022, 0x95 }, { 0x2013, 0x96 }, { 0x2014, 0x97 },
        { 0x02DC, 0x98 }, { 0x2122, 0x99 }, { 0x0161, 0x9A }, { 0x203A, 0x9B }, { 0x0153, 0x9C },
        { 0x017E, 0x9E }, { 0x0178, 0x9F },
    };

    std::string bytes;
    bytes.reserve ((size_t) text.length());

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        {
            bytes += (char) (unsigned char) c;
            continue;
        }

        char byte = '?';

        for (const auto& mapping : specials)
            if (mapping.codePoint == c)
                byte = (char) mapping.byte;

        bytes += byte;
    }

    return bytes;
}

struct PdfPageWriter
{
    std::ostringstream stream;

    PdfPageWriter() { stream.imbue (std::locale::classic()); }

    static double pdfY (double y) { return pageHeight - y; }

    static juce::String escapeText (const juce::String& text)
    {
        // Backslashes first, so the ones added before parentheses are not doubled.
        return text.replace ("\\", "\\\\").replace ("(", "\\(").replace (")", "\\)");
    }

    // A NaN or an infinity carried in by a project file must not reach the page as "nan" or "inf".
    PdfPageWriter& number (double value)
    {
        stream << (std::isfinite (value) ? value : 0.0);
        return *this;
    }

    void colour (PdfColour c, const char* op)
    {
        number (c.r);
        stream << ' ';
        number (c.g);
        stream << ' ';
        number (c.b);
        stream << ' ' << op << '\n';
    }

    void box (double x, double y, double w, double h, const char* op)
    {
        number (x);
        stream << ' ';
        number (pdfY (y) - h);
        stream << ' ';
        number (w);
        stream << ' ';
        number (h);
        stream << ' ' << op << '\n';
    }

    void setFill (PdfColour c) { colour (c, "rg"); }
    void setStroke (PdfColour c) { colour (c, "RG"); }

    void rect (double x, double y, double w, double h, PdfColour fill)
    {
        setFill (fill);
        box (x, y, w, h, "re f");
    }

    void strokeRect (double x, double y, double w, double h, PdfColour stroke, double lineWidth)
    {
        setStroke (stroke);
        number (lineWidth);
        stream << " w\n";
        box (x, y, w, h, "re S");
    }

    void line (double x1, double y1, double x2, double y2, PdfColour stroke, double lineWidth)
    {
        setStroke (stroke);
        number (lineWidth);
        stream << " w\n";
        number (x1);
        stream << ' ';
        number (pdfY (y1));
        stream << " m ";
        number (x2);
        stream << ' ';
        number (pdfY (y2));
        stream << " l S\n";
    }

    void text (const juce::String& content, double x, double y, double size, PdfColour fill, const char* font)
    {
        if (content.isEmpty())
            return;

        setFill (fill);
        stream << "BT /" << font << ' ';
        number (size);
        stream << " Tf ";
        number (x);
        stream << ' ';
        number (pdfY (y));
        stream << " Td (" << toWinAnsi (escapeText (content)) << ") Tj ET\n";
    }

    void image (const PdfImage& img, double x, double y, double w, double h)
    {
        if (img.rgb.empty())
            return;

        stream << "q\n";
        number (w);
        stream << " 0 0 ";
        number (h);
        stream << ' ';
        number (x);
        stream << ' ';
        number (pdfY (y) - h);
        stream << " cm\n/" << img.name.toStdString() << " Do\nQ\n";
    }
};

double measureTextWidth (const juce::String& text, double size, bool bold)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (juce::Font ((float) size, bold ? juce::Font::bold : juce::Font::plain), text, 0.0f, 0.0f);
    return (double) glyphs.getBoundingBox (0, -1, true).getWidth();
}

PdfImage loadLogoImage (const juce::String& name, const void* data, int size, PdfColour background)
{
    PdfImage result;
    result.name = name;

    const auto decoded = juce::ImageFileFormat::loadFrom (data, (size_t) juce::jmax (0, size));

    if (! decoded.isValid())
        return result;

    result.width = decoded.getWidth();
    result.height = decoded.getHeight();
    result.rgb.reserve ((size_t) result.width * (size_t) result.height * 3);

    auto toByte = [] (double value) { return (char) (unsigned char) juce::jlimit (0L, 255L, std::lround (value * 255.0)); };

    // One bitmap lock for the whole image reads the same unpremultiplied colours as getPixelAt,
    // without locking once per pixel.
    const juce::Image::BitmapData pixels (decoded, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < result.height; ++y)
    {
        for (int x = 0; x < result.width; ++x)
        {
            const auto colour = pixels.getPixelColour (x, y);
            const double a = colour.getAlpha() / 255.0;
            result.rgb += toByte ((a * colour.getRed()) / 255.0 + (1.0 - a) * background.r);
            result.rgb += toByte ((a * colour.getGreen()) / 255.0 + (1.0 - a) * background.g);
            result.rgb += toByte ((a * colour.getBlue()) / 255.0 + (1.0 - a) * background.b);
        }
    }

    return result;
}

ProjectDocumentResult writeFailure (const char* message)
{
    return ProjectDocumentResult::failure (ProjectDocumentErrorCode::writeFailed, message, {});
}

// Objects are appended straight into the file text: the image pixels make up nearly all of it and
// are copied once.
std::string buildPdf (const std::string& content, const std::vector<PdfImage>& images)
{
    const auto imageCount = images.size();
    const auto objectCount = 6 + imageCount;

    size_t pixelBytes = 0;
    for (const auto& image : images)
        pixelBytes += image.rgb.size();

    std::string file;
    file.reserve (pixelBytes + content.size() + 1024 + objectCount * 256);
    file += "%PDF-1.4\n";

    std::vector<size_t> offsets;
    offsets.reserve (objectCount);

    auto beginObject = [&]
    {
        offsets.push_back (file.size());
        file += std::to_string (offsets.size()) + " 0 obj\n";
    };

    auto endObject = [&] { file += "\nendobj\n"; };

    beginObject();
    file += "<< /Type /Catalog /Pages 2 0 R >>";
    endObject();

    beginObject();
    file += "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    endObject();

    beginObject();
    file += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R /F2 5 0 R >>";

    if (! images.empty())
    {
        file += " /XObject <<";

        for (size_t i = 0; i < imageCount; ++i)
            file += " /" + images[i].name.toStdString() + " " + std::to_string (6 + i) + " 0 R";

        file += " >>";
    }

    file += " >> /Contents " + std::to_string (objectCount) + " 0 R >>";
    endObject();

    beginObject();
    file += "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    endObject();

    beginObject();
    file += "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>";
    endObject();

    for (const auto& image : images)
    {
        const bool empty = image.rgb.empty();
        beginObject();
        file += "<< /Type /XObject /Subtype /Image /Width " + std::to_string (empty ? 0 : image.width)
              + " /Height " + std::to_string (empty ? 0 : image.height)
              + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length " + std::to_string (image.rgb.size())
              + " >>\nstream\n";
        file += image.rgb;
        file += "\nendstream";
        endObject();
    }

    beginObject();
    file += "<< /Length " + std::to_string (content.size()) + " >>\nstream\n";
    file += content;
    file += "endstream";
    endObject();

    const auto xrefOffset = file.size();
    file += "xref\n0 " + std::to_string (objectCount + 1) + "\n";
    file += "0000000000 65535 f \n";

    for (const auto offset : offsets)
    {
        char entry[32];
        std::snprintf (entry, sizeof (entry), "%010ld 00000 n \n", (long) offset);
        file += entry;
    }

    file += "trailer\n<< /Size " + std::to_string (objectCount + 1) + " /Root 1 0 R >>\n";
    file += "startxref\n" + std::to_string (xrefOffset) + "\n%%EOF\n";
    return file;
}

ProjectDocumentResult writePdfFile (const juce::File& target, const std::string& content, const std::vector<PdfImage>& images)
{
    target.getParentDirectory().createDirectory();

    if (target.isDirectory())
        return writeFailure ("Could not create the PDF file.");

    const auto file = buildPdf (content, images);

    switch (SafeFileWriter::writeBytes (target, file.data(), file.size()).failedStep)
    {
        case SafeFileWriter::Step::none:
            break;

        case SafeFileWriter::Step::createTemporary:
            return writeFailure ("Could not create the PDF file.");

        case SafeFileWriter::Step::writeContent:
        case SafeFileWriter::Step::finishWriting:
        case SafeFileWriter::Step::checkWritten:
        case SafeFileWriter::Step::replaceTarget:
            return writeFailure ("Could not write the PDF file.");
    }

    return ProjectDocumentResult::success();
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

constexpr PdfColour background { 0.055, 0.075, 0.085 };
constexpr PdfColour panel { 0.09, 0.12, 0.135 };
constexpr PdfColour panelAlt { 0.112, 0.145, 0.16 };
constexpr PdfColour text { 0.93, 0.955, 0.95 };
constexpr PdfColour textMuted { 0.62, 0.69, 0.7 };
constexpr PdfColour accent { 0.847, 0.643, 0.208 };
constexpr PdfColour divider { 0.18, 0.25, 0.27 };

constexpr PdfColour green { 0.27, 0.76, 0.43 };
constexpr PdfColour yellow { 0.9, 0.71, 0.26 };
constexpr PdfColour orange { 0.93, 0.455, 0.18 };
constexpr PdfColour red { 0.835, 0.21, 0.185 };

ReportPalette makePalette (bool dark)
{
    if (dark)
        return { background, panel, panelAlt, text, textMuted, accent, divider };

    return { { 0.965, 0.97, 0.965 }, { 1.0, 1.0, 0.995 }, { 0.935, 0.945, 0.94 }, { 0.095, 0.12, 0.125 },
             { 0.36, 0.41, 0.42 },   { 0.62, 0.43, 0.12 }, { 0.76, 0.79, 0.785 } };
}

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

CueMapLayout calculateCueMapLayout (int count, double available)
{
    CueMapLayout layout { 1.0, 1.0, 0.0 };

    if (count <= 0)
        return layout;

    const double n = count;
    const double gaps = juce::jmax (0.0, n - 1.0);
    auto width = [&] (double bar, double gap) { return bar * n + gap * gaps; };

    layout.barWidth = cueMapTargetBarWidth (count);
    layout.gap = count == 1 ? 0.0 : cueMapTargetGap (count);

    if (width (layout.barWidth, layout.gap) > available && count > 1)
    {
        if (width (layout.barWidth, 0.35) <= available)
            layout.gap = juce::jmax (0.35, (available - layout.barWidth * n) / (n - 1.0));
        else
            layout.gap = 0.0;
    }

    if (width (layout.barWidth, layout.gap) > available)
        layout.barWidth = juce::jmax (0.25, juce::jmin (layout.barWidth, (available - layout.gap * gaps) / n));

    layout.totalWidth = width (layout.barWidth, layout.gap);
    return layout;
}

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

    if (! std::isfinite (percent))
        return {};

    return juce::String (percent, 0) + "%";
}

LocalDate localDateFromTime (const juce::Time& time)
{
    return LocalDate { time.getYear(), time.getMonth() + 1, time.getDayOfMonth() };
}

int countWorkingDays (const Project& project, const LocalDate& first, const LocalDate& last)
{
    const auto count = project.getCalendar().countWorkingDays (first, last);
    return (int) juce::jlimit<std::int64_t> (0, std::numeric_limits<int>::max(), count);
}

int countWorkingDaysLeft (const Project& project, juce::Time now)
{
    const auto& calendar = project.getCalendar();

    if (! calendar.hasValidDateRange())
        return 0;

    const auto today = localDateFromTime (now);
    const auto from = calendar.getStartDate() < today ? today : calendar.getStartDate();
    return countWorkingDays (project, from, calendar.getDeadline());
}

void drawCenteredText (PdfPageWriter& writer, const juce::String& content, double centreX, double baseline,
                       double size, PdfColour colour, const char* font)
{
    const auto width = measureTextWidth (content, size, juce::String (font) == "F2");
    writer.text (content, centreX - width / 2.0, baseline, size, colour, font);
}

void drawCenteredImage (PdfPageWriter& writer, const PdfImage& image, double centreX, double top, double width)
{
    if (image.rgb.empty() || image.width <= 0 || image.height <= 0)
        return;

    const double height = width * image.height / image.width;
    writer.image (image, centreX - width / 2.0, top, width, height);
}

void drawInfoPair (PdfPageWriter& writer, const ReportPalette& palette, const juce::String& label,
                   const juce::String& value, double x, double y)
{
    writer.text (label, x, y, 8.5, palette.textMuted, "F1");
    writer.text (value.isEmpty() ? juce::String ("-") : value, x, y + 13.0, 11.0, palette.text, "F1");
}

void drawCueMap (PdfPageWriter& writer, const std::vector<Cue>& cues)
{
    constexpr double mapLeft = 74.0;
    constexpr double mapWidth = 464.0;
    constexpr double centreY = 279.0;
    constexpr double tallest = 112.0;

    // Non-finite lengths take no part in the scale and draw as the shortest bar.
    auto lengthOf = [] (const Cue& cue) { return std::isfinite (cue.durationSeconds) ? cue.durationSeconds : 0.0; };

    double longest = 1.0;
    for (const auto& cue : cues)
        longest = juce::jmax (longest, lengthOf (cue));

    const auto layout = calculateCueMapLayout ((int) juce::jmin (cues.size(), (size_t) std::numeric_limits<int>::max()), mapWidth);
    double x = mapLeft + (mapWidth - layout.totalWidth) / 2.0;

    for (const auto& cue : cues)
    {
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

    const Entry entries[] = { { "Completed", green }, { "Standard", yellow }, { "Challenging", orange }, { "Difficult", red } };
    double x = 54.0;

    for (const auto& entry : entries)
    {
        writer.rect (x, 371.0, 9.0, 9.0, entry.colour);
        writer.text (entry.label, x + 14.0, 379.0, 8.8, palette.textMuted, "F1");
        x += 88.0;
    }
}

// The logos never change while the program runs, so each style decodes and flattens them once;
// afterwards an export only copies the finished pixels into the file.
const std::vector<PdfImage>& reportLogos (bool dark)
{
    auto load = [] (bool darkStyle)
    {
        const auto logoBackground = makePalette (darkStyle).panel;
        std::vector<PdfImage> logos;

        if (darkStyle)
        {
            logos.push_back (loadLogoImage ("ImOSL", BinaryData::osl_logo_white_png, BinaryData::osl_logo_white_pngSize, logoBackground));
            logos.push_back (loadLogoImage ("ImOmbrel", BinaryData::ombrel_logo_white_png, BinaryData::ombrel_logo_white_pngSize, logoBackground));
        }
        else
        {
            logos.push_back (loadLogoImage ("ImOSL", BinaryData::osl_logo_black_png, BinaryData::osl_logo_black_pngSize, logoBackground));
            logos.push_back (loadLogoImage ("ImOmbrel", BinaryData::ombrel_logo_black_png, BinaryData::ombrel_logo_black_pngSize, logoBackground));
        }

        return logos;
    };

    static const auto darkLogos = load (true);
    static const auto lightLogos = load (false);
    return dark ? darkLogos : lightLogos;
}

} // namespace

ProjectDocumentResult ProjectReportPdfExporter::writeReport (const Project& project,
                                                             const ProjectReportDetails& details,
                                                             const juce::File& target) const
{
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

    const auto workingDaysLeft = countWorkingDaysLeft (project, now);
    const auto stats = project.calculateStats (workingDaysLeft);
    const auto& calendar = project.getCalendar();
    const auto workingDays = countWorkingDays (project, calendar.getStartDate(), calendar.getDeadline());

    const auto& info = project.getInfo();
    auto projectName = juce::String::fromUTF8 (info.projectName.c_str(), (int) info.projectName.size());
    if (projectName.isEmpty())
        projectName = "Untitled Project";

    writer.rect (0.0, 0.0, pageWidth, pageHeight, palette.background);
    writer.rect (30.0, 28.0, 552.0, 736.0, palette.panel);
    writer.strokeRect (30.0, 28.0, 552.0, 736.0, palette.accent, 1.0);
    writer.text ("PROJECT REPORT", 54.0, 61.0, 10.0, palette.accent, "F2");
    writer.text (projectName, 54.0, 86.0, 20.5, palette.text, "F2");

    double creditY = 113.0;
    const std::pair<const char*, const juce::String*> credits[] = {
        { "Composer: ", &details.composer }, { "Director: ", &details.director }, { "Producer: ", &details.producer }
    };

    for (const auto& [label, value] : credits)
    {
        if (value->isEmpty())
            continue;

        writer.text (label + *value, 54.0, creditY, 10.0, palette.textMuted, "F1");
        creditY += 15.0;
    }

    writer.text ("Date Generated: " + now.formatted ("%d-%m-%Y"), 54.0, creditY, 10.0,
                 palette.textMuted, "F1");

    drawCenteredText (writer, "Cue Map", 306.0, 184.0, 14.0, palette.text, "F2");
    writer.rect (54.0, 203.0, 504.0, 162.0, palette.panelAlt);
    writer.strokeRect (54.0, 203.0, 504.0, 162.0, palette.divider, 0.7);

    if (project.getCues().empty())
        writer.text ("No cues available.", 238.0, 285.0, 13.0, palette.textMuted, "F1");
    else
        drawCueMap (writer, project.getCues());

    drawLegend (writer, palette);
    writer.text ("Taller bars represent longer cue durations.", 54.0, 397.0, 8.8, palette.textMuted, "F1");

    writer.text ("Project Information", 54.0, 435.0, 13.5, palette.text, "F2");
    writer.rect (54.0, 452.0, 504.0, 85.0, palette.panelAlt);
    drawInfoPair (writer, palette, "Project Name", projectName, 72.0, 472.0);
    drawInfoPair (writer, palette, "Start Date", formatDate (info.startDate), 212.0, 472.0);
    drawInfoPair (writer, palette, "Deadline", formatDate (info.deadline), 332.0, 472.0);
    drawInfoPair (writer, palette, "FPS", juce::String::fromUTF8 (info.fps.label.c_str(), (int) info.fps.label.size()), 452.0, 472.0);
    drawInfoPair (writer, palette, "Reels", juce::String (info.reels), 72.0, 512.0);
    drawInfoPair (writer, palette, "Working Days", juce::String (workingDays), 212.0, 512.0);
    drawInfoPair (writer, palette, "Working Days Left", juce::String (stats.workingDaysLeft), 332.0, 512.0);

    writer.text ("Project Summary", 54.0, 574.0, 13.5, palette.text, "F2");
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
    drawCenteredText (writer, "Generated by Quorvel 2", 306.0, 724.0, 9.0, palette.textMuted, "F1");
    drawCenteredImage (writer, logos[0], 306.0, 725.0, 84.0);
    drawCenteredImage (writer, logos[1], 306.0, 741.0, 78.0);

    return writePdfFile (target, writer.stream.str(), logos);
}

} // namespace quorvel
