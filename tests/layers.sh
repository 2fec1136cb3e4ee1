#!/usr/bin/env bash
# The folders depend one way: core on nothing of ours; calculator and export on core; project on
# core, calculator and export; app and ui above them all. The domain folders stay GUI-free: no
# juce_gui_* or juce_audio_* header. Prints every include that breaks this and fails.
# usage: layers.sh SOURCE_FOLDER (the project's src/)
set -u
src=${1:?usage: layers.sh SOURCE_FOLDER}
cd "$src" || exit 2

allowed_core="core"
allowed_calculator="core calculator"
allowed_export="core export"
allowed_project="core calculator export project"

problems=0
files=0
include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]*)[">]'

# Folds "a/./b" and "a/x/../b" into $resolved, so a relative include names its real folder.
normalise() {
    local part result=()
    IFS=/ read -r -a parts <<<"$1"
    for part in "${parts[@]}"; do
        case "$part" in
            "" | .) ;;
            ..) [ "${#result[@]}" -gt 0 ] && unset 'result[${#result[@]}-1]' ;;
            *) result+=("$part") ;;
        esac
    done
    local IFS=/
    resolved="${result[*]}"
}

for layer in core calculator export project; do
    allowed_name="allowed_$layer"
    allowed=" ${!allowed_name} "
    while IFS= read -r -d '' file; do
        files=$((files + 1))
        line=0
        while IFS= read -r text || [ -n "$text" ]; do
            line=$((line + 1))
            [[ "$text" =~ $include_pattern ]] || continue
            header=${BASH_REMATCH[1]}
            where="$file:$line: ${text#"${text%%[![:space:]]*}"}"

            case "$header" in
                juce_gui_*/* | juce_audio_*/*)
                    problems=$((problems + 1))
                    echo "$where: $layer/ must not include a GUI or audio module"
                    continue ;;
            esac

            # Our own headers are named from src/ or relative to the including file.
            if [ -f "${file%/*}/$header" ]; then
                normalise "${file%/*}/$header"
            elif [ -f "$header" ]; then
                normalise "$header"
            else
                continue
            fi

            target=${resolved%%/*}
            case "$allowed" in
                *" $target "*) ;;
                *)
                    problems=$((problems + 1))
                    echo "$where: $layer/ must not depend on $target/" ;;
            esac
        done <"$file"
    done < <(find "$layer" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null)
done

if [ "$files" -eq 0 ]; then
    echo "no sources found under $src: wrong folder?"
    exit 1
fi
if [ "$problems" -ne 0 ]; then
    echo "$problems include(s) break the layers"
    exit 1
fi
echo "layers: $files files, every include points down"
