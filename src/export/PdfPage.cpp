/*
 * Turns images, text and simple shapes into the bytes of a one-page PDF. makePdfImage flattens
 * encoded pictures to plain RGB, PdfPageWriter collects drawing operators in one stream, and
 * makeSinglePagePdf wraps that stream and the images into numbered objects with a cross-reference
 * table. Callers draw first, then pass content() together with the images they drew, because the
 * page finds an image only through the resource name it is listed under. Object numbers are
 * written by hand and have to agree with the order in which the objects are appended.
 */
#include "export/PdfPage.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <cstdio>
#include <locale>

namespace quorvel
{
namespace
{

// F1 and F2 have to match the font entries that makeSinglePagePdf puts in the page's resources.
const char* fontResourceName (PdfFont font)
{
    return font == PdfFont::helveticaBold ? "F2" : "F1";
}

// PDF measures y up from the bottom edge: y = 72 from the top becomes 792 - 72 = 720.
double pdfY (double y)
{
    return pdfPageHeight - y;
}

juce::String escapeString (const juce::String& text)
{
    // Backslashes first, so the ones added before parentheses are not doubled.
    return text.replace ("\\", "\\\\").replace ("(", "\\(").replace (")", "\\)");
}

} // namespace

PdfImage makePdfImage (const juce::String& name, const void* encodedData, int encodedSize, PdfColour background)
{
    PdfImage result;
    result.name = name;

    // A negative size is clamped to 0, since the cast to size_t would turn it into a huge length.
    const auto decoded = juce::ImageFileFormat::loadFrom (encodedData, (size_t) juce::jmax (0, encodedSize));

    if (! decoded.isValid())
        return result;

    result.width = decoded.getWidth();
    result.height = decoded.getHeight();
    result.rgb.reserve ((size_t) result.width * (size_t) result.height * 3);

    // Rounds to nearest and clamps, so a background component outside 0 to 1 can't wrap round to
    // another byte.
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
            // Alpha 128 with red 255 over a background red of 0 gives 128 / 255 = 0.502, byte 128;
            // alpha 0 gives the background itself.
            result.rgb += toByte ((a * colour.getRed()) / 255.0 + (1.0 - a) * background.r);
            result.rgb += toByte ((a * colour.getGreen()) / 255.0 + (1.0 - a) * background.g);
            result.rgb += toByte ((a * colour.getBlue()) / 255.0 + (1.0 - a) * background.b);
        }
    }

    return result;
}

std::string toWinAnsi (const juce::String& text)
{
    struct Mapping
    {
        juce::juce_wchar codePoint;
        unsigned char byte;
    };

    // Bytes from 0x80 to 0x9F, where WinAnsi departs from Latin-1; the euro sign 0x20AC becomes
    // 0x80.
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

        // ASCII and 0xA0 to 0xFF keep their value in WinAnsi. The control codes 0x80 to 0x9F are
        // left out, find no match in the table and end as '?'.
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

//==============================================================================
PdfPageWriter::PdfPageWriter()
{
    // A locale with a decimal comma or digit grouping would write numbers that a PDF reader can't
    // parse.
    stream.imbue (std::locale::classic());
}

// A NaN or an infinity carried in by a project file must not reach the page as "nan" or "inf".
void PdfPageWriter::number (double value)
{
    stream << (std::isfinite (value) ? value : 0.0);
}

void PdfPageWriter::colour (PdfColour c, const char* op)
{
    number (c.r);
    stream << ' ';
    number (c.g);
    stream << ' ';
    number (c.b);
    stream << ' ' << op << '\n';
}

void PdfPageWriter::box (double x, double y, double w, double h, const char* op)
{
    number (x);
    stream << ' ';
    // PDF places a rectangle by its lower left corner, hence the extra - h: y = 72 with h = 20
    // gives 792 - 72 - 20 = 700.
    number (pdfY (y) - h);
    stream << ' ';
    number (w);
    stream << ' ';
    number (h);
    stream << ' ' << op << '\n';
}

void PdfPageWriter::rect (double x, double y, double w, double h, PdfColour fill)
{
    colour (fill, "rg");
    box (x, y, w, h, "re f");
}

void PdfPageWriter::strokeRect (double x, double y, double w, double h, PdfColour stroke, double lineWidth)
{
    colour (stroke, "RG");
    number (lineWidth);
    stream << " w\n";
    box (x, y, w, h, "re S");
}

void PdfPageWriter::line (double x1, double y1, double x2, double y2, PdfColour stroke, double lineWidth)
{
    colour (stroke, "RG");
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

void PdfPageWriter::text (const juce::String& content, double x, double y, double size, PdfColour fill, PdfFont font)
{
    if (content.isEmpty())
        return;

    colour (fill, "rg");
    stream << "BT /" << fontResourceName (font) << ' ';
    number (size);
    stream << " Tf ";
    number (x);
    stream << ' ';
    number (pdfY (y));
    // Escaping comes before the conversion; the added backslashes are ASCII and pass through
    // toWinAnsi unchanged, so a parenthesis in the text can't close the string early.
    stream << " Td (" << toWinAnsi (escapeString (content)) << ") Tj ET\n";
}

void PdfPageWriter::image (const PdfImage& img, double x, double y, double w, double h)
{
    if (img.rgb.empty())
        return;

    // q and Q save and restore the graphics state. Without them the scaling set by cm would apply
    // to everything drawn after the image.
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

//==============================================================================
// Objects are appended straight into the file text: the image pixels make up nearly all of it and
// are copied once.
std::string makeSinglePagePdf (const std::string& content, const std::vector<PdfImage>& images)
{
    const auto imageCount = images.size();
    // Catalog, page tree, page, two fonts and the content stream make six, plus the images. With
    // two images these are objects 6 and 7, and the content is object 8.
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
        // The offset is taken before the object's header, as the cross-reference table needs it;
        // the count after the push is the object's number.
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
    file += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string ((int) pdfPageWidth) + " "
          + std::to_string ((int) pdfPageHeight) + "] /Resources << /Font << /F1 4 0 R /F2 5 0 R >>";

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
        // An empty image still gets its object, so that the numbers of the later ones don't move.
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
        // An entry must be exactly 20 bytes: ten digits, a space, five digits, a space, n, a space
        // and the line feed.
        std::snprintf (entry, sizeof (entry), "%010ld 00000 n \n", (long) offset);
        file += entry;
    }

    file += "trailer\n<< /Size " + std::to_string (objectCount + 1) + " /Root 1 0 R >>\n";
    file += "startxref\n" + std::to_string (xrefOffset) + "\n%%EOF\n";
    return file;
}

} // namespace quorvel
