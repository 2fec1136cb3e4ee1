#pragma once

#include <juce_core/juce_core.h>

#include <sstream>
#include <string>
#include <vector>

// A hand-made, uncompressed PDF 1.4 of one US Letter page: the two standard Helvetica faces in
// WinAnsi encoding, RGB images and one content stream. Coordinates are points with y running down
// from the top edge, as layouts think of them; the writer turns them into PDF's upward y.
namespace quorvel
{

constexpr double pdfPageWidth = 612.0;
constexpr double pdfPageHeight = 792.0;

struct PdfColour
{
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

// Resource /F1 and /F2 of the page.
enum class PdfFont
{
    helvetica,
    helveticaBold
};

struct PdfImage
{
    juce::String name;  // the resource name the page draws it by
    int width = 0;
    int height = 0;
    std::string rgb;    // width * height * 3 bytes, rows top down, nothing between rows
};

// Decodes a PNG, JPEG or GIF and lays its transparent parts over the background colour, since the
// page image carries no alpha. An image that does not decode gives an empty one, which draws nothing.
PdfImage makePdfImage (const juce::String& name, const void* encodedData, int encodedSize, PdfColour background);

// The standard fonts carry no Unicode mapping; with /WinAnsiEncoding every Latin-1 letter and the
// common typographic marks have a byte of their own. Any other character becomes '?'.
std::string toWinAnsi (const juce::String& text);

// Builds the page's content stream.
class PdfPageWriter
{
public:
    PdfPageWriter();

    void rect (double x, double y, double w, double h, PdfColour fill);
    void strokeRect (double x, double y, double w, double h, PdfColour stroke, double lineWidth);
    void line (double x1, double y1, double x2, double y2, PdfColour stroke, double lineWidth);

    // y is the baseline. Empty text writes nothing.
    void text (const juce::String& content, double x, double y, double size, PdfColour fill, PdfFont font);

    // Draws an image that the file lists among its images; an empty one draws nothing.
    void image (const PdfImage& img, double x, double y, double w, double h);

    std::string content() const { return stream.str(); }

private:
    std::ostringstream stream;

    void number (double value);
    void colour (PdfColour c, const char* op);
    void box (double x, double y, double w, double h, const char* op);
};

// The whole file: catalog, page tree, page, fonts, the images (objects 6 onwards), the content
// stream last, then the cross-reference table and trailer.
std::string makeSinglePagePdf (const std::string& content, const std::vector<PdfImage>& images);

} // namespace quorvel
