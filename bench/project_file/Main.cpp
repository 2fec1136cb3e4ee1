// quorvel_project_file open FILE          opens FILE as the application does; prints what came of it
// quorvel_project_file idle               does nothing: the memory of the process itself
// quorvel_project_file own BYTES FILE     writes the stress project with calculator sessions, copied
//                                         until the file holds at least BYTES bytes
// quorvel_project_file keyNames N FILE    N distinct key names, four to an object, in one array
// quorvel_project_file bigObject N FILE   one object of N keys
// quorvel_project_file nested BYTES FILE  arrays nested 62 deep, holding one empty array each,
//                                         repeated until the file holds at least BYTES bytes
// The costliest files within the reader's bounds, of at least BYTES bytes:
// quorvel_project_file wide BYTES FILE    objects of as many keys as the reader takes, drawn
//                                         from as many names as it takes
// quorvel_project_file zeros BYTES FILE   one array of zeros, as many as the memory bound allows,
//                                         packed together and followed by the blanks that pay for them
// Arrays of one small value, packed together, of at least BYTES bytes:
// quorvel_project_file true BYTES FILE    [true,true,...]
// quorvel_project_file null BYTES FILE    [null,null,...]
// quorvel_project_file emptyTexts BYTES FILE  ["","",...]
#include "core/JsonReader.h"
#include "project/ProjectFileService.h"
#include "project/ProjectStressTestGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace quorvel;

namespace
{
// Seven digits, last first, so that names in a row do not come in sorted order: JUCE's pool of
// names is a sorted array, cheap to add to only at its end.
std::string keyName (long long index)
{
    auto digits = std::to_string (index);
    digits = std::string (digits.size() < 7 ? 7 - digits.size() : 0, '0') + digits;
    return "k" + std::string (digits.rbegin(), digits.rend());
}

std::string keyNamesDocument (long long count)
{
    std::string text = "[";

    for (long long i = 0; i < count; ++i)
    {
        text += i % 4 == 0 ? (i == 0 ? "{" : "}, {") : ", ";
        text += "\"" + keyName (i) + "\": 0";
    }

    return text + (count > 0 ? "}]" : "]");
}

std::string bigObjectDocument (long long count)
{
    std::string text = "{";

    for (long long i = 0; i < count; ++i)
        text += (i == 0 ? "\"" : ", \"") + keyName (i) + "\": 0";

    return text + "}";
}

std::string nestedDocument (long long bytes)
{
    const auto chunk = std::string (61, '[') + std::string (61, ']');
    std::string text = "[" + chunk;

    while ((long long) text.size() < bytes)
        text += "," + chunk;

    return text + "]";
}

std::string wideDocument (long long bytes)
{
    std::string text = "[";

    for (long long object = 0; (long long) text.size() < bytes; ++object)
    {
        text += object == 0 ? "{" : ", {";

        const long long keys = JsonReader::maxKeysPerObject;

        for (long long i = 0; i < keys; ++i)
            text += (i == 0 ? "\"" : ", \"") + keyName ((object * keys + i) % JsonReader::maxDistinctKeyNames) + "\": 0";

        text += "}";
    }

    return text + "]";
}

// The moment an array of N items grows it holds its old room and the new one, about 2.5 N juce::var
// of 16 bytes: the zeros come first, packed, and the blanks after them pay for that.
std::string zerosDocument (long long bytes)
{
    const auto textPerZero = (40 + JsonReader::treeBytesPerTextByte - 1) / JsonReader::treeBytesPerTextByte;
    const auto zeros = std::max (1LL, bytes / (long long) textPerZero);
    std::string text;
    text.reserve ((std::size_t) std::max (bytes, 2 * zeros + 1));
    text += "[0";

    for (long long i = 1; i < zeros; ++i)
        text += ",0";

    text += "]";
    text.append ((std::size_t) std::max (0LL, bytes - (long long) text.size()), ' ');
    return text;
}

std::string arrayOf (const std::string& item, long long bytes)
{
    std::string text;
    text.reserve ((std::size_t) bytes + item.size() + 2);
    text += "[" + item;

    while ((long long) text.size() < bytes)
        text += "," + item;

    return text + "]";
}

bool write (const std::string& path, const std::string& text)
{
    std::ofstream out (path, std::ios::binary);
    out << text;
    return static_cast<bool> (out);
}

int ownFile (long long bytes, const std::string& path)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    const auto hundred = ProjectStressTestGenerator::createProjectWithCues (100, true);
    const auto hundredBytes = (long long) ProjectSerializer().serializeToJson (hundred).getNumBytesAsUTF8();
    const auto hundreds = std::max (1LL, (bytes + hundredBytes - 1) / hundredBytes);
    const auto project = ProjectStressTestGenerator::createProjectWithCues ((int) (hundreds * 100), true);
    const auto saved = ProjectFileService().saveProject (project, file);

    if (! saved.succeeded())
    {
        std::fprintf (stderr, "%s\n", saved.message.c_str());
        return 1;
    }

    std::printf ("%s: %d cues, %lld bytes\n", path.c_str(), (int) project.cues.size(), (long long) file.getSize());
    return 0;
}

int openFile (const std::string& path)
{
    const auto load = ProjectFileService().loadProject (juce::File::getCurrentWorkingDirectory().getChildFile (path));

    if (load.succeeded())
    {
        std::printf ("opened: %d cues\n", (int) load.project.cues.size());
        return 0;
    }

    std::printf ("refused: %s\n", load.result.message.c_str());

    for (const auto& detail : load.result.details)
        std::printf ("  %s\n", detail.c_str());

    return 1;
}
} // namespace

int main (int argc, char* argv[])
{
    const std::string command = argc > 1 ? argv[1] : "";

    if (command == "idle")
        return 0;

    if (command == "open" && argc == 3)
        return openFile (argv[2]);

    if (argc == 4)
    {
        const auto count = std::atoll (argv[2]);
        const std::string path = argv[3];

        if (command == "own")
            return ownFile (count, path);

        if (command == "keyNames")
            return write (path, keyNamesDocument (count)) ? 0 : 1;

        if (command == "bigObject")
            return write (path, bigObjectDocument (count)) ? 0 : 1;

        if (command == "nested")
            return write (path, nestedDocument (count)) ? 0 : 1;

        if (command == "wide")
            return write (path, wideDocument (count)) ? 0 : 1;

        if (command == "zeros")
            return write (path, zerosDocument (count)) ? 0 : 1;

        for (const auto& [name, item] : { std::pair<std::string, std::string> { "true", "true" },
                                           { "null", "null" }, { "emptyTexts", "\"\"" } })
            if (command == name)
                return write (path, arrayOf (item, count)) ? 0 : 1;
    }

    std::fprintf (stderr, "usage: quorvel_project_file open FILE | idle | own BYTES FILE | keyNames N FILE"
                          " | bigObject N FILE | nested BYTES FILE | wide BYTES FILE | zeros BYTES FILE"
                          " | true BYTES FILE | null BYTES FILE | emptyTexts BYTES FILE\n");
    return 2;
}
