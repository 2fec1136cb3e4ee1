#include "core/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace quorvel
{
namespace
{
constexpr int indentSize = 2;
constexpr const char* hexDigits = "0123456789abcdef";

void appendUnicodeEscape (std::string& out, unsigned int codeUnit)
{
    out += "\\u";
    out += hexDigits[(codeUnit >> 12) & 0xf];
    out += hexDigits[(codeUnit >> 8) & 0xf];
    out += hexDigits[(codeUnit >> 4) & 0xf];
    out += hexDigits[codeUnit & 0xf];
}

bool isContinuation (unsigned char byte)
{
    return (byte & 0xc0) == 0x80;
}

// Length of the well-formed UTF-8 sequence at text[i], or 0 when there is none.
size_t validSequenceLength (const unsigned char* text, size_t i, size_t size)
{
    const auto lead = text[i];
    const auto remaining = size - i;

    auto continues = [&] (size_t count)
    {
        if (remaining <= count)
            return false;

        for (size_t k = 1; k <= count; ++k)
            if (! isContinuation (text[i + k]))
                return false;

        return true;
    };

    if (lead >= 0xc2 && lead <= 0xdf)
        return continues (1) ? 2 : 0;

    if (lead >= 0xe0 && lead <= 0xef)
    {
        if (! continues (2))
            return 0;

        const auto second = text[i + 1];

        if (lead == 0xe0 && second < 0xa0)
            return 0; // overlong

        return 3; // surrogates (ED A0..BF) are handled by the caller
    }

    if (lead >= 0xf0 && lead <= 0xf4)
    {
        if (! continues (3))
            return 0;

        const auto second = text[i + 1];

        if ((lead == 0xf0 && second < 0x90) || (lead == 0xf4 && second > 0x8f))
            return 0; // overlong, or beyond U+10FFFF

        return 4;
    }

    return 0;
}

void appendEscapedString (std::string& out, const char* data, size_t size)
{
    const auto* text = reinterpret_cast<const unsigned char*> (data);
    out += '"';

    size_t runStart = 0;
    auto flushRun = [&] (size_t end)
    {
        out.append (data + runStart, end - runStart);
    };

    size_t i = 0;

    while (i < size)
    {
        const auto byte = text[i];

        if (byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\')
        {
            ++i;
            continue;
        }

        if (byte >= 0x80)
        {
            const auto length = validSequenceLength (text, i, size);

            // Half of a surrogate pair, encoded on its own as juce::String does, is one U+FFFD:
            // written as an escape it would be half a pair that no strict reader takes.
            const auto isSurrogate = length == 3 && byte == 0xed && text[i + 1] >= 0xa0;

            if (length > 0 && ! isSurrogate)
            {
                i += length;
                continue;
            }

            flushRun (i);
            out += "\xef\xbf\xbd";
            i += isSurrogate ? 3 : 1;
            runStart = i;
            continue;
        }

        flushRun (i);

        switch (byte)
        {
            case '"':  out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:   appendUnicodeEscape (out, byte); break;
        }

        ++i;
        runStart = i;
    }

    flushRun (size);
    out += '"';
}

void appendEscapedString (std::string& out, const juce::String& text)
{
    // The raw bytes up to the terminator: getNumBytesAsUTF8 decodes, and miscounts broken UTF-8.
    const auto* raw = text.toRawUTF8();
    appendEscapedString (out, raw, std::strlen (raw));
}

void appendNewLine (std::string& out, int indent)
{
    out += "\r\n";
    out.append ((size_t) indent, ' ');
}

void appendValue (std::string& out, const juce::var& value, int indent, JsonWriter::Layout layout);

template <typename Items, typename WriteItem>
void appendList (std::string& out, char open, char close, int count, int indent, JsonWriter::Layout layout,
                 const Items& items, WriteItem writeItem)
{
    const auto oneLine = layout == JsonWriter::Layout::singleLine;
    out += open;

    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            out += oneLine ? ", " : ",";

        if (! oneLine)
            appendNewLine (out, indent + indentSize);

        writeItem (items, i);
    }

    // JUCE breaks the line inside an empty object but not inside an empty array.
    if (! oneLine && (count > 0 || open == '{'))
        appendNewLine (out, indent);

    out += close;
}

void appendValue (std::string& out, const juce::var& value, int indent, JsonWriter::Layout layout)
{
    if (value.isString())
    {
        appendEscapedString (out, value.toString());
    }
    else if (value.isBool())
    {
        out += static_cast<bool> (value) ? "true" : "false";
    }
    else if (value.isInt())
    {
        out += std::to_string (static_cast<int> (value));
    }
    else if (value.isInt64())
    {
        out += std::to_string (static_cast<juce::int64> (value));
    }
    else if (value.isDouble())
    {
        out += JsonWriter::formatDouble (static_cast<double> (value));
    }
    else if (const auto* array = value.getArray())
    {
        appendList (out, '[', ']', array->size(), indent, layout, *array,
                    [&] (const juce::Array<juce::var>& items, int i)
                    { appendValue (out, items.getReference (i), indent + indentSize, layout); });
    }
    else if (auto* object = value.getDynamicObject())
    {
        const auto& properties = object->getProperties();
        appendList (out, '{', '}', properties.size(), indent, layout, properties,
                    [&] (const juce::NamedValueSet& items, int i)
                    {
                        appendEscapedString (out, items.getName (i).toString());
                        out += ": ";
                        appendValue (out, items.getValueAt (i), indent + indentSize, layout);
                    });
    }
    else
    {
        out += "null";
    }
}
// Roughly the size of the text: the raw strings plus a little per value. Reserving it up front
// spares a large document the copies of a growing buffer; pages reserved but never written cost
// nothing.
size_t estimateSize (const juce::var& value)
{
    if (value.isString())
        return std::strlen (value.toString().toRawUTF8()) + 8;

    size_t size = 32;

    if (const auto* array = value.getArray())
        for (const auto& item : *array)
            size += estimateSize (item) + 8;
    else if (auto* object = value.getDynamicObject())
        for (const auto& property : object->getProperties())
            size += estimateSize (property.value) + 40;

    return size;
}
} // namespace

std::string JsonWriter::formatDouble (double value)
{
    if (! std::isfinite (value))
        return "null";

    char buffer[64];

    // Shortest text that reads back as the same double, in exponent form where juce::JSON::parse
    // would misread the plain form: from 1e15 up it is a long run of digits, which the parser
    // first gathers in a 64-bit integer, and below 0.01 the zeros after the decimal point count
    // towards the 18 digits the parser keeps, so the last significant digits would be dropped.
    const auto magnitude = std::abs (value);
    const auto result = magnitude >= 1.0e15 || (magnitude > 0.0 && magnitude < 1.0e-2)
                            ? std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::scientific)
                            : std::to_chars (buffer, buffer + sizeof (buffer), value);
    std::string text (buffer, result.ptr);

    // Without a fraction or an exponent a reader takes the number for an integer.
    if (text.find_first_of (".e") == std::string::npos)
        text += ".0";

    return text;
}

std::string JsonWriter::toUtf8 (const juce::var& value, Layout layout)
{
    std::string out;
    const auto estimate = estimateSize (value);
    out.reserve (estimate + estimate / 2);
    appendValue (out, value, 0, layout);
    return out;
}

juce::String JsonWriter::toString (const juce::var& value, Layout layout)
{
    const auto text = toUtf8 (value, layout);
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

} // namespace quorvel
