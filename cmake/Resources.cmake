# Embedded typefaces (copied from Debian's font packages at build time) and the project's own logo images.
set(QUORVEL_MONO_FONT "/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Regular.ttf" CACHE FILEPATH "JetBrains Mono typeface")
set(QUORVEL_MONO_BOLD_FONT "/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Bold.ttf" CACHE FILEPATH "JetBrains Mono bold typeface")
set(QUORVEL_INTER_REGULAR_FONT "/usr/share/fonts/opentype/inter/Inter-Regular.otf" CACHE FILEPATH "Inter regular face")
set(QUORVEL_INTER_BOLD_FONT "/usr/share/fonts/opentype/inter/Inter-Bold.otf" CACHE FILEPATH "Inter bold face")

set(QUORVEL_FONT_DIR "${PROJECT_BINARY_DIR}/fonts")
file(MAKE_DIRECTORY "${QUORVEL_FONT_DIR}")
set(QUORVEL_RESOURCE_FILES "")
foreach(pair
        "${QUORVEL_INTER_REGULAR_FONT}|InterRegular.otf"
        "${QUORVEL_INTER_BOLD_FONT}|InterBold.otf"
        "${QUORVEL_MONO_FONT}|JetBrainsMonoRegular.ttf"
        "${QUORVEL_MONO_BOLD_FONT}|JetBrainsMonoBold.ttf")
    string(REPLACE "|" ";" parts "${pair}")
    list(GET parts 0 source)
    list(GET parts 1 name)
    if(NOT EXISTS "${source}")
        message(FATAL_ERROR "Missing font ${source}: run scripts/setup")
    endif()
    configure_file("${source}" "${QUORVEL_FONT_DIR}/${name}" COPYONLY)
    list(APPEND QUORVEL_RESOURCE_FILES "${QUORVEL_FONT_DIR}/${name}")
endforeach()

file(GLOB QUORVEL_LOGO_FILES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/resources/*.png")
list(APPEND QUORVEL_RESOURCE_FILES ${QUORVEL_LOGO_FILES})

juce_add_binary_data(quorvel_resources
    HEADER_NAME BinaryData.h
    NAMESPACE BinaryData
    SOURCES ${QUORVEL_RESOURCE_FILES})
set_target_properties(quorvel_resources PROPERTIES POSITION_INDEPENDENT_CODE ON)
