/*
 * Checks both sides of the validator: the raw JSON document before it becomes a project, and the
 * project model itself. Both tests are tables in which a case edits a valid starting point and
 * lists the messages it expects. The whole list is compared, so a missing, extra or reordered
 * message fails the case. Because several faults may be reported together, the lists also show
 * which checks are skipped once an outer value is unusable.
 */
#include <gtest/gtest.h>

#include "project/ProjectSerializer.h"
#include "project/ProjectTestData.h"
#include "project/ProjectValidator.h"

namespace quorvel
{
namespace
{
using namespace quorvel::testing;
using Messages = std::vector<std::string>;

// Cue-1 has a musical structure and cue-2 has none, and both schedule blocks belong to cue-1. That
// is why a case that spoils cue-1's id expects two extra messages about unmatched blocks.
juce::var validDocument()
{
    return parse (ProjectSerializer().serializeToJson (makeValidProject (2)));
}

// Walks down from the root and returns the object at the end of the path for editing in place. A
// key made of digits is an array index, so project, cues, 1 leads to the second cue. Every step
// must exist and the last must be an object, because the pointers are not checked.
juce::DynamicObject& at (juce::var& document, std::initializer_list<const char*> path)
{
    auto* value = &document;

    for (const auto* key : path)
        value = juce::String (key).containsOnly ("0123456789")
                    ? &value->getArray()->getReference (juce::String (key).getIntValue())
                    : value->getDynamicObject()->getProperties().getVarPointer (key);

    return *value->getDynamicObject();
}
} // namespace

TEST (ProjectValidator, DocumentCheckNamesEveryFaultInOrder)
{
    // The name is printed when a case fails; messages holds the full expected list, in order, and
    // is empty for a valid document.
    struct Case
    {
        const char* name;
        std::function<void (juce::var&)> edit;
        Messages messages;
    };

    const Case cases[] = {
        { "valid", [] (juce::var&) {}, {} },
        { "array root", [] (juce::var& d) { d = parse ("[]"); }, { "Document root must be a JSON object." } },
        { "format, version and project", [] (juce::var& d)
          {
              // The check collects faults instead of stopping at the first. With project gone,
              // nothing is said about the members it should have held.
              d.getDynamicObject()->setProperty ("format", "other");
              d.getDynamicObject()->setProperty ("formatVersion", 2);
              d.getDynamicObject()->removeProperty ("project");
          },
          { "Document format is not supported.", "Document formatVersion is not supported.",
            "project is required and must be an object." } },
        { "version 1.0", [] (juce::var& d) { d.getDynamicObject()->setProperty ("formatVersion", 1.0); },
          { "Document formatVersion is not supported." } },
        { "project is an array", [] (juce::var& d) { d.getDynamicObject()->setProperty ("project", parse ("[]")); },
          { "project is required and must be an object." } },
        { "info texts", [] (juce::var& d)
          {
              // Four ways to lack a text: blanks only, a number, no member at all, and an empty
              // string. All give the same kind of message, so blanks do not count as content.
              at (d, { "project", "info" }).setProperty ("projectName", "   ");
              at (d, { "project", "info" }).setProperty ("projectType", 5);
              at (d, { "project", "info" }).removeProperty ("director");
              at (d, { "project", "info" }).setProperty ("composer", "");
          },
          { "project.info.projectName is required and must be a non-empty string.",
            "project.info.projectType is required and must be a non-empty string.",
            "project.info.director is required and must be a non-empty string.",
            "project.info.composer is required and must be a non-empty string." } },
        { "info dates, reels and order", [] (juce::var& d)
          {
              at (d, { "project", "info" }).setProperty ("startDate", "2026-07-02");
              at (d, { "project", "info" }).setProperty ("deadline", "2026-07-01");
              // 1.0 is not below 1 but is still refused, since the JSON number has to be of an
              // integer kind. The message about reels comes before the one about date order.
              at (d, { "project", "info" }).setProperty ("reels", 1.0);
          },
          { "project.info.reels is required and must be at least 1.",
            "project.info.deadline must be on or after project.info.startDate." } },
        { "invalid start date gives no order message", [] (juce::var& d)
          {
              // The text has the ISO shape, but February has no 30th day. The deadline is earlier
              // than that start, yet order is compared only when both dates are valid, so one
              // message is expected.
              at (d, { "project", "info" }).setProperty ("startDate", "2026-02-30");
              at (d, { "project", "info" }).setProperty ("deadline", "2026-01-01");
          },
          { "project.info.startDate is required and must be an ISO date." } },
        { "frame rate", [] (juce::var& d)
          {
              // Values are not converted: the string "24" is no number and the integer 0 is no
              // boolean.
              at (d, { "project", "info", "fps" }).setProperty ("label", " ");
              at (d, { "project", "info", "fps" }).setProperty ("framesPerSecond", "24");
              at (d, { "project", "info", "fps" }).setProperty ("dropFrame", 0);
          },
          { "project.info.fps.label is required and must be a non-empty string.",
            "project.info.fps.framesPerSecond must be a positive number.",
            "project.info.fps.dropFrame must be a boolean." } },
        { "zero frame rate", [] (juce::var& d) { at (d, { "project", "info", "fps" }).setProperty ("framesPerSecond", 0); },
          { "project.info.fps.framesPerSecond must be a positive number." } },
        { "info and calendar missing", [] (juce::var& d)
          {
              // A string in place of info and an absent calendar are reported once each, without
              // messages for the members inside them.
              at (d, { "project" }).setProperty ("info", "x");
              at (d, { "project" }).removeProperty ("scheduleCalendar");
          },
          { "project.info is required and must be an object.",
            "project.scheduleCalendar is required and must be an object." } },
        { "fps missing", [] (juce::var& d) { at (d, { "project", "info" }).removeProperty ("fps"); },
          { "project.info.fps is required and must be an object." } },
        { "calendar", [] (juce::var& d)
          {
              at (d, { "project", "scheduleCalendar" }).setProperty ("startDate", "2026-09-30");
              at (d, { "project", "scheduleCalendar" }).setProperty ("deadline", "2026-07-01");
              // Of the four entries, "x" and the number 20260702 are refused, one message each.
              // The repeated 2026-07-01 passes, so duplicates are allowed here.
              at (d, { "project", "scheduleCalendar" }).setProperty ("nonWorkingDays", parse ("[\"2026-07-01\", \"x\", 20260702, \"2026-07-01\"]"));
          },
          { "project.scheduleCalendar.deadline must be on or after project.scheduleCalendar.startDate.",
            "project.scheduleCalendar.nonWorkingDays contains an invalid ISO date.",
            "project.scheduleCalendar.nonWorkingDays contains an invalid ISO date." } },
        { "calendar dates and days missing", [] (juce::var& d)
          {
              at (d, { "project", "scheduleCalendar" }).removeProperty ("startDate");
              // Month and day need two digits, so 2026-7-1 is not accepted as an ISO date. With no
              // valid pair of dates, the order message is left out.
              at (d, { "project", "scheduleCalendar" }).setProperty ("deadline", "2026-7-1");
              at (d, { "project", "scheduleCalendar" }).setProperty ("nonWorkingDays", "2026-07-01");
          },
          { "project.scheduleCalendar.startDate is required and must be an ISO date.",
            "project.scheduleCalendar.deadline is required and must be an ISO date.",
            "project.scheduleCalendar.nonWorkingDays is required and must be an array." } },
        { "no cues: blocks are not matched", [] (juce::var& d)
          {
              at (d, { "project" }).setProperty ("cues", parse ("[]"));
              // The block names a cue that does not exist, but with an empty cue list only the
              // list itself is reported. The next case, where cues is an object, likewise expects
              // no messages about blocks.
              at (d, { "project", "scheduleAssignments", "0" }).setProperty ("cueId", "nobody");
          },
          { "project.cues must contain at least one cue." } },
        { "cues not an array", [] (juce::var& d) { at (d, { "project" }).setProperty ("cues", parse ("{}")); },
          { "project.cues is required and must be an array." } },
        { "every cue fault", [] (juce::var& d)
          {
              auto& cue = at (d, { "project", "cues", "1" });
              // Repeats the id of the first cue. The blocks still find cue-1 there, so no message
              // about them follows.
              cue.setProperty ("id", "cue-1");
              cue.setProperty ("cueName", "");
              cue.removeProperty ("timecodeIn");
              cue.setProperty ("timecodeOut", 1);
              cue.setProperty ("reelNumber", 0);
              cue.setProperty ("durationSeconds", -0.5);
              // Difficulty names are case-sensitive: "Difficult" with a capital is refused.
              cue.setProperty ("difficulty", "Difficult");
              cue.setProperty ("status", "done");
              // An empty var stands for null, which is not accepted as a string, whereas the empty
              // string in the next case is.
              cue.setProperty ("notes", juce::var());
          },
          { "project.cues[1].id duplicates another cue ID.", "project.cues[1].cueName is required and must be a non-empty string.",
            "project.cues[1].timecodeIn is required and must be a non-empty string.",
            "project.cues[1].timecodeOut is required and must be a non-empty string.",
            "project.cues[1].reelNumber must be at least 1.", "project.cues[1].durationSeconds must be a non-negative number.",
            "project.cues[1].difficulty must be standard, difficult, or complex.",
            "project.cues[1].status must be inProgress or completed.", "project.cues[1].notes must be a string." } },
        { "cue kinds", [] (juce::var& d)
          {
              auto& cue = at (d, { "project", "cues", "0" });
              // Without this id no cue matches the blocks on cue-1, which adds the last two
              // messages.
              cue.removeProperty ("id");
              cue.setProperty ("reelNumber", "1");
              cue.setProperty ("durationSeconds", "75");
              cue.setProperty ("difficulty", 1);
              cue.setProperty ("status", true);
              // cueNumber and musicalStructure may be absent: neither removal adds a message.
              cue.removeProperty ("cueNumber");
              cue.removeProperty ("musicalStructure");
              cue.setProperty ("notes", "");
          },
          { "project.cues[0].id is required and must be a non-empty string.", "project.cues[0].reelNumber must be at least 1.",
            "project.cues[0].durationSeconds must be a non-negative number.",
            "project.cues[0].difficulty must be standard, difficult, or complex.",
            "project.cues[0].status must be inProgress or completed.",
            "project.scheduleAssignments[0].cueId does not match any project cue.",
            "project.scheduleAssignments[1].cueId does not match any project cue." } },
        { "ids differing by a blank are different", [] (juce::var& d)
          {
              // Ids are compared as they stand, without trimming, so a leading blank makes a
              // different id. The zero duration set below is the lowest value allowed.
              at (d, { "project", "cues", "1" }).setProperty ("id", " cue-1");
              at (d, { "project", "cues", "1" }).setProperty ("durationSeconds", 0);
          },
          {} },
        { "cue is a string", [] (juce::var& d) { d["project"]["cues"].getArray()->set (0, "cue"); },
          { "project.cues[0] must be an object.", "project.scheduleAssignments[0].cueId does not match any project cue.",
            "project.scheduleAssignments[1].cueId does not match any project cue." } },
        { "block on an unknown cue, dates still checked", [] (juce::var& d)
          {
              auto& block = at (d, { "project", "scheduleAssignments", "0" });
              // An unmatched cue does not end the check of its block: the reversed dates are
              // reported as well. The second block still belongs to cue-1 and adds nothing.
              block.setProperty ("cueId", "cue-9");
              block.setProperty ("startDate", "2026-07-10");
              block.setProperty ("endDate", "2026-07-09");
          },
          { "project.scheduleAssignments[0].cueId does not match any project cue.",
            "project.scheduleAssignments[0].endDate must be on or after startDate." } },
        { "block faults", [] (juce::var& d)
          {
              // A blank cueId is reported as missing and not also as unmatched.
              at (d, { "project", "scheduleAssignments", "0" }).setProperty ("cueId", "  ");
              at (d, { "project", "scheduleAssignments", "0" }).removeProperty ("endDate");
              // Replaces the second block with a plain number, which gives a single message for
              // that entry.
              d["project"]["scheduleAssignments"].getArray()->set (1, 7);
          },
          { "project.scheduleAssignments[0].cueId is required and must be a non-empty string.",
            "project.scheduleAssignments[0].endDate is required and must be an ISO date.",
            "project.scheduleAssignments[1] must be an object." } },
        { "blocks missing", [] (juce::var& d) { at (d, { "project" }).removeProperty ("scheduleAssignments"); },
          { "project.scheduleAssignments is required and must be an array." } },
    };

    for (const auto& c : cases)
    {
        // Built anew for each case. Copies of a juce::var share the same underlying object, so
        // editing a copy of one common document would carry the damage into later cases.
        auto document = validDocument();
        c.edit (document);
        EXPECT_EQ (ProjectValidator().validateDocument (document).errors, c.messages) << c.name;
    }
}

// The model check words its messages for people and names cues by id instead of by JSON path. It
// is more lenient in places: a name of blanks passes, and a project without cues is accepted.
TEST (ProjectValidator, ModelCheckSpeaksPlainlyAndNamesCues)
{
    struct Case
    {
        const char* name;
        std::function<void (Project&)> edit;
        Messages messages;
    };

    // The default project gets no message about reels or frame rate, so the defaults for those two
    // pass. Its invalid dates are each reported, but no order message follows.
    const Case cases[] = {
        { "valid", [] (Project&) {}, {} },
        { "default project", [] (Project& p) { p = Project(); },
          { "Project name is required.", "Project type is required.", "Director is required.", "Composer is required.",
            "Project start date is invalid.", "Project deadline is invalid.", "Schedule calendar date range is invalid." } },
        { "info", [] (Project& p)
          {
              p.getInfo().reels = 0;
              // One day before the project's start on 1 July 2026.
              p.getInfo().deadline = date (2026, 6, 30);
              p.getInfo().fps.framesPerSecond = 0.0;
              // A default LocalDate is invalid, and the calendar reports its whole range with one
              // message, not a date of its own.
              p.getCalendar().setDeadline (LocalDate());
          },
          { "Project reels must be at least 1.", "Project deadline must be on or after the start date.",
            "Project FPS setting is invalid.", "Schedule calendar date range is invalid." } },
        { "empty label", [] (Project& p) { p.getInfo().fps.label.clear(); }, { "Project FPS setting is invalid." } },
        { "cues", [] (Project& p)
          {
              auto& cues = p.getCues();
              // A cue without an id gets that one message only; its cleared name, set on the next
              // line, is not mentioned.
              cues[0].id = CueId();
              cues[0].cueName.clear();
              // The second cue takes the third one's id, so its faults are listed under 'cue-3'.
              // The duplicate is reported after them, when the third cue is reached. No cue-1
              // remains, hence the two messages about the fixture's own blocks.
              cues[1].id = cues[2].id;
              cues[1].cueName.clear();
              cues[1].reelNumber = 0;
              cues[1].timecodeIn.clear();
              cues[1].timecodeOut.clear();
              cues[1].durationSeconds = -1.0;
          },
          { "Cue ID is required.", "Cue 'cue-3' is missing a cue name.", "Cue 'cue-3' has an invalid reel number.",
            "Cue 'cue-3' is missing timecode values.", "Cue 'cue-3' has a negative duration.", "Cue ID 'cue-3' is duplicated.",
            "Schedule assignment references missing cue ID 'cue-1'.", "Schedule assignment references missing cue ID 'cue-1'." } },
        { "blank name passes", [] (Project& p) { p.getCues()[0].cueName = "   "; }, {} },
        { "blocks", [] (Project& p)
          {
              p.addScheduleAssignment ({ CueId::fromString ("x"), date (2026, 7, 1), date (2026, 7, 2) });
              // The cue exists but the end lies a day before the start, so only the range is
              // reported. The block with an empty id, added next, gives the same range message
              // although its dates are in order.
              p.addScheduleAssignment ({ CueId::fromString ("cue-2"), date (2026, 7, 3), date (2026, 7, 2) });
              p.addScheduleAssignment ({ CueId(), date (2026, 7, 1), date (2026, 7, 2) });
          },
          { "Schedule assignment references missing cue ID 'x'.", "Schedule assignment has an invalid date range.",
            "Schedule assignment has an invalid date range." } },
        { "no cues is fine here", [] (Project& p)
          {
              p.setCues ({});
              // Replaces the two fixture blocks, so one message is expected. Unlike the document
              // check, the model check still matches blocks when there are no cues.
              p.setScheduleAssignments ({ { CueId::fromString ("x"), date (2026, 7, 1), date (2026, 7, 1) } });
          },
          { "Schedule assignment references missing cue ID 'x'." } },
    };

    for (const auto& c : cases)
    {
        // Three cues are needed, as the cue case reaches index 2. A fresh project per case keeps
        // the edits apart.
        auto project = makeValidProject (3);
        c.edit (project);
        EXPECT_EQ (ProjectValidator().validateProject (project).errors, c.messages) << c.name;
    }
}

} // namespace quorvel
