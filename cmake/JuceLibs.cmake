# Every JUCE module the program uses, compiled once into one static library that every executable links.
add_library(juce_libs STATIC)

target_link_libraries(juce_libs
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
        juce::juce_audio_basics
        juce::juce_audio_devices
        juce::juce_recommended_config_flags)

target_compile_definitions(juce_libs
    PUBLIC
        JUCE_STANDALONE_APPLICATION=1
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
    INTERFACE
        $<TARGET_PROPERTY:juce_libs,COMPILE_DEFINITIONS>)

target_include_directories(juce_libs SYSTEM INTERFACE
    $<TARGET_PROPERTY:juce_libs,INCLUDE_DIRECTORIES>)

# Debian's JUCE uses the system zlib and needs the usual X11, ALSA and font libraries at link time.
find_package(PkgConfig REQUIRED)
pkg_check_modules(QUORVEL_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(QUORVEL_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(QUORVEL_ALSA REQUIRED IMPORTED_TARGET alsa)
# Image decoding (the embedded logos) uses the system's libpng and libjpeg.
pkg_check_modules(QUORVEL_PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(QUORVEL_JPEG REQUIRED IMPORTED_TARGET libjpeg)
target_link_libraries(juce_libs PUBLIC
    PkgConfig::QUORVEL_FREETYPE PkgConfig::QUORVEL_FONTCONFIG PkgConfig::QUORVEL_ALSA
    PkgConfig::QUORVEL_PNG PkgConfig::QUORVEL_JPEG
    z dl pthread rt)
