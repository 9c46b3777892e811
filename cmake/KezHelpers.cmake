# Adds every immediate sub-folder of the current folder that has a CMakeLists.txt.
# Each part of the program keeps its own folder and its own target, so a folder can be
# added without touching the lists above it.
function(kez_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Links the aggregate INTERFACE target to every listed part that exists.
function(kez_link_parts aggregate)
  foreach(part IN LISTS ARGN)
    if(TARGET ${part})
      target_link_libraries(${aggregate} INTERFACE ${part})
    endif()
  endforeach()
endfunction()

# kez_add_test(NAME name SOURCES a.cpp ... LIBS lib ...)
# A Qt Test executable run by CTest. Widgets render offscreen and every test gets its own
# empty root folder, so no test reads or writes the operator's real database or settings.
function(kez_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE kez_test_base kez_core_settings ${T_LIBS})
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_precompile_headers(${T_NAME} REUSE_FROM kez_test_pch)
  # A test file includes its own moc output ("name.moc"), and only that needs moc: run moc on it
  # directly instead of the automatic moc step, which costs a code-generation target and an
  # empty compiled file (reading the precompiled header) per test program. A test's QObject
  # classes therefore live in its .cpp file, which ends with #include "name.moc".
  set_target_properties(${T_NAME} PROPERTIES AUTOMOC OFF)
  set(moc_dir ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_moc)
  foreach(source IN LISTS T_SOURCES)
    get_filename_component(stem ${source} NAME_WE)
    get_filename_component(source_path ${source} ABSOLUTE)
    file(STRINGS ${source_path} includes_moc REGEX "#include \"${stem}\\.moc\"")
    if(includes_moc)
      qt_generate_moc(${source_path} ${moc_dir}/${stem}.moc TARGET ${T_NAME})
      target_sources(${T_NAME} PRIVATE ${moc_dir}/${stem}.moc)
    endif()
  endforeach()
  target_include_directories(${T_NAME} PRIVATE ${moc_dir})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # KEZ_DATABASE_SERVER is emptied so a server configured in the developer's shell never
  # reaches a test; tests that use a server configure their own.
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KEZ_ROOT=${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}.root;KEZ_SOURCE_DIR=${PROJECT_SOURCE_DIR};KEZ_DATABASE_SERVER=")
endfunction()

# kez_add_kezctl_test(NAME name SOURCES a.cpp ... LIBS lib ...)
# An end-to-end test that runs the built kezctl (KEZCTL_PATH, see tests/support/kezctl_process.h).
function(kez_add_kezctl_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  kez_add_test(NAME ${T_NAME} SOURCES ${T_SOURCES} LIBS ${T_LIBS} TIMEOUT ${T_TIMEOUT})
  add_dependencies(${T_NAME} kezctl)
  target_compile_definitions(${T_NAME} PRIVATE KEZCTL_PATH="$<TARGET_FILE:kezctl>")
endfunction()
