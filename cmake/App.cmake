# The desktop application. Everything but the process entry goes into quorvel_app, so the
# component tests link the same compiled code the application runs.

file(GLOB_RECURSE QUORVEL_APP_SOURCES CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/src/app/*.cpp" "${PROJECT_SOURCE_DIR}/src/ui/*.cpp")
list(FILTER QUORVEL_APP_SOURCES EXCLUDE REGEX "/src/app/Main\\.cpp$")

add_library(quorvel_app STATIC ${QUORVEL_APP_SOURCES})
target_include_directories(quorvel_app PUBLIC "${PROJECT_SOURCE_DIR}/src")
target_link_libraries(quorvel_app
    PUBLIC quorvel_core
    PRIVATE juce::juce_recommended_warning_flags)
set_target_properties(quorvel_app PROPERTIES COMPILE_WARNING_AS_ERROR ON)
# JUCE opens Xlib itself at run time and offers most of it through its own table; the raise of the
# modal windows' frames and the reading of a box's size hints need calls that table lacks.
if(UNIX AND NOT APPLE)
    find_package(X11 REQUIRED)
    target_link_libraries(quorvel_app PRIVATE X11::X11)
endif()
# One version for the package and for what the application reports about itself.
target_compile_definitions(quorvel_app PRIVATE QUORVEL_VERSION_STRING="${PROJECT_VERSION}")

juce_add_gui_app(Quorvel
    PRODUCT_NAME "Quorvel"
    VERSION ${PROJECT_VERSION}
    COMPANY_NAME "Ostrell")
target_sources(Quorvel PRIVATE "${PROJECT_SOURCE_DIR}/src/app/Main.cpp")
target_link_libraries(Quorvel PRIVATE quorvel_app juce::juce_recommended_warning_flags)
set_target_properties(Quorvel PROPERTIES COMPILE_WARNING_AS_ERROR ON)
