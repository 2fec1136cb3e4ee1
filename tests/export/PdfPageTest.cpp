/*
 * Checks the PDF page code against independent programs instead of stored bytes. Text encoding is
 * compared with Python's codec, byte for byte, over one shared list of characters. Whole documents
 * are drawn with PdfPageWriter, assembled by makeSinglePagePdf, written to a scratch file and
 * handed to qpdf and pdftotext. The document test is skipped when either of these two tools does
 * not answer, while the encoding test needs Python and fails without it.
 */
#include "export/PdfPage.h"

#include "ExportTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel
{

using namespace exporttest;

namespace
{

// An unreadable file gives an empty text rather than an error here; the size comparison in the
// encoding test then fails.
std::string fileText (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

bool toolsPresent()
{
    juce::String output;
    return runCommand ({ "qpdf", "--version" }, output) == 0 && runCommand ({ "pdftotext", "-v" }, output) == 0;
}

} // namespace

// WinAnsiEncoding is Windows code page 1252; Python's codec of that page, written independently,
// must give the same byte for every character, and '?' wherever it has none.
TEST (PdfPage, WinAnsiBytesMatchCodePage1252ForEveryCharacter)
{
    std::vector<juce::juce_wchar> all;

    // Takes the code points below 0x10000 except the surrogates, then samples 0x1011 apart. The
    // Python list in the command must hold the same points in the same order, since results are
    // compared by index.
    for (juce::juce_wchar c = 1; c <= 0x10FFFF; c = c < 0x10000 ? c + 1 : c + 0x1011)
        if (c < 0xD800 || c > 0xDFFF)
            all.push_back (c);

    // Ends the text for CharPointer_UTF32 and has no byte in the output, so all is one longer than
    // actual.
    all.push_back (0);

    ScratchFolder scratch;
    const auto expectedFile = scratch.file ("cp1252.bin");
    juce::String output;
    const auto exitCode = runCommand ({ "/usr/bin/python3", "-c",
                                        "import sys\n"
                                        "points = [c for c in range(1, 0x10000) if not 0xD800 <= c <= 0xDFFF] + list(range(0x10000, 0x110000, 0x1011))\n"
                                        "text = ''.join(map(chr, points))\n"
                                        "open(sys.argv[1], 'wb').write(text.encode('cp1252', errors='replace'))\n",
                                        expectedFile.getFullPathName() },
                                      output);
    ASSERT_EQ (exitCode, 0) << output;

    const auto expected = fileText (expectedFile);
    const auto actual = toWinAnsi (juce::String (juce::CharPointer_UTF32 (all.data())));
    ASSERT_EQ (actual.size(), expected.size());

    for (size_t i = 0; i < actual.size(); ++i)
        ASSERT_EQ (actual[i], expected[i]) << "U+" << juce::String::toHexString ((int) all[i]).toUpperCase();
}

// The object numbers, the cross-reference offsets and the page's resources shift with the number
// of images; qpdf checks every offset and object, pdftotext reads the text back through the font's
// encoding.
TEST (PdfPage, MinimalDocumentsPassAnIndependentCheck)
{
    if (! toolsPresent())
        GTEST_SKIP() << "qpdf or poppler-utils missing";

    // Brackets and the backslash have a meaning inside PDF strings, and the other special
    // characters lie outside ASCII but within code page 1252.
    const auto line = juce::String::fromUTF8 ("\xc5\x92uvre (No. 2) \\ \xe2\x80\x93 12 \xe2\x82\xac \xe2\x84\xa2 caf\xc3\xa9");

    for (const size_t imageCount : { 0u, 1u, 3u })
    {
        std::vector<PdfImage> images;
        PdfPageWriter page;
        page.rect (0.0, 0.0, pdfPageWidth, pdfPageHeight, { 1.0, 1.0, 1.0 });
        page.text (line, 72.0, 100.0, 12.0, { 0.0, 0.0, 0.0 }, PdfFont::helveticaBold);

        for (size_t i = 0; i < imageCount; ++i)
        {
            // Two pixels of three bytes make six; the explicit length is needed because the
            // literal contains zero bytes, at which a plain conversion would stop.
            images.push_back ({ "Im" + juce::String (i), 2, 1, std::string ("\xff\x00\x00\x00\x00\xff", 6) });
            page.image (images.back(), 72.0, 200.0 + 20.0 * (double) i, 20.0, 10.0);
        }

        ScratchFolder scratch;
        const auto pdfFile = scratch.file ("minimal.pdf");
        const auto pdf = makeSinglePagePdf (page.content(), images);
        ASSERT_TRUE (pdfFile.replaceWithData (pdf.data(), pdf.size()));

        juce::String check;
        EXPECT_EQ (runCommand ({ "qpdf", "--check", pdfFile.getFullPathName() }, check), 0) << imageCount << "\n" << check;
        EXPECT_FALSE (check.contains ("WARNING")) << imageCount << "\n" << check;
        EXPECT_TRUE (check.contains ("No syntax or stream encoding errors found")) << imageCount << "\n" << check;

        const auto textFile = scratch.file ("minimal.txt");
        juce::String ignored;
        ASSERT_EQ (runCommand ({ "pdftotext", "-enc", "UTF-8", pdfFile.getFullPathName(), textFile.getFullPathName() }, ignored), 0);
        // pdftotext adds line and page ends after the text, hence the trim.
        EXPECT_EQ (textFile.loadFileAsString().trim(), line) << imageCount;
    }
}

} // namespace quorvel
