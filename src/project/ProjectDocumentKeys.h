/*
 * Gives the code that reads and writes project documents one shared set of property names, plus
 * two helpers for looking into parsed JSON without type checks at each call. The strings are the
 * names used in the document itself, so changing one changes the file format, while renaming a
 * constant does not.
 */
#pragma once

#include <juce_core/juce_core.h>

namespace quorvel::projectKeys
{

// The keys of the project document, made once: an Identifier built from text goes through
// JUCE's global string pool, while comparing two is a pointer comparison.
inline const juce::Identifier format { "format" };
// classifyLoadFailure in ProjectFileService.cpp searches error messages for this same text through
// its own literal, so a change here does not carry over to it.
inline const juce::Identifier formatVersion { "formatVersion" };
inline const juce::Identifier project { "project" };

inline const juce::Identifier info { "info" };
inline const juce::Identifier scheduleCalendar { "scheduleCalendar" };
inline const juce::Identifier cues { "cues" };
inline const juce::Identifier scheduleAssignments { "scheduleAssignments" };

inline const juce::Identifier projectName { "projectName" };
inline const juce::Identifier projectType { "projectType" };
inline const juce::Identifier director { "director" };
inline const juce::Identifier composer { "composer" };
inline const juce::Identifier fps { "fps" };
inline const juce::Identifier reels { "reels" };
inline const juce::Identifier startDate { "startDate" };
inline const juce::Identifier deadline { "deadline" };

inline const juce::Identifier label { "label" };
inline const juce::Identifier framesPerSecond { "framesPerSecond" };
inline const juce::Identifier dropFrame { "dropFrame" };

inline const juce::Identifier nonWorkingDays { "nonWorkingDays" };

inline const juce::Identifier id { "id" };
inline const juce::Identifier cueNumber { "cueNumber" };
inline const juce::Identifier cueName { "cueName" };
inline const juce::Identifier reelNumber { "reelNumber" };
inline const juce::Identifier timecodeIn { "timecodeIn" };
inline const juce::Identifier timecodeOut { "timecodeOut" };
inline const juce::Identifier durationSeconds { "durationSeconds" };
inline const juce::Identifier difficulty { "difficulty" };
inline const juce::Identifier status { "status" };
inline const juce::Identifier notes { "notes" };
inline const juce::Identifier musicalStructure { "musicalStructure" };
inline const juce::Identifier calculatorSession { "calculatorSession" };

inline const juce::Identifier segments { "segments" };
inline const juce::Identifier segmentIndex { "segmentIndex" };
inline const juce::Identifier segmentName { "segmentName" };
inline const juce::Identifier bpm { "bpm" };
inline const juce::Identifier meterNumerator { "meterNumerator" };
inline const juce::Identifier meterDenominator { "meterDenominator" };
inline const juce::Identifier bars { "bars" };
inline const juce::Identifier beats { "beats" };
inline const juce::Identifier totalBeats { "totalBeats" };

inline const juce::Identifier cueId { "cueId" };
inline const juce::Identifier endDate { "endDate" };

// A JSON object; juce::var::isObject is true for arrays too.
inline bool isObject (const juce::var& value)
{
    // The result is null for arrays, plain values and void alike, so a missing value also counts
    // as no object.
    return value.getDynamicObject() != nullptr;
}

// The key's value when the value holds an object, else a void value (also for a missing key).
inline const juce::var& getProperty (const juce::var& value, const juce::Identifier& key)
{
    // Static, because the function returns a reference and a local value would be gone by then.
    static const juce::var missing;

    // A found value is returned by reference into the object's own properties, so the reference
    // must not be used after the object is released or its properties change.
    if (auto* object = value.getDynamicObject())
        if (auto* found = object->getProperties().getVarPointer (key))
            return *found;

    // A void value can be passed straight back in, so nested lookups need no check in between. A
    // key stored with a void value looks the same as a missing one.
    return missing;
}

} // namespace quorvel::projectKeys
