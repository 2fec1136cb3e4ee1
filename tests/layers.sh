#!/usr/bin/env bash
# The folders depend one way: core on nothing of ours; calculator and export on core; project on
# core, calculator and export; app and ui above them all. The domain folders stay GUI-free: no
# juce_gui_* or juce_audio_* header. Among the screens: the shared widgets and the pieces at ui/'s
# top (the desktop seam among them) include no screen, the project screen does not include the
# calculator screen, and the theme includes nothing of ui/. Prints every include that breaks this
# and fails.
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
# Fields of includes_of's lines; not a blank, which read would fold when a field is empty.
sep=$'\x1f'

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

# includes_of FILE: one line per include, "LINE|HEADER|RESOLVED|TEXT" split by $sep, where RESOLVED is
# the included file's path from src/ when it is one of ours (named from src/ or relative to the
# including file), else empty.
includes_of() {
    local file=$1 line=0 text header
    while IFS= read -r text || [ -n "$text" ]; do
        line=$((line + 1))
        [[ "$text" =~ $include_pattern ]] || continue
        header=${BASH_REMATCH[1]}
        resolved=""
        if [ -f "${file%/*}/$header" ]; then
            normalise "${file%/*}/$header"
        elif [ -f "$header" ]; then
            normalise "$header"
        fi
        printf '%s\n' "$line$sep$header$sep$resolved$sep${text#"${text%%[![:space:]]*}"}"
    done <"$file"
}

sources_under() {
    find "$@" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null
}

for layer in core calculator export project; do
    allowed_name="allowed_$layer"
    allowed=" ${!allowed_name} "
    while IFS= read -r -d '' file; do
        files=$((files + 1))
        while IFS=$sep read -r line header target text; do
            where="$file:$line: $text"

            case "$header" in
                juce_gui_*/* | juce_audio_*/*)
                    problems=$((problems + 1))
                    echo "$where: $layer/ must not include a GUI or audio module"
                    continue ;;
            esac

            [ -n "$target" ] || continue
            case "$allowed" in
                *" ${target%%/*} "*) ;;
                *)
                    problems=$((problems + 1))
                    echo "$where: $layer/ must not depend on ${target%%/*}/" ;;
            esac
        done < <(includes_of "$file")
    done < <(sources_under "$layer")
done

# A screen is the calculator or the project view, or the application shell around them; the theme
# under app/ is shared by all and no screen.
is_screen() {
    case "$1" in
        app/theme/*) return 1 ;;
        ui/calculator/* | ui/project/* | app/*) return 0 ;;
        *) return 1 ;;
    esac
}

# check_screen_rule WHAT FORBIDDEN FILE...: FORBIDDEN is "screen" or a folder prefix such as "ui/".
check_screen_rule() {
    local what=$1 forbidden=$2 file line header target text
    shift 2
    for file in "$@"; do
        files=$((files + 1))
        while IFS=$sep read -r line header target text; do
            [ -n "$target" ] || continue
            if [ "$forbidden" = screen ]; then
                is_screen "$target" || continue
            else
                case "$target" in "$forbidden"*) ;; *) continue ;; esac
            fi
            problems=$((problems + 1))
            echo "$file:$line: $text: $what"
        done < <(includes_of "$file")
    done
}

mapfile -d '' shared < <(sources_under ui/widgets ui/x11; find ui -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null)
mapfile -d '' project_screen < <(sources_under ui/project)
mapfile -d '' theme < <(sources_under app/theme)
check_screen_rule "the shared widgets and the desktop seam must not include a screen" screen "${shared[@]}"
check_screen_rule "ui/project/ must not include ui/calculator/" ui/calculator/ "${project_screen[@]}"
check_screen_rule "app/theme/ must not include ui/" ui/ "${theme[@]}"

if [ "$files" -eq 0 ]; then
    echo "no sources found under $src: wrong folder?"
    exit 1
fi
if [ "$problems" -ne 0 ]; then
    echo "$problems include(s) break the layers"
    exit 1
fi
echo "layers: $files files, every include points down"
