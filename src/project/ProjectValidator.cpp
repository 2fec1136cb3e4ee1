/*
 * Checks a project in two forms, as parsed JSON and as a Project object, and gathers a message for
 * every fault it finds. The JSON check descends from the root through info, calendar, cues and
 * schedule blocks, and a helper whose own container is of the wrong kind adds one message and
 * returns, so the members inside are not reported as well. In both forms the cues must be walked
 * before the blocks, because the cue pass fills the id set in which the block pass looks up its
 * references. The result and that set are locals of one call, so nothing carries over to the next.
 */
#include "project/ProjectValidator.h"

#include "project/ProjectDocumentKeys.h"

#include <cmath>
#include <unordered_set>

namespace quorvel
{
namespace
{
namespace keys = projectKeys;
using projectKeys::getProperty;
using projectKeys::isObject;

// The type test comes first because toString would turn a number such as 12 into acceptable text.
// Trimming serves the test alone: a string of spaces is refused, but callers go on using the
// untrimmed value.
bool isNonEmptyString (const juce::var& value)
{
    return value.isString() && value.toString().trim().isNotEmpty();
}

// A number too large for a double reads as infinity, which no JSON writer can put back: such a
// document would load and then never save, so it counts as holding no number.
bool isNumber (const juce::var& value)
{
    // Both kinds are needed because JSON gives 24 as an integer and 23.976 as a double. Booleans
    // and numeric strings such as "24" are refused.
    return value.isInt() || value.isInt64() || (value.isDouble() && std::isfinite (static_cast<double> (value)));
}

// Failure is signalled only through isValid() on the returned date, so callers must ask before
// comparing it.
LocalDate parseDate (const juce::var& value)
{
    if (! value.isString())
        return {};

    return LocalDate::fromIsoString (value.toString().toStdString());
}

// The message names the key after the path of the object holding it.
void requireString (ProjectValidationResult& result, const juce::var& object, const juce::Identifier& key,
                    const std::string& objectPath)
{
    if (! isNonEmptyString (getProperty (object, key)))
        result.addError (objectPath + "." + key.toString().toStdString() + " is required and must be a non-empty string.");
}

// The date, or the empty date after adding the message.
LocalDate requireDate (ProjectValidationResult& result, const juce::var& object, const juce::Identifier& key,
                       const std::string& objectPath)
{
    const auto date = parseDate (getProperty (object, key));

    if (! date.isValid())
        result.addError (objectPath + "." + key.toString().toStdString() + " is required and must be an ISO date.");

    // Returned even when invalid, so that the caller can leave out its start and end comparison.
    return date;
}

// The comparison is exact and case-sensitive: "Standard" is refused.
bool isValidDifficulty (const juce::String& text)
{
    return text == "standard" || text == "difficult" || text == "complex";
}

bool isValidStatus (const juce::String& text)
{
    return text == "inProgress" || text == "completed";
}

// A whole number that JUCE read as a 64-bit integer because it does not fit an int.
bool isBeyondInt (const juce::var& value)
{
    return value.isInt64();
}

// The type test guards the conversion, which would also make an integer out of the string "3". A
// value written as 2.0 is a double and is refused too.
bool isIntegerOfAtLeastOne (const juce::var& value)
{
    return value.isInt() && static_cast<int> (value) >= 1;
}

void validateInfo (ProjectValidationResult& result, const juce::var& info)
{
    if (! isObject (info))
    {
        result.addError ("project.info is required and must be an object.");
        return;
    }

    requireString (result, info, keys::projectName, "project.info");
    requireString (result, info, keys::projectType, "project.info");
    requireString (result, info, keys::director, "project.info");
    requireString (result, info, keys::composer, "project.info");

    const auto startDate = requireDate (result, info, keys::startDate, "project.info");
    const auto deadline = requireDate (result, info, keys::deadline, "project.info");

    // Asked first because a 64-bit value fails the other test as well: 3000000000 would otherwise
    // be reported as not being at least 1.
    if (isBeyondInt (getProperty (info, keys::reels)))
        result.addError ("project.info.reels is out of range.");
    else if (! isIntegerOfAtLeastOne (getProperty (info, keys::reels)))
        result.addError ("project.info.reels is required and must be at least 1.");

    // Compared only when both dates parsed, so that one unreadable date does not bring a second
    // message about order. Equal dates pass, which allows a project of a single day.
    if (startDate.isValid() && deadline.isValid() && deadline < startDate)
        result.addError ("project.info.deadline must be on or after project.info.startDate.");

    // The frame rate comes last because the early return below leaves the whole function; a check
    // placed after it would be skipped whenever fps is not an object.
    const auto& fps = getProperty (info, keys::fps);

    if (! isObject (fps))
    {
        result.addError ("project.info.fps is required and must be an object.");
        return;
    }

    requireString (result, fps, keys::label, "project.info.fps");

    const auto& framesPerSecond = getProperty (fps, keys::framesPerSecond);

    // isNumber has to stay on the left, since it keeps the conversion away from strings and
    // missing values. Zero is refused here, unlike for a cue's duration.
    if (! isNumber (framesPerSecond) || ! (static_cast<double> (framesPerSecond) > 0.0))
        result.addError ("project.info.fps.framesPerSecond must be a positive number.");

    if (! getProperty (fps, keys::dropFrame).isBool())
        result.addError ("project.info.fps.dropFrame must be a boolean.");
}

void validateCalendar (ProjectValidationResult& result, const juce::var& calendar)
{
    if (! isObject (calendar))
    {
        result.addError ("project.scheduleCalendar is required and must be an object.");
        return;
    }

    const auto startDate = requireDate (result, calendar, keys::startDate, "project.scheduleCalendar");
    const auto deadline = requireDate (result, calendar, keys::deadline, "project.scheduleCalendar");

    if (startDate.isValid() && deadline.isValid() && deadline < startDate)
        result.addError ("project.scheduleCalendar.deadline must be on or after project.scheduleCalendar.startDate.");

    // getArray gives null for anything but an array, so a missing list and one of the wrong type
    // get the same message. An empty array passes: a calendar may have no days off.
    const auto* days = getProperty (calendar, keys::nonWorkingDays).getArray();

    if (days == nullptr)
    {
        result.addError ("project.scheduleCalendar.nonWorkingDays is required and must be an array.");
        return;
    }

    for (const auto& day : *days)
        if (! parseDate (day).isValid())
            result.addError ("project.scheduleCalendar.nonWorkingDays contains an invalid ISO date.");
}

// The prefix is the cue's place in the document, such as project.cues[3], and starts each message.
// cueIds is both read and filled: it holds the ids of the cues checked before this one.
void validateCue (ProjectValidationResult& result, const juce::var& cue, const std::string& prefix,
                  std::unordered_set<std::string>& cueIds)
{
    if (! isObject (cue))
    {
        result.addError (prefix + " must be an object.");
        return;
    }

    const auto& id = getProperty (cue, keys::id);

    if (isNonEmptyString (id))
    {
        // insert reports false when the id is already there, so the first holder of an id is never
        // blamed: three cues sharing one id give two messages, for the second and the third.
        if (! cueIds.insert (id.toString().toStdString()).second)
            result.addError (prefix + ".id duplicates another cue ID.");
    }
    else
    {
        result.addError (prefix + ".id is required and must be a non-empty string.");
    }

    requireString (result, cue, keys::cueName, prefix);
    requireString (result, cue, keys::timecodeIn, prefix);
    requireString (result, cue, keys::timecodeOut, prefix);

    if (isBeyondInt (getProperty (cue, keys::reelNumber)))
        result.addError (prefix + ".reelNumber is out of range.");
    else if (! isIntegerOfAtLeastOne (getProperty (cue, keys::reelNumber)))
        result.addError (prefix + ".reelNumber must be at least 1.");

    const auto& duration = getProperty (cue, keys::durationSeconds);

    // Zero is a valid duration.
    if (! isNumber (duration) || static_cast<double> (duration) < 0.0)
        result.addError (prefix + ".durationSeconds must be a non-negative number.");

    const auto& difficulty = getProperty (cue, keys::difficulty);

    if (! difficulty.isString() || ! isValidDifficulty (difficulty.toString()))
        result.addError (prefix + ".difficulty must be standard, difficult, or complex.");

    const auto& status = getProperty (cue, keys::status);

    if (! status.isString() || ! isValidStatus (status.toString()))
        result.addError (prefix + ".status must be inProgress or completed.");

    // Notes may be empty, so only the type is tested, but the value has to be a string.
    if (! getProperty (cue, keys::notes).isString())
        result.addError (prefix + ".notes must be a string.");
}

void validateAssignment (ProjectValidationResult& result, const juce::var& block, const std::string& prefix,
                         const std::unordered_set<std::string>& cueIds)
{
    if (! isObject (block))
    {
        result.addError (prefix + " must be an object.");
        return;
    }

    const auto& cueId = getProperty (block, keys::cueId);

    if (isNonEmptyString (cueId))
    {
        // An empty set means that no cue had a usable id, which has already been reported, whether
        // the list was missing, empty or full of faulty cues. Without this test every block would
        // add a further message with the same cause.
        if (! cueIds.empty() && cueIds.count (cueId.toString().toStdString()) == 0)
            result.addError (prefix + ".cueId does not match any project cue.");
    }
    else
    {
        result.addError (prefix + ".cueId is required and must be a non-empty string.");
    }

    const auto startDate = requireDate (result, block, keys::startDate, prefix);
    const auto endDate = requireDate (result, block, keys::endDate, prefix);

    // The end date belongs to the block, so equal dates are valid and mean one day.
    if (startDate.isValid() && endDate.isValid() && endDate < startDate)
        result.addError (prefix + ".endDate must be on or after startDate.");
}

// Indexes count from zero, as in the JSON array: the first cue is project.cues[0].
std::string indexedPrefix (const char* list, int index)
{
    return std::string (list) + "[" + std::to_string (index) + "]";
}
} // namespace

ProjectValidationResult ProjectValidator::validateDocument (const juce::var& document) const
{
    ProjectValidationResult result;

    if (! isObject (document))
    {
        result.addError ("Document root must be a JSON object.");
        return result;
    }

    const auto& format = getProperty (document, keys::format);

    // A wrong format or version does not end the check; the content below is still examined, and
    // its faults join the same result.
    if (! format.isString() || format.toString() != "com.ostrell.quorvel.project")
        result.addError ("Document format is not supported.");

    const auto& version = getProperty (document, keys::formatVersion);

    if (! version.isInt() || static_cast<int> (version) != 1)
        result.addError ("Document formatVersion is not supported.");

    const auto& project = getProperty (document, keys::project);

    if (! isObject (project))
    {
        result.addError ("project is required and must be an object.");
        return result;
    }

    validateInfo (result, getProperty (project, keys::info));
    validateCalendar (result, getProperty (project, keys::scheduleCalendar));

    std::unordered_set<std::string> cueIds;

    if (const auto* cues = getProperty (project, keys::cues).getArray())
    {
        if (cues->isEmpty())
            result.addError ("project.cues must contain at least one cue.");

        for (int i = 0; i < cues->size(); ++i)
            validateCue (result, cues->getReference (i), indexedPrefix ("project.cues", i), cueIds);
    }
    else
    {
        result.addError ("project.cues is required and must be an array.");
    }

    // The list must exist but may be empty, since a project need not have scheduled cues.
    const auto* blocks = getProperty (project, keys::scheduleAssignments).getArray();

    if (blocks == nullptr)
    {
        result.addError ("project.scheduleAssignments is required and must be an array.");
        return result;
    }

    for (int i = 0; i < blocks->size(); ++i)
        validateAssignment (result, blocks->getReference (i), indexedPrefix ("project.scheduleAssignments", i), cueIds);

    return result;
}

// Works on typed values, so only their content is tested. Unlike the document check, it accepts a
// project without cues.
ProjectValidationResult ProjectValidator::validateProject (const Project& project) const
{
    ProjectValidationResult result;
    const auto& info = project.getInfo();

    if (info.projectName.empty())
        result.addError ("Project name is required.");
    if (info.projectType.empty())
        result.addError ("Project type is required.");
    if (info.director.empty())
        result.addError ("Director is required.");
    if (info.composer.empty())
        result.addError ("Composer is required.");
    if (info.reels < 1)
        result.addError ("Project reels must be at least 1.");

    if (! info.startDate.isValid())
        result.addError ("Project start date is invalid.");
    if (! info.deadline.isValid())
        result.addError ("Project deadline is invalid.");
    if (info.startDate.isValid() && info.deadline.isValid() && info.deadline < info.startDate)
        result.addError ("Project deadline must be on or after the start date.");

    // Written as "not greater than zero" so that NaN fails too; a test for <= 0.0 would let it
    // through.
    if (info.fps.label.empty() || ! (info.fps.framesPerSecond > 0.0))
        result.addError ("Project FPS setting is invalid.");

    if (! project.getCalendar().hasValidDateRange())
        result.addError ("Schedule calendar date range is invalid.");

    std::unordered_set<std::string> cueIds;

    for (const auto& cue : project.getCues())
    {
        if (! cue.id.isValid())
        {
            result.addError ("Cue ID is required.");
            // The messages below quote the id to name the cue, so a cue without one gets this
            // message alone.
            continue;
        }

        const auto& id = cue.id.toString();

        if (! cueIds.insert (id).second)
            result.addError ("Cue ID '" + id + "' is duplicated.");

        if (cue.cueName.empty())
            result.addError ("Cue '" + id + "' is missing a cue name.");
        if (cue.reelNumber < 1)
            result.addError ("Cue '" + id + "' has an invalid reel number.");
        if (cue.timecodeIn.empty() || cue.timecodeOut.empty())
            result.addError ("Cue '" + id + "' is missing timecode values.");
        if (cue.durationSeconds < 0.0)
            result.addError ("Cue '" + id + "' has a negative duration.");
    }

    // A block adds at most one message, the date range taking precedence over the cue reference.
    // There is no exception for an empty id set here: without cues, each block with a valid range
    // is reported.
    for (const auto& block : project.getScheduleAssignments())
    {
        if (! block.hasValidDateRange())
            result.addError ("Schedule assignment has an invalid date range.");
        else if (cueIds.count (block.cueId.toString()) == 0)
            result.addError ("Schedule assignment references missing cue ID '" + block.cueId.toString() + "'.");
    }

    return result;
}

} // namespace quorvel
