# Embedded typefaces (copied from Debian's font packages at build time) and the project's own logo images.
set(QUORVEL_INTER_FONT "/usr/share/fonts/truetype/inter-vf/Inter.var.ttf" CACHE FILEPATH "Inter variable typeface")
set(QUORVEL_MONO_FONT "/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Regular.ttf" CACHE FILEPATH "JetBrains Mono typeface")
set(QUORVEL_MONO_BOLD_FONT "/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Bold.ttf" CACHE FILEPATH "JetBrains Mono bold typeface")
set(QUORVEL_INTER_REGULAR_FONT "/usr/share/fonts/opentype/inter/Inter-Regular.otf" CACHE FILEPATH "Inter regular face")
set(QUORVEL_INTER_BOLD_FONT "/usr/share/fonts/opentype/inter/Inter-Bold.otf" CACHE FILEPATH "Inter bold face")
set(QUORVEL_INTER_SEMIBOLD_FONT "/usr/share/fonts/opentype/inter/Inter-SemiBold.otf" CACHE FILEPATH "Inter semi-bold face")

set(QUORVEL_FONT_DIR "${PROJECT_BINARY_DIR}/fonts")
file(MAKE_DIRECTORY "${QUORVEL_FONT_DIR}")
set(QUORVEL_RESOURCE_FILES "")
foreach(pair
        "${QUORVEL_INTER_FONT}|InterVariable.ttf"
        "${QUORVEL_INTER_REGULAR_FONT}|InterRegular.otf"
        "${QUORVEL_INTER_SEMIBOLD_FONT}|InterSemiBold.otf"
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

# The glyph outlines of the faces the screens draw with, read by FreeType at build time into
# tables the application reads instead of starting FreeType on each face and glyph at launch.
# The tool is built for the build machine without the sanitizers, which would only slow the build.
add_executable(quorvel_glyph_outline_tool "${PROJECT_SOURCE_DIR}/src/resources/GlyphOutlineTool.cpp")
target_include_directories(quorvel_glyph_outline_tool PRIVATE "${PROJECT_SOURCE_DIR}/src")
target_link_libraries(quorvel_glyph_outline_tool PRIVATE PkgConfig::QUORVEL_FREETYPE)
set_target_properties(quorvel_glyph_outline_tool PROPERTIES COMPILE_OPTIONS "" LINK_OPTIONS "")
set(QUORVEL_GLYPH_OUTLINES_SOURCE "${PROJECT_BINARY_DIR}/generated/EmbeddedGlyphOutlines.cpp")
add_custom_command(OUTPUT "${QUORVEL_GLYPH_OUTLINES_SOURCE}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/generated"
    COMMAND quorvel_glyph_outline_tool "${QUORVEL_GLYPH_OUTLINES_SOURCE}"
            interRegularOutlines "${QUORVEL_FONT_DIR}/InterRegular.otf"
            interBoldOutlines "${QUORVEL_FONT_DIR}/InterBold.otf"
            monoRegularOutlines "${QUORVEL_FONT_DIR}/JetBrainsMonoRegular.ttf"
            monoBoldOutlines "${QUORVEL_FONT_DIR}/JetBrainsMonoBold.ttf"
    DEPENDS quorvel_glyph_outline_tool
            "${QUORVEL_FONT_DIR}/InterRegular.otf" "${QUORVEL_FONT_DIR}/InterBold.otf"
            "${QUORVEL_FONT_DIR}/JetBrainsMonoRegular.ttf" "${QUORVEL_FONT_DIR}/JetBrainsMonoBold.ttf"
    VERBATIM)
add_library(quorvel_glyph_outlines STATIC "${QUORVEL_GLYPH_OUTLINES_SOURCE}")
