# Component tests of the application (headless: components paint into images) and process tests
# that run the real Quorvel binary.
if(NOT TARGET quorvel_app)
    return()
endif()

file(GLOB QUORVEL_APP_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*Test.cpp)
# The screens' component tests mirror src/ui/.
file(GLOB_RECURSE QUORVEL_UI_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../ui/*.cpp)
list(APPEND QUORVEL_APP_TEST_SOURCES ${QUORVEL_UI_TEST_SOURCES})
add_executable(quorvel_app_tests ${QUORVEL_APP_TEST_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/../support/TestMain.cpp)
target_include_directories(quorvel_app_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(quorvel_app_tests PRIVATE quorvel_app GTest::gtest GTest::gmock
    juce::juce_recommended_warning_flags)
set_target_properties(quorvel_app_tests PROPERTIES COMPILE_WARNING_AS_ERROR ON)
# The component tests run the same independent readers (mido) as the domain tests.
target_compile_definitions(quorvel_app_tests PRIVATE QUORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
gtest_discover_tests(quorvel_app_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)

# Sends a window the polite close request a window manager would send, and reports its size.
find_package(X11 REQUIRED)
add_executable(quorvel_x11_probe ${CMAKE_CURRENT_LIST_DIR}/tools/X11Probe.cpp)
target_link_libraries(quorvel_x11_probe PRIVATE X11::X11 juce::juce_recommended_warning_flags)
set_target_properties(quorvel_x11_probe PROPERTIES COMPILE_WARNING_AS_ERROR ON)

add_test(NAME app.SmokeSwitchProcess
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/smoke_switch.sh $<TARGET_FILE:Quorvel>)
set_tests_properties(app.SmokeSwitchProcess PROPERTIES TIMEOUT 300)

add_test(NAME app.WindowStartsAndQuits
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_lifecycle.sh $<TARGET_FILE:Quorvel> $<TARGET_FILE:quorvel_x11_probe>)
set_tests_properties(app.WindowStartsAndQuits PROPERTIES TIMEOUT 240 SKIP_RETURN_CODE 77)

add_test(NAME app.AboutDialogOpensAndCloses
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/about_dialog.sh $<TARGET_FILE:Quorvel> $<TARGET_FILE:quorvel_x11_probe>)
set_tests_properties(app.AboutDialogOpensAndCloses PROPERTIES TIMEOUT 240 SKIP_RETURN_CODE 77)

add_test(NAME app.CalculatorScreenOnScreen
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../ui/on_screen.sh $<TARGET_FILE:quorvel_app_tests>
            $<TARGET_FILE:quorvel_x11_probe> "MainComponentOnScreen.*")
set_tests_properties(app.CalculatorScreenOnScreen PROPERTIES TIMEOUT 240 SKIP_RETURN_CODE 77)

add_test(NAME app.CalculatorEditingOnScreen
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../ui/on_screen.sh $<TARGET_FILE:quorvel_app_tests>
            $<TARGET_FILE:quorvel_x11_probe> "MainComponentEditingOnScreen.*")
set_tests_properties(app.CalculatorEditingOnScreen PROPERTIES TIMEOUT 240 SKIP_RETURN_CODE 77)

add_test(NAME app.PreferencesDialogOpensAndCloses
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/preferences_dialog.sh $<TARGET_FILE:Quorvel> $<TARGET_FILE:quorvel_x11_probe>)
set_tests_properties(app.PreferencesDialogOpensAndCloses PROPERTIES TIMEOUT 240 SKIP_RETURN_CODE 77)

add_test(NAME app.ShortcutKeysAtStartUp
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/shortcut_keys.sh $<TARGET_FILE:Quorvel> $<TARGET_FILE:quorvel_x11_probe>)
set_tests_properties(app.ShortcutKeysAtStartUp PROPERTIES TIMEOUT 240 SKIP_RETURN_CODE 77)
add_test(NAME app.ProjectFilesOnScreen
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../ui/on_screen.sh $<TARGET_FILE:quorvel_app_tests>
            $<TARGET_FILE:quorvel_x11_probe> "ProjectFilesOnScreen.*")
set_tests_properties(app.ProjectFilesOnScreen PROPERTIES TIMEOUT 240 SKIP_RETURN_CODE 77)

# Real clicks and key presses through the X server are lost now and then when every core is busy
# with other tests (a sanitizer run most of all): the window tests run alone.
set_tests_properties(app.WindowStartsAndQuits app.AboutDialogOpensAndCloses app.CalculatorScreenOnScreen
    app.CalculatorEditingOnScreen app.PreferencesDialogOpensAndCloses app.ShortcutKeysAtStartUp
    app.ProjectFilesOnScreen PROPERTIES RUN_SERIAL TRUE)
