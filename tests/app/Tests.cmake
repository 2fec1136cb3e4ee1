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
target_compile_definitions(quorvel_app_tests PRIVATE QUORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QUORVEL_PROJECT_VERSION="${PROJECT_VERSION}")
gtest_discover_tests(quorvel_app_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)

# Sends a window the polite close request a window manager would send, and reports its size.
find_package(X11 REQUIRED)
# The window tests that put events in Xlib's queue call libX11 themselves.
target_link_libraries(quorvel_app_tests PRIVATE X11::X11)
target_compile_definitions(quorvel_app_tests PRIVATE QUORVEL_WINDOW_TESTS=1)
add_executable(quorvel_x11_probe ${CMAKE_CURRENT_LIST_DIR}/tools/X11Probe.cpp)
# Its first-map watch reads what the server records (the RECORD extension, in libXtst).
target_link_libraries(quorvel_x11_probe PRIVATE X11::X11 X11::Xtst juce::juce_recommended_warning_flags)
set_target_properties(quorvel_x11_probe PROPERTIES COMPILE_WARNING_AS_ERROR ON)

# The scripts and the test programs read a given time scale alike.
add_executable(quorvel_time_scale_reading ${CMAKE_CURRENT_LIST_DIR}/tools/TimeScaleReading.cpp)
target_include_directories(quorvel_time_scale_reading PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(quorvel_time_scale_reading PRIVATE juce::juce_recommended_warning_flags)
set_target_properties(quorvel_time_scale_reading PROPERTIES COMPILE_WARNING_AS_ERROR ON)
add_test(NAME app.TestTimeScaleReadAlike
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/time_scale.sh $<TARGET_FILE:quorvel_time_scale_reading>)

add_test(NAME app.SmokeSwitchProcess
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/smoke_switch.sh $<TARGET_FILE:Quorvel>)
set_tests_properties(app.SmokeSwitchProcess PROPERTIES TIMEOUT 300)

# A window test runs a script under its own Xvfb server and is skipped (exit 77) when a tool it needs
# is missing. Real clicks and key presses through the X server are lost now and then when every core
# is busy with other tests (a sanitizer run most of all): the window tests run alone.
# Their waits stretch with the load on the machine (QUORVEL_TEST_TIME_SCALE, see xvfb.sh): at a load
# five times the cores the longest of them took four minutes, so ctest ends one only well after its
# own limits would have failed it, saying what they saw.
function(quorvel_add_window_test name script)
    add_test(NAME ${name} COMMAND bash ${script} ${ARGN})
    set_tests_properties(${name} PROPERTIES TIMEOUT 1200 SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)
endfunction()

# The application itself, started as a user would, driven by the script.
function(quorvel_add_application_window_test name script)
    quorvel_add_window_test(${name} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${script}
        $<TARGET_FILE:Quorvel> $<TARGET_FILE:quorvel_x11_probe>)
endfunction()

# The screens' component tests that need a real window, chosen by their gtest filter.
function(quorvel_add_on_screen_test name filter)
    quorvel_add_window_test(${name} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../ui/on_screen.sh
        $<TARGET_FILE:quorvel_app_tests> $<TARGET_FILE:quorvel_x11_probe> "${filter}")
endfunction()

# Both once with no window manager and once more under openbox, which moves the keyboard focus as a
# user's desktop does.
function(quorvel_add_on_screen_test_with_window_manager name filter)
    quorvel_add_on_screen_test(${name} "${filter}")
    quorvel_add_on_screen_test(${name}UnderOpenbox "${filter}")
    set_tests_properties(${name}UnderOpenbox PROPERTIES ENVIRONMENT QUORVEL_WINDOW_MANAGER=openbox)
endfunction()

# Once more under icewm too, which reads the dialog hints and stacks a window's dialogs in its own way.
function(quorvel_add_on_screen_test_with_window_managers name filter)
    quorvel_add_on_screen_test_with_window_manager(${name} "${filter}")
    quorvel_add_on_screen_test(${name}UnderIcewm "${filter}")
    set_tests_properties(${name}UnderIcewm PROPERTIES ENVIRONMENT QUORVEL_WINDOW_MANAGER=icewm)
endfunction()

# Only under openbox and icewm, for tests of what a window manager does: with none they would skip or
# check nothing of it, and an entry whose every test skipped checked nothing (on_screen.sh fails it).
function(quorvel_add_on_screen_test_under_window_managers name filter)
    foreach(manager Openbox Icewm)
        string(TOLOWER ${manager} manager_name)
        quorvel_add_on_screen_test(${name}Under${manager} "${filter}")
        set_tests_properties(${name}Under${manager} PROPERTIES ENVIRONMENT QUORVEL_WINDOW_MANAGER=${manager_name})
    endforeach()
endfunction()

function(quorvel_add_application_window_test_with_window_manager name script)
    quorvel_add_application_window_test(${name} ${script})
    quorvel_add_application_window_test(${name}UnderOpenbox ${script})
    set_tests_properties(${name}UnderOpenbox PROPERTIES ENVIRONMENT QUORVEL_WINDOW_MANAGER=openbox)
endfunction()

function(quorvel_add_application_window_test_with_window_managers name script)
    quorvel_add_application_window_test_with_window_manager(${name} ${script})
    quorvel_add_application_window_test(${name}UnderIcewm ${script})
    set_tests_properties(${name}UnderIcewm PROPERTIES ENVIRONMENT QUORVEL_WINDOW_MANAGER=icewm)
endfunction()

quorvel_add_application_window_test(app.WindowStartsAndQuits window_lifecycle.sh)
quorvel_add_application_window_test(app.FirstPaintExitLeavesNoSharedMemory first_paint_exit.sh)
quorvel_add_application_window_test_with_window_manager(app.WindowFirstShownAtItsSize window_first_shown.sh)
quorvel_add_application_window_test_with_window_managers(app.AboutDialogOpensAndCloses about_dialog.sh)
quorvel_add_application_window_test_with_window_managers(app.PreferencesDialogOpensAndCloses preferences_dialog.sh)
quorvel_add_application_window_test(app.ShortcutKeysAtStartUp shortcut_keys.sh)
quorvel_add_application_window_test(app.MainWindowAfterASlowWindowManagerStart slow_window_manager.sh)
quorvel_add_application_window_test_with_window_manager(app.ClosedDialogLeavesNoPicture closed_dialog_repaint.sh)
quorvel_add_application_window_test_with_window_manager(app.CloseRequestKeepsAnOpenDialog close_with_dialog.sh)
quorvel_add_application_window_test_with_window_manager(app.QuitKeyAndMenu quit_key.sh)
# Only a window manager takes Alt's release away from the application on Alt+Tab.
quorvel_add_application_window_test(app.EscapeAfterAltTabClosesDialogsUnderOpenbox alt_tab_keys.sh)
set_tests_properties(app.EscapeAfterAltTabClosesDialogsUnderOpenbox PROPERTIES ENVIRONMENT QUORVEL_WINDOW_MANAGER=openbox)
quorvel_add_on_screen_test_with_window_manager(app.CalculatorScreenOnScreen "MainComponentOnScreen.*")
quorvel_add_on_screen_test_with_window_manager(app.CalculatorEditingOnScreen "MainComponentEditingOnScreen.*")
quorvel_add_on_screen_test_with_window_manager(app.ScreenActionsOnScreen "MainComponentActionsOnScreen.*")
quorvel_add_on_screen_test(app.WindowEventQueueOnScreen "WindowEventQueueOnScreen.*")
quorvel_add_on_screen_test_with_window_manager(app.ProjectFilesOnScreen "ProjectFilesOnScreen.*")
quorvel_add_on_screen_test_with_window_manager(app.ProjectOpenOnScreen "ProjectOpenOnScreen.*")
quorvel_add_on_screen_test_with_window_manager(app.ProjectNotesOnScreen "ProjectNotesOnScreen.*")
quorvel_add_on_screen_test_with_window_manager(app.DialogsOnScreen "DialogsOnScreen.*")
quorvel_add_on_screen_test_with_window_managers(app.FileChoosersOnScreen "FileChoosersOnScreen.*")
quorvel_add_on_screen_test_under_window_managers(app.MinimisedBoxesOnScreen "MinimisedBoxesOnScreen.*")
quorvel_add_on_screen_test_with_window_managers(app.DialogHintsOnScreen "DialogHintsOnScreen.*")
quorvel_add_on_screen_test_with_window_managers(app.WindowStackingOnScreen "WindowStackingOnScreen.*")
quorvel_add_on_screen_test_with_window_managers(app.UnmovedWindowNewsOnScreen "UnmovedWindowNewsOnScreen.*")
# Each in a fresh process, before the window manager has handed the keyboard to any window: JUCE
# keeps the news of the application having had the keyboard for as long as the process lives.
quorvel_add_on_screen_test_under_window_managers(app.ChooserCentringOnScreen
    "ChooserCentringOnScreen.AChooserAskedForBeforeAnyWindowWasSeenActiveIsCentredOverTheApplicationsWindow")
quorvel_add_on_screen_test_under_window_managers(app.ChooserCentringPastAHiddenWindowOnScreen
    "ChooserCentringOnScreen.AWindowTheApplicationHidIsPassedOverThoughItStandsInFront")
quorvel_add_on_screen_test_with_window_manager(app.HeldModifierKeysOnScreen "HeldModifierKeysOnScreen.*")
quorvel_add_on_screen_test_with_window_managers(app.FieldCtrlKeysOnScreen "FieldCtrlKeysOnScreen.*")
quorvel_add_on_screen_test_with_window_manager(app.FieldPasteOnScreen "FieldPasteOnScreen.*")
quorvel_add_on_screen_test_with_window_managers(app.KeyboardReturnOnScreen "KeyboardReturnOnScreen.*")
# The calendar's hand is a cursor of its own: a selected block is hovered in the sanitized build too.
quorvel_add_on_screen_test(app.CalendarHoverOnScreen "CalendarHoverOnScreen.*")
# JUCE 7.0.5 decodes its X11 drag cursor from a GIF, and its decoder reads buffer[-2] on the first
# code block, which the undefined-behaviour sanitizer stops at: the real drag runs in the plain build.
if(NOT QUORVEL_SANITIZE)
    quorvel_add_on_screen_test(app.SegmentListDragOnScreen "SegmentListDragOnScreen.*")
endif()
# Page faults count the application's own heap: under AddressSanitizer's allocator, with its
# quarantine and shadow memory, they say nothing about what a user's resize costs.
if(NOT QUORVEL_SANITIZE)
    quorvel_add_on_screen_test(app.WindowResizeOnScreen "WindowResizeOnScreen.*")
endif()
