"""Reads a Standard MIDI File with mido and prints what a DAW would see, as JSON.

Used by the C++ tests as an independent reader of the tempo maps the writer produces.
"""
import json
import struct
import sys

import mido


def main(path):
    with open(path, "rb") as f:
        data = f.read()

    # The chunk lengths must account for every byte of the file.
    header_length = struct.unpack(">I", data[4:8])[0]
    track_offset = 8 + header_length
    track_length = struct.unpack(">I", data[track_offset + 4:track_offset + 8])[0]
    if data[track_offset:track_offset + 4] != b"MTrk":
        raise SystemExit("no MTrk chunk")
    if track_offset + 8 + track_length != len(data):
        raise SystemExit("track length does not match the file size")

    midi = mido.MidiFile(path, charset="utf-8")
    events = []
    for track in midi.tracks:
        tick = 0
        for message in track:
            tick += message.time
            event = {"tick": tick, "type": message.type}
            if message.type == "set_tempo":
                event["tempo"] = message.tempo
            elif message.type == "time_signature":
                event["numerator"] = message.numerator
                event["denominator"] = message.denominator
                event["clocks_per_click"] = message.clocks_per_click
                event["notated_32nd_notes_per_beat"] = message.notated_32nd_notes_per_beat
            elif message.type == "marker":
                event["text"] = message.text
            events.append(event)

    print(json.dumps({
        "type": midi.type,
        "ticks_per_beat": midi.ticks_per_beat,
        "tracks": len(midi.tracks),
        "events": events,
    }, ensure_ascii=True))


if __name__ == "__main__":
    main(sys.argv[1])
