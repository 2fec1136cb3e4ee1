/*
 * Turns a Project into a tree of juce::var objects for JsonWriter, and turns JSON text back into a
 * Project. Writing and reading functions come in pairs that use the same keys, so a new field must
 * be added to both sides or it is lost on reload. The readers report no errors: they convert
 * whatever they find, and refusing is left to JsonReader, ProjectMigrationService and
 * ProjectValidator around them. Nothing is kept between calls.
 */
#include "project/ProjectSerializer.h"

#include "core/JsonReader.h"
#include "core/JsonWriter.h"
#include "project/ProjectDocumentKeys.h"
#include "project/ProjectMigrationService.h"
#include "project/ProjectValidator.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace quorvel
{
namespace
{
namespace keys = projectKeys;
using projectKeys::getProperty;
using projectKeys::isObject;

//==============================================================================
// Writing

juce::var makeObject()
{
    return juce::var (new juce::DynamicObject());
}

// The object must come from makeObject: getDynamicObject gives null for a var of another kind, and
// the result is used without a test. The value is taken by value so that callers can move whole
// arrays in.
void setProperty (juce::var& object, const juce::Identifier& key, juce::var value)
{
    object.getDynamicObject()->setProperty (key, std::move (value));
}

// The text is decoded as UTF-8 with its length given; JUCE's plain char constructor expects ASCII
// and would garble an accented title.
juce::var toJuceString (const std::string& text)
{
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

juce::var dateToVar (const LocalDate& date)
{
    return toJuceString (date.toIsoString());
}

// The words are part of the file format and must match those in difficultyFromString. Leaving out
// a default case lets a compiler warn when an enumerator is added, yet such a value would still be
// written as standard.
const char* difficultyToString (CueDifficulty difficulty)
{
    switch (difficulty)
    {
        case CueDifficulty::difficult: return "difficult";
        case CueDifficulty::complex:   return "complex";
        case CueDifficulty::standard:  break;
    }

    return "standard";
}

const char* statusToString (CueStatus status)
{
    return status == CueStatus::completed ? "completed" : "inProgress";
}

juce::var frameRateToVar (const FrameRateSetting& fps)
{
    auto object = makeObject();
    setProperty (object, keys::label, toJuceString (fps.label));
    setProperty (object, keys::framesPerSecond, fps.framesPerSecond);
    setProperty (object, keys::dropFrame, fps.dropFrame);
    return object;
}

juce::var projectInfoToVar (const ProjectInfo& info)
{
    auto object = makeObject();
    setProperty (object, keys::projectName, toJuceString (info.projectName));
    setProperty (object, keys::projectType, toJuceString (info.projectType));
    setProperty (object, keys::director, toJuceString (info.director));
    setProperty (object, keys::composer, toJuceString (info.composer));
    setProperty (object, keys::fps, frameRateToVar (info.fps));
    setProperty (object, keys::reels, (int) info.reels);
    setProperty (object, keys::startDate, dateToVar (info.startDate));
    setProperty (object, keys::deadline, dateToVar (info.deadline));
    return object;
}

// The start date and deadline are taken from the calendar itself, apart from the pair in the
// project info, so two values that differ stay different after a reload.
juce::var calendarToVar (const ScheduleCalendar& calendar)
{
    juce::Array<juce::var> days;
    days.ensureStorageAllocated ((int) calendar.getNonWorkingDays().size());

    for (const auto& day : calendar.getNonWorkingDays())
        days.add (dateToVar (day));

    auto object = makeObject();
    setProperty (object, keys::startDate, dateToVar (calendar.getStartDate()));
    setProperty (object, keys::deadline, dateToVar (calendar.getDeadline()));
    setProperty (object, keys::nonWorkingDays, std::move (days));
    return object;
}

juce::var musicalSegmentToVar (const MusicalSegment& segment)
{
    auto object = makeObject();
    setProperty (object, keys::segmentIndex, (int) segment.segmentIndex);
    setProperty (object, keys::segmentName, toJuceString (segment.segmentName));
    setProperty (object, keys::timecodeIn, toJuceString (segment.timecodeIn));
    setProperty (object, keys::timecodeOut, toJuceString (segment.timecodeOut));
    setProperty (object, keys::bpm, segment.bpm);
    setProperty (object, keys::meterNumerator, (int) segment.meterNumerator);
    setProperty (object, keys::meterDenominator, (int) segment.meterDenominator);
    setProperty (object, keys::bars, (int) segment.bars);
    setProperty (object, keys::beats, segment.beats);
    setProperty (object, keys::totalBeats, segment.totalBeats);
    setProperty (object, keys::durationSeconds, segment.durationSeconds);
    return object;
}

juce::var musicalStructureToVar (const MusicalStructure& structure)
{
    juce::Array<juce::var> segments;
    segments.ensureStorageAllocated ((int) structure.segments.size());

    for (const auto& segment : structure.segments)
        segments.add (musicalSegmentToVar (segment));

    auto object = makeObject();
    setProperty (object, keys::timecodeIn, toJuceString (structure.timecodeIn));
    setProperty (object, keys::timecodeOut, toJuceString (structure.timecodeOut));
    setProperty (object, keys::durationSeconds, structure.durationSeconds);
    setProperty (object, keys::segments, std::move (segments));
    return object;
}

juce::var cueToVar (const Cue& cue)
{
    auto object = makeObject();
    setProperty (object, keys::id, toJuceString (cue.id.toString()));
    setProperty (object, keys::cueNumber, toJuceString (cue.cueNumber));
    setProperty (object, keys::cueName, toJuceString (cue.cueName));
    setProperty (object, keys::reelNumber, (int) cue.reelNumber);
    setProperty (object, keys::timecodeIn, toJuceString (cue.timecodeIn));
    setProperty (object, keys::timecodeOut, toJuceString (cue.timecodeOut));
    setProperty (object, keys::durationSeconds, cue.durationSeconds);
    setProperty (object, keys::difficulty, difficultyToString (cue.difficulty));
    setProperty (object, keys::status, statusToString (cue.status));
    setProperty (object, keys::notes, toJuceString (cue.notes));

    // An absent structure leaves no key at all; on reading, the missing key is not an object and
    // the optional stays empty.
    if (cue.musicalStructure.has_value())
        setProperty (object, keys::musicalStructure, musicalStructureToVar (*cue.musicalStructure));

    if (cue.calculatorSession.has_value())
        setProperty (object, keys::calculatorSession, toJuceString (*cue.calculatorSession));

    return object;
}

juce::var assignmentToVar (const ScheduleAssignment& block)
{
    auto object = makeObject();
    setProperty (object, keys::cueId, toJuceString (block.cueId.toString()));
    setProperty (object, keys::startDate, dateToVar (block.startDate));
    setProperty (object, keys::endDate, dateToVar (block.endDate));
    return object;
}

// Builds the layout that projectFromDocument walks: the root holds format, formatVersion and
// project, and project holds info, scheduleCalendar, cues and scheduleAssignments. The lists keep
// the order of the model.
juce::var projectToDocument (const Project& project)
{
    juce::Array<juce::var> cues;
    cues.ensureStorageAllocated ((int) project.getCues().size());

    for (const auto& cue : project.getCues())
        cues.add (cueToVar (cue));

    juce::Array<juce::var> blocks;
    blocks.ensureStorageAllocated ((int) project.getScheduleAssignments().size());

    for (const auto& block : project.getScheduleAssignments())
        blocks.add (assignmentToVar (block));

    auto projectObject = makeObject();
    setProperty (projectObject, keys::info, projectInfoToVar (project.getInfo()));
    setProperty (projectObject, keys::scheduleCalendar, calendarToVar (project.getCalendar()));
    setProperty (projectObject, keys::cues, std::move (cues));
    setProperty (projectObject, keys::scheduleAssignments, std::move (blocks));

    auto root = makeObject();
    setProperty (root, keys::format, "com.ostrell.quorvel.project");
    // Must be an integer and a version that ProjectMigrationService accepts; raising it here alone
    // would make every newly saved document unreadable.
    setProperty (root, keys::formatVersion, 1);
    setProperty (root, keys::project, std::move (projectObject));
    return root;
}

//==============================================================================
// Reading: every member is assigned from its key, present or not, so a missing key reads as 0,
// empty text or false rather than as the model's default.

std::string textFromVar (const juce::var& value)
{
    return value.toString().toStdString();
}

// juce::var's own conversion, except where it is undefined or wraps: a double or a 64-bit
// integer beyond the int range is clamped (NaN reads as 0) instead of being cast.
std::int32_t intFromVar (const juce::var& value)
{
    // The clamp is done in 64 bits before the narrowing, so 3000000000 reads as 2147483647 instead
    // of wrapping to a negative number.
    if (value.isInt64())
        return (std::int32_t) juce::jlimit ((juce::int64) std::numeric_limits<std::int32_t>::min(),
                                            (juce::int64) std::numeric_limits<std::int32_t>::max(),
                                            static_cast<juce::int64> (value));

    if (value.isDouble())
    {
        const auto number = static_cast<double> (value);

        // NaN fails every comparison, so the clamp below could not catch it.
        if (std::isnan (number))
            return 0;

        // Both int limits are exact as doubles. Clamping first keeps the cast defined, and the
        // cast then drops the fraction: 2.9 reads as 2, -2.9 as -2 and 1e12 as 2147483647.
        return (std::int32_t) juce::jlimit ((double) std::numeric_limits<std::int32_t>::min(),
                                            (double) std::numeric_limits<std::int32_t>::max(), number);
    }

    return static_cast<int> (value);
}

// juce::var's own conversion, with two exceptions. JUCE's reading of a number from text overflows
// on a long exponent, so text is read here, as a decimal number after leading blanks, 0 when it
// holds none or one out of range. And a number too large for a double, which JUCE reads as
// infinity, reads as 0: a document cannot hold infinity, so the value would not survive a save.
double doubleFromVar (const juce::var& value)
{
    if (! value.isString())
    {
        const auto number = static_cast<double> (value);
        return std::isfinite (number) ? number : 0.0;
    }

    // This string owns the buffer that begin and end point into, so it has to stay alive until the
    // parse is done.
    const auto text = value.toString().trimStart();
    const auto* begin = text.toRawUTF8();
    const auto* end = begin + std::strlen (begin);

    // std::from_chars accepts a minus sign but not a plus, so +24 would otherwise read as 0.
    if (begin != end && *begin == '+')
        ++begin;

    double number = 0.0;
    // Parses the longest numeric prefix and ignores the locale, so "23.976 fps" gives 23.976 even
    // on a system that uses decimal commas. Text without a number, or a value such as 1e999, sets
    // an error code; the words inf and nan parse without one, which is why the number is tested
    // for being finite too.
    const auto result = std::from_chars (begin, end, number);
    return result.ec == std::errc() && std::isfinite (number) ? number : 0.0;
}

bool boolFromVar (const juce::var& value)
{
    return static_cast<bool> (value);
}

LocalDate dateFromVar (const juce::var& value)
{
    return LocalDate::fromIsoString (textFromVar (value));
}

// The match is exact, including case, and anything else becomes standard: "Complex" with a capital
// reads as standard, as does a missing key.
CueDifficulty difficultyFromString (const juce::String& text)
{
    if (text == "difficult")
        return CueDifficulty::difficult;

    if (text == "complex")
        return CueDifficulty::complex;

    return CueDifficulty::standard;
}

// Unknown or missing text reads as inProgress, so a damaged value never marks a cue as done.
CueStatus statusFromString (const juce::String& text)
{
    return text == "completed" ? CueStatus::completed : CueStatus::inProgress;
}

FrameRateSetting frameRateFromVar (const juce::var& value)
{
    FrameRateSetting fps;
    fps.label = textFromVar (getProperty (value, keys::label));
    fps.framesPerSecond = doubleFromVar (getProperty (value, keys::framesPerSecond));
    fps.dropFrame = boolFromVar (getProperty (value, keys::dropFrame));
    return fps;
}

ProjectInfo projectInfoFromVar (const juce::var& value)
{
    ProjectInfo info;
    info.projectName = textFromVar (getProperty (value, keys::projectName));
    info.projectType = textFromVar (getProperty (value, keys::projectType));
    info.director = textFromVar (getProperty (value, keys::director));
    info.composer = textFromVar (getProperty (value, keys::composer));
    info.fps = frameRateFromVar (getProperty (value, keys::fps));
    info.reels = intFromVar (getProperty (value, keys::reels));
    info.startDate = dateFromVar (getProperty (value, keys::startDate));
    info.deadline = dateFromVar (getProperty (value, keys::deadline));
    return info;
}

ScheduleCalendar calendarFromVar (const juce::var& value)
{
    std::vector<LocalDate> days;

    // getArray gives null for anything that is not an array, so a missing list reads as no
    // non-working days.
    if (const auto* list = getProperty (value, keys::nonWorkingDays).getArray())
    {
        days.reserve ((size_t) list->size());

        for (const auto& day : *list)
            days.push_back (dateFromVar (day));
    }

    ScheduleCalendar calendar;
    calendar.setStartDate (dateFromVar (getProperty (value, keys::startDate)));
    calendar.setDeadline (dateFromVar (getProperty (value, keys::deadline)));
    calendar.setNonWorkingDays (std::move (days));
    return calendar;
}

MusicalSegment musicalSegmentFromVar (const juce::var& value)
{
    MusicalSegment segment;
    segment.segmentIndex = intFromVar (getProperty (value, keys::segmentIndex));
    segment.segmentName = textFromVar (getProperty (value, keys::segmentName));
    segment.timecodeIn = textFromVar (getProperty (value, keys::timecodeIn));
    segment.timecodeOut = textFromVar (getProperty (value, keys::timecodeOut));
    segment.bpm = doubleFromVar (getProperty (value, keys::bpm));
    segment.meterNumerator = intFromVar (getProperty (value, keys::meterNumerator));
    segment.meterDenominator = intFromVar (getProperty (value, keys::meterDenominator));
    segment.bars = intFromVar (getProperty (value, keys::bars));
    segment.beats = doubleFromVar (getProperty (value, keys::beats));
    segment.totalBeats = doubleFromVar (getProperty (value, keys::totalBeats));
    segment.durationSeconds = doubleFromVar (getProperty (value, keys::durationSeconds));
    return segment;
}

MusicalStructure musicalStructureFromVar (const juce::var& value)
{
    MusicalStructure structure;
    structure.timecodeIn = textFromVar (getProperty (value, keys::timecodeIn));
    structure.timecodeOut = textFromVar (getProperty (value, keys::timecodeOut));
    structure.durationSeconds = doubleFromVar (getProperty (value, keys::durationSeconds));

    // Entries that are not objects are skipped here, which can leave fewer segments than the array
    // had entries; the cue, block and day lists keep one item per entry.
    if (const auto* segments = getProperty (value, keys::segments).getArray())
        for (const auto& segment : *segments)
            if (isObject (segment))
                structure.segments.push_back (musicalSegmentFromVar (segment));

    return structure;
}

Cue cueFromVar (const juce::var& value)
{
    Cue cue;
    cue.id = CueId::fromString (textFromVar (getProperty (value, keys::id)));
    cue.cueNumber = textFromVar (getProperty (value, keys::cueNumber));
    cue.cueName = textFromVar (getProperty (value, keys::cueName));
    cue.reelNumber = intFromVar (getProperty (value, keys::reelNumber));
    cue.timecodeIn = textFromVar (getProperty (value, keys::timecodeIn));
    cue.timecodeOut = textFromVar (getProperty (value, keys::timecodeOut));
    cue.durationSeconds = doubleFromVar (getProperty (value, keys::durationSeconds));
    cue.difficulty = difficultyFromString (getProperty (value, keys::difficulty).toString());
    cue.status = statusFromString (getProperty (value, keys::status).toString());
    cue.notes = textFromVar (getProperty (value, keys::notes));

    const auto& structure = getProperty (value, keys::musicalStructure);

    // Only an object sets the optional, so a missing key or a null means a cue without a
    // structure, not one with an empty structure.
    if (isObject (structure))
        cue.musicalStructure = musicalStructureFromVar (structure);

    auto session = textFromVar (getProperty (value, keys::calculatorSession));

    // Empty text and a missing key both mean no session, since textFromVar gives the same empty
    // string for them.
    if (! session.empty())
        cue.calculatorSession = std::move (session);

    return cue;
}

ScheduleAssignment assignmentFromVar (const juce::var& value)
{
    ScheduleAssignment block;
    block.cueId = CueId::fromString (textFromVar (getProperty (value, keys::cueId)));
    block.startDate = dateFromVar (getProperty (value, keys::startDate));
    block.endDate = dateFromVar (getProperty (value, keys::endDate));
    return block;
}

// Expects a document that has passed migration and validateDocument, as it reports nothing itself.
// It also does not look whether a block's cueId belongs to a cue; the built project goes to
// validateProject for the model rules.
Project projectFromDocument (const juce::var& document)
{
    const auto& projectValue = getProperty (document, keys::project);

    Project project;
    project.setInfo (projectInfoFromVar (getProperty (projectValue, keys::info)));
    project.setCalendar (calendarFromVar (getProperty (projectValue, keys::scheduleCalendar)));

    std::vector<Cue> cues;

    if (const auto* list = getProperty (projectValue, keys::cues).getArray())
    {
        cues.reserve ((size_t) list->size());

        // Each entry becomes a cue whatever its kind, so the count seen by the model check equals
        // the length of the list.
        for (const auto& cue : *list)
            cues.push_back (cueFromVar (cue));
    }

    project.setCues (std::move (cues));

    std::vector<ScheduleAssignment> blocks;

    if (const auto* list = getProperty (projectValue, keys::scheduleAssignments).getArray())
    {
        blocks.reserve ((size_t) list->size());

        for (const auto& block : *list)
            blocks.push_back (assignmentFromVar (block));
    }

    project.setScheduleAssignments (std::move (blocks));
    return project;
}

void appendAll (ProjectValidationResult& result, const ProjectValidationResult& found)
{
    for (const auto& message : found.errors)
        result.addError (message);
}
} // namespace

juce::String ProjectSerializer::serializeToJson (const Project& project) const
{
    return JsonWriter::toString (projectToDocument (project), JsonWriter::Layout::singleLine);
}

bool ProjectSerializer::deserializeFromJson (const juce::String& text, Project& project, ProjectValidationResult& result) const
{
    // The view borrows the UTF-8 buffer of text, which outlives the nested call. It ends at the
    // first null byte, which is also where a juce::String ends.
    const auto* raw = text.toRawUTF8();
    return deserializeFromJson (std::string_view (raw, std::strlen (raw)), project, result);
}

// Runs the steps in a fixed order and stops at the first that fails, so messages of two steps are
// never mixed: a wrong formatVersion is reported without a list of field errors that might only
// follow from it.
bool ProjectSerializer::deserializeFromJson (std::string_view bytes, Project& project, ProjectValidationResult& result) const
{
    const auto read = JsonReader::readUtf8 (bytes);

    if (! read.succeeded())
    {
        result.addError (read.error);
        return false;
    }

    const auto& parsed = read.value;

    ProjectMigrationService migration;
    // A result of its own, because the caller's may already hold messages; testing that one would
    // take an old error for a refusal of this document.
    ProjectValidationResult migrationResult;
    const auto document = migration.migrateToCurrentVersion (parsed, migrationResult);

    if (! migrationResult.isValid())
    {
        appendAll (result, migrationResult);
        return false;
    }

    ProjectValidator validator;
    // Checks the raw document before anything is converted. After conversion a missing number and
    // a stored 0 look the same, so this is the last point at which they can be told apart.
    const auto documentResult = validator.validateDocument (document);

    if (! documentResult.isValid())
    {
        appendAll (result, documentResult);
        return false;
    }

    auto built = projectFromDocument (document);
    // This second check sees the typed values, after dates have been parsed and integers clamped.
    const auto modelResult = validator.validateProject (built);

    if (! modelResult.isValid())
    {
        appendAll (result, modelResult);
        return false;
    }

    // The only write to the caller's project, reached with no step left that can refuse.
    project = std::move (built);
    return true;
}

} // namespace quorvel
